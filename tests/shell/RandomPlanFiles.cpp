// Random project files: shapes, numbers, lists and dates drawn from one seeded generator.
#include "RandomPlanFiles.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace tarnel::test {

namespace {

// Builds the text of a project file by joining strings, which lets it hold values that a proper
// writer would not produce. randomPlanFile first decides whether the plan is odd and what shape it
// has; PlanWriter then lays out the task tree and asks PlanDraw for each value. They share one
// Draw by reference, so adding, removing or reordering a draw changes what the later ones give.
// Links, milestones and progress come from a second generator inside PlanWriter and do not disturb
// that sequence.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Writes the shortest text that reads back as the same double, whatever the locale: 0.25 gives
// 0.25 and 1e9 gives 1e+09. to_chars adds no terminator, so the string is built from the start and
// end pointers.
std::string number(double value)
{
    char digits[32];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

// What a file of the plan's kind holds: plain values, or now and then values no one would type.
class PlanDraw {
public:
    PlanDraw(Draw& draw, bool odd)
        : m_draw(draw)
        , m_odd(odd)
    {
    }

    // In a plain plan the check stops at m_odd and draws nothing, so the flag also changes which
    // numbers the later draws get.
    bool odd(int percent) { return m_odd && m_draw.chance(percent); }

    std::string day()
    {
        if (odd(15)) {
            const char* days[] = {"0001/01/01", "0001/01/03", "0100/01/01", "9999/12/25", "9999/12/31",
                                  "9999/12/30", "2024-13-45", "abc", "", "2024/02/30", "99999/01/01",
                                  "2024/2/3", "1969/12/31", "2038/01/19"};
            return m_draw.pick(days);
        }
        char text[16];
        // Days stop at 28 so that each month has the drawn day.
        std::snprintf(text, sizeof text, "%04d/%02d/%02d", 2024 + m_draw.below(3), 1 + m_draw.below(12),
                      1 + m_draw.below(28));
        return text;
    }

    std::string time(double plain)
    {
        if (odd(10)) {
            const double times[] = {0, 0.5, 1, 0.9995, -3, 1e308, 2.5, 1e-9};
            return number(m_draw.pick(times));
        }
        return number(plain);
    }

    std::string days()
    {
        if (odd(15)) {
            const double values[] = {0, -1, 1e9, 1000000000, 1e300, 3.25, 0.001, 36500};
            return number(m_draw.pick(values));
        }
        return number(1 + m_draw.below(10));
    }

    // Numbers of tasks before this one mostly; in odd plans also itself, later tasks (loops),
    // numbers no task has and text that is no list.
    std::string prevTasks(int no, int count)
    {
        std::string list;
        const int entries = m_draw.chance(50) ? 0 : 1 + m_draw.below(3);
        for (int i = 0; i < entries; ++i) {
            std::string entry;
            if (odd(30)) {
                const char* odds[] = {"9999", "0", "-1", "", " 3", "a", "1e3", "2147483648", "1.5"};
                entry = m_draw.chance(30) ? std::to_string(no) : m_draw.pick(odds);
                if (m_draw.chance(30))
                    entry = std::to_string(1 + m_draw.below(count));
            } else if (no > 1) {
                entry = std::to_string(1 + m_draw.below(no - 1));
            }
            // An odd entry may be empty and is then kept one time in five, so "2", an empty entry
            // and "1" can give "2,,1". In a plain plan task 1 has nothing before it, so its list
            // stays empty.
            if (!entry.empty() || m_draw.chance(20))
                list += (list.empty() ? "" : ",") + entry;
        }
        return list;
    }

    // The odd names are already escaped for JSON, and task() puts them between bare quotes.
    // Passing them through quoted() would double their backslashes.
    std::string name(int no)
    {
        if (odd(15)) {
            const char* names[] = {"", "\\u4e2d\\u6587 \\\"引号\\\"", "<b>&amp;</b>", "ｆｕｌｌ　ｗｉｄｔｈ",
                                   "tab\\tand\\nline", "很长的任务名称很长的任务名称很长的任务名称很长的任务名称"};
            return m_draw.pick(names);
        }
        return "任务 " + std::to_string(no);
    }

private:
    Draw& m_draw;
    bool m_odd;
};

struct Shape {
    int count;
    // Counts levels, not steps down: 1 gives a flat list.
    int maxDepth;
    bool deepChain;
};

class PlanWriter {
public:
    // The second generator is seeded from the shape alone, so plans with equal count and maxDepth
    // get the same links, milestones and progress. A count of 10 with maxDepth 3 seeds it with
    // 79193.
    PlanWriter(Draw& draw, bool odd, Shape shape)
        : m_draw(draw)
        , m_values(draw, odd)
        , m_shape(shape)
        , m_extras(std::uint64_t(shape.count) * 7919 + std::uint64_t(shape.maxDepth))
    {
    }

    // The tasks as the file's "rows" array, numbered depth-first from 1.
    std::string rows()
    {
        std::string text = "[";
        int depth = 0;
        // One flag for each open array, telling whether it already holds a task and so needs a
        // comma before the next. There are always depth + 1 flags.
        std::vector<bool> hasChildren{false};
        for (int no = 1; no <= m_shape.count; ++no) {
            // Go down under the task before, stay, or come up some levels.
            const int choice = m_shape.deepChain ? 0 : m_draw.below(3);
            // The task before is still open here, so it either gets a children array or is closed
            // with an empty one. If task 2 goes under task 1 and task 3 comes up one level, task 2
            // is closed with an empty array, "]}" ends task 1, and a comma precedes task 3.
            if (no > 1 && choice == 0 && depth + 1 < m_shape.maxDepth) {
                text += ",\"children\":[";
                ++depth;
                hasChildren.push_back(false);
            } else {
                if (no > 1)
                    text += ",\"children\":[]}";
                // At most depth levels up, so the outermost array stays open until the end.
                int up = choice == 2 ? m_draw.below(depth + 1) : 0;
                for (; up > 0; --up, --depth) {
                    text += "]}";
                    hasChildren.pop_back();
                }
            }
            if (hasChildren.back())
                text += ",";
            hasChildren.back() = true;
            text += task(no);
        }
        if (m_shape.count > 0)
            text += ",\"children\":[]}";
        for (; depth > 0; --depth)
            text += "]}";
        return text + "]";
    }

private:
    Draw& m_draw;
    PlanDraw m_values;
    Shape m_shape;
    // Links, milestones and % complete, drawn apart so that the rest of a plan stays as it was.
    Draw m_extras;

    // Link numbers run from 1 to the task count, so even a plain plan may link a task to itself or
    // to a later one. Drawing from m_draw here would shift the rest of the plan.
    std::string linksAndProgress()
    {
        std::string text;
        if (m_extras.chance(30)) {
            const char* types[] = {"FS", "SS", "FF", "SF"};
            const double lags[] = {0, 2, -1.5, 0.25, -3, 1e5};
            text += ",\"prevLinks\":[";
            for (int k = 1 + m_extras.below(3); k > 0; --k)
                text += "{\"no\":" + std::to_string(1 + m_extras.below(m_shape.count)) + ",\"type\":\""
                        + m_extras.pick(types) + "\",\"lag\":" + number(m_extras.pick(lags)) + "}" + (k > 1 ? "," : "");
            text += "]";
        }
        if (m_extras.chance(10))
            text += ",\"milestone\":true";
        if (m_extras.chance(20))
            text += ",\"percentComplete\":" + std::to_string(m_extras.below(101));
        return text;
    }

    // One task object without its closing brace and children.
    std::string task(int no)
    {
        std::string text = "{";
        // Odd plans may give any number from 0 to count + 1, so numbers can repeat or match no
        // place in the tree.
        const int fileNo = m_values.odd(5) ? m_draw.below(m_shape.count + 2) : no;
        text += "\"no\":" + std::to_string(fileNo);
        if (!m_values.odd(10))
            text += ",\"uuid\":" + quoted("U" + std::to_string(m_values.odd(5) ? 1 : no));
        text += ",\"task\":\"" + m_values.name(no) + "\"";
        text += ",\"days\":" + m_values.days();
        text += ",\"resource\":" + quoted(m_draw.chance(20) ? "张三,李四" : "");
        text += ",\"prevTasks\":" + quoted(m_values.prevTasks(no, m_shape.count));
        text += linksAndProgress();
        if (m_draw.chance(20))
            text += ",\"planningStartDate\":" + quoted(m_values.day());
        if (m_draw.chance(20) && m_values.odd(50))
            text += ",\"startDate\":" + number(m_draw.chance(50) ? 1.7e9 : -1e12);
        text += ",\"planningStartTime\":" + m_values.time(0);
        if (m_draw.chance(25)) {
            text += ",\"actualStartDate\":" + quoted(m_values.day());
            if (m_draw.chance(50))
                text += ",\"actualEndDate\":" + quoted(m_values.day());
        }
        text += ",\"actualStartTime\":" + m_values.time(0);
        text += ",\"actualEndTime\":" + m_values.time(1);
        return text;
    }
};

// Holds up to five days. They are drawn independently, so the same key can appear twice.
std::string dayMap(Draw& draw, PlanDraw& values)
{
    std::string text = "{";
    for (int i = draw.below(6); i > 0; --i)
        text += quoted(values.day()) + ":" + quoted(draw.chance(50) ? "备注" : "") + (i > 1 ? "," : "");
    return text + "}";
}

} // namespace

std::string randomPlanFile(Draw& draw)
{
    const bool odd = draw.chance(50);
    // Up to 39 tasks on one to six levels. The count can come out as 0 here too, besides the five
    // percent below.
    Shape shape{draw.below(40), 1 + draw.below(6), false};
    if (draw.chance(5))
        shape.count = 0;
    else if (draw.chance(4))
        shape = {990 + draw.below(12), 1000, true};   // up to the nesting limit, and now and then past it
    PlanDraw values(draw, odd);
    PlanWriter writer(draw, odd, shape);
    std::string text = "{\"fileUuid\":\"F" + std::to_string(draw.below(1000)) + "\"";
    text += ",\"fileTypeVersion\":\"3.0.0\"";
    text += ",\"rows\":" + writer.rows();
    text += ",\"projStartDate\":" + quoted(values.day());
    text += ",\"myStartDate\":" + quoted(values.day());
    if (draw.chance(80))
        text += ",\"projPlanningEndDate\":" + quoted(values.day());
    text += ",\"holidayMap\":" + dayMap(draw, values);
    text += ",\"dayOnMap\":" + dayMap(draw, values);
    return text + "}";
}

} // namespace tarnel::test
