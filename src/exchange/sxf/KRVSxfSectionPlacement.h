#pragma once

#include "geometry/KRVPoint.h"

// Where an SXF file places a section on the sheet and where the section keeps its position.
//
// A file places a figure's point I at P + R(a)(I × ratio) on the sheet, millimetres from the
// sheet's lower left corner: P is not turned. A section turns its position with its shapes,
// about its own origin, which lies away from the sheet's corner. So a turned section keeps
// another position than its placement; unturned, the two are equal.
//
// sectionOrigin and paperOrigin are the section's origin point and the sheet's lower left
// corner in display coordinates (points); positions in millimetres, the angle in degrees.
NSPoint KRVSxfSectionPositionFromPlacement(NSPoint placement, double angle, NSPoint sectionOrigin,
                                           NSPoint paperOrigin);
NSPoint KRVSxfPlacementFromSectionPosition(NSPoint position, double angle, NSPoint sectionOrigin,
                                           NSPoint paperOrigin);
