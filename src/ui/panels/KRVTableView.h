#pragma once

#include <QPoint>
#include <QTableView>

class KRVLayerPanelController;

// The layer panel's table. A click acts even while the panel is not active and never takes
// the keyboard. Each press goes to the panel as a click on a column and row; a double click
// on a name opens the layer's edit sheet first, and a single press on a name may start a row
// drag. Rows are never selected; dropped rows go to the panel, which decides.
class KRVTableView : public QTableView {
    Q_OBJECT
public:
    // The fixed sizes of the layer table, in pixels.
    static constexpr int rowHeight = 20;
    static constexpr int headerHeight = 22;
    static constexpr int markColumnWidth = 22;
    static constexpr int shapesColumnWidth = 50;

    explicit KRVTableView(QWidget* parent = nullptr);

    // Takes the panel's model and the image cells, sets the header up and accepts drops.
    void initLayerTable(KRVLayerPanelController& controller);
    KRVLayerPanelController* controller() const { return m_controller; }

    // The row a drop at that point of the viewport goes above: the row under it, the row
    // count below the last row.
    int proposedDropRow(QPoint viewportPoint) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void routeClick(QMouseEvent* event, int clickCount);

    KRVLayerPanelController* m_controller = nullptr;
    // The row a press on a name may drag; -1 for none.
    int m_dragRow = -1;
    QPoint m_pressPoint;
};
