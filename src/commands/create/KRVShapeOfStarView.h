#pragma once

#include <QPainterPath>
#include <QWidget>

class KRVCommandViewController;

// The star tool's preview in the command panel: a grey star of the panel's number of points
// and ratio of inner to outer radius, redrawn whenever either setting changes. The outer
// radius is half the view's height less one point; the first point is at the top and the
// points run counter-clockwise.
class KRVShapeOfStarView : public QWidget {
    Q_OBJECT
public:
    KRVShapeOfStarView(KRVCommandViewController* controller, QWidget* parent = nullptr);

    // The outline in the view's coordinates (y down).
    QPainterPath previewPath() const;
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KRVCommandViewController* m_controller;
};
