#include "exchange/svg/import/SVGParse_pattern.h"

#include "app/KRVAppDelegate.h"
#include "exchange/svg/SVGParse_value.h"
#include "exchange/svg/import/SVGParse_graphic.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShape.h"

#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

SVGParse_pattern::SVGParse_pattern(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse(parent, info)
{
}

SVGParse_pattern::~SVGParse_pattern() = default;

void SVGParse_pattern::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    if (child->isGraphic())
        m_graphics.push_back(static_cast<SVGParse_graphic*>(child));
    SVGParse::removeSubElement(child, general);
}

std::vector<const SVGParse_pattern*> SVGParse_pattern::chain() const
{
    std::vector<const SVGParse_pattern*> patterns{this};
    for (const SVGParse_pattern* at = this; !at->xlink_href().isEmpty();) {
        const auto* next =
            dynamic_cast<const SVGParse_pattern*>(manager().svgGradientWithKey(at->xlink_href()));
        if (!next || std::find(patterns.cbegin(), patterns.cend(), next) != patterns.cend())
            break;
        patterns.push_back(next);
        at = next;
    }
    return patterns;
}

double SVGParse_pattern::chainLength(const QString& name) const
{
    for (const SVGParse_pattern* pattern : chain()) {
        const auto value = pattern->info().attributes.constFind(name);
        if (value != pattern->info().attributes.constEnd())
            return manager().svgValue(*value);
    }
    return 0;
}

double SVGParse_pattern::width() const
{
    return chainLength(QStringLiteral("width"));
}

double SVGParse_pattern::height() const
{
    return chainLength(QStringLiteral("height"));
}

const QImage& SVGParse_pattern::createPatternImageWithGeneral(KRVGeneralManager& general)
{
    if (m_tile)
        return *m_tile;
    static const QImage none;
    if (m_makingTile)
        return none;
    const QScopedValueRollback<bool> making(m_makingTile, true);
    const double w = width(), h = height();
    if (!(w >= 1 && h >= 1 && w <= maximumTileSide && h <= maximumTileSide)) {
        m_tile = QImage();
        return *m_tile;
    }
    std::vector<SVGParse_graphic*> content;
    for (const SVGParse_pattern* pattern : chain()) {
        if (!pattern->m_graphics.empty()) {
            content = pattern->m_graphics;
            break;
        }
    }
    QImage tile(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The content stands in the file's user space, y down like the bitmap's rows, one
        // point a pixel. Line widths are millimetres: the shapes are drawn in millimetres,
        // scaled back to points.
        constexpr double mm = SVGParse_value::millimetresPerPoint;
        painter.scale(1 / mm, 1 / mm);
        pf::AffineTransform toMillimetres;
        toMillimetres.scaleBy(mm);
        pf::GraphicsContext::Scope scope(painter, false);
        const KRVDrawingOptions options = KRVDrawingOptions::make(&general, nullptr);
        const pf::UndoRegistrationPause pause(general.undoManager());
        for (SVGParse_graphic* graphic : content) {
            if (const std::shared_ptr<KRVShape> shape = graphic->shapeWithGeneral(general)) {
                shape->transformate(toMillimetres, KRVTransformModeGeneral);
                shape->drawInView(options, 1.0f);
            }
        }
    }
    m_tile = std::move(tile);
    return *m_tile;
}

KRVFill SVGParse_pattern::paintServerFillInShape(KRVShape&, KRVGeneralManager& general)
{
    const QImage& tile = createPatternImageWithGeneral(general);
    if (tile.isNull())
        return {};
    auto gradient = KRVGradient::make();
    gradient->setManager(&KRVAppDelegate::sharedAppDelegate().gradientManager());
    gradient->setValues({});
    gradient->setIsDetail(true);
    gradient->setGradientType(KRVGradient::Pattern);
    gradient->setPatternImage(tile);
    gradient->setPatternScale(1);
    gradient->setPatternRotation(0);
    gradient->setPatternAlpha(1);
    return gradient;
}
