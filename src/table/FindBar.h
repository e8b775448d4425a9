// The find bar over the task table: what to find, where the match shown stands among all of them,
// and the steps to the next and the previous one.
#pragma once

#include "engine/Row.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;

namespace tarnel {

class TaskTreeView;
class TaskTableModel;

// Return and Shift+Return step to the next and previous match, Escape closes the bar. A match is
// shown with its parents opened, selected in the table.
class FindBar : public QWidget {
    Q_OBJECT

public:
    FindBar(const RowList& rows, TaskTableModel& model, TaskTreeView& table,
            QWidget* parent = nullptr);

    // Shows the bar with what it holds selected, ready for typing.
    void open();
    void findNext();
    void findPrevious();

    QLineEdit& input() const { return *m_input; }
    // "3 / 17", or that nothing matches.
    QString status() const;

signals:
    // A match was selected; `opened` when parents had to be opened to show it.
    void matchShown(Row* task, bool opened);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const RowList& m_rows;
    TaskTableModel& m_model;
    TaskTreeView& m_table;
    QLineEdit* m_input;
    QLabel* m_status;
    // The tasks that matched, in table order, while the tree and its values stay as they were:
    // any change of the table forgets them before a task can leave.
    std::vector<Row*> m_matches;
    bool m_searched = false;
    int m_current = -1;

    void step(int direction);
    void forgetMatches();
    void close();
};

} // namespace tarnel
