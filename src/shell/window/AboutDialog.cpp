// The about box.
#include "shell/window/AboutDialog.h"

#include "document/file/StorageObject.h"
#include "shell/settings/ViewSettings.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace tarnel {

namespace {

// A folder as a link that opens it in the desktop's file manager.
QLabel* folderLink(const QString& folder)
{
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                .arg(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                     folder.toHtmlEscaped()));
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return link;
}

// The text is shown as it stands, never read as markup, and can be selected with the mouse for
// copying.
QLabel* plain(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("关于 Tarnel"));
    auto* facts = new QFormLayout;
    // Both macros must expand to string literals, since they are joined with the brackets at
    // compile time.
    facts->addRow(tr("版本："), plain(QStringLiteral(TARNEL_VERSION " (" TARNEL_COMMIT ")")));
    facts->addRow(tr("文件格式版本："), plain(QString::fromUtf8(currentFileTypeVersion.data(),
                                                         qsizetype(currentFileTypeVersion.size()))));
    facts->addRow(tr("恢复副本："),
                  folderLink(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             + QStringLiteral("/recovery")));
    facts->addRow(tr("设置："), folderLink(QFileInfo(ViewSettings().fileName()).absolutePath()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so the box answers it with rejected(), not accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Built on the dialog, this layout makes the dialog the owner of the widgets created above
    // without a parent.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plain(QStringLiteral("Tarnel")));
    layout->addLayout(facts);
    layout->addWidget(buttons);
}

} // namespace tarnel
