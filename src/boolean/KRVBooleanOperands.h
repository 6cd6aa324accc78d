#pragma once

#include "platform/BezierPath.h"

#include <memory>
#include <optional>
#include <vector>

class KRVShape;

// What a selected shape stands for in the boolean commands and the cut along a line, and how
// the results take its place.

// A group stands for the closed areas among its members at any depth, in drawing order
// (members that enclose no area are passed over, and so is a group's own outline); any other
// shape stands for itself.
std::vector<std::shared_ptr<KRVShape>>
KRVClosedShapesOfOperand(const std::shared_ptr<KRVShape>& shape);
// Whether the results made from the operand are curved: one of its closed shapes is.
bool KRVIsCurvedOperand(const std::shared_ptr<KRVShape>& shape);
// The shape whose attributes the results made from the operand take: the shape itself, or
// for a group its first closed member, which is what shows where the group is cut.
std::shared_ptr<KRVShape> KRVLookOfOperand(const std::shared_ptr<KRVShape>& shape);

// The closed path that stands for an area shape that is neither a polygon nor a spline (nor a
// group, which stands for its members): a rectangle without rounded corners (and any other
// shape) by its four points, a rounded one, a circle or an ellipse by its outline, an arc or an
// ellipse arc by its sector.
std::optional<pf::BezierPath> KRVBezierPathForGB(KRVShape& shape);

// Takes the shapes a result replaces out of the drawing, undoably. A shape of the sheet goes
// whole; a member leaves its group, which keeps its other members exactly as they were (open
// lines, texts, the closed members a cut missed, each with its layer and attributes) and goes
// itself only when nothing is left in it, as does a group inside it.
void KRVRemoveReplacedShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);
