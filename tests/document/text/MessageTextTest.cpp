// Message templates: numbered placeholders, and a translator installed for the whole process.
#include "document/text/MessageText.h"

#include "document/file/StorageObject.h"

#include <gtest/gtest.h>

#include <map>

namespace tarnel {
namespace {

// Checks how message templates are filled, and that an installed translator changes the messages
// of readStorageObject. The translator is shared by the whole process, so a test that installs one
// has to remove it again. Templates and their arguments are both looked up.
TEST(MessageText, FillsNumberedPlaceholdersAndLeavesOtherBracesAsText)
{
    struct Case {
        const char* text;
        const char* first;
        std::string expected;
    };
    const Case cases[] = {
        {"缺少键“{0}”", "days", "缺少键“days”"},
        {"{1}，{0}", "a", "b，a"},
        {"{0}{0}", "a", "aa"},
        {"缺少逗号或右花括号“}”", "a", "缺少逗号或右花括号“}”"},
        {"{2} {x} {} {", "a", "{2} {x} {} {"},
        {"{0}", "{1}", "{1}"},   // an argument is never filled in itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Two arguments are passed in each case, so {2} has none and stays as text.
        EXPECT_EQ(translated(c.text, {c.first, "b"}), c.expected);
    }
    EXPECT_EQ(translated("{0}"), "{0}");
}

// English for a few templates, the arguments in another order; any other text stays as it is.
std::string toEnglish(const char* text)
{
    static const std::map<std::string, std::string> english = {
        {"项目文件", "the project file"},
        {"{0}的键“{1}”应为{2}，实为{3}", "“{1}” in {0} is {3}, not {2}"},
        {"数组", "an array"},
        {"对象", "an object"},
    };
    const auto found = english.find(text);
    // Returning the text itself for an unknown template lets a message be partly translated.
    return found != english.end() ? found->second : text;
}

TEST(MessageText, ATranslatorReachesTheReadersMessagesUntilItIsRemoved)
{
    const std::string file = R"({"fileTypeVersion":"3.0.0","rows":{}})";
    setMessageTranslator(toEnglish);
    const auto translatedRead = readStorageObject(file);
    const auto untranslatedTemplate = readStorageObject("{}");
    // Removed before the first ASSERT, because a failing one leaves the test at once and later
    // tests would inherit the translator.
    setMessageTranslator(nullptr);
    const auto chineseRead = readStorageObject(file);

    ASSERT_FALSE(translatedRead.has_value());
    EXPECT_EQ(translatedRead.error().message, "“rows” in the project file is an object, not an array");
    ASSERT_FALSE(untranslatedTemplate.has_value());
    // This template has no English entry but its first argument has, hence the mixed sentence.
    EXPECT_EQ(untranslatedTemplate.error().message, "the project file缺少键“fileTypeVersion”");
    ASSERT_FALSE(chineseRead.has_value());
    EXPECT_EQ(chineseRead.error().message, "项目文件的键“rows”应为数组，实为对象");
}

} // namespace
} // namespace tarnel
