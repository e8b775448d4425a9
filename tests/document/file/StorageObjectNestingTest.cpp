// Nesting in the project file: the deepest tree read and written, deeper ones refused, deep unknown values.
#include "document/file/StorageObject.h"

#include "StorageObjectTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnel {
namespace {

using test::asProject;
using test::baseRoot;
using test::baseTask;
using test::fileWithTask;
using test::objectText;
using test::with;

// Tasks nested `levels` deep, one task on each level.
std::string nestedFile(std::size_t levels)
{
    // The text stops inside the children array, so repeating it puts each task into the one
    // before; the same number of "]}" then closes them from the inside out.
    const std::string open =
        R"({"no":1,"task":"","days":0,"resource":"","prevTasks":"","children":[)";
    std::string rows;
    // Each level takes the opening text plus the two characters that close it.
    rows.reserve(levels * (open.size() + 2));
    for (std::size_t i = 0; i < levels; ++i)
        rows += open;
    for (std::size_t i = 0; i < levels; ++i)
        rows += "]}";
    return objectText(baseRoot("[" + rows + "]"));
}

TEST(StorageObject, ReadsAThousandLevelsAndRefusesDeeperNesting)
{
    auto read = readStorageObject(nestedFile(maxTaskLevels));
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(countRows(read->rows), maxTaskLevels);
    // Levels count from 0 at the top, so a chain of 1000 tasks has its deepest one at level 999.
    EXPECT_EQ(assignLevels(read->rows, 0), int(maxTaskLevels) - 1);
    const Project project = asProject(std::move(*read));
    const auto text = writeStorageObject(project, "F");
    ASSERT_TRUE(text.has_value());
    // The text written for the deepest allowed tree must be readable again, or a project could be
    // saved and then not opened.
    EXPECT_TRUE(readStorageObject(*text).has_value());

    // One level too many checks the limit itself; 200,000 levels check that the reader gives the
    // same error for extreme depth instead of exhausting the stack.
    for (std::size_t levels : {maxTaskLevels + 1, std::size_t(200000)}) {
        SCOPED_TRACE(levels);
        read = readStorageObject(nestedFile(levels));
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().code, Error::Code::TooDeep);
        // The message places the fault by its top-level task only, not by the path of a thousand
        // children below it.
        EXPECT_EQ(read.error().message, "任务的嵌套超过 1000 层（在 rows[0] 之下），无法读取");
    }
}

TEST(StorageObject, WriterRefusesTheNestingTheReaderRefuses)
{
    // A second top-level task, `levels` deep, after a first one of a single level.
    for (std::size_t levels : {maxTaskLevels - 1, maxTaskLevels, maxTaskLevels + 1}) {
        SCOPED_TRACE(levels);
        Project project;
        project.rows.push_back(std::make_unique<Row>());
        project.rows.push_back(std::make_unique<Row>());
        Row* tip = project.rows[1].get();
        // rows[1] is itself the first level, so the loop starts at 1: for 1000 levels it adds 999
        // descendants.
        for (std::size_t level = 1; level < levels; ++level) {
            tip->children.push_back(std::make_unique<Row>());
            tip = tip->children[0].get();
        }
        const auto text = writeStorageObject(project, "F");
        if (levels <= maxTaskLevels) {
            ASSERT_TRUE(text.has_value()) << text.error().message;
            EXPECT_TRUE(readStorageObject(*text).has_value());
        } else {
            ASSERT_FALSE(text.has_value());
            EXPECT_EQ(text.error().code, Error::Code::TooDeep);
            // The index is that of the second top-level task, so the writer must report which tree
            // is too deep and not simply the first one.
            EXPECT_EQ(text.error().message, "任务的嵌套超过 1000 层（在 rows[1] 之下），无法保存");
        }
    }
}

TEST(StorageObject, DeeplyNestedUnknownValuesAreIgnored)
{
    // The task limit does not apply to a value under a key the reader does not know. These 300,000
    // nested arrays have to be skipped without an error and without using up the stack.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    EXPECT_TRUE(readStorageObject(fileWithTask(with(baseTask, "extra", deep.c_str()))).has_value());
}

} // namespace
} // namespace tarnel
