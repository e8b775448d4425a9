// A document at a fixed moment, shown through a scripted interface that checks the document's lock,
// with a folder of its own for files.
#pragma once

#include "document/FakeDocumentUi.h"
#include "document/ProjectDocument.h"
#include "document/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnel::test {

// Tasks A, B (with child E), C and D; C waits for E, and B for `bWaitsFor`.
inline std::string fiveTasks(const std::string& bWaitsFor = "")
{
    return projectJson(taskJson("A", 1, "one") + "," + taskJson("B", 2, "two", bWaitsFor, taskJson("E", 3, "five"))
                       + "," + taskJson("C", 4, "three", "3") + "," + taskJson("D", 5, "four"));
}

struct DocumentFixture : ::testing::Test {
    TempFolder folder;
    FixedClock clock{day("2024/03/01"), std::chrono::milliseconds{34'205'120}};
    FakeDocumentUi ui;
    ProjectDocument document;

    DocumentFixture() { ui.document = &document; }
};

} // namespace tarnel::test
