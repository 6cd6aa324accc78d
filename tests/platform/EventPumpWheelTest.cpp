#include "platform/EventPump.h"

#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(EventPumpWheel, WheelEventsCarryTheirNotchTheirKindAndTheirMomentum)
{
    const struct {
        const char* name;
        QPoint pixelDelta;
        QPoint angleDelta; // eighths of a degree
        Qt::KeyboardModifiers modifiers;
        Qt::ScrollPhase phase;
        double deltaX, deltaY;
        int subtype, momentumPhase;
    } rows[] = {
        {"a mouse wheel notch up", {}, {0, 120}, Qt::NoModifier, Qt::NoScrollPhase, 0, 15, 0, 0},
        {"a notch sideways", {}, {-120, 0}, Qt::NoModifier, Qt::NoScrollPhase, -15, 0, 0, 0},
        {"with Alt, Qt's sideways notch is upright again",
         {},
         {120, 0},
         Qt::AltModifier,
         Qt::NoScrollPhase,
         0,
         15,
         0,
         0},
        {"with Alt, an upright notch stays",
         {},
         {0, -120},
         Qt::AltModifier,
         Qt::NoScrollPhase,
         0,
         -15,
         0,
         0},
        {"a touchpad scrolls by pixels",
         {0, 6},
         {0, 48},
         Qt::NoModifier,
         Qt::ScrollUpdate,
         0,
         6,
         1,
         0},
        {"a phase alone is no mouse wheel",
         {},
         {0, 48},
         Qt::NoModifier,
         Qt::ScrollUpdate,
         0,
         6,
         1,
         0},
        {"momentum after the fingers left",
         {0, 3},
         {0, 24},
         Qt::NoModifier,
         Qt::ScrollMomentum,
         0,
         3,
         1,
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QWheelEvent wheel({10, 10}, {10, 10}, row.pixelDelta, row.angleDelta, Qt::NoButton,
                                row.modifiers, row.phase, false);
        const std::optional<pf::Event> event = pf::EventPump::eventFromQEvent(wheel, nullptr);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type, pf::EventType::ScrollWheel);
        EXPECT_DOUBLE_EQ(event->deltaX, row.deltaX);
        EXPECT_DOUBLE_EQ(event->deltaY, row.deltaY);
        EXPECT_EQ(event->subtype, row.subtype);
        EXPECT_EQ(event->momentumPhase, row.momentumPhase);
        EXPECT_EQ(bool(event->modifierFlags & pf::AlternateKeyMask),
                  bool(row.modifiers & Qt::AltModifier));
    }
}

// The zoom about the pointer reads where the wheel turned in the window. Qt hands a widget a
// wheel event whose scene position is its position in that widget, which put the pointer of a
// view below the toolbar that many pixels too high.
TEST(EventPumpWheel, AWheelEventIsPlacedInTheWindowOfItsWidget)
{
    QWidget window;
    window.resize(300, 200);
    auto* inner = new QWidget(&window);
    inner->setGeometry(5, 60, 200, 100);
    auto* view = new QWidget(inner);
    view->setGeometry(20, 17, 100, 50);
    const QPointF inView(10, 10);
    const QWheelEvent wheel(inView, view->mapToGlobal(inView), {}, {0, 120}, Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
    const std::optional<pf::Event> event = pf::EventPump::eventFromQEvent(wheel, view);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->locationInWindow, QPointF(35, 87));
    EXPECT_EQ(event->widget, view);
}

} // namespace
