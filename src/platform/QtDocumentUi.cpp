// Message boxes, file dialogs and the title for the document commands.
#include "platform/QtDocumentUi.h"

#include "document/ProjectDocument.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tarnel {

namespace {

QString fromUtf8(std::string_view text)
{
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

FileChoice resultOf(const QString& path)
{
    // A QFileDialog has no "OK without a location": an empty path means the user cancelled.
    if (path.isEmpty())
        return {};
    return {true, path.toStdString()};
}

QString filterFor(std::string_view extension)
{
    return QStringLiteral("*.") + fromUtf8(extension);
}

// A short message makes a narrow box, whose title bar would cut its title down to "T…el": the box
// is kept wide enough for the title beside the title bar's buttons.
void fitTitle(QMessageBox& box)
{
    const QString title = box.windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName()
                                                      : box.windowTitle();
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // A message box takes its size from its layout, so a plain resize would not last. A spacer of
    // no height in a new last row, across all columns, sets the least width instead: a title 60
    // pixels wide asks for 60 * 2 + 200 = 320. Call this once the box has its text and buttons,
    // before exec.
    const int width = QFontMetrics(QGuiApplication::font()).horizontalAdvance(title) * 2 + 200;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QtDocumentUi::QtDocumentUi(QWidget* window)
    : m_window(window)
{
}

QString QtDocumentUi::translated(PromptText text)
{
    // Copied into a string because translate needs a null-terminated key. A text without a
    // translation comes back as the key itself, so the source wording is shown.
    const std::string key(text.text());
    return QCoreApplication::translate("tarnel::DocumentUi", key.c_str());
}

void QtDocumentUi::alert(PromptText message, std::string_view detail)
{
    QMessageBox box(m_window);
    // Details name files and tasks: shown as typed, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // Only the message is translated; the detail is appended as it is.
    box.setText(translated(message) + fromUtf8(detail));
    // The same wording as the confirmations' button, whatever Qt's own translations hold.
    box.setDefaultButton(box.addButton(translated(prompt("确定")), QMessageBox::AcceptRole));
    fitTitle(box);
    box.exec();
}

bool QtDocumentUi::confirm(PromptText message, std::string_view argument)
{
    QString text = translated(message);
    // Filled in after translating: the lookup needs the text with its placeholder, and a
    // translation may put {0} elsewhere in the sentence.
    text.replace(QStringLiteral("{0}"), fromUtf8(argument));
    QMessageBox box(m_window);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QPushButton* ok = box.addButton(translated(prompt("确定")), QMessageBox::AcceptRole);
    box.addButton(translated(prompt("取消")), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    fitTitle(box);
    box.exec();
    // True only for the OK button. Closing the box or pressing Escape counts as the reject button,
    // so both answer no.
    return box.clickedButton() == ok;
}

void QtDocumentUi::showList(PromptText message, const std::vector<std::string>& lines)
{
    QDialog dialog(m_window);
    dialog.setWindowTitle(QApplication::applicationName());
    // The widgets made here without a parent become the dialog's children when the layout takes
    // them, and are freed with the dialog at the end of the function.
    auto* text = new QLabel(translated(message));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto* list = new QListWidget;
    for (const std::string& line : lines)
        list->addItem(fromUtf8(line));
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(translated(prompt("确定")), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(640, 400);
    dialog.exec();
}

FileChoice QtDocumentUi::chooseFileToOpen(PromptText title, std::string_view extension)
{
    QFileDialog dialog(m_window, translated(title), m_startFolder, filterFor(extension));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setHistory(m_recentFolders);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return resultOf(dialog.selectedFiles().constFirst());
}

FileChoice QtDocumentUi::chooseFileToSave(PromptText title, std::string_view initialName,
                                    std::string_view extension)
{
    QFileDialog dialog(m_window, translated(title), m_startFolder, filterFor(extension));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setHistory(m_recentFolders);
    // Completes a name typed without an extension: with the extension "abc", "plan" is returned as
    // "plan.abc".
    dialog.setDefaultSuffix(fromUtf8(extension));
    dialog.selectFile(fromUtf8(initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return resultOf(dialog.selectedFiles().constFirst());
}

void QtDocumentUi::setTitle(std::string_view fileName, std::string_view fileStatus)
{
    // The QPointer turns null when the window is destroyed, so a late call does nothing.
    if (!m_window)
        return;
    // The untitled name and the status are fixed texts and go through the translation; a real file
    // name is shown unchanged.
    const QString name = fileName == untitledFileName ? translated(prompt(untitledFileName))
                                                      : fromUtf8(fileName);
    const QString status = fileStatus.empty() ? QString() : translated(prompt(fileStatus));
    m_window->window()->setWindowTitle(translated(prompt("Tarnel - ")) + name + status);
}

void QtDocumentUi::bringToFront()
{
    if (m_window)
        showInFront(*m_window->window());
}

// `done` is a fraction. The first call below 1 creates the dialog, and its title stays until a
// call with 1 or more removes it; a command that stops early, after a cancel for instance, has to
// make that last call too, or the dialog is kept for the next command. False means that the user
// has cancelled.
bool QtDocumentUi::showProgress(PromptText title, double done)
{
    if (done >= 1) {
        m_progress.reset();
        return true;
    }
    constexpr int steps = 1000;
    if (!m_progress) {
        m_progress = std::make_unique<QProgressDialog>(translated(title), translated(prompt("取消")),
                                                       0, steps, m_window);
        // Modal to the window, whose project the command has in hand; being modal, each new value
        // lets the window be drawn.
        m_progress->setWindowModality(Qt::WindowModal);
        // A command expected to finish within half a second shows no dialog at all.
        m_progress->setMinimumDuration(500);
        // The dialog ends only through the reset above, not by itself on reaching its last value.
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
    }
    // 0.25 becomes step 250. Setting the value on a modal dialog also handles waiting events, a
    // click on the cancel button among them, so the cancelled state is read afterwards.
    m_progress->setValue(int(done * steps));
    return !m_progress->wasCanceled();
}

void showInFront(QWidget& window)
{
    window.show();
    // Clears only the minimized flag, so a maximized window comes back maximized.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.raise();
    window.activateWindow();
}

} // namespace tarnel
