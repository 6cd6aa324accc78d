#include "exchange/svg/import/SVGParse_use.h"

#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVShape.h"

SVGParse_use::SVGParse_use(SVGParse* parent, const SVGParseInfo& info) : SVGParse_g(parent, info)
{
    const double x = lengthAttribute(QStringLiteral("x"));
    const double y = lengthAttribute(QStringLiteral("y"));
    if (x != 0 || y != 0)
        m_origin = QPointF(x, y);
}

SVGParse_use::~SVGParse_use() = default;

std::optional<QTransform> SVGParse_use::transformOfContent() const
{
    QTransform move;
    if (m_origin)
        move.translate(m_origin->x(), m_origin->y());
    return move * *SVGParse_g::transformOfContent();
}

std::shared_ptr<KRVShape> SVGParse_use::createShapeWithGeneral(KRVGeneralManager& general)
{
    SVGParse* referenced = manager().svgGraphicWithKey(xlink_href());
    if (xlink_href().isEmpty() || !referenced || !referenced->isGraphic())
        return nullptr;
    auto& graphic = static_cast<SVGParse_graphic&>(*referenced);
    std::shared_ptr<KRVShape> shape;
    {
        // The use stands behind the element's properties while this copy is made, and only
        // then: a later build of the element on its own, or by another use, must not see it.
        SVGParse* before = graphic.xLinker();
        graphic.setXLinker(this);
        const SVGUnArchiveManager::Copying copying(manager());
        shape = graphic.shapeWithGeneral(general);
        graphic.setXLinker(before);
    }
    // The use's properties have reached the copy through the cascade, where the element
    // leaves them unset: nothing of the use is set over the element's own.
    if (!shape)
        return nullptr;
    {
        const pf::UndoRegistrationPause pause(general.undoManager());
        if (m_origin) {
            pf::AffineTransform move;
            move.translateXBy(m_origin->x(), m_origin->y());
            shape->transformate(move, KRVTransformModeGeneral);
        }
    }
    applyOwnTransform(*shape, general);
    shape->makeRealBounds();
    return shape;
}
