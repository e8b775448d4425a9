// The recalculation after a burst of changes, and the redraw after it.
#include "shell/plan/DeferredRecalculation.h"

#include "document/ProjectDocument.h"
#include "document/editing/ChangeRecorder.h"

#include <utility>

namespace tarnel {

namespace {

// Recalculations wait this long for the next change, so a burst of changes costs one.
constexpr int recalculationDelayMs = 231;

} // namespace

DeferredRecalculation::DeferredRecalculation(ProjectDocument& document, KeepWritten keepWritten,
                                             Redraw redraw, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_keepWritten(std::move(keepWritten))
    , m_redraw(std::move(redraw))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(recalculationDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A file being written walks the tree, whose lists and days a recalculation rewrites; a
        // file being read has not yet become the plan.
        if (m_document.workingOnFile) {
            m_timer.start();
            return;
        }
        if (m_recalculationPending)
            recalculate();
        if (const std::string report = std::exchange(m_pendingReport, {}); !report.empty())
            emit prevNumbersRemoved(QString::fromStdString(report));
        // The redraw is an event of its own, after those already waiting.
        m_redrawQueued = true;
        QMetaObject::invokeMethod(this, &DeferredRecalculation::redraw, Qt::QueuedConnection);
    });
}

void DeferredRecalculation::recalculateEarly()
{
    // The wait goes on: the burst still ends in one redraw, after its last change.
    if (m_timer.isActive() && m_recalculationPending && !m_document.workingOnFile)
        recalculate();
}

void DeferredRecalculation::request(std::optional<double> scrollPosition, const Row* focusTask)
{
    if (scrollPosition)
        m_pendingScrollPosition = scrollPosition;
    if (focusTask)
        m_pendingFocusTask = focusTask;
    m_recalculationPending = true;
    m_timer.start();
}

void DeferredRecalculation::requestRedrawOfSettledPlan(double scrollPosition, std::string removedPrevNumbers)
{
    m_pendingScrollPosition = scrollPosition;
    m_pendingFocusTask = nullptr;
    m_recalculationPending = false;
    m_pendingReport = std::move(removedPrevNumbers);
    m_timer.start();
}

void DeferredRecalculation::flush()
{
    if (m_timer.isActive()) {
        m_timer.stop();
        if (m_recalculationPending)
            recalculate();
        m_redrawQueued = true;
    }
    redraw();
}

void DeferredRecalculation::recalculate()
{
    m_recalculationPending = false;
    m_keepWritten(recordedRecalculation(m_document));
}

void DeferredRecalculation::redraw()
{
    // Run early by a flush: the queued call finds nothing left to draw.
    if (!std::exchange(m_redrawQueued, false))
        return;
    m_redraw(std::exchange(m_pendingScrollPosition, std::nullopt), std::exchange(m_pendingFocusTask, nullptr));
}

} // namespace tarnel
