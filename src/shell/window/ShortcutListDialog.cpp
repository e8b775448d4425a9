// The list of keys, built from the menus' actions and the keys the views take themselves.
#include "shell/window/ShortcutListDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnel {

namespace {

// A menu text as the user reads it: without its key's mark, "(&F)" or "&".
QString readable(QString text)
{
    // The bracketed mark goes first: "添加任务(&A)" becomes "添加任务". Removing "&" alone would leave
    // "(A)" behind. The second step handles a mark inside the word, so "&File" becomes "File".
    static const QRegularExpression mark(QStringLiteral("\\(&.\\)"));
    return text.remove(mark).remove(QLatin1Char('&'));
}

// The letter after "&", as the key the menu underlines; empty when there is none.
QString mnemonicOf(const QString& text)
{
    // Qt gives the mnemonic as a whole sequence, such as Alt+F; the part after the last plus sign
    // is the letter, here F.
    const QKeySequence key = QKeySequence::mnemonic(text);
    return key.isEmpty() ? QString() : key.toString(QKeySequence::NativeText).section(QLatin1Char('+'), -1);
}

// Joins all shortcuts of an action in their order, in the platform's own spelling. An action
// without shortcuts gives an empty string.
QString keysOf(const QAction& action)
{
    QStringList keys;
    for (const QKeySequence& key : action.shortcuts())
        keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

} // namespace

// Goes one level deep: a submenu shows up as a single line under its own title, and its entries
// are not listed.
QList<ShortcutListDialog::Line> ShortcutListDialog::lines(const QMenuBar& menus)
{
    QList<Line> lines;
    for (QAction* menuAction : menus.actions()) {
        const QMenu* menu = menuAction->menu();
        // An entry of the menu bar that opens no menu has no commands to list.
        if (!menu)
            continue;
        const QString menuKey = mnemonicOf(menuAction->text());
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            const QString itemKey = mnemonicOf(action->text());
            // With menu key F and item key S this gives "Alt+F, S"; without an item key it gives
            // "Alt+F". Without a menu key the column stays empty, even if the item has a key,
            // since the menu cannot be reached by one.
            const QString menuKeys = menuKey.isEmpty() ? QString()
                                     : QStringLiteral("Alt+") + menuKey
                                           + (itemKey.isEmpty() ? QString() : QStringLiteral(", ") + itemKey);
            lines.append({readable(menuAction->text()) + QStringLiteral(" › ") + readable(action->text()),
                          keysOf(*action), menuKeys});
        }
    }
    const auto key = [](QKeySequence sequence) { return sequence.toString(QKeySequence::NativeText); };
    // From here on the lines are fixed text that no action backs. A key changed in the table, the
    // diagram or the chooser has to be changed here by hand.
    lines.append({tr("菜单栏"), key(Qt::Key_F10), QString()});
    lines.append({tr("表格 › 下一个、上一个单元格"), key(Qt::Key_Tab) + QStringLiteral(", ") + key(Qt::SHIFT | Qt::Key_Tab), QString()});
    lines.append({tr("表格 › 确认并移到下一行"), key(Qt::Key_Return), QString()});
    lines.append({tr("表格 › 编辑单元格"), key(Qt::Key_F2) + tr("，或直接输入"), QString()});
    lines.append({tr("表格 › 放弃输入"), key(Qt::Key_Escape), QString()});
    lines.append({tr("表格 › 展开、折叠子任务（任务列）"), key(Qt::Key_Right) + QStringLiteral(", ") + key(Qt::Key_Left), QString()});
    lines.append({tr("表格 › 展开、折叠子任务"), key(Qt::CTRL | Qt::Key_Right) + QStringLiteral(", ") + key(Qt::CTRL | Qt::Key_Left), QString()});
    // The asterisk is a key QTreeView handles itself to expand everything below the current item.
    lines.append({tr("表格 › 展开全部子任务"), QStringLiteral("*"), QString()});
    lines.append({tr("表格 › 选择资源（资源列）"), key(Qt::Key_Space) + QStringLiteral(", ") + key(Qt::Key_F2), QString()});
    lines.append({tr("下一个窗格"), key(Qt::CTRL | Qt::Key_Tab), QString()});
    lines.append({tr("图表 › 以指针处为中心缩放"), tr("Ctrl+滚轮"), QString()});
    lines.append({tr("选择资源 › 确定"), key(Qt::CTRL | Qt::Key_Return), QString()});
    return lines;
}

ShortcutListDialog::ShortcutListDialog(const QMenuBar& menus, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("键盘快捷键"));
    // Read once, at construction: shortcuts changed while the dialog is open do not appear in it.
    const QList<Line> shown = lines(menus);
    auto* table = new QTableWidget(int(shown.size()), 3);
    table->setHorizontalHeaderLabels({tr("命令"), tr("快捷键"), tr("菜单键")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int row = 0; row < shown.size(); ++row) {
        // The table takes ownership of its items.
        table->setItem(row, 0, new QTableWidgetItem(shown[row].command));
        table->setItem(row, 1, new QTableWidgetItem(shown[row].keys));
        table->setItem(row, 2, new QTableWidgetItem(shown[row].menuKeys));
    }
    // Has to follow the filling, since the widths are measured from the contents.
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has Qt's reject role, so the box emits rejected and not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buttons);
    resize(640, 560);
}

} // namespace tarnel
