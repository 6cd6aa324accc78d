// The screen shortcuts of shape drawing (cosmetic thin strokes, tiny shapes as a filled box or
// nothing, one painter set-up for all shapes) must leave the picture as the eye sees it: the
// same scene is drawn through a section with and without them and compared pixel by pixel
// after the blur of a 3 × 3 box, the least that tells a missing or doubled line.

#include "SectionFixtures.h"

#include "platform/GraphicsContext.h"
#include "platform/UndoManager.h"
#include "resources/KRVLineWidthItem.h"
#include "view/KRVDrawWindowController.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

pf::BezierPath line(QPointF from, QPointF to)
{
    pf::BezierPath path;
    path.moveToPoint(from);
    path.lineToPoint(to);
    return path;
}

// Device pixels per display point: a hairline (0.4 mm at scale 1) comes out under a pixel.
constexpr double pixelsPerPoint = 0.75;
constexpr int side = 300;

struct Scene : SectionDocument {
    KRVDrawWindowController window;
    std::shared_ptr<KRVLayerItem> layer = addLayers({QStringLiteral("0")})[0];
    std::shared_ptr<KRVLineWidthItem> thin = std::make_shared<KRVLineWidthItem>();
    std::shared_ptr<KRVLineWidthItem> thick = std::make_shared<KRVLineWidthItem>();

    Scene()
    {
        general->setDrawWindowController(&window);
        thin->setLineWidth(0.3);  // 0.64 pixels
        thick->setLineWidth(1.5); // 3.2 pixels
        const pf::UndoRegistrationPause pause(&undo());
        // Millimetres of the section, 2.1 pixels each.
        add(line({10, 10}, {100, 10}));                            // thin lines: across,
        add(line({15, 5}, {15, 70}));                              // down,
        add(line({20, 60}, {110, 100}), thin);                     // aslant
        add(pf::BezierPath::bezierPathWithRect({20, 20, 40, 30})); // a hairline rectangle
        add(pf::BezierPath::bezierPathWithOvalInRect({70, 55, 40, 30}), thick);
        auto dashed = line({10, 110}, {120, 110});
        const double dash[] = {3, 2};
        dashed.setLineDash(dash, 2, 0);
        add(dashed);
        // A filled shape with an outline, and one without.
        add(pf::BezierPath::bezierPathWithRect({70, 20, 30, 25}))
            ->setFillColor(pf::Color::redColor());
        const auto bare = add(pf::BezierPath::bezierPathWithRect({105, 20, 20, 25}));
        bare->setFillColor(pf::Color::blueColor());
        bare->setCanDrawStroke(false);
        // Shapes of a fraction of a pixel to a little over one, and points.
        double x = 30;
        for (const double size : {0.0, 0.1, 0.2, 0.35, 0.5, 0.7, 0.9}) {
            add(pf::BezierPath::bezierPathWithRect({x, 80, size, size}));
            add(pf::BezierPath::bezierPathWithRect({x, 90, size, size * 0.3}), thin);
            const auto filled = add(pf::BezierPath::bezierPathWithRect({x, 100, size, size}));
            filled->setFillColor(pf::Color::blackColor());
            filled->setCanDrawStroke(false);
            x += 5;
        }
    }
    ~Scene() { general->setDrawWindowController(nullptr); }

    std::shared_ptr<OutlineShape> add(pf::BezierPath path,
                                      const std::shared_ptr<KRVLineWidthItem>& width = nullptr)
    {
        auto shape = OutlineShape::make(std::move(path), layer);
        shape->setSectionItem(section);
        if (width)
            shape->setLineWidthItem(width);
        section->shapeManager()->addShape(shape);
        return shape;
    }

    // Turned by the angle about the middle of the picture.
    QImage draw(bool antialias, bool shortcuts, double angle)
    {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(side / 2.0, side / 2.0);
        painter.rotate(angle);
        painter.translate(-side / 2.0, -side / 2.0);
        // The section's origin at the bottom left corner.
        const NSPoint o = section->convertPointToDisplayFromInner({0, 0, 0});
        painter.setTransform(QTransform(pixelsPerPoint, 0, 0, -pixelsPerPoint,
                                        -o.x * pixelsPerPoint, side + o.y * pixelsPerPoint),
                             true);
        {
            pf::GraphicsContext::Scope scope(painter, true);
            scope.context().setShouldAntialias(antialias);
            EXPECT_TRUE(scope.context().screenShortcuts()) << "on for the screen's pixels";
            scope.context().setScreenShortcuts(shortcuts);
            section->drawShapesInRect({o, {side / pixelsPerPoint, side / pixelsPerPoint}}, nullptr);
        }
        painter.end();
        return image;
    }
};

// Grey levels (0 white, 255 black) through a 3 × 3 box.
std::vector<int> inkSeenByTheEye(const QImage& image)
{
    const int w = image.width(), h = image.height();
    std::vector<int> ink(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink[std::size_t(y * w + x)] = 255 - qGray(image.pixel(x, y));
    std::vector<int> seen(ink.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int u = std::clamp(x + dx, 0, w - 1), v = std::clamp(y + dy, 0, h - 1);
                    sum += ink[std::size_t(v * w + u)];
                }
            seen[std::size_t(y * w + x)] = sum / 9;
        }
    return seen;
}

} // namespace

TEST(SectionDrawingShortcuts, LeaveThePictureTheSameToTheEye)
{
    struct Row {
        const char* name;
        bool antialias;
        bool actualLineWidth;
        double angle;
    } rows[] = {
        {"hairlines, antialiased", true, false, 0},
        {"hairlines without antialiasing", false, false, 0},
        {"real line widths, antialiased", true, true, 0},
        {"real line widths without antialiasing", false, true, 0},
        {"a turned view", true, false, 25},
    };
    // A thin line missing or doubled changes the seen ink by 70 or more along it; a tiny
    // shape drawn as its box moves a few pixels' worth of ink by under a pixel.
    constexpr int tolerance = 45;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        scene.window.setIsActualLineWidth(row.actualLineWidth);
        const QImage exact = scene.draw(row.antialias, false, row.angle);
        const QImage fast = scene.draw(row.antialias, true, row.angle);
        const std::vector<int> a = inkSeenByTheEye(exact), b = inkSeenByTheEye(fast);
        long inkExact = 0, inkFast = 0;
        int worst = 0, worstAt = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            inkExact += a[i];
            inkFast += b[i];
            if (std::abs(a[i] - b[i]) > worst) {
                worst = std::abs(a[i] - b[i]);
                worstAt = int(i);
            }
        }
        EXPECT_LE(worst, tolerance)
            << "at pixel (" << worstAt % side << ", " << worstAt / side << ")";
        ASSERT_GT(inkExact, 0) << "the scene is drawn";
        EXPECT_NEAR(double(inkFast) / double(inkExact), 1.0, 0.15) << "as much ink";
    }
}
