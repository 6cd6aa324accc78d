/*
 * Checks how a section looks for a snap point: it builds a square range around the point and
 * offers it to the shapes near it until one of them snaps. Walk places shapes that write their
 * name into a shared list when their turn comes and return a set answer, so a test can compare
 * that list with the expected order. Layers are walked from the last to the first, and the copy of
 * a shape being resized comes after them.
 */
#include "SnapTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace snaptest;

// Shapes that note in `asked` the order in which the walk reaches them, and answer as told.
struct Walk : SnapDocument {
    std::vector<int> asked;

    std::shared_ptr<ProbeShape> placeNoting(int name, KRVRect bounds, bool answers,
                                            const std::shared_ptr<KRVLayerItem>& layer = nullptr)
    {
        // The callback captures this, so a Walk must stay in place and outlive the use of its
        // shapes. Returning true means that the shape has snapped, which ends the walk.
        return place(
            bounds,
            [this, name, answers](ProbeShape&, KRVRect, quint64, KRVSnapReceiver&) {
                asked.push_back(name);
                return answers;
            },
            layer);
    }

    bool walk(KRVPoint point, quint64 mask = KRVSnapMaskCorner)
    {
        return section->snappedPointSnapMask(mask, mark(), point);
    }
};

TEST(SectionSnapping, RangeIsThreeScreenPointsOfTheSectionsTab)
{
    struct Row {
        const char* name;
        double zoom, scale;
        double side;
    };
    // side is 3 * scale / zoom, the full width of the square: 3 * 100 / 2 = 150 and 3 * 50 / 4 =
    // 37.5. The range reaches half of that to each side of the point.
    const Row rows[] = {
        {"zoom 1, scale 1", 1, 1, 3},
        {"zoom 2, scale 100", 2, 100, 150},
        {"zoom 4, scale 50", 4, 50, 37.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Walk d;
        d.section->setScaleFactor(row.scale);
        d.section->tabViewItem()->setZoomFactor(row.zoom);
        auto shape = d.place(KRVSquareRectAroundPoint(KRVMakePoint(10, 20), 1));
        std::vector<quint64> masks;
        shape->answer = [&masks](ProbeShape&, KRVRect, quint64 mask, KRVSnapReceiver&) {
            masks.push_back(mask);
            return false;
        };
        // The shape refuses to snap, so the walk returns false, yet the shape must have been asked
        // once, with the mask passed through unchanged.
        EXPECT_FALSE(d.walk(KRVMakePoint(10, 20), 0x1234));
        ASSERT_EQ(shape->askedRanges.size(), 1u);
        EXPECT_EQ(shape->askedRanges[0], KRVSquareRectAroundPoint(KRVMakePoint(10, 20), row.side));
        EXPECT_EQ(masks, std::vector<quint64>{0x1234});
    }
}

TEST(SectionSnapping, OnlyShapesWhoseBoundsMeetOrTouchTheRangeAreAsked)
{
    Walk d;
    // The range around (0, 0) is [-1.5, 1.5] on both axes.
    d.placeNoting(1, KRVRect{{1.5, -10, 0}, {5, 20}}, false);    // touches the right edge
    d.placeNoting(2, KRVRect{{1.5001, -10, 0}, {5, 20}}, false); // just apart
    d.placeNoting(3, KRVRect{{-0.5, -0.5, 0}, {0, 0}}, false);   // a point inside
    d.placeNoting(4, KRVRect{{-10, -10, 0}, {20, 20}}, false);   // around the range
    d.placeNoting(5, KRVRect{{-5, -3.5, 0}, {10, 2}}, false);    // touches the bottom edge
    EXPECT_FALSE(d.walk(KRVMakePoint(0, 0)));
    EXPECT_EQ(d.asked, (std::vector<int>{1, 3, 4, 5}));
}

TEST(SectionSnapping, FirstShapeThatSnapsEndsTheWalk)
{
    Walk d;
    d.placeNoting(1, KRVRect{{-1, -1, 0}, {2, 2}}, false);
    d.placeNoting(2, KRVRect{{-1, -1, 0}, {2, 2}}, true);
    d.placeNoting(3, KRVRect{{-1, -1, 0}, {2, 2}}, true);
    EXPECT_TRUE(d.walk(KRVMakePoint(0, 0)));
    // Inside a layer the shapes are asked in the order they were added, the reverse of picking a
    // shape by point. Shape 3 would snap too but is not reached.
    EXPECT_EQ(d.asked, (std::vector<int>{1, 2}));
}

TEST(SectionSnapping, LayersFromTheLastToTheFirstThatAreVisibleAndSnappable)
{
    Walk d;
    const auto more = d.addLayers({"M", "N", "O"});
    const KRVRect around{{-1, -1, 0}, {2, 2}};
    d.placeNoting(10, around, false, d.layers[0]);
    d.placeNoting(11, around, false, d.layers[0]);
    d.placeNoting(20, around, false, more[0]);
    d.placeNoting(30, around, false, more[1]);
    d.placeNoting(40, around, false, more[2]);
    more[0]->setIsSnap(false);
    more[1]->setIsVisible(false);
    EXPECT_FALSE(d.walk(KRVMakePoint(0, 0)));
    // Backwards through the layers the order would be O, N, M and then the first. N is hidden and
    // M is not snappable, so 40 is followed directly by 10 and 11.
    EXPECT_EQ(d.asked, (std::vector<int>{40, 10, 11}));
}

// The view of a sheet while a shape is being resized, with the copy it draws.
class ResizingView : public KRVDrawingView {
public:
    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return nullptr; }
    double zoomFactor() const override { return 1; }
    std::shared_ptr<KRVShape> resizeCopyShape() const override { return copy; }

    std::shared_ptr<KRVShape> copy;
};

TEST(SectionSnapping, TheResizeCopyIsAskedLastAndOnlyWhenNoShapeSnaps)
{
    struct Row {
        const char* name;
        bool shapeSnaps, copySnaps;
        KRVRect copyBounds;
        std::vector<int> asked;
        bool snapped;
    };
    const KRVRect near{{-1, -1, 0}, {2, 2}};
    const KRVRect far{{50, 50, 0}, {2, 2}};
    const Row rows[] = {
        {"a shape snaps", true, true, near, {1}, true},
        {"only the copy snaps", false, true, near, {1, 2}, true},
        {"neither snaps", false, false, near, {1, 2}, false},
        {"the copy lies out of range", false, true, far, {1}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Walk d;
        d.placeNoting(1, near, row.shapeSnaps);
        ResizingView view;
        view.copy = ProbeShape::make(row.copyBounds,
                                     [&d, &row](ProbeShape&, KRVRect, quint64, KRVSnapReceiver&) {
                                         d.asked.push_back(2);
                                         return row.copySnaps;
                                     });
        d.section->tabViewItem()->setGraphicView(&view);
        EXPECT_EQ(d.walk(KRVMakePoint(0, 0)), row.snapped);
        EXPECT_EQ(d.asked, row.asked);
        // The tab item was given the address of view. Since view is declared after d, it is
        // destroyed first, so it has to be detached while both still exist.
        d.section->tabViewItem()->setGraphicView(nullptr);
    }
}

TEST(SectionSnapping, SectionWithoutShapesOrStore)
{
    Walk d;
    EXPECT_FALSE(d.walk(KRVMakePoint(0, 0)));
    // A section may have no store at all; the walk then finds nothing, just as with an empty one.
    d.section->setShapeManager(nullptr);
    EXPECT_FALSE(d.walk(KRVMakePoint(0, 0)));
}

} // namespace
