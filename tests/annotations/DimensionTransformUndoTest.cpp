#include "MeasuringDimensionSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDiameterDimensionStyle.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "platform/AffineTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// What a dimension stores, and where it stands and draws its text: its keyed form, its bounds
// and its text's.
struct DimensionRecord {
    QByteArray keyed;
    KRVRect bounds;
    KRVRect text;
    bool operator==(const DimensionRecord&) const = default;
};

void PrintTo(const DimensionRecord& r, std::ostream* out)
{
    const auto rect = [](const KRVRect& b) {
        return "(" + std::to_string(b.origin.x) + ", " + std::to_string(b.origin.y) + ", " +
               std::to_string(b.size.width) + " x " + std::to_string(b.size.height) + ")";
    };
    *out << "bounds " << rect(r.bounds) << ", text " << rect(r.text) << ", keyed form of "
         << r.keyed.size() << " bytes";
}

template <class Dimension> DimensionRecord recordOf(annotationtest::KindInSection<Dimension>& f)
{
    return {f.archived(), f.dimension->realBounds(), f.dimension->currentStringBounds()};
}

// Off the grid, about (3, -4), as the window's and a script's transforms are.
pf::AffineTransform aboutThePoint(const std::function<void(pf::AffineTransform&)>& map)
{
    pf::AffineTransform transform;
    transform.translateXBy(3, -4);
    map(transform);
    transform.translateXBy(-3, 4);
    return transform;
}

struct Change {
    const char* name;
    unsigned long mode;
    pf::AffineTransform transform;
};

const std::vector<Change>& changes()
{
    static const std::vector<Change> all{
        {"scaled by 1.75", KRVTransformModeScaling,
         aboutThePoint([](pf::AffineTransform& t) { t.scaleBy(1.75); })},
        {"scaled by 1.3 and 0.7", KRVTransformModeScaling,
         aboutThePoint([](pf::AffineTransform& t) { t.scaleXBy(1.3, 0.7); })},
        {"turned by 17.3 degrees", KRVTransformModeRotation,
         aboutThePoint([](pf::AffineTransform& t) { t.rotateByDegrees(17.3); })},
        {"mirrored", KRVTransformModeMirroring,
         aboutThePoint([](pf::AffineTransform& t) { t.scaleXBy(-1, 1); })},
        {"moved", KRVTransformModeTranslation,
         [] {
             pf::AffineTransform t;
             t.translateXBy(12.3, -45.6);
             return t;
         }()},
    };
    return all;
}

// The change, then Undo and Redo twice: each gives back exactly the dimension before or after.
template <class Dimension>
void expectUndoAndRedoExact(const char* kind, const std::function<void(Dimension&)>& make)
{
    for (const Change& change : changes()) {
        SCOPED_TRACE(std::string(kind) + ", " + change.name);
        annotationtest::KindInSection<Dimension> f;
        f.set([&](Dimension& d, KRVDimensionStyle&) { make(d); });
        const DimensionRecord before = recordOf(f);
        f.dimension->transformate(change.transform, change.mode);
        ASSERT_TRUE(f.stepRecorded());
        const DimensionRecord after = recordOf(f);
        EXPECT_NE(after, before);
        for (int pass = 0; pass < 2; ++pass) {
            f.undo().undo();
            EXPECT_EQ(recordOf(f), before) << "undone, pass " << pass + 1;
            f.undo().redo();
            EXPECT_EQ(recordOf(f), after) << "redone, pass " << pass + 1;
        }
    }
}

} // namespace

// Regression: a transform that changed the value a dimension shows kept the text's size as
// measured for the old value: a diameter of 8 scaled by 1.75 about (3, -4) placed "14" where
// "8" would stand, and Redo, which measures again, placed it a digit to the left.
TEST(DimensionTransformUndo, UndoAndRedoGiveBackExactlyTheDimensionsBeforeAndAfter)
{
    expectUndoAndRedoExact<KRVStraightDimension>("straight", [](KRVStraightDimension& d) {
        d.setPoint0(KRVMakePoint(0, 0));
        d.setPoint1(KRVMakePoint(8, 0));
        d.setPoint2(KRVMakePoint(0, 5));
        d.setDistance(8);
        d.setAngle(0);
    });
    expectUndoAndRedoExact<KRVRadiusDimension>("radius", [](KRVRadiusDimension& d) {
        d.setCenterOPoint(KRVMakePoint(0, 0));
        d.setRadius(8);
    });
    expectUndoAndRedoExact<KRVDiameterDimension>("diameter", [](KRVDiameterDimension& d) {
        d.setCenterOPoint(KRVMakePoint(0, 0));
        d.setDiameter(8);
    });
    expectUndoAndRedoExact<KRVAngleDimension>("angle", [](KRVAngleDimension& d) {
        d.setCenterOPoint(KRVMakePoint(0, 0));
        d.setRadius(8);
        d.setStartAngle(30);
        d.setAngle(60);
    });
}
