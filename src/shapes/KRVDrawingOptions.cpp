/*
 * Decides the stroke width, colours, fill and dash that shapes and their hatch lines are drawn
 * with. make() gathers the view, graphics context, window and user defaults into one value, and
 * the const methods combine it with a shape's own attributes, so a later change of those settings
 * needs a new value. Outlines and hatch lines share strokeWidth() and strokeColorInMode(),
 * differing in the line width item, background and flags they pass. The stroke and fill rules test
 * for a document first and a window second, since the later rules rely on window settings. The
 * functions at the end supply preferences with fallbacks.
 */
#include "shapes/KRVDrawingOptions.h"

#include "curves/KRVModelEnvironment.h"
#include "curves/KRVStrokePath.h"
#include "geometry/KRVPathDashing.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "platform/UserDefaults.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShape.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

using Kind = KRVDrawingView::Kind;

double zoomOfTab(const KRVTabViewItem* tab)
{
    return tab ? tab->zoomFactor() : 1.0;
}

// The scale of the shape's section; 1 outside a section.
double sectionScaleOf(const KRVShape& shape)
{
    const auto section = shape.sectionItem();
    return section ? section->scaleFactor() : 1.0;
}

// A shape without a line width item has width 0. It still shows as a hairline, since that branch
// of strokeWidth() does not use the stored width.
double lineWidthOf(const KRVLineWidthItem* item)
{
    return item ? item->lineWidth() : 0;
}

// widthMm at scale in the caller's units: see strokeWidthOnShape. An edited shape is drawn as
// a hairline whatever the window says.
double strokeWidth(const KRVDrawingOptions& options, double widthMm, double scale, float ratio,
                   bool editing)
{
    if (!options.hasDocument)
        return 0;
    if (!options.hasWindow)
        return widthMm * scale / ratio;
    // Tested before the editing flag, so in PDF output an edited shape also gets its true width.
    // Neither scale nor ratio enters here.
    if (options.isKind(Kind::PDFData))
        return widthMm * KRVPointsPerMillimetre;
    if (!editing && (options.actualLineWidth || options.isKind(Kind::Layout)))
        return scale * KRVRoundedToFloat(widthMm) / ratio;
    // A hairline: one thickness on screen at every zoom, thinner where the context does not
    // antialias so that it still covers one device pixel.
    const double thickness = KRVWidenedFloat(options.antialias ? 0.4f : 0.3f);
    // Dividing by the zoom cancels the magnification on screen. At scale 100, ratio 1 and with
    // antialiasing, zoom 2 gives a width of about 20 and zoom 4 about 10. The zoom and the ratio
    // must not be 0.
    return scale / options.zoom * thickness / ratio;
}

// A colour that would vanish on the background is drawn in its opposite on screen.
pf::Color visibleOnScreen(const KRVDrawingOptions& options, const pf::Color& color,
                          const pf::Color& background, bool invert)
{
    // Inverts only on an exact match with the background; a colour that is merely close to it is
    // left alone.
    return invert && options.drawingToScreen && color.isEqualToColor(background)
               ? color.oppositeColor()
               : color;
}

// White lines and texts, which drawings from other programs carry for their dark screens, are
// drawn black on a light sheet and on paper; the shape keeps its white.
pf::Color whiteShownBlack(const KRVDrawingOptions& options, const pf::Color& color,
                          const pf::Color& background)
{
    // Off screen the background does not matter and white always turns black. On screen white is
    // kept on a dark background, where it can be seen.
    if ((!options.drawingToScreen || !KRVIsDarkBackground(background)) &&
        color.isEqualToColor(pf::Color::whiteColor()))
        return pf::Color::blackColor();
    return color;
}

// The inputs of strokeColorInMode(). The pointers are borrowed, so the caller must keep both items
// alive during the call. Callers fill the struct by position, so the order of the fields matters.
struct StrokeColorSources {
    std::optional<pf::Color> ownColor;
    const KRVLayerItem* layer = nullptr;
    const KRVLineWidthItem* lineWidthItem = nullptr;
    pf::Color background;
    // Black and white keeps no colour for a shape that has none.
    bool blackAndWhiteKeepsNoColor = false;
};

std::optional<pf::Color> strokeColorInMode(const KRVDrawingOptions& options,
                                           const StrokeColorSources& sources)
{
    switch (options.strokeColorMode) {
    case KRVDrawWindowController::OwnStrokeColor:
        if (!sources.ownColor)
            return std::nullopt;
        // White is replaced first and the result is then compared with the background. On a white
        // sheet a white line is thus already black and is not inverted again.
        return visibleOnScreen(options,
                               whiteShownBlack(options, *sources.ownColor, sources.background),
                               sources.background, options.lineColorChange);
    case KRVDrawWindowController::LayerStrokeColor:
        if (!sources.layer)
            return std::nullopt;
        // Layer colours are inverted against the background whatever lineColorChange says, and
        // they skip the white to black step.
        return visibleOnScreen(options, sources.layer->layerColor(), sources.background, true);
    case KRVDrawWindowController::LineWidthStrokeColor:
        // The width item's colour is used as it is, without any background check. The fallback may
        // itself be empty, and then nothing is stroked.
        if (sources.lineWidthItem)
            return sources.lineWidthItem->referColor();
        return options.firstLineWidthColor;
    case KRVDrawWindowController::BlackAndWhiteStrokeColor:
        // Lets an outline without a colour stay undrawn, while hatch lines without one are still
        // drawn in black or white.
        if (sources.blackAndWhiteKeepsNoColor && !sources.ownColor)
            return std::nullopt;
        return options.drawingToScreen && KRVIsDarkBackground(sources.background)
                   ? pf::Color::whiteColor()
                   : pf::Color::blackColor();
    default:
        return pf::Color::blackColor();
    }
}

} // namespace

KRVDrawingOptions KRVDrawingOptions::make(const KRVGeneralManager* general,
                                          const KRVDrawingView* view)
{
    KRVDrawingOptions options;
    options.hasDocument = general != nullptr;
    // Without a view the kind stays empty, so each isKind() test fails, and the section zoom stays
    // 1.
    if (view) {
        options.view = view;
        options.viewKind = view->drawingViewKind();
        options.viewSection = view->sectionItem();
        options.viewSectionZoom = options.viewSection ? options.viewSection->zoomFactor() : 1.0;
    }

    const pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    options.resolutionTimes =
        static_cast<double>(defaults.integerForKey(QStringLiteral("resolutionTimes")));
    // Needs resolutionTimes and viewSectionZoom, both set above. With no current context,
    // drawingToScreen and antialias stay false, so colours follow the rules for paper and
    // hairlines use the thinner value.
    if (const pf::GraphicsContext* context = pf::GraphicsContext::current()) {
        options.drawingToScreen = context->isDrawingToScreen();
        options.antialias = context->shouldAntialias();
        options.shadowZoom = context->imageInterpolation() == pf::ImageInterpolation::High
                                 ? options.resolutionTimes
                                 : options.viewSectionZoom;
    } else {
        options.shadowZoom = options.viewSectionZoom;
    }

    if (const KRVDrawWindowController* window =
            general ? general->drawWindowController() : nullptr) {
        options.hasWindow = true;
        options.strokeColorMode = window->currentStrokeColorIndex();
        options.actualLineWidth = window->isActualLineWidth();
        // The view is not null in the first case, because viewKind is set only together with it.
        options.zoom = options.isKind(Kind::PredicateEdit)
                           ? view->zoomFactor()
                           : zoomOfTab(window->currentTabViewItem().get());
    }

    // The layout sheet is white whatever the sheets' background.
    const pf::Color sheetBackground = KRVSheetBackgroundColor();
    // The two backgrounds differ outside the layout and section sheets: on the layout sheet both
    // are white, in a Graphic view both are the sheet colour, and for other kinds or no view
    // shapes use the sheet colour but hatch lines use white.
    options.shapeBackground =
        options.isKind(Kind::Layout) ? pf::Color::whiteColor() : sheetBackground;
    options.hatchBackground =
        options.isKind(Kind::Graphic) ? sheetBackground : pf::Color::whiteColor();
    options.lineColorChange = defaults.boolForKey(QStringLiteral("lineColorChange"));
    options.oppositeFillColor = defaults.boolForKey(QStringLiteral("oppositeFillColor"));
    options.highlightColor =
        pf::Color::fromQColor(QGuiApplication::palette().color(QPalette::Highlight));

    const auto widths = general ? general->lineWidthManager() : nullptr;
    // A missing document, manager or item leaves firstLineWidthColor empty instead of failing.
    if (const auto first = widths ? widths->lineWidthItemFromSxfCode(1) : nullptr)
        options.firstLineWidthColor = first->referColor();
    return options;
}

double KRVDrawingOptions::strokeWidthOnShape(const KRVShape& shape, float ratio) const
{
    return strokeWidth(*this, lineWidthOf(shape.lineWidthItem().get()), sectionScaleOf(shape),
                       ratio, shape.shapeCondition() == KRVShapeConditionEditing);
}

// Without a window hatch lines are as wide as the shapes' lines are then: the stored width at
// the section's scale.
double KRVDrawingOptions::strokeWidthOnPath(const KRVStrokePath& path, const KRVShape& shape,
                                            float ratio) const
{
    // The editing flag is false, so hatch lines of a shape being edited keep their real widths
    // when those are switched on.
    return strokeWidth(*this, lineWidthOf(path.lineWidthItem().get()), sectionScaleOf(shape), ratio,
                       false);
}

std::optional<pf::Color> KRVDrawingOptions::strokeColorOnShape(const KRVShape& shape) const
{
    if (!hasDocument)
        return std::nullopt;
    if (!hasWindow)
        return shape.strokeColor();
    // Comes before the colour modes, so a shape being worked on is stroked even when it has no
    // colour or layer of its own.
    if (shape.shapeCondition() != KRVShapeConditionNormal)
        return KRVIsDarkBackground(shapeBackground) ? pf::Color::lightGrayColor() : highlightColor;
    // Held in locals because strokeColorInMode() gets only raw pointers to the two items.
    const auto layer = shape.layerItem();
    const auto lineWidthItem = shape.lineWidthItem();
    return strokeColorInMode(
        *this, {shape.strokeColor(), layer.get(), lineWidthItem.get(), shapeBackground, true});
}

// Without a window hatch lines take the shape's colour, as its outline does then.
std::optional<pf::Color> KRVDrawingOptions::strokeColorOnPath(const KRVStrokePath& path,
                                                              const KRVShape& shape) const
{
    if (!hasDocument)
        return std::nullopt;
    if (!hasWindow)
        return shape.strokeColor();
    if (isKind(Kind::PredicateEdit))
        return pf::Color::whiteColor();
    const auto layer = shape.layerItem();
    const auto lineWidthItem = path.lineWidthItem();
    // Uses the hatch background, and false for the last field, so black and white mode draws hatch
    // lines that have no colour.
    return strokeColorInMode(
        *this, {path.strokeColor(), layer.get(), lineWidthItem.get(), hatchBackground, false});
}

KRVFill KRVDrawingOptions::fillColorOnShape(const KRVShape& shape) const
{
    if (!hasDocument)
        return KRVFill();
    const KRVFill fill = shape.fillColor();
    // Points into the local fill, which must therefore outlive it. It is null when the fill holds
    // something other than a plain colour, and such a fill is returned unchanged.
    const auto* color = std::get_if<pf::Color>(&fill);
    if (!hasWindow || !color)
        return fill;
    // Asks for exact black, unlike KRVIsDarkBackground(): on a dark grey sheet fills keep their
    // colour.
    if (drawingToScreen && shapeBackground.isEqualToColor(pf::Color::blackColor()) &&
        oppositeFillColor)
        return color->oppositeColor();
    return fill;
}

void KRVDrawingOptions::setDash(pf::BezierPath& path, const KRVShape& shape) const
{
    const auto dash = shape.dashItem();
    if (!dash)
        return;
    // The scale is that of the section in view, not of the shape's own section. Without a section
    // in view the dash goes on with factor 1.
    const double factor = viewSection ? viewSection->scaleFactor() * KRVMillimetresPerPoint : 1.0;
    KRVSetDash(path, dash.get(), factor);
}

void KRVDrawingOptions::stringRectWidth(double& width, double& judgeValue, const KRVShape& shape,
                                        float ratio) const
{
    if (!hasDocument || !hasWindow || !viewSection)
        return;
    double scale = viewSection->scaleFactor();
    const auto shapeSection = shape.sectionItem();
    // A shape from another section than the one in view is subject to both scales: 100 in the view
    // and 2 in its own section make 200. The sections are compared by identity.
    if (shapeSection && shapeSection != viewSection)
        scale *= shapeSection->scaleFactor();

    // With zoom 2, scale 100 and ratio 1, judgeValue is 0.02. The width starts at 20, drops to 10
    // in a Graphic view without real line widths, and to 3 if the context does not antialias as
    // well.
    judgeValue = viewSectionZoom / scale * ratio;
    width = scale * 0.2;
    if (!actualLineWidth && isKind(Kind::Graphic))
        width /= viewSectionZoom;
    width /= ratio;
    if (!antialias)
        width *= 0.3;
}

bool KRVDrawingOptions::canDrawShape(const KRVShape& shape) const
{
    const auto layer = shape.layerItem();
    return shape.visible() && layer && layer->isVisible();
}

bool KRVDrawingOptions::canEditShape(const KRVShape& shape) const
{
    // Only the layer is asked: the shape's own visibility, which canDrawShape() checks, has no say
    // in editing or snapping.
    const auto layer = shape.layerItem();
    return layer && layer->isEditable();
}

bool KRVDrawingOptions::canSnapShape(const KRVShape& shape) const
{
    const auto layer = shape.layerItem();
    return layer && layer->isSnap();
}

pf::Color KRVSheetBackgroundColor()
{
    return KRVModelEnvironment::shared().backGroundColor().value_or(pf::Color::whiteColor());
}

pf::Color KRVHandleColor()
{
    return KRVModelEnvironment::shared().handleColor().value_or(pf::Color(0.8, 0.2, 0.2, 1.0));
}

double KRVDefaultsFlatness()
{
    const double flatness = KRVModelEnvironment::shared().defaultsFlatness();
    // Zero, negative and NaN values all fail the comparison and give the fallback, which is the
    // float 0.6 widened to double.
    return flatness > 0 ? flatness : double(0.6f);
}

bool KRVIsDarkBackground(const pf::Color& background)
{
    // The limit itself counts as light: a white component of exactly 0.4 is not dark.
    return background.whiteComponent() < 0.4;
}
