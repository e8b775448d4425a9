// Finding tasks: names in any case and width, numbers, resources, in table order.
#include "table/TaskFinder.h"

#include "document/TestSupport.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using test::addChild;
using test::task;

TEST(TaskFinder, MatchesNamesNumbersAndResourcesInAnyCaseAndWidth)
{
    RowList rows;
    rows.push_back(task(1, "Design Review"));
    addChild(*rows[0], task(2, "ｆｉｎａｌ ＡＰＩ"))   // full-width letters
        .resource = "王芳,Li Lei";
    rows.push_back(task(3, "编码 12"));
    rows.push_back(task(12, "测试"));
    linkParents(rows, nullptr);
    const auto names = [&](const char* query) {
        std::vector<std::string> found;
        for (const Row* row : findTasks(rows, QString::fromUtf8(query)))
            found.push_back(row->task.str());
        return found;
    };
    struct Case {
        const char* query;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"review", {"Design Review"}},
        {"REVIEW", {"Design Review"}},
        {"final api", {"ｆｉｎａｌ ＡＰＩ"}},          // half-width finds full-width
        {"ＤＥＳＩＧＮ", {"Design Review"}},           // and full-width finds half-width
        {"li lei", {"ｆｉｎａｌ ＡＰＩ"}},             // a resource name
        {"王", {"ｆｉｎａｌ ＡＰＩ"}},
        {"12", {"编码 12", "测试"}},                    // a name holding it, and the number, in table order
        {" 3 ", {"编码 12"}},
        {"nothing", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(names(c.query), c.found);
    }
}

} // namespace
} // namespace tarnel
