// The offer of the recovery copies a stopped session left.
#pragma once

#include "document/recovery/RecoveryCopies.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace tarnel {

class DocumentCommands;
class OpenProject;
class QtDocumentUi;

// A copy taken opens with its changes unsaved; put off, it stays for the next start; discarded
// (asked twice), it goes.
class RecoveryOffer {
    Q_DECLARE_TR_FUNCTIONS(tarnel::RecoveryOffer)

public:
    // The questions are asked over `window`.
    RecoveryOffer(OpenProject& project, DocumentCommands& commands, QtDocumentUi& ui, QWidget& window);

    // Every copy no running session keeps, the newest first, until one is taken.
    void offerAll();
    // The copy a stopped session left of the plan just opened, if there is one.
    void offerForOpenPlan();

private:
    OpenProject& m_project;
    DocumentCommands& m_commands;
    QtDocumentUi& m_ui;
    QWidget& m_window;

    // Whether taken.
    bool offer(const RecoveryCopies::Copy& copy);
    enum class Answer { Recover, NotNow, Discard };
    Answer ask(const QString& copyName);
};

} // namespace tarnel
