#pragma once

#include "geometry/KRVPoint.h"

// Where an SXF file places a figure and where the section or part made of it keeps its
// position. A file places a figure's point I at P + R(a)(S(I)): scaled by the ratios, turned by
// the angle, moved by the placement point P, which is not turned.

// A section turns its position with its shapes,
// about its own origin, which lies away from the sheet's corner. So a turned section keeps
// another position than its placement; unturned, the two are equal.
//
// sectionOrigin and paperOrigin are the section's origin point and the sheet's lower left
// corner in display coordinates (points); positions in millimetres, the angle in degrees.
NSPoint KRVSxfSectionPositionFromPlacement(NSPoint placement, double angle, NSPoint sectionOrigin,
                                           NSPoint paperOrigin);
NSPoint KRVSxfPlacementFromSectionPosition(NSPoint position, double angle, NSPoint sectionOrigin,
                                           NSPoint paperOrigin);

// A part places the lower left corner of its item's bounds at its position, the figure's point
// I at position + R(a)(S(I - corner)); a file places the figure's origin. itemCorner is that
// corner in the item's coordinates.
NSPoint KRVSxfPartPositionFromPlacement(NSPoint placement, double angle, double ratioX,
                                        double ratioY, NSPoint itemCorner);
NSPoint KRVSxfPlacementFromPartPosition(NSPoint position, double angle, double ratioX,
                                        double ratioY, NSPoint itemCorner);
