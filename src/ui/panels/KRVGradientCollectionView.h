#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>

#include <optional>

class KRVGradientPanelController;
class QMenu;

// The gradient panel's collection: the swatches of the panel's gradients in rows, the selected
// one outlined. A click picks a gradient (a second click on the same one, or on empty space
// again, first drops the selection, so the gradient is loaded afresh); a double click fills the
// selected shapes; a gradient drags out as its data, and dropped gradients go between or onto
// the swatches. Its context menu deletes the gradient under the pointer.
class KRVGradientCollectionView : public QWidget {
public:
    static constexpr int itemSide = 26;
    static constexpr int cellSide = 30;
    static constexpr int margin = 4;

    explicit KRVGradientCollectionView(KRVGradientPanelController& panel,
                                       QWidget* parent = nullptr);

    // The item the previous single click hit; −1 for none.
    long gIndex() const { return m_gIndex; }
    void setGIndex(long index) { m_gIndex = index; }

    QRect frameForItemAtIndex(long index) const;
    // The item whose frame holds the point, the last first; −1.
    long indexOfItemAtPoint(QPointF point) const;
    // Where a drop at the point goes: onto an item's middle, or before an index.
    struct DropTarget {
        long index = 0;
        bool on = false;
    };
    DropTarget dropTargetAtPoint(QPointF point) const;

    // The shared context menu: "Delete".
    QMenu& contextMenu();
    void deleteAction();

    void reloadData();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int columns() const;
    long count() const;

    KRVGradientPanelController& m_panel;
    long m_gIndex = 0;
    std::optional<QPointF> m_pressPoint;
    long m_pressIndex = -1;
    long m_menuIndex = -1;
    QMenu* m_contextMenu = nullptr;
};
