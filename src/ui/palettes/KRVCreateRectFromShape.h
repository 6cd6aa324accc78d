#pragma once

#include "geometry/KRVPoint.h"

class KRVRectangle;

// Resizing and turning a rectangle-based shape about an anchor, as the rectangle, circle,
// ellipse-arc and image palettes do. Anchor tags name a point of the rectangle's own frame:
// 1 bottom-left, 2 bottom centre, 3 bottom-right, 4 middle left, 5 centre, 6 middle right,
// 7 top-left, 8 top centre, 9 top-right; any other tag counts as 9.

// The shape's unturned rectangle resized to width × height with the anchor kept; the zero
// rectangle for no shape.
KRVRect createRectFromShape(const KRVRectangle* shape, long tag, double width, double height);

// The unturned rectangle of width × height that, turned by the angle (degrees) about its
// centre, has the anchor on the point where the shape has it now; the zero rectangle for no
// shape.
KRVRect createRectFromTiltedShape(KRVRectangle* shape, long tag, double width, double height,
                                  double angle);

// The rectangle of width × height about the anchor, turned by the angle: from the unturned
// computation only when the copy's angle and the shape's are both exactly zero.
KRVRect KRVAnchoredRect(KRVRectangle& shape, double copyAngle, long tag, double width,
                        double height, double angle);

// What OK writes to one shape: the copy's width, height and angle where their flags are set,
// else the shape's own; the rectangle comes from the unturned computation only when the copy
// and the shape are both unturned. The angle to set goes to `angle`.
KRVRect KRVAnchoredRectOfShape(KRVRectangle& shape, const KRVRectangle& copy, long tag,
                               bool widthOn, bool heightOn, bool angleOn, double& angle);
