#pragma once

#include "commands/core/KRVCommand.h"

#include "platform/ApplicationOwned.h"

#include <QMenu>

#include <array>
#include <memory>
#include <optional>

class KRVPolygon;
class KRVShape;

// Draws a straight line (a two-point polygon) that touches circles and arcs: from a circle
// or arc to a free point, from a free point to one, or a common tangent of two (outer or
// crossing). The press that starts the tool fixes the first end: the circle or arc the view
// highlighted there, or else the snapped point. While the mouse moves the line is rebuilt
// from the first end, the mouse and the circle or arc under the mouse.
//
// Of the two tangents the clockwise flag picks one when the first end is a circle; Alt
// flips it, and so does the one item of the context menu, which only a circle start shows.
// From a free point the side of the mouse alone picks it. Where no tangent exists (the mouse
// inside the first circle, a free point inside the circle under the mouse, circles that
// overlap for a crossing tangent or nest for an outer one, two circles on one centre) both
// ends are (0, 0, 0): such a line has no bounds and is not added.
//
// Only circles (not ellipses, nor ellipse arcs) and arcs count; anything else the view may
// have highlighted is taken as no circle.
class KRVCreateLineOnTangentByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateLineOnTangentByMouseCommand"); }

    KRVCreateLineOnTangentByMouseCommand();
    ~KRVCreateLineOnTangentByMouseCommand() override;

    // The centre and radius of a circle or arc; none for any other shape.
    struct Circle {
        KRVPoint center;
        double radius = 0;
    };
    static std::optional<Circle> circleOfShape(const KRVShape* shape);

    // Where a tangent from q touches the circle (c, r), on the clockwise or the other side;
    // none when q lies inside the circle (or the circle has no size).
    static std::optional<KRVPoint> tangentPointFromCenter(KRVPoint c, double r, bool clockwise,
                                                          KRVPoint q);
    // The touching points of a common tangent of two circles: out[0] on the first, out[1] on
    // the second. The two flags pick the outer or the crossing tangent and its turn. When no
    // such tangent exists (or the centres coincide) out is left as it was and false comes back.
    static bool tangentPoints(std::array<KRVPoint, 2>& out, KRVPoint c1, double r1, KRVPoint c2,
                              double r2, bool clockwise, bool phase);

    // Both ends of the line for the mouse at p (section coordinates): a free end at p, and
    // the circle under the pointer as the target. The pointer is where the mouse is, unsnapped
    // (a snapped point may lie off the circle the user points at); p itself by default.
    void setLineOnTangentValue(KRVPolygon& line, KRVPoint p, KRVPoint pointer,
                               KRVDrawingView& view);
    void setLineOnTangentValue(KRVPolygon& line, KRVPoint p, KRVDrawingView& view)
    {
        setLineOnTangentValue(line, p, p, view);
    }
    // The view's highlight search at p, then the circle under it: sets center2 and radius2
    // and answers whether there is a target circle. The first circle itself, or nothing with
    // a free first end, is no target and clears them; another shape that is no circle leaves
    // them as they were.
    bool isHighlightedAtPoint(KRVPoint p, KRVDrawingView& view);

    // The one item "changeTheClockwise", only while the first end is a circle.
    QMenu* commandContextMenu(KRVDrawingView* view) override;
    // Flips the clockwise flag; while the tool runs the line is rebuilt at the mouse's last
    // place.
    void changeTheClockwise();

    bool clockwise() const { return m_clockwise; }
    void setClockwise(bool clockwise) { m_clockwise = clockwise; }
    bool isTangent() const { return m_isTangent; }
    void setIsTangent(bool tangent) { m_isTangent = tangent; }
    std::shared_ptr<KRVShape> shape1() const { return m_shape1.lock(); }
    void setShape1(const std::shared_ptr<KRVShape>& shape) { m_shape1 = shape; }
    KRVPoint center1() const { return m_center1; }
    void setCenter1(KRVPoint center) { m_center1 = center; }
    double radius1() const { return m_radius1; }
    void setRadius1(double radius) { m_radius1 = radius; }
    KRVPoint center2() const { return m_center2; }
    void setCenter2(KRVPoint center) { m_center2 = center; }
    double radius2() const { return m_radius2; }
    void setRadius2(double radius) { m_radius2 = radius; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    KRVDrawingView* m_view = nullptr;
    std::weak_ptr<KRVShape> m_shape1;
    bool m_isTangent = false;
    KRVPoint m_center1;
    double m_radius1 = 0;
    KRVPoint m_center2;
    double m_radius2 = 0;
    bool m_clockwise = true;
    // While the tool runs: the line and the mouse's last place, snapped and as it is.
    std::shared_ptr<KRVPolygon> m_line;
    KRVPoint m_mousePoint;
    KRVPoint m_pointerPoint;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
