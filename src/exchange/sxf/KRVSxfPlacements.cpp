/*
 * Converts between the placement point a file gives and the position a section or part keeps, in
 * both directions. The functions hold no state. Those of a pair undo each other up to rounding, so
 * a change to one needs the same change in its inverse.
 */
#include "exchange/sxf/KRVSxfPlacements.h"

#include "resources/KRVLineUnits.h"

#include <cmath>
#include <numbers>

namespace {

NSPoint turned(NSPoint p, double degrees)
{
    // Counter-clockwise for positive degrees with y upwards: (1, 0) turned by 90 gives (0, 1).
    const double a = degrees * std::numbers::pi / 180;
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

// The sheet's corner seen from the section's origin, in millimetres.
NSPoint cornerFromOrigin(NSPoint sectionOrigin, NSPoint paperOrigin)
{
    return {(paperOrigin.x - sectionOrigin.x) * KRVMillimetresPerPoint,
            (paperOrigin.y - sectionOrigin.y) * KRVMillimetresPerPoint};
}

} // namespace

// position = R(-a)(P + c) - c, with c the corner seen from the origin.
NSPoint KRVSxfSectionPositionFromPlacement(NSPoint placement, double angle, NSPoint sectionOrigin,
                                           NSPoint paperOrigin)
{
    if (angle == 0)
        return placement;
    // With c = (10, 0), an angle of 90 and the placement (0, 0), the sum (10, 0) turns by -90 to
    // (0, -10), and the position is (-10, -10).
    const NSPoint c = cornerFromOrigin(sectionOrigin, paperOrigin);
    const NSPoint p = turned({placement.x + c.x, placement.y + c.y}, -angle);
    return {p.x - c.x, p.y - c.y};
}

// P = R(a)(position + c) - c.
NSPoint KRVSxfPlacementFromSectionPosition(NSPoint position, double angle, NSPoint sectionOrigin,
                                           NSPoint paperOrigin)
{
    if (angle == 0)
        return position;
    const NSPoint c = cornerFromOrigin(sectionOrigin, paperOrigin);
    const NSPoint p = turned({position.x + c.x, position.y + c.y}, angle);
    return {p.x - c.x, p.y - c.y};
}

// position = P + R(a)(S(corner)).
NSPoint KRVSxfPartPositionFromPlacement(NSPoint placement, double angle, double ratioX,
                                        double ratioY, NSPoint itemCorner)
{
    // Scaled before it is turned, or unequal ratios would stretch along the wrong axes: corner (2,
    // 1) with ratios 3 and 1 at 90 degrees goes to (6, 1), then (-1, 6).
    const NSPoint c = turned({itemCorner.x * ratioX, itemCorner.y * ratioY}, angle);
    return {placement.x + c.x, placement.y + c.y};
}

// P = position - R(a)(S(corner)).
NSPoint KRVSxfPlacementFromPartPosition(NSPoint position, double angle, double ratioX,
                                        double ratioY, NSPoint itemCorner)
{
    const NSPoint c = turned({itemCorner.x * ratioX, itemCorner.y * ratioY}, angle);
    return {position.x - c.x, position.y - c.y};
}
