/*
 * Checks how gradients and patterns named in a fill or stroke come out on imported shapes. Each
 * test writes a small document, reads it through SVGImportRead, stops if the read failed, and then
 * looks at what the built shapes carry, mostly through fillOf. A linear gradient is judged by its
 * angle and stops, and a radial one by centres and radii as long as it stays round. Patterns, and
 * a radial gradient that becomes an ellipse, are judged by single pixels of their picture. The
 * file's y axis points down and the page's up, so expected angles are turned over.
 */
#include "SVGImportFixture.h"

#include "exchange/svg/SVGParse_value.h"
#include "exchange/svg/import/SVGParse_pattern.h"
#include "exchange/svg/import/SVGParse_svg.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "shapes/KRVRectangle.h"
#include "support/PointExpectations.h"

#include <QPointF>

namespace {

// The documents give lengths in points and the page holds millimetres, so an expected radius is
// the file's number times this factor.
constexpr double pointMm = SVGParse_value::millimetresPerPoint;

// Builds the shape of the element with this id and takes the gradient out of its fill. Null stands
// for two cases: the element gives no shape, or its fill holds no gradient, as with a pattern tile
// of no area. Tests that go on to use the gradient must therefore assert it first.
std::shared_ptr<KRVGradient> fillOf(SVGImportRead& read, const QString& id)
{
    const std::shared_ptr<KRVShape> shape = read.graphic(id).shapeWithGeneral(*read.general);
    if (!shape)
        return nullptr;
    const KRVFill fill = shape->fillColor();
    const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    return gradient ? *gradient : nullptr;
}

// Maps a point written in file coordinates through the root svg's transform to where it lies on
// the page. Expected centres are computed this way so that the tests need not repeat the page's
// size or the flip of the y axis.
KRVPoint onPage(SVGImportRead& read, QPointF filePoint)
{
    auto& root = dynamic_cast<SVGParse_svg&>(*read.delegate->rootSVG());
    const QPointF p = root.transformWithGeneral(*read.general).transformPoint(filePoint);
    return {p.x(), p.y(), 0};
}

struct StopValue {
    double location;
    pf::Color color;
};

// Compares stops in order, colours exactly and locations within 1e-12. The count is asserted first
// because the loop indexes the gradient by the expected length; that assertion leaves only this
// helper, and the calling test goes on.
void expectStops(const KRVGradient& gradient, const std::vector<StopValue>& expected)
{
    ASSERT_EQ(std::size_t(gradient.values().size()), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(gradient.values()[qsizetype(i)]->location(), expected[i].location, 1e-12);
        EXPECT_EQ(gradient.values()[qsizetype(i)]->gColor(), expected[i].color);
    }
}

// The two ends differ in colour, so a test that expects red and then blue also proves that the
// order was kept.
const QString twoStops = QStringLiteral("<stop offset='0' stop-color='#ff0000'/>"
                                        "<stop offset='1' stop-color='#0000ff'/>");

} // namespace

TEST(SVGImportGradient, ALinearGradientKeepsItsStopsAndDirection)
{
    struct Row {
        const char* name;
        const char* attributes;
        double angle;
    };
    // Angles are in degrees, counterclockwise on the page. The rect is 100 × 50, so in bounding
    // box units the diagonal from (0, 0) to (1, 1) runs 100 across and 50 down: atan(50 / 100) is
    // 26.565 degrees below the horizontal, hence 360 - 26.565. Turning the default left-to-right
    // direction by -90 in the file points it up, which is 90 here.
    const Row rows[] = {
        {"left to right", "gradientUnits='userSpaceOnUse' x1='0' x2='100'", 0},
        {"the default runs along the bounds", "", 0},
        {"downwards in the file is down on the page", "x2='0' y2='1'", 270},
        {"a gradient transform turns it", "gradientTransform='rotate(-90)'", 90},
        {"bounding box units stretch the diagonal with the bounds", "x2='1' y2='1'",
         360 - 26.565051177077983},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SVGImportRead read(
            svgDocument(QStringLiteral("<defs><linearGradient id='g' %1>%2</linearGradient></defs>"
                                       "<rect id='r' width='100' height='50' fill='url(#g)'/>")
                            .arg(QLatin1StringView(row.attributes), twoStops)));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        const auto gradient = fillOf(read, "r");
        ASSERT_TRUE(gradient);
        EXPECT_EQ(gradient->gradientType(), 0u);
        EXPECT_FALSE(gradient->isDetail());
        EXPECT_NEAR(gradient->linerAngle(), row.angle, 1e-9);
        expectStops(*gradient, {{0, pf::Color(1, 0, 0)}, {1, pf::Color(0, 0, 1)}});
    }
}

TEST(SVGImportGradient, ARadialGradientIsRoundWhereThePageShowsACircleAndAPictureElsewhere)
{
    // The second gradient has no stops of its own and takes them from the first through href,
    // while its units and centre replace the first one's. Its '25%' and '0.5' are both fractions
    // of the bounds, so one definition is a circle on the square rect and an ellipse on the wide
    // one.
    SVGImportRead read(svgDocument(
        "<defs><radialGradient id='g' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='40'>" +
        twoStops +
        "</radialGradient><radialGradient id='h' href='#g' gradientUnits='objectBoundingBox' "
        "cx='25%' cy='0.5' r='0.5'/></defs>"
        "<rect id='r' width='100' height='100' fill='url(#g)'/>"
        "<rect id='s' x='0' y='0' width='100' height='100' fill='url(#h)'/>"
        "<rect id='wide' x='0' y='0' width='100' height='50' fill='url(#h)'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto gradient = fillOf(read, "r");
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->gradientType(), 1u);
    // Start and end circle share the centre, and the start has no radius.
    expectPoint({gradient->sPoint().x, gradient->sPoint().y, 0}, onPage(read, {50, 50}));
    expectPoint({gradient->ePoint().x, gradient->ePoint().y, 0}, onPage(read, {50, 50}));
    EXPECT_EQ(gradient->sRadius(), 0);
    // A radius of 40 against a corner distance of 70.71 puts the last stop at about 0.566, as the
    // stops below expect.
    EXPECT_NEAR(gradient->eRadius(), 40 * pointMm, 1e-9);
    expectPoint({gradient->rPositionX(), gradient->rPositionY(), 0}, {0, 0, 0});
    // The drawing reaches the far corner, 50√2 away: the last stop moves in to the radius.
    expectStops(*gradient, {{0, pf::Color(1, 0, 0)}, {40 / (50 * M_SQRT2), pf::Color(0, 0, 1)}});

    const auto quarter = fillOf(read, "s");
    ASSERT_TRUE(quarter);
    EXPECT_EQ(quarter->gradientType(), KRVGradient::Radial);
    // The centre lies at x = 25 in a shape 100 wide, 25 left of the middle. Against the half width
    // of 50 that is -0.5; vertically it is in the middle, so 0.
    expectPoint({quarter->rPositionX(), quarter->rPositionY(), 0}, {-0.5, 0, 0});

    // Bounding box units on a shape twice as wide as high: an ellipse, drawn into a picture
    // over the bounds at two pixels a point, a pixel to spare.
    const auto wide = fillOf(read, "wide");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->gradientType(), KRVGradient::Pattern);
    // 100 × 50 points at two pixels each are 200 × 100, and the spare pixel makes 201 × 101. The
    // scale of 0.5 leads back from pixels to points.
    ASSERT_EQ(wide->patternImage().size(), QSize(201, 101));
    EXPECT_NEAR(wide->patternScale(), 0.5, 1e-9);
    const QImage& picture = wide->patternImage();
    // Red at the centre (25, 25), blue where the ellipse of half axes 50 and 25 ends.
    EXPECT_GT(picture.pixelColor(50, 50).red(), 240);
    // Pixels are twice the point coordinates. The ellipse's top at (25, 0) is pixel (50, 0) and
    // its right end at (75, 25) is pixel (150, 50), so both probes sit two pixels inside the edge.
    // The limits on the colours are loose because the blend has already moved a little there.
    EXPECT_GT(picture.pixelColor(50, 2).blue(), 200) << "the top of the ellipse";
    EXPECT_GT(picture.pixelColor(148, 50).blue(), 200) << "its right end";
    EXPECT_GT(picture.pixelColor(100, 50).red(), 100) << "half way along the wider axis";
}

TEST(SVGImportGradient, StopsTakeTheirStyleFractionsAndOrder)
{
    // One rule for each stop: a style beats the attribute, so the first is blue; 50% is read as
    // 0.5 and the opacity becomes the colour's alpha; an offset of 0.2 after 0.5 is raised to 0.5,
    // as offsets may not go back; and 7 is cut to 1.
    SVGImportRead read(
        svgDocument("<defs><linearGradient id='g'>"
                    "<stop offset='0.3' stop-color='#ff0000' style='stop-color:#0000ff'/>"
                    "<stop offset='50%' stop-color='#00ff00' stop-opacity='0.5'/>"
                    "<stop offset='0.2' stop-color='#000000'/>"
                    "<stop offset='7' stop-color='#ffffff'/>"
                    "</linearGradient></defs>"
                    "<rect id='r' width='1' height='1' fill='url(#g)'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto gradient = fillOf(read, "r");
    ASSERT_TRUE(gradient);
    expectStops(*gradient, {{0.3, pf::Color(0, 0, 1)},
                            {0.5, pf::Color(0, 1, 0, 0.5)},
                            {0.5, pf::Color(0, 0, 0)},
                            {1, pf::Color(1, 1, 1)}});
}

TEST(SVGImportGradient, GradientsNamingOthersTakeTheirStopsAndLoopsEnd)
{
    // 'placed' has only a direction and must find its stops in 'base'. 'a' and 'b' name each
    // other, so the search for stops has to end by itself; the shape then still gets a gradient,
    // but one without stops.
    SVGImportRead read(svgDocument(
        "<defs><linearGradient id='base'>" + twoStops +
        "</linearGradient>"
        "<linearGradient id='placed' xlink:href='#base' x2='0' y2='1'/>"
        "<linearGradient id='a' xlink:href='#b'/><linearGradient id='b' xlink:href='#a'/>"
        "</defs>"
        "<rect id='r' width='1' height='1' fill='url(#placed)'/>"
        "<rect id='loop' width='1' height='1' fill='url(#a)'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto placed = fillOf(read, "r");
    ASSERT_TRUE(placed);
    expectStops(*placed, {{0, pf::Color(1, 0, 0)}, {1, pf::Color(0, 0, 1)}});
    EXPECT_NEAR(placed->linerAngle(), 270, 1e-9);
    const auto loop = fillOf(read, "loop");
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->values().isEmpty());
}

TEST(SVGImportGradient, EveryFilledShapeOwnsItsStops)
{
    // Two shapes filled from one definition must share neither the gradient nor its stops. Each
    // stop points back to one gradient through oGradient, so a shared stop could name only one of
    // its two owners.
    SVGImportRead read(svgDocument("<defs><linearGradient id='g'>" + twoStops +
                                   "</linearGradient></defs>"
                                   "<rect id='a' width='1' height='1' fill='url(#g)'/>"
                                   "<rect id='b' width='1' height='1' fill='url(#g)'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto a = fillOf(read, "a"), b = fillOf(read, "b");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a->values().first(), b->values().first());
    EXPECT_EQ(a->values().first()->oGradient(), a);
    EXPECT_EQ(b->values().first()->oGradient(), b);
}

TEST(SVGImportGradient, AStrokeNamingAPaintServerTakesItsFallbackOrFirstStop)
{
    // A stroke holds a plain colour, so the paint server is reduced to one: the colour written
    // after the url if there is one, otherwise the first stop. A name that leads nowhere and has
    // no fallback leaves the shape without a stroke.
    SVGImportRead read(
        svgDocument("<defs><linearGradient id='g12'>" + twoStops +
                    "</linearGradient></defs>"
                    "<rect id='first' width='1' height='1' stroke='url(#g12)'/>"
                    "<rect id='fallback' width='1' height='1' stroke='url(#g12) #00ff00'/>"
                    "<rect id='unknown' width='1' height='1' stroke='url(#none)'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto stroke = [&](const char* id) {
        return read.graphic(id).shapeWithGeneral(*read.general)->strokeColor();
    };
    EXPECT_EQ(stroke("first"), pf::Color(1, 0, 0));
    EXPECT_EQ(stroke("fallback"), pf::Color(0, 1, 0));
    EXPECT_EQ(stroke("unknown"), std::nullopt);
}

// Each tile's picture begins at the corner of the filled shape, not at the lattice's origin, so
// the tile's content shifts with the shape's position.
TEST(SVGImportPattern, ATileIsDrawnAsTheLatticeMeetsTheShapesCorner)
{
    // Tiles of 10 × 10 user units, one a display point: drawn at two pixels a point.
    SVGImportRead read(svgDocument(
        "<defs><pattern id='p' patternUnits='userSpaceOnUse' width='10' height='10'>"
        "<rect width='5' height='5' fill='#ff0000'/></pattern>"
        "<pattern id='b' patternUnits='objectBoundingBox' width='0.5' height='0.25' href='#p'/>"
        "<pattern id='flat' patternUnits='userSpaceOnUse' width='10' height='0'>"
        "<rect width='5' height='5'/></pattern>"
        "<pattern id='huge' patternUnits='userSpaceOnUse' width='1e9' height='1e9'>"
        "<rect width='5' height='5'/></pattern>"
        "<pattern id='self' patternUnits='userSpaceOnUse' width='4' height='4'>"
        "<rect width='2' height='2' fill='url(#self)'/></pattern></defs>"
        "<rect id='r' width='20' height='20' fill='url(#p)'/>"
        "<rect id='moved' x='7' y='2' width='20' height='20' fill='url(#p)'/>"
        "<rect id='box' width='20' height='40' fill='url(#b)'/>"
        "<rect id='none' width='20' height='20' fill='url(#flat)'/>"
        "<rect id='big' width='20' height='20' fill='url(#huge)'/>"
        "<rect id='loop' width='20' height='20' fill='url(#self)'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    // A pixel that must be red and one that must be transparent. For 'moved', pixel (6, 16) is 3
    // and 8 units from the corner at (7, 2), thus (10, 10) in the file, where a new tile starts
    // with its red square. Pixel (4, 4) is (9, 4), right of the square's 5 units. For 'box', 0.5 ×
    // 20 and 0.25 × 40 give the same 10 × 10 tile.
    struct Row {
        const char* id;
        QPoint red, clear;
    };
    // The image starts at the shape's corner: a shape 7 and 2 units off the lattice shows
    // its tile from there.
    for (const Row& row : {Row{"r", {4, 4}, {16, 16}}, Row{"moved", {6, 16}, {4, 4}},
                           Row{"box", {4, 4}, {16, 16}}}) {
        SCOPED_TRACE(row.id);
        const auto pattern = fillOf(read, row.id);
        ASSERT_TRUE(pattern);
        EXPECT_EQ(pattern->gradientType(), KRVGradient::Pattern);
        EXPECT_EQ(pattern->patternImage().size(), QSize(20, 20));
        EXPECT_NEAR(pattern->patternScale(), 0.5, 1e-9);
        EXPECT_NEAR(pattern->patternRotation(), 0, 1e-9);
        EXPECT_EQ(pattern->patternImage().pixelColor(row.red), QColor(Qt::red));
        EXPECT_EQ(pattern->patternImage().pixelColor(row.clear).alpha(), 0);
    }
    EXPECT_FALSE(fillOf(read, "none")) << "a tile without area fills nothing";
    // At two pixels a unit this tile would need 2e9 pixels a side, so the picture has to be made
    // coarser to stay within the limit. The product is taken in double, since int could overflow
    // if the limit failed.
    const auto big = fillOf(read, "big");
    ASSERT_TRUE(big);
    EXPECT_LE(double(big->patternImage().width()) * big->patternImage().height(),
              SVGParse_pattern::maximumTilePixels);
    // A tile of 4 × 4 units still comes out at its normal 8 × 8 pixels; only the inner fill that
    // names the same pattern is dropped.
    const auto loop = fillOf(read, "loop");
    ASSERT_TRUE(loop) << "the pattern met again inside itself fills nothing there";
    EXPECT_EQ(loop->patternImage().size(), QSize(8, 8));
}
