// A task's texts in one word: each length on either side of what fits inside the word comes back
// byte for byte, copies are their own, and an absent text is not an empty one.
#include "engine/CompactOptionals.h"
#include "engine/CompactText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarnel {
namespace {

const std::vector<std::string> texts = {
    "",
    "7",
    "12,3456",                                  // seven bytes: the most a word holds itself
    "12,34567",                                 // eight: the first in a block of its own
    std::string("a\0b", 3),                     // a zero byte is a byte like any other
    "任务",
    "6F9619FF-8B86-D011-B42D-00C04FC964FF",
    std::string(70000, 'x'),
};

TEST(CompactText, EveryLengthComesBackAsItWent)
{
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        CompactText compact(text);
        EXPECT_EQ(compact.view(), text);
        EXPECT_EQ(compact.size(), text.size());
        EXPECT_EQ(compact.empty(), text.empty());

        CompactText copy = compact;
        compact = CompactText("other");
        EXPECT_EQ(copy.view(), text);

        CompactText moved = std::move(copy);
        EXPECT_EQ(moved.view(), text);
        EXPECT_TRUE(copy.empty());

        CompactText swapped("before");
        swap(swapped, moved);
        EXPECT_EQ(swapped.view(), text);
        EXPECT_EQ(moved.view(), "before");

        const CompactText& self = swapped;
        swapped = self;
        EXPECT_EQ(swapped.view(), text);
    }
}

TEST(CompactText, AnAbsentTextIsNotAnEmptyOne)
{
    const OptionalText absent;
    const OptionalText empty(std::string_view(""));
    EXPECT_FALSE(absent.has_value());
    EXPECT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
    EXPECT_FALSE(absent == empty);
    EXPECT_EQ(absent.value_or("-"), "-");
    EXPECT_EQ(empty.value_or("-"), "");

    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        OptionalText present(text);
        ASSERT_TRUE(present.has_value());
        EXPECT_EQ(*present, text);
        EXPECT_EQ(present->size(), text.size());
        EXPECT_EQ(std::optional<std::string>(present), text);
        OptionalText copy = present;
        present.reset();
        EXPECT_FALSE(present.has_value());
        EXPECT_TRUE(copy == text);
    }
}

} // namespace
} // namespace tarnel
