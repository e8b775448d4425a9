// The document commands' user interface on Qt: message boxes, file dialogs and the window title.
#pragma once

#include "document/DocumentUi.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tarnel {

// Shows its prompts over `window`; the table's reloads, its row notices, the recalculation request
// and the undo history's news are handed to the main controller through the callbacks.
class QtDocumentUi : public DocumentUi {
public:
    explicit QtDocumentUi(QWidget* window);

    std::function<void()> onTasksWillBeReplaced;
    std::function<void()> onReloadTable;
    std::function<void(const Row*, std::size_t)> onTaskWillBeInserted;
    std::function<void()> onTaskInserted;
    std::function<void(const Row&)> onTaskWillBeRemoved;
    std::function<void()> onTaskRemoved;
    std::function<void(const Row&, const Row*, std::size_t)> onTaskWillMove;
    std::function<void()> onTaskMoved;
    std::function<void(std::optional<double>, const Row*)> onRequestRecalculation;
    std::function<void(ChangeStep)> onChangeDone;
    std::function<void()> onHistoryStarted;
    std::function<void()> onStateSaved;
    std::function<void()> onSavedFileChanged;

    void alert(PromptText message, std::string_view detail) override;
    bool confirm(PromptText message, std::string_view argument) override;
    PanelResult openPanel(PromptText title, std::string_view extension) override;
    PanelResult savePanel(PromptText title, std::string_view initialName,
                          std::string_view extension) override;
    void setTitle(std::string_view fileName, std::string_view fileStatus) override;
    void tasksWillBeReplaced() override;
    void reloadTable() override;
    void taskWillBeInserted(const Row* parent, std::size_t position) override;
    void taskInserted() override;
    void taskWillBeRemoved(const Row& task) override;
    void taskRemoved() override;
    void taskWillMove(const Row& task, const Row* newParent, std::size_t newPosition) override;
    void taskMoved() override;
    void bringToFront() override;
    void savedFileChanged() override;
    void requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask) override;
    void changeDone(ChangeStep step) override;
    void historyStarted() override;
    void stateSaved() override;

    // The localised form of a fixed text of the document layer.
    static QString translated(PromptText text);

private:
    QPointer<QWidget> m_window;
};

// Shows the window over every other window and gives it the keyboard.
void showInFront(QWidget& window);

} // namespace tarnel
