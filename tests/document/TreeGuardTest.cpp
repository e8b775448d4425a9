// The project lock stops the program, in every build, where going on would change a tree that is
// half changed already.
#include "document/TreeGuard.h"

#include "document/FakeDocumentUi.h"
#include "document/editing/ChangeRecorder.h"

#include <gtest/gtest.h>

#include <mutex>

namespace tarnel {
namespace {

TEST(TreeGuardDeathTest, TakenAgainWhileHeldStopsTheProgram)
{
    TreeGuard guard;
    std::lock_guard held(guard);
    EXPECT_DEATH(guard.lock(), "the project is already being changed");
}

// A user action's recorder may recalculate the step before it, which takes the lock.
TEST(TreeGuardDeathTest, AChangeBegunWhileTheProjectIsLockedStopsTheProgram)
{
    ProjectDocument document;
    test::FakeDocumentUi ui;
    std::lock_guard held(document.lock);
    EXPECT_DEATH({ const ChangeRecorder recorder(document, ui); }, "a change was begun while the project was locked");
}

} // namespace
} // namespace tarnel
