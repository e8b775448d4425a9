// The window title and the hand-over of table reloads and recalculation requests.
#include "platform/QtDocumentUi.h"

#include "document/ProjectDocument.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(QtDocumentUi, TitleShowsNameAndStatus)
{
    QWidget window;
    QtDocumentUi ui(&window);
    ui.setTitle(untitledFileName, unsavedStatus);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarnel - 未命名.trl（未保存）"));
    ui.setTitle("plan.trl", "");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarnel - plan.trl"));
}

TEST(QtDocumentUi, HandsReloadsAndRequestsToTheMainController)
{
    QtDocumentUi ui(nullptr);
    ui.setTitle("plan.trl", "");   // no window: nothing to set, nothing fails
    int reloads = 0;
    std::optional<double> scroll;
    ui.onReloadTable = [&] { ++reloads; };
    ui.onRequestRecalculation = [&](std::optional<double> position, const Row*) { scroll = position; };
    ui.reloadTable();
    ui.requestRecalculation(154.0, nullptr);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(scroll, 154.0);
}

} // namespace
} // namespace tarnel
