// What the Microsoft Project XML tests share: their fixtures, and an import opened as the window
// opens it.
#pragma once

#include "document/TestSupport.h"
#include "document/exchange/MspdiImport.h"
#include "document/file/FileNormalisation.h"
#include "document/file/StorageObject.h"
#include "engine/Recalculate.h"
#include "engine/TaskTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tarnel::test {

inline std::string fixture(const char* name)
{
    return test::readText(std::filesystem::path(TARNEL_TEST_DATA) / "mspdi" / name);
}

// The plan an import gives, opened as the window opens it.
inline Project opened(const MspdiImport& imported)
{
    auto storage = readStorageObject(imported.fileText);
    EXPECT_TRUE(storage) << storage.error().message;
    Project project = std::move(adoptStorageObject(std::move(*storage), test::FixedClock(test::day("2026/01/05"))).project);
    recalculate(project);
    return project;
}

inline std::vector<const Row*> tasksOf(const Project& project)
{
    std::vector<const Row*> rows;
    forEachDepthFirst(project.rows, [&rows](const Row& row) { rows.push_back(&row); });
    return rows;
}

} // namespace tarnel::test
