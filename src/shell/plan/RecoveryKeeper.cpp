// The recovery copy of the open plan: when it is made, a slice at a time, and written off the
// window's thread.
#include "shell/plan/RecoveryKeeper.h"

#include <QElapsedTimer>

#include <utility>

namespace tarnel {

namespace {

// Turns bursts of changes into recovery copies. changed() starts two timers, either of which leads
// to writeNow(); that begins a text which writeSlice() continues through a zero-interval timer,
// leaving the event loop free to run between slices. The finished text goes to a one-thread pool,
// as do removals. The document is read only on the window's thread: the disk task gets its own
// text, key and path.
constexpr int afterBurstMs = 2000;
constexpr int atTheLatestMs = 30'000;
// Each slice stops after this long, well within a frame of 16 ms.
constexpr qint64 sliceMs = 6;
// The clock is looked at after each batch of 500 tasks, so a slice can outlast its limit by the
// rest of one batch.
constexpr std::size_t tasksBetweenClockLooks = 500;

} // namespace

RecoveryKeeper::RecoveryKeeper(ProjectDocument& document, const QString& folder, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_copies(folder.toStdString())
{
    m_disk.setMaxThreadCount(1);
    m_afterBurst.setSingleShot(true);
    m_afterBurst.setInterval(afterBurstMs);
    m_atTheLatest.setSingleShot(true);
    m_atTheLatest.setInterval(atTheLatestMs);
    m_nextSlice.setSingleShot(true);
    m_nextSlice.setInterval(0);
    connect(&m_afterBurst, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&m_atTheLatest, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&m_nextSlice, &QTimer::timeout, this, &RecoveryKeeper::writeSlice);
}

RecoveryKeeper::~RecoveryKeeper()
{
    // Disk tasks use this object and its m_copies, so they must end before the members go.
    m_disk.waitForDone();
}

void RecoveryKeeper::changed()
{
    if (!m_document.unsavedChanges)
        return;
    // This timer restarts with each change and the other does not: with a change every second the
    // first never fires, and the second does after 30 s.
    m_afterBurst.start();
    if (!m_atTheLatest.isActive())
        m_atTheLatest.start();
}

void RecoveryKeeper::keepOpenPlan()
{
    // A key that could not be claimed stays out of m_kept, so discard() leaves that copy alone.
    const std::string key = RecoveryCopies::keyOf(m_document.savedFilePath, m_document.fileUuid);
    if (m_copies.claim(key))
        m_kept.insert(key);
}

void RecoveryKeeper::writeNow()
{
    m_afterBurst.stop();
    m_atTheLatest.stop();
    // A text under way goes on. If the plan has changed since, its next slice sees the new
    // generation and starts the wait again.
    if (!m_document.unsavedChanges || m_writer)
        return;
    m_writer = std::make_unique<StorageObjectWriter>(m_document.project, m_document.fileUuid);
    m_generation = m_document.lock.generation();
    m_nextSlice.start();
}

void RecoveryKeeper::writeSlice()
{
    // The project changed between two slices: the text is begun again after the next burst.
    if (m_document.lock.generation() != m_generation || !m_document.unsavedChanges) {
        m_writer.reset();
        changed();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    bool done = false;
    while (!done && slice.elapsed() < sliceMs)
        done = m_writer->writeTasks(tasksBetweenClockLooks);
    if (!done) {
        m_nextSlice.start();
        return;
    }
    auto text = m_writer->finish();
    m_writer.reset();
    if (text)
        handToDisk(std::move(*text));
}

void RecoveryKeeper::writeBeforeSave()
{
    // A running wait or an unfinished text means the last change has not been handed to the disk.
    // It must be read before the timers are stopped and the writer dropped.
    const bool changeNotInCopy = m_afterBurst.isActive() || m_writer;
    m_afterBurst.stop();
    m_atTheLatest.stop();
    m_nextSlice.stop();
    m_writer.reset();
    if (changeNotInCopy && m_document.unsavedChanges) {
        StorageObjectWriter writer(m_document.project, m_document.fileUuid);
        while (!writer.writeTasks(tasksBetweenClockLooks)) {
        }
        if (auto text = writer.finish())
            handToDisk(std::move(*text));
    }
    waitForDisk();
}

void RecoveryKeeper::handToDisk(std::string text)
{
    const std::string key = RecoveryCopies::keyOf(m_document.savedFilePath, m_document.fileUuid);
    // Another Tarnel keeps this plan's copy: it is that one's to write.
    if (!m_copies.claim(key))
        return;
    m_kept.insert(key);
    m_disk.start([this, key, text = std::move(text), path = m_document.savedFilePath] {
        // This runs on the disk thread; the queued call emits the signal on the keeper's own.
        if (m_copies.write(key, text, path))
            QMetaObject::invokeMethod(this, &RecoveryKeeper::copyWritten, Qt::QueuedConnection);
    });
}

void RecoveryKeeper::discard()
{
    m_afterBurst.stop();
    m_atTheLatest.stop();
    m_nextSlice.stop();
    m_writer.reset();
    // The exchange empties m_kept at once, so a copy kept after this call is not in the list being
    // removed.
    m_disk.start([this, kept = std::exchange(m_kept, {})] {
        for (const std::string& key : kept)
            m_copies.remove(key);
    });
}

void RecoveryKeeper::waitForDisk()
{
    m_disk.waitForDone();
}

} // namespace tarnel
