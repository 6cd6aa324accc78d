/*
 * Builds a document whose first sheet holds plain shapes, texts, dimensions, a group, a part and
 * the results of subtractions, each with fixed sizes and places. Small helpers make the shapes;
 * everyShapeKind sets their values, gives them a layer and bounds, and adds them to the sheet in
 * one go. It then calls subtracted for both boolean engines, which works through the sheet's view
 * and selection, so the window must be built first. The switches are changed last, when the
 * boolean results are on the sheet as well.
 */
#pragma once

// A drawing of every kind of shape, for tests that save and open drawings in both forms.

#include "DocumentFileSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDiameterDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "boolean/KRVSubtractOperationCommand.h"
#include "curves/KRVVertexes.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPicture.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "support/UserDefaultsGuard.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// The sheet is looked up by the name "section1", so the helpers here need a document that still
// has a sheet of that name.
inline std::shared_ptr<KRVSectionItem> firstSheet(const KRVDocument& document)
{
    return document.generalManager()->sectionManager()->sectionItemFromName(
        QStringLiteral("section1"));
}

// The corners are given once each: the path is marked closed, so the first point is not repeated
// at the end.
inline std::shared_ptr<KRVPolygon> closedPolygon(std::vector<KRVPoint> points)
{
    auto line = std::make_shared<KRVVertexes>();
    line->vertexes() = std::move(points);
    line->setIsPathClosed(true);
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(line);
    return polygon;
}

// Corners run from (x, y) along y first: square(0, 0, 10) gives (0, 0), (0, 10), (10, 10), (10,
// 0).
inline std::shared_ptr<KRVPolygon> square(double x, double y, double side)
{
    return closedPolygon({{x, y, 0}, {x, y + side, 0}, {x + side, y + side, 0}, {x + side, y, 0}});
}

template <class Shape> std::shared_ptr<Shape> boxed(KRVRect rect)
{
    auto shape = std::make_shared<Shape>();
    shape->setRectangle(rect);
    return shape;
}

// Style is named at the call and Kind is deduced from the argument. Style and shape are told of
// each other, and each shape gets a style of its own, so no two dimensions of the drawing share
// one.
template <class Style, class Kind> std::shared_ptr<Kind> withStyle(std::shared_ptr<Kind> shape)
{
    auto style = std::make_shared<Style>();
    style->setDimension(shape);
    shape->setDimensionStyle(style);
    return shape;
}

// The second shape less the first, by the engine "defaultGLOperation" chooses, as the
// Subtract command leaves it on the sheet: the results, selected.
inline ShapeList subtracted(KRVDocument& document, bool outlineEngine,
                            std::shared_ptr<KRVShape> cutter, std::shared_ptr<KRVShape> plate)
{
    // Made before the preference is written, so that it spans the change and the command that
    // follows.
    const tralm::test::UserDefaultsGuard preferences;
    pf::UserDefaults::standardUserDefaults().setObject(outlineEngine,
                                                       QStringLiteral("defaultGLOperation"));
    const auto section = firstSheet(document);
    const auto layer =
        document.generalManager()->layerManager()->layerItemFromName(QStringLiteral("0"));
    for (const auto& shape : {cutter, plate}) {
        shape->setLayerItem(layer);
        shape->setSectionItem(section);
        shape->makeRealBounds();
    }
    section->addShapes({cutter, plate});
    KRVDrawingView* view = section->tabViewItem()->graphicView();
    // The order matters: cutter first, plate second, as the command takes the first from the
    // second. The view comes with the window, which everyShapeKind builds before its first call.
    view->selectManager()->replaceSelectedShapes({cutter, plate});
    KRVSubtractOperationCommand command;
    command.actionCommandWithEvent(nullptr, view);
    // No selection gives an empty list, which the count check in everyShapeKind then shows.
    return view->selectManager()->selectedShapes().value_or(ShapeList());
}

// A drawing of every kind of shape: plain ones, texts, the dimension kinds, a group, a part
// and what both boolean engines make (polygons and splines with holes). Some shapes have
// their switches changed the way the palettes and the shadow panel change them.
inline std::shared_ptr<KRVDocument> everyShapeKind()
{
    auto document = openedDocument();
    // The window builds the sheets' views, in which the boolean commands run.
    document->drawWindowController()->window();
    const auto general = document->generalManager();
    const auto section = firstSheet(*document);
    const auto layer = general->layerManager()->layerItemFromName(QStringLiteral("0"));

    ShapeList shapes;
    auto rounded = boxed<KRVRectangle>({{0, 0, 0}, {40, 20}});
    rounded->setRadiusOfX(3);
    rounded->setRadiusOfY(3);
    shapes.push_back(rounded);
    shapes.push_back(boxed<KRVCircle>({{50, 0, 0}, {10, 10}}));
    auto ellipseArc = boxed<KRVEllipseArc>({{70, 0, 0}, {20, 10}});
    ellipseArc->setStartAngle(30);
    ellipseArc->setEndAngle(200);
    shapes.push_back(ellipseArc);
    auto image = boxed<KRVImage>({{100, 0, 0}, {20, 10}});
    QImage raster(4, 2, QImage::Format_RGB32);
    raster.fill(Qt::blue);
    QString error;
    image->setImage(KRVPicture::pictureWithImage(raster, error));
    shapes.push_back(image);
    auto marker = std::make_shared<KRVMarker>();
    marker->setCenterOPoint({130, 5, 0});
    marker->setMarkerCode(1);
    marker->setMarkerScale(1);
    shapes.push_back(marker);
    // Start and end both lie 5 from the centre (150, 5), one along x and one along y, so the three
    // points fit one circle.
    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint({150, 5, 0});
    arc->setStartOPoint({155, 5, 0});
    arc->setEndOPoint({150, 10, 0});
    shapes.push_back(arc);
    shapes.push_back(closedPolygon({{0, 30, 0}, {20, 30, 0}, {10, 45, 0}}));
    auto letter = std::make_shared<KRVLetter>();
    letter->setLine(QStringLiteral("plate"));
    letter->setOrigin({30, 30, 0});
    shapes.push_back(letter);
    auto text = boxed<KRVText>({{60, 30, 0}, {30, 15}});
    text->setContents(QStringLiteral("flange"));
    shapes.push_back(text);
    // The distance is set by hand and must agree with the points: from (0, 60) to (40, 60) is 40.
    auto straight = withStyle<KRVStraightDimensionStyle>(std::make_shared<KRVStraightDimension>());
    straight->setPoint0({0, 60, 0});
    straight->setPoint1({40, 60, 0});
    straight->setPoint2({0, 70, 0});
    straight->setDistance(40);
    shapes.push_back(straight);
    auto angle = withStyle<KRVAngleDimensionStyle>(std::make_shared<KRVAngleDimension>());
    angle->setCenterOPoint({60, 60, 0});
    angle->setRadius(10);
    angle->setStartAngle(30);
    angle->setAngle(60);
    shapes.push_back(angle);
    auto radius = withStyle<KRVRadiusDimensionStyle>(std::make_shared<KRVRadiusDimension>());
    radius->setCenterOPoint({90, 60, 0});
    radius->setRadius(12);
    radius->setAngle(135);
    shapes.push_back(radius);
    auto diameter = withStyle<KRVDiameterDimensionStyle>(std::make_shared<KRVDiameterDimension>());
    diameter->setCenterOPoint({120, 60, 0});
    diameter->setDiameter(20);
    diameter->setAngle(200);
    shapes.push_back(diameter);
    auto note = withStyle<KRVLeaderNoteStyle>(std::make_shared<KRVLeaderNote>());
    note->vertexes()->vertexes() = {{0, 90, 0}, {10, 100, 0}, {30, 100, 0}};
    shapes.push_back(note);
    auto balloon = withStyle<KRVBalloonStyle>(std::make_shared<KRVBalloon>());
    balloon->vertexes()->vertexes() = {{50, 90, 0}, {70, 90, 0}};
    balloon->setRadius(5);
    shapes.push_back(balloon);

    auto group = std::make_shared<KRVGroup>();
    group->addChild(boxed<KRVCircle>({{0, 120, 0}, {8, 8}}));
    group->addChild(boxed<KRVRectangle>({{10, 120, 0}, {8, 8}}));
    group->setGroupName(QStringLiteral("washers"));
    shapes.push_back(group);

    // The head is not in the shapes list, so the loop below does not reach it and its layer is set
    // here, before the part item copies it.
    auto head = boxed<KRVRectangle>({{0, 0, 0}, {6, 4}});
    head->setLayerItem(layer);
    const auto bolt = KRVPartItem::makeWithCopiesOfShapes(QStringLiteral("bolt"),
                                                          general->partItemManager(), {head});
    general->partItemManager()->addPartItem(bolt);
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(bolt);
    shapes.push_back(part);

    // Done for all kinds at once, after their geometry is set and before the sheet takes them.
    for (const auto& shape : shapes) {
        shape->setLayerItem(layer);
        shape->makeRealBounds();
    }
    section->addShapes(shapes);

    // What both engines make: a rounded plate less a bore (a spline with a hole) and a square
    // less a square (a polygon with a hole).
    ShapeList results;
    for (const bool outlineEngine : {true, false}) {
        // Each engine gets its own strip: the rounded plates lie at x 200 to 280 and 300 to 380,
        // clear of each other and of the shapes above.
        const double x = outlineEngine ? 200 : 300;
        auto plate = boxed<KRVRectangle>({{x, 0, 0}, {80, 50}});
        plate->setRadiusOfX(10);
        plate->setRadiusOfY(10);
        // Each cutter lies wholly inside its plate; one that crossed the edge would cut a notch
        // and no hole. For x = 200 the bore spans 225 to 255 by 10 to 40 in a plate of 200 to 280
        // by 0 to 50, and the small square 210 to 220 by 70 to 80 in one of 200 to 230 by 60 to
        // 90.
        for (const ShapeList& made :
             {subtracted(*document, outlineEngine, boxed<KRVCircle>({{x + 25, 10, 0}, {30, 30}}),
                         plate),
              subtracted(*document, outlineEngine, square(x + 10, 70, 10), square(x, 60, 30))})
            results.insert(results.end(), made.begin(), made.end());
    }
    // Two engines with two subtractions each, and one shape expected from each subtraction.
    EXPECT_EQ(results.size(), 4u);

    // The user's switches: every shape that may cast a shadow casts one (the shadow panel
    // refuses the rest), one group member and one result draw no fill, the part is passed
    // over by snapping.
    const pf::UndoRegistrationPause pause(document->undoManager());
    // The boolean results are on the sheet by now, so this loop reaches them along with the shapes
    // added above.
    for (const auto& shape : section->shapes())
        shape->setHasShadow(true);
    group->children().front()->setCanDrawFill(false);
    // The first result is the bored plate made with outlineEngine true, as the loop takes that
    // engine and that cut first.
    results.front()->setCanDrawFill(false);
    part->setIgnoreSnap(true);
    return document;
}
