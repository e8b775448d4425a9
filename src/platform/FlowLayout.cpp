// Left-to-right lines of widgets.
#include "platform/FlowLayout.h"

#include <QWidget>

namespace tarnel {

// The layout owns its items but not their widgets, which stay children of the parent widget. Both
// placing and measuring go through arrange, so the height promised for a width matches the lines
// later laid out.
FlowLayout::FlowLayout(QWidget* parent)
    : QLayout(parent)
{
    setSpacing(4);
}

// QLayout leaves the items to its subclass. takeAt gives null once the list is empty, which ends
// the loop; the widgets are freed by their parent.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // Null past the end, not an assertion: Qt walks a layout by raising the index until it gets
    // null.
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // The height of 0 does no harm, as arrange reads only the left, top and right edges of the
    // area.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // Room for the widest and the tallest item, each on a line of its own; the height for several
    // lines comes from heightForWidth.
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void FlowLayout::clear()
{
    // Later, not now: the button that asked for the new layout may be in its click still.
    while (QLayoutItem* item = takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once, since the widget lives on until the event loop deletes it and would
            // stay on screen without a place in the layout.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

int FlowLayout::arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        const QSize size = item->sizeHint();
        // right() is the last pixel inside, hence the + 1. In an area 100 wide with spacing 4,
        // items 48 wide start at 0 and 52; the second ends at exactly 100 and fits, while the
        // third would reach 152 and wraps. The second condition keeps an item wider than the whole
        // area from leaving an empty line above it.
        if (x + size.width() > area.right() + 1 && x > area.x()) {
            x = area.x();
            y += lineHeight + spacing();
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + spacing();
        lineHeight = std::max(lineHeight, size.height());
    }
    // y already counts the top margin, so only the bottom one is added; with no items the result
    // is the two margins.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}

} // namespace tarnel
