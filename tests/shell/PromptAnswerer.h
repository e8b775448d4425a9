// Answers every modal dialog the window opens, as a user would, after letting the test look at the
// window behind it: the window keeps painting while a prompt is up.
#pragma once

#include "RandomPlanFiles.h"
#include "diagram/DaySettingDialog.h"
#include "shell/paper/PaperDialog.h"
#include "table/ResourceChooserDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace tarnel::test {

class PromptAnswerer : public QObject {
public:
    explicit PromptAnswerer(Draw& draw)
        : m_draw(draw)
    {
        qApp->installEventFilter(this);
    }
    ~PromptAnswerer() override { qApp->removeEventFilter(this); }

    // Runs while a prompt is up, before it is answered.
    std::function<void()> whileShown;
    // What the next file dialogs choose; none cancels them.
    QString filePath;
    // The texts of the message boxes answered, in order.
    std::vector<std::string> messages;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal())
                QMetaObject::invokeMethod(this, [this, shown = QPointer<QDialog>(dialog)] {
                    answer(shown);
                }, Qt::QueuedConnection);
        return false;
    }

private:
    Draw& m_draw;

    void answer(const QPointer<QDialog>& dialog)
    {
        if (!dialog || !dialog->isVisible())
            return;
        if (whileShown)
            whileShown();
        if (!dialog || !dialog->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(dialog.data())) {
            messages.push_back(box->text().toStdString());
            const QList<QAbstractButton*> buttons = box->buttons();
            // Mostly the default answer, as a hurried user gives it.
            if (box->defaultButton() && m_draw.chance(70))
                box->defaultButton()->click();
            else if (!buttons.isEmpty())
                buttons[m_draw.below(int(buttons.size()))]->click();
            else
                box->reject();
        } else if (auto* files = qobject_cast<QFileDialog*>(dialog.data())) {
            if (filePath.isEmpty()) {
                files->reject();
            } else {
                files->selectFile(filePath);
                // As the user's click on the dialog's own button does.
                QMetaObject::invokeMethod(files, "accept");
            }
        } else if (auto* chooser = qobject_cast<ResourceChooserDialog*>(dialog.data())) {
            const char* names[] = {"张三", "李四", "a,b", " ", "王五"};
            chooser->inputNewResourceEdit().setText(QString::fromUtf8(m_draw.pick(names)));
            chooser->newResourceEntered();
            if (!chooser->resources().isEmpty() && m_draw.chance(30))
                chooser->removeResourceClicked(chooser->resources().front());
            m_draw.chance(80) ? chooser->accept() : chooser->reject();
        } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog.data())) {
            // The pages are drawn again, from what the preview holds.
            auto* pages = preview->findChild<QPrintPreviewWidget*>();
            m_draw.chance(50) ? pages->setPortraitOrientation() : pages->setLandscapeOrientation();
            pages->updatePreview();
        } else if (auto* paper = qobject_cast<PaperDialog*>(dialog.data())) {
            paper->paperBox().setCurrentIndex(m_draw.below(paper->paperBox().count()));
            paper->pagesWideBox().setValue(1 + m_draw.below(3));
            if (m_draw.chance(20))
                paper->currentScaleButton().setChecked(true);
            if (m_draw.chance(30))
                paper->shownRowsButton().setChecked(true);
            paper->otherColumnsBox().setChecked(m_draw.chance(30));
            m_draw.chance(90) ? paper->accept() : paper->reject();
        } else if (auto* day = qobject_cast<DaySettingDialog*>(dialog.data())) {
            day->onOffTypeBox().setCurrentIndex(m_draw.below(day->onOffTypeBox().count()));
            day->memoEdit().setText(QStringLiteral("备注"));
            switch (m_draw.below(3)) {
            case 0:
                day->setDayClicked();
                break;
            case 1:
                day->clearDayClicked();
                break;
            default:
                day->reject();
            }
        }
        // Whatever the answer did not close (a file dialog that asked whether to replace a file,
        // and heard no), the user gives up on.
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
};

} // namespace tarnel::test
