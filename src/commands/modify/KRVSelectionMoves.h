#pragma once

#include "geometry/KRVPoint.h"

#include <memory>
#include <optional>
#include <vector>

class KRVCommand;
class KRVDrawingView;
class KRVShape;
class QLineEdit;

// What the move and copy tools share.

// The most copies one action of a tool makes. A count typed without a bound (a hundred
// million) would keep the window busy making shapes until memory ran out.
inline constexpr long KRVMostCopiesAtOnce = 999;

// Whether a field holds a copy count a tool takes: a whole number from the least to
// KRVMostCopiesAtOnce.
bool KRVFieldHoldsCopyCount(const QLineEdit& field, long least = 0);
// Whether a field holds a number that is finite (a long row of digits is not).
bool KRVFieldHoldsFiniteNumber(const QLineEdit& field);

// The view's selection in drawing order, the bottom first, as a list of its own (moving a
// shape may change the selection's), so that copies made from it stack as the shapes do;
// empty without a selection.
std::vector<std::shared_ptr<KRVShape>> KRVSelectedShapesOfView(const KRVDrawingView& view);

// The move the direction palette gives: its distance along the direction (degrees) for its
// end button, the opposite way for its start button; none when the palette went away
// without a button.
std::optional<KRVSize> KRVAskMoveAlongDirection(double degrees);

// Each shape moved by the move, undoably.
void KRVMoveShapesBySize(const std::vector<std::shared_ptr<KRVShape>>& shapes, KRVSize move);

// The order in which KRVMovedCopies lists its copies.
enum class KRVCopyOrder {
    // All copies of the first shape, nearest first, then those of the next shape.
    ShapeByShape,
    // The first copy of every shape, then the second of every shape, and so on.
    GenerationByGeneration,
};

// Copies of the shapes in rows: the k-th copy of a shape lies k × move from it (k = 1 …
// times). The copies are in no section's store and registered for no undo; none for a count
// below 1.
std::vector<std::shared_ptr<KRVShape>>
KRVMovedCopies(const std::vector<std::shared_ptr<KRVShape>>& shapes, KRVSize move, long times,
               KRVCopyOrder order);

// The element-selection rectangle the view keeps on screen, in section coordinates.
KRVRect KRVElementRectOfView(const KRVDrawingView& view);

// Moves what of the selected shapes lies inside the rect (section coordinates) by the move;
// a rectangle whose moved corners no longer make a rectangle gives way to a closed polygon
// through them, in the same undo step. The rectangle then leaves the screen.
void KRVMoveElementsInRect(KRVCommand& command, KRVDrawingView& view, KRVSize move, KRVRect rect);
