// The deferred recalculation and its redraw, as an export finds them.
#include "shell/plan/DeferredRecalculation.h"

#include "document/ProjectDocument.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

// Once the wait is over, the redraw waits in the event queue a moment longer: an export asked for
// then draws it first, and the queued one finds nothing left to draw.
TEST(DeferredRecalculation, AFlushAfterTheWaitDrawsTheQueuedRedrawAtOnce)
{
    ProjectDocument document;
    QObject context;
    DeferredRecalculation* deferred = nullptr;
    int redraws = 0;
    int redrawsAtTheExport = -1;
    DeferredRecalculation recalculation(
        document,
        [&](ChangeStep) {
            // The wait has just ended; the redraw is queued next, behind this export.
            QMetaObject::invokeMethod(&context, [&] {
                deferred->flush();
                redrawsAtTheExport = redraws;
            }, Qt::QueuedConnection);
        },
        [&](std::optional<double>, const Row*) { ++redraws; });
    deferred = &recalculation;

    recalculation.request(std::nullopt, nullptr);
    QTRY_COMPARE(redrawsAtTheExport, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, 1);
}

} // namespace
} // namespace tarnel
