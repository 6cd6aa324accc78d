// The general manager's rules for how shapes look in each kind of view.

#include "resources/KRVGeneralManager.h"

#include "curves/KRVStrokePath.h"
#include "geometry/KRVPathDashing.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "platform/UserDefaults.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShape.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVDrawingView.h"
#include "view/KRVTabViewItem.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

using Kind = KRVDrawingView::Kind;

bool isKind(const KRVDrawingView* view, Kind kind)
{
    return view && view->drawingViewKind() == kind;
}

// No current context draws neither to the screen nor smoothly.
bool drawingToScreen()
{
    const pf::GraphicsContext* context = pf::GraphicsContext::current();
    return context && context->isDrawingToScreen();
}

bool antialiasing()
{
    const pf::GraphicsContext* context = pf::GraphicsContext::current();
    return context && context->shouldAntialias();
}

bool userDefault(const QString& key)
{
    return pf::UserDefaults::standardUserDefaults().boolForKey(key);
}

// The background of the section sheets, as the user chose it; white until then.
pf::Color sheetBackground()
{
    return pf::UserDefaults::standardUserDefaults()
        .colorForKey(QStringLiteral("backGroundColor"))
        .value_or(pf::Color::whiteColor());
}

// The layout sheet is white whatever the sheets' background.
pf::Color backgroundOfShapesIn(const KRVDrawingView* view)
{
    return isKind(view, Kind::Layout) ? pf::Color::whiteColor() : sheetBackground();
}

// The white component of the colour in a calibrated grey space.
double whiteComponent(const pf::Color& color)
{
    return 0.299 * color.redComponent() + 0.587 * color.greenComponent() +
           0.114 * color.blueComponent();
}

bool isDark(const pf::Color& background)
{
    return whiteComponent(background) < 0.4;
}

// The window's zoom: its current tab's, or the search palette preview's own.
double zoomOf(const KRVDrawWindowController& window, const KRVDrawingView* view)
{
    if (isKind(view, Kind::PredicateEdit))
        return view->zoomFactor();
    const auto tab = window.currentTabViewItem();
    return tab ? tab->zoomFactor() : 1.0;
}

// A line of one thickness on screen at every zoom: thinner where the context does not
// antialias, so that it still covers one device pixel.
double hairline(double scale, double zoom, float ratio)
{
    const double thickness = KRVWidenedFloat(antialiasing() ? 0.4f : 0.3f);
    return scale / zoom * thickness / ratio;
}

// The scale of the shape's section; 1 outside a section.
double sectionScaleOf(const KRVShape& shape)
{
    const auto section = shape.sectionItem();
    return section ? section->scaleFactor() : 1.0;
}

double lineWidthOf(const KRVLineWidthItem* item)
{
    return item ? item->lineWidth() : 0;
}

// widthMm at scale in the caller's units: see strokeWidthOnShape. An edited shape is drawn as
// a hairline whatever the window says.
double strokeWidth(const KRVDrawWindowController* window, double widthMm, double scale,
                   const KRVDrawingView* view, float ratio, bool editing)
{
    if (!window)
        return widthMm * scale / ratio;
    if (isKind(view, Kind::PDFData))
        return widthMm * KRVPointsPerMillimetre;
    if (!editing && (window->isActualLineWidth() || isKind(view, Kind::Layout)))
        return scale * KRVRoundedToFloat(widthMm) / ratio;
    return hairline(scale, zoomOf(*window, view), ratio);
}

// A colour that would vanish on the background is drawn in its opposite on screen.
pf::Color visibleOnScreen(const pf::Color& color, const pf::Color& background, bool invert)
{
    return invert && drawingToScreen() && color.isEqualToColor(background) ? color.oppositeColor()
                                                                           : color;
}

struct StrokeColorSources {
    std::optional<pf::Color> ownColor;
    const KRVLayerItem* layer = nullptr;
    const KRVLineWidthItem* lineWidthItem = nullptr;
    pf::Color background;
    // Black and white keeps no colour for a shape that has none.
    bool blackAndWhiteKeepsNoColor = false;
};

std::optional<pf::Color> strokeColorInMode(unsigned long mode, const StrokeColorSources& sources,
                                           const KRVGeneralManager& general)
{
    switch (mode) {
    case KRVDrawWindowController::OwnStrokeColor:
        if (!sources.ownColor)
            return std::nullopt;
        return visibleOnScreen(*sources.ownColor, sources.background,
                               userDefault(QStringLiteral("lineColorChange")));
    case KRVDrawWindowController::LayerStrokeColor:
        if (!sources.layer)
            return std::nullopt;
        return visibleOnScreen(sources.layer->layerColor(), sources.background, true);
    case KRVDrawWindowController::LineWidthStrokeColor: {
        if (sources.lineWidthItem)
            return sources.lineWidthItem->referColor();
        const auto widths = general.lineWidthManager();
        const auto first = widths ? widths->lineWidthItemFromSxfCode(1) : nullptr;
        return first ? std::optional(first->referColor()) : std::nullopt;
    }
    case KRVDrawWindowController::BlackAndWhiteStrokeColor:
        if (sources.blackAndWhiteKeepsNoColor && !sources.ownColor)
            return std::nullopt;
        return drawingToScreen() && isDark(sources.background) ? pf::Color::whiteColor()
                                                               : pf::Color::blackColor();
    default:
        return pf::Color::blackColor();
    }
}

} // namespace

double KRVGeneralManager::strokeWidthOnShape(const KRVShape& shape, const KRVDrawingView* view,
                                             float ratio) const
{
    return strokeWidth(drawWindowController(), lineWidthOf(shape.lineWidthItem().get()),
                       sectionScaleOf(shape), view, ratio,
                       shape.shapeCondition() == KRVShapeConditionEditing);
}

// Without a window hatch lines are as wide as the shapes' lines are then: the stored width at
// the section's scale.
double KRVGeneralManager::strokeWidthOnPath(const KRVStrokePath& path, const KRVShape& shape,
                                            const KRVDrawingView* view, float ratio) const
{
    return strokeWidth(drawWindowController(), lineWidthOf(path.lineWidthItem().get()),
                       sectionScaleOf(shape), view, ratio, false);
}

std::optional<pf::Color> KRVGeneralManager::strokeColorOnShape(const KRVShape& shape,
                                                               const KRVDrawingView* view) const
{
    const KRVDrawWindowController* window = drawWindowController();
    if (!window)
        return shape.strokeColor();
    const pf::Color background = backgroundOfShapesIn(view);
    if (shape.shapeCondition() != KRVShapeConditionNormal) {
        if (isDark(background))
            return pf::Color::lightGrayColor();
        return pf::Color::fromQColor(QGuiApplication::palette().color(QPalette::Highlight));
    }
    const auto layer = shape.layerItem();
    const auto lineWidthItem = shape.lineWidthItem();
    return strokeColorInMode(
        window->currentStrokeColorIndex(),
        {shape.strokeColor(), layer.get(), lineWidthItem.get(), background, true}, *this);
}

// Without a window hatch lines keep their own colour, as every stored attribute is used then.
std::optional<pf::Color> KRVGeneralManager::strokeColorOnPath(const KRVStrokePath& path,
                                                              const KRVShape& shape,
                                                              const KRVDrawingView* view) const
{
    const KRVDrawWindowController* window = drawWindowController();
    if (!window)
        return path.strokeColor();
    if (isKind(view, Kind::PredicateEdit))
        return pf::Color::whiteColor();
    const pf::Color background =
        isKind(view, Kind::Graphic) ? sheetBackground() : pf::Color::whiteColor();
    const auto layer = shape.layerItem();
    const auto lineWidthItem = path.lineWidthItem();
    return strokeColorInMode(
        window->currentStrokeColorIndex(),
        {path.strokeColor(), layer.get(), lineWidthItem.get(), background, false}, *this);
}

KRVFill KRVGeneralManager::fillColorOnShape(const KRVShape& shape, const KRVDrawingView* view) const
{
    const KRVFill fill = shape.fillColor();
    const auto* color = std::get_if<pf::Color>(&fill);
    if (!drawWindowController() || !color)
        return fill;
    if (drawingToScreen() && backgroundOfShapesIn(view).isEqualToColor(pf::Color::blackColor()) &&
        userDefault(QStringLiteral("oppositeFillColor")))
        return color->oppositeColor();
    return fill;
}

void KRVGeneralManager::setDash(pf::BezierPath& path, const KRVShape& shape,
                                const KRVDrawingView* view) const
{
    const auto dash = shape.dashItem();
    if (!dash)
        return;
    const auto section = view ? view->sectionItem() : nullptr;
    const double factor = section ? section->scaleFactor() * KRVMillimetresPerPoint : 1.0;
    KRVSetDash(path, dash.get(), factor);
}

void KRVGeneralManager::stringRectWidth(double& width, double& judgeValue,
                                        const KRVDrawingView* view, const KRVShape& shape,
                                        float ratio) const
{
    const KRVDrawWindowController* window = drawWindowController();
    const auto section = view ? view->sectionItem() : nullptr;
    if (!window || !section)
        return;
    const auto tab = section->tabViewItem();
    const double zoom = tab ? tab->zoomFactor() : 1.0;
    double scale = section->scaleFactor();
    const auto shapeSection = shape.sectionItem();
    if (shapeSection && shapeSection != section)
        scale *= shapeSection->scaleFactor();

    judgeValue = zoom / scale * ratio;
    width = scale * 0.2;
    if (!window->isActualLineWidth() && isKind(view, Kind::Graphic))
        width /= zoom;
    width /= ratio;
    if (!antialiasing())
        width *= 0.3;
}

bool KRVGeneralManager::canDrawShape(const KRVShape& shape, const KRVDrawingView*) const
{
    const auto layer = shape.layerItem();
    return shape.visible() && layer && layer->isVisible();
}

bool KRVGeneralManager::canEditShape(const KRVShape& shape, const KRVDrawingView*) const
{
    const auto layer = shape.layerItem();
    return layer && layer->isEditable();
}

bool KRVGeneralManager::canSnapShape(const KRVShape& shape, const KRVDrawingView*) const
{
    const auto layer = shape.layerItem();
    return layer && layer->isSnap();
}

KRVRect KRVGeneralManager::realBoundsForShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    return unitedRealBounds(shapes, [](const auto& shape) { return shape->realBounds(); });
}

NSRect
KRVGeneralManager::drawingBoundsForShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                          const KRVDrawingView* view)
{
    const auto section = view ? view->sectionItem() : nullptr;
    if (!section)
        return {};
    const NSRect r = section->convertRectToDisplayFromInner(realBoundsForShapes(shapes));
    const double margin = KRVWidenedFloat(3.0f * static_cast<float>(section->scaleFactor()));
    return {{r.origin.x - margin, r.origin.y - margin},
            {r.size.width + 2 * margin, r.size.height + 2 * margin}};
}

KRVRect KRVGeneralManager::unitedRealBounds(KRVRect running, KRVRect bounds)
{
    return KRVEqualRects(running, KRVRect{}) ? bounds : KRVUnionRect(running, bounds);
}
