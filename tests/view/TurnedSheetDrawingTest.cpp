// Drawing on a sheet turned by 0, 90 and 30 degrees with the application's own tools in a new
// drawing's shown window, looking at what the screen shows: the pixels last painted, not a
// fresh rendering, so a part the view was never asked to paint again shows what it showed
// before. While a line, a dimension and a leader note follow the mouse the whole figure shows
// and nothing of where it was stays; the handles of the placed dimension and note show at
// every point; a move leaves nothing behind; and a text drawn left to right reads upright.
#include "../app/ShownDrawing.h"
#include "../commands/create/PaletteTestSupport.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVStraightDimension.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocumentController.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVPolygon.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/palettes/KRVRequestStringPaletteController.h"
#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using pf::EventType;

// How a sheet lies: its turn and scale.
struct Placement {
    double angle;
    float ratio;
};
const Placement placements[] = {{0, 1}, {90, 1}, {30, 1}, {90, 500}};

// One step of a gesture: the events the user makes, then what the screen should show.
struct GestureStep {
    std::vector<pf::Event> events;
    std::function<void()> look;
};

// A new drawing in its shown window, its first sheet turned and scaled as the placement says
// and shown at zoom 1; points are pixels of the sheet's view, y down.
struct TurnedWindow : ShownDrawing {
    QImage before;

    explicit TurnedWindow(Placement placement)
    {
        window().resize(1000, 800);
        section->setAngle(placement.angle);
        section->setRatio_x(placement.ratio);
        section->setRatio_y(placement.ratio);
        section->setTransform();
        KRVTabViewItem& tab = *section->tabViewItem();
        tab.setZoomFactor(1 / tab.zoomFactor());
        const NSRect visible = view().visibleRect();
        const NSPoint origin = section->convertPointToDisplayFromInner({0, 0, 0});
        clip().setBoundsOrigin(
            {origin.x - visible.size.width / 2, origin.y - visible.size.height / 2});
        view().scrollView()->updateScrollBars();
        view().setNeedsDisplay();
    }

    KRVClipView& clip() { return view().scrollView()->clipView(); }
    QPointF centre() { return {view().width() / 2.0, view().height() / 2.0}; }

    // The paints asked for so far, done.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    QImage shot()
    {
        QWidget& top = *view().window();
        return top.screen()->grabWindow(top.winId()).toImage();
    }
    // Whether the screen differs from what it showed before anything was drawn anywhere
    // within reach of the point.
    bool marked(const QImage& now, QPointF at, int reach = 2)
    {
        const double ratio = now.devicePixelRatio();
        const QPoint centre = (view().mapTo(view().window(), at.toPoint()) * ratio);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint p = centre + QPoint(dx, dy);
                if (!now.rect().contains(p))
                    continue;
                const QColor a = now.pixelColor(p), b = before.pixelColor(p);
                if (std::abs(a.red() - b.red()) > 80 || std::abs(a.green() - b.green()) > 80 ||
                    std::abs(a.blue() - b.blue()) > 80)
                    return true;
            }
        return false;
    }
    // Whether a handle shows within reach of the point: the handle colour, a strong red.
    bool handleAt(const QImage& now, QPointF at, int reach = 4)
    {
        const QPoint centre = view().mapTo(view().window(), at.toPoint()) * now.devicePixelRatio();
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint p = centre + QPoint(dx, dy);
                const QColor c = now.rect().contains(p) ? now.pixelColor(p) : QColor();
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                    return true;
            }
        return false;
    }
    // The points of the segment from a to b between the fractions, every 5 %, that show
    // nothing new (expectMarked false) or show nothing (true).
    std::vector<QPointF> along(const QImage& now, QPointF a, QPointF b, bool expectMarked,
                               double from = 0.05, double to = 0.95)
    {
        std::vector<QPointF> wrong;
        for (double t = from; t <= to + 1e-9; t += 0.05) {
            const QPointF p = a + (b - a) * t;
            if (marked(now, p, expectMarked ? 2 : 1) != expectMarked)
                wrong.push_back(p);
        }
        return wrong;
    }
    // Ink in the box of view pixels.
    bool inkIn(const QImage& now, QRectF box)
    {
        for (double y = box.top(); y <= box.bottom(); y += 1)
            for (double x = box.left(); x <= box.right(); x += 1)
                if (marked(now, {x, y}, 0))
                    return true;
        return false;
    }

    NSPoint displayAt(QPointF pixel) { return clip().viewPointFromViewport(pixel); }
    QPointF pixelOf(KRVPoint inner)
    {
        return clip().viewportPointFromView(section->convertPointToDisplayFromInner(inner));
    }
    KRVSize innerShift(QPointF by)
    {
        const KRVPoint a = section->convertPointToInnerFromDisplay(
            KRVMakePoint(displayAt(centre()).x, displayAt(centre()).y));
        const NSPoint to = displayAt(centre() + by);
        const KRVPoint b = section->convertPointToInnerFromDisplay(KRVMakePoint(to.x, to.y));
        return {b.x - a.x, b.y - a.y};
    }
    pf::Event event(EventType type, QPointF pixel, int clicks = 1)
    {
        pf::Event made;
        made.type = type;
        made.locationInWindow = view().mapTo(view().window(), pixel);
        made.clickCount = clicks;
        return made;
    }
    std::vector<pf::Event> click(QPointF pixel, int clicks = 1)
    {
        return {event(EventType::LeftMouseDown, pixel, clicks),
                event(EventType::LeftMouseUp, pixel, clicks)};
    }

    // The user chooses the tool; its value view takes its place below the sheet, which may
    // move the sheet on the screen, so what the screen shows is taken after.
    void use(const QString& tool)
    {
        KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(tool);
        settle();
        before = shot();
    }
    // The user presses at the point with the tool in use; the steps follow while it tracks
    // the mouse. Each step's events are queued once the tool waits with nothing left to read,
    // and its look runs once the tool waits again and the view has painted what they changed
    // (the last step's once the tool has ended).
    void draw(QPointF press, const std::vector<GestureStep>& steps)
    {
        QObject context;
        std::size_t next = 0;
        std::function<void()> pendingLook;
        int idleTurns = 0;
        QElapsedTimer deadline;
        deadline.start();
        std::function<void()> tick = [&] {
            pf::EventPump& pump = pf::EventPump::shared();
            if (deadline.elapsed() > 60000) {
                ADD_FAILURE() << "the tool never came to wait for step " << next;
                pump.cancelTracking();
                return;
            }
            // Two turns of the loop with the tool waiting and nothing queued: what its last
            // events changed has been asked to paint.
            idleTurns = pump.waitingDepth() > 0 && pump.queuedCount() == 0 ? idleTurns + 1 : 0;
            if (idleTurns < 2) {
                QTimer::singleShot(1, &context, tick);
                return;
            }
            idleTurns = 0;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            if (pendingLook)
                std::exchange(pendingLook, nullptr)();
            if (next == steps.size())
                return;
            for (const pf::Event& e : steps[next].events)
                pump.postEvent(e);
            pendingLook = steps[next++].look;
            QTimer::singleShot(1, &context, tick);
        };
        QTimer::singleShot(0, &context, tick);
        view().mouseMoved(event(EventType::MouseMoved, press));
        view().mouseDown(event(EventType::LeftMouseDown, press));
        document->undoManager()->endEventGroup();
        settle();
        EXPECT_EQ(next, steps.size()) << "the tool ended before its last step";
        if (pendingLook)
            pendingLook();
    }

    template <class Shape> std::shared_ptr<Shape> only()
    {
        const auto shapes = section->shapes();
        EXPECT_EQ(shapes.size(), 1u);
        return shapes.size() == 1 ? std::dynamic_pointer_cast<Shape>(shapes.front()) : nullptr;
    }
    void select(const std::shared_ptr<KRVShape>& shape)
    {
        view().selectManager()->replaceSelectedShapes({shape});
        settle();
    }
    void moveBy(KRVShape& shape, QPointF pixels)
    {
        shape.moveBySize(innerShift(pixels));
        document->undoManager()->endEventGroup();
        settle();
    }
    // The direction a text frame reads on the paper, in (-180, 180].
    double onPaper(double frame)
    {
        const double a = KRVNormalizeAngle(frame + section->angle());
        return a > 180 ? a - 360 : a;
    }
};

std::string named(const Placement& placement)
{
    return std::to_string(int(placement.angle)) +
           " degrees at 1:" + std::to_string(int(placement.ratio));
}

TEST(TurnedSheetDrawing, TheRubberLineShowsWholeAndLeavesNothingBehind)
{
    for (const Placement& placement : placements) {
        SCOPED_TRACE(named(placement));
        TurnedWindow w(placement);
        w.use(QStringLiteral("createLineByMouse"));
        const QPointF c = w.centre();
        const QPointF a = c + QPointF(-140, 60), b = c + QPointF(140, -50),
                      d = c + QPointF(-60, 150);
        w.draw(a, {{{w.event(EventType::LeftMouseUp, a), w.event(EventType::MouseMoved, b)},
                    [&] {
                        EXPECT_EQ(w.along(w.shot(), a, b, true), std::vector<QPointF>{})
                            << "the rubber line is cut off";
                    }},
                   {{w.event(EventType::MouseMoved, d)},
                    [&] {
                        const QImage now = w.shot();
                        EXPECT_EQ(w.along(now, a, d, true), std::vector<QPointF>{});
                        EXPECT_EQ(w.along(now, a, b, false, 0.3), std::vector<QPointF>{})
                            << "pieces of the line to the last point stay";
                    }},
                   {w.click(d), [&] {
                        const QImage now = w.shot();
                        EXPECT_EQ(w.along(now, a, d, true), std::vector<QPointF>{});
                        EXPECT_EQ(w.along(now, a, b, false, 0.3), std::vector<QPointF>{});
                    }}});
        ASSERT_TRUE(w.only<KRVPolygon>());
    }
}

TEST(TurnedSheetDrawing, ADimensionShowsWhileItIsPlacedAndMovesWithItsHandles)
{
    for (const Placement& placement : placements) {
        SCOPED_TRACE(named(placement));
        TurnedWindow w(placement);
        w.use(QStringLiteral("createStraightDimensionByMouse"));
        const QPointF c = w.centre();
        // The measured points level across the screen, the line first 20 then 80 above them.
        const QPointF p0 = c + QPointF(-150, 80), p1 = c + QPointF(150, 80);
        const QPointF near(0, -20), far(0, -80);
        const auto lineAt = [&](QPointF above, double t) { return p0 + above + (p1 - p0) * t; };
        w.draw(p0, {{{w.event(EventType::LeftMouseUp, p0), w.event(EventType::MouseMoved, p1)},
                     nullptr},
                    {w.click(p1), nullptr},
                    {{w.event(EventType::MouseMoved, c + QPointF(0, 60))},
                     [&] {
                         EXPECT_EQ(w.along(w.shot(), lineAt(near, 0), lineAt(near, 1), true),
                                   std::vector<QPointF>{})
                             << "the dimension being placed shows only in part";
                     }},
                    {{w.event(EventType::MouseMoved, c + QPointF(0, 0))},
                     [&] {
                         const QImage now = w.shot();
                         EXPECT_EQ(w.along(now, lineAt(far, 0), lineAt(far, 1), true),
                                   std::vector<QPointF>{});
                         EXPECT_EQ(w.along(now, lineAt(near, 0), lineAt(near, 1), false, 0.1, 0.9),
                                   std::vector<QPointF>{})
                             << "pieces of the dimension's last place stay";
                     }},
                    {w.click(c), nullptr}});
        const auto dimension = w.only<KRVStraightDimension>();
        ASSERT_TRUE(dimension);

        // Drawn left to right, its text reads left to right on the paper, above its line. (The
        // tool's value view may have moved the sheet on the screen since: the places come from
        // the dimension now.)
        NSPoint origin;
        double frame = 0;
        dimension->transformPoint(origin, frame);
        EXPECT_NEAR(w.onPaper(frame), 0, 1);
        const QPointF start = w.pixelOf(dimension->point2()), end = w.pixelOf(dimension->point3());
        const QPointF middle = (start + end) / 2;
        EXPECT_NEAR(start.y(), end.y(), 1) << "the dimension line lies level on the screen";
        const QImage placed = w.shot();
        EXPECT_TRUE(w.inkIn(placed, {middle + QPointF(-12, -22), middle + QPointF(12, -4)}))
            << "no text above the dimension line";
        EXPECT_FALSE(w.inkIn(placed, {middle + QPointF(-12, 4), middle + QPointF(12, 22)}))
            << "the text stands below its line, upside down";

        w.select(dimension);
        const std::vector<KRVPoint> points = {dimension->point0(), dimension->point1(),
                                              dimension->point2(), dimension->point3()};
        const QImage selected = w.shot();
        for (const KRVPoint& p : points)
            EXPECT_TRUE(w.handleAt(selected, w.pixelOf(p)))
                << "no handle at " << p.x << ", " << p.y;

        const QPointF shift(-40, -70);
        w.moveBy(*dimension, shift);
        const QImage moved = w.shot();
        for (const KRVPoint& p : points) {
            EXPECT_FALSE(w.marked(moved, w.pixelOf(p), 1)) << "left at " << p.x << ", " << p.y;
            EXPECT_TRUE(w.handleAt(moved, w.pixelOf(p) + shift));
        }
        EXPECT_EQ(w.along(moved, start, end, false, 0.15, 0.85), std::vector<QPointF>{})
            << "pieces of the moved dimension stay";
        EXPECT_EQ(w.along(moved, start + shift, end + shift, true), std::vector<QPointF>{});
    }
}

TEST(TurnedSheetDrawing, ALeaderShowsItsLegsAndHandlesAndItsTextReadsUpright)
{
    for (const Placement& placement : placements) {
        SCOPED_TRACE(named(placement));
        TurnedWindow w(placement);
        palettetest::PaletteAnswers answers;
        answers.answers.push_back([](KRVNumericPaletteController& palette) {
            auto& request = static_cast<KRVRequestStringPaletteController&>(palette);
            request.rTextField().setText(QStringLiteral("NOTE"));
            palettetest::press(palette, palettetest::Button::OK);
        });
        w.use(QStringLiteral("createLeaderNoteByMouse"));
        const QPointF c = w.centre();
        const QPointF ask = c + QPointF(200, 200), arrow = c + QPointF(-160, 60);
        const QPointF up = c + QPointF(40, -120), end = c + QPointF(20, 60);
        w.draw(ask, {{{w.event(EventType::LeftMouseUp, ask)}, nullptr},
                     {w.click(arrow), nullptr},
                     {{w.event(EventType::MouseMoved, up)},
                      [&] {
                          EXPECT_EQ(w.along(w.shot(), arrow, up, true, 0.1), std::vector<QPointF>{})
                              << "the leader's leg is drawn in part";
                      }},
                     {{w.event(EventType::MouseMoved, end)},
                      [&] {
                          const QImage now = w.shot();
                          EXPECT_EQ(w.along(now, arrow, end, true, 0.1), std::vector<QPointF>{});
                          EXPECT_EQ(w.along(now, arrow, up, false, 0.3), std::vector<QPointF>{})
                              << "pieces of the leg to the last place stay";
                      }},
                     {w.click(end, 1), nullptr},
                     {w.click(end, 2), nullptr}});
        EXPECT_EQ(answers.runs, 1);
        const auto note = w.only<KRVLeaderNote>();
        ASSERT_TRUE(note);
        ASSERT_EQ(note->vertexes()->count(), 2u);

        // Drawn left to right, the text reads left to right beyond the end, above the leg. (The
        // places come from the note now, as the sheet may have moved on the screen.)
        NSPoint origin;
        double frame = 0;
        note->transformPoint(origin, frame);
        EXPECT_NEAR(w.onPaper(frame), 0, 1);
        const QPointF tip = w.pixelOf(note->vertexes()->pointAtIndex(0));
        const QPointF last = w.pixelOf(note->vertexes()->pointAtIndex(1));
        const QImage placed = w.shot();
        EXPECT_TRUE(w.inkIn(placed, {last + QPointF(6, -22), last + QPointF(40, -4)}))
            << "no text above the leg beyond its end";
        EXPECT_FALSE(w.inkIn(placed, {last + QPointF(6, 4), last + QPointF(40, 22)}))
            << "the text stands below its leg, upside down";

        w.select(note);
        const QImage selected = w.shot();
        EXPECT_TRUE(w.handleAt(selected, tip));
        EXPECT_TRUE(w.handleAt(selected, last));

        const QPointF shift(30, -90);
        w.moveBy(*note, shift);
        const QImage moved = w.shot();
        EXPECT_FALSE(w.marked(moved, tip, 1));
        EXPECT_FALSE(w.marked(moved, last, 1));
        EXPECT_EQ(w.along(moved, tip, last, false, 0.1, 0.9), std::vector<QPointF>{})
            << "pieces of the moved leader stay";
        EXPECT_FALSE(w.inkIn(moved, {last + QPointF(6, -22), last + QPointF(40, -4)}))
            << "the text's old place keeps it";
        EXPECT_TRUE(w.handleAt(moved, tip + shift));
        EXPECT_TRUE(w.handleAt(moved, last + shift));
        EXPECT_EQ(w.along(moved, tip + shift, last + shift, true, 0.1), std::vector<QPointF>{});
    }
}

} // namespace
