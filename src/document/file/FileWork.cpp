// A project file read or written with its progress shown, and the document marked as working on
// it meanwhile.
#include "document/file/FileWork.h"

#include "document/file/AtomicWrite.h"
#include "document/file/FileStamp.h"
#include "engine/Recalculate.h"

#include <algorithm>
#include <utility>

namespace tarnel {

namespace {

// Tasks written between two looks at the window: a few milliseconds.
constexpr std::size_t tasksPerSlice = 4000;

constexpr PromptText readingTitle = prompt("正在读入…");

} // namespace

std::expected<StorageObject, Error> readShowingProgress(ProjectDocument& document, DocumentUi& ui,
                                                        const std::string& path, double share)
{
    const WorkingOnFile working(document);
    // The reading's own 0 to 1 is scaled into its share of the box: half read with a share of 0.6
    // shows 0.3. The cap of 0.99 keeps 1 for the call that ends the progress.
    auto storage = readProjectFile(path, [&ui, share](double done) {
        return ui.showProgress(readingTitle, std::min(done * share, 0.99));
    });
    // A failed or stopped reading ends the progress whatever the share, since nothing follows it;
    // otherwise settleShowingProgress goes on from there.
    if (share >= 1 || !storage)
        ui.showProgress(readingTitle, 1);
    return storage;
}

bool settleShowingProgress(ProjectDocument& document, DocumentUi& ui, Project& opened, double from,
                           ReplacedLists& corrected)
{
    const WorkingOnFile working(document);
    // Fills what the reading left: from 0.6, a recalculation half done shows 0.8. A result of 0
    // passes is taken below as stopped by the user.
    const int passes = recalculate(opened, &corrected, [&ui, from](double done) {
        return ui.showProgress(readingTitle, std::min(from + done * (1 - from), 0.99));
    });
    ui.showProgress(readingTitle, 1);
    return passes > 0;
}

std::expected<WrittenFile, Error> writeShowingProgress(ProjectDocument& document, DocumentUi& ui,
                                                         DocumentObserver& observer,
                                                         const std::string& path,
                                                         const NewIdentities* identities)
{
    // Comes before the writer and the task count look at the project, so that whatever an observer
    // still changes during this call is what gets written.
    observer.saveWillBegin();
    const WorkingOnFile working(document);
    StorageObjectWriter writer(document.project, identities ? identities->fileUuid : document.fileUuid,
                               identities ? std::span(identities->taskUuids)
                                          : std::span<const std::string>());
    // At least 1, so that a project without tasks does not divide by zero.
    const double taskCount = double(std::max<std::size_t>(document.project.noToRowMap.size(), 1));
    double tasksWritten = 0;
    ContentHash hash;
    auto written = writeFileAtomically(path, [&](const auto& toFile) -> std::expected<void, Error> {
        // All output goes through here, so the hash covers the same bytes in the same order as the
        // file.
        const auto write = [&](std::string_view piece) {
            hash.add(piece);
            toFile(piece);
        };
        // True ends the loop without a handOver, so the closing text from finish() still has to be
        // written after it. With 10000 tasks, slices of 4000 show 0.4 and 0.8 on the way.
        while (!writer.writeTasks(tasksPerSlice)) {
            writer.handOver(write);
            tasksWritten += double(tasksPerSlice);
            // Returning an error from the source makes writeFileAtomically drop the unfinished
            // content and leave the target alone.
            if (!ui.showProgress(prompt("正在保存…"), std::min(tasksWritten / taskCount, 0.99)))
                return std::unexpected(Error{Error::Code::Cancelled, {}});
        }
        auto rest = writer.finish();
        if (!rest)
            return std::unexpected(rest.error());
        write(*rest);
        return {};
    });
    if (!written) {
        ui.showProgress(prompt("正在保存…"), 1);
        return std::unexpected(written.error());
    }
    // Before the progress box turns the event loop: a change made by another program from then on
    // is another version, to be told of.
    const WrittenFile file{hash.value(), fileStampOf(path)};
    ui.showProgress(prompt("正在保存…"), 1);
    return file;
}

} // namespace tarnel
