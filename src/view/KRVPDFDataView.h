#pragma once

#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"
#include "view/KRVDrawingView.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class KRVShape;

// The off-screen view the clipboard's PDF is drawn in: a list of shapes, each drawn through one
// transform, in list order. It belongs to no section, so the shapes draw as PDF output does:
// their lines at their true widths in points, whatever the zoom.
class KRVPDFDataView : public KRVDrawingView {
public:
    // The frame's size is the page size in points.
    explicit KRVPDFDataView(NSRect frame) : m_frame(frame) {}

    Kind drawingViewKind() const override { return Kind::PDFData; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return nullptr; }
    double zoomFactor() const override { return 1; }
    NSRect bounds() const { return {{0, 0}, m_frame.size}; }

    const std::vector<std::shared_ptr<KRVShape>>& shapes() const { return m_shapes; }
    void setShapes(std::vector<std::shared_ptr<KRVShape>> shapes) { m_shapes = std::move(shapes); }
    const pf::AffineTransform& transform() const { return m_transform; }
    void setTransform(const pf::AffineTransform& transform) { m_transform = transform; }

    // Draws every shape, whatever the rect, into the current graphics context, each through the
    // transform at ratio 1, with the drawing options of the first shape's document.
    void drawRect(NSRect rect) const;
    // The drawing of the rect (the bounds) as a one-page PDF of the rect's size in points;
    // empty data and the reason for a page too small or too large to make.
    QByteArray dataWithPDFInsideRect(NSRect rect, QString& error) const;

private:
    NSRect m_frame;
    std::vector<std::shared_ptr<KRVShape>> m_shapes;
    pf::AffineTransform m_transform;
};
