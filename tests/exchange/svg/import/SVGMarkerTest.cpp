/*
 * Checks how SVG markers are scaled, turned and placed along an outline. The tests read a small
 * document, fetch a marker or a marked element by id, and work in file units throughout. Scale and
 * angle are asked of the marker directly, with vertices written by hand or taken from
 * markerVertices, while the last two tests let the element build its own markers. Angles are in
 * radians and grow from x towards y, which points down in the file.
 */
#include "SVGImportFixture.h"

#include "exchange/svg/import/SVGMarkerVertex.h"
#include "exchange/svg/import/SVGParse_marker.h"
#include "shapes/KRVGroup.h"

#include <QPointF>

#include <cmath>

namespace {

using Position = SVGParse_marker::Position;

// Throws on a missing marker because the function returns a reference, and ASSERT macros work only
// in functions returning void.
SVGParse_marker& markerOf(const SVGImportRead& read, const QString& id)
{
    auto* marker = dynamic_cast<SVGParse_marker*>(read.manager->svgMarkerWithKey(id));
    if (!marker)
        throw std::runtime_error("no marker " + id.toStdString());
    return *marker;
}

// A unit square as marker content. With a reference point of (0.5, 0.5) its centre lands on the
// vertex.
const QString dot = QStringLiteral("<rect width='1' height='1'/>");

} // namespace

TEST(SVGImportMarker, TheSizeScalesFromTheViewBoxByTheStrokeWidth)
{
    struct Row {
        const char* name;
        const char* attributes;
        double strokeWidth;
        double sx, sy;
    };
    // A 4 x 3 marker on a 10 x 10 view box has the ratios 0.4 and 0.3. Keeping the aspect ratio
    // takes the smaller, so a stroke of 2 gives 0.3 * 2 = 0.6 on both axes; stretching gives 0.8
    // and 0.6. In user space the stroke drops out and 0.3 remains.
    const Row rows[] = {
        {"the smaller side fits", "viewBox='0 0 10 10' markerWidth='4' markerHeight='3'", 2, 0.6,
         0.6},
        {"no aspect ratio stretches",
         "viewBox='0 0 10 10' markerWidth='4' markerHeight='3' preserveAspectRatio='none'", 2, 0.8,
         0.6},
        {"user space units ignore the stroke",
         "viewBox='0 0 10 10' markerWidth='4' markerHeight='3' markerUnits='userSpaceOnUse'", 2,
         0.3, 0.3},
        {"without a view box the stroke width alone", "", 2, 2, 2},
        {"the default size is 3", "viewBox='0 0 10 10'", 1, 0.3, 0.3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SVGImportRead read(svgDocument(QStringLiteral("<marker id='m' %1>%2</marker>")
                                           .arg(QLatin1StringView(row.attributes), dot)));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        // The vertex lies at the origin and has no directions, so the placement neither turns nor
        // shifts. Only then can the scale be read straight from the images of (1, 0) and (0, 1).
        const pf::AffineTransform t = markerOf(read, "m").placement(
            {QPointF(0, 0), {}, {}}, Position::Start, row.strokeWidth);
        const QPointF x = t.transformPoint({1, 0}), y = t.transformPoint({0, 1});
        EXPECT_NEAR(x.x(), row.sx, 1e-12);
        EXPECT_NEAR(y.y(), row.sy, 1e-12);
    }
}

TEST(SVGImportMarker, OrientationFollowsTheOutline)
{
    SVGImportRead read(svgDocument(
        "<marker id='auto' orient='auto'/><marker id='reverse' orient='auto-start-reverse'/>"
        "<marker id='fixed' orient='45'/>"
        "<line id='l' x1='0' y1='0' x2='10' y2='10'/>"
        "<path id='p' d='M0 0 L10 0 C10 5 20 10 20 20'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const std::vector<SVGMarkerVertex> line = read.graphic("l").markerVertices();
    ASSERT_EQ(line.size(), 2u);
    SVGParse_marker& automatic = markerOf(read, "auto");
    for (const Position position : {Position::Start, Position::End})
        EXPECT_NEAR(
            automatic.angleAt(position == Position::Start ? line.front() : line.back(), position),
            M_PI / 4, 1e-12);
    // The half turn is added at the start only; at the end this marker behaves like a plain auto
    // one.
    EXPECT_NEAR(markerOf(read, "reverse").angleAt(line.front(), Position::Start), M_PI / 4 + M_PI,
                1e-12);
    EXPECT_NEAR(markerOf(read, "reverse").angleAt(line.back(), Position::End), M_PI / 4, 1e-12);
    EXPECT_NEAR(markerOf(read, "fixed").angleAt(line.back(), Position::End), M_PI / 4, 1e-12);

    // A path ending in a cubic turns its end marker along the last control line, (20, 10) to
    // (20, 20); the corner between a line and a curve takes the bisector.
    const std::vector<SVGMarkerVertex> path = read.graphic("p").markerVertices();
    // Only the ends of segments count as vertices, not the control points of the cubic.
    ASSERT_EQ(path.size(), 3u);
    EXPECT_NEAR(automatic.angleAt(path.back(), Position::End), M_PI / 2, 1e-12);
    // The line arrives at angle 0 and the curve leaves from (10, 0) towards (10, 5) at a right
    // angle, so the bisector is M_PI / 4.
    EXPECT_NEAR(automatic.angleAt(path[1], Position::Mid), M_PI / 4, 1e-12);
}

TEST(SVGImportMarker, MidMarkersStandOnEveryInnerVertex)
{
    struct Row {
        const char* name;
        const char* element;
        std::vector<QPointF> positions;
    };
    // A closed polygon returns to its first point, so its last listed point is an inner vertex too
    // and gets a marker. In an open polyline the last point is the end and gets none.
    const Row rows[] = {
        {"five points: the three inner ones",
         "<polyline %1 points='0,0 10,0 20,0 30,0 40,0'/>",
         {{10, 0}, {20, 0}, {30, 0}}},
        {"two points: none", "<polyline %1 points='0,0 10,0'/>", {}},
        {"a line: none", "<line %1 x2='10'/>", {}},
        {"a path: every vertex between its first and last",
         "<path %1 d='M0 0 H10 V10 H20'/>",
         {{10, 0}, {10, 10}}},
        {"a polygon: every point after the first",
         "<polygon %1 points='0,0 10,0 10,10'/>",
         {{10, 0}, {10, 10}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // User space units keep the square at size 1 whatever the stroke width, which the 0.5
        // added to the bounds below depends on. The element's own place marker is filled first,
        // and the finished element then goes into the document.
        SVGImportRead read(
            svgDocument(QStringLiteral("<marker id='m' markerUnits='userSpaceOnUse' refX='0.5' "
                                       "refY='0.5'>%1</marker>%2")
                            .arg(dot, QString::fromLatin1(row.element)
                                          .arg(QStringLiteral("id='e' marker-mid='url(#m)'")))));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        const auto markers = read.graphic("e").markersWithGeneral(*read.general);
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(markers.size(), row.positions.size());
        for (std::size_t i = 0; i < markers.size(); ++i) {
            const KRVRect bounds = markers[i]->realBounds();
            EXPECT_NEAR(bounds.origin.x + 0.5, row.positions[i].x(), 1e-9);
            EXPECT_NEAR(bounds.origin.y + 0.5, row.positions[i].y(), 1e-9);
        }
    }
}

// The marker's own path ends in the same marker, so building it without a stop would never finish.
// The mid reference names no marker and adds nothing, which leaves the polyline, the start marker
// and the end marker.
TEST(SVGImportMarker, MarkedShapesGroupTheirMarkersAndSelfReferencesEnd)
{
    SVGImportRead read(svgDocument(
        "<marker id='m'><path d='M0 0 L1 1' marker-end='url(#m)'/></marker>"
        "<polyline id='p' points='0,0 10,0 20,0' marker-start='url(#m)' marker-end='url(#m)' "
        "marker-mid='url(#nothing)'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto group =
        std::dynamic_pointer_cast<KRVGroup>(read.graphic("p").shapeWithGeneral(*read.general));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->children().size(), 3u) << "the polyline and two markers";
}
