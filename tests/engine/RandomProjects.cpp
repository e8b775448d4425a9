// Random projects: shapes, lists and dates drawn from one seeded generator.
#include "RandomProjects.h"

#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"
#include "engine/TaskTree.h"

#include <algorithm>
#include <random>
#include <string>

namespace tarnel::test {

namespace {

// The one source of chance for a project. Each call moves the generator on, so adding, removing or
// reordering a draw changes what every later draw gives for the same seed.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : m_random(seed) {}
    // Gives 0 to n - 1; n must be above 0, as it is the divisor.
    int below(int n) { return int(m_random() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937_64 m_random;
};

std::string randomDay(Draw& draw, Day base, int span)
{
    // The last possible day is base + span - 1.
    return dayString(base + std::chrono::days{draw.below(span)});
}

// Now and then a time no day has, as a file written elsewhere may hold.
double randomFraction(Draw& draw)
{
    // The 0 is listed three times to make whole-day starts more common. The values 0.001 and
    // 0.9995 lie close to the edges of a day, where rounding rules matter.
    const double fractions[] = {0, 0, 0, 0.25, 0.5, 0.75, 0.9995, 1, 0.001, 0.3};
    if (draw.chance(3))
        return draw.chance(50) ? 1e308 : -1e308;
    return fractions[draw.below(10)];
}

// A list naming any task, the task itself, its relatives, nothing, or numbers no task has.
std::string randomList(Draw& draw, int taskCount)
{
    std::string text;
    // Four lists in ten are empty. Of the others, one in five may have up to 6 entries and the
    // rest 1 or 2.
    const int entries = draw.chance(40) ? 0 : 1 + draw.below(draw.chance(20) ? 6 : 2);
    for (int k = 0; k < entries; ++k) {
        if (!text.empty())
            text += draw.chance(5) ? ",," : ",";
        // Out of 100: 85 name a task of the project, 5 a number past the last, 4 zero or a
        // negative, 3 are no number, and 3 have a plus sign.
        const int kind = draw.below(100);
        if (kind < 85)
            text += std::to_string(1 + draw.below(taskCount));
        else if (kind < 90)
            text += std::to_string(taskCount + 1 + draw.below(5));
        else if (kind < 94)
            text += draw.chance(50) ? "0" : "-" + std::to_string(1 + draw.below(3));
        else if (kind < 97)
            text += "x";
        else
            text += "+" + std::to_string(1 + draw.below(taskCount));
    }
    return text;
}

// Drawn apart from the rest, so that a seed gives the same plan with and without link types.
void giveLinkTypes(Project& project, Draw draw, int taskCount)
{
    const double lags[] = {-3, -1.5, -0.5, 0, 0, 0.25, 1, 2.5, 4};
    forEachDepthFirst(project.rows, [&](Row& row) {
        std::vector<PrevLink> links;
        auto numbers = readPrevNumbers(row.prevTasks);
        if (draw.chance(5))
            numbers.push_back(1 + draw.below(taskCount));   // a link the list does not hold
        for (const auto no : numbers) {
            // Skips the 0 that unreadable text gives and negative numbers; of the remaining
            // entries about half get a link.
            if (no < 1 || !draw.chance(50))
                continue;
            links.push_back({no, LinkType(draw.below(4)), lags[draw.below(9)]});
        }
        // std::unique removes only neighbours, so the links must be sorted by number before
        // repeats can be cut to one per task.
        std::sort(links.begin(), links.end(), [](const PrevLink& a, const PrevLink& b) { return a.no < b.no; });
        links.erase(std::unique(links.begin(), links.end(),
                                [](const PrevLink& a, const PrevLink& b) { return a.no == b.no; }),
                    links.end());
        row.prevLinks = prevLinksText(links);
    });
}

} // namespace

Project randomProject(std::uint64_t seed, RandomProjectShape shape)
{
    Draw draw(seed);
    Project project;
    const Day base = *dateOf("2024/02/20");
    // From 0 to 19 days after the base, so the project may start on a weekend, and days off may
    // lie before its start.
    project.projStartDate = base + std::chrono::days{draw.below(20)};
    // The same day may be drawn twice, which leaves one entry, so the number of draws is an upper
    // limit.
    for (int k = draw.below(8); k > 0; --k)
        project.holidayMap[randomDay(draw, base, 120)] = "";
    for (int k = draw.below(4); k > 0; --k)
        project.dayOnMap[randomDay(draw, base, 120)] = "";

    const int taskCount = 1 + draw.below(shape.maxTasks);
    std::vector<Row*> open;   // the last task at each depth, where the next task may nest
    for (int k = 0; k < taskCount; ++k) {
        auto row = std::make_unique<Row>();
        // Kept because row is moved into the tree before the pointer is stored in open.
        Row* raw = row.get();
        // At most one level deeper than the task before, and below maxDepth; the first task has no
        // choice but the top level.
        const int depth = open.empty() ? 0 : draw.below(std::min<int>(int(open.size()) + 1, shape.maxDepth));
        // Cuts the path back to the new task's ancestors. With three levels open and a depth of 1,
        // only the top-level task stays and becomes the parent.
        open.resize(std::size_t(depth));
        if (depth == 0)
            project.rows.push_back(std::move(row));
        else
            open.back()->children.push_back(std::move(row));
        open.push_back(raw);
    }
    linkParents(project.rows, nullptr);
    std::int64_t counter = 1;
    // Numbers must be set before the fields are filled, as the task names use them.
    renumber(project.rows, counter);

    forEachDepthFirst(project.rows, [&](Row& row) {
        row.task = "task " + std::to_string(row.no);
        // One task in ten has no duration; the others have 1 to 8 days, some with half a day more.
        row.days = draw.chance(10) ? 0 : double(1 + draw.below(8)) + (draw.chance(20) ? 0.5 : 0);
        row.prevTasks = randomList(draw, taskCount);
        if (draw.chance(15)) {
            row.planningStartDate = randomDay(draw, base, 40);
            // A fixed day may come without a time, which is a different input from a time of 0.
            row.planningStartTime = draw.chance(20) ? std::nullopt : std::optional(randomFraction(draw));
        }
        if (draw.chance(20)) {
            row.actualStartDate = randomDay(draw, base, 40);
            row.actualStartTime = draw.chance(10) ? std::nullopt : std::optional(randomFraction(draw));
            if (draw.chance(50)) {
                // Drawn without regard to the start, so an actual end may lie before its actual
                // start.
                row.actualEndDate = randomDay(draw, base + std::chrono::days{10}, 40);
                row.actualEndTime = draw.chance(10) ? std::nullopt : std::optional(randomFraction(draw));
            }
        }
    });
    if (shape.typedLinks)
        giveLinkTypes(project, Draw(seed * 7919 + 1), taskCount);
    return project;
}

} // namespace tarnel::test
