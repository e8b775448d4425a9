// A task's resource text read as names and written back.
#include "document/text/ResourceText.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(ResourceText, SplitsAtCommasOnlyAndDropsEmptyNames)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(resourceNames("A,,B"), (Names{"A", "B"}));
    EXPECT_EQ(resourceNames(",A,"), (Names{"A"}));
    EXPECT_EQ(resourceNames(" Li Na ,王芳，张伟"), (Names{" Li Na ", "王芳，张伟"}));
    EXPECT_TRUE(resourceNames("").empty());
    EXPECT_EQ(resourceText({"A", "B"}), "A,B");
    EXPECT_EQ(resourceText({}), "");
}

} // namespace
} // namespace tarnel
