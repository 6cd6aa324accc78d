#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class KRVShape;
struct KRVPoint;
struct KRVRect;
namespace pf {
class AffineTransform;
}

// How far a sheet reaches, in millimetres either way: what the exchange formats can write, and
// far enough below the range of a double that a shape's area, length and bounds stay finite.
inline constexpr double KRVSheetCoordinateLimit = 1e15;

// Whether every edge of the bounds is a finite number within the sheet's reach.
bool KRVIsRectInSheetRange(const KRVRect& bounds);
// Whether x and y are finite numbers within the sheet's reach.
bool KRVIsPointInSheetRange(const KRVPoint& point);

// Sets -10007 on the running script command: what `change` names would take a shape outside
// the sheet's reach.
void KRVSetScriptOutOfSheetRange(const QString& change);

// Whether the shapes, carried by the transform, stay within the sheet's reach (the corners of
// their bounds, which hold all of a shape, are carried); -10007 naming `change` is set when not.
// Asked before a move, rotation or scaling: undoing one by its inverse would not bring a shape
// back from so far exactly (300 + 1.7e308 − 1.7e308 is 0). A shape already outside is not held
// to it.
bool KRVShapesStayInSheetRange(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                               const pf::AffineTransform& transform, const QString& change);

// Runs a script's change of the shapes as one group on their document's undo. When it leaves
// one whose bounds it changed outside the sheet's reach (a move to infinity, a scaling whose
// corners overflow), the change is undone as if it had never been made, -10007 is set naming
// `change`, and false is answered. A shape already outside before is not held to it.
bool KRVChangeShapesInSheetRange(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                 const QString& change, const std::function<void()>& apply);
