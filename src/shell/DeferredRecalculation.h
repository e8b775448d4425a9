// When the window recalculates and redraws: a burst of changes costs one recalculation, then one
// redraw placed by the burst's last scroll position and focus task.
#pragma once

#include "engine/Row.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QUndoStack;

namespace tarnel {

struct ChangeStep;
struct ProjectDocument;

class DeferredRecalculation : public QObject {
    Q_OBJECT

public:
    // Shows the last recalculation, placed at the scroll position, else at the focus task.
    using Redraw = std::function<void(std::optional<double> scrollPosition, const Row* focusTask)>;

    // What a recalculation writes joins the step of `history` that led to the present state.
    DeferredRecalculation(ProjectDocument& document, const QUndoStack& history, Redraw redraw,
                   QObject* parent = nullptr);

    // Deferred by 0.231 s and restarted by every request; a request without a scroll position or
    // focus task keeps the earlier ones.
    void request(std::optional<double> scrollPosition, const Row* focusTask);
    // Runs a requested recalculation and its redraw now instead of after the wait: pictures and
    // pages then show every change made.
    void flush();
    // Nothing more runs: the window is going.
    void stop();
    // The tree is about to free tasks: the focus task may be one of them.
    void forgetFocusTask() { m_pendingFocusTask = nullptr; }
    // A plan was just opened: the next recalculation tells what it removes from its lists.
    void reportRemovedPrevNumbersOnce() { m_reportRemovedPrevNumbers = true; }

signals:
    // The numbers the first recalculation of an opened plan removed, and from which tasks.
    void prevNumbersRemoved(const QString& detail);

private:
    ProjectDocument& m_document;
    const QUndoStack& m_history;
    Redraw m_redraw;
    QTimer m_timer;
    std::optional<double> m_pendingScrollPosition;
    const Row* m_pendingFocusTask = nullptr;
    bool m_reportRemovedPrevNumbers = false;

    // The step that led to the project's present state, or none at the history's start.
    ChangeStep* stepOfState() const;
    void recalculate();
    void redraw();
};

} // namespace tarnel
