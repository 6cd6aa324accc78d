/*
 * Finds the shapes of a layer whose bounds meet a rect without testing them all, and gives them in
 * list order. Each shape is filed in one cell of a grid whose cells are just larger than it, with
 * a grid for each power of two; shapes that suit no grid are offered to every query. The slots own
 * the entries, while the cells and the lookup by shape only point to them, so all three must
 * change together. Bounds are copied when filed, so shapeBoundsDidChange has to follow every
 * change of a shape's bounds. Queries that would look at too much walk the slots instead.
 */
#include "resources/KRVShapeIndex.h"

#include "geometry/KRVRectGeometry.h"
#include "shapes/KRVShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// Entries are held by unique_ptr, so their addresses stay the same when the slots shift; the cells
// and m_byShape rely on that.
struct KRVShapeIndex::Entry {
    std::shared_ptr<KRVShape> shape;
    KRVRect bounds; // as filed
    // Only the comparison between keys means anything: they grow along the slots, leave gaps and
    // may be negative.
    qint64 order = 0;
    // Counted from m_finestLevel: with a finest level of 2, a 3 here means cells with a side of
    // 2^5 = 32.
    int level = -1; // -1: kept apart, offered to every query
    // Kept so that unfile finds the right cell even after the shape's bounds have changed.
    quint64 cell = 0;
    std::size_t slot = 0; // position in its cell's (or the apart) list
};

namespace {

// Cell numbers stay within ±2^30, so that a cell key packs two of them and a query's range of
// cells, widened by a few, still fits 32 bits.
constexpr int indexCellBits = 30;
// Neighbouring order keys start this far apart; about 32 insertions between the same two
// neighbours fit before the layer's keys are spread again.
constexpr qint64 indexOrderGap = qint64(1) << 32;

struct IndexSpan {
    double lo, hi;
};

// The interval a side of the rect covers, its ends computed as the overlap test computes them.
IndexSpan indexSpanOf(double origin, double size)
{
    // A negative size is turned round: origin 10 and size -4 give the span 6 to 10.
    const double end = origin + size;
    return end < origin ? IndexSpan{end, origin} : IndexSpan{origin, end};
}

bool indexSpanIsFinite(IndexSpan span)
{
    // The length is tested too, because two finite ends can lie too far apart: from -1e308 to
    // 1e308 it overflows to infinity.
    return std::isfinite(span.lo) && std::isfinite(span.hi) && std::isfinite(span.hi - span.lo);
}

quint64 indexCellKey(qint64 ix, qint64 iy)
{
    // The unsigned casts keep a negative number's bits within its own half: (-1, 2) gives
    // 0xFFFFFFFF00000002. Sign extension of iy would overwrite ix.
    return (quint64(quint32(qint32(ix))) << 32) | quint32(qint32(iy));
}

// Cells have a side of 2^level. At level 3, coordinate 20 falls in cell 2 and -1 in cell -1;
// truncation would put -1 in cell 0.
double indexCellNumber(double coordinate, int level)
{
    return std::floor(std::ldexp(coordinate, -level));
}

// The cells of a level a query looks at, along one axis: one more on the minimum side for the
// shapes whose minimum corner lies before the span (they are no larger than a cell).
void indexCellRange(IndexSpan span, int level, double& first, double& last)
{
    constexpr double bound = double(1 << indexCellBits) + 2;
    // At level 3 a span from 20 to 30 gives cells 1 to 3. Filed cell numbers stay within ±2^30, so
    // the clamp loses no shape, and a span far outside collapses onto a cell where nothing is
    // filed.
    first = std::clamp(indexCellNumber(span.lo, level) - 1, -bound, bound);
    last = std::clamp(indexCellNumber(span.hi, level), -bound, bound);
}

} // namespace

KRVShapeIndex::KRVShapeIndex(int finestLevel) : m_finestLevel(finestLevel) {}

KRVShapeIndex::KRVShapeIndex(const ShapeList& shapes, int finestLevel) : m_finestLevel(finestLevel)
{
    m_slots.reserve(shapes.size());
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        insert(m_slots.size(), shape);
}

KRVShapeIndex::~KRVShapeIndex() = default;

// Picks the largest power of two not above the scaled length: scale 1 gives 2.117 and level 1
// (side 2), scale 100 gives 211.7 and level 7 (side 128). A scale that is zero, negative or not
// finite gives level 0.
int KRVShapeIndex::finestLevelForScale(double scaleFactor)
{
    constexpr double sixPointsMm = 2.11666666666668;
    const double side = scaleFactor * sixPointsMm;
    return std::isfinite(side) && side > 0 ? std::clamp(std::ilogb(side), -10, 40) : 0;
}

// A position equal to the count appends. The entry must be in its slot before giveOrderKey, which
// reads its neighbours there. The same shape may be inserted more than once, each time with an
// entry of its own.
void KRVShapeIndex::insert(std::size_t position, const std::shared_ptr<KRVShape>& shape)
{
    Q_ASSERT(position <= m_slots.size() && shape);
    auto entry = std::make_unique<Entry>();
    entry->shape = shape;
    Entry& added = *entry;
    m_slots.insert(m_slots.begin() + std::ptrdiff_t(position), std::move(entry));
    giveOrderKey(position);
    m_byShape.emplace(shape.get(), &added);
    file(added);
}

void KRVShapeIndex::remove(std::size_t position)
{
    Q_ASSERT(position < m_slots.size());
    Entry& entry = *m_slots[position];
    unfile(entry);
    // The shape may sit in other slots too, so only the mapping to this very entry goes. This and
    // unfile come before the slot is erased, which destroys the entry.
    const auto [first, last] = m_byShape.equal_range(entry.shape.get());
    for (auto it = first; it != last; ++it) {
        if (it->second == &entry) {
            m_byShape.erase(it);
            break;
        }
    }
    m_slots.erase(m_slots.begin() + std::ptrdiff_t(position));
}

// `to` is the position once the entry has been taken out: in A, B, C, D, move(0, 2) gives B, C, A,
// D. The bounds are the same, so the entry stays in its cell and only its order key is renewed.
void KRVShapeIndex::move(std::size_t from, std::size_t to)
{
    Q_ASSERT(from < m_slots.size() && to < m_slots.size());
    std::unique_ptr<Entry> entry = std::move(m_slots[from]);
    m_slots.erase(m_slots.begin() + std::ptrdiff_t(from));
    m_slots.insert(m_slots.begin() + std::ptrdiff_t(to), std::move(entry));
    giveOrderKey(to);
}

// Gives the key of the shape's first slot, or nothing for an unknown shape. A key is not a
// position, and a later insert or move may renumber it, so it should be compared at once and not
// kept.
std::optional<qint64> KRVShapeIndex::orderOf(const KRVShape* shape) const
{
    std::optional<qint64> first;
    const auto [begin, end] = m_byShape.equal_range(shape);
    for (auto it = begin; it != end; ++it)
        if (!first || it->second->order < *first)
            first = it->second->order;
    return first;
}

// Returns whether the index holds the shape at all, not whether anything was filed anew.
bool KRVShapeIndex::shapeBoundsDidChange(const KRVShape* shape)
{
    const auto [first, last] = m_byShape.equal_range(shape);
    for (auto it = first; it != last; ++it) {
        Entry& entry = *it->second;
        // Bitwise, so that bounds holding NaN are not filed again each time.
        if (std::memcmp(&entry.bounds, &shape->realBounds(), sizeof(KRVRect)) == 0)
            continue;
        // Must come first: it relies on the level, cell and slot that file overwrites.
        unfile(entry);
        file(entry);
    }
    return first != last;
}

void KRVShapeIndex::file(Entry& entry)
{
    entry.bounds = entry.shape->realBounds();
    const IndexSpan x = indexSpanOf(entry.bounds.origin.x, entry.bounds.size.width);
    const IndexSpan y = indexSpanOf(entry.bounds.origin.y, entry.bounds.size.height);
    const bool finite = indexSpanIsFinite(x) && indexSpanIsFinite(y);
    int level = m_finestLevel;
    if (finite) {
        // The smallest cells at least as large as the shape, and large enough that the cell
        // numbers of its corners stay within the cell bits.
        const double extent = std::max(x.hi - x.lo, y.hi - y.lo);
        const double magnitude =
            std::max({std::fabs(x.lo), std::fabs(x.hi), std::fabs(y.lo), std::fabs(y.hi)});
        // With finest level 1, a shape spanning 20 to 25 by 3 to 4 has extent 5, so level 3 (side
        // 8) and cell (2, 0). An extent of zero has no usable exponent and stays at the finest
        // level.
        if (extent > 0)
            level = std::max(level, std::ilogb(extent) + 1);
        // A coordinate of 2^35 needs at least level 6, where its cell number is 2^29.
        if (magnitude > 0)
            level = std::max(level, std::ilogb(magnitude) + 1 - indexCellBits);
    }
    if (!finite || level >= m_finestLevel + levelCount) {
        entry.level = -1;
        entry.slot = m_unplaced.size();
        m_unplaced.push_back({entry.bounds, &entry});
        return;
    }
    entry.level = level - m_finestLevel;
    entry.cell =
        indexCellKey(qint64(indexCellNumber(x.lo, level)), qint64(indexCellNumber(y.lo, level)));
    std::vector<Filed>& bucket = m_levels[std::size_t(entry.level)].cells[entry.cell];
    entry.slot = bucket.size();
    bucket.push_back({entry.bounds, &entry});
    ++m_levelSizes[std::size_t(entry.level)];
}

void KRVShapeIndex::unfile(Entry& entry)
{
    // The last element fills the gap and its entry learns the new slot, so removal takes constant
    // time. The order within a cell is lost, which does no harm because queries sort their hits.
    auto takeFrom = [&entry](std::vector<Filed>& bucket) {
        Q_ASSERT(entry.slot < bucket.size() && bucket[entry.slot].entry == &entry);
        bucket[entry.slot] = bucket.back();
        bucket[entry.slot].entry->slot = entry.slot;
        bucket.pop_back();
    };
    if (entry.level < 0) {
        takeFrom(m_unplaced);
        return;
    }
    auto& cells = m_levels[std::size_t(entry.level)].cells;
    const auto cell = cells.find(entry.cell);
    Q_ASSERT(cell != cells.end());
    takeFrom(cell->second);
    // Empty cells must go, since queries take the size of the map as the number of occupied cells.
    if (cell->second.empty())
        cells.erase(cell);
    --m_levelSizes[std::size_t(entry.level)];
}

void KRVShapeIndex::giveOrderKey(std::size_t position)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 smallest = std::numeric_limits<qint64>::min();
    const Entry* previous = position > 0 ? m_slots[position - 1].get() : nullptr;
    const Entry* next = position + 1 < m_slots.size() ? m_slots[position + 1].get() : nullptr;
    qint64& order = m_slots[position]->order;
    if (!previous && !next) {
        order = 0;
    } else if (!next) {
        if (previous->order > largest - indexOrderGap)
            return renumber();
        order = previous->order + indexOrderGap;
    } else if (!previous) {
        if (next->order < smallest + indexOrderGap)
            return renumber();
        order = next->order - indexOrderGap;
    } else {
        // Subtracted as unsigned, because the distance between two signed keys can exceed the
        // signed range. Between 0 and 2^32 the new key is 2^31; with a distance below 2 no whole
        // number lies between, so all keys are spread again.
        const quint64 room = quint64(next->order) - quint64(previous->order);
        if (room < 2)
            return renumber();
        order = previous->order + qint64(room / 2);
    }
}

void KRVShapeIndex::renumber()
{
    // Centring on zero leaves equal room at both ends: 5 slots get -2 to 2 times the gap. The
    // entry being placed is already in its slot and gets its key here too.
    const qint64 middle = qint64(m_slots.size() / 2);
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i]->order = (qint64(i) - middle) * indexOrderGap;
}

namespace {

void appendShape(const std::shared_ptr<KRVShape>& shape, KRVShapeIndex::ShapeList& found)
{
    found.push_back(shape);
}

void appendShape(const std::shared_ptr<KRVShape>& shape, std::vector<KRVShape*>& found)
{
    found.push_back(shape.get());
}

} // namespace

template <class Test, class List>
void KRVShapeIndex::appendByWalk(KRVRect rect, Test test, List& found) const
{
    for (const std::unique_ptr<Entry>& entry : m_slots) {
        if (test(entry->bounds, rect))
            appendShape(entry->shape, found);
    }
}

// The test must accept only bounds that meet the rect, because shapes in cells away from it are
// never offered.
template <class Test, class List>
void KRVShapeIndex::appendShapes(KRVRect rect, Test test, List& found) const
{
    const IndexSpan x = indexSpanOf(rect.origin.x, rect.size.width);
    const IndexSpan y = indexSpanOf(rect.origin.y, rect.size.height);
    if (!indexSpanIsFinite(x) || !indexSpanIsFinite(y))
        return appendByWalk(rect, test, found);

    // A query that would look at a large part of the layer walks it instead: the walk is in
    // order already and needs no sorting.
    const std::size_t budget = std::max<std::size_t>(64, m_slots.size() / 4);
    // Counts what is really looked at, since the estimate below supposes evenly filled cells and
    // crowded ones can exceed it. The budget is 250 for 1000 shapes and 64 for 100.
    std::size_t looked = 0;
    double expected = double(m_unplaced.size());
    for (std::size_t index = 0; index < levelCount; ++index) {
        if (m_levelSizes[index] == 0)
            continue;
        const int level = int(index) + m_finestLevel;
        double firstX, lastX, firstY, lastY;
        indexCellRange(x, level, firstX, lastX);
        indexCellRange(y, level, firstY, lastY);
        expected += expectedCandidates(lastX - firstX + 1, lastY - firstY + 1, index);
    }
    if (expected > double(budget))
        return appendByWalk(rect, test, found);

    // Hits are kept apart from `found` until the end, so that giving up halfway and walking the
    // slots leaves no shape in the result twice.
    std::vector<const Entry*> hits;
    auto offer = [&](const std::vector<Filed>& bucket) {
        looked += bucket.size();
        for (const Filed& filed : bucket) {
            if (test(filed.bounds, rect))
                hits.push_back(filed.entry);
        }
        return looked <= budget;
    };
    if (!offer(m_unplaced))
        return appendByWalk(rect, test, found);
    for (int index = 0; index < levelCount; ++index) {
        if (m_levelSizes[std::size_t(index)] == 0)
            continue;
        const int level = index + m_finestLevel;
        const auto& cells = m_levels[std::size_t(index)].cells;
        double firstX, lastX, firstY, lastY;
        indexCellRange(x, level, firstX, lastX);
        indexCellRange(y, level, firstY, lastY);
        // When the rect covers more cells than are occupied, going through the occupied ones is
        // the shorter way.
        if ((lastX - firstX + 1) * (lastY - firstY + 1) > double(cells.size())) {
            for (const auto& [key, bucket] : cells) {
                // Undoes indexCellKey; the casts to qint32 bring back the sign.
                const double cellX = qint32(key >> 32), cellY = qint32(quint32(key));
                if (cellX >= firstX && cellX <= lastX && cellY >= firstY && cellY <= lastY &&
                    !offer(bucket))
                    return appendByWalk(rect, test, found);
            }
            continue;
        }
        for (qint64 cellX = qint64(firstX); cellX <= qint64(lastX); ++cellX) {
            for (qint64 cellY = qint64(firstY); cellY <= qint64(lastY); ++cellY) {
                const auto cell = cells.find(indexCellKey(cellX, cellY));
                if (cell != cells.end() && !offer(cell->second))
                    return appendByWalk(rect, test, found);
            }
        }
    }
    // Cells are visited in no list order, so the keys restore it. Each entry is filed in one place
    // only and can't appear twice.
    std::sort(hits.begin(), hits.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });
    for (const Entry* entry : hits)
        appendShape(entry->shape, found);
}

// Supposes the shapes are spread evenly over the occupied cells: 300 shapes in 100 cells and a
// query of 3 by 4 cells give 300 * 12 / 100 = 36.
double KRVShapeIndex::expectedCandidates(double cellsX, double cellsY, std::size_t level) const
{
    const double occupied = double(m_levels[level].cells.size());
    const double cells = std::min(cellsX * cellsY, occupied);
    return occupied > 0 ? double(m_levelSizes[level]) * cells / occupied : 0;
}

// Appends without clearing `found`, so one list can gather the results of several calls.
void KRVShapeIndex::appendShapesCrossingRect(KRVRect rect, ShapeList& found) const
{
    appendShapes(
        rect, [](KRVRect bounds, KRVRect r) { return KRVRectsOverlapOrTouch(bounds, r); }, found);
}

// The pointers given here do not keep the shapes alive.
void KRVShapeIndex::appendShapesCrossingRect(KRVRect rect, std::vector<KRVShape*>& found) const
{
    appendShapes(
        rect, [](KRVRect bounds, KRVRect r) { return KRVRectsOverlapOrTouch(bounds, r); }, found);
}

void KRVShapeIndex::appendShapesInRect(KRVRect rect, ShapeList& found) const
{
    appendShapes(
        rect, [](KRVRect bounds, KRVRect r) { return KRVShapeLiesInRect(bounds, r); }, found);
}
