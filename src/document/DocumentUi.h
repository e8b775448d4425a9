// How the document commands meet the user: messages, confirmations, file dialogs, the title. The
// app implements it with Qt; tests with a fake. What the window must learn of each change is
// DocumentObserver's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// What a file dialog gave back: cancelled, or OK with a location that may still be missing.
struct FileChoice {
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
    // A modal message over a list of lines (what an import could not take as it was), with one
    // default button, "确定".
    virtual void showList(PromptText message, const std::vector<std::string>& lines) = 0;
    // File dialogs that show the extension and allow only files ending in `extension` (without dot).
    virtual FileChoice chooseFileToOpen(PromptText title, std::string_view extension) = 0;
    virtual FileChoice chooseFileToSave(PromptText title, std::string_view initialName,
                                  std::string_view extension) = 0;

    // "Tarnel - " + fileName + fileStatus on the main window, when there is one.
    virtual void setTitle(std::string_view fileName, std::string_view fileStatus) = 0;
    // Shows the main window over every other window and gives it the keyboard.
    virtual void bringToFront() = 0;

    // How far a long command has come, `done` from 0 to 1, in a box that appears once the command
    // has lasted a moment, with a "取消" button. The window is drawn between two calls, and takes no
    // input meanwhile. False once the user has chosen to cancel; 1 closes the box.
    virtual bool showProgress(PromptText title, double done) = 0;
};

} // namespace tarnel
