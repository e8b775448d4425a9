// The diagram beside the task table: its header, scrolling in step with the table, axis growth at
// the edges, selection, and where each redraw places the view.
#pragma once

#include "diagram/DiagramCanvas.h"
#include "diagram/RedrawPass.h"
#include "document/ProjectDocument.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QModelIndex;
class QTreeView;

namespace tarnel {

class DiagramOptionsBar;

class DiagramPane : public QWidget {
    Q_OBJECT

public:
    // The table shows the rows the diagram draws; rowOf names the task of a table row. The bar's
    // boxes say what is drawn; it is laid out, and owned, where the window puts it.
    DiagramPane(ProjectDocument& document, QTreeView& taskTree,
                std::function<const Row*(const QModelIndex&)> rowOf, const DiagramOptionsBar& optionsBar,
                QWidget* parent = nullptr);

    // Draws the project again, then scrolls to the focus task's planned bar, else to the scroll
    // position, else not at all; the first redraw shows the project start at the left edge.
    void redraw(Day today, std::optional<double> scrollPosition, const Row* focusTask);
    // The tree is about to change shape: nothing drawn may reach its tasks any more.
    void forgetRows();
    // The days the axis shows before the project start and after its end; view state, kept here
    // rather than in the plan, and set back for each new plan.
    int prevDays() const { return m_prevDays; }
    int nextDays() const { return m_nextDays; }
    void resetExtraDays() { m_prevDays = m_nextDays = defaultPrevDays; }

    // The time axis: a column per day, week, month or quarter. A new level keeps the day at
    // `anchor` (a viewport x; none: the middle of the view) where it is.
    ZoomLevel zoomLevel() const { return m_zoom; }
    void setZoomLevel(ZoomLevel level, std::optional<int> anchor = std::nullopt);
    // From the keyboard: around the selected task's bar, else the middle of the view.
    void zoomIn();
    void zoomOut();
    // The scale, between the finest and the coarsest level, at which the whole plan, first start
    // to last end, fills most of the view's width, in the middle of it; the header shows the
    // labels that fit.
    void fitToWindow();
    // Today in the middle of the view.
    void goToToday();

    const DiagramLists& lists() const { return m_lists; }
    // The table's shown rows, in its order: the tree's, valid until it changes shape.
    std::vector<const Row*> shownRows() const;
    // What the check boxes over the diagram say is drawn.
    DiagramOptions options() const;
    DiagramCanvas& headerCanvas() const { return *m_header; }
    DiagramCanvas& diagramCanvas() const { return *m_diagram; }

signals:
    // The diagram needs a recalculation and redraw, placed at the scroll position when given.
    void recalculationRequested(std::optional<double> scrollPosition);
    // A day label was clicked (once, or twice quickly).
    void dayClicked(Day day);
    void zoomChanged(ZoomLevel level);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The header ends where the first band starts; its rows, month to weekday, are this high.
    static constexpr int dayRowBottom = int(taskRowStartY);
    static constexpr int headerRowsHeight = int(taskRowStartY - monthRowStartY);

    ProjectDocument& m_document;
    QTreeView& m_taskTree;
    std::function<const Row*(const QModelIndex&)> m_rowOf;
    const DiagramOptionsBar& m_optionsBar;
    DiagramCanvas* m_header;
    DiagramCanvas* m_diagram;
    DiagramLists m_lists;
    ZoomLevel m_zoom = ZoomLevel::Day;
    // Points per day while the plan is fitted between two levels; 0 at the level's own scale.
    double m_scale = 0;
    int m_prevDays = defaultPrevDays;
    int m_nextDays = defaultPrevDays;
    // The day of the last redraw, for redraws of the view alone.
    Day m_today{};
    bool m_firstRedraw = true;
    QTimer m_growthTimer;
    bool m_growAtStart = false;
    // Set while one scroll bar follows another, so the follower does not answer back.
    bool m_following = false;
    QTimer m_singleClickTimer;
    QElapsedTimer m_sinceLastDayClick;
    Day m_clickedDay{};

    // The steps of the constructor.
    void buildCanvases();
    void connectOptionsAndClicks();
    void scrollTogether();
    void setUpTimers();

    // Draws the project again on the day of the last redraw; `viewOnly` when only the view
    // changed since then, not the project.
    void draw(std::optional<double> scrollPosition, const Row* focusTask, bool viewOnly);
    RedrawInput redrawInput(Day today, QSizeF frame) const;
    void cleanDiagram();
    void showSelection();
    // The selected task's planned bar, else its forecast bar, in the diagram's coordinates.
    std::optional<QRectF> selectedBar() const;
    // Scrolls to the selected task's bar when it is out of view.
    void showSelectedBar();
    // Where a zoom from the keyboard keeps its place: the selected task's bar when it shows,
    // else the middle of the view.
    std::optional<int> keyboardZoomAnchor() const;
    // The next level in, or out, from the scale shown; none past the finest or the coarsest.
    std::optional<ZoomLevel> finerLevel() const;
    std::optional<ZoomLevel> coarserLevel() const;
    void diagramClicked(QPointF point);
    void dayHeaderClicked(QPointF point);
    void scrolledMainDiagram();
    // Builds the day columns around the view when it shows some not built yet, or always.
    void showColumnsInView(bool rebuild);
    // Grows the axis to hold the days, draws it again and scrolls the first day to `leftMargin`
    // from the view's left edge.
    void showDays(Day first, Day last, double leftMargin);
    void growAxis();
    void alignWithTable();
    // Table rows lie this much above the diagram's document rows, in scroll bar values.
    int verticalOffset() const;
};

} // namespace tarnel
