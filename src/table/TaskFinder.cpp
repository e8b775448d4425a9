// Matching tasks for the find bar.
#include "table/TaskFinder.h"

#include "document/text/ResourceText.h"
#include "engine/TaskTree.h"

#include <charconv>

namespace tarnel {

QString foldedForFinding(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        const char16_t code = c.unicode();
        // Full-width forms lie 0xFEE0 above their ASCII twins: U+FF21 becomes 0x41, "A", which the
        // case folding at the end turns into "a".
        if (code >= 0xFF01 && code <= 0xFF5E)
            c = QChar(char16_t(code - 0xFEE0));
        else if (code == 0x3000)   // the ideographic space
            c = QChar(u' ');
    }
    return folded.toCaseFolded();
}

std::vector<Row*> findTasks(const RowList& rows, const QString& query)
{
    std::vector<Row*> found;
    // A blank query stops here, since every text contains the empty one and all tasks would match.
    const QString wanted = foldedForFinding(query.trimmed());
    if (wanted.isEmpty())
        return found;
    const std::string digits = wanted.toStdString();
    std::int64_t number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole query must be a number: "12" is one, "12a" is not, nor is one too large for 64
    // bits. Those still search the names.
    const bool isNumber = error == std::errc() && end == digits.data() + digits.size();
    forEachDepthFirst(rows, [&](Row& task) {
        bool matches = (isNumber && task.no == number)
                       || foldedForFinding(QString::fromUtf8(task.task.view())).contains(wanted);
        // Each name is tried by itself, so a match cannot span two of them.
        if (!matches && !task.resource.empty())
            for (const std::string& name : resourceNames(task.resource))
                matches = matches || foldedForFinding(QString::fromStdString(name)).contains(wanted);
        if (matches)
            found.push_back(&task);
    });
    return found;
}

} // namespace tarnel
