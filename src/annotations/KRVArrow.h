#pragma once

#include "platform/BezierPath.h"

#include <QPointF>

#include <array>
#include <optional>

// The arrowhead library: a fixed table of unit arrowhead outlines, one per arrow style code 1
// to 11, handed out as placed copies, and five graphic arrowheads sized by length, width and
// opening angle for the attach-arrow tool.
//
// Unit frame: the tip (the centre of the symmetric marks) lies at the origin and the body of
// a pointed mark runs along +x. Codes 1, 6 and 11 share the triangle, 2 and 5 the square,
// 3, 4 and 7 the circle; they differ only in their fill-draw style (see arrowFillDrawStyle).
class KRVArrow {
public:
    static constexpr int firstStyleCode = 1;
    static constexpr int lastStyleCode = 11;

    KRVArrow();

    // A process-wide instance made on first use; the application uses its delegate's.
    static KRVArrow& sharedArrow();

    using ArrowTable = std::array<std::optional<pf::BezierPath>, lastStyleCode + 1>;
    const ArrowTable& arrows() const { return m_arrows; }
    void setArrows(ArrowTable arrows) { m_arrows = std::move(arrows); }
    // Entry 0 is empty; entries 1 to 11 are the outlines of the codes.
    static ArrowTable createOriginalArrows();

    // A copy of the code's outline scaled, turned by the angle (degrees, counter-clockwise)
    // and moved to the origin; none for a code outside 1 to 11.
    std::optional<pf::BezierPath> bezierPathFromOrigin(QPointF origin, double angle, double scale,
                                                       int arrowStyleCode) const;

    // 0 outline only, 1 filled with the background colour and outlined, 2 filled with the
    // stroke colour and outlined.
    static int arrowFillDrawStyle(int arrowStyleCode);

    // Graphic arrowheads, tip towards +x on the x axis, closed. Type 1 circle, 2 triangle,
    // 3 arrowhead, 4 wedge, 5 round wedge; none for another type. The angle is half the
    // opening in degrees; the tip is pushed forward so that a line of lineWidth beneath it
    // stays hidden, by lineWidth more with a round or square cap (capStyle not 0). An angle
    // whose sine or tangent is 0 has no wedge, triangle or arrowhead: none.
    static std::optional<pf::BezierPath> graphicArrowType(int type, double length, double width,
                                                          double angle, double lineWidth,
                                                          unsigned long capStyle);
    static std::optional<pf::BezierPath> arrowCircleStyle(double length, double width, double angle,
                                                          double lineWidth, unsigned long capStyle);
    static std::optional<pf::BezierPath> arrowTriangleStyle(double length, double width,
                                                            double angle, double lineWidth,
                                                            unsigned long capStyle);
    static std::optional<pf::BezierPath> arrowArrowheadStyle(double length, double width,
                                                             double angle, double lineWidth,
                                                             unsigned long capStyle);
    static std::optional<pf::BezierPath> arrowWedgeStyle(double length, double width, double angle,
                                                         double lineWidth, unsigned long capStyle);
    static std::optional<pf::BezierPath> arrowRoundWedgeStyle(double length, double width,
                                                              double angle, double lineWidth,
                                                              unsigned long capStyle);

private:
    ArrowTable m_arrows;
};
