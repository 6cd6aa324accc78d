// The documents the whole-program window test starts from and reads back:
//
//   tralm_window_session_fixture write FILE   a new document whose first sheet holds one
//                                             red rectangle, written in the property-list form
//                                             (in the keyed-archive form for a FILE ending in
//                                             ".vebu")
//   tralm_window_session_fixture read FILE    prints the shapes of that sheet, one per line,
//                                             as "class x y width height" in millimetres,
//                                             a polygon followed by its points ("x y" each),
//                                             a text area by "text:" and its text
//                                             percent-encoded, a string by "text:" and its
//                                             line percent-encoded; a straight dimension by its
//                                             distance, a radius dimension by its radius and
//                                             centre, a leader note by its point count, its
//                                             points and "text:" with its text
//   tralm_window_session_fixture render FILE OUT
//                                             that sheet's paper as the rendering view draws
//                                             it, written to OUT as a binary PPM picture
//   tralm_window_session_fixture write-room FILE
//                                             as "write", the sheet at 1/50 and the red
//                                             rectangle a room of 6 m by 4 m about its origin
//   tralm_window_session_fixture write-pages FILE
//                                             a new document printed on four pages: an A3
//                                             sheet across, cut into 2 × 2 pages of A4 paper
//                                             across, with a rectangle of its own colour in
//                                             the middle of each page; prints the paper in
//                                             points ("paper W H") and then the colours in
//                                             page order ("page R G B", 0 to 255)
//   tralm_window_session_fixture write-layers FILE
//                                             a new document with the layers A (blue, current)
//                                             and B (green), a red rectangle on A at the left
//                                             of the sheet and a yellow one on B at the right
//   tralm_window_session_fixture write-stacked FILE
//                                             a new document whose sheet holds a red square
//                                             100 × 100 at (-75, -75) and a blue one at
//                                             (-25, -25) over it, both filled
//   tralm_window_session_fixture read-layers FILE
//                                             prints the layers in order as "layer NAME FLAGS"
//                                             (the flag word), then the shapes of the sheet as
//                                             "shape LAYER HAS-SHADOW WIDTH HEIGHT", the last
//                                             two the shadow's offset
//   tralm_window_session_fixture write-items FILE
//                                             the red rectangle of "write", drawn with the
//                                             third of a new drawing's line widths (0.25 mm)
//                                             and the third of its line types (dashed spaced:
//                                             6 mm on, 9 mm off)
//   tralm_window_session_fixture read-items FILE
//                                             prints the line widths as "width INDEX WIDTH",
//                                             the dashes as "dash INDEX SEGMENT L0 … L9",
//                                             then the sheet's shapes as "shape WIDTH DASH",
//                                             the indexes of their items (-1 for none)
//   tralm_window_session_fixture toolbar ID,ID,…
//                                             stores the toolbar items the user chose to show,
//                                             in the settings the program reads (under
//                                             XDG_CONFIG_HOME)
//   tralm_window_session_fixture shortcut COMMAND=KEY
//                                             adds the short-cut KEY for the tool COMMAND to
//                                             the registered ones, in the settings the program
//                                             reads (under XDG_CONFIG_HOME)
//   tralm_window_session_fixture setting KEY
//                                             prints the value the settings the program reads
//                                             (under XDG_CONFIG_HOME) hold for KEY, stored or
//                                             registered, as JSON
//   tralm_window_session_fixture read-paths FILE
//                                             prints the polygons and splines of the sheet,
//                                             one per line, as "KRVPolygon CLOSED N" and its
//                                             N points ("x y" each), or "KRVSpline CLOSED
//                                             SMOOTH-END N" and its N anchors ("x y" of the
//                                             point, control 1 and control 2 each)
//   tralm_window_session_fixture write-lines FILE
//                                             the red rectangle of "write", two double lines
//                                             crossing right of it (y = 0 and 10 from x = 70
//                                             to 120, x = 85 and 95 from y = -30 to 30) and
//                                             two open polylines above it meeting at (0, 55):
//                                             (-40, 55)-(0, 55) and (0, 55)-(30, 75)
//   tralm_window_session_fixture write-edit FILE
//                                             the red rectangle of "write", and below it a
//                                             triangle (-55, -50), (-25, -50), (-40, -70) and an
//                                             open spline through (5, -60), (25, -50) and
//                                             (45, -60) whose middle anchor has the handles
//                                             (17, -50) and (33, -50)
//   tralm_window_session_fixture write-elements FILE
//                                             the red rectangle of "write" and below it a
//                                             closed black square (-55, -70), (-35, -70),
//                                             (-35, -50), (-55, -50)
//   tralm_window_session_fixture read-holes FILE
//                                             prints the shapes of the sheet as "class HOLES",
//                                             HOLES the number of a polygon's inner lines (0
//                                             for every other shape)
//   tralm_window_session_fixture write-transform FILE
//                                             the red rectangle of "write" and, right of it, a
//                                             closed black triangle (70, -30), (100, -30),
//                                             (85, 0)
//   tralm_window_session_fixture read-groups FILE
//                                             prints the shapes of the sheet as "read" does,
//                                             a group followed by "children N" and then by
//                                             one line "child …" for each child
//   tralm_window_session_fixture write-presets FILE
//                                             the red rectangle of "write", the document's
//                                             own preset rectangle sizes being 40 and 50 (the
//                                             application's start at 30, 45)
//   tralm_window_session_fixture write-arrange FILE
//                                             three rectangles standing on different heights:
//                                             red (-60, -20) 30 × 40, blue (-10, -40) 20 × 20,
//                                             green (30, 0) 25 × 15; above them a straight
//                                             dimension of the document's current style from
//                                             (-60, 60) to (0, 60), its line at y = 70
//   tralm_window_session_fixture write-inspector FILE
//                                             the red rectangle of "write" and right of it an
//                                             open black line from (70, 0) to (120, 0)
//   tralm_window_session_fixture write-grid FILE
//                                             the red rectangle of "write" on a sheet whose
//                                             grid shows: light grey lines every 10 mm
//   tralm_window_session_fixture read-fills FILE
//                                             prints the shapes of the sheet as "class FILL
//                                             DASH": the fill's text form ("none" without a
//                                             plain colour) and the dash item's list index
//                                             (-1 for none)
//   tralm_window_session_fixture write-annotations FILE
//                                             the red rectangle of "write-palette", above it
//                                             two straight dimensions measuring (0, 60)-(60,
//                                             60) and (0, 80)-(60, 80), their lines 10
//                                             above; left of it two leader notes "A" along
//                                             (-120, 0), (-100, 20), (-60, 20) and "B" along
//                                             (-120, -50), (-100, -30), (-60, -30)
//   tralm_window_session_fixture read-annotations FILE
//                                             prints each straight dimension of the sheet as
//                                             "dimension SPACE1" (its style's first space on
//                                             paper), each leader note as "note TEXT"
//                                             (percent-encoded) and each of the document's own
//                                             leader-note texts as "listed TEXT"
//   tralm_window_session_fixture write-sections FILE
//                                             the red rectangle of "write" on the first sheet
//                                             and a blue one (80, -40) 40 × 30 on a second
//                                             sheet "section2" of the same origin; the window
//                                             opens on the layout
//   tralm_window_session_fixture write-layout FILE
//                                             the red rectangle of "write" on the layout sheet
//                                             itself, no shape on the first sheet; the window
//                                             opens on the layout
//   tralm_window_session_fixture read-sxf FILE
//                                             reads an SXF file (".p21" the Part 21 form, else
//                                             SFC) with our library and prints its header's
//                                             author, organization and translator, then each
//                                             figure ("figure NAME") and the sheet ("sheet"),
//                                             each followed by "  FEATURE COUNT" lines
//   tralm_window_session_fixture write-plate FILE
//                                             a drawing to save as SFC: left of the sheet's
//                                             origin an unfilled round plate (radius 40 about
//                                             (-60, 0)) with a bore (radius 15) and four bolt
//                                             holes (radius 3) cut out, right of it a square
//                                             (20, -30) 60 × 60 hatched "Cross-hatch", and
//                                             below them the texts "Ø60", "4× Ø12 THRU" and
//                                             "≒ 5 €"
//   tralm_window_session_fixture read-texts FILE
//                                             prints the sheets in order as "sheet NAME", then
//                                             each straight dimension of the first sheet as
//                                             "dimension PATTERN POINTS", its style's positive
//                                             number pattern and its font size in points
//   tralm_window_session_fixture write-parts-texts FILE, read-parts-texts FILE
//                                             a part of one of two part items, a text area
//                                             and a placed picture for the edit palettes,
//                                             and their values read back
//   tralm_window_session_fixture write-small-parts FILE
//                                             the red 100 × 50 rectangle at the origin and
//                                             green parts of 4 × 3 at (-30, -30) and of
//                                             32 × 24 at (20, -60)
//   tralm_window_session_fixture write-flange FILE
//                                             a flange in red: a plate 200 × 120 about the
//                                             origin whose corners are rounded to 10 as chords
//                                             within 0.1, less a bore of 60 and four bolt
//                                             holes of 18 on a pitch of 160 × 80, each taken
//                                             away with Subtract: one spline with five holes
//   tralm_window_session_fixture write-flanges FILE
//                                             three such flanges of 80 × 50 (corners 5, bore
//                                             20, bolt holes 6 on 60 × 30) at x = -135, -40 and
//                                             55, y = -20, and below them a group of two
//                                             circles, all in red
//   tralm_window_session_fixture read-marks FILE
//                                             prints the letters and point markers of the
//                                             sheet, one per line, as "KRVLetter X Y LINE"
//                                             (the origin, the line percent-encoded) and
//                                             "KRVMarker X Y CODE SCALE" (the centre)
//
// Both go through the same document reader and writer as the program.
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVNumberFormatter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "boolean/KRVSubtractOperationCommand.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/lib/Reader.h"
#include "platform/PrintInfo.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVStyleManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShadowValue.h"
#include "shapes/KRVSpline.h"
#include "view/KRVDocumentToolbar.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGrid.h"
#include "view/KRVRenderingView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include "../support/CircleCurves.h"
#include "../support/RoundedPlate.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

const QString sheetName = QStringLiteral("section1");

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// A new document made from the template, and its sheet the window opens on.
std::shared_ptr<KRVDocument> newDocument(std::shared_ptr<KRVSectionItem>& section)
{
    auto document = std::make_shared<KRVDocument>();
    document->makeWindowControllers();
    QString error;
    if (!document->windowControllerDidLoadNib(*document->drawWindowController(), error))
        return fail(error), nullptr;
    section = document->generalManager()->sectionManager()->sectionItemFromName(sheetName);
    if (!section)
        return fail(QStringLiteral("the template has no sheet \"%1\"").arg(sheetName)), nullptr;
    document->drawWindowController()->setCurrentTabViewItem(section->tabViewItem());
    return document;
}

// Puts the shape on the sheet's current layer, outlined in the colour.
void addToSheet(const std::shared_ptr<KRVSectionItem>& section,
                const std::shared_ptr<KRVShape>& shape, const pf::Color& color)
{
    // In its sheet as the drawing tools place a shape: the keyed form stores the link.
    shape->setSectionItem(section);
    shape->setLayerItem(section->generalManager()->layerManager()->currentLayerItem());
    shape->setStrokeColor(color);
    shape->makeRealBounds();
    section->addShapes({shape});
}

// A filled rectangle of one colour on the sheet; millimetres.
void addRectangle(const std::shared_ptr<KRVSectionItem>& section, KRVRect rect,
                  const pf::Color& color)
{
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle(rect);
    rectangle->setFillColor(color);
    addToSheet(section, rectangle, color);
}

int saveDocument(KRVDocument& document, const QString& path)
{
    QString error;
    const QString form = path.endsWith(QLatin1String(".vebu")) ? KRVDocument::codingTypeName()
                                                               : KRVDocument::plistBinaryTypeName();
    const QByteArray data = document.dataOfType(form, error);
    if (data.isEmpty())
        return fail(error);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return 0;
}

int writeDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    // About the sheet's origin, well inside its paper.
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    return saveDocument(*document, path);
}

// A room of 6 m by 4 m in red on a sheet at 1/50, as an architect draws it: on the paper it
// is as large as the red rectangle of writeDocument.
int writeRoomDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    section->setRatio_x(50);
    section->setRatio_y(50);
    section->setTransform();
    addRectangle(section, {{-3000, -2000, 0}, {6000, 4000}}, pf::Color(1, 0, 0));
    return saveDocument(*document, path);
}

int writePresetsDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    const long rectangleSizes = 4;
    document->generalManager()->valuesInAdvanceManager()->setStrageDic(
        {{KRVValuesInAdvanceManager::userKeyOfValueType(rectangleSizes), {40.0, 50.0}}});
    return saveDocument(*document, path);
}

int writeTwoRectanglesDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    // The red one as in writeDocument, which shows the sheet's millimetres on screen; a
    // smaller blue one below its left end.
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    addRectangle(section, {{-60, -80, 0}, {30, 25}}, pf::Color(0, 0, 1));
    return saveDocument(*document, path);
}

// An open polyline through the points, drawn in black, in the sheet's current layer.
void addPolyline(const std::shared_ptr<KRVSectionItem>& section, std::vector<KRVPoint> points)
{
    auto polyline = std::make_shared<KRVPolygon>();
    for (const KRVPoint& point : points)
        polyline->outLine()->appendPoint(point);
    addToSheet(section, polyline, pf::Color(0, 0, 0));
}

int writeLinesDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    for (const double y : {0.0, 10.0})
        addPolyline(section, {{70, y, 0}, {120, y, 0}});
    for (const double x : {85.0, 95.0})
        addPolyline(section, {{x, -30, 0}, {x, 30, 0}});
    addPolyline(section, {{-40, 55, 0}, {0, 55, 0}});
    addPolyline(section, {{0, 55, 0}, {30, 75, 0}});
    return saveDocument(*document, path);
}

// A sheet at 1/3 with the red rectangle, a circle, a quarter arc and two lines meeting in a
// corner, for the tools that pick a shape: the lines stand where a user joined them.
int writePicksDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    section->setRatio_x(3);
    section->setRatio_y(3);
    section->setTransform();
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{100, -200, 0}, {100, 100}});
    addToSheet(section, circle, pf::Color(0, 0, 0));
    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint({150, 100, 0});
    arc->setStartOPoint({210, 100, 0});
    arc->setEndOPoint({150, 160, 0});
    addToSheet(section, arc, pf::Color(0, 0, 0));
    addPolyline(section, {{-300, -140, 0}, {-240, -140, 0}});
    addPolyline(section, {{-300, -180, 0}, {-300, -120, 0}});
    return saveDocument(*document, path);
}

// The red rectangle 100 × 50 at the origin and a line along the start of its bottom edge,
// for the edit palettes.
int writePaletteDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{0, 0, 0}, {100, 50}}, pf::Color(1, 0, 0));
    addPolyline(section, {{0, 0, 0}, {10, 0, 0}});
    return saveDocument(*document, path);
}

int writeAnnotationsDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{0, 0, 0}, {100, 50}}, pf::Color(1, 0, 0));
    for (const double y : {60.0, 80.0}) {
        auto dimension = std::make_shared<KRVStraightDimension>();
        const auto style = KRVStraightDimensionStyle::make();
        style->setDimension(dimension);
        dimension->setDimensionStyle(style);
        dimension->setSectionItem(section);
        dimension->setPoint0(KRVMakePoint(0, y));
        dimension->setPoint1(KRVMakePoint(60, y));
        dimension->setPoint2(KRVMakePoint(0, y + 10));
        dimension->setDistance(60);
        dimension->setAngle(0);
        addToSheet(section, dimension, pf::Color(0, 0, 0));
    }
    for (const auto& [y, text] : {std::pair{0.0, "A"}, std::pair{-50.0, "B"}}) {
        auto note = std::make_shared<KRVLeaderNote>();
        const auto style = std::make_shared<KRVLeaderNoteStyle>();
        style->setDimension(note);
        note->setDimensionStyle(style);
        note->setSectionItem(section);
        note->vertexes()->vertexes() = {{-120, y, 0}, {-100, y + 20, 0}, {-60, y + 20, 0}};
        note->setNumberString(QString::fromLatin1(text));
        note->setIsNumberString(true);
        addToSheet(section, note, pf::Color(0, 0, 0));
    }
    return saveDocument(*document, path);
}

int writeTransformDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    auto triangle = std::make_shared<KRVPolygon>();
    for (const KRVPoint p : {KRVPoint{70, -30, 0}, KRVPoint{100, -30, 0}, KRVPoint{85, 0, 0}})
        triangle->outLine()->appendPoint(p);
    triangle->outLine()->setIsPathClosed(true);
    addToSheet(section, triangle, pf::Color(0, 0, 0));
    return saveDocument(*document, path);
}

// The red rectangle of "write", a circle right of it, a line above it and below it a text
// area of two lines typed as in the program (no font named) in a black frame.
int writeConvertDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{80, -30, 0}, {60, 60}});
    addToSheet(section, circle, pf::Color(0, 0, 0));
    addPolyline(section, {{-40, 60, 0}, {40, 60, 0}});
    auto text = std::make_shared<KRVText>();
    text->setRectangle({{-60, -75, 0}, {60, 25}});
    text->setContents(QStringLiteral("Text\nto letters"));
    addToSheet(section, text, pf::Color(0, 0, 0));
    return saveDocument(*document, path);
}

// Three rectangles (the red one of writeDocument and two blue ones below it) and two circles
// right of them, for the search sheet.
int writeSearchDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    addRectangle(section, {{-60, -80, 0}, {30, 25}}, pf::Color(0, 0, 1));
    addRectangle(section, {{-20, -80, 0}, {30, 25}}, pf::Color(0, 0, 1));
    for (const double x : {80.0, 150.0}) {
        auto circle = std::make_shared<KRVCircle>();
        circle->setRectangle({{x, -30, 0}, {60, 60}});
        addToSheet(section, circle, pf::Color(0, 0, 0));
    }
    return saveDocument(*document, path);
}

int writeEditDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    auto triangle = std::make_shared<KRVPolygon>();
    triangle->outLine()->vertexes() = {{-55, -50, 0}, {-25, -50, 0}, {-40, -70, 0}};
    triangle->outLine()->setIsPathClosed(true);
    auto spline = std::make_shared<KRVSpline>();
    auto outline = std::make_shared<KRVCurves>();
    for (const KRVPoint p : {KRVPoint{5, -60, 0}, KRVPoint{25, -50, 0}, KRVPoint{45, -60, 0}})
        outline->appendAnchor(KRVAnchor::anchorWithPoint(p));
    outline->anchorAtIndex(1)->setControl1Point({17, -50, 0});
    outline->anchorAtIndex(1)->setControl2Point({33, -50, 0});
    spline->setOutCurve(outline);
    for (const std::shared_ptr<KRVShape>& shape :
         {std::shared_ptr<KRVShape>(triangle), std::shared_ptr<KRVShape>(spline)}) {
        addToSheet(section, shape, pf::Color(0, 0, 0));
    }
    return saveDocument(*document, path);
}

int writePlateDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    // A plate after the bore and the bolt holes were subtracted from it, without a fill.
    using tralm::test::circleCurves;
    auto plate = std::make_shared<KRVSpline>();
    plate->setOutCurve(circleCurves(-60, 0, 40));
    plate->setInsideCurves(KRVCurvesArray{circleCurves(-60, 0, 15), circleCurves(-85, -25, 3),
                                          circleCurves(-35, -25, 3), circleCurves(-35, 25, 3),
                                          circleCurves(-85, 25, 3)});
    addToSheet(section, plate, pf::Color(0, 0, 0));
    auto square = std::make_shared<KRVPolygon>();
    square->outLine()->vertexes() = {{20, -30, 0}, {80, -30, 0}, {80, 30, 0}, {20, 30, 0}};
    square->outLine()->setIsPathClosed(true);
    const auto cross = document->generalManager()->hatchManager()->hatchItemFromName(
        QStringLiteral("Cross-hatch"));
    if (!cross)
        return fail(QStringLiteral("the template has no hatch \"Cross-hatch\""));
    square->setHatchItem(cross);
    addToSheet(section, square, pf::Color(0, 0, 0));
    double y = -50;
    for (const QString& line :
         {QStringLiteral("Ø60"), QStringLiteral("4× Ø12 THRU"), QStringLiteral("≒ 5 €")}) {
        auto text = std::make_shared<KRVLetter>();
        text->setLine(line);
        text->setOrigin({-100, y -= 15, 0});
        addToSheet(section, text, pf::Color(0, 0, 0));
    }
    return saveDocument(*document, path);
}

int writeElementsDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    auto square = std::make_shared<KRVPolygon>();
    square->outLine()->vertexes() = {{-55, -70, 0}, {-35, -70, 0}, {-35, -50, 0}, {-55, -50, 0}};
    square->outLine()->setIsPathClosed(true);
    addToSheet(section, square, pf::Color(0, 0, 0));
    return saveDocument(*document, path);
}

int writeItemsDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    const auto general = document->generalManager();
    const auto widthManager = general->lineWidthManager();
    const auto dashManager = general->dashManager();
    const auto& widths = widthManager->items();
    const auto& dashes = dashManager->items();
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    const auto rectangle = section->shapes().back();
    rectangle->setLineWidthItem(widths[2]);
    rectangle->setDashItem(dashes[2]);
    return saveDocument(*document, path);
}

// An empty sheet whose document lists `count` line widths (0.1 mm, 0.2 mm, ...) in place of a
// new drawing's, the second of them current.
int writeWidthsDocument(const QString& path, int count)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    const auto widthManager = document->generalManager()->lineWidthManager();
    widthManager->items().clear();
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<KRVLineWidthItem>();
        item->setLineWidth(0.1 * (i + 1));
        item->setLineWidthCode(i + 1);
        widthManager->insertLineWidthItem(item, long(widthManager->items().size()));
    }
    widthManager->setCurrentIndex(1);
    return saveDocument(*document, path);
}

// Above the red rectangle: a straight dimension measuring (-50, 60) to (0, 60) with its line
// at y 70, and an open line from (20, 60) to (60, 60); below it, a part placing a square.
int writeExplodeDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    auto dimension = std::make_shared<KRVStraightDimension>();
    const auto style = KRVStraightDimensionStyle::make();
    style->setIsSupportLine1(true);
    style->setIsSupportLine2(true);
    style->setDimension(dimension);
    dimension->setDimensionStyle(style);
    dimension->setSectionItem(section);
    dimension->setPoint0(KRVMakePoint(-50, 60));
    dimension->setPoint1(KRVMakePoint(0, 60));
    dimension->setPoint2(KRVMakePoint(-50, 70));
    dimension->setDistance(50);
    dimension->setAngle(0);
    addToSheet(section, dimension, pf::Color(0, 0, 0));
    addPolyline(section, {{20, 60, 0}, {60, 60, 0}});

    auto square = std::make_shared<KRVRectangle>();
    square->setIsChild(true);
    square->setRectangle({{0, 0, 0}, {20, 20}});
    square->setStrokeColor(pf::Color(0, 0, 0));
    auto definition = std::make_shared<KRVPartItem>();
    definition->addShape(square);
    document->generalManager()->partItemManager()->addPartItem(definition);
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(definition);
    part->setPosition_x(-20);
    part->setPosition_y(-80);
    addToSheet(section, part, pf::Color(0, 0, 0));
    return saveDocument(*document, path);
}

int writePagedDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    const auto form = document->generalManager()->formItem();
    if (!form)
        return fail(QStringLiteral("the template has no paper form"));
    form->setSheetType(KRVFormItem::A3);
    form->setOrient(1);
    form->setNumOfWidth(2);
    form->setNumOfHeight(2);
    // Margins of an inch all round: two pages down cover the sheet's height.
    pf::PrintInfo settings;
    settings.setPaperSize(QSizeF(842, 595));
    settings.setTopMargin(72);
    settings.setBottomMargin(72);
    document->shouldChangePrintInfo(settings);
    const QSizeF paper = settings.paperSize();
    QTextStream out(stdout);
    out << "paper " << paper.width() << ' ' << paper.height() << '\n';
    // Page 1 is the top left one, and the pages go down each column first.
    const NSRect print = form->printRect();
    const double pageWidth = print.size.width / 2, pageHeight = print.size.height / 2;
    const pf::Color colors[] = {pf::Color(1, 0, 0), pf::Color(0, 0.8, 0), pf::Color(0, 0, 1),
                                pf::Color(1, 0, 1)};
    for (int page = 0; page < 4; ++page) {
        const int column = page / 2, row = page % 2;
        const NSPoint middle{print.origin.x + (column + 0.5) * pageWidth,
                             print.origin.y + (1.5 - row) * pageHeight};
        const KRVRect onSheet = section->convertRectToInnerFromDisplay(
            {{middle.x - pageWidth / 4, middle.y - pageHeight / 4, 0},
             {pageWidth / 2, pageHeight / 2}});
        addRectangle(section, onSheet, colors[page]);
        const QColor shown = colors[page].toQColor();
        out << "page " << shown.red() << ' ' << shown.green() << ' ' << shown.blue() << '\n';
    }
    return saveDocument(*document, path);
}

int writeLayersDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    const auto layers = document->generalManager()->layerManager();
    layers->items().clear();
    const std::pair<const char*, pf::Color> named[] = {{"A", pf::Color(0, 0, 1)},
                                                       {"B", pf::Color(0, 1, 0)}};
    for (const auto& [name, color] : named) {
        const auto layer = KRVLayerItem::makeWithName(QString::fromLatin1(name), layers);
        layer->setLayerColor(color);
        layers->items().push_back(layer);
    }
    layers->setCurrentLayerItemIndex(0);
    addRectangle(section, {{-60, -20, 0}, {40, 40}}, pf::Color(1, 0, 0));
    layers->setCurrentLayerItemIndex(1);
    addRectangle(section, {{20, -20, 0}, {40, 40}}, pf::Color(1, 1, 0));
    layers->setCurrentLayerItemIndex(0);
    return saveDocument(*document, path);
}

int writeStackedDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-75, -75, 0}, {100, 100}}, pf::Color(1, 0, 0));
    addRectangle(section, {{-25, -25, 0}, {100, 100}}, pf::Color(0, 0, 1));
    return saveDocument(*document, path);
}

int writeArrangeDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -20, 0}, {30, 40}}, pf::Color(1, 0, 0));
    addRectangle(section, {{-10, -40, 0}, {20, 20}}, pf::Color(0, 0, 1));
    addRectangle(section, {{30, 0, 0}, {25, 15}}, pf::Color(0, 0.6, 0));
    auto dimension = std::make_shared<KRVStraightDimension>();
    dimension->setSectionItem(section);
    // The style and text settings a dimension drawn in the window would take.
    document->generalManager()->setCurrentAttribute(*dimension);
    dimension->setPoint0({-60, 60, 0});
    dimension->setPoint1({0, 60, 0});
    dimension->setAngle(0);
    dimension->setDistance(60);
    dimension->setPoint2({-60, 70, 0});
    dimension->setShapeCondition(32);
    dimension->clearCacheValue();
    addToSheet(section, dimension, pf::Color(0, 0, 0));
    return saveDocument(*document, path);
}

std::shared_ptr<KRVDocument> openDocument(const QString& path)
{
    auto document = std::make_shared<KRVDocument>();
    QString error;
    if (!document->readFromURL(path, KRVDocument::plistBinaryTypeName(), error))
        return fail(error), nullptr;
    // The drawing is built when the document gets its window controller, as on opening.
    document->makeWindowControllers();
    if (!document->windowControllerDidLoadNib(*document->drawWindowController(), error))
        return fail(error), nullptr;
    return document;
}

// One shape as "read" prints it: the class, its bounds and what follows them.
void writeShape(QTextStream& out, const KRVShape& shape)
{
    const KRVRect r = shape.realBounds();
    out << shape.classNameForCoder() << ' ' << r.origin.x << ' ' << r.origin.y << ' '
        << r.size.width << ' ' << r.size.height;
    // A text area's text follows its bounds as one word: "text:" and the text
    // percent-encoded.
    if (const auto* text = dynamic_cast<const KRVText*>(&shape))
        out << " text:" << QUrl::toPercentEncoding(text->contents().string());
    if (const auto* letter = dynamic_cast<const KRVLetter*>(&shape))
        out << " text:" << QUrl::toPercentEncoding(letter->line());
    // A polygon's defining points follow its bounds.
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape))
        for (unsigned long i = 0; i < polygon->outLine()->count(); ++i) {
            const KRVPoint p = polygon->outLine()->pointAtIndex(i);
            out << ' ' << p.x << ' ' << p.y;
        }
    // An arc's centre, start and end; an ellipse arc's start and end angles.
    if (const auto* arc = dynamic_cast<const KRVArc*>(&shape))
        for (const KRVPoint p : {arc->centerOPoint(), arc->startOPoint(), arc->endOPoint()})
            out << ' ' << p.x << ' ' << p.y;
    if (const auto* ellipseArc = dynamic_cast<const KRVEllipseArc*>(&shape))
        out << ' ' << ellipseArc->startAngle() << ' ' << ellipseArc->endAngle();
    if (const auto* straight = dynamic_cast<const KRVStraightDimension*>(&shape))
        out << ' ' << straight->distance();
    if (const auto* radius = dynamic_cast<const KRVRadiusDimension*>(&shape))
        out << ' ' << radius->radius() << ' ' << radius->centerOPoint().x << ' '
            << radius->centerOPoint().y;
    if (const auto* note = dynamic_cast<const KRVLeaderNote*>(&shape)) {
        const KRVVertexes& leader = *note->vertexes();
        out << ' ' << leader.count();
        for (unsigned long i = 0; i < leader.count(); ++i)
            out << ' ' << leader.pointAtIndex(i).x << ' ' << leader.pointAtIndex(i).y;
        out << " text:" << QUrl::toPercentEncoding(note->numberString());
    }
    out << '\n';
}

int readDocument(const QString& path, bool withChildren)
{
    const auto document = openDocument(path);
    if (!document)
        return 1;
    const auto section =
        document->generalManager()->sectionManager()->sectionItemFromName(sheetName);
    if (!section)
        return fail(QStringLiteral("no sheet \"%1\"").arg(sheetName));
    QTextStream out(stdout);
    for (const auto& shape : section->shapes()) {
        writeShape(out, *shape);
        const auto* group = withChildren ? dynamic_cast<const KRVGroup*>(shape.get()) : nullptr;
        if (!group)
            continue;
        out << "children " << group->children().size() << '\n';
        for (const auto& child : group->children()) {
            out << "child ";
            writeShape(out, *child);
        }
    }
    return 0;
}

// The red rectangle of "write-palette"; below it the part items A (a green square) and B
// (a wider blue bar), a part of A at (-50, -50), a text area 40 × 20 at (0, -50) and a yellow
// PNG picture 20 × 10 at (60, -50).
int writePartsTextsDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{0, 0, 0}, {100, 50}}, pf::Color(1, 0, 0));
    const auto definition = [&](const QString& name, KRVSize size, const pf::Color& color) {
        auto bar = std::make_shared<KRVRectangle>();
        bar->setIsChild(true);
        bar->setRectangle({{0, 0, 0}, size});
        bar->setFillColor(color);
        bar->setStrokeColor(color);
        auto item = std::make_shared<KRVPartItem>();
        item->setPartName(name);
        item->addShape(bar);
        document->generalManager()->partItemManager()->addPartItem(item);
        return item;
    };
    const auto a = definition(QStringLiteral("A"), {15, 15}, pf::Color(0, 0.8, 0));
    definition(QStringLiteral("B"), {30, 15}, pf::Color(0, 0, 1));
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(a);
    part->setPosition_x(-50);
    part->setPosition_y(-50);
    addToSheet(section, part, pf::Color(0, 0, 0));

    auto text = std::make_shared<KRVText>();
    text->setRectangle({{0, -50, 0}, {40, 20}});
    text->setContents(QStringLiteral("note"));
    addToSheet(section, text, pf::Color(0, 0, 0));

    QImage raster(20, 10, QImage::Format_RGB32);
    raster.fill(Qt::yellow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    raster.save(&buffer, "PNG");
    auto image = std::make_shared<KRVImage>();
    QString error;
    if (!image->setImageData(png, error))
        return fail(error);
    image->setRectangle({{60, -50, 0}, {20, 10}});
    addToSheet(section, image, pf::Color(0, 0, 0));
    return saveDocument(*document, path);
}

// The red rectangle and two green parts, a small and a large one, for dragging by a corner.
int writeSmallPartsDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{0, 0, 0}, {100, 50}}, pf::Color(1, 0, 0));
    const pf::Color green(0, 0.8, 0);
    for (const auto& [name, size, at] :
         {std::tuple{"small", KRVSize{4, 3}, KRVPoint{-30, -30, 0}},
          std::tuple{"large", KRVSize{32, 24}, KRVPoint{20, -60, 0}}}) {
        auto bar = std::make_shared<KRVRectangle>();
        bar->setIsChild(true);
        bar->setRectangle({{0, 0, 0}, size});
        bar->setFillColor(green);
        bar->setStrokeColor(green);
        auto item = std::make_shared<KRVPartItem>();
        item->setPartName(QString::fromLatin1(name));
        item->addShape(bar);
        document->generalManager()->partItemManager()->addPartItem(item);
        auto part = std::make_shared<KRVPart>();
        part->setPartItem(item);
        part->setPosition_x(at.x);
        part->setPosition_y(at.y);
        addToSheet(section, part, green);
    }
    return saveDocument(*document, path);
}

// Opens the file and prints what the printer makes of its managers and its sheet, numbers
// in full.
int printSheet(
    const QString& path,
    const std::function<void(const KRVGeneralManager&, const KRVSectionItem&, QTextStream&)>& print)
{
    const auto document = openDocument(path);
    if (!document)
        return 1;
    const auto general = document->generalManager();
    const auto section = general->sectionManager()->sectionItemFromName(sheetName);
    if (!section)
        return fail(QStringLiteral("no sheet \"%1\"").arg(sheetName));
    QTextStream out(stdout);
    out.setRealNumberPrecision(17);
    print(*general, *section, out);
    return 0;
}

// Prints the sheet as "read" does, and after each part "item NAME", after each text area
// "frame X Y WIDTH HEIGHT", after each image "fraction F".
int readPartsTextsDocument(const QString& path)
{
    return printSheet(
        path, [](const KRVGeneralManager&, const KRVSectionItem& section, QTextStream& out) {
            for (const auto& shape : section.shapes()) {
                writeShape(out, *shape);
                if (const auto* part = dynamic_cast<const KRVPart*>(shape.get()))
                    out << "item " << part->itemName() << '\n';
                if (const auto* text = dynamic_cast<const KRVText*>(shape.get())) {
                    const KRVRect r = text->rectangle();
                    out << "frame " << r.origin.x << ' ' << r.origin.y << ' ' << r.size.width << ' '
                        << r.size.height << '\n';
                }
                if (const auto* image = dynamic_cast<const KRVImage*>(shape.get()))
                    out << "fraction " << image->fraction() << '\n';
            }
        });
}

// Each shape of the sheet: "CLASS HOLES", the holes of a polygon or a spline, and with the
// area "CLASS HOLES AREA".
int readHolesDocument(const QString& path, bool withArea)
{
    return printSheet(path, [withArea](const KRVGeneralManager&, const KRVSectionItem& section,
                                       QTextStream& out) {
        for (const auto& shape : section.shapes()) {
            std::size_t holes = 0;
            if (const auto* polygon = dynamic_cast<const KRVPolygon*>(shape.get()))
                holes = polygon->hasInside() ? polygon->insideLines()->size() : 0;
            else if (const auto* spline = dynamic_cast<const KRVSpline*>(shape.get()))
                holes = spline->insideCurves().size();
            out << shape->classNameForCoder() << ' ' << holes;
            if (withArea)
                out << ' ' << shape->areaOfShape();
            out << '\n';
        }
    });
}

// The sheet's scale factor, then each shape's class and, for a polygon, whether its outline
// is closed.
int readClosedDocument(const QString& path)
{
    return printSheet(
        path, [](const KRVGeneralManager&, const KRVSectionItem& section, QTextStream& out) {
            out << "scale " << section.scaleFactor() << '\n';
            for (const auto& shape : section.shapes()) {
                out << shape->classNameForCoder();
                if (const auto* polygon = dynamic_cast<const KRVPolygon*>(shape.get()))
                    out << ' ' << (polygon->outLine()->isPathClosed() ? 1 : 0);
                out << '\n';
            }
        });
}

int readLayersDocument(const QString& path)
{
    return printSheet(path, [](const KRVGeneralManager& general, const KRVSectionItem& section,
                               QTextStream& out) {
        for (const auto& layer : general.layerManager()->items())
            out << "layer " << layer->layerName() << ' ' << layer->gvFlags() << '\n';
        for (const auto& shape : section.shapes()) {
            const NSSize offset = shape->shadowValue()->shadowSize();
            out << "shape " << shape->layerName() << ' ' << int(shape->hasShadow()) << ' '
                << offset.width << ' ' << offset.height << '\n';
        }
    });
}

// Where an item stands in its manager's list; -1 for none.
template <class Item>
long indexOfItem(const std::vector<std::shared_ptr<Item>>& items, const std::shared_ptr<Item>& item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    return item && found != items.end() ? long(found - items.begin()) : -1;
}

int readItemsDocument(const QString& path)
{
    return printSheet(path, [](const KRVGeneralManager& general, const KRVSectionItem& section,
                               QTextStream& out) {
        const auto& widths = general.lineWidthManager()->items();
        const auto& dashes = general.dashManager()->items();
        for (std::size_t i = 0; i < widths.size(); ++i)
            out << "width " << i << ' ' << widths[i]->lineWidth() << '\n';
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            out << "dash " << i << ' ' << dashes[i]->segment();
            for (int k = 0; k < KRVDashItem::lengthCount; ++k)
                out << ' ' << dashes[i]->dashLength(k);
            out << '\n';
        }
        for (const auto& shape : section.shapes())
            out << "shape " << indexOfItem(widths, shape->lineWidthItem()) << ' '
                << indexOfItem(dashes, shape->dashItem()) << '\n';
    });
}

// Prints every part item ("item NAME COUNT" and its shapes' classes), then every sheet
// ("section NAME ORIGIN_X ORIGIN_Y") with the part items its parts place ("part NAME").
int readPartsDocument(const QString& path)
{
    const auto document = openDocument(path);
    if (!document)
        return 1;
    QTextStream out(stdout);
    for (const auto& item : document->generalManager()->partItemManager()->items()) {
        out << "item " << item->partName() << ' ' << item->shapes().size();
        for (const auto& shape : item->shapes())
            out << ' ' << shape->classNameForCoder();
        out << '\n';
    }
    for (const auto& section : document->generalManager()->sectionManager()->items()) {
        out << "section " << section->sectionName() << ' ' << section->originPoint().x << ' '
            << section->originPoint().y << '\n';
        for (const auto& shape : section->shapes())
            if (const auto* part = dynamic_cast<const KRVPart*>(shape.get()))
                out << "part " << part->itemName() << '\n';
    }
    return 0;
}

int writeInspectorDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    addPolyline(section, {{70, 0, 0}, {120, 0, 0}});
    return saveDocument(*document, path);
}

int writeGridDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    // Light enough to read as paper, not ink, on the screen.
    KRVGrid& grid = *section->tabViewItem()->grid();
    grid.setShowGrid(true);
    grid.setSpacing(10);
    grid.setGridColor(pf::Color(0.85, 0.85, 0.85));
    return saveDocument(*document, path);
}

// A new drawing as the template makes it, holding one unfilled rectangle outlined in red: the
// line widths, dashes and hatches it offers are the template's own.
int writeNewRectangleDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{-60, -40, 0}, {120, 80}});
    addToSheet(section, rectangle, pf::Color(1, 0, 0));
    return saveDocument(*document, path);
}

// Each shape of the sheet: "CLASS WIDTH DASH HATCH SHADOW", the width in millimetres, the
// dash and hatch by name ("-" for none, names percent-encoded), the shadow "on LENGTH" or "off".
int readStyleDocument(const QString& path)
{
    return printSheet(path, [](const KRVGeneralManager&, const KRVSectionItem& section,
                               QTextStream& out) {
        const auto name = [](const QString& text) {
            return text.isEmpty() ? QByteArray("-") : QUrl::toPercentEncoding(text);
        };
        for (const auto& shape : section.shapes()) {
            out << shape->classNameForCoder() << ' ';
            if (const auto width = shape->lineWidthItem())
                out << width->lineWidth();
            else
                out << '-';
            out << ' ' << name(shape->dashItem() ? shape->dashItem()->dashItemName() : QString())
                << ' ' << name(shape->hatchItem() ? shape->hatchItem()->hatchName() : QString());
            const auto shadow = shape->shadowValue();
            if (shape->hasShadow() && shadow)
                out << " on "
                    << std::hypot(shadow->shadowSize().width, shadow->shadowSize().height);
            else
                out << " off";
            out << '\n';
        }
    });
}

int readFillsDocument(const QString& path)
{
    return printSheet(path, [](const KRVGeneralManager& general, const KRVSectionItem& section,
                               QTextStream& out) {
        const auto& dashes = general.dashManager()->items();
        for (const auto& shape : section.shapes()) {
            const KRVFill fill = shape->fillColor();
            const pf::Color* color = std::get_if<pf::Color>(&fill);
            out << shape->classNameForCoder() << ' '
                << (color ? color->colorString().remove(QLatin1Char(' ')) : QStringLiteral("none"))
                << ' ' << indexOfItem(dashes, shape->dashItem()) << '\n';
        }
    });
}

int readMarksDocument(const QString& path)
{
    return printSheet(path, [](const KRVGeneralManager&, const KRVSectionItem& section,
                               QTextStream& out) {
        for (const auto& shape : section.shapes()) {
            if (const auto* letter = dynamic_cast<const KRVLetter*>(shape.get()))
                out << "KRVLetter " << letter->origin().x << ' ' << letter->origin().y << ' '
                    << QUrl::toPercentEncoding(letter->line()) << '\n';
            else if (const auto* marker = dynamic_cast<const KRVMarker*>(shape.get()))
                out << "KRVMarker " << marker->centerOPoint().x << ' ' << marker->centerOPoint().y
                    << ' ' << marker->markerCode() << ' ' << marker->markerScale() << '\n';
        }
    });
}

// A drawing holding the hatches "cross" and "dots" (in place of a new drawing's), for the
// hatch sheet to import from.
int writeHatchesDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    const auto hatches = document->generalManager()->hatchManager();
    hatches->items().clear();
    for (const char* name : {"cross", "dots"}) {
        auto item = KRVHatchItem::make();
        item->setHatchName(QString::fromLatin1(name));
        item->setManager(hatches);
        hatches->addHatchItem(item);
    }
    return saveDocument(*document, path);
}

// The hatch names of the drawing, the number of its styles, and the hatch each shape of the
// sheet names ("-" for none).
int readHatchesDocument(const QString& path)
{
    return printSheet(path, [](const KRVGeneralManager& general, const KRVSectionItem& section,
                               QTextStream& out) {
        for (const auto& item : general.hatchManager()->items())
            out << "hatch " << item->hatchName() << '\n';
        out << "styles " << general.styleManager()->stylesCount() << '\n';
        for (const auto& shape : section.shapes())
            out << "shape "
                << (shape->hatchItem() ? shape->hatchItem()->hatchName() : QStringLiteral("-"))
                << '\n';
    });
}

// Every hatch with the number of its parts ("hatch NAME PARTS"), then each shape of the sheet:
// a group as "group MEMBERS" followed by its members, each "member CLASS X Y WIDTH HEIGHT
// ANGLE LAYER HATCH" (the bounds, a rect's turn in degrees, 0 for other shapes, and "-" for
// no hatch), any other shape as "shape CLASS". Names are percent-encoded.
int readHatchedGroupsDocument(const QString& path)
{
    return printSheet(path, [](const KRVGeneralManager& general, const KRVSectionItem& section,
                               QTextStream& out) {
        const auto name = [](const QString& text) { return QUrl::toPercentEncoding(text); };
        for (const auto& item : general.hatchManager()->items())
            out << "hatch " << name(item->hatchName()) << ' ' << item->hatchParts().size() << '\n';
        for (const auto& shape : section.shapes()) {
            const auto* group = dynamic_cast<const KRVGroup*>(shape.get());
            if (!group) {
                out << "shape " << shape->classNameForCoder() << '\n';
                continue;
            }
            out << "group " << group->children().size() << '\n';
            for (const auto& child : group->children()) {
                const KRVRect r = child->realBounds();
                const auto* rect = dynamic_cast<const KRVRectangle*>(child.get());
                out << "member " << child->classNameForCoder() << ' ' << r.origin.x << ' '
                    << r.origin.y << ' ' << r.size.width << ' ' << r.size.height << ' '
                    << (rect ? rect->rotationAngle() : 0.0) << ' ' << name(child->layerName())
                    << ' '
                    << (child->hatchItem() ? name(child->hatchItem()->hatchName())
                                           : QByteArray("-"))
                    << '\n';
            }
        }
    });
}

int readPathsDocument(const QString& path)
{
    return printSheet(
        path, [](const KRVGeneralManager&, const KRVSectionItem& section, QTextStream& out) {
            const auto write = [&out](KRVPoint p) { out << ' ' << p.x << ' ' << p.y; };
            for (const auto& shape : section.shapes()) {
                if (const auto* polygon = dynamic_cast<const KRVPolygon*>(shape.get())) {
                    const KRVVertexes& outline = *polygon->outLine();
                    out << "KRVPolygon " << int(outline.isPathClosed()) << ' ' << outline.count();
                    for (unsigned long i = 0; i < outline.count(); ++i)
                        write(outline.pointAtIndex(i));
                    out << '\n';
                } else if (const auto* spline = dynamic_cast<const KRVSpline*>(shape.get())) {
                    const auto outline = spline->outCurve();
                    out << "KRVSpline " << int(outline->isPathClosed()) << ' '
                        << int(outline->isSmoothEnd()) << ' ' << outline->count();
                    for (unsigned long i = 0; i < outline->count(); ++i) {
                        const auto anchor = outline->anchorAtIndex(i);
                        write(anchor->curveToPoint());
                        write(anchor->control1Point());
                        write(anchor->control2Point());
                    }
                    out << '\n';
                }
            }
        });
}

int readTextsDocument(const QString& path)
{
    return printSheet(path, [](const KRVGeneralManager& general, const KRVSectionItem& section,
                               QTextStream& out) {
        for (const auto& sheet : general.sectionManager()->items())
            out << "sheet " << sheet->sectionName() << '\n';
        for (const auto& shape : section.shapes()) {
            const auto* dimension = dynamic_cast<const KRVStraightDimension*>(shape.get());
            const auto style = dimension ? dimension->styleAs<KRVDimensionStyle>() : nullptr;
            if (!style || !style->numberFormatter())
                continue;
            out << "dimension " << style->numberFormatter()->positiveFormat() << ' '
                << dimension->fontPoint() << '\n';
        }
    });
}

int readAnnotationsDocument(const QString& path)
{
    return printSheet(path, [](const KRVGeneralManager& general, const KRVSectionItem& section,
                               QTextStream& out) {
        for (const auto& shape : section.shapes()) {
            const auto* dimension = dynamic_cast<const KRVStraightDimension*>(shape.get());
            if (const auto style = dimension ? dimension->styleAs<KRVDimensionStyle>() : nullptr)
                out << "dimension " << style->space1Value() << '\n';
            if (const auto* note = dynamic_cast<const KRVLeaderNote*>(shape.get()))
                out << "note " << QUrl::toPercentEncoding(note->numberString()) << '\n';
        }
        const auto presets = general.valuesInAdvanceManager();
        for (const QVariant& text :
             presets->storageDic().value(KRVValuesInAdvanceManager::userKeyOfValueType(1)))
            out << "listed " << QUrl::toPercentEncoding(text.toString()) << '\n';
    });
}

int writeSectionsDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    addRectangle(section, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    const std::shared_ptr<KRVSectionManager> sections =
        document->generalManager()->sectionManager();
    const std::shared_ptr<KRVSectionItem> second = KRVSectionItem::makeWithSectionManager(sections);
    second->setSectionName(QStringLiteral("section2"));
    second->setOriginPoint(section->originPoint());
    sections->addSectionItemWithTab(second);
    addRectangle(second, {{80, -40, 0}, {40, 30}}, pf::Color(0, 0, 1));
    // The window opens on the layout, where both sheets show.
    document->drawWindowController()->setCurrentTabViewItem(
        sections->layoutSectionItem()->tabViewItem());
    return saveDocument(*document, path);
}

int writeLayoutDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = newDocument(section);
    if (!document)
        return 1;
    const std::shared_ptr<KRVSectionItem> layout =
        document->generalManager()->sectionManager()->layoutSectionItem();
    addRectangle(layout, {{-60, -40, 0}, {120, 80}}, pf::Color(1, 0, 0));
    document->drawWindowController()->setCurrentTabViewItem(layout->tabViewItem());
    return saveDocument(*document, path);
}

// A flange as the user makes it: a plate whose corners Add Edge has rounded (arcs flattened
// into chords within 0.1 mm), less a bore in its middle and four bolt holes at its corners,
// each taken away in turn with Subtract in the sheet's view (the hole selected first, then
// the plate). The result, a spline with five holes, outlined in the colour. The sheet's view
// must have been made (flangeDocument).
std::shared_ptr<KRVShape> addFlange(const std::shared_ptr<KRVSectionItem>& section, KRVRect plate,
                                    double cornerRadius, double boreRadius, double holeRadius,
                                    KRVSize holesApart, const pf::Color& color)
{
    auto outline = std::make_shared<KRVVertexes>();
    outline->vertexes() = tralm::test::roundedPlateOutline(plate, cornerRadius);
    if (outline->vertexes().empty())
        return nullptr;
    outline->setIsPathClosed(true);
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(outline);
    addToSheet(section, polygon, color);
    std::shared_ptr<KRVShape> flange = polygon;

    const KRVPoint middle{plate.origin.x + plate.size.width / 2,
                          plate.origin.y + plate.size.height / 2, 0};
    std::vector<std::pair<KRVPoint, double>> holes{{middle, boreRadius}};
    for (const double sx : {-0.5, 0.5})
        for (const double sy : {-0.5, 0.5})
            holes.push_back(
                {{middle.x + sx * holesApart.width, middle.y + sy * holesApart.height, 0},
                 holeRadius});
    KRVDrawingView* view = section->tabViewItem()->graphicView();
    for (const auto& [centre, radius] : holes) {
        auto hole = std::make_shared<KRVCircle>();
        hole->setRectangle({{centre.x - radius, centre.y - radius, 0}, {2 * radius, 2 * radius}});
        addToSheet(section, hole, color);
        view->selectManager()->replaceSelectedShapes({hole, flange});
        KRVSubtractOperationCommand subtract;
        subtract.actionCommandWithEvent(nullptr, view);
        const auto made = view->selectManager()->selectedShapes();
        if (!made || made->size() != 1)
            return nullptr;
        flange = made->front();
    }
    view->selectManager()->replaceSelectedShapes({});
    return flange;
}

// A new document whose window, and with it the view of its sheet, has been made.
std::shared_ptr<KRVDocument> flangeDocument(std::shared_ptr<KRVSectionItem>& section)
{
    const auto document = newDocument(section);
    if (!document)
        return nullptr;
    document->drawWindowController()->window();
    section = document->generalManager()->sectionManager()->sectionItemFromName(sheetName);
    document->drawWindowController()->setCurrentTabViewItem(section->tabViewItem());
    return document;
}

// One flange in red: a plate 200 × 120 about the sheet's origin, its corners rounded to 10, a
// bore of 60 and bolt holes of 18 on a pitch of 160 × 80.
int writeFlangeDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = flangeDocument(section);
    if (!document)
        return 1;
    if (!addFlange(section, {{-100, -60, 0}, {200, 120}}, 10, 30, 9, {160, 80}, pf::Color(1, 0, 0)))
        return fail(QStringLiteral("the holes could not be taken from the plate"));
    return saveDocument(*document, path);
}

// Three flanges of 80 × 50 side by side (corners 5, bore 20, bolt holes 6 on 60 × 30) and,
// below them, a group of two washers (circles); all in red.
int writeFlangesDocument(const QString& path)
{
    std::shared_ptr<KRVSectionItem> section;
    const auto document = flangeDocument(section);
    if (!document)
        return 1;
    for (const double x : {-135, -40, 55})
        if (!addFlange(section, {{x, -20, 0}, {80, 50}}, 5, 10, 3, {60, 30}, pf::Color(1, 0, 0)))
            return fail(QStringLiteral("the holes could not be taken from a plate"));
    auto washers = std::make_shared<KRVGroup>();
    for (const double x : {-20, 5}) {
        auto washer = std::make_shared<KRVCircle>();
        washer->setRectangle({{x, -70, 0}, {15, 15}});
        washer->setStrokeColor(pf::Color(1, 0, 0));
        washer->makeRealBounds();
        washers->addChild(washer);
    }
    addToSheet(section, washers, pf::Color(1, 0, 0));
    return saveDocument(*document, path);
}

int readSxfFile(const QString& path)
{
    const sxf::Form form = path.endsWith(QLatin1String(".p21"), Qt::CaseInsensitive)
                               ? sxf::Form::Part21
                               : sxf::Form::SFC;
    sxf::Reader reader;
    sxf::Header header;
    if (const auto error = reader.open(QFile::encodeName(path).toStdString(), form, header))
        return fail(QString::fromStdString(error->text()));
    QTextStream out(stdout);
    out << "author " << QString::fromStdString(header.author) << '\n';
    out << "organization " << QString::fromStdString(header.organization) << '\n';
    out << "translator " << QString::fromStdString(header.translator) << '\n';
    const auto features = [&] {
        std::map<std::string, int> counts;
        while (auto feature = reader.readNextFeature().record)
            ++counts[feature->name];
        for (const auto& [name, count] : counts)
            out << "  " << QString::fromStdString(name) << ' ' << count << '\n';
    };
    while (auto record = reader.readAssembly(sxf::AssemblyType::Figure).record) {
        out << "figure " << std::get<Sfigorg_StructDF>(*record).name << '\n';
        features();
    }
    while (reader.readAssembly(sxf::AssemblyType::Sheet).record) {
        out << "sheet\n";
        features();
    }
    return 0;
}

int storeToolbarItems(const QString& identifiers)
{
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    QVariantList shown;
    for (const QString& identifier : identifiers.split(QLatin1Char(',')))
        shown.append(identifier);
    defaults.setObject(shown, KRVDocumentToolbar::shownItemIdentifiersKey());
    return defaults.synchronize() ? 0 : fail(QStringLiteral("the settings were not written"));
}

int storeShortCut(const QString& assignment)
{
    const qsizetype at = assignment.indexOf(QLatin1Char('='));
    if (at <= 0 || at + 1 >= assignment.size())
        return fail(QStringLiteral("a short-cut is COMMAND=KEY"));
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("shortCutKeys");
    const QVariant stored = defaults.objectForKey(key);
    QVariantList table =
        (stored.isValid() ? stored : defaults.registeredObjectForKey(key)).toList();
    table.append(QVariantMap{{QStringLiteral("commandName"), assignment.left(at)},
                             {QStringLiteral("shortCutKey"), assignment.mid(at + 1)}});
    defaults.setObject(table, key);
    return defaults.synchronize() ? 0 : fail(QStringLiteral("the settings were not written"));
}

int printSetting(const QString& key)
{
    const QVariant value = pf::UserDefaults::standardUserDefaults().objectForKey(key);
    if (!value.isValid())
        return fail(QStringLiteral("no setting %1").arg(key));
    // Wrapped in a list: a bare string or number is no JSON document of its own.
    const QByteArray json = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson();
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    return 0;
}

// Stores three gradients as the application's list in the settings (grey, orange-to-blue at
// 45 degrees, green-to-magenta radial) and writes their archive arrays to the path as a
// binary property list.
int storeGradients(const QString& path)
{
    KRVGradientManager gradients;
    const struct {
        pf::Color from, to;
        unsigned long type;
        double angle;
    } made[] = {
        {pf::Color(0, 0, 0), pf::Color(1, 1, 1), KRVGradient::Linear, 0},
        {pf::Color(1, 0.5, 0), pf::Color(0, 0.5, 1), KRVGradient::Linear, 45},
        {pf::Color(0, 1, 0), pf::Color(1, 0, 1), KRVGradient::Radial, 0},
    };
    QVariantList arrays;
    for (const auto& entry : made) {
        auto gradient = KRVGradient::make();
        gradient->setStops({{entry.from, 0, 0.5}, {entry.to, 1, 0.5}});
        gradient->setGradientType(entry.type);
        gradient->setLinerAngle(entry.angle);
        gradient->setManager(&gradients);
        gradients.addGradient(gradient);
        arrays.append(QVariant(gradient->arrayOfArchiveGradient()));
    }
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    gradients.recordGradientManagerToPlistName(QStringLiteral("gradientList"), defaults);
    if (!defaults.synchronize())
        return fail(QStringLiteral("the settings were not written"));
    QString error;
    const QByteArray data = pf::PropertyList::write(arrays, pf::PropertyListFormat::Binary, error);
    QFile file(path);
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return fail(QStringLiteral("cannot write %1 %2").arg(path, error));
    return 0;
}

int renderDocument(const QString& path, const QString& out)
{
    const auto document = openDocument(path);
    if (!document)
        return 1;
    const auto general = document->generalManager();
    const auto section = general->sectionManager()->sectionItemFromName(sheetName);
    const auto form = general->formItem();
    if (!section || !form)
        return fail(QStringLiteral("no sheet \"%1\" or no paper").arg(sheetName));
    KRVRenderingView view({{0, 0}, {100, 100}}, document);
    QString error;
    const QByteArray tiff =
        view.bitmapImageRepWithSectionItem(section, form->paperRectInDisplay(), error);
    const QImage picture = QImage::fromData(tiff);
    if (picture.isNull())
        return fail(error.isEmpty() ? QStringLiteral("the sheet was not drawn") : error);
    if (!picture.convertToFormat(QImage::Format_RGB888).save(out, "PPM"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tralm"));
    QApplication::setOrganizationName(QStringLiteral("Tralm"));
    // Each mode that takes one file; "render" takes two. One row a mode keeps additions apart.
    const std::vector<std::pair<const char*, std::function<int(const QString&)>>> modes{
        {"write", writeDocument},
        {"write-two", writeTwoRectanglesDocument},
        {"write-room", writeRoomDocument},
        {"write-lines", writeLinesDocument},
        {"write-picks", writePicksDocument},
        {"write-transform", writeTransformDocument},
        {"write-edit", writeEditDocument},
        {"write-convert", writeConvertDocument},
        {"write-search", writeSearchDocument},
        {"write-elements", writeElementsDocument},
        {"write-pages", writePagedDocument},
        {"write-layers", writeLayersDocument},
        {"write-stacked", writeStackedDocument},
        {"write-items", writeItemsDocument},
        {"write-presets", writePresetsDocument},
        {"write-arrange", writeArrangeDocument},
        {"write-explode", writeExplodeDocument},
        {"write-palette", writePaletteDocument},
        {"write-three-widths", [](const QString& path) { return writeWidthsDocument(path, 3); }},
        {"write-five-widths", [](const QString& path) { return writeWidthsDocument(path, 5); }},
        {"write-inspector", writeInspectorDocument},
        {"write-grid", writeGridDocument},
        {"write-parts-texts", writePartsTextsDocument},
        {"write-small-parts", writeSmallPartsDocument},
        {"read-parts-texts", readPartsTextsDocument},
        {"read", [](const QString& path) { return readDocument(path, false); }},
        {"read-groups", [](const QString& path) { return readDocument(path, true); }},
        {"read-layers", readLayersDocument},
        {"read-items", readItemsDocument},
        {"read-parts", readPartsDocument},
        {"write-hatches", writeHatchesDocument},
        {"read-hatches", readHatchesDocument},
        {"read-hatched-groups", readHatchedGroupsDocument},
        {"read-paths", readPathsDocument},
        {"read-holes", [](const QString& path) { return readHolesDocument(path, false); }},
        {"read-areas", [](const QString& path) { return readHolesDocument(path, true); }},
        {"read-closed", readClosedDocument},
        {"read-texts", readTextsDocument},
        {"read-fills", readFillsDocument},
        {"write-new-rectangle", writeNewRectangleDocument},
        {"read-style", readStyleDocument},
        {"read-marks", readMarksDocument},
        {"write-annotations", writeAnnotationsDocument},
        {"read-annotations", readAnnotationsDocument},
        {"toolbar", storeToolbarItems},
        {"shortcut", storeShortCut},
        {"setting", printSetting},
        {"gradients", storeGradients},
        {"write-sections", writeSectionsDocument},
        {"write-layout", writeLayoutDocument},
        {"write-plate", writePlateDocument},
        {"write-flange", writeFlangeDocument},
        {"write-flanges", writeFlangesDocument},
        {"read-sxf", readSxfFile},
    };
    if (argc != 3 && argc != 4) {
        QStringList names;
        for (const auto& [name, run] : modes)
            names << QString::fromLatin1(name);
        return fail(QStringLiteral("usage: %1 %2 FILE | render FILE OUT")
                        .arg(QString::fromLocal8Bit(argv[0]), names.join(QLatin1Char('|'))));
    }
    KRVAppDelegate::sharedAppDelegate().applicationWillFinishLaunching();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    for (const auto& [name, run] : modes)
        if (mode == QLatin1String(name) && argc == 3)
            return run(path);
    if (mode == QLatin1String("render") && argc == 4)
        return renderDocument(path, QString::fromLocal8Bit(argv[3]));
    return fail(QStringLiteral("unknown mode %1").arg(mode));
}
