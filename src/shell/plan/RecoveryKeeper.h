// Keeps a recovery copy of the open plan while it has unsaved changes, so that a crash or a killed
// session loses nothing that was typed.
#pragma once

#include "document/ProjectDocument.h"
#include "document/file/StorageObject.h"
#include "document/recovery/RecoveryCopies.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <set>
#include <string>

namespace tarnel {

// Writes the copy 2 s after the last change of a burst, and at least every 30 s while changes go
// on. The file text is made a slice at a time on the window's thread, each well within a frame,
// and written to disk by a thread of its own, so the window never waits for it. A change in the
// middle starts the text again.
class RecoveryKeeper : public QObject {
    Q_OBJECT

public:
    RecoveryKeeper(ProjectDocument& document, const QString& folder, QObject* parent = nullptr);
    // Waits for a write under way; the copy stays, as it would after a crash.
    ~RecoveryKeeper() override;

    // A change was made to the plan.
    void changed();
    // Makes the copy now rather than after the wait.
    void writeNow();
    // Before the plan's file is written: a change not yet in the copy is written to the disk at
    // once, waiting for it, so that a save stopped part way (killed) loses nothing.
    void writeBeforeSave();
    // The plan's changes were saved or given up: its copies go.
    void discard();
    // From now on this process keeps the copy of the plan now open.
    void keepOpenPlan();

    const RecoveryCopies& copies() const { return m_copies; }
    // Waits until what was handed to the disk thread is written.
    void waitForDisk();

signals:
    // A copy reached the disk.
    void copyWritten();

private:
    ProjectDocument& m_document;
    RecoveryCopies m_copies;
    QTimer m_afterBurst;
    QTimer m_atTheLatest;
    QTimer m_nextSlice;
    // The copy being made, and the state of the project it is made from.
    std::unique_ptr<StorageObjectWriter> m_writer;
    std::uint64_t m_generation = 0;
    // The copies this process keeps; they go with discard().
    std::set<std::string> m_kept;
    // One thread, so that writes and removals reach the disk in order.
    QThreadPool m_disk;

    void writeSlice();
    // Hands the finished copy's text to the disk thread.
    void handToDisk(std::string text);
};

} // namespace tarnel
