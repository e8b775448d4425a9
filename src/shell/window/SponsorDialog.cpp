// The sponsorship window.
#include "shell/window/SponsorDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnel {

// Shows one word-wrapped plain-text label above a Close button, whose reject role in Qt makes the
// box emit rejected and so close the dialog; the layout gives both widgets their parent, so they
// are deleted along with it.
SponsorDialog::SponsorDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("支持 Tarnel"));
    auto* text = new QLabel(tr("感谢您使用 Tarnel！\n\n"
                               "Tarnel 是免费的，这里不出售任何东西，也没有需要解锁的功能。\n\n"
                               "如果您想支持这个项目：把它推荐给需要制定计划的同事，"
                               "告诉我们您遇到的问题和希望增加的功能，"
                               "或者帮助改进翻译和代码。"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(420, 240);
}

} // namespace tarnel
