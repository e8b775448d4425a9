// A seeded generator of phases, work packages and leaf tasks.
#include "ProjectGenerator.h"

#include "engine/PredecessorLinks.h"
#include "engine/PredecessorLists.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>

namespace tarnel {

namespace {

using namespace std::chrono;

// Uses only the engine's raw output, which the standard fixes, so a seed gives the same project
// with every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) {}

    // Uniform in [low, high].
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        // Needs low <= high: the remainder is taken by the size of the range, which would be zero
        // at high = low - 1. between(6, 14) takes the remainder by 9 and adds 6.
        return low + std::int64_t(m_engine() % std::uint64_t(high - low + 1));
    }
    // The top 53 bits fill a double's mantissa exactly, giving a value from 0 up to but not
    // including 1, so probability 0 never hits and 1 always does.
    bool chance(double probability) { return double(m_engine() >> 11) * 0x1p-53 < probability; }
    std::uint64_t bits() { return m_engine(); }

private:
    std::mt19937_64 m_engine;
};

// Lays 128 drawn bits out as a version 4 UUID: the literal 4 is the version, and 0x8000 over 14
// bits sets the variant.
std::string uuidText(Random& random)
{
    // Drawn in two statements so that their order is fixed; as arguments of one call it would be
    // left to the compiler.
    const std::uint64_t high = random.bits();
    const std::uint64_t low = random.bits();
    // 32 digits, 4 hyphens and the closing null.
    char text[37];
    std::snprintf(text, sizeof text, "%08llX-%04llX-4%03llX-%04llX-%012llX",
                  static_cast<unsigned long long>(high >> 32),
                  static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(high & 0xFFF),
                  static_cast<unsigned long long>(0x8000 | ((low >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFF));
    return text;
}

constexpr std::array resourceNames{"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏", "黄强"};

// Joins up to two names with a comma. The draws are independent, so the same name can come twice,
// and a count of 0 gives an empty text.
std::string resourcesFor(Random& random)
{
    std::string text;
    for (auto count = random.between(0, 2); count > 0; --count) {
        if (!text.empty())
            text += ',';
        text += resourceNames[std::size_t(random.between(0, resourceNames.size() - 1))];
    }
    return text;
}

constexpr auto projectStart = sys_days{2024y / January / 8};   // a Monday
// Calendar days between the starts of neighbouring phases: the third phase, index 2, starts on 28
// January.
constexpr days phaseSpacing{10};

// Builds the tree top-down in depth-first order, numbering as it goes.
class Generator {
public:
    Generator(std::size_t taskCount, std::uint64_t seed) : m_taskCount(taskCount), m_random(seed) {}

    Project run()
    {
        Project project;
        project.projStartDate = projectStart;
        project.myStartDate = projectStart;
        std::int64_t phaseIndex = 0;
        while (!full())
            addPhase(project.rows, phaseIndex++);
        // phaseIndex now equals the number of phases, so three phases give 7 February, ten days
        // after the third one starts.
        const Day lastPhaseStart = projectStart + phaseSpacing * phaseIndex;
        project.projPlanningEndDate = lastPhaseStart + days{180};
        addDaysOff(project, lastPhaseStart + days{2 * 365});
        // The parent links and the number map are built once the tree is complete, because addRow
        // fills in neither.
        linkParents(project.rows, nullptr);
        rebuildNoToRowMap(project);
        return project;
    }

private:
    std::size_t m_taskCount;
    Random m_random;
    // The number given last, which is also the count of rows so far; numbering starts at 1.
    std::int64_t m_count = 0;

    bool full() const { return std::size_t(m_count) >= m_taskCount; }

    // Callers add a parent before its children, which makes the numbers depth-first. The returned
    // reference stays valid while the list grows, since the list holds pointers to the rows. The
    // length of 1 day stands for phases and packages; addLeaves replaces it.
    Row& addRow(RowList& list, std::string name)
    {
        auto row = std::make_unique<Row>();
        row->no = ++m_count;
        row->uuid = uuidText(m_random);
        row->task = std::move(name);
        row->days = 1;
        list.push_back(std::move(row));
        return *list.back();
    }

    // The phase row goes in first and the limit is tested before each further row, so the total is
    // exact and the last phase or package can end up without children.
    void addPhase(RowList& rows, std::int64_t phaseIndex)
    {
        const auto label = std::to_string(phaseIndex + 1);
        Row& phase = addRow(rows, "阶段 " + label);
        const Day phaseStart = projectStart + phaseSpacing * phaseIndex;
        // The first phase has no fixed start and, by the short circuit, uses no draw for it.
        if (phaseIndex > 0 && m_random.chance(1.0 / 3))
            phase.planningStartDate = dayString(phaseStart);
        std::vector<std::int64_t> packages;
        for (auto count = m_random.between(6, 14); count > 0 && !full(); --count) {
            std::set<std::int64_t> packagePrev;
            // Only earlier packages of the same phase are candidates, so package links point
            // backwards. The empty test must come first, or size() - 1 would wrap around.
            if (!packages.empty() && m_random.chance(0.2))
                packagePrev.insert(packages[std::size_t(m_random.between(0, packages.size() - 1))]);
            const auto packageLabel = label + "." + std::to_string(packages.size() + 1);
            Row& package = addRow(phase.children, "工作包 " + packageLabel);
            package.prevTasks = joinPrevNumbers(packagePrev);
            packages.push_back(package.no);
            addLeaves(package, packageLabel, phase, phaseStart, packagePrev);
        }
    }

    void addLeaves(Row& package, const std::string& packageLabel, const Row& phase, Day phaseStart,
                   const std::set<std::int64_t>& packagePrev)
    {
        for (auto count = m_random.between(4, 16); count > 0 && !full(); --count) {
            const auto leafLabel = packageLabel + "." + std::to_string(package.children.size() + 1);
            Row& leaf = addRow(package.children, "任务 " + leafLabel);
            leaf.days = double(m_random.between(1, 10)) + (m_random.chance(0.1) ? 0.5 : 0.0);
            leaf.resource = resourcesFor(m_random);
            // Subtasks carry their ancestors' predecessors, as the check leaves them.
            auto prev = packagePrev;
            // Gives no link in 30 % of cases, one in 49 % (0.7 × 0.7) and two in 21 %.
            const auto wanted = m_random.chance(0.3) ? 0 : m_random.chance(0.7) ? 1 : 2;
            for (int i = 0; i < wanted; ++i) {
                // Mostly one of the six numbers before the leaf, otherwise anything earlier in the
                // phase. That second range is never empty, because the leaf's own package lies in
                // it.
                const auto p = m_random.chance(0.85)
                                   ? leaf.no - m_random.between(1, 6)
                                   : m_random.between(phase.no + 1, leaf.no - 1);
                // Leaf 3 minus 6 would give -3, hence the lower bound; a leaf must not wait for
                // its own package or phase either. A rejected or repeated pick is not drawn again,
                // so a leaf can get fewer links than wanted.
                if (p >= 1 && p != package.no && p != phase.no)
                    prev.insert(p);
            }
            leaf.prevTasks = joinPrevNumbers(prev);
            if (m_random.chance(0.03)) {
                leaf.planningStartDate = dayString(phaseStart + days{m_random.between(0, 60)});
                leaf.planningStartTime = m_random.chance(0.5) ? 0.0 : 0.5;
            }
            // Holds for the first 30 % of the numbers, in whole-number arithmetic: with 1,000
            // tasks, leaves up to number 300.
            if (std::size_t(leaf.no) * 10 <= m_taskCount * 3)
                recordProgress(leaf, phaseStart);
        }
    }

    // Leaves in the first part of the project have started, and most of them have ended.
    void recordProgress(Row& leaf, Day phaseStart)
    {
        // Nine in ten of these leaves start and four in five of those end, so about 72 % are
        // finished.
        if (!m_random.chance(0.9))
            return;
        const Day started = phaseStart + days{m_random.between(0, 40)};
        leaf.actualStartDate = dayString(started);
        leaf.actualStartTime = m_random.chance(0.8) ? 0.0 : 0.5;
        if (!m_random.chance(0.8))
            return;
        // Turns working days into calendar days at 7 for 5, then varies the result: a 5-day leaf
        // ends 6 to 10 days after its start date.
        const auto calendarLength = std::int64_t(leaf.days * 7 / 5) + m_random.between(-1, 3);
        leaf.actualEndDate = dayString(started + days{std::max<std::int64_t>(0, calendarLength)});
        leaf.actualEndTime = m_random.chance(0.8) ? 1.0 : 0.5;
    }

    // A dozen holidays and two extra working Saturdays a year.
    void addDaysOff(Project& project, Day until)
    {
        // Covers whole calendar years, from 1 January of the starting year through the year that
        // holds `until`.
        for (auto y = year_month_day{projectStart}.year(); sys_days{y / January / 1} <= until; ++y) {
            const Day first = sys_days{y / January / 1};
            const auto yearDays = (sys_days{(y + years{1}) / January / 1} - first).count();
            std::size_t added = 0;
            // emplace reports false for a date already taken, which adds 0, so the loop draws on
            // until the year has twelve different dates.
            while (added < 12)
                added += project.holidayMap
                             .emplace(dayString(first + days{m_random.between(0, yearDays - 1)}), "假日")
                             .second;
            for (const auto month : {January, September}) {
                // The second Saturday of the month, for example 13 January 2024.
                const Day saturday = sys_days{y / month / Saturday[2]};
                project.dayOnMap.emplace(dayString(saturday), "调休");
            }
        }
    }
};

} // namespace

Project generateProject(std::size_t taskCount, std::uint64_t seed)
{
    return Generator(taskCount, seed).run();
}

// Task k names k + 1 and the last names none. Lengths cycle through 2, 3, 4, 5 and 1 days. With no
// children there are no parent links to set.
Project generateReverseChain(std::size_t taskCount)
{
    Project project;
    project.projStartDate = projectStart;
    project.myStartDate = projectStart;
    project.projPlanningEndDate = projectStart + days{180};
    for (std::size_t k = 1; k <= taskCount; ++k) {
        auto row = std::make_unique<Row>();
        row->no = std::int64_t(k);
        row->task = "任务 " + std::to_string(k);
        row->days = double(1 + k % 5);
        if (k < taskCount)
            row->prevTasks = std::to_string(k + 1);
        project.rows.push_back(std::move(row));
    }
    rebuildNoToRowMap(project);
    return project;
}

// About half the leaves get one more predecessor, up to eight numbers further down. It is larger
// than those they have, so the lists stay ascending.
Project generateCycles(std::size_t taskCount, std::uint64_t seed)
{
    Project project = generateProject(taskCount, seed);
    // Another seed than the project's own, so these draws do not repeat the ones that built it.
    Random random(seed + 1);
    const auto count = std::int64_t(taskCount);
    forEachDepthFirst(project.rows, [&](Row& row) {
        if (row.children.empty() && random.chance(0.5)) {
            // Capped at the last task: of 100 tasks, leaf 98 can reach 100 at most, and leaf 100
            // names itself, a loop of one.
            const auto later = std::min(count, row.no + random.between(1, 8));
            row.prevTasks = row.prevTasks.str() + (row.prevTasks.empty() ? "" : ",") + std::to_string(later);
        }
    });
    return project;
}

} // namespace tarnel

namespace tarnel {

// Needs the parent pointers to be set, as generateProject leaves them, to tell inherited links
// from own ones.
void giveLinkTypes(Project& project, double share, std::uint64_t seed)
{
    Random random(seed);
    // Negative lags are leads; zero is listed twice and so comes up twice as often as any other
    // value.
    constexpr std::array<double, 7> lags = {-2, -1, 0, 0, 0.5, 1, 3};
    forEachDepthFirst(project.rows, [&](Row& row) {
        if (!row.children.empty() || row.prevTasks.empty())
            return;
        // Only the task's own links: those it inherits keep the link its ancestor gives them.
        const auto inherited = row.parent ? readPrevNumbers(row.parent->prevTasks) : std::vector<std::int64_t>{};
        std::vector<PrevLink> links;
        for (const auto p : readPrevNumbers(row.prevTasks)) {
            if (std::find(inherited.begin(), inherited.end(), p) != inherited.end() || !random.chance(share))
                continue;
            // Twenty equal outcomes: 8 start-to-start, 5 finish-to-finish, 5 finish-to-start and 2
            // start-to-finish, or 40, 25, 25 and 10 %.
            const auto pick = random.between(0, 19);
            const LinkType type = pick < 8    ? LinkType::StartToStart
                                  : pick < 13 ? LinkType::FinishToFinish
                                  : pick < 18 ? LinkType::FinishToStart
                                              : LinkType::StartToFinish;
            links.push_back({p, type, lags[std::size_t(random.between(0, lags.size() - 1))]});
        }
        // Replaces whatever the leaf's link text held before; links that were passed over are left
        // out of it and stay in prevTasks alone.
        row.prevLinks = prevLinksText(links);
    });
}

} // namespace tarnel
