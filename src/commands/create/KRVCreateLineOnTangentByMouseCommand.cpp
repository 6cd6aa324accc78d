/*
 * Builds the tangent line by recomputing both of its ends at each mouse move. The mouse-down
 * handler first settles the start, either a circle's centre and radius or a plain point, then
 * hands a set of hooks to the creation loop. Each move stores the snapped and the raw mouse
 * position and calls setLineOnTangentValue, which lets isHighlightedAtPoint fill in the second
 * circle, picks one of four cases and writes the two outline points. changeTheClockwise repeats
 * that calculation from the stored positions, so it depends on m_line and m_view, which are set
 * only while the tool runs.
 */
#include "commands/create/KRVCreateLineOnTangentByMouseCommand.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/StringTable.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"
#include "view/KRVSnapMark.h"

#include <QAction>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

// Serves as the string table key, as the mark of a missing translation and as the action's object
// name, so the three must stay the same text.
const QString tangentMenuItemKey = QStringLiteral("changeTheClockwise");

// Replaces points 0 and 1 and appends nothing, so the outline must already hold two points.
void tangentSetEnds(KRVPolygon& line, KRVPoint first, KRVPoint second)
{
    line.outLine()->replacePointAtIndex(0, first);
    line.outLine()->replacePointAtIndex(1, second);
}

// The section's own hold of a shape the snap mark found (the mark keeps plain pointers).
std::shared_ptr<KRVShape> tangentSharedShape(const KRVDrawingView& view, const KRVShape* shape)
{
    const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
    if (!section || !shape)
        return nullptr;
    // The pointer is compared by identity and not dereferenced; a shape that this section does not
    // hold gives null.
    for (const std::shared_ptr<KRVShape>& held : section->shapes())
        if (held.get() == shape)
            return held;
    return nullptr;
}

} // namespace

KRVCreateLineOnTangentByMouseCommand::KRVCreateLineOnTangentByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

KRVCreateLineOnTangentByMouseCommand::~KRVCreateLineOnTangentByMouseCommand() = default;

std::optional<KRVCreateLineOnTangentByMouseCommand::Circle>
KRVCreateLineOnTangentByMouseCommand::circleOfShape(const KRVShape* shape)
{
    // A null shape falls through both casts and ends as no circle.
    if (const auto* arc = dynamic_cast<const KRVArc*>(shape))
        return Circle{arc->centerOPoint(), arc->radius()};
    const auto* circle = dynamic_cast<const KRVCircle*>(shape);
    // An ellipse arc can pass the KRVCircle cast, and a KRVCircle can itself be an ellipse;
    // neither has the single radius that the tangent formulas need.
    if (!circle || dynamic_cast<const KRVEllipseArc*>(shape) || circle->isEllipse())
        return std::nullopt;
    return Circle{circle->centerOPoint(), circle->radius()};
}

std::optional<KRVPoint> KRVCreateLineOnTangentByMouseCommand::tangentPointFromCenter(KRVPoint c,
                                                                                     double r,
                                                                                     bool clockwise,
                                                                                     KRVPoint q)
{
    // Centre, touching point and q form a right triangle with hypotenuse d and legs r and length.
    // For c = (0, 0), r = 3 and q = (5, 0), alpha is about 36.87 degrees and length is 4; the
    // clockwise side turns from 180 to 143.13 degrees and touches at (1.8, 2.4). The min and max
    // keep rounding from pushing asin or sqrt out of range when q is almost on the circle.
    const double d = KRVDistanceBetweenPoints(c, q);
    // From inside the circle asin(r / d) has no value; on it the tangent touches at q.
    if (!(d > 0) || !(d >= r))
        return std::nullopt;
    const double alpha = std::asin(std::min(1.0, r / d)) * KRVDegreesPerRadian;
    const double length = std::sqrt(std::max(0.0, d * d - r * r));
    const double towardsCentre = KRVAngleOfLine(q, c);
    return KRVPointAtDistanceAndAngle(
        length, KRVNormalizeAngle(clockwise ? towardsCentre - alpha : towardsCentre + alpha), q);
}

bool KRVCreateLineOnTangentByMouseCommand::tangentPoints(std::array<KRVPoint, 2>& out, KRVPoint c1,
                                                         double r1, KRVPoint c2, double r2,
                                                         bool clockwise, bool phase)
{
    const double m = KRVDistanceBetweenPoints(c1, c2);
    // Two circles on one centre have no common tangent; the turn below would divide by 0.
    if (!(m > 0))
        return false;
    // Equal flags ask for an outer tangent, different flags for a crossing one. An outer tangent
    // still exists when one circle touches the other from inside, hence >=, while a crossing one
    // needs the circles fully apart, hence the strict >.
    const bool outer = clockwise == phase;
    if (outer ? !(m >= std::abs(r1 - r2)) : !(m > r1 + r2))
        return false;
    const double theta = std::atan2(c2.y - c1.y, c2.x - c1.x);
    // The turn is the angle between the line of centres and the radius to the touching point. With
    // centres (0, 0) and (10, 0), radii 8 and 2 give an outer cosine of 0.6 and, clockwise, the
    // points (4.8, 6.4) and (11.2, 1.6). Radii 4 and 2 give a crossing cosine of 0.6 too, but the
    // second radius points the opposite way (b = a + pi), so the points are (2.4, 3.2) and (8.8,
    // -1.6).
    const double turn = std::acos(std::clamp((outer ? r1 - r2 : r1 + r2) / m, -1.0, 1.0));
    const double a = clockwise ? theta + turn : theta - turn;
    const double b = outer ? a : a + KRVPi;
    out[0] = KRVPoint{c1.x + r1 * std::cos(a), c1.y + r1 * std::sin(a), 0};
    out[1] = KRVPoint{c2.x + r2 * std::cos(b), c2.y + r2 * std::sin(b), 0};
    return true;
}

bool KRVCreateLineOnTangentByMouseCommand::isHighlightedAtPoint(KRVPoint p, KRVDrawingView& view)
{
    KRVSnapMark* mark = view.snapMark();
    if (!mark)
        return false;
    // The search has to run before the stack is read, because the object taken below is its
    // result.
    mark->highlightPathAtPoint(p, view, quint64(highlightType()));
    const KRVShape* object = mark->snappedStack().snappedShape1().object;
    if (object == m_shape1.lock().get()) {
        m_center2 = KRVPoint{};
        m_radius2 = 0;
        return false;
    }
    const std::optional<Circle> circle = circleOfShape(object);
    if (!circle)
        return false;
    m_center2 = circle->center;
    m_radius2 = circle->radius;
    return true;
}

void KRVCreateLineOnTangentByMouseCommand::setLineOnTangentValue(KRVPolygon& line, KRVPoint p,
                                                                 KRVPoint pointer,
                                                                 KRVDrawingView& view)
{
    // The ends start at zero and a case without a tangent leaves them so, which is why the result
    // of tangentPoints needs no check here.
    std::array<KRVPoint, 2> out{};
    // Must come before the cases: it sets the m_center2 and m_radius2 that the first two read.
    const bool target = isHighlightedAtPoint(pointer, view);
    if (m_isTangent && target) {
        // The phase tells on which side of the line of centres the mouse lies, so crossing that
        // line switches between the outer and the crossing tangent while m_clockwise stays the
        // same.
        const bool phase = KRVOrientationOfPoints(m_center1, p, m_center2) == -1;
        tangentPoints(out, m_center1, m_radius1, m_center2, m_radius2, m_clockwise, phase);
    } else if (target) {
        // Here m_center1 is the free start point, not a centre. The touching point becomes the
        // line's first end and the start its second.
        const bool side = KRVOrientationOfPoints(m_center2, p, m_center1) == -1;
        if (const auto touch = tangentPointFromCenter(m_center2, m_radius2, side, m_center1))
            out = {*touch, m_center1};
    } else if (m_isTangent) {
        // The strict test leaves out a mouse exactly on the circle, where the touching point would
        // be p itself and the line would have no length.
        if (KRVDistanceBetweenPoints(p, m_center1) > m_radius1)
            if (const auto touch = tangentPointFromCenter(m_center1, m_radius1, m_clockwise, p))
                out = {*touch, p};
    } else {
        out = {m_center1, p};
    }
    tangentSetEnds(line, out[0], out[1]);
}

QMenu* KRVCreateLineOnTangentByMouseCommand::commandContextMenu(KRVDrawingView*)
{
    // Tested before the cached menu is returned, so a menu built during an earlier circle start
    // does not appear for a free start.
    if (!m_isTangent)
        return nullptr;
    if (m_contextMenu.get() || !KRVCanMakeMenus())
        return m_contextMenu.get();
    auto* menu = new QMenu(QStringLiteral("createLineOnTangentByMouseMenu"));
    KRVSetContextMenuFont(*menu);
    QString title = pf::StringTable::localizedString(tangentMenuItemKey,
                                                     QStringLiteral("LocalizableCommandName"));
    // The table gives the key back for a key it lacks; such an item has no title.
    if (title == tangentMenuItemKey)
        title.clear();
    QAction* item = menu->addAction(title);
    item->setObjectName(tangentMenuItemKey);
    // With the menu as the context object, the connection ends when the menu is destroyed.
    QObject::connect(item, &QAction::triggered, menu, [this] { changeTheClockwise(); });
    m_contextMenu.reset(menu);
    return menu;
}

void KRVCreateLineOnTangentByMouseCommand::changeTheClockwise()
{
    m_clockwise = !m_clockwise;
    // Outside a run there is no line to rebuild and just the flag changes; the next run sets it
    // back to true.
    if (!m_view || !m_line)
        return;
    setLineOnTangentValue(*m_line, m_mousePoint, m_pointerPoint, *m_view);
    m_line->makeRealBounds();
    m_line->didChangeBounds();
}

void KRVCreateLineOnTangentByMouseCommand::actionInternalCommandMethodWithEvent(
    const pf::Event* event, KRVDrawingView* view)
{
    if (!event || !view)
        return;
    m_clockwise = true;
    // Read before the loop's first snap search empties the snapped stack: the view's
    // highlight search of the last mouse move left the circle there.
    const KRVSnapMark* mark = view->snapMark();
    KRVShape* picked = mark ? mark->snappedStack().snappedShape1().object : nullptr;
    const std::optional<Circle> first = circleOfShape(picked);
    KRVCreationLoop loop(*this, view, KRVPolygon::className());
    m_line = std::dynamic_pointer_cast<KRVPolygon>(loop.shape());
    if (!m_line)
        return;
    m_view = view;
    // Clears both on every way out from here, so a later changeTheClockwise cannot reach a line or
    // view of a finished run.
    const auto clear = qScopeGuard([this] {
        m_line.reset();
        m_view = nullptr;
    });
    const KRVPoint pressed = loop.pointOfEvent(*event);
    if (first) {
        m_shape1 = tangentSharedShape(*view, picked);
        m_isTangent = true;
        m_radius1 = first->radius;
        m_center1 = first->center;
    } else {
        m_shape1.reset();
        m_isTangent = false;
        m_center1 = pressed;
    }
    m_mousePoint = pressed;
    m_pointerPoint = loop.innerPointOfEvent(*event);
    loop.setStart(pressed);
    // Two placeholder points, since the rebuild replaces points 0 and 1 and needs them to exist.
    m_line->outLine()->appendPoint(KRVPoint{});
    m_line->outLine()->appendPoint(KRVPoint{});
    // The free end snaps; the circle it may touch is the one under the pointer itself.
    const auto follow = [this, view, &loop](const pf::Event& event, KRVPoint p) {
        m_mousePoint = p;
        m_pointerPoint = loop.innerPointOfEvent(event);
        setLineOnTangentValue(*m_line, p, m_pointerPoint, *view);
        m_line->makeRealBounds();
        m_line->didChangeBounds();
    };

    // The press that started the tool is the first click.
    int clicks = 1;
    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.mouseMoved = [&follow](const pf::Event& event, KRVPoint p) { follow(event, p); };
    hooks.leftMouseDown = [&clicks](const pf::Event&, KRVPoint) {
        ++clicks;
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseUp = [&](const pf::Event& event, KRVPoint p) {
        // The release of the starting press arrives with clicks at 1 and is passed over; the next
        // press makes it 2, and its release fixes the line at that place.
        if (clicks < 2)
            return KRVCreationLoop::Step::Continue;
        follow(event, p);
        return KRVCreationLoop::Step::Finish;
    };
    hooks.rightMouseDown = [this, view](const pf::Event& click, KRVPoint) {
        rightMouseDown(click, view);
        return KRVCreationLoop::Step::Continue;
    };
    // Return does not end this tool: every key goes to the keyboard focus.
    hooks.returnEnds = false;
    hooks.flagsChanged = [this](const pf::Event& flags, KRVPoint) {
        // A change that leaves Alt down flips the side; letting Alt go arrives with the mask clear
        // and flips nothing.
        if (flags.modifierFlags & pf::AlternateKeyMask)
            changeTheClockwise();
        return KRVCreationLoop::Step::Continue;
    };
    if (loop.run(hooks))
        loop.finish();
}
