// When the window recalculates and redraws: a burst of changes costs one recalculation, then one
// redraw placed by the burst's last scroll position and focus task.
#pragma once

#include "document/editing/ChangeStep.h"
#include "engine/Row.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace tarnel {

struct ProjectDocument;

class DeferredRecalculation : public QObject {
    Q_OBJECT

public:
    // Shows the last recalculation, placed at the scroll position, else at the focus task.
    using Redraw = std::function<void(std::optional<double> scrollPosition, const Row* focusTask)>;
    // Takes what each recalculation wrote over values the user enters; no edits when it wrote none.
    using KeepWritten = std::function<void(ChangeStep written)>;

    DeferredRecalculation(ProjectDocument& document, KeepWritten keepWritten, Redraw redraw,
                          QObject* parent = nullptr);

    // Deferred by 0.231 s and restarted by every request; a request without a scroll position or
    // focus task keeps the earlier ones.
    void request(std::optional<double> scrollPosition, const Row* focusTask);
    // The same for a plan just opened and already recalculated: only the redraw is waiting, until
    // a change asks for a recalculation too. Then the numbers its recalculation removed from the
    // lists are told (prevNumbersRemoved), unless there were none.
    void requestRedrawOfSettledPlan(double scrollPosition, std::string removedPrevNumbers);
    // Runs a requested recalculation and its redraw now instead of after the wait, and a redraw
    // already queued after a recalculation: pictures and pages then show every change made.
    void flush();
    // Runs a requested recalculation now, and leaves its redraw waiting: an action about to start
    // then changes a recalculated plan, and nothing it is in the middle of is redrawn under it.
    // Not while a file is read or written.
    void recalculateEarly();
    // The tree is about to free tasks: the focus task may be one of them.
    void forgetFocusTask() { m_pendingFocusTask = nullptr; }

signals:
    // The numbers the recalculation of an opened plan removed, and from which tasks.
    void prevNumbersRemoved(const QString& detail);

private:
    ProjectDocument& m_document;
    KeepWritten m_keepWritten;
    Redraw m_redraw;
    QTimer m_timer;
    std::optional<double> m_pendingScrollPosition;
    const Row* m_pendingFocusTask = nullptr;
    bool m_recalculationPending = false;
    // The wait is over and the redraw queued, not yet run.
    bool m_redrawQueued = false;
    std::string m_pendingReport;

    void recalculate();
    void redraw();
};

} // namespace tarnel
