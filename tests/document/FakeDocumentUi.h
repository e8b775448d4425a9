// A scripted DocumentUi and DocumentObserver: records what the commands showed and told, and
// answers as the test tells it.
#pragma once

#include "document/DocumentObserver.h"
#include "document/DocumentUi.h"
#include "document/ProjectDocument.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarnel::test {

class FakeDocumentUi : public DocumentUi, public DocumentObserver {
public:
    // Answers, taken in order; a question with no answer left is refused (and file dialogs cancelled).
    std::deque<bool> confirmAnswers;
    std::deque<FileChoice> fileAnswers;
    // Runs while a message or the progress box is up, as the window's event loop runs timers and
    // other programs go on meanwhile; told the message or the progress box's title.
    std::function<void(std::string_view shown)> whileShown;

    // What was shown, one entry per call, e.g. "alert 打开文件失败：..." or "title Tarnel - a.trl".
    std::vector<std::string> shown;
    std::string title;
    int tableReloads = 0;
    int taskReplacements = 0;
    int bringsToFront = 0;
    int savedFileChanges = 0;
    struct Request {
        std::optional<double> scrollPosition;
        const Row* focusTask;
    };
    std::vector<Request> recalculationRequests;
    struct SettledPlan {
        double scrollPosition;
        std::string removedPrevNumbers;
    };
    std::vector<SettledPlan> settledPlans;
    int savesBegun = 0;
    // What showProgress() was told, "正在保存… 0.500000"; after this many calls it says the user
    // cancelled.
    std::vector<std::string> progress;
    std::size_t progressBeforeCancel = std::size_t(-1);
    // What the table was told of each change of shape, and its reloads, in order: "insert under
    // top at 0", "inserted", "remove b", "removed", "move b under a at 1", "moved", "reload".
    // Tasks are named by their `task` text.
    std::vector<std::string> tableNotices;
    // The history: the steps handed over, in order, and how often it was started or saved.
    std::vector<ChangeStep> steps;
    int historyStarts = 0;
    int savedStates = 0;
    // When set, this history marks the document unsaved and saved, as the window's does. Every
    // prompt fails the test if its lock is held: a prompt runs its own event loop, and a redraw in
    // there would find the tree half changed. Every row notice fails it if the lock is free: the
    // table must not be rebuilt in the middle of a change.
    ProjectDocument* document = nullptr;

    void alert(PromptText message, std::string_view detail) override
    {
        expectUnlocked("alert");
        shown.push_back("alert " + std::string(message.text()) + std::string(detail));
        if (whileShown)
            whileShown(message.text());
    }
    bool confirm(PromptText message, std::string_view argument) override
    {
        expectUnlocked("confirm");
        std::string text(message.text());
        if (const auto at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, argument);
        shown.push_back("confirm " + text);
        return take(confirmAnswers, false);
    }
    void showList(PromptText message, const std::vector<std::string>& lines) override
    {
        expectUnlocked("list");
        std::string text = "list " + std::string(message.text());
        for (const std::string& line : lines)
            text += " | " + line;
        shown.push_back(text);
    }
    FileChoice chooseFileToOpen(PromptText title, std::string_view extension) override
    {
        expectUnlocked("file dialog");
        shown.push_back("open " + std::string(title.text()) + " ." + std::string(extension));
        return take(fileAnswers, FileChoice{});
    }
    FileChoice chooseFileToSave(PromptText title, std::string_view initialName,
                          std::string_view extension) override
    {
        expectUnlocked("file dialog");
        shown.push_back("save " + std::string(title.text()) + " " + std::string(initialName) + " ."
                        + std::string(extension));
        return take(fileAnswers, FileChoice{});
    }
    void setTitle(std::string_view fileName, std::string_view fileStatus) override
    {
        title = "Tarnel - " + std::string(fileName) + std::string(fileStatus);
    }
    bool showProgress(PromptText title, double done) override
    {
        expectUnlocked("progress");
        progress.push_back(std::string(title.text()) + " " + std::to_string(done));
        if (whileShown)
            whileShown(title.text());
        return done >= 1 || progress.size() <= progressBeforeCancel;
    }
    void saveWillBegin() override { ++savesBegun; }
    void tasksWillBeReplaced() override { ++taskReplacements; }
    void reloadTable() override
    {
        ++tableReloads;
        tableNotices.push_back("reload");
    }
    void taskWillBeInserted(const Row* parent, std::size_t position) override
    {
        expectLocked("row notice");
        tableNotices.push_back("insert under " + nameOf(parent) + " at " + std::to_string(position));
    }
    void taskInserted() override { tableNotices.push_back("inserted"); }
    void taskWillBeRemoved(const Row& task) override
    {
        expectLocked("row notice");
        tableNotices.push_back("remove " + task.task.str());
    }
    void taskRemoved() override { tableNotices.push_back("removed"); }
    void taskWillMove(const Row& task, const Row* newParent, std::size_t newPosition) override
    {
        expectLocked("row notice");
        tableNotices.push_back("move " + task.task.str() + " under " + nameOf(newParent) + " at "
                               + std::to_string(newPosition));
    }
    void taskMoved() override { tableNotices.push_back("moved"); }
    void bringToFront() override { ++bringsToFront; }
    void savedFileChanged() override { ++savedFileChanges; }
    void requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask) override
    {
        recalculationRequests.push_back({scrollPosition, focusTask});
    }
    void showSettledPlan(double scrollPosition, std::string removedPrevNumbers) override
    {
        settledPlans.push_back({scrollPosition, std::move(removedPrevNumbers)});
    }

    // The window runs a recalculation here, which takes the lock.
    void changeWillBegin() override { expectUnlocked("change's start"); }
    void changeDone(ChangeStep step) override
    {
        steps.push_back(std::move(step));
        if (document)
            markUnsaved(*document, *this);
    }
    void historyStarted(ReplacedPlan plan) override
    {
        ++historyStarts;
        steps.clear();
        if (document && plan == ReplacedPlan::AsSaved)
            markSaved(*document, *this);
        else if (document)
            markUnsaved(*document, *this);
    }
    void stateSaved() override
    {
        ++savedStates;
        if (document)
            markSaved(*document, *this);
    }

    static FileChoice chosen(std::string path) { return {true, std::move(path)}; }

private:
    void expectUnlocked(std::string_view prompt)
    {
        if (document && document->lock.isHeld())
            ADD_FAILURE() << "the document lock is held across a " << prompt;
    }
    void expectLocked(std::string_view notice)
    {
        if (document && !document->lock.isHeld())
            ADD_FAILURE() << "a " << notice << " came while the document lock was free";
    }
    static std::string nameOf(const Row* parent) { return parent ? parent->task.str() : "top"; }

    template <typename T>
    static T take(std::deque<T>& answers, T fallback)
    {
        if (answers.empty())
            return fallback;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace tarnel::test
