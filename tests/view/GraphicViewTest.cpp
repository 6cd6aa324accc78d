/*
 * Runs a section's tab with its scroll view, clip model, graphic view and rulers on real widgets,
 * and checks that they agree on zoom, origin and what is painted. A test acts on one of them, by a
 * call, an event or a scroll bar, then reads the result from the others. The tab holds the zoom
 * factor, the clip turns document points into viewport pixels, and the scroll bars, fields and
 * rulers follow both. Tests of redraw requests swap in a view that logs the rects it is given.
 * Zoom and origin persist between steps, so tests that go through several cases of zooming build a
 * new section for each.
 */
#include "SpeedyLiveMagnify.h"

#include "../resources/SectionFixtures.h"
#include "geometry/KRVTextForms.h"
#include "platform/EventPump.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "resources/KRVFormItem.h"
#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVGrid.h"
#include "view/KRVRulerView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSnapMark.h"
#include "view/KRVTabViewItem.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Spans 1000 to 1842 across and 1000 to 1595 up in display coordinates, so its centre is (1421,
// 1297.5). Points below 1000 are in the document view but off the paper, which the grid tests rely
// on.
const NSRect graphicViewPaper{{1000, 1000}, {842, 595}};

// A section of a document with a paper, its tab's views built in a 640 by 480 tab and shown
// on the offscreen platform.
struct ShownSection : SectionDocument {
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    // As a member of the derived struct this widget is destroyed before the base's document, so
    // the section and its tab are still alive when it goes.
    QWidget tabView;

    // The tab is the section's own, or the one given (a tab read from a file).
    explicit ShownSection(std::shared_ptr<KRVTabViewItem> readTab = nullptr)
    {
        // The paper has to be known before the views are built and shown, because they open fitted
        // to it.
        form->setPaperRectInDisplay(graphicViewPaper);
        general->setFormItem(form);
        tabView.resize(640, 480);
        if (readTab) {
            // Both directions are linked before the views are set up: tab() asks the section for
            // its tab, so without the second call the views would be built on the section's own
            // tab.
            readTab->setSectionItem(section);
            section->setTabViewItem(readTab);
        }
        tab().setUpViewWithTabView(&tabView);
        scroll().show();
        // A fatal ASSERT cannot be used in a constructor. A window that is never exposed is
        // therefore reported as a failure, but the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&scroll()));
    }

    KRVTabViewItem& tab() { return *section->tabViewItem(); }
    // Dereferences what the tab returns, so it must not be called once the scroll view is deleted;
    // the test that deletes it asks the tab for the pointer instead.
    KRVScrollView& scroll() { return *tab().scrollView(); }
    KRVGraphicView& view() { return *scroll().documentView(); }
    KRVClipView& clip() { return scroll().clipView(); }

    // Goes from document coordinates to a viewport pixel by the clip, then to the window's
    // coordinates, which events carry. The result holds only for the current zoom and origin, so
    // it has to be worked out again for each event.
    QPointF windowPointOfViewPoint(NSPoint p)
    {
        return view().mapTo(view().window(), clip().viewportPointFromView(p));
    }
    // Only builds the event; the caller hands it to the view. The point is in document coordinates
    // and is converted with the zoom at the time of the call.
    pf::Event magnify(NSPoint at, double magnification)
    {
        pf::Event event;
        event.type = pf::EventType::Magnify;
        event.locationInWindow = windowPointOfViewPoint(at);
        event.magnification = magnification;
        return event;
    }
    // Painting goes through grab(), so the image has device pixels: on a display of ratio 2 it is
    // twice the view's size each way.
    QImage picture() { return view().grab().toImage(); }
};

// Compares each component on its own. A NaN in either rect makes its comparison false, so such
// rects never count as near.
bool graphicViewNear(NSRect a, NSRect b, double tolerance)
{
    return std::fabs(a.origin.x - b.origin.x) <= tolerance &&
           std::fabs(a.origin.y - b.origin.y) <= tolerance &&
           std::fabs(a.size.width - b.size.width) <= tolerance &&
           std::fabs(a.size.height - b.size.height) <= tolerance;
}

// r lies centred in v and fills it along one side.
void expectFittedCentred(NSRect v, NSRect r)
{
    EXPECT_NEAR(v.origin.x + v.size.width / 2, r.origin.x + r.size.width / 2, 1e-3);
    EXPECT_NEAR(v.origin.y + v.size.height / 2, r.origin.y + r.size.height / 2, 1e-3);
    // A fit takes the smaller of the two side ratios. The 842 by 595 paper in a 600 by 400
    // viewport gets 400 / 595, about 0.672, and shows 892.5 by 595 points: the height is filled
    // and the width has room to spare.
    const bool fillsWidth = std::fabs(v.size.width - r.size.width) < 1e-2;
    const bool fillsHeight = std::fabs(v.size.height - r.size.height) < 1e-2;
    EXPECT_TRUE(fillsWidth || fillsHeight);
    // Neither side may show less than the rect, or the fit would have used the larger ratio and
    // cut part of it off.
    EXPECT_GE(v.size.width, r.size.width - 1e-2);
    EXPECT_GE(v.size.height, r.size.height - 1e-2);
}

TEST(GraphicView, ZoomFactorMultipliesAndShowsInTheFields)
{
    ShownSection shown;
    const double fitted = shown.tab().zoomFactor();
    // The argument multiplies the current zoom, so its reciprocal first brings the zoom to 1. Two
    // doublings then give 1 * 2 * 2 = 4, with 0.25 as the reciprocal.
    shown.tab().setZoomFactor(1 / fitted);
    shown.tab().setZoomFactor(2);
    shown.tab().setZoomFactor(2);
    EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), 4);
    EXPECT_DOUBLE_EQ(shown.tab().recipZoom(), 0.25);
    EXPECT_DOUBLE_EQ(shown.clip().zoom(), 4);
    EXPECT_EQ(shown.scroll().zoomField()->text(), QStringLiteral("400.00%"));
    // The bar counts pixels. The document's side of 32768 points is 131072 pixels at zoom 4, and
    // the last position is that less the viewport's width.
    EXPECT_EQ(shown.scroll().horizontalScrollBar()->maximum(),
              32768 * 4 - shown.clip().viewportSize().width());

    // The section's scale, and a change of it announced to the tab.
    EXPECT_EQ(shown.scroll().scaleField()->text(), QStringLiteral("S=1/1"));
    shown.section->setScaleFactor(100);
    // The notification names the section as its object. No event loop runs before the next check,
    // so the field must be updated while the post is being delivered.
    pf::NotificationCenter::defaultCenter().post(KRVCoordinateValueDidChangeNotification,
                                                 pf::ObjectId(shown.section));
    EXPECT_EQ(shown.scroll().scaleField()->text(), QStringLiteral("S=1/100"));
}

TEST(GraphicView, FieldsSitRightOfTheHorizontalScrollBar)
{
    ShownSection shown;
    const QRect bar = shown.scroll().horizontalScrollBar()->geometry();
    const QRect scale = shown.scroll().scaleField()->geometry();
    const QRect zoom = shown.scroll().zoomField()->geometry();
    EXPECT_LT(shown.scroll().horizontalScrollBar()->mapTo(&shown.scroll(), bar.topLeft()).x(),
              shown.scroll().scaleField()->mapTo(&shown.scroll(), QPoint()).x());
    // Both corners are mapped into the scroll view, which makes them comparable whatever widget
    // each label sits in.
    EXPECT_LT(shown.scroll().scaleField()->mapTo(&shown.scroll(), QPoint()).x(),
              shown.scroll().zoomField()->mapTo(&shown.scroll(), QPoint()).x());
    EXPECT_EQ(scale.width(), KRVScrollView::fieldWidth - 2);
    EXPECT_GE(zoom.width(), KRVScrollView::fieldWidth - 2) << "wider only for its longest text";
}

// The scale and zoom read-outs share one grey strip: their texts never run together, however
// many digits either has ("S=1/500198.83%" was read as one number).
TEST(GraphicView, ScaleAndZoomReadOutsKeepAGapWhateverTheirTexts)
{
    struct Row {
        const char* name;
        double scale;
        double zoom;
    };
    // The rows make one text or the other long: a scale of 250000 has six digits, and a zoom of 64
    // reads as 6400.00%.
    const Row rows[] = {
        {"three-digit scale, three-digit zoom", 500, 1.9883},
        {"six-digit scale, four-digit zoom", 250000, 64},
        {"one-digit scale, small zoom", 1, 0.05},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShownSection shown;
        shown.section->setScaleFactor(row.scale);
        pf::NotificationCenter::defaultCenter().post(KRVCoordinateValueDidChangeNotification,
                                                     pf::ObjectId(shown.section));
        // Dividing the wanted zoom by the current one turns the multiplying setter into an
        // absolute one: the product is row.zoom whatever the fitted zoom was.
        shown.tab().setZoomFactor(row.zoom / shown.tab().zoomFactor());
        // New label texts post layout requests. Sending them now gives the labels their final
        // geometry before it is measured, without running the rest of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QLabel& scale = *shown.scroll().scaleField();
        const QLabel& zoom = *shown.scroll().zoomField();
        // The end of the text itself, not of the label: the left edge of the contents plus the
        // width of the text in the label's font. The label may be wider than its text.
        const int scaleTextRight =
            scale.mapTo(&shown.scroll(), scale.contentsRect().topLeft()).x() +
            scale.fontMetrics().horizontalAdvance(scale.text());
        const int zoomTextLeft = zoom.mapTo(&shown.scroll(), zoom.contentsRect().topLeft()).x();
        // The gap below is measured from the full text width, so the text must also fit its label;
        // a cut text would make that measurement meaningless.
        EXPECT_LE(scale.fontMetrics().horizontalAdvance(scale.text()), scale.contentsRect().width())
            << scale.text().toStdString() << " is cut";
        EXPECT_GE(zoomTextLeft - scaleTextRight, 6)
            << scale.text().toStdString() << " beside " << zoom.text().toStdString();
    }
}

// Wherever the user zooms, by pinch, wheel or fitting, the zoom stops at its limits; a step
// beyond a limit leaves the view as it is, and the zoom field shows the value whole.
TEST(GraphicView, ZoomStaysWithinItsLimitsAndItsFieldShowsItWhole)
{
    // With this off a pinch zooms without starting live magnification, as the test of the zoom
    // pause checks. The object is kept for the whole test so that the setting covers every row.
    SpeedyLiveMagnify speedy(false);
    struct Row {
        const char* name;
        std::function<void(ShownSection&)> step;
        double limit;
        const char* text;
    };
    // The returned step keeps its own copy of deltaY, since it is called long after this outer
    // lambda has returned. The sign alone separates the two wheel rows.
    const auto wheel = [](double deltaY) {
        return [deltaY](ShownSection& shown) {
            pf::Event event;
            event.type = pf::EventType::ScrollWheel;
            // The pointer is put at the corner of what is visible now, so it is looked up again on
            // each step as the zoom changes the visible rect.
            event.locationInWindow =
                shown.windowPointOfViewPoint(shown.view().visibleRect().origin);
            event.deltaY = deltaY;
            shown.view().scrollWheel(event);
        };
    };
    const Row rows[] = {
        {"pinching in",
         [](ShownSection& s) {
             s.view().magnifyWithEvent(s.magnify({17000, 17000}, 1));
         },
         KRVTabViewItem::maximumZoomFactor, "6400.00%"},
        {"pinching out",
         [](ShownSection& s) {
             s.view().magnifyWithEvent(s.magnify({17000, 17000}, -1));
         },
         KRVTabViewItem::minimumZoomFactor, "2.00%"},
        {"the wheel in", wheel(1), KRVTabViewItem::maximumZoomFactor, "6400.00%"},
        {"the wheel out", wheel(-1), KRVTabViewItem::minimumZoomFactor, "2.00%"},
        {"fitting a point-sized rect",
         [](ShownSection& s) {
             // One point across the viewport would need a zoom equal to its smaller side in
             // pixels, several hundred, so the fit has to stop at 64.
             s.view().vsibleRectFitToRect({{17000, 17000}, {1, 1}});
         },
         KRVTabViewItem::maximumZoomFactor, "6400.00%"},
        {"fitting the whole document view",
         [](ShownSection& s) {
             // A side of 480 pixels for 32768 points asks for a zoom of about 0.015, which is
             // below the lower limit of 0.02.
             s.view().vsibleRectFitToRect({{0, 0}, {32768, 32768}});
         },
         KRVTabViewItem::minimumZoomFactor, "2.00%"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShownSection shown;
        // Near the middle of the 32768 point square, away from its edges. At the fitted zoom at
        // least 842 by 595 points are visible from here, so the pinch point (17000, 17000) starts
        // inside the viewport.
        shown.clip().setBoundsOrigin({16800, 16800});
        // A hundred steps are more than enough for a pinch: from 0.02 to 64 is a factor of 3200,
        // which steps of 1.111 cover in 77, and steps of 0.9 cover in 77 the other way.
        for (int step = 0; step < 100; ++step)
            row.step(shown);
        // The tab must hold the limit itself, not a product that comes close to it, so this is an
        // exact comparison. The clip's zoom may carry rounding, hence its relative tolerance.
        EXPECT_EQ(shown.tab().zoomFactor(), row.limit);
        EXPECT_NEAR(shown.clip().zoom(), row.limit, row.limit * 1e-12);
        const QLabel& field = *shown.scroll().zoomField();
        EXPECT_EQ(field.text(), QString::fromLatin1(row.text));
        EXPECT_LE(field.fontMetrics().horizontalAdvance(field.text()),
                  field.contentsRect().width());

        // One more step has nothing left to zoom: the view stays where it is.
        const NSPoint origin = shown.clip().boundsOrigin();
        row.step(shown);
        EXPECT_EQ(shown.tab().zoomFactor(), row.limit);
        EXPECT_NEAR(shown.clip().boundsOrigin().x, origin.x, 1e-9);
        EXPECT_NEAR(shown.clip().boundsOrigin().y, origin.y, 1e-9);
    }
}

TEST(GraphicView, NewSectionOpensFittedToThePaper)
{
    ShownSection shown;
    const NSRect visible = shown.view().visibleRect();
    expectFittedCentred(visible, graphicViewPaper);
    // The tab and the clip each report a zoom; the fit has to leave the two equal.
    EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), shown.clip().zoom());
    EXPECT_GT(shown.tab().zoomFactor(), 0);
}

// A tab read from a file opens fitted to the paper like a new one, whatever visible rect was
// stored with it (one saved zoomed in, an empty one), and writes the rect it shows.
TEST(GraphicView, ReadSectionOpensFittedToThePaper)
{
    for (const char* stored : {"{{2000, 3000}, {320, 240}}", "{{10, 10}, {0, 0}}"}) {
        SCOPED_TRACE(stored);
        QString error;
        // The archived array holds the class name first and the visible rect as text second.
        const auto read = KRVTabViewItem::unArchiveTabViewItemFromArray(
            QVariantList{QStringLiteral("KRVTabViewItem"), QString::fromLatin1(stored)}, nullptr,
            error);
        // A null tab would make ShownSection fall back to the section's own tab, and the checks
        // below would then pass without testing a read one.
        ASSERT_TRUE(read);
        ShownSection shown(read);
        expectFittedCentred(shown.view().visibleRect(), graphicViewPaper);
        // Index 1 is the visible rect again, as in the array read above. It must be the fitted
        // rect now shown, not the stored one; the tolerance allows for rounding in the text.
        const QVariantList written = shown.tab().arrayOfArchiveTabViewItem();
        EXPECT_TRUE(graphicViewNear(KRVNSRectFromString(written[1].toString()),
                                    shown.view().visibleRect(), 1e-3));
    }
}

TEST(GraphicView, UnusableRectsToFitChangeNothing)
{
    ShownSection shown;
    const double zoom = shown.tab().zoomFactor();
    const NSPoint origin = shown.clip().boundsOrigin();
    // An empty, a negative and a NaN side. NaN fails every ordered comparison, so a check of the
    // form side <= 0 would let it through; the fit has to refuse it before touching zoom or
    // origin.
    for (const NSRect bad :
         {NSRect{{10, 10}, {0, 0}}, NSRect{{10, 10}, {-5, 20}}, NSRect{{10, 10}, {NAN, 20}}}) {
        EXPECT_FALSE(shown.view().vsibleRectFitToRect(bad));
        EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), zoom);
        EXPECT_EQ(shown.clip().boundsOrigin(), origin);
    }
}

// The view opens fitted to the paper before the window has its final size; until the user
// zooms or scrolls, it keeps the paper fitted as its size changes.
TEST(GraphicView, TheFitToThePaperLastsUntilTheViewIsMoved)
{
    ShownSection shown;
    // One size larger and one smaller than the first, so the fit has to follow in both directions.
    // Running the event loop lets pending resize and layout work finish.
    for (const QSize size : {QSize(900, 700), QSize(400, 300)}) {
        shown.scroll().resize(size);
        QCoreApplication::processEvents();
        expectFittedCentred(shown.view().visibleRect(), graphicViewPaper);
    }
    // Rulers take room from the view: the paper still fits.
    shown.scroll().setShowsRulers(true);
    // No events are processed after the rulers appear, so the new fit must be in place when the
    // call returns.
    expectFittedCentred(shown.view().visibleRect(), graphicViewPaper);

    // This pinch is what ends the automatic fit. Its point lies on the paper, and from here on a
    // resize must keep zoom and origin exactly.
    shown.view().magnifyWithEvent(shown.magnify({1400, 1300}, 1));
    const double zoom = shown.tab().zoomFactor();
    const NSPoint origin = shown.clip().boundsOrigin();
    shown.scroll().resize(QSize(700, 500));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.tab().zoomFactor(), zoom) << "the user's zoom stays";
    EXPECT_EQ(shown.clip().boundsOrigin(), origin);

    // The fit-to-paper tool fits it again, to stay.
    ASSERT_TRUE(shown.tab().fitViewToPaper());
    shown.scroll().resize(QSize(500, 600));
    QCoreApplication::processEvents();
    expectFittedCentred(shown.view().visibleRect(), graphicViewPaper);
}

TEST(GraphicView, PinchStepsKeepThePointUnderThePointer)
{
    SpeedyLiveMagnify speedy(false);
    struct Row {
        const char* name;
        double magnification;
        double factor;
    };
    // Only the sign of the magnification counts, not its size: 0.3 gives a step of 1.111 and -0.01
    // a step of 0.9. Ten steps make about 2.865 and 0.349.
    for (const Row& row :
         {Row{"in", 0.3, std::pow(1.111, 10)}, Row{"out", -0.01, std::pow(0.9, 10)}}) {
        SCOPED_TRACE(row.name);
        ShownSection shown;
        shown.tab().setZoomFactor(1 / shown.tab().zoomFactor());
        shown.clip().setBoundsOrigin({5000, 6000});
        // At zoom 1 this is 200 points right of and 100 above the visible origin. To keep it in
        // place the first step in must move the origin to 5200 - 200 / 1.111, about 5019.98,
        // across and 6100 - 100 / 1.111, about 6009.99, up.
        const NSPoint q{5200, 6100};
        const QPointF pixel = shown.clip().viewportPointFromView(q);
        for (int step = 0; step < 10; ++step)
            shown.view().magnifyWithEvent(shown.magnify(q, row.magnification));
        EXPECT_NEAR(shown.tab().zoomFactor(), row.factor, 1e-9);
        const QPointF after = shown.clip().viewportPointFromView(q);
        EXPECT_NEAR(after.x(), pixel.x(), 1e-6);
        EXPECT_NEAR(after.y(), pixel.y(), 1e-6);
        EXPECT_FALSE(shown.view().liveMagnify());
    }
}

TEST(GraphicView, PinchOfNothingOnlyRedraws)
{
    SpeedyLiveMagnify speedy(false);
    ShownSection shown;
    const double zoom = shown.tab().zoomFactor();
    const NSPoint origin = shown.clip().boundsOrigin();
    QCoreApplication::processEvents();
    // A positive value zooms in and a negative one out; zero must take neither step, so both zoom
    // and origin stay.
    shown.view().magnifyWithEvent(shown.magnify({400, 300}, 0));
    EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), zoom);
    EXPECT_EQ(shown.clip().boundsOrigin(), origin);
    EXPECT_FALSE(shown.view().liveMagnify());
}

TEST(GraphicView, TheZoomPauseEndsAfterTheLastPinch)
{
    // Both ways of showing a pinch have to end by the same delay, so the whole sequence runs once
    // with each.
    for (const bool speedyOn : {true, false}) {
        SCOPED_TRACE(speedyOn);
        SpeedyLiveMagnify speedy(speedyOn);
        ShownSection shown;
        KRVGraphicView& view = shown.view();
        // While the steps last the view shows the picture frozen at the first (live
        // magnification), or the sheet as drawn before them, scaled.
        const auto zooming = [&] { return view.liveMagnify() || view.showsScaledSheet(); };
        const double zoom = shown.tab().zoomFactor();
        constexpr int delayMs = KRVGraphicView::liveMagnifyEndDelayMs;

        // Half way through the delay a pinch of nothing comes. Its timer is started before the
        // first pinch starts the delay, so it fires first however busy the machine is; what
        // the view shows then is noted at once, before the event loop could end anything.
        struct {
            // The defaults make the checks further down fail if the callback leaves a value unset.
            bool live = false;
            bool liveAfter = false;
            double zoomAfter = 0;
            bool frame = false;
        } second;
        QElapsedTimer sinceLastPinch;
        // The view is the timer's context object, so the callback is dropped if the view is
        // destroyed first; it refers to locals of this test.
        QTimer::singleShot(delayMs / 2, &view, [&] {
            second.live = zooming();
            view.magnifyWithEvent(shown.magnify({400, 300}, 0));
            // Started right after the second pinch restarts the delay, so the time measured later
            // counts from that pinch and not from the first.
            sinceLastPinch.start();
            second.liveAfter = zooming();
            second.zoomAfter = shown.tab().zoomFactor();
            second.frame = !shown.picture().isNull();
        });
        // One pinch is one step, whatever its size: 0.5 still multiplies the zoom by 1.111, which
        // the callback's zoomAfter confirms.
        view.magnifyWithEvent(shown.magnify({400, 300}, 0.5));
        EXPECT_EQ(view.liveMagnify(), speedyOn);
        EXPECT_TRUE(zooming());
        if (speedyOn) {
            EXPECT_FALSE(view.bufferImage().isNull());
            // The picture is the viewport's, whatever the zoom.
            EXPECT_EQ(view.bufferImage().size(), view.size());
        }

        // The timer is invalid until the callback starts it, so its validity tells that the second
        // pinch has happened. The wait is fatal on failure because elapsed() has no meaning before
        // that.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sinceLastPinch.isValid(); }, 10000));
        EXPECT_TRUE(second.live);
        // An event of magnification 0 restarts the delay and changes nothing else.
        EXPECT_TRUE(second.liveAfter);
        EXPECT_NEAR(second.zoomAfter, zoom * 1.111, 1e-12);
        // A frame while it runs shows the standing picture.
        EXPECT_TRUE(second.frame);

        // The wait ends as soon as neither the frozen picture nor the scaled sheet is shown; its
        // ten seconds are only an upper bound for a slow machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !zooming(); }, 10000));
        // Not half a delay after the second pinch, as the first pinch's delay would end, but a
        // whole one; a busy machine only makes it later. The end's timer is a coarse one,
        // which may fire up to 5 % early.
        EXPECT_GE(sinceLastPinch.elapsed(), delayMs * 9 / 10);
    }
}

TEST(GraphicView, GesturesAndTouchesMarkAGestureUnderWay)
{
    ShownSection shown;
    KRVGraphicView& view = shown.view();
    const QPointF at(100, 100);
    // Sends a two-finger native gesture with the same point in local, window and global
    // coordinates. sendEvent delivers it before returning, so the event may live on the stack and
    // its effect can be checked at once.
    const auto gesture = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at,
                                  view.mapTo(view.window(), at), view.mapToGlobal(at), value,
                                  QPointF());
        QCoreApplication::sendEvent(&view, &event);
    };
    gesture(Qt::BeginNativeGesture, 0);
    EXPECT_TRUE(view.beginGesture());
    const double zoom = shown.tab().zoomFactor();
    // Goes through the same step rule as a pinch event: any positive value gives one step of
    // 1.111.
    gesture(Qt::ZoomNativeGesture, 0.02);
    EXPECT_NEAR(shown.tab().zoomFactor(), zoom * 1.111, 1e-12);
    gesture(Qt::EndNativeGesture, 0);
    EXPECT_FALSE(view.beginGesture());

    // The test owns the device it makes.
    const std::unique_ptr<QPointingDevice> touchScreen(QTest::createTouchDevice());
    // The sequence that touchEvent returns is a temporary, and it sends its points when it is
    // destroyed at the end of the statement. The next line therefore already sees the press.
    QTest::touchEvent(&view, touchScreen.get()).press(0, QPoint(50, 50));
    EXPECT_TRUE(view.beginGesture());
    QTest::touchEvent(&view, touchScreen.get()).release(0, QPoint(50, 50));
    EXPECT_FALSE(view.beginGesture());
}

// A view that keeps the rects it is asked to redraw.
class RecordingView : public KRVGraphicView {
public:
    void setNeedsDisplayInRect(NSRect rect) override
    {
        redraws.push_back(rect);
        // Passing the rect on keeps the base view's own redraw handling at work, so only the
        // logging is added.
        KRVGraphicView::setNeedsDisplayInRect(rect);
    }
    std::vector<NSRect> redraws;
};

struct RecordingSection : SectionDocument {
    // Must be declared before the scroll view, whose initialiser takes ownership of this pointer.
    // After that it is only a typed way to reach the view and must not be deleted here.
    RecordingView* view = new RecordingView;
    KRVScrollView scroll{QRect(0, 0, 400, 300), std::unique_ptr<KRVGraphicView>(view)};

    // This call joins the view to the section's tab, the path by which the section's redraw
    // requests arrive. There is no paper here and no window is shown.
    RecordingSection() { view->setTabViewItem(section->tabViewItem().get()); }
};

pf::BezierPath graphicViewRectPath(double x, double y, double w, double h)
{
    return pf::BezierPath::bezierPathWithRect({x, y, w, h});
}

TEST(GraphicView, HighlightPathRedrawsOldAndNewOutlines)
{
    RecordingSection shown;
    RecordingView& view = *shown.view;
    view.setHighlightPath(graphicViewRectPath(10, 20, 30, 40));
    // The path's bounds grow by 4 points on each side: 10 - 4 = 6 and 20 - 4 = 16 for the origin,
    // 30 + 8 = 38 and 40 + 8 = 48 for the size.
    ASSERT_EQ(view.redraws.size(), 1u);
    // At zoom 1: the bounds grown by 3 / 1 + 1 points.
    EXPECT_EQ(view.redraws[0], (NSRect{{6, 16}, {38, 48}}));
    // A highlight alone is not a drag, so it must not start one or make the buffered picture that
    // goes with it.
    EXPECT_FALSE(view.isDragging());
    EXPECT_TRUE(view.bufferImage().isNull());

    view.redraws.clear();
    // An equal path, though a separate object, changes nothing and so asks for no redraw.
    view.setHighlightPath(graphicViewRectPath(10, 20, 30, 40));
    EXPECT_TRUE(view.redraws.empty());

    // Equal bounds: the old bounds only.
    pf::BezierPath oval = pf::BezierPath::bezierPathWithOvalInRect({10, 20, 30, 40});
    view.setHighlightPath(oval);
    ASSERT_EQ(view.redraws.size(), 1u);
    EXPECT_EQ(view.redraws[0], (NSRect{{6, 16}, {38, 48}}));

    view.redraws.clear();
    // Old and new outlines are joined in one rect. The old one reaches from (6, 16) to (44, 64)
    // and the new one from (96, 96) to (114, 114), so the union is 108 by 98 from (6, 16).
    view.setHighlightPath(graphicViewRectPath(100, 100, 10, 10));
    ASSERT_EQ(view.redraws.size(), 1u);
    EXPECT_EQ(view.redraws[0], (NSRect{{6, 16}, {108, 98}}));

    view.redraws.clear();
    // Removing the highlight redraws the place it had, 100 - 4 = 96 and 10 + 8 = 18. Removing it
    // again has no old outline left to erase, so the count stays at one.
    view.setHighlightPath(std::nullopt);
    ASSERT_EQ(view.redraws.size(), 1u);
    EXPECT_EQ(view.redraws[0], (NSRect{{96, 96}, {18, 18}}));
    view.setHighlightPath(std::nullopt);
    EXPECT_EQ(view.redraws.size(), 1u);
}

TEST(GraphicView, ModelRedrawsReachTheViewThroughTheTab)
{
    RecordingSection shown;
    // The rect passes from section to tab to view unchanged; unlike a highlight's bounds, it is
    // not grown on the way.
    shown.section->refreshGraphicViewWithRect({{1, 2}, {3, 4}});
    ASSERT_EQ(shown.view->redraws.size(), 1u);
    EXPECT_EQ(shown.view->redraws[0], (NSRect{{1, 2}, {3, 4}}));
}

TEST(GraphicView, ViewsDeletedBeforeTheTabLeaveItWithoutThem)
{
    ShownSection shown;
    // Deleted behind the tab's back on purpose: the tab must notice and drop both of its pointers,
    // or the calls below would reach freed views.
    delete shown.tab().scrollView();
    EXPECT_EQ(shown.tab().scrollView(), nullptr);
    EXPECT_EQ(shown.tab().graphicView(), nullptr);
    shown.section->refreshGraphicViewWithRect({{1, 2}, {3, 4}});
    const double zoom = shown.tab().zoomFactor();
    // The tab keeps the zoom factor itself, so multiplying it still works when no clip is there to
    // receive it.
    shown.tab().setZoomFactor(2);
    EXPECT_DOUBLE_EQ(shown.tab().zoomFactor(), 2 * zoom);
}

// Regression: a figure dropped unfinished (Escape) stayed on the screen until something else
// redrew its place.
TEST(GraphicView, CreatingShapesOfNoneTwiceErasesOnceAndRedrawsWhereTheShapesWere)
{
    RecordingSection shown;
    RecordingView& view = *shown.view;
    const auto shape = RectShape::make({{10, 10, 0}, {20, 20}});
    // Setting shapes starts the drag and fills the buffer with a picture of the view's size.
    view.setCreatingShapes(std::vector<std::shared_ptr<KRVShape>>{shape});
    EXPECT_TRUE(view.isDragging());
    EXPECT_EQ(view.bufferImage().size(), view.size());
    // Marked as snapped by hand, so that the end of creation can be seen to clear it.
    view.snapMark()->setIsSnapped(true);
    view.redraws.clear();

    view.setCreatingShapes(std::nullopt);
    EXPECT_FALSE(view.isDragging());
    EXPECT_TRUE(view.bufferImage().isNull());
    EXPECT_FALSE(view.snapMark()->isSnapped());
    // Two requests are expected, and the second must cover the shape's own drawing bounds, so that
    // the dropped figure vanishes from the screen.
    ASSERT_EQ(view.redraws.size(), 2u);
    EXPECT_EQ(view.redraws[1], shape->drawingBounds());

    // Set again as a probe: the second call has no shapes to drop, so it must return without
    // clearing the mark or asking for another redraw.
    view.snapMark()->setIsSnapped(true);
    view.setCreatingShapes(std::nullopt);
    EXPECT_TRUE(view.snapMark()->isSnapped());
    EXPECT_EQ(view.redraws.size(), 2u);
}

TEST(GraphicView, ScrollBarsMoveTheOriginByTheirPixels)
{
    ShownSection shown;
    const double zoom = shown.clip().zoom();
    const NSPoint origin = shown.clip().boundsOrigin();
    QScrollBar& across = *shown.scroll().horizontalScrollBar();
    QScrollBar& down = *shown.scroll().verticalScrollBar();
    // The bar moves in pixels, so at a zoom of 0.5 these 100 would be 200 points. The bar holds
    // whole pixels while the origin may lie between them, and the tolerance of 1e-9 asks for a
    // move by the difference in value, not a rounded origin.
    across.setValue(across.value() + 100);
    down.setValue(down.value() + 50);
    // Down the page is down the y-up sheet.
    EXPECT_NEAR(shown.clip().boundsOrigin().x, origin.x + 100 / zoom, 1e-9);
    EXPECT_NEAR(shown.clip().boundsOrigin().y, origin.y - 50 / zoom, 1e-9);
    EXPECT_EQ(across.value(), shown.clip().horizontalValue());
    EXPECT_EQ(down.value(), shown.clip().verticalValue());
}

TEST(GraphicView, DeepZoomPaintsTheFarCornerWithinTheViewport)
{
    ShownSection shown;
    shown.tab().setZoomFactor(1000 / shown.tab().zoomFactor());
    // The origin asked for is the far corner itself, which would leave nothing but empty space in
    // view. The clip has to pull it back until the visible rect ends at 32768 both ways.
    shown.clip().setBoundsOrigin({32768, 32768});
    // The origin was set on the clip directly, so the bars are brought up to date before they are
    // read. The top of the y-up sheet is value 0 of the vertical bar.
    shown.scroll().updateScrollBars();
    const NSRect visible = shown.view().visibleRect();
    EXPECT_NEAR(visible.origin.x + visible.size.width, 32768, 1e-6);
    EXPECT_NEAR(visible.origin.y + visible.size.height, 32768, 1e-6);
    EXPECT_EQ(shown.scroll().horizontalScrollBar()->value(),
              shown.scroll().horizontalScrollBar()->maximum());
    EXPECT_EQ(shown.scroll().verticalScrollBar()->value(), 0);

    const QImage picture = shown.picture();
    // The painted image depends on the viewport and the display's pixel ratio, never on the zoomed
    // size of the document, which would be far too large to allocate here.
    EXPECT_EQ(picture.size(), shown.view().size() * shown.view().devicePixelRatio());
    // Starting a drag makes the buffered picture, which has to keep to the viewport's size too.
    shown.view().setIsDragging(true);
    EXPECT_EQ(shown.view().bufferImage().size(), shown.view().size());
    shown.view().setIsDragging(false);
    // A redraw asked for around the corner stays inside the viewport.
    shown.view().setNeedsDisplayInRect({{32760, 32760}, {16, 16}});
}

TEST(GraphicView, GridIsDrawnOnlyOnThePaperWhenAsked)
{
    ShownSection shown;
    const std::shared_ptr<KRVGrid>& grid = shown.tab().grid();
    grid->setShowGrid(true);
    grid->setGridColor(pf::Color(1, 0, 0, 1));
    grid->setSpacing(5);
    grid->setGridWidth(2);
    grid->setSubGrid(false);
    // A rect of the paper's corner and the area beside it.
    shown.view().vsibleRectFitToRect({{900, 900}, {200, 200}});
    // Counts red grid pixels in a document rect. The picture is scaled to the view's logical size
    // first, so that the clip's viewport coordinates can index it on displays of any pixel ratio.
    const auto redPixels = [&](NSRect area) {
        const QImage picture = shown.picture().scaled(shown.view().size());
        const QRect pixels = shown.clip().viewportRectFromView(area).toAlignedRect();
        int red = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                // Rounding the area outwards to whole pixels can reach past the picture, where
                // there is no pixel to read.
                if (!picture.rect().contains(x, y))
                    continue;
                const QColor c = picture.pixelColor(x, y);
                // Loose limits accept red that is blended a little by smoothing or scaling, while
                // white fails on its green part.
                if (c.red() > 200 && c.green() < 100)
                    ++red;
            }
        return red;
    };
    // Both areas lie in the fitted rect of 900 to 1100. This one ends at 990, short of the paper's
    // edge at 1000, and the other starts at 1010, inside it.
    const NSRect offPaper{{910, 910}, {80, 80}};
    const NSRect onPaper{{1010, 1010}, {80, 80}};
    EXPECT_GT(redPixels(offPaper), 0);
    EXPECT_GT(redPixels(onPaper), 0);

    grid->setShowOnlyInSheet(true);
    // The view keeps its sheet until it is asked to draw it again.
    shown.view().setNeedsDisplay();
    EXPECT_EQ(redPixels(offPaper), 0);
    EXPECT_GT(redPixels(onPaper), 0);
}

TEST(GraphicView, GridSnapsOffThePaperOnlyWhenNotKeptToTheSheet)
{
    // Snapping is the tab's and the grid's work, so no views are built here.
    SectionDocument doc;
    const auto form = std::make_shared<KRVFormItem>();
    form->setPaperRectInDisplay(graphicViewPaper);
    doc.general->setFormItem(form);
    KRVTabViewItem& tab = *doc.section->tabViewItem();
    KRVGrid& grid = *tab.grid();
    grid.setShowGrid(true);
    // Snapping takes points in the section's inner coordinates, while the paper is given in
    // display coordinates. The rows are therefore chosen in display terms and converted.
    const auto inner = [&](double x, double y) {
        return doc.section->convertPointToInnerFromDisplay(KRVMakePoint(x, y));
    };
    struct Row {
        const char* name;
        bool onlyInSheet;
        KRVPoint point;
        bool snaps;
    };
    const Row rows[] = {
        {"on the paper", true, inner(1003.3, 1007.7), true},
        {"off the paper, kept to the sheet", true, inner(903.3, 907.7), false},
        {"off the paper, everywhere", false, inner(903.3, 907.7), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        grid.setShowOnlyInSheet(row.onlyInSheet);
        const KRVPoint snapped = tab.snappedPointByGridAtPoint(row.point);
        if (row.snaps) {
            EXPECT_EQ(snapped, grid.snappedPointAtGrid(row.point));
            // Makes sure the point was off the grid to begin with; otherwise a tab that returned
            // its input would pass the check above.
            EXPECT_NE(snapped, row.point);
        } else {
            EXPECT_EQ(snapped, row.point);
        }
    }
    // The last row left the grid free to snap everywhere, so only hiding it can stop the snap now,
    // even on the paper.
    grid.setShowGrid(false);
    EXPECT_EQ(tab.snappedPointByGridAtPoint(inner(1003.3, 1007.7)), inner(1003.3, 1007.7));
}

TEST(GraphicView, DragTypesAndExactClasses)
{
    const QStringList types = KRVGraphicView::dragTypes();
    ASSERT_GE(types.size(), 4);
    EXPECT_EQ(types[0], QStringLiteral("application/x-color"));
    EXPECT_TRUE(types[1].endsWith(QStringLiteral("tralm-gradient")));
    EXPECT_EQ(types[2], QStringLiteral("text/uri-list"));
    EXPECT_TRUE(types.contains(QStringLiteral("image/png")));

    // Derives from RectShape without adding anything, so only a comparison of exact classes can
    // tell the two apart; a check by inheritance would call them alike.
    class SubRect : public RectShape {};
    const auto a = RectShape::make({{0, 0, 0}, {1, 1}});
    const auto b = RectShape::make({{0, 0, 0}, {2, 2}});
    const auto sub = std::make_shared<SubRect>();
    EXPECT_FALSE(KRVGraphicView::hasDiffAboutClassInShapes({a}));
    EXPECT_FALSE(KRVGraphicView::hasDiffAboutClassInShapes({a, b}));
    EXPECT_TRUE(KRVGraphicView::hasDiffAboutClassInShapes({a, sub}));
    // No shapes means no difference, so an empty list needs no check by the caller.
    EXPECT_FALSE(KRVGraphicView::hasDiffAboutClassInShapes({}));
}

TEST(GraphicView, OnlyAPlainGraphicViewTakesTheSheetBackground)
{
    const KRVScrollView plain(QRect(0, 0, 100, 100), std::make_unique<KRVGraphicView>());
    EXPECT_TRUE(plain.backgroundColor().has_value());
    // RecordingView is a graphic view by inheritance only, and the exact class decides, so it gets
    // no background.
    const KRVScrollView other(QRect(0, 0, 100, 100), std::make_unique<RecordingView>());
    EXPECT_FALSE(other.backgroundColor().has_value());
}

} // namespace

TEST(ScrollViewRulers, ShowingThemMakesRoomBesideTheViewAndHidingGivesItBack)
{
    ShownSection shown;
    const QSize before = shown.view().size();
    shown.scroll().setRulersVisible(true);
    const int side = KRVRulerView::thickness;
    // The view loses the ruler thickness once in each direction, and already when the call
    // returns, as no events run in between.
    EXPECT_EQ(shown.view().size(), before - QSize(side, side));
    KRVRulerView* top = shown.scroll().horizontalRulerView();
    KRVRulerView* left = shown.scroll().verticalRulerView();
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(left->isVisible());
    // Each ruler runs along the whole side of the view it measures.
    EXPECT_EQ(top->width(), shown.view().width());
    // QRect::bottom() is the last row inside the rect, so one more is the first row below the
    // ruler. The view must start there, with no gap or overlap.
    EXPECT_EQ(top->geometry().bottom() + 1, shown.view().geometry().top());
    EXPECT_EQ(left->height(), shown.view().height());
    EXPECT_EQ(left->geometry().right() + 1, shown.view().geometry().left());
    // The clip model follows the smaller view.
    EXPECT_EQ(shown.clip().viewportSize(), shown.view().size());

    shown.scroll().setRulersVisible(false);
    EXPECT_EQ(shown.view().size(), before);
    EXPECT_FALSE(top->isVisible());
}

TEST(ScrollViewRulers, KerningButtonsJoinTheTopRulerOnce)
{
    ShownSection shown;
    KRVRulerView* top = shown.scroll().horizontalRulerView();
    EXPECT_TRUE(KRVScrollView::hasKerningMatrix(top));
    EXPECT_FALSE(KRVScrollView::hasKerningMatrix(shown.scroll().verticalRulerView()));
    // Asking for the ruler a second time must return the same one and must not add a second row of
    // buttons, which the count below checks.
    EXPECT_EQ(shown.scroll().horizontalRulerView(), top);
    // Counts direct children by their tag property. A child that has none gives an invalid
    // variant, which reads as 0.
    int rows = 0;
    for (const QObject* child : top->children())
        rows += child->property("tag").toInt() == KRVScrollView::kerningMatrixTag ? 1 : 0;
    EXPECT_EQ(rows, 1);
    // Restricted to direct children, so this finds the row itself and not one of the buttons
    // inside it.
    auto* row = top->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->geometry(), QRect(367, 5, 102, 19));
    EXPECT_EQ(row->findChildren<QToolButton*>().size(), 4);
}

TEST(RulerView, NumberedMarksStandAtLeastFiftyPixelsApart)
{
    struct Case {
        double pixelsPerUnit;
        double step;
    };
    // One millimetre is 72 / 25.4 ≈ 2.83 points: at zoom 1, at zoom 10, at 1:100, close up.
    constexpr double millimetre = 72 / 25.4;
    // Steps are 1, 2 or 5 times a power of ten, the smallest giving at least 50 pixels. At zoom 1,
    // 20 mm are 56.7 pixels while 10 would be 28.3; at zoom 64, 0.5 mm are 90.7 while 0.2 would be
    // 36.3. Exactly 50 is enough, as 50 * 1 shows. A size of zero, below zero, NaN or infinity
    // falls back to 1.
    for (const Case& c :
         {Case{millimetre, 20}, Case{10 * millimetre, 2}, Case{millimetre / 100, 2000},
          Case{64 * millimetre, 0.5}, Case{50, 1}, Case{0.005, 10000}, Case{2000, 0.05}, Case{0, 1},
          Case{-3, 1}, Case{NAN, 1}, Case{INFINITY, 1}}) {
        SCOPED_TRACE(c.pixelsPerUnit);
        EXPECT_DOUBLE_EQ(KRVRulerView::labelStep(c.pixelsPerUnit), c.step);
    }
}

// The rulers count the section's millimetres from its origin, at its scale: the coordinates
// shapes are stored and edited in, not the distance from the corner of the document view.
TEST(RulerView, MarksStandWhereTheSectionsCoordinatesAre)
{
    struct Row {
        const char* name;
        NSPoint origin;
        float ratio;
        double positionX;
    };
    // The first origin is close to the paper's centre. The second row also changes the ratio and
    // the position, so a ruler that ignored any of them would put its labels elsewhere.
    for (const Row& row :
         {Row{"full size", {1421, 1297}, 1, 0}, Row{"at 1:100, moved", {1100, 1200}, 100, 35}}) {
        SCOPED_TRACE(row.name);
        ShownSection shown;
        shown.section->setOriginPoint(row.origin);
        shown.section->setRatio_x(row.ratio);
        shown.section->setRatio_y(row.ratio);
        shown.section->setPositionX(row.positionX);
        // Called after the setters and before the rulers are shown, so that the conversions used
        // by the checks follow the new values.
        shown.section->setTransform();
        shown.scroll().setShowsRulers(true);
        for (const auto orientation :
             {KRVRulerView::Orientation::Horizontal, KRVRulerView::Orientation::Vertical}) {
            const bool horizontal = orientation == KRVRulerView::Orientation::Horizontal;
            SCOPED_TRACE(horizontal ? "top" : "left");
            const KRVRulerView& ruler = horizontal ? *shown.scroll().horizontalRulerView()
                                                   : *shown.scroll().verticalRulerView();
            const std::vector<KRVRulerView::Mark> marks = ruler.marks();
            int labelled = 0;
            for (const KRVRulerView::Mark& mark : marks) {
                if (mark.kind != KRVRulerView::Mark::Kind::Labelled)
                    continue;
                ++labelled;
                // Where the section's coordinate of the label lies in the view.
                const KRVPoint inner =
                    horizontal ? KRVPoint{mark.units, 0, 0} : KRVPoint{0, mark.units, 0};
                // The expected pixel goes through the section's transform and then the clip,
                // without using the ruler's own arithmetic. Labels on the top ruler are compared
                // across, those on the left one down.
                const QPointF pixel = shown.clip().viewportPointFromView(
                    shown.section->convertPointToDisplayFromInner(inner));
                EXPECT_NEAR(mark.pixel, horizontal ? pixel.x() : pixel.y(), 0.01) << mark.units;
            }
            // Without this, a ruler that returned no labelled marks would pass, since the loop
            // would have checked nothing.
            EXPECT_GE(labelled, 3);
            // The paper lies round the section's origin here, not thousands of millimetres out.
            EXPECT_LT(std::fabs(marks.front().units), 1000 * row.ratio);
        }
    }
}
