// A shown main window for the diagram's tests, with a chain of tasks to fill it.
#pragma once

#include "document/TestSupport.h"
#include "engine/TaskTree.h"
#include "shell/MainWindowTest.h"
#include "table/TaskTableModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tarnel {

class DiagramWindowTest : public MainWindowTest {
protected:
    // Top-level tasks, each one day after the one before, then recalculated and drawn. Task i
    // (from 1) is named by `name`.
    void addChain(int count, const std::function<std::string(int)>& name =
                                 [](int i) { return "task " + std::to_string(i); })
    {
        view.model().beginReplacingTasks();
        for (int i = 1; i <= count; ++i) {
            auto task = test::task(0, name(i));
            task->days = 1;
            task->prevTasks = i > 1 ? std::to_string(i - 1) : "";
            view.document().project.rows.push_back(std::move(task));
        }
        std::int64_t counter = 1;
        renumber(view.document().project.rows, counter);
        linkParents(view.document().project.rows, nullptr);
        view.model().reload();
        view.requestRecalculation(std::nullopt, nullptr);
        waitForRedraw();
    }
};

} // namespace tarnel
