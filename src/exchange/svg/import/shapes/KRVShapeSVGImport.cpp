/*
 * Carries the presentation attributes of an SVG element over to the shape made for it: colours
 * first, then opacity on top of them, then line width, dash, cap and join. Attribute values come
 * from the element, while width and dash items come from the read's manager, which may add them to
 * the document. Letters take a separate path, in which the shape's stroke colour holds the colour
 * of the text and the SVG fill is what sets it.
 */
#include "shapes/KRVShape.h"

#include "exchange/svg/import/SVGParse_graphic.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "resources/KRVGeneralManager.h"

void KRVShape::setAttributesFromSVGGraphic(SVGParse_graphic& element, KRVGeneralManager& general)
{
    takeSVGAttributes(element, general, false);
}

// With ownValues the colours go through the qualified KRVShape accessors, which bypass any
// override in a subclass; without it the calls are dispatched as usual. The remaining setters are
// the same either way.
void KRVShape::takeSVGAttributes(SVGParse_graphic& element, KRVGeneralManager& general,
                                 bool ownValues)
{
    const auto fill = [&] { return ownValues ? KRVShape::fillColor() : fillColor(); };
    const auto setFill = [&](KRVFill value) {
        ownValues ? KRVShape::setFillColor(std::move(value)) : setFillColor(std::move(value));
    };
    const auto stroke = [&] { return ownValues ? KRVShape::strokeColor() : strokeColor(); };
    const auto setStroke = [&](std::optional<pf::Color> value) {
        ownValues ? KRVShape::setStrokeColor(value) : setStrokeColor(value);
    };
    SVGUnArchiveManager& manager = element.manager();
    const bool isUse = element.elementName() == QLatin1StringView("use");
    const std::optional<double> opacity =
        element.opacityFromName(QStringLiteral("opacity"), general);
    const double o = opacity.value_or(1.0);

    // Hidden elements make no shape at all (the elements test that first); what is left here
    // is only the stroke, as a shape asked directly would show nothing either.
    if (element.attributeFromName(QStringLiteral("display"), general).trimmed() ==
        QLatin1StringView("none")) {
        setStroke(std::nullopt);
    } else {
        const QString fillText = element.attributeFromName(QStringLiteral("fill"), general);
        // Without a "fill" black is set only where the shape has no fill yet, so one it already
        // has is kept. A "use" is not given the default.
        if (!fillText.isNull())
            setFill(element.fillObjectInShape(*this, fillText, general));
        else if (KRVFillIsNil(fill()) && !isUse)
            setFill(pf::Color(0, 0, 0));
        const std::optional<double> fillOpacity =
            element.opacityFromName(QStringLiteral("fill-opacity"), general);
        // Read back after the steps above, so the opacity also reaches a default or earlier
        // colour. Only a plain colour takes it; other kinds of fill stay as they are.
        const KRVFill current = fill();
        if (const auto* color = std::get_if<pf::Color>(&current)) {
            // "opacity" is looked at only when there is no "fill-opacity".
            if (fillOpacity)
                setFill(color->withAlphaComponent(*fillOpacity));
            else if (o < 1)
                setFill(color->withAlphaComponent(o));
        }

        const QString strokeText = element.attributeFromName(QStringLiteral("stroke"), general);
        if (!strokeText.isNull()) {
            setStroke(element.strokeColorInShape(*this, strokeText, general));
        } else if (!isUse) {
            // Unlike the fill, a stroke the element does not name is removed, so one the shape had
            // before does not show.
            setStroke(std::nullopt);
        }
        const std::optional<double> strokeOpacity =
            element.opacityFromName(QStringLiteral("stroke-opacity"), general);
        if (const std::optional<pf::Color> color = stroke()) {
            if (strokeOpacity)
                setStroke(color->withAlphaComponent(*strokeOpacity));
            else if (o < 1)
                setStroke(color->withAlphaComponent(o));
        }
    }

    // Reached for undisplayed elements as well, so their line attributes are still set.
    const QString width = element.attributeFromName(QStringLiteral("stroke-width"), general);
    if (!width.isNull()) {
        // The item is filed under the text as it stands and fetched with the same string; trimming
        // it in between would miss the entry. A text that is no length leaves the shape with a
        // null item.
        manager.addStrokeWidth(width, general);
        setLineWidthItem(manager.lineWidthItemWithKey(width));
    } else {
        setLineWidthItem(manager.lineWidthItemOfNoWidth(general));
    }
    const QString dash = element.attributeFromName(QStringLiteral("stroke-dasharray"), general);
    // Without the attribute the shape's dash item is left untouched. With one that means a solid
    // line the item may be set to null, when the document lists no solid item.
    if (!dash.isNull()) {
        manager.addDashArray(dash, general);
        setDashItem(manager.dashItemWithKey(dash));
    }
    const QString cap = element.attributeFromName(QStringLiteral("stroke-linecap"), general);
    if (!cap.isNull())
        setLineCapStyle(SVGParse_graphic::capstyleFromString(cap.trimmed()));
    const QString join = element.attributeFromName(QStringLiteral("stroke-linejoin"), general);
    if (!join.isNull())
        setLineJoinStyle(SVGParse_graphic::joinstyleFromString(join.trimmed()));
}

// Writes only the stroke colour, the one letters are drawn in; a "stroke" attribute is not
// consulted here.
void KRVShape::setAttributesToLetterFromSVGGraphic(SVGParse_graphic& element,
                                                   KRVGeneralManager& general)
{
    const std::optional<double> opacity =
        element.opacityFromName(QStringLiteral("opacity"), general);
    if (element.attributeFromName(QStringLiteral("display"), general).trimmed() ==
        QLatin1StringView("none")) {
        setStrokeColor(std::nullopt);
        // Leaves before the default black below could give the hidden text a colour again.
        return;
    }
    // A text's colour is a plain colour: a paint server gives its fallback or none.
    const QString fillText = element.attributeFromName(QStringLiteral("fill"), general);
    if (!fillText.isNull()) {
        const KRVFill fill = element.fillObjectInShape(*this, fillText, general);
        const auto* color = std::get_if<pf::Color>(&fill);
        // When the fill resolves to something other than a plain colour the stroke colour is
        // cleared, and the opacity step below then finds nothing to change.
        setStrokeColor(color ? std::optional<pf::Color>(*color) : std::nullopt);
    } else if (!strokeColor()) {
        setStrokeColor(pf::Color(0, 0, 0));
    }
    const std::optional<double> fillOpacity =
        element.opacityFromName(QStringLiteral("fill-opacity"), general);
    if (const std::optional<pf::Color> color = strokeColor()) {
        // "fill-opacity" comes first here as well, and "opacity" counts only when it is below 1.
        if (fillOpacity)
            setStrokeColor(color->withAlphaComponent(*fillOpacity));
        else if (opacity && *opacity < 1)
            setStrokeColor(color->withAlphaComponent(*opacity));
    }
}
