#pragma once

#include <QMimeData>
#include <QPoint>
#include <QPointer>
#include <QTableView>

class KRVLayerPanelController;

// The layer panel's table. A click acts even while the panel is not active and leaves the
// keyboard with the document window. Each press goes to the panel as a click on a column and
// row; a double click on a name opens the layer's edit sheet first, and a single press on a
// name may start a row drag. Rows are never selected; dropped rows go to the panel, which
// decides, and while a row hovers where the panel would take it a line marks the gap it would
// go into.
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

    // The row a drop at that point of the viewport goes above: the row under it (the next one
    // near its lower edge), the row count below the last row.
    int proposedDropRow(QPoint viewportPoint) const;
    // The gap a hovering row would be dropped into, as the row it would go above; -1 when
    // no row hovers where it could be dropped.
    int dropRow() const { return m_dropRow; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void routeClick(QMouseEvent* event, int clickCount);
    void startRowDrag(int row);
    // Where a drag comes from: this table for the row it is dragging, else what Qt names.
    const QObject* dragSource(const QDropEvent& event) const;
    void setDropRow(int row);

    KRVLayerPanelController* m_controller = nullptr;
    // The row a press on a name may drag; -1 for none.
    int m_dragRow = -1;
    QPoint m_pressPoint;
    // The data of the row drag under way; none between drags.
    QPointer<QMimeData> m_dragData;
    int m_dropRow = -1;
};
