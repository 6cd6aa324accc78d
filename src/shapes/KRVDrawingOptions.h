#pragma once

#include "platform/Color.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVFill.h"

#include <memory>
#include <optional>

class KRVGeneralManager;
class KRVSectionItem;
class KRVShape;
class KRVStrokePath;
namespace pf {
class BezierPath;
}

// How shapes look in one drawing: everything outside a shape that decides the width, colours,
// fill and dash it is drawn with. Whoever draws (a view, printing, an off-screen image) makes
// it once with make() and hands it down to every shape drawn; a shape's effective attributes
// are then functions of its own attributes, its section's scale and these values, so that a
// drawing of many shapes reads the window, the user defaults and the graphics context once.
struct KRVDrawingOptions {
    using Kind = KRVDrawingView::Kind;

    // The options for drawing now into the current graphics context, in the view (nullptr: no
    // view of any kind), for the document of the general manager: from its window controller
    // (real line widths switch, stroke colour mode, zoom of the current tab), the user
    // defaults "backGroundColor", "lineColorChange", "oppositeFillColor" and
    // "resolutionTimes", the application's highlight colour and the document's line width of
    // code 1. Without a general manager the shapes belong to no document and draw nothing.
    static KRVDrawingOptions make(const KRVGeneralManager* general, const KRVDrawingView* view);

    // Off: the rules answer width 0, no colour and no fill.
    bool hasDocument = false;
    // Off: the shapes' stored attributes are drawn.
    bool hasWindow = false;
    // The window's KRVDrawWindowController::StrokeColorMode; any other value draws black.
    unsigned long strokeColorMode = 0;
    // Lines are drawn with their widths instead of as hairlines.
    bool actualLineWidth = false;
    // The zoom hairlines are thinned for: the window's current tab's, or the search palette
    // preview's own.
    double zoom = 1;
    // None: drawn in no view.
    std::optional<Kind> viewKind;
    // The view drawn in, for drawings that render shapes again off screen (a masked group);
    // nullptr for none.
    const KRVDrawingView* view = nullptr;
    // The section the view shows, and its tab's zoom.
    std::shared_ptr<KRVSectionItem> viewSection;
    double viewSectionZoom = 1;
    // The section whose shapes are being drawn: the view's own in a section tab, each placed
    // section in turn on the layout sheet; nullptr for shapes drawn outside a section.
    const KRVSectionItem* drawnSection = nullptr;
    // Of the graphics context drawn into.
    bool drawingToScreen = false;
    bool antialias = false;
    // The factor shadows are scaled by: the "resolutionTimes" default while shapes are rendered
    // into a bitmap, otherwise the zoom of the view's section.
    double shadowZoom = 1;
    // The user default "resolutionTimes": how many times finer than a point bitmap renderings
    // at high image interpolation draw pattern tiles.
    double resolutionTimes = 1;
    // What colours are inverted against: the background of shapes (white in the layout sheet,
    // else the sheets' background) and of hatch lines (the sheets' background in a section
    // sheet only).
    pf::Color shapeBackground = pf::Color::whiteColor();
    pf::Color hatchBackground = pf::Color::whiteColor();
    // The user defaults: invert stroke colours equal to the background; invert fills on black.
    bool lineColorChange = false;
    bool oppositeFillColor = false;
    // The colour of shapes being worked on, on a light background.
    pf::Color highlightColor = pf::Color::blueColor();
    // The line width colour of the document's line width of code 1, for shapes without one.
    std::optional<pf::Color> firstLineWidthColor;

    bool isKind(Kind kind) const { return viewKind == kind; }

    // The stroke width in the caller's drawing units (ratio is the caller's drawing ratio):
    // without a window the stored width at the section's scale; in PDF output the true width
    // in points; with real line widths on, or in the layout sheet, the true width at the
    // section's scale; otherwise (and always for a shape being edited) a hairline that keeps
    // one thickness on screen at every zoom.
    double strokeWidthOnShape(const KRVShape& shape, float ratio) const;
    // The same for one set of hatch lines of the shape, with the lines' own width item and no
    // editing case.
    double strokeWidthOnPath(const KRVStrokePath& path, const KRVShape& shape, float ratio) const;
    // The stroke colour in the window's colour mode (own, layer, line width, black and
    // white); a shape being created, edited or resized is drawn in a highlight colour. On
    // screen, colours that would vanish on the background are inverted. Without a window the
    // shape's own colour. None: no stroke.
    std::optional<pf::Color> strokeColorOnShape(const KRVShape& shape) const;
    // The same for hatch lines, with the lines' own colour and width item; white in the search
    // palette's preview; the shape's own colour without a window.
    std::optional<pf::Color> strokeColorOnPath(const KRVStrokePath& path,
                                               const KRVShape& shape) const;
    // The fill, inverted on screen on a black background when "oppositeFillColor" is on; a
    // gradient is never changed.
    KRVFill fillColorOnShape(const KRVShape& shape) const;
    // Puts the shape's dash on the path, scaled to the section of the view when the view
    // shows one.
    void setDash(pf::BezierPath& path, const KRVShape& shape) const;
    // For a text too small to show: the line width of the frame drawn in its place and the
    // scale at which text sizes are judged. Nothing is written without a window or when the
    // view shows no section.
    void stringRectWidth(double& width, double& judgeValue, const KRVShape& shape,
                         float ratio) const;

    // Layers decide: a shape is drawn when it and its layer are visible, edited when its
    // layer is editable, snapped to when its layer is snappable. A shape without a layer is
    // none of these.
    bool canDrawShape(const KRVShape& shape) const;
    bool canEditShape(const KRVShape& shape) const;
    bool canSnapShape(const KRVShape& shape) const;
};

// The application delegate's cached preferences (KRVAppDelegate), with the drawing's fallbacks:
// the background of the section sheets ("backGroundColor"), white when the stored data is no
// colour;
pf::Color KRVSheetBackgroundColor();
// the colour selection handles are drawn in ("handleColor"), a soft red when the stored data is
// no colour;
pf::Color KRVHandleColor();
// the flatness curved outlines (circles, arcs) are flattened with ("defalutFlatness" as a
// float), 0.6 when it holds no positive number.
double KRVDefaultsFlatness();
// Whether lines are drawn light on the background (its white component below 0.4).
bool KRVIsDarkBackground(const pf::Color& background);
