// The recovery folder: one copy per plan, the path it belongs to, and locks that a running process
// holds and a stopped one leaves free.
#include "document/recovery/RecoveryCopies.h"

#include "document/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace tarnel {
namespace {

// A process id no process has any more: a child that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(RecoveryCopies, KeepsOneCopyPerPlanBesideThePathItBelongsTo)
{
    const test::TempFolder folder;
    const RecoveryCopies copies(folder / "recovery");
    const std::string saved = RecoveryCopies::keyOf(std::string("/plans/a.trl"), "F1");
    const std::string untitled = RecoveryCopies::keyOf(std::nullopt, "F2");
    EXPECT_NE(saved, untitled);
    EXPECT_EQ(saved, RecoveryCopies::keyOf(std::string("/plans/a.trl"), "another identity"));

    ASSERT_TRUE(copies.write(saved, "text of a", std::string("/plans/a.trl")));
    ASSERT_TRUE(copies.write(untitled, "text of an untitled plan", std::nullopt));
    EXPECT_EQ(copies.read(saved).value_or(""), "text of a");
    const auto found = copies.unclaimedFor(std::string("/plans/a.trl"), "F1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, "/plans/a.trl");
    EXPECT_EQ(copies.unclaimed().size(), 2u);

    copies.remove(saved);
    EXPECT_FALSE(copies.unclaimedFor(std::string("/plans/a.trl"), "F1"));
    ASSERT_EQ(copies.unclaimed().size(), 1u);
    EXPECT_FALSE(copies.unclaimed()[0].path);
}

TEST(RecoveryCopies, ARunningProcessKeepsItsCopyAndAStoppedOneLeavesItFree)
{
    const test::TempFolder folder;
    const RecoveryCopies copies(folder.path());
    const std::string key = RecoveryCopies::keyOf(std::string("/plans/a.trl"), "F1");
    ASSERT_TRUE(copies.write(key, "text", std::string("/plans/a.trl")));

    // Kept by this process: not offered, and claimed again at will.
    ASSERT_TRUE(copies.claim(key));
    EXPECT_TRUE(copies.unclaimed().empty());
    EXPECT_TRUE(copies.claim(key));

    // Kept by another running process: neither offered nor taken.
    test::writeText(folder / (key + ".lock"), std::to_string(::getppid()));
    EXPECT_FALSE(copies.claim(key));
    EXPECT_TRUE(copies.unclaimed().empty());

    // Left by a process that has ended, or an unreadable lock: free.
    for (const std::string& lock : {std::to_string(endedProcess()), std::string("not a number")}) {
        SCOPED_TRACE(lock);
        test::writeText(folder / (key + ".lock"), lock);
        EXPECT_EQ(copies.unclaimed().size(), 1u);
    }
    EXPECT_TRUE(copies.claim(key));
}

TEST(RecoveryCopies, SetsAnUnusableCopyAsideWithoutDeletingIt)
{
    const test::TempFolder folder;
    const RecoveryCopies copies(folder.path());
    const std::string key = RecoveryCopies::keyOf(std::nullopt, "F1");
    ASSERT_TRUE(copies.write(key, "{ truncat", std::nullopt));
    const auto aside = copies.setAside(key);
    EXPECT_EQ(test::readText(aside), "{ truncat");
    EXPECT_TRUE(copies.unclaimed().empty());
}

} // namespace
} // namespace tarnel
