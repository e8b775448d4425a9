// A document with its commands, driven through a scripted user interface.
#pragma once

#include "document/DocumentCommands.h"

#include "document/DocumentFixture.h"
#include "engine/TaskTree.h"

#include <memory>
#include <string>
#include <vector>

namespace tarnel::test {

// Sets DocumentCommands on the fixture's document, ui and clock: a test queues answers in ui,
// calls a command, then reads the plan and what ui recorded. The fixed uuid and dates let it tell
// a kept plan from a replaced one. Session bundles the same parts without the fixture's start
// values.
struct CommandsTest : test::DocumentFixture {
    DocumentCommands commands{document, ui, ui, clock};

    CommandsTest()
    {
        document.fileUuid = "ORIGINAL";
        document.project.projStartDate = document.project.myStartDate = *dateOf("2024/02/01");
        document.project.projPlanningEndDate = *dateOf("2024/05/01");
    }

    void addTask(const std::string& name)
    {
        auto row = std::make_unique<Row>();
        row->task = name;
        // Counts top-level rows only, so the numbers are right just for a flat list.
        row->no = std::int64_t(document.project.rows.size()) + 1;
        row->uuid = "U-" + name;
        document.project.rows.push_back(std::move(row));
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        forEachDepthFirst(document.project.rows, [&](Row& row) { all.push_back(row.task.str()); });
        return all;
    }
};

// A plan of its own, for a test that starts afresh for each case.
struct Session {
    // Declared before commands, whose constructor is handed ui and document: members are built in
    // this order.
    FakeDocumentUi ui;
    ProjectDocument document;
    DocumentCommands commands;

    explicit Session(const Clock& clock) : commands(document, ui, ui, clock)
    {
        ui.document = &document;
    }

    void open(const std::string& path)
    {
        ui.fileAnswers.push_back(FakeDocumentUi::chosen(path));
        commands.open();
    }
};

} // namespace tarnel::test
