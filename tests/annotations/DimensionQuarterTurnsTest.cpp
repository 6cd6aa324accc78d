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

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A number a dimension keeps, by name; an angle may come back a whole turn apart.
struct Value {
    std::string name;
    double number;
    bool angle = false;
};

void addPoint(std::vector<Value>& values, const std::string& name, KRVPoint p)
{
    values.push_back({name + " x", p.x});
    values.push_back({name + " y", p.y});
}

// What every kind keeps: the four points (which the stored forms hold), the text's origin,
// angle and size, and the bounds.
std::vector<Value> dimensionValues(const KRVDimension& d)
{
    std::vector<Value> values;
    for (std::size_t i = 0; i < d.p().size(); ++i)
        addPoint(values, "point " + std::to_string(i), d.p()[i]);
    addPoint(values, "text origin", d.numOrigin());
    values.push_back({"text angle", d.stringAngle(), true});
    values.push_back({"font size", d.fontSize()});
    addPoint(values, "bounds origin", d.realBounds().origin);
    values.push_back({"bounds width", d.realBounds().size.width});
    values.push_back({"bounds height", d.realBounds().size.height});
    return values;
}

std::vector<Value> valuesOf(const KRVStraightDimension& d)
{
    auto values = dimensionValues(d);
    values.push_back({"distance", d.distance()});
    values.push_back({"angle", d.angle(), true});
    return values;
}

std::vector<Value> valuesOf(const KRVRadiusDimension& d)
{
    auto values = dimensionValues(d);
    addPoint(values, "centre", d.centerOPoint());
    values.push_back({"radius", d.radius()});
    values.push_back({"angle", d.angle(), true});
    return values;
}

std::vector<Value> valuesOf(const KRVDiameterDimension& d)
{
    auto values = dimensionValues(d);
    addPoint(values, "centre", d.centerOPoint());
    values.push_back({"diameter", d.diameter()});
    values.push_back({"angle", d.angle(), true});
    return values;
}

std::vector<Value> valuesOf(const KRVAngleDimension& d)
{
    auto values = dimensionValues(d);
    addPoint(values, "centre", d.centerOPoint());
    values.push_back({"radius", d.radius()});
    values.push_back({"start angle", d.startAngle(), true});
    values.push_back({"angle", d.angle(), true});
    return values;
}

void expectNear(const std::vector<Value>& after, const std::vector<Value>& before)
{
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const double difference = before[i].angle
                                      ? std::remainder(after[i].number - before[i].number, 360.0)
                                      : after[i].number - before[i].number;
        EXPECT_LE(std::abs(difference), 1e-9)
            << before[i].name << ": " << before[i].number << " came back as " << after[i].number;
    }
}

// A turn by the degrees about a point off the grid, as the turning tools make it about the
// middle of a selection.
pf::AffineTransform turn(double degrees)
{
    pf::AffineTransform transform;
    transform.translateXBy(3.1415926, -4.2718);
    transform.rotateByDegrees(degrees);
    transform.translateXBy(-3.1415926, 4.2718);
    return transform;
}

// Four quarter turns, and a quarter turn and its opposite, give the dimension back.
template <class Dimension>
void expectTurnsGiveItBack(const char* name, const std::function<void(Dimension&)>& make)
{
    for (const auto& [road, turns] : std::vector<std::pair<const char*, std::vector<double>>>{
             {"four quarter turns", {90, 90, 90, 90}}, {"a quarter turn and back", {90, -90}}}) {
        SCOPED_TRACE(std::string(name) + ", " + road);
        annotationtest::KindInSection<Dimension> f;
        f.set([&](Dimension& d, KRVDimensionStyle&) {
            make(d);
            // A free text, turned off any grid.
            d.setIsFollowingLineKeepingText(false);
            d.setNumOrigin(KRVMakePoint(1.2345678901, -2.3456789012));
            d.setStringAngle(-48.74309405179755);
        });
        const std::vector<Value> before = valuesOf(*f.dimension);
        for (const double degrees : turns)
            f.dimension->transformate(turn(degrees), KRVTransformModeRotation);
        expectNear(valuesOf(*f.dimension), before);
    }
}

} // namespace

// Regression: a radius dimension's turn, and a diameter dimension's text turn, went through
// single precision, so four quarter turns gave an angle of -48.74309405179755 back as
// 311.25689528272267, 1e-5 off a whole turn; a straight dimension whose points turn
// counter-clockwise (as a script or another program may leave them) swapped its ends at the
// first quarter turn; and the points that the radius, diameter and angle dimensions only work
// in kept the last turn's work, where they had been stored as something else; and a free text
// of no width lost its angle.
TEST(DimensionQuarterTurns, FourQuarterTurnsOrATurnAndItsOppositeGiveTheDimensionBack)
{
    expectTurnsGiveItBack<KRVStraightDimension>("straight", [](KRVStraightDimension& d) {
        d.setPoint0(KRVMakePoint(0.83, 14.026));
        d.setPoint1(KRVMakePoint(8.4321, 14.026));
        d.setPoint2(KRVMakePoint(0.83, 9.1));
        d.setDistance(7.6021);
        d.setAngle(0);
    });
    expectTurnsGiveItBack<KRVStraightDimension>(
        "straight, counter-clockwise", [](KRVStraightDimension& d) {
            d.setPoint0(KRVMakePoint(0.83, 14.026));
            d.setPoint1(KRVMakePoint(0.115, 15.902879611175264));
            d.setPoint2(KRVMakePoint(-3.77, 6.026));
            d.setDistance(4.1);
            d.setAngle(-32.04);
        });
    expectTurnsGiveItBack<KRVRadiusDimension>("radius", [](KRVRadiusDimension& d) {
        d.setCenterOPoint(KRVMakePoint(1.97602, -2.1665));
        d.setRadius(10.675);
        d.setAngle(-52.627);
    });
    expectTurnsGiveItBack<KRVDiameterDimension>("diameter", [](KRVDiameterDimension& d) {
        d.setCenterOPoint(KRVMakePoint(1.97602, -2.1665));
        d.setDiameter(21.35);
        d.setAngle(-22.63);
    });
    expectTurnsGiveItBack<KRVAngleDimension>("angle", [](KRVAngleDimension& d) {
        d.setCenterOPoint(KRVMakePoint(21.581332, -14.130302));
        d.setRadius(12.5);
        d.setStartAngle(23.4);
        d.setAngle(61.7);
    });
    // A text of no width once turned to 0° at the first turn.
    expectTurnsGiveItBack<KRVAngleDimension>(
        "angle, showing an empty text of the user's", [](KRVAngleDimension& d) {
            d.setCenterOPoint(KRVMakePoint(21.581332, -14.130302));
            d.setRadius(12.5);
            d.setStartAngle(23.4);
            d.setAngle(61.7);
            d.setIsNumberString(true);
            d.setNumberString(QStringLiteral(""));
        });
}
