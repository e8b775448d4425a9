// The window title and the progress of long commands.
#include "platform/QtDocumentUi.h"

#include "document/ProjectDocument.h"

#include <QProgressDialog>
#include <QPushButton>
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

// One box for the whole command, modal to the window, which its "取消" button answers; the last
// call closes it.
TEST(QtDocumentUi, ProgressIsOneBoxThatCanBeCancelledAndClosesAtTheEnd)
{
    QWidget window;
    QtDocumentUi ui(&window);
    EXPECT_TRUE(ui.showProgress(prompt("正在保存…"), 0.25));
    EXPECT_TRUE(ui.showProgress(prompt("正在保存…"), 0.5));
    const auto boxes = window.findChildren<QProgressDialog*>();
    ASSERT_EQ(boxes.size(), 1);
    QProgressDialog& box = *boxes.front();
    EXPECT_EQ(box.labelText(), QStringLiteral("正在保存…"));
    EXPECT_EQ(box.windowModality(), Qt::WindowModal);
    EXPECT_EQ(box.value(), 500);
    ASSERT_NE(box.findChild<QPushButton*>(), nullptr);
    EXPECT_EQ(box.findChild<QPushButton*>()->text(), QStringLiteral("取消"));

    box.findChild<QPushButton*>()->click();
    EXPECT_FALSE(ui.showProgress(prompt("正在保存…"), 0.75));
    EXPECT_TRUE(ui.showProgress(prompt("正在保存…"), 1));
    EXPECT_TRUE(window.findChildren<QProgressDialog*>().isEmpty());
    // The next command starts afresh.
    EXPECT_TRUE(ui.showProgress(prompt("正在保存…"), 0));
    ui.showProgress(prompt("正在保存…"), 1);
}

} // namespace
} // namespace tarnel
