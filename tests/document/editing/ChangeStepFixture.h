// A document with the table's actions and a scripted interface, for the tests of undo and redo steps.
#pragma once

#include "document/FakeDocumentUi.h"
#include "document/TestSupport.h"
#include "document/editing/ChangeRecorder.h"
#include "document/editing/ProjectChanges.h"
#include "document/editing/StructureCommands.h"
#include "document/file/FileNormalisation.h"
#include "document/file/StorageObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <string>

namespace tarnel::test {

struct ChangeStepTest : ::testing::Test {
    test::FixedClock clock{test::day("2024/03/01")};
    FakeDocumentUi ui;
    ProjectDocument document;
    ProjectChanges changes{document, ui, ui};
    StructureCommands structure{document, ui, ui};

    ChangeStepTest() { ui.document = &document; }

    // The project as a file: every value a user can change, and nothing computed.
    std::string fileText() const
    {
        const auto text = writeStorageObject(document.project, document.fileUuid);
        EXPECT_TRUE(text) << text.error().message;
        return text.value_or("");
    }

    // Opens the text as a project, with the identities and dates opening gives it.
    void open(const std::string& text)
    {
        auto read = readStorageObject(text);
        ASSERT_TRUE(read) << read.error().message;
        OpenedProject opened = adoptStorageObject(std::move(*read), clock);
        document.project = std::move(opened.project);
        document.fileUuid = opened.fileUuid;
        settle(0);
    }

    // Tasks "t1" … "tN" in a chain at the top level, each after the one before.
    void openChain(int count)
    {
        std::string tasks;
        for (int k = 1; k <= count; ++k)
            tasks += (k > 1 ? "," : "") + test::taskJson("U" + std::to_string(k), k, "t" + std::to_string(k),
                                                         k > 1 ? std::to_string(k - 1) : "");
        open(test::projectJson(tasks));
    }

    Row& taskNo(std::int64_t no) { return *document.project.noToRowMap.find(no); }

    // Recalculations as the window runs them, until one writes nothing: what they write over
    // entered values joins the step that led to the state they work on, the last of the first
    // `done`. Lists a recalculation corrects take effect in the next one, so a project may need
    // a few before it stops changing.
    void settle(std::size_t done)
    {
        for (int pass = 0; pass < 10; ++pass) {
            ChangeStep written = recordedRecalculation(document);
            if (written.edits.empty())
                return;
            if (done > 0)
                std::ranges::move(written.edits, std::back_inserter(ui.steps[done - 1].edits));
        }
        ADD_FAILURE() << "the recalculations do not settle";
    }

    ChangeStep& lastStep()
    {
        EXPECT_FALSE(ui.steps.empty());
        return ui.steps.back();
    }
};

} // namespace tarnel::test
