/*
 * Builds a symbol's drawing inside the viewport its use gives it. viewport works out the
 * rectangle, fitOfContent maps the content into it, and shapeInViewport groups the children's
 * shapes, fits them and clips them. createShapeWithGeneral lets this happen only while a use is
 * set as the xLinker, and the same link decides the viewport's size.
 */
#include "exchange/svg/import/SVGParse_symbol.h"

#include "exchange/svg/import/SVGParse_use.h"
#include "exchange/svg/import/SVGViewBox.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVGroup.h"

SVGParse_symbol::SVGParse_symbol(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse_g(parent, info), m_viewBox(SVGViewBoxAttribute(info.attributes))
{
}

SVGParse_symbol::~SVGParse_symbol() = default;

QRectF SVGParse_symbol::viewport() const
{
    const auto* use = dynamic_cast<const SVGParse_use*>(xLinker());
    // The whole of the viewport around the element, or around the use that draws it.
    const QSizeF around = use ? use->nearestViewportSize() : nearestViewportSize();
    // The use's length wins over the symbol's: 50 on the use and 80 on the symbol give 50. With
    // neither, the side fills the viewport around.
    const auto side = [&](const QString& name, bool alongX) {
        std::optional<double> length =
            use ? use->viewportLengthAttribute(name, alongX) : std::nullopt;
        if (!length)
            length = viewportLengthAttribute(name, alongX);
        return length.value_or(alongX ? around.width() : around.height());
    };
    // The corner is read from the symbol's own attributes alone; a use's x and y play no part
    // here.
    return QRectF(viewportLengthAttribute(QStringLiteral("x"), true).value_or(0),
                  viewportLengthAttribute(QStringLiteral("y"), false).value_or(0),
                  side(QStringLiteral("width"), true), side(QStringLiteral("height"), false));
}

std::optional<QSizeF> SVGParse_symbol::viewportSizeOfContent() const
{
    if (m_viewBox)
        return QSizeF(m_viewBox->size.width, m_viewBox->size.height);
    return viewport().size();
}

pf::AffineTransform SVGParse_symbol::fitOfContent() const
{
    const QRectF box = viewport();
    if (m_viewBox)
        return SVGViewBoxTransform(*m_viewBox, box,
                                   attributeDic().value(QStringLiteral("preserveAspectRatio")));
    pf::AffineTransform move;
    move.translateXBy(box.x(), box.y());
    return move;
}

std::optional<QTransform> SVGParse_symbol::transformOfContent() const
{
    // QTransform applies the left factor first, so the content is fitted before the element's own
    // transform acts.
    return fitOfContent().toQTransform() * *SVGParse_g::transformOfContent();
}

std::shared_ptr<KRVShape> SVGParse_symbol::createShapeWithGeneral(KRVGeneralManager& general)
{
    if (!dynamic_cast<const SVGParse_use*>(xLinker()))
        return nullptr;
    return shapeInViewport(general);
}

std::shared_ptr<KRVShape> SVGParse_symbol::shapeInViewport(KRVGeneralManager& general)
{
    const QRectF box = viewport();
    // Put as a negation so that a NaN side is turned away along with zero and negative ones.
    if (!(box.width() > 0 && box.height() > 0))
        return nullptr;
    const std::shared_ptr<KRVGroup> content = groupOfChildShapesWithGeneral(general);
    if (!content)
        return nullptr;
    content->setAttributesFromSVGGraphic(*this, general);
    {
        const pf::UndoRegistrationPause pause(general.undoManager());
        content->transformate(fitOfContent(), KRVTransformModeGeneral);
    }
    // The fit has moved the members, so the bounds are worked out anew before clipping.
    content->makeRealBounds();

    const QString overflow = ownAttribute(QStringLiteral("overflow")).trimmed();
    if (overflow == QLatin1StringView("visible") || overflow == QLatin1StringView("auto"))
        return finishShape(content, general);
    // A missing "overflow" clips as well. The box is in the space outside the fit, so the clip
    // must follow the fitting.
    return finishShape(clippedToRect(content, box, general), general);
}
