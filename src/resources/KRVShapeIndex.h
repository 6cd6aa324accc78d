#pragma once

#include "geometry/KRVPoint.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class KRVShape;

// A spatial index over one layer's list of shapes, mirroring the list slot for slot, so that
// the rectangle queries of a section need not walk every shape. It answers exactly what a walk
// of the list with the same test would: the same shapes, in list order, each as often as the
// list holds it.
//
// Shapes are filed by their real bounds in a hierarchy of loose grids: a shape goes to the
// level whose cells are at least as large as it is, in the one cell holding its minimum
// corner, so a query looks one cell further on the minimum side. Bounds that are not finite
// (or too far out for the cell numbers) are kept apart and offered to every query; the exact
// test on the bounds filed (the shapes' current ones) decides. Each slot carries an order key
// between its neighbours' keys, so a query sorts its hits into list order without positions being
// renumbered when the list changes.
class KRVShapeIndex {
public:
    using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

    // Cells are 2^finestLevel mm wide at the least: about a pick square, as finer cells would
    // make a pick or a redraw look at many cells for the points and short lines filed there.
    explicit KRVShapeIndex(int finestLevel);
    KRVShapeIndex(const ShapeList& shapes, int finestLevel);
    // The finest level for a section of that scale: its pick square at zoom 1 (six points).
    static int finestLevelForScale(double scaleFactor);
    ~KRVShapeIndex();
    KRVShapeIndex(const KRVShapeIndex&) = delete;
    KRVShapeIndex& operator=(const KRVShapeIndex&) = delete;

    std::size_t size() const { return m_slots.size(); }

    // The list's changes, by position; positions out of range are the caller's fault.
    void insert(std::size_t position, const std::shared_ptr<KRVShape>& shape);
    void remove(std::size_t position);
    void move(std::size_t from, std::size_t to);
    // Files every slot of the shape again by its current real bounds; nothing for a shape the
    // list does not hold. Whether the list holds it.
    bool shapeBoundsDidChange(const KRVShape* shape);

    // Appends, in list order, the shapes whose real bounds meet or touch the rect
    // (KRVRectsOverlapOrTouch: rects holding NaN are never rejected by it).
    void appendShapesCrossingRect(KRVRect rect, ShapeList& found) const;
    // The same without a share of each shape, for a drawing that is over before the list can
    // change: it spares the shared counts of many shapes far apart in memory.
    void appendShapesCrossingRect(KRVRect rect, std::vector<KRVShape*>& found) const;
    // Appends, in list order, the shapes for which KRVShapeLiesInRect holds.
    void appendShapesInRect(KRVRect rect, ShapeList& found) const;
    // The order key of the shape's first slot: keys rise along the list, so that they compare
    // places in it without a walk. None for a shape the list does not hold.
    std::optional<qint64> orderOf(const KRVShape* shape) const;

private:
    struct Entry;
    // A slot as a cell holds it: its bounds beside it, so that a query tests the candidates of
    // a cell without visiting the slots.
    struct Filed {
        KRVRect bounds;
        Entry* entry;
    };
    struct Level {
        std::unordered_map<quint64, std::vector<Filed>> cells;
    };
    static constexpr int levelCount = 60;

    void file(Entry& entry);
    void unfile(Entry& entry);
    void giveOrderKey(std::size_t position);
    void renumber();
    template <class Test, class List> void appendShapes(KRVRect rect, Test test, List& found) const;
    template <class Test, class List> void appendByWalk(KRVRect rect, Test test, List& found) const;
    // About how many shapes the cells a query looks at hold.
    double expectedCandidates(double cellsX, double cellsY, std::size_t level) const;

    int m_finestLevel;
    std::vector<std::unique_ptr<Entry>> m_slots;
    std::unordered_multimap<const KRVShape*, Entry*> m_byShape;
    std::array<Level, levelCount> m_levels;
    std::array<std::size_t, levelCount> m_levelSizes{};
    std::vector<Filed> m_unplaced;
};

// Whether a shape's bounds lie in the rect, comparing the origins and the far corners, all
// inclusive: b.x ≥ r.x, b.y ≥ r.y, b.x + b.w ≤ r.x + r.w and b.y + b.h ≤ r.y + r.h. NaN anywhere
// answers false. Unlike KRVContainsRect, a size below zero is not turned into the rect of its
// corners: the rectangle selection of a section has always compared so.
constexpr bool KRVShapeLiesInRect(KRVRect bounds, KRVRect rect) noexcept
{
    return bounds.origin.x >= rect.origin.x && bounds.origin.y >= rect.origin.y &&
           bounds.origin.x + bounds.size.width <= rect.origin.x + rect.size.width &&
           bounds.origin.y + bounds.size.height <= rect.origin.y + rect.size.height;
}
