// The window title.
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

} // namespace
} // namespace tarnel
