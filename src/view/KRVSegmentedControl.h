#pragma once

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QMimeData;

// The tab bar of a document window: one segment per section tab that fits, labelled with the
// section's name. Every segment is as wide as the section tab view's width rule makes its
// label (KRVSectionTabView::widthForString); the bar draws, hit-tests, places its drop
// marks and sizes its drag images by that one rule.
//
// A click on a segment selects it and reports it (segmentClicked); a click left of the first
// or right of the last segment does nothing. A double click reports the segment the first
// click chose (segmentDoubleClicked). Holding a segment other than the first still for 0.6 s
// starts a drag of the section drag type, whose data is empty: the drop moves the bar's
// selected segment. The bar takes only its own drags, and reports a drop on a boundary
// between segments (segmentDropped); the boundary before the first segment and those beside
// the dragged segment take no drop.
class KRVSegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit KRVSegmentedControl(QWidget* parent = nullptr);

    // The section drag type.
    static QString segmentDragType() { return QStringLiteral("app.tralm.tralm-segment"); }
    // Milliseconds a segment is held before its drag starts.
    static constexpr int dragDelay = 600;
    // Points from a boundary within which a drop lands on it.
    static constexpr double dropZone = 12.0;

    // One segment per label, in order; the selection is kept while it has a segment.
    void setLabels(const QStringList& labels);
    const QStringList& labels() const { return m_labels; }
    long segmentCount() const { return long(m_labels.size()); }
    // Label operations; each sizes the bar to fit, and the selection stays on the segment it
    // was on while that segment is there.
    void addSegmentWithLabel(const QString& label);
    // For 0 ≤ index ≤ the count; other indexes change nothing. Whether one was inserted.
    bool insertSegmentWithLabel(const QString& label, long index);
    // Removes every segment of the label; whether one was removed.
    bool removeSegmentWithLabel(const QString& label);
    // Gives every segment labelled oldLabel the new label; whether one matched.
    bool setLabel(const QString& newLabel, const QString& oldLabel);

    // -1 for none.
    long selectedSegment() const { return m_selectedSegment; }
    // An index beyond the segments (or below 0) leaves none selected.
    void setSelectedSegment(long index);
    // Selects the first segment of the label; an unknown (or empty) label leaves none
    // selected. Whether one matched.
    bool selectSegmentWithLabel(const QString& label);

    // The segment under the bar's x; -1 left of the first (x ≤ 0) and right of the last.
    long indexOfLocation(double x) const;
    // The boundary a drop at x lands on, counted as the index of the segment after it; -1
    // when no boundary is within the drop zone or the nearest touches the selected segment.
    long draggingIndexOfLocation(double x) const;
    // The x of the boundary before segment n.
    double totalWidthOfIndex(long n) const;
    // The picture a drag of the segment shows; null for an index without a segment.
    QImage imageOfSegment(long index) const;

    // The drop position shown while a drag of this bar hovers; -1 for none.
    long draggingIndex() const { return m_draggingIndex; }
    // A drag start is waiting for the hold to last.
    bool isDragPending() const { return m_dragTimer.isActive(); }

    // A drag hovering at x (bar coordinates): only this bar's own section drags (the drag's
    // source is the bar) are taken; for them the drop position follows x and the answer is
    // the copy action where a drop may land. Other drags are ignored and change nothing.
    Qt::DropAction dragOperation(const QMimeData* data, const QObject* source, double x);
    // The drop at x: for this bar's own drag on a boundary that takes a drop, the selected
    // segment is reported moved there. Whether a move was reported.
    bool concludeDragOperation(const QMimeData* data, const QObject* source, double x);
    void draggingExited();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void segmentClicked(long index);
    void segmentDoubleClicked(long index);
    // The segment `from` dropped on the boundary before segment `to` (the count: the end).
    void segmentDropped(long from, long to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool isOwnDrag(const QMimeData* data, const QObject* source) const;
    void createSegmentDrag();
    void drawDraggingSeparator(QPainter& painter, double x) const;

    QStringList m_labels;
    long m_selectedSegment = -1;
    long m_draggingIndex = -1;
    QPoint m_dragStart;
    QTimer m_dragTimer;
};
