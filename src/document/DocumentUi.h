// How the document commands meet the user and the window: messages, confirmations, file panels,
// the title, the table and the recalculation. The app implements it with Qt; tests with a fake.
#pragma once

#include "document/ChangeStep.h"
#include "engine/Row.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// A fixed text the document commands show the user, translated where it is shown. Made only by
// prompt() around a literal, so that every such text can be found and checked for a translation.
class PromptText {
public:
    std::string_view text() const { return m_text; }

private:
    explicit constexpr PromptText(std::string_view text) : m_text(text) {}
    friend constexpr PromptText prompt(std::string_view text);
    std::string_view m_text;
};

constexpr PromptText prompt(std::string_view text)
{
    return PromptText(text);
}

// What a file panel gave back: cancelled, or OK with a location that may still be missing.
struct PanelResult {
    bool accepted = false;
    std::optional<std::string> path;
};

class DocumentUi {
public:
    virtual ~DocumentUi() = default;

    // A modal message with one default button, "确定". `detail` (an error description or similar)
    // is appended to the message as it is.
    virtual void alert(PromptText message, std::string_view detail = {}) = 0;
    // A modal question with "确定" (first, default) and "取消"; true only for "确定". A "{0}" in
    // the message is replaced by `argument`.
    virtual bool confirm(PromptText message, std::string_view argument = {}) = 0;
    // Panels that show the extension and allow only files ending in `extension` (without dot).
    virtual PanelResult openPanel(PromptText title, std::string_view extension) = 0;
    virtual PanelResult savePanel(PromptText title, std::string_view initialName,
                                  std::string_view extension) = 0;

    // "Tarnel - " + fileName + fileStatus on the main window, when there is one.
    virtual void setTitle(std::string_view fileName, std::string_view fileStatus) = 0;
    // The removal notices, tasksWillBeReplaced() and taskWillBeRemoved(), are the last moment the
    // tasks concerned are alive. Anything that holds a Row* (a model, a selection, a focus task, a
    // drawn row, a dialog's task) forgets it there: the tree frees the tasks right after, and a
    // later task may take the same address.
    //
    // Before the tree is replaced or changes shape outside the table's own edits: the table lets go
    // of every task it shows. reloadTable() follows once the tree is whole again.
    virtual void tasksWillBeReplaced() = 0;
    // The table shows the tree anew: its shape after tasksWillBeReplaced(), else its values.
    virtual void reloadTable() = 0;
    // Around each change of shape made by a structure command or a drop, while the document is
    // locked, so the table moves its rows instead of rebuilding them. A task goes in under `parent`
    // (none for the top level) at `position` among its siblings; a task leaves with its subtree;
    // a task moves with its subtree under `newParent` to `newPosition`, its place among the new
    // siblings once it has moved. reloadTable() follows once numbers and lists are up to date.
    virtual void taskWillBeInserted(const Row* parent, std::size_t position) = 0;
    virtual void taskInserted() = 0;
    virtual void taskWillBeRemoved(const Row& task) = 0;
    virtual void taskRemoved() = 0;
    virtual void taskWillMove(const Row& task, const Row* newParent, std::size_t newPosition) = 0;
    virtual void taskMoved() = 0;
    // Shows the main window over every other window and gives it the keyboard.
    virtual void bringToFront() = 0;
    // The file the project is kept in changed: another location, or none, or the version just
    // read or written there. Watchers of the file look again.
    virtual void savedFileChanged() = 0;
    // Deferred: a burst of requests costs one recalculation and one redraw.
    virtual void requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask) = 0;

    // The undo history. Each user action that changed the project hands over its step, done;
    // new, open and revert start an empty history; a save makes the state just written the saved
    // one, which undoing or redoing back to clears the unsaved mark.
    virtual void changeDone(ChangeStep step) = 0;
    virtual void historyStarted() = 0;
    virtual void stateSaved() = 0;
};

} // namespace tarnel
