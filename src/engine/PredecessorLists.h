// Predecessor lists (`prevTasks`): reading, rewriting after renumbering, loop and validity checks,
// and inheritance by subtasks.
#pragma once

#include "engine/Project.h"

#include <cstdint>
#include <expected>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnel {

class TaskIndex;

// A task's list and its typed links as they were before a pass replaced them.
struct ReplacedList {
    Row* task;
    CompactText prevTasks;
    CompactText prevLinks;
};
// The lists a pass replaced, in the order they were replaced: what an undo history needs to put
// them back. A pass given none keeps no record.
using ReplacedLists = std::vector<ReplacedList>;

// Numbers in text order, duplicates kept; empty pieces skipped; a piece that is not a base-10
// integer (optionally signed) that fits in 64 bits reads as 0.
std::vector<std::int64_t> readPrevNumbers(std::string_view text);
// The same numbers handed to `use` one by one, for the hot paths that need no list.
template <typename Use>
void forEachPrevNumber(std::string_view text, Use&& use);
// One piece between commas, read as above.
std::int64_t readPrevPiece(std::string_view piece);
// Canonical form: ascending, each once, joined with ",".
std::string joinPrevNumbers(const std::set<std::int64_t>& numbers);
// The same into `text` (emptied first), from numbers already ascending and unique; reuses the
// text's storage.
void writePrevNumbers(std::span<const std::int64_t> numbers, std::string& text);
// Makes `text` the task's list when it differs, keeping the typed links of the numbers it still
// holds; the list it had is recorded in `replaced` when given.
void replacePrevTasks(Row& row, std::string_view text, ReplacedLists* replaced);
// Makes these the task's list and typed links when either differs, recorded the same way.
void replacePredecessors(Row& row, std::string_view prevTasks, std::string_view prevLinks,
                         ReplacedLists* replaced);
// Whether a text of that length, which reads as `numbers` (in text order), is already their
// canonical form: positive, ascending, and no longer than the digits and commas it needs.
bool isCanonicalPrevText(std::size_t textLength, std::span<const std::int64_t> numbers);


// Drops from R's list: numbers that would close a loop (R depends on a task that depends on R, a
// task depending on its parent and on the tasks it lists), numbers below 1 or above the highest
// task number, and R's ancestors. Rebuilds noToRowMap.
void checkOneTask(Project& project, Row& row);
// Why a typed list cannot be taken, and the piece of it that cannot.
struct PrevTasksRefusal {
    enum class Reason {
        NotATaskNumber,   // not a number with an optional link type and lag
        NoSuchTask,
        Itself,
        Ancestor,
        Subtask,
        Loop,             // the task named already waits for R
    };
    Reason reason;
    std::string piece;
};

// A typed list taken: the numbers and the typed links, each in canonical form.
struct TypedPredecessors {
    std::string prevTasks;
    std::string prevLinks;
};
// The list the user typed for R, or why it cannot be taken: typed text is never dropped without a
// word. Pieces are links between commas (readLinkPiece), spaces around them allowed; of two links
// to one task the later stands. Rebuilds noToRowMap.
std::expected<TypedPredecessors, PrevTasksRefusal> checkTypedPrevTasks(Project& project, const Row& row,
                                                                       std::string_view text);
// R gains its ancestors' predecessors, and every task below R its parent's, each with the link
// it has there unless the task has a link of its own to the same task.
void inheritPrevTasks(Row& row, ReplacedLists* replaced = nullptr);
// Checks every list of the tree as if each task were checked and then inherited in turn, a parent
// before its children and siblings from the last to the first: of two tasks that name each other,
// the one checked first loses its entry. Needs the numbers to run 1, 2, 3, ... depth-first.
// Rebuilds noToRowMap.
void checkPrevTasks(Project& project, ReplacedLists* replaced = nullptr);
// The same check through an index that is up to date.
void checkPrevTasks(const TaskIndex& index, ReplacedLists* replaced = nullptr);

// The number map of the tree as it is now; take it before a change of shape, which must leave
// the numbers of the tasks alone.
NoToRowMap numberMapOf(const RowList& list);
// After a change of shape: renumber, rebuild noToRowMap, rewrite and check every list. Rewriting
// takes each number to the new number of the old map's task for it, and drops numbers the old map
// does not know and tasks that left the tree.
void renumberingPass(Project& project, const NoToRowMap& oldMap, ReplacedLists* replaced = nullptr);
// The renumbering pass without its final check: numbers, noToRowMap and lists follow the shape.
void renumberAndRewrite(Project& project, const NoToRowMap& oldMap, ReplacedLists* replaced = nullptr);
// Numbers and noToRowMap after a change of shape that leaves every list as it is: a task appended
// at the end of the top level, or a shape put back together with the lists it had.
void shortRenumberingPass(Project& project);

template <typename Use>
void forEachPrevNumber(std::string_view text, Use&& use)
{
    while (!text.empty()) {
        const auto comma = text.find(',');
        if (comma != 0)
            use(readPrevPiece(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
}

} // namespace tarnel
