#pragma once

#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"
#include "shapes/KRVDrawingView.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class KRVGeneralManager;
class KRVShape;

// The off-screen view that pasteboard data of shapes is drawn in: every shape in list order,
// each through the same transform, at its real line widths whatever the zoom. It belongs to
// no section.
class KRVPDFDataView : public KRVDrawingView {
public:
    explicit KRVPDFDataView(NSRect frame);

    Kind drawingViewKind() const override { return Kind::PDFData; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return nullptr; }
    double zoomFactor() const override { return 1; }
    NSRect frame() const { return m_frame; }

    const std::vector<std::shared_ptr<KRVShape>>& shapes() const { return m_shapes; }
    void setShapes(std::vector<std::shared_ptr<KRVShape>> shapes) { m_shapes = std::move(shapes); }
    const pf::AffineTransform& transform() const { return m_transform; }
    void setTransform(const pf::AffineTransform& transform) { m_transform = transform; }
    // The document whose resources the shapes draw with; by default each shape's own.
    void setGeneralManager(const std::shared_ptr<KRVGeneralManager>& general)
    {
        m_general = general;
    }

    // The shadow shapes set up and use when they draw their own shadows here; empty at first.
    const pf::Shadow& shadow() const { return m_shadow; }
    void setShadow(const pf::Shadow& shadow) { m_shadow = shadow; }

    // Draws every shape into the current graphics context; the rect is not used.
    void drawRect(NSRect rect);
    // The frame drawn as data of the type: "PDF" a one-page PDF of the frame's size. "EPS"
    // is not written (the platform makes no PostScript): empty data and the reason, as for
    // any other type.
    QByteArray dataOfType(const QString& type, QString& error);

private:
    NSRect m_frame;
    std::vector<std::shared_ptr<KRVShape>> m_shapes;
    pf::AffineTransform m_transform;
    pf::Shadow m_shadow;
    std::weak_ptr<KRVGeneralManager> m_general;
};
