#pragma once

#include "exchange/svg/import/SVGParse.h"
#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"

#include <optional>
#include <vector>

class KRVLayerItem;

// The root "svg" element: the page (size, view box, unit), the sheet form it gives a new
// document, and the top-level children it turns into shapes when the read is over.
class SVGParse_svg : public SVGParse {
public:
    SVGParse_svg(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_svg() override;

    // The "x", "y", "width" and "height" attributes in points.
    double x() const { return m_x; }
    double y() const { return m_y; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    // The unit of the last of those that has one.
    const QString& svg_view_unit() const { return m_svgViewUnit; }
    // The "viewBox" attribute; nothing when absent, and for a box whose width or height is
    // not positive, which maps nothing.
    const std::optional<NSRect>& viewBox() const { return m_viewBox; }
    const QString& inkscape_version() const { return m_inkscapeVersion; }
    // The view box's size, or the page's without one.
    std::optional<QSizeF> viewportSizeOfContent() const override;

    // The page transform, from user units (y down) to section millimetres (y up), worked out
    // on first request: one user unit is one point, the middle of the page or of the view box
    // lands on the section origin, and with a view box the page width over its width scales.
    // A dropped file ignores the view box.
    pf::AffineTransform transformWithGeneral(KRVGeneralManager& general);

    // The children kept, in document order: everything but definitions, titles,
    // descriptions, style sheets, clip paths and markers, which did their work while read.
    const std::vector<SVGParse*>& svgGraphics() const { return m_svgGraphics; }

    // A new document's sheet form: the page size as a user size, A4 without one.
    void cleanupElement(const SVGParseInfo& info, KRVGeneralManager& general) override;
    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;

    // The shapes of a new document into the receiving section: each top-level group with an
    // id (in a file without an editor version) puts its children's shapes on the layer of
    // that name, made above the others when the document has none, everything else goes to
    // the first layer.
    void makeShapesWithGeneral(KRVGeneralManager& general);
    // The whole file as one group in the layer and section, for a drop; none when nothing
    // in the file makes a shape.
    std::shared_ptr<KRVShape> makeGroupInLayer(const std::shared_ptr<KRVLayerItem>& layer,
                                               const std::shared_ptr<KRVSectionItem>& section,
                                               KRVGeneralManager& general);

private:
    // The page width and height in points: a size in "%" counts as the view box's, or as
    // not given without a view box.
    double pageWidth() const;
    double pageHeight() const;

    double m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    bool m_widthInPercent = false, m_heightInPercent = false;
    QString m_svgViewUnit;
    std::optional<NSRect> m_viewBox;
    QString m_inkscapeVersion;
    std::optional<pf::AffineTransform> m_transform;
    std::vector<SVGParse*> m_svgGraphics;
};
