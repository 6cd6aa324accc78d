/*
 * Exports one document holding many kinds of shape and compares two pictures of it: rsvg-convert's
 * rendering of the SVG file and the application's own drawing of the section. EveryKind builds the
 * document in its constructor, passing top-level shapes through place and group or part members
 * through adopt. The test then renders both at two sizes and limits the share of differing pixels.
 * It needs xmllint and rsvg-convert on the machine.
 */
#include "SVGExportSupport.h"

#include "curves/CurvesTestSupport.h"
#include "curves/KRVVertexes.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVGradient.h"
#include "resources/KRVPartItem.h"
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

#include <QImage>
#include <QPainter>

#include <cstdlib>

using namespace svgexport;

namespace {

std::shared_ptr<KRVRectangle> rectangleAt(KRVRect r, double angle = 0)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setRectangle(r);
    shape->setRotationAngle(angle);
    return shape;
}

// Closed unless told otherwise, which suits outlines and holes; the open polyline below passes
// false.
std::shared_ptr<KRVVertexes> ring(const std::vector<KRVPoint>& points, bool closed = true)
{
    auto line = std::make_shared<KRVVertexes>();
    line->vertexes() = points;
    line->setIsPathClosed(closed);
    return line;
}

// One section on an A4 sheet with a shape of every kind that has an element, a linear and a
// radial gradient, a pattern, a clip group, a mask group, a turned part, and a red square on the
// first layer over a blue one on the second. Coordinates are section millimetres about the paper
// centre.
struct EveryKind : ExportDocument {
    EveryKind()
    {
        // Lives to the end of the constructor, so none of the setters below registers an undo
        // step.
        const pf::UndoRegistrationPause pause(&undo());
        // Sets the fill before the shape is placed and hands the shape back, so both fit in one
        // expression; place carries that fill across adopt, which clears it.
        auto filled = [](const std::shared_ptr<KRVShape>& shape, KRVFill fill) {
            shape->setFillColor(std::move(fill));
            return shape;
        };
        auto linear = KRVGradient::make();
        linear->setStops({{pf::Color(1, 0.8, 0), 0, 0.5}, {pf::Color(0, 0.4, 1), 1, 0.5}});
        linear->setLinerAngle(30);
        auto radial = KRVGradient::make();
        radial->setStops({{pf::Color(1, 1, 1), 0, 0.5}, {pf::Color(0.6, 0, 0.4), 1, 0.5}});
        radial->setGradientType(KRVGradient::Radial);

        place(filled(rectangleAt({{-90, 110, 0}, {40, 20}}), linear));
        // The two radii differ, so swapping them in the file would show in the picture.
        auto rounded = rectangleAt({{-40, 110, 0}, {30, 20}});
        rounded->setRadiusOfX(5);
        rounded->setRadiusOfY(3);
        place(filled(rounded, pf::Color(0.2, 0.7, 0.3)));
        place(filled(rectangleAt({{10, 105, 0}, {30, 15}}, 30), pf::Color(0.9, 0.5, 0.1, 0.6)));
        auto circle = std::make_shared<KRVCircle>();
        circle->setRectangle({{55, 100, 0}, {25, 25}});
        place(filled(circle, radial));
        // The same class as the circle above, but with unequal sides and a turn, so it needs an
        // ellipse and a rotation in the file.
        auto ellipse = std::make_shared<KRVCircle>();
        ellipse->setRectangle({{-90, 70, 0}, {40, 20}});
        ellipse->setRotationAngle(20);
        place(filled(ellipse, pf::Color(0.3, 0.3, 0.9)));
        // Start and end both lie 20 mm from the centre, one to its right and one above it.
        auto arc = std::make_shared<KRVArc>();
        arc->setCenterOPoint({-20, 70, 0});
        arc->setStartOPoint({0, 70, 0});
        arc->setEndOPoint({-20, 90, 0});
        place(filled(arc, pf::Color(0.9, 0.9, 0.2)));
        auto ellipseArc = std::make_shared<KRVEllipseArc>();
        ellipseArc->setRectangle({{10, 60, 0}, {40, 24}});
        ellipseArc->setStartAngle(30);
        ellipseArc->setEndAngle(250);
        place(ellipseArc);

        auto holed = std::make_shared<KRVPolygon>();
        holed->setOutLine(ring({{-90, 20, 0}, {-50, 20, 0}, {-50, 50, 0}, {-90, 50, 0}}));
        holed->addInsideLine(ring({{-80, 28, 0}, {-60, 28, 0}, {-60, 42, 0}, {-80, 42, 0}}));
        place(filled(holed, pf::Color(0.1, 0.6, 0.6)));
        auto open = std::make_shared<KRVPolygon>();
        open->setOutLine(ring({{-40, 20, 0}, {-25, 50, 0}, {-10, 20, 0}, {5, 50, 0}}, false));
        place(open);
        // Only two points: although ring marks the path closed, there is no area to fill.
        auto line = std::make_shared<KRVPolygon>();
        line->setOutLine(ring({{10, 20, 0}, {40, 50, 0}}));
        place(line);
        auto spline = std::make_shared<KRVSpline>();
        spline->setOutCurve(
            curves_test::cornerCurves({{50, 20, 0}, {90, 20, 0}, {90, 50, 0}, {50, 50, 0}}));
        spline->addInsideCurve(
            curves_test::cornerCurves({{60, 28, 0}, {80, 28, 0}, {80, 42, 0}, {60, 42, 0}}));
        place(filled(spline, pf::Color(0.7, 0.2, 0.2)));
        auto marker = std::make_shared<KRVMarker>();
        marker->setCenterOPoint({0, 0, 0});
        marker->setMarkerScale(3);
        place(marker);
        // The fill comes first because a new QImage holds undefined pixels. The left three columns
        // then turn green, so a tile that is shifted, mirrored or wrongly scaled gives different
        // stripes.
        QImage tile(6, 4, QImage::Format_ARGB32);
        tile.fill(qRgb(255, 255, 255));
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 4; ++y)
                tile.setPixel(x, y, qRgb(0, 120, 0));
        auto pattern = KRVGradient::make();
        pattern->setGradientType(KRVGradient::Pattern);
        pattern->setPatternImage(tile);
        pattern->setPatternScale(2);
        place(filled(rectangleAt({{30, -10, 0}, {40, 20}}), pattern));

        // Red on the left half and blue on the right, so a mirrored image would be noticed.
        QImage pixels(40, 20, QImage::Format_ARGB32);
        pixels.fill(Qt::blue);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                pixels.setPixel(x, y, qRgb(255, 0, 0));
        QString error;
        auto image = std::make_shared<KRVImage>();
        image->setImage(KRVPicture::pictureWithImage(pixels, error));
        image->setRectangle({{-90, -40, 0}, {40, 20}});
        place(image);

        // A square clipped by a circle, and a square masked by a white triangle.
        auto clip = std::make_shared<KRVGroup>();
        auto clipped = rectangleAt({{-40, -50, 0}, {30, 30}});
        auto clipCircle = std::make_shared<KRVCircle>();
        clipCircle->setRectangle({{-35, -45, 0}, {20, 20}});
        // Members are adopted, not placed: they are drawn through their group and must not stand
        // in the section's store as well. The fill is set afterwards because adopt clears it.
        adopt(*clipped);
        adopt(*clipCircle);
        clipped->setFillColor(pf::Color(0.5, 0.1, 0.8));
        clip->setChildren({clipped, clipCircle});
        clip->setDrawMode(KRVGroupDrawModeClip);
        place(clip);
        auto mask = std::make_shared<KRVGroup>();
        auto masked = rectangleAt({{10, -50, 0}, {30, 30}});
        auto triangle = std::make_shared<KRVPolygon>();
        triangle->setOutLine(ring({{10, -50, 0}, {40, -50, 0}, {25, -20, 0}}));
        adopt(*masked);
        adopt(*triangle);
        masked->setFillColor(pf::Color(0.1, 0.5, 0.1));
        // A mask lets content through by its brightness, so white shows the square fully. The
        // black stroke that adopt gave the triangle would hide a rim along its edge, hence no
        // stroke.
        triangle->setFillColor(pf::Color(1, 1, 1));
        triangle->setStrokeColor(std::nullopt);
        mask->setChildren({masked, triangle});
        mask->setDrawMode(KRVGroupDrawModeMask);
        place(mask);

        // The door is defined at the origin and reaches the sheet only through the part, which
        // moves it to (60, -50) and turns it by 30 degrees.
        auto item = std::make_shared<KRVPartItem>();
        auto door = rectangleAt({{0, 0, 0}, {20, 10}});
        adopt(*door);
        door->setFillColor(pf::Color(0.8, 0.4, 0.6));
        door->setIsChild(true);
        item->addShape(door);
        auto part = std::make_shared<KRVPart>();
        part->setPartItem(item);
        part->setPosition_x(60);
        part->setPosition_y(-50);
        part->setAngle(30);
        place(part);

        // The first layer lies over the second.
        place(filled(rectangleAt({{-60, -110, 0}, {40, 40}}), pf::Color(1, 0, 0)), 0);
        // Red covers x -60 to -20 and y -110 to -70, blue x -40 to 0 and y -100 to -60. They
        // overlap at x -40 to -20, y -100 to -70, where red must show.
        place(filled(rectangleAt({{-40, -100, 0}, {40, 40}}), pf::Color(0, 0, 1)), 1);
    }

    template <class Shape> void place(const std::shared_ptr<Shape>& shape, std::size_t layer = 0)
    {
        // Saved before adopt, which resets the fill to none, and put back before the bounds are
        // made again.
        const KRVFill fill = shape->fillColor();
        adopt(*shape, layer);
        shape->setFillColor(fill);
        shape->makeRealBounds();
        section->shapeManager()->addShape(shape);
    }

    QImage drawn(int width, int height) const { return drawnPaper(*this, width, height); }
};

} // namespace

TEST(SVGExportRendering, AnOutsideRendererDrawsTheFileAsTheViewDrawsTheSection)
{
    EveryKind doc;
    const QByteArray data = doc.exportData();
    ASSERT_TRUE(xmllintAccepts(data));
    // The first size is A4 in points, 595.276 by 841.89, rounded; the second doubles it, so line
    // widths and positions are compared at two scales.
    for (const QSize size : {QSize(595, 842), QSize(1190, 1684)}) {
        SCOPED_TRACE(size.width());
        const QImage theirs = renderedByRsvg(data, size);
        // A failed rendering is a null picture of another size. It has to stop the test here,
        // because differingShare reads both pictures by the first one's coordinates without
        // comparing their sizes.
        ASSERT_EQ(theirs.size(), size);
        const QImage ours = doc.drawn(size.width(), size.height());
        // A pixel differs when one of its colour channels is off by more than 48 of 255. The limit
        // of 0.01 allows about 5009 of the 500990 pixels at the smaller size, room for antialiased
        // edges.
        const double share = differingShare(ours, theirs, 48);
        if (share > 0.01) {
            // Both sizes use the same two names, so if both fail the larger pictures remain.
            ours.save(QStringLiteral("%1/svg-export-ours.png").arg(TRALM_BINARY_DIR));
            theirs.save(QStringLiteral("%1/svg-export-theirs.png").arg(TRALM_BINARY_DIR));
        }
        EXPECT_LE(share, 0.01) << "pictures kept in the build folder";
    }
}
