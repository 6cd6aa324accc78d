#pragma once

#include "geometry/KRVPoint.h"
#include "platform/Color.h"

#include <optional>

class QObject;
namespace pf {
class UndoManager;
}

// How the edit handles of an outline look in a view, as the owner's section item gives it:
// the colours (unset: the one in the graphics context stays), the handle square centred on
// the origin and the width of its frame. Without a section item the square is empty.
struct KRVEditHandleStyle {
    std::optional<pf::Color> strokeColor;
    std::optional<pf::Color> fillColor;
    NSRect square;
    double frameWidth = 0;
};

// What an outline (an anchor list, a point list) needs of the shape that owns it. The shape
// holds its outlines; an outline refers back to it without owning it and needs only that it
// stays reachable while the outline is used. Outline edits reach the document's undo manager
// through it and, when they run as an undo or redo, refresh it.
class KRVOutlineOwner {
public:
    virtual ~KRVOutlineOwner() = default;

    // The document's undo manager, reached through the owner's section item; nullptr while
    // the owner belongs to no document.
    virtual pf::UndoManager* undoManager() const = 0;
    // Recomputes the owner's bounds; drops the cached paths of its outlines first (each
    // outline's clearCacheValue), which is the only way those caches are dropped.
    virtual void makeRealBounds() = 0;
    // Redraws the owner's old and new drawing bounds after a geometry change.
    virtual void didChangeBounds() = 0;
    // Redraws the owner after a change of its stroke attributes.
    virtual void didChange() = 0;
    // The look of edit handles drawn in the view (a graphic view) for the shape, from the
    // owner's section item.
    virtual KRVEditHandleStyle editHandleStyle(QObject* view,
                                               const KRVOutlineOwner* shape) const = 0;

protected:
    KRVOutlineOwner() = default;
    KRVOutlineOwner(const KRVOutlineOwner&) = default;
    KRVOutlineOwner& operator=(const KRVOutlineOwner&) = default;
};
