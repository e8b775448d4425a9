// The main view's tests: a shown window with helpers that answer its message boxes.
#pragma once

#include "shell/MainWindowTest.h"

#include "engine/TaskTree.h"
#include "table/TaskTableModel.h"
#include "table/TaskTreeView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnel {


// Answers the next modal message box with the button whose text is `answer`.
inline void answerNextMessageBox(const QString& answer)
{
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer)
                return button->click();
        FAIL() << "no button " << answer.toStdString();
    });
}

// Answers message boxes as they come, with their first button (确定), keeping their texts.
struct MessageBoxesAnswered {
    QStringList told;
    QTimer answering;

    MessageBoxesAnswered()
    {
        QObject::connect(&answering, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told.append(box->text());
                box->buttons().constFirst()->click();
            }
        });
        answering.start(20);
    }
};

class ProjectViewTest : public MainWindowTest {
protected:
    // An editor opened on the cell, as a double click opens it.
    QLineEdit* openEditor(const QModelIndex& cell)
    {
        view.taskTree().setCurrentIndex(cell);
        view.taskTree().edit(cell);
        return qobject_cast<QLineEdit*>(view.taskTree().indexWidget(cell));
    }

    // Top-level tasks named as given, shown in the table.
    void addTasks(std::initializer_list<const char*> names)
    {
        view.model().beginReplacingTasks();
        for (const char* name : names)
            view.document().project.rows.push_back(test::task(0, name));
        std::int64_t counter = 1;
        renumber(view.document().project.rows, counter);
        linkParents(view.document().project.rows, nullptr);
        view.model().reload();
    }
};

} // namespace tarnel
