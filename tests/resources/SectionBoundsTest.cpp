#include "SectionFixtures.h"

#include "../geometry/GeometryTestSupport.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A section with a shape on each of two layers.
struct PlacedShapes : SectionDocument {
    std::vector<std::shared_ptr<KRVLayerItem>> layers = addLayers({"A", "B"});
    std::shared_ptr<RectShape> onA = place(KRVRect{{10, 20, 0}, {30, 40}}, layers[0]);
    std::shared_ptr<RectShape> onB = place(KRVRect{{-5, 0, 0}, {10, 10}}, layers[1]);

    std::shared_ptr<RectShape> place(KRVRect rect, const std::shared_ptr<KRVLayerItem>& layer)
    {
        auto shape = RectShape::make(rect, layer);
        shape->setSectionItem(section);
        section->shapeManager()->addShape(shape);
        return shape;
    }
};

TEST(SectionBounds, EmptySectionHasTheZeroRectAtTheOrigin)
{
    SectionDocument d;
    EXPECT_EQ(d.section->realBounds(), KRVRect{});
    EXPECT_EQ(d.section->drawingBounds(), (NSRect{{16384, 16384}, {0, 0}}));
    EXPECT_EQ(KRVSectionItem::make()->realBounds(), KRVRect{});
}

// Regression: the bounds were kept until the layout tab was shown, so the layout redrew, picked
// and marked a sheet where its shapes had been.
TEST(SectionBounds, RealBoundsUniteTheShapesAndFollowThem)
{
    PlacedShapes d;
    EXPECT_EQ(d.section->realBounds(), (KRVRect{{-5, 0, 0}, {45, 60}}));

    const auto added = d.place(KRVRect{{100, 100, 0}, {1, 1}}, d.layers[0]);
    EXPECT_EQ(d.section->realBounds(), (KRVRect{{-5, 0, 0}, {106, 101}})) << "a shape filed";
    added->setRealBounds({{100, 100, 0}, {5, 1}});
    EXPECT_EQ(d.section->realBounds(), (KRVRect{{-5, 0, 0}, {110, 101}})) << "a shape grown";
    d.section->shapeManager()->removeShape(added);
    EXPECT_EQ(d.section->realBounds(), (KRVRect{{-5, 0, 0}, {45, 60}})) << "a shape taken out";
    d.place(KRVRect{{100, 100, 0}, {1, 1}}, d.layers[0]);
    pf::NotificationCenter::defaultCenter().post(KRVShowLayoutViewNotification);
    EXPECT_EQ(d.section->realBounds(), (KRVRect{{-5, 0, 0}, {106, 101}}));

    const double k = 0.35277777777778;
    EXPECT_PRED_FORMAT2(geometry_test::rectsNear, d.section->drawingBounds(),
                        (NSRect{{16384 - 5 / k, 16384}, {106 / k, 101 / k}}));
}

// On a turned sheet the bounds stay the shapes' own; the drawing bounds are the rect that
// covers them as the sheet lies them on the view (the corners turned about the sheet's origin).
TEST(SectionBounds, ATurnedSheetsDrawingBoundsCoverItsShapesTurned)
{
    PlacedShapes d;
    for (const double angle : {30.0, 90.0}) {
        SCOPED_TRACE(angle);
        d.section->setAngle(angle);
        d.section->setTransform();
        d.section->makeRealBounds();
        const KRVRect shapes{{-5, 0, 0}, {45, 60}};
        EXPECT_EQ(d.section->realBounds(), shapes);
        KRVPoint corners[4];
        int i = 0;
        for (const KRVPoint p :
             {KRVPoint{-5, 0, 0}, KRVPoint{40, 0, 0}, KRVPoint{-5, 60, 0}, KRVPoint{40, 60, 0}}) {
            const NSPoint shown = d.section->convertPointToDisplayFromInner(p);
            corners[i++] = {shown.x, shown.y, 0};
        }
        EXPECT_TRUE(geometry_test::rectsNear("drawing bounds", "turned corners",
                                             d.section->drawingBounds(),
                                             KRVRectToNSRect(KRVBoundsOfPoints(corners, 4)), 1e-6));
    }
}

TEST(SectionBounds, ContainmentAndIntersectionOfTheDrawingBounds)
{
    PlacedShapes d;
    const NSRect bounds = d.section->drawingBounds();
    const NSRect around{{bounds.origin.x - 1, bounds.origin.y - 1},
                        {bounds.size.width + 2, bounds.size.height + 2}};
    EXPECT_TRUE(d.section->sectionItemIsContainedTheRect(around));
    EXPECT_TRUE(d.section->sectionItemIsContainedTheRect(bounds));
    EXPECT_TRUE(d.section->sectionItemIsIntersectedTheRect(
        {{bounds.origin.x - 5, bounds.origin.y}, {10, 10}}));
    // Touching edges do not intersect; an empty section is in no rect.
    EXPECT_FALSE(d.section->sectionItemIsIntersectedTheRect(
        {{bounds.origin.x - 10, bounds.origin.y}, {10, 10}}));
    EXPECT_FALSE(KRVSectionItem::make()->sectionItemIsContainedTheRect({{0, 0}, {32768, 32768}}));
}

TEST(SectionBounds, MoveBySizeUndoesToTheExactPosition)
{
    PlacedShapes d;
    const auto layout = KRVLayoutSectionItem::makeWithSectionManager(d.sections);
    layout->setSectionName(QStringLiteral("layout"));
    d.sections->addSectionItem(layout);
    d.undo().endEventGroup();
    d.undo().removeAllActions();
    std::vector<NSRect> redrawn;
    QObject::connect(layout->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect,
                     [&](NSRect rect) { redrawn.push_back(rect); });

    d.section->setPositionX(0.1);
    d.section->setPositionY(-0.7);
    d.section->setTransform();
    const pf::AffineTransform start = d.section->toInnerTransform();
    const NSRect before = d.section->drawingBounds();
    redrawn.clear();

    d.section->moveBySize({10, 5});
    d.undo().endEventGroup();
    EXPECT_EQ(d.section->positionX(), 0.1 + 10);
    EXPECT_EQ(d.section->positionY(), -0.7 + 5);
    EXPECT_NE(d.section->toInnerTransform(), start);
    // The layout sheet draws the old and the new place, each grown by 2 points.
    const NSRect after = d.section->drawingBounds();
    EXPECT_EQ(redrawn, (std::vector<NSRect>{KRVInsetDisplayRect(before, -2, -2),
                                            KRVInsetDisplayRect(after, -2, -2)}));

    d.undo().undo();
    EXPECT_EQ(d.section->positionX(), 0.1); // (0.1 + 10) - 10 would be 0.09999999999999964
    EXPECT_EQ(d.section->positionY(), -0.7);
    EXPECT_EQ(d.section->toInnerTransform(), start);
    d.undo().redo();
    EXPECT_EQ(d.section->positionX(), 0.1 + 10);
    d.undo().undo();
    EXPECT_EQ(d.section->positionX(), 0.1);
    EXPECT_EQ(redrawn.size(), 8u) << "two places a move, an undo and a redo";
}

TEST(SectionBounds, LooseSectionMovesWithoutUndoOrRedraw)
{
    const auto section = KRVSectionItem::make();
    std::vector<NSRect> redrawn;
    QObject::connect(section->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect,
                     [&](NSRect rect) { redrawn.push_back(rect); });
    section->moveBySize({1, 2});
    EXPECT_EQ(section->positionX(), 1);
    EXPECT_EQ(section->positionY(), 2);
    EXPECT_EQ(section->convertPointToInnerFromDisplay({16384, 16384, 0}), (KRVPoint{-1, -2, 0}));
    EXPECT_TRUE(redrawn.empty());
}

TEST(ShapeManager, AllShapesRunFromTheLastLayerToTheFirst)
{
    PlacedShapes d;
    const auto c = d.addLayers({"C"})[0];
    const auto onC = d.place(KRVRect{{0, 0, 0}, {1, 1}}, c);
    const auto secondOnA = d.place(KRVRect{{0, 0, 0}, {2, 2}}, d.layers[0]);
    const KRVShapeManager::ShapeList expected{onC, d.onB, d.onA, secondOnA};
    EXPECT_EQ(d.section->shapeManager()->allShapes(), expected);
    EXPECT_EQ(d.section->shapeManager()->shapesCountAtLayer(d.layers[0].get()), 2);
    EXPECT_EQ(d.section->shapeManager()->indexOfShape(secondOnA.get(), d.layers[0].get()), 1);
}

TEST(ShapeManager, InsertionAndRemovalUndoAtTheSameIndex)
{
    PlacedShapes d;
    d.undo().endEventGroup();
    d.undo().removeAllActions();
    KRVShapeManager& store = *d.section->shapeManager();
    const auto second = RectShape::make(KRVRect{{0, 0, 0}, {1, 1}}, d.layers[0]);
    store.insertShape(second, 0, d.layers[0]);
    d.undo().endEventGroup();
    EXPECT_EQ(store.indexOfShape(second.get(), d.layers[0].get()), 0);

    store.removeShape(d.onA);
    d.undo().endEventGroup();
    EXPECT_FALSE(d.onA->visible());
    EXPECT_EQ(store.shapesCountAtLayer(d.layers[0].get()), 1);

    d.undo().undo();
    EXPECT_TRUE(d.onA->visible());
    EXPECT_EQ(store.indexOfShape(d.onA.get(), d.layers[0].get()), 1);
    d.undo().undo();
    EXPECT_EQ(store.indexOfShape(second.get(), d.layers[0].get()), KRVNotFound);

    // Out of range, or a layer without a list: nothing happens.
    const auto stranger = std::make_shared<KRVLayerItem>();
    stranger->setLayerNameValue("Z");
    store.insertShape(second, 5, d.layers[0]);
    store.insertShape(second, 0, stranger);
    store.removeShapeAtIndex(-1, d.layers[0]);
    EXPECT_EQ(store.shapesCountAtLayer(d.layers[0].get()), 1);
    EXPECT_EQ(store.shapesCountAtLayer(stranger.get()), KRVNotFound);
}

TEST(GeneralManagerBounds, ListsOfShapesAndSections)
{
    EXPECT_EQ(KRVGeneralManager::realBoundsForShapes({}), KRVRect{});
    const auto a = RectShape::make({{0, 0, 0}, {0, 0}});
    const auto b = RectShape::make({{5, 5, 0}, {1, 2}});
    const auto c = RectShape::make({{-1, 3, 0}, {1, 1}});
    // A running rect that is still zero is replaced, not united.
    EXPECT_EQ(KRVGeneralManager::realBoundsForShapes({a, b, c}), (KRVRect{{-1, 3, 0}, {7, 4}}));

    // Drawing bounds of sections: empty ones are passed over.
    PlacedShapes d;
    const auto empty = KRVSectionItem::make();
    const std::vector<std::shared_ptr<KRVSectionItem>> sections{empty, d.section};
    EXPECT_EQ(KRVGeneralManager::drawingBoundsForShapes(sections), d.section->drawingBounds());
    EXPECT_EQ(
        KRVGeneralManager::drawingBoundsForShapes(std::vector<std::shared_ptr<KRVSectionItem>>{}),
        NSRect{});
}

} // namespace
