// A layout that places its widgets left to right and starts a new line when the next one does
// not fit: the name buttons of the resource chooser.
#pragma once

#include <QLayout>
#include <QList>

namespace tarnel {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // Removes every widget of the layout, and deletes it once control is back in the event loop.
    void clear();

private:
    QList<QLayoutItem*> m_items;

    // Places the items in `rect` (only measures when `place` is false); returns the height used.
    int arrange(const QRect& rect, bool place) const;
};

} // namespace tarnel
