#pragma once

#include "exchange/svg/import/SVGParse.h"
#include "exchange/svg/import/SVGStyleSheet.h"
#include "platform/AffineTransform.h"
#include "platform/Color.h"

#include <QTransform>

#include <optional>
#include <vector>

struct SVGMarkerVertex;

// The base of every element that can become a shape: it keeps the element's attributes and
// style declarations and answers presentation properties by the cascade.
class SVGParse_graphic : public SVGParse {
public:
    // Reads the style, transform, filter, clip path and mask, and registers the element under
    // its id.
    SVGParse_graphic(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_graphic() override;

    bool isGraphic() const override { return true; }
    // The element's shape, made anew at each call; none for the base.
    virtual std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general);
    // The shape as every caller asks for it: none for an element hidden by "display: none",
    // none for an element reached again while its own shape is being made (a clip path,
    // mask, use or marker that names itself, directly or through others), so that every read
    // ends, and none once the read has made its most copies (the read is then refused).
    std::shared_ptr<KRVShape> shapeWithGeneral(KRVGeneralManager& general);
    // The shape of the graphic registered under the id; none for an unknown id.
    std::shared_ptr<KRVShape> shapeOfGraphicWithKey(const QString& key,
                                                    KRVGeneralManager& general) const;
    // A new, empty shape of the class in the section that receives the import.
    template <class Shape> std::shared_ptr<Shape> createShapeOfClass(KRVGeneralManager& general)
    {
        auto shape = std::make_shared<Shape>();
        shape->setSectionItem(currentSectionItemWithGeneral(general));
        return shape;
    }
    // The steps every shape element ends with: the clip group (the shape, then the clip
    // shape, clipped by the last), the mask group around that, the element's own transform,
    // and the real bounds. Answers the outermost shape.
    std::shared_ptr<KRVShape> finishShape(std::shared_ptr<KRVShape> shape,
                                          KRVGeneralManager& general);
    // The shape wrapped in a group with the clip shape and then in one with the mask shape
    // that the element names, each made for the shape's bounds; the shape itself when it
    // names neither.
    std::shared_ptr<KRVShape> clippedAndMasked(std::shared_ptr<KRVShape> shape,
                                               KRVGeneralManager& general);
    // A group of the shape clipped to the rectangle, whose edge is not drawn.
    std::shared_ptr<KRVShape> clippedToRect(std::shared_ptr<KRVShape> shape, const QRectF& rect,
                                            KRVGeneralManager& general);
    // The vertices markers may stand on, in the file's user space: none for elements that
    // are no outline.
    virtual std::vector<SVGMarkerVertex> markerVertices() const;
    // New shapes of the markers the element names ("marker-start" on the first vertex,
    // "marker-mid" on every inner one, "marker-end" on the last), in that order; empty
    // without markers or vertices.
    std::vector<std::shared_ptr<KRVShape>> markersWithGeneral(KRVGeneralManager& general);
    // The element's shapes with its markers: the one shape alone when there are no markers,
    // otherwise a new group of the shapes and then the markers. None for no shapes.
    std::shared_ptr<KRVShape> groupWithMarkers(std::vector<std::shared_ptr<KRVShape>> shapes,
                                               KRVGeneralManager& general);
    // The element's own transform applied to the shape, registering no undo.
    void applyOwnTransform(KRVShape& shape, KRVGeneralManager& general) const;
    // What this element does to its children's shapes: from their coordinates to those the
    // element stands in (its own transform for a group). Nothing where that is known only
    // where the element is used (a marker's content).
    virtual std::optional<QTransform> transformOfContent() const;
    // The transform from the element's user space (its own transform included) to the
    // page's, through the elements around it: a use drawing the element stands in for its
    // parent. Where the walk meets content placed only where it is used (markers, clip
    // paths, patterns, definitions), the rest of the way is taken as the page's alone.
    QTransform transformToPage(KRVGeneralManager& general) const;
    // The element's own attribute as a length in points; 0 when absent or unreadable.
    double lengthAttribute(const QString& name) const;
    // The element's own attribute as a length in points, a percentage taken of the nearest
    // viewport's width (alongX) or height; nothing when absent or unreadable.
    std::optional<double> viewportLengthAttribute(const QString& name, bool alongX) const;
    bool hasAttribute(const QString& name) const { return attributeDic().contains(name); }

    // An opacity property as a fraction: a number, or a percentage divided by 100, clamped
    // to 0…1. Nothing when the cascade does not give it.
    std::optional<double> opacityFromName(const QString& name, KRVGeneralManager& general) const;

    const QMap<QString, QString>& attributeDic() const { return info().attributes; }
    const QString& style() const { return m_style; }
    const SVGDeclarations& styleDic() const { return m_styleDic; }
    const std::optional<pf::AffineTransform>& transform() const { return m_transform; }
    const QString& filter() const { return m_filter; }
    // The ids named by "clip-path" and "mask" (url(#c) gives c); empty when not given.
    const QString& clip_path() const { return m_clipPath; }
    const QString& mask() const { return m_mask; }
    const QString& svg_unit() const { return m_svgUnit; }
    // An empty unit does not replace one recorded.
    void setSvg_unit(const QString& unit);

    // A presentation property's value text, as the file writes it; a null text when nothing
    // gives it. The first of these that gives it wins: the element's own style declarations
    // and the style sheets (important declarations first, then the "style" attribute, then
    // the sheets by specificity and, among equals, the later rule), the element's own
    // attribute, then the same of the enclosing graphic (so nothing reaches inside "defs"
    // from outside it), outwards. An element a "use" is drawing at the moment inherits from
    // that use instead of its own parent, as its copy stands in the use.
    QString attributeFromName(const QString& name, KRVGeneralManager& general) const;
    // The property as the element itself gives it (declarations, style sheets, attribute),
    // for properties that no element takes from around it; a null text when not given.
    QString ownAttribute(const QString& name) const;
    // The colour the keyword "currentColor" stands for here: the "color" property through the
    // cascade; nothing when it gives no colour.
    std::optional<pf::Color> currentColorWithGeneral(KRVGeneralManager& general) const;
    // The fill a "fill" or "stroke" value gives the shape: a paint server's fill for url(#id)
    // (its fallback colour when the id names none), the current colour for "currentColor",
    // otherwise the colour the text names. No fill for "none" and unreadable texts.
    KRVFill fillObjectInShape(KRVShape& shape, const QString& value, KRVGeneralManager& general);
    // The colour a "stroke" value gives: a stroke is never a gradient, so a paint server
    // reference gives its fallback colour, else the server's first stop colour, else no
    // stroke.
    std::optional<pf::Color> strokeColorInShape(KRVShape& shape, const QString& value,
                                                KRVGeneralManager& general);

    // Line caps: butt 0, round 1, anything else 2 (square). Joins: miter 0, round 1, anything
    // else 2 (bevel).
    static int capstyleFromString(QStringView text);
    static int joinstyleFromString(QStringView text);
    // The id a reference of the form url(#id) names, quotes and blanks dropped; the empty text
    // for anything else.
    static QString idFromURL(QStringView text);

private:
    QString m_style;
    SVGDeclarations m_styleDic;
    std::optional<pf::AffineTransform> m_transform;
    QString m_filter;
    QString m_clipPath;
    QString m_mask;
    QString m_svgUnit;
    bool m_makingShape = false;
    // The style sheets' declarations for this element, made on first need and again when
    // rules came after.
    mutable QMap<QString, SVGStyleSheet::Match> m_sheetDeclarations;
    mutable std::optional<std::size_t> m_sheetRuleCount;
};
