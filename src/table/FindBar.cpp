// The find bar.
#include "table/FindBar.h"

#include "document/ColumnCode.h"
#include "table/TaskTreeView.h"
#include "table/TaskFinder.h"
#include "table/TaskTableModel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace tarnel {

// Finds tasks by the typed text and walks the table's selection through the matches, round from
// either end. The search is lazy: typing only drops the old result, and the next step in either
// direction runs findTasks before it moves. The buttons and the keys caught by the event filter
// that move to a match all end in step(), which opens its parents, selects it and emits
// matchShown. The matches are plain pointers into the task tree, so the model's signals drop them
// whenever the table changes.
FindBar::FindBar(const RowList& rows, TaskTableModel& model, TaskTreeView& table,
                 QWidget* parent)
    : QWidget(parent)
    , m_rows(rows)
    , m_model(model)
    , m_table(table)
    , m_input(new QLineEdit)
    , m_status(new QLabel)
{
    m_input->setPlaceholderText(tr("查找任务名称、序号或资源"));
    m_input->setAccessibleName(tr("查找"));
    m_input->setClearButtonEnabled(true);
    // The filter gets Return and Escape before the line edit does, so they step or close from
    // inside the field.
    m_input->installEventFilter(this);
    m_status->setTextFormat(Qt::PlainText);
    const auto button = [this](const QString& text, const QString& tip) {
        auto* tool = new QToolButton;
        tool->setText(text);
        tool->setToolTip(tip);
        tool->setAccessibleName(tip);
        tool->setAutoRaise(true);
        // A click leaves the keyboard in the input, so Return goes on stepping after a button was
        // used.
        tool->setFocusPolicy(Qt::NoFocus);
        return tool;
    };
    QToolButton* previous = button(QStringLiteral("▲"), tr("上一个（Shift+回车）"));
    QToolButton* next = button(QStringLiteral("▼"), tr("下一个（回车）"));
    QToolButton* done = button(QStringLiteral("×"), tr("关闭（Esc）"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_input, 1);
    layout->addWidget(m_status);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(done);
    hide();

    connect(previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(done, &QToolButton::clicked, this, &FindBar::close);
    connect(m_input, &QLineEdit::textChanged, this, [this] {
        forgetMatches();
        m_status->clear();
    });
    // Any change of the table may change what matches, and a task that leaves must be forgotten
    // before it is freed.
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, &FindBar::forgetMatches);
    connect(&m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, &FindBar::forgetMatches);
    connect(&m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &FindBar::forgetMatches);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &FindBar::forgetMatches);
    connect(&m_model, &QAbstractItemModel::rowsMoved, this, &FindBar::forgetMatches);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &FindBar::forgetMatches);
}

// The text of the last search is still there: selected, it is replaced by typing, while Return
// goes on with it.
void FindBar::open()
{
    show();
    m_input->setFocus();
    m_input->selectAll();
}

void FindBar::close()
{
    hide();
    m_table.setFocus();
}

void FindBar::findNext()
{
    step(1);
}

void FindBar::findPrevious()
{
    step(-1);
}

QString FindBar::status() const
{
    return m_status->text();
}

// The three fields change together. An empty list with m_searched set means nothing matched, and
// further steps do not search again; with it unset, the next step searches.
void FindBar::forgetMatches()
{
    m_matches.clear();
    m_searched = false;
    m_current = -1;
}

void FindBar::step(int direction)
{
    if (!m_searched) {
        m_matches = findTasks(m_rows, m_input->text());
        m_searched = true;
        m_current = -1;
    }
    if (m_matches.empty()) {
        // A blank text is no failed search, so it clears the status instead of reporting that
        // nothing was found.
        m_status->setText(m_input->text().trimmed().isEmpty() ? QString()
                                                               : tr("没有找到“%1”").arg(m_input->text()));
        return;
    }
    const int count = int(m_matches.size());
    if (m_current >= 0) {
        // Adding count keeps the remainder from going negative: of 5 matches, back from index 0
        // gives (0 - 1 + 5) % 5 = 4.
        m_current = (m_current + direction + count) % count;
    } else {
        // A new search goes on from the selected task, in table order: the first match after it,
        // or before it going back, and round from the other end.
        const Row* selected = TaskTableModel::rowOf(m_table.currentIndex());
        const std::int64_t from = selected ? selected->no : 0;
        const auto after = std::upper_bound(m_matches.begin(), m_matches.end(), from,
                                            [](std::int64_t no, const Row* task) { return no < task->no; });
        // With matches numbered 3, 7 and 12 and task 7 selected, upper_bound stops at 12, so next
        // is 2. Forward takes index 2. Back takes index 1, which is task 7 itself, so the check
        // below moves on to index 0. With 12 selected, next is 3 and wraps to 0.
        const int next = int(after - m_matches.begin());
        m_current = direction > 0 ? next % count : (next - 1 + count) % count;
        if (direction < 0 && selected && m_matches[std::size_t(m_current)] == selected)
            m_current = (m_current - 1 + count) % count;
    }
    Row* task = m_matches[std::size_t(m_current)];
    m_status->setText(QStringLiteral("%1 / %2").arg(m_current + 1).arg(count));

    bool opened = false;
    std::vector<const Row*> parents;
    for (const Row* up = task->parent; up; up = up->parent)
        parents.push_back(up);
    // The parents were gathered from the inside out; going backwards opens the outermost first.
    for (auto up = parents.rbegin(); up != parents.rend(); ++up) {
        const QModelIndex index = m_model.indexOf(**up);
        if (!m_table.isExpanded(index)) {
            m_table.expand(index);
            opened = true;
        }
    }
    // Opening parents tells the table to look again; the matches stand, the tree is unchanged.
    const QModelIndex cell = m_model.indexOf(*task, columnIndexOf(ColumnCode::Task));
    // This also makes the match the current cell, from which a later new search starts.
    m_table.selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table.scrollTo(cell);
    emit matchShown(task, opened);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            step(key->modifiers() & Qt::ShiftModifier ? -1 : 1);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarnel
