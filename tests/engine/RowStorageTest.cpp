// Where freed tasks go in the test build: poisoned, and handed out again only much later.
#include "engine/Row.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tarnel {
namespace {

// The blocks of tasks are used only where the heap is not (release builds without the address
// checker); the test build poisons their freed slots.
#if defined(TARNEL_POISON_FREED_TASKS) && defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)

// The address of a task just freed, kept as a number: reading it again is what a stale pointer does.
std::uintptr_t freedTaskAddress()
{
    auto* task = new Row;
    task->no = 7;
    task->task = "a name";
    const auto address = reinterpret_cast<std::uintptr_t>(task);
    delete task;
    return address;
}

TEST(RowStorage, AFreedTaskReadsAsPoisonAndIsNotHandedOutAgainAtOnce)
{
    const std::uintptr_t freed = freedTaskAddress();
    const auto* bytes = reinterpret_cast<const volatile unsigned char*>(freed);
    for (std::size_t at = 0; at < sizeof(Row); ++at)
        ASSERT_EQ(bytes[at], 0xDB) << "byte " << at;
    auto* next = new Row;
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(next), freed);
    delete next;
}

TEST(RowStorageDeathTest, ATaskWrittenAfterItWasFreedStopsTheProgram)
{
    EXPECT_DEATH(
        {
            const std::uintptr_t freed = freedTaskAddress();
            reinterpret_cast<volatile unsigned char*>(freed)[sizeof(std::int64_t)] = 1;
            // Enough frees to bring the written slot out of its wait.
            for (int k = 0; k < 20'000; ++k)
                delete new Row;
        },
        "a task was written after it was freed");
}

#endif

} // namespace
} // namespace tarnel
