// Asking what becomes of a recovery copy, and opening the one taken.
#include "shell/plan/RecoveryOffer.h"

#include "document/DocumentCommands.h"
#include "platform/QtDocumentUi.h"
#include "shell/plan/OpenProject.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>

#include <chrono>

namespace tarnel {

// Leads from a copy no process has claimed to an open plan. offerAll() and offerForOpenPlan() find
// the copies, offer() asks about one and acts on the answer, and ask() shows the box. A recovered
// copy is opened through the document commands and then handed to the project to keep. A copy is
// removed only on a confirmed answer, and one that fails to open is set aside.
RecoveryOffer::RecoveryOffer(OpenProject& project, DocumentCommands& commands, QtDocumentUi& ui,
                             QWidget& window)
    : m_project(project)
    , m_commands(commands)
    , m_ui(ui)
    , m_window(window)
{
}

void RecoveryOffer::offerAll()
{
    // The first copy recovered becomes the open plan, so the loop ends there; the rest stay
    // unclaimed. After any other outcome the next copy is offered.
    for (const RecoveryCopies::Copy& copy : m_project.recovery().copies().unclaimed())
        if (offer(copy))
            return;
}

void RecoveryOffer::offerForOpenPlan()
{
    const ProjectDocument& document = m_project.document();
    if (auto copy = m_project.recovery().copies().unclaimedFor(document.savedFilePath, document.fileUuid))
        offer(*copy);
}

RecoveryOffer::Answer RecoveryOffer::ask(const QString& copyName)
{
    QMessageBox box(&m_window);
    // The text holds a file name, which Qt could otherwise take for rich text if it contained
    // tags.
    box.setTextFormat(Qt::PlainText);
    box.setText(tr("恢复未保存的修改？") + QLatin1Char('\n') + copyName);
    box.setInformativeText(tr("选择“以后再说”会保留这份恢复副本，下次启动时再问。"));
    QPushButton* recover = box.addButton(tr("恢复"), QMessageBox::AcceptRole);
    // Escape and closing the box keep the copy: only a deliberate answer deletes work.
    QPushButton* later = box.addButton(tr("以后再说"), QMessageBox::RejectRole);
    QPushButton* discard = box.addButton(tr("删除副本…"), QMessageBox::DestructiveRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover)
        return Answer::Recover;
    // Refusing the second question falls through to NotNow, so the copy stays.
    if (box.clickedButton() == discard
        && m_ui.confirm(prompt("确定删除这份恢复副本吗？其中未保存的修改将无法找回。"), {}))
        return Answer::Discard;
    return Answer::NotNow;
}

bool RecoveryOffer::offer(const RecoveryCopies::Copy& copy)
{
    const RecoveryCopies& copies = m_project.recovery().copies();
    const QString written = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(copy.written.time_since_epoch()).count())
        .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    // A copy of a plan never saved has no path and is shown under the translated untitled name.
    const std::string name = copy.path ? fileNameOf(*copy.path)
                                       : QtDocumentUi::translated(prompt(untitledFileName)).toStdString();
    switch (ask(QString::fromStdString(name) + QStringLiteral("（") + written + QStringLiteral("）"))) {
    case Answer::Recover:
        break;
    case Answer::NotNow:
        return false;
    case Answer::Discard:
        copies.remove(copy.key);
        return false;
    }
    auto text = copies.read(copy.key);
    // A failed read is turned into the same error type as a failed recovery, so the checks below
    // handle both.
    auto recovered = text ? m_commands.recover(*text, copy.path)
                          : std::expected<void, Error>(std::unexpected(text.error()));
    // Stopped while its plan was recalculated: the copy stays, to be offered again.
    if (!recovered && recovered.error().code == Error::Code::Cancelled)
        return false;
    if (!recovered) {
        const auto aside = copies.setAside(copy.key);
        m_ui.alert(prompt("这份恢复副本无法读取，已移到："), aside.string() + "\n" + recovered.error().message);
        return false;
    }
    // This has to follow a successful recover(): the key it claims is made from the path and uuid
    // of the plan open at that moment.
    m_project.takeRecoveredCopy();
    return true;
}

} // namespace tarnel
