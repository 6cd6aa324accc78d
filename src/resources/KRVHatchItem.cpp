/*
 * Turns a hatch description into stroke paths that fill a rectangle: kind 0 draws the lines of its
 * parts, the other kinds repeat a symbol over a possibly skewed lattice. hatchPathInRect chooses
 * the route, and patternLatticeInRect computes the lattice for both the strokes and the
 * single-path form. Symbol, line width and dash are looked up through the manager's general
 * manager, so the manager has to be set before they can be found. The preview image is built on
 * demand and kept until an edit drops it. The remaining methods copy and store the item, either as
 * a positional array or as a keyed archive.
 */
#include "resources/KRVHatchItem.h"

#include "app/KRVDocument.h"
#include "curves/KRVStrokePath.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTextForms.h"
#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVResourceMenu.h"
#include "resources/KRVSymbol.h"
#include "resources/KRVSymbolManager.h"

#include <QApplication>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The quadrant of an angle in [0, 360): 1 for [0, 90) up to 4 for [270, 360).
int quadrantOf(double degrees)
{
    // 135 / 90 is 1.5, cut to 1, which gives quadrant 2. The clamp keeps an angle that rounding
    // has put at 360 in quadrant 4.
    return std::clamp(static_cast<int>(degrees / 90) + 1, 1, 4);
}

bool isPositiveStep(double step)
{
    // Steps serve as divisors and as fmod moduli later, so zero, negative, infinite and NaN values
    // are all turned away here.
    return std::isfinite(step) && step > 0;
}

// The lattice of a pattern: its corner O and the far ends of its y and x sides.
struct LatticeCorners {
    NSPoint origin, yEnd, xEnd;
};

// The parallelogram of the two directions that covers the rect; nullopt when the x direction
// lies neither in the y direction's quadrant nor in the one before it.
std::optional<LatticeCorners> latticeCorners(NSRect rect, double ya, double xa)
{
    const double x0 = rect.origin.x, y0 = rect.origin.y;
    const double x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    // The first letter names the side in x and the second the side in y: LB is (x0, y0), RT is
    // (x1, y1).
    const NSPoint LB{x0, y0}, RB{x1, y0}, LT{x0, y1}, RT{x1, y1};
    const float fy = static_cast<float>(ya), fx = static_cast<float>(xa);
    // Crosses the line through p at angle a with the line through q at angle b.
    auto cross = [&](NSPoint p, float a, NSPoint q, float b) {
        return KRVCrossPointOfNSLinesWithAngles(p, a, q, b);
    };
    // The tens digit is the quadrant of the y direction, the ones digit that of the x direction.
    // With ya = 90 and xa = 0 the key is 21: the origin falls on LB, the y end on LT and the x end
    // on RB, so the parallelogram is the rect itself. Cases 22, 33 and 44 are case 11 turned by
    // quarter turns, and 32, 43 and 14 are case 21 turned likewise; a change to one belongs in its
    // whole group.
    switch (quadrantOf(ya) * 10 + quadrantOf(xa)) {
    case 11:
        return LatticeCorners{cross(LT, fy, RB, fx), LT, RB};
    case 21:
        return LatticeCorners{cross(LB, fy, RB, fx), cross(LB, fy, LT, fx), cross(RT, fy, RB, fx)};
    case 22:
        return LatticeCorners{cross(LB, fy, RT, fx), LB, RT};
    case 32:
        return LatticeCorners{cross(RB, fy, RT, fx), cross(RB, fy, LB, fx), cross(LT, fy, RT, fx)};
    case 33:
        return LatticeCorners{cross(RB, fy, LT, fx), RB, LT};
    case 43:
        return LatticeCorners{cross(RT, fy, LT, fx), cross(RT, fy, RB, fx), cross(LB, fy, LT, fx)};
    case 44:
        return LatticeCorners{cross(RT, fy, LB, fx), RT, LB};
    case 14:
        return LatticeCorners{cross(LT, fy, LB, fx), cross(LT, fy, RT, fx), cross(RB, fy, LB, fx)};
    // For example ya = 0 with xa = 90 gives 12, which has no case.
    default:
        return std::nullopt;
    }
}

bool isFinitePoint(NSPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A symbol larger than its steps, or laid on a skewed lattice, reaches into the cells beside its
// own: the copies before the first row and column and past the last whose symbol reaches into
// the parallelogram `covered` (in steps from the lattice's first copy) are laid too, so that the
// hatch is the pattern cut at the shape's outline, whole to its edges. Where that would pass
// the most copies a pattern lays, the lattice stays as it was.
void takeCopiesReachingIn(pf::PathLattice& lattice, const QRectF& covered)
{
    // Without a symbol path there is no extent to measure, and the lattice stays as computed.
    if (lattice.firstCopy.isEmpty())
        return;
    // Maps (column, row) to a point: origin + column * columnStep + row * rowStep. Its inverse
    // lets the reach of a symbol be compared with whole cells even when the lattice is skewed.
    const QTransform fromSteps(lattice.columnStep.x(), lattice.columnStep.y(), lattice.rowStep.x(),
                               lattice.rowStep.y(), lattice.origin.x(), lattice.origin.y());
    bool invertible = false;
    const QTransform toSteps = fromSteps.inverted(&invertible);
    if (!invertible)
        return;
    // The extent of the symbol in steps, measured from its own lattice point. The box of the
    // control points encloses the curve, so the estimate can be too large, which adds copies but
    // misses none.
    const QRectF reach =
        toSteps.map(QPolygonF(lattice.firstCopy.controlPointBounds())).boundingRect();
    // A copy whose symbol only touches the parallelogram adds nothing.
    constexpr double touching = 1e-9;
    // Column c covers c + reach.left() to c + reach.right(), so the first column needed is the
    // smallest c whose right end passes covered.left(). With covered.left() = 0.5 and
    // reach.right() = 2.3 the difference is -1.8, its floor -2, and the result -1: that copy ends
    // at 1.3, while the one at -2 would end at 0.3. The min with 0 keeps the columns already
    // planned.
    const double firstColumn =
        std::min(0.0, std::floor(covered.left() - reach.right() + touching) + 1);
    // The mirror case: the largest c whose left end lies before covered.right(). With 4.2 and a
    // reach.left() of -0.4 the difference is 4.6, its ceiling 5, and the result 4. lattice.columns
    // is the index of the last column, not a count, so the two can be compared directly.
    const double lastColumn =
        std::max(double(lattice.columns), std::ceil(covered.right() - reach.left() - touching) - 1);
    // The same rule for rows, with top() as the lower bound and bottom() as the upper one, as
    // QRectF orders them.
    const double firstRow =
        std::min(0.0, std::floor(covered.top() - reach.bottom() + touching) + 1);
    const double lastRow =
        std::max(double(lattice.rows), std::ceil(covered.bottom() - reach.top() - touching) - 1);
    // The bounds are inclusive, hence the + 1 on each side. Writing the test as a negated <= also
    // turns away NaN. The check comes before any change, so a refusal leaves the lattice whole.
    if (!((lastColumn - firstColumn + 1) * (lastRow - firstRow + 1) <=
          double(KRVHatchItem::maximumPatternCopies)))
        return;
    // firstColumn and firstRow are zero or negative, so the shift goes back towards the added
    // copies. Path and origin move together, since the path is already placed at the origin.
    const QPointF shift = lattice.columnStep * firstColumn + lattice.rowStep * firstRow;
    pf::AffineTransform move;
    move.translateXBy(shift.x(), shift.y());
    lattice.firstCopy.transformUsingAffineTransform(move);
    lattice.origin += shift;
    // The last index is counted from the new first copy: columns -1 to 5 become 0 to 6.
    lattice.columns = int(lastColumn - firstColumn);
    lattice.rows = int(lastRow - firstRow);
}

} // namespace

KRVHatchItem::KRVHatchItem() = default;

std::shared_ptr<KRVHatchItem> KRVHatchItem::make()
{
    // A constructor cannot hand out a shared pointer to its own object, so the first part is
    // linked here. An item made with make_shared alone has no parts until the caller adds them.
    auto item = std::make_shared<KRVHatchItem>();
    auto part = std::make_shared<KRVHatchPart>();
    part->setHatch(item);
    item->m_hatchParts.push_back(std::move(part));
    return item;
}

KRVHatchItem::~KRVHatchItem() = default;

std::shared_ptr<KRVGeneralManager> KRVHatchItem::general() const
{
    // The pointer is null for an item without a manager, and the lookups of symbol, width and dash
    // then find nothing.
    const std::shared_ptr<KRVHatchManager> owner = manager();
    return owner ? owner->general() : nullptr;
}

void KRVHatchItem::setHatchKind(int kind)
{
    // Changes what the preview shows, so the image is dropped; the change flag is left alone.
    m_hatchKind = kind;
    m_hatchImage = QImage();
}

void KRVHatchItem::setCurrentHatchPartIndex(unsigned index)
{
    m_currentHatchPartIndex = index;
    doChangeValue();
}

KRVHatchItem::PartPointer KRVHatchItem::hatchPartAtIndex(unsigned index) const
{
    // An index past the end gives null, so a current index that no longer fits can be passed in.
    return index < m_hatchParts.size() ? m_hatchParts[index] : nullptr;
}

void KRVHatchItem::addHatchPart()
{
    // The new part knows its item, so that its changes drop the preview as the others' do.
    auto part = std::make_shared<KRVHatchPart>();
    // shared_from_this needs an item already held by a shared_ptr and throws otherwise.
    part->setHatch(std::static_pointer_cast<KRVHatchItem>(shared_from_this()));
    // New parts go to the front, which is why the current index becomes 0 afterwards.
    m_hatchParts.insert(m_hatchParts.begin(), std::move(part));
    setCurrentHatchPartIndex(0);
}

void KRVHatchItem::deleteHatchPart()
{
    const std::size_t count = m_hatchParts.size();
    // The last remaining part cannot be deleted this way, so an item that has parts keeps at least
    // one.
    if (count <= 1 || m_currentHatchPartIndex >= count)
        return;
    const unsigned removed = m_currentHatchPartIndex;
    m_hatchParts.erase(m_hatchParts.begin() + removed);
    // The part before the removed one becomes current, wrapping to the end. With three parts,
    // removing 2 gives 1, while removing 0 gives 3 - 2 = 1, the last of the two left.
    setCurrentHatchPartIndex(removed == 0 ? unsigned(count - 2) : removed - 1);
}

void KRVHatchItem::removeHatchPartAtIndex(unsigned index)
{
    // Unlike deleteHatchPart this may take the last part, and the current index is left to the
    // caller.
    if (index < m_hatchParts.size())
        m_hatchParts.erase(m_hatchParts.begin() + index);
}

double KRVHatchItem::minimumPartsPitch() const
{
    if (m_hatchParts.empty())
        return 0;
    // Starts from a real pitch, because a start value of 0 would win the minimum over any positive
    // pitch.
    double pitch = m_hatchParts.front()->hatchPitch();
    for (const PartPointer& part : m_hatchParts)
        pitch = std::min(pitch, part->hatchPitch());
    return pitch;
}

double KRVHatchItem::maximumPartsPitch() const
{
    if (m_hatchParts.empty())
        return 0;
    double pitch = m_hatchParts.front()->hatchPitch();
    for (const PartPointer& part : m_hatchParts)
        pitch = std::max(pitch, part->hatchPitch());
    return pitch;
}

void KRVHatchItem::setSymbolName(const std::optional<QString>& name)
{
    m_symbolName = name;
    // A new name replaces both steps with the symbol's defaults, so code that has its own steps
    // must set them after the name. When the symbol is not found the steps become 0, which
    // patternLatticeInRect refuses.
    const std::shared_ptr<KRVSymbol> found = symbol();
    setXStep(found ? found->defaultXStep() : 0);
    setYStep(found ? found->defaultYStep() : 0);
    doChangeValue();
}

std::shared_ptr<KRVSymbol> KRVHatchItem::symbol() const
{
    const std::shared_ptr<KRVGeneralManager> owner = general();
    const std::shared_ptr<KRVSymbolManager> symbols = owner ? owner->symbolManager() : nullptr;
    // Only the name is held, and the symbol is searched for on each call, so the result follows
    // what the symbol manager holds at that moment.
    return symbols && m_symbolName ? symbols->symbolFromName(*m_symbolName) : nullptr;
}

void KRVHatchItem::setSymbol(const std::shared_ptr<KRVSymbol>& symbol)
{
    // Null is ignored; the symbol is cleared by setSymbolName without a name.
    if (symbol)
        setSymbolName(symbol->symbolName());
}

QVariantList KRVHatchItem::hatchPartsValue() const
{
    QVariantList parts;
    parts.reserve(qsizetype(m_hatchParts.size()));
    // Hands out copies, so changing a part from the returned list does not alter this item.
    for (const PartPointer& part : m_hatchParts) {
        if (part)
            parts.append(pf::objectVariant(part->copy()));
    }
    return parts;
}

void KRVHatchItem::setHatchPartsValue(const QVariantList& list)
{
    // Locking the weak pointer gives null for an item that no shared_ptr holds, where
    // shared_from_this would throw.
    const auto self = std::static_pointer_cast<KRVHatchItem>(weak_from_this().lock());
    std::vector<PartPointer> parts;
    parts.reserve(std::size_t(list.size()));
    for (const QVariant& element : list) {
        // Elements of another class are skipped. The parts are copied because each one links back
        // to a single hatch, and relinking the caller's object would take it from its own.
        if (const auto part = pf::objectFromVariant<KRVHatchPart>(element)) {
            PartPointer copied = part->copy();
            copied->setHatch(self);
            parts.push_back(std::move(copied));
        }
    }
    // A list without a usable part leaves the old parts in place instead of emptying the item.
    if (parts.empty())
        return;
    m_hatchParts = std::move(parts);
    // Keeps the selection within the new list: index 4 with two new parts becomes 1. The list is
    // not empty here, so size() - 1 does not wrap.
    m_currentHatchPartIndex =
        std::min(m_currentHatchPartIndex, static_cast<unsigned>(m_hatchParts.size() - 1));
    m_hatchImage = QImage();
}

void KRVHatchItem::setPatternOrigin(NSPoint origin)
{
    m_patternOrigin = origin;
    doChangeValue();
}

void KRVHatchItem::setPatternOrigin_x(double x)
{
    m_patternOrigin.x = x;
    doChangeValue();
}

void KRVHatchItem::setPatternOrigin_y(double y)
{
    m_patternOrigin.y = y;
    doChangeValue();
}

QString KRVHatchItem::patternOriginValue() const
{
    return KRVStringFromNSPoint(m_patternOrigin);
}

void KRVHatchItem::setPatternOriginValue(const QString& text)
{
    setPatternOrigin(KRVNSPointFromString(text));
}

// The generated setters narrow the value to single precision before storing it, so the float
// numbers of the array form give back exactly what the item holds. Each one also runs
// doChangeValue.
#define KRV_HATCH_FLOAT_SETTER(Setter, field)                                                      \
    void KRVHatchItem::Setter(double value)                                                        \
    {                                                                                              \
        field = KRVRoundedToFloat(value);                                                          \
        doChangeValue();                                                                           \
    }

KRV_HATCH_FLOAT_SETTER(setXAngle, m_xAngle)
KRV_HATCH_FLOAT_SETTER(setXStep, m_xStep)
KRV_HATCH_FLOAT_SETTER(setYAngle, m_yAngle)
KRV_HATCH_FLOAT_SETTER(setYStep, m_yStep)
KRV_HATCH_FLOAT_SETTER(setMarkerXScale, m_markerXScale)
KRV_HATCH_FLOAT_SETTER(setMarkerYScale, m_markerYScale)
KRV_HATCH_FLOAT_SETTER(setMarkerAngle, m_markerAngle)

#undef KRV_HATCH_FLOAT_SETTER

void KRVHatchItem::setPatternColor(const pf::Color& color)
{
    m_patternColor = color;
    doChangeValue();
}

void KRVHatchItem::setPatternColorValue(const QString& text)
{
    m_patternColor = pf::Color::colorFromString(text);
}

std::shared_ptr<KRVLineWidthItem> KRVHatchItem::lineWidthItem() const
{
    // An item that was set, or found earlier, comes first. Otherwise the symbol's line width code
    // is looked up and the result kept, so later calls end here. The reference is weak: once the
    // width item has been destroyed, the lookup runs again.
    if (std::shared_ptr<KRVLineWidthItem> item = m_lineWidthItem.lock())
        return item;
    const std::shared_ptr<KRVGeneralManager> owner = general();
    const std::shared_ptr<KRVLineWidthManager> widths = owner ? owner->lineWidthManager() : nullptr;
    const std::shared_ptr<KRVSymbol> found = symbol();
    if (!widths || !found)
        return nullptr;
    std::shared_ptr<KRVLineWidthItem> item =
        widths->lineWidthItemFromSxfCode(long(found->lineWidthCode()));
    m_lineWidthItem = item;
    return item;
}

void KRVHatchItem::setLineWidthItem(const std::shared_ptr<KRVLineWidthItem>& item)
{
    // Setting the same item again keeps the preview and raises no change. An expired reference
    // compares equal to null, so clearing twice is also a no-op.
    if (item == m_lineWidthItem.lock())
        return;
    m_lineWidthItem = item;
    doChangeValue();
}

std::shared_ptr<KRVDashItem> KRVHatchItem::dashItem() const
{
    // Works as lineWidthItem does: first the stored weak reference, then the symbol's dash code,
    // whose result is kept for the next call.
    if (std::shared_ptr<KRVDashItem> item = m_dashItem.lock())
        return item;
    const std::shared_ptr<KRVGeneralManager> owner = general();
    const std::shared_ptr<KRVDashManager> dashes = owner ? owner->dashManager() : nullptr;
    const std::shared_ptr<KRVSymbol> found = symbol();
    if (!dashes || !found)
        return nullptr;
    std::shared_ptr<KRVDashItem> item = dashes->dashItemFromSxfCode(long(found->dashCode()));
    m_dashItem = item;
    return item;
}

void KRVHatchItem::setDashItem(const std::shared_ptr<KRVDashItem>& item)
{
    // As with the line width, an unchanged item leaves preview and change flag alone.
    if (item == m_dashItem.lock())
        return;
    m_dashItem = item;
    doChangeValue();
}

void KRVHatchItem::doChangeValue()
{
    // The image goes first, so whoever reacts to the flag and asks for the preview gets a new one.
    // The flag's value has no meaning of its own; it is flipped so that each call gives a
    // different value.
    m_hatchImage = QImage();
    setChangeValue(!m_changeValue);
}

QList<std::shared_ptr<KRVStrokePath>> KRVHatchItem::hatchPathInRect(NSRect rect,
                                                                    const KRVShape*) const
{
    // Kind 0 is the user's own lines; any other kind is laid as a pattern.
    return m_hatchKind != 0 ? strokePathsOfPatternInRect(rect) : strokePathsOfUserInRect(rect);
}

QList<std::shared_ptr<KRVStrokePath>> KRVHatchItem::strokePathsOfUserInRect(NSRect rect) const
{
    QList<std::shared_ptr<KRVStrokePath>> paths;
    // One stroke for each part, because parts differ in width, dash and colour. List order is
    // kept, so when the strokes are drawn in turn, later parts lie over earlier ones.
    for (const PartPointer& part : m_hatchParts) {
        auto stroke = std::make_shared<KRVStrokePath>();
        stroke->setStrokeKind(KRVStrokePath::HatchLineKind);
        stroke->setStrokePath(std::make_shared<pf::BezierPath>(part->creatBezierPathInRect(rect)));
        stroke->setLineWidthItem(part->lineWidthItem());
        stroke->setDashItem(part->dashItem());
        stroke->setStrokeColor(part->strokeColor());
        paths.append(std::move(stroke));
    }
    return paths;
}

QList<std::shared_ptr<KRVStrokePath>> KRVHatchItem::strokePathsOfPatternInRect(NSRect rect) const
{
    auto stroke = std::make_shared<KRVStrokePath>();
    stroke->setStrokeKind(KRVStrokePath::PatternHatchKind);
    // When the lattice is refused, the list still holds one stroke with colour, width and dash but
    // no lattice to draw, so callers get exactly one element either way.
    if (std::optional<PatternLattice> lattice = patternLatticeInRect(rect))
        stroke->setStrokeLattice(std::move(*lattice));
    stroke->setStrokeColor(m_patternColor);
    stroke->setLineWidthItem(lineWidthItem());
    stroke->setDashItem(dashItem());
    return {stroke};
}

// Finds the parallelogram around the rect, counts the steps along its sides, moves the start back
// so that a copy falls on the centre, and then adds copies that reach in from outside. For a rect
// of 100 by 50 at (0, 0), steps of 10, angles 0 and 90 and a zero pattern origin, the sides are
// 100 and 50, giving last indexes 10 and 5. The centring shifts are 0 and 5, so the first copy is
// at (0, -5), and one copy lands on the centre (50, 25).
std::optional<KRVHatchItem::PatternLattice> KRVHatchItem::patternLatticeInRect(NSRect rect) const
{
    const double xStep = m_xStep, yStep = m_yStep;
    if (!isPositiveStep(xStep) || !isPositiveStep(yStep)) {
        qWarning("KRVHatchItem: pattern steps of %g and %g mm are refused; they must be positive",
                 xStep, yStep);
        return std::nullopt;
    }
    const double ya = KRVNormalizeAngle(m_yAngle), xa = KRVNormalizeAngle(m_xAngle);
    // Directions that form no lattice are the user's choice in the editor: a beep tells that
    // the pattern cannot be laid.
    if (!(std::fabs(ya - xa) >= 1.0)) {
        // Reached when the directions are less than one degree apart. NaN angles end here too,
        // since the comparison with 1.0 is then false and the condition negates it.
        QApplication::beep();
        return std::nullopt;
    }
    const std::optional<LatticeCorners> corners = latticeCorners(rect, ya, xa);
    if (!corners) {
        QApplication::beep();
        return std::nullopt;
    }
    // A corner that is not finite would make the side lengths and the counts below meaningless.
    if (!isFinitePoint(corners->origin) || !isFinitePoint(corners->yEnd) ||
        !isFinitePoint(corners->xEnd))
        return std::nullopt;

    const float dY = KRVDistanceBetweenNSPoints(corners->origin, corners->yEnd);
    const float dX = KRVDistanceBetweenNSPoints(corners->origin, corners->xEnd);
    const float fxStep = static_cast<float>(xStep), fyStep = static_cast<float>(yStep);
    // These are the indexes of the last row and column, so each side has one copy more: a side of
    // 95 with step 10 gives 10, for eleven copies. They stay doubles until the limit is checked,
    // because converting a double too large for int is undefined.
    const double rowsExact = std::ceil(dY / fyStep), colsExact = std::ceil(dX / fxStep);
    // The negated <= also refuses NaN. Passing this test keeps the casts to int below within
    // range.
    if (!((rowsExact + 1) * (colsExact + 1) <= double(maximumPatternCopies))) {
        qWarning("KRVHatchItem: the pattern needs more than %ld copies in the rect; none are "
                 "drawn",
                 maximumPatternCopies);
        return std::nullopt;
    }
    const int rows = static_cast<int>(rowsExact), cols = static_cast<int>(colsExact);

    // Centre a copy on the parallelogram's centre.
    float ex = std::fmod(dX * 0.5f, fxStep);
    // The remainder of half the side tells how far the centre lies past a copy. With dX = 95 and
    // step 10, 47.5 leaves 7.5, so ex becomes 2.5; starting 2.5 before the corner, copy 5 lands on
    // 47.5. A remainder of 0 already fits and would otherwise be turned into a whole needless
    // step.
    if (!KRVEqualFloats(ex, 0))
        ex = fxStep - ex;
    // The same centring along the y direction.
    float ey = std::fmod(dY * 0.5f, fyStep);
    if (!KRVEqualFloats(ey, 0))
        ey = fyStep - ey;
    // fmod keeps the origin's sign, and a negative shift would move the first copies into the
    // rect, leaving a strip of it without copies. The origin a step on lays the same lattice,
    // whose copies start before the rect as any other origin's do.
    float ox = std::fmod(static_cast<float>(m_patternOrigin.x), fxStep);
    // An origin of -3 with step 10 leaves -3 and becomes 7, which lays the same lattice.
    if (ox < 0)
        ox += fxStep;
    // Takes one step off when the total shift ex + ox would pass a whole step, so that no full
    // column is spent outside the rect. With ex = 5 and ox = 8, ox becomes -2 and the total 3
    // instead of 13. The condition ex > |ox - step| keeps the total above 0, so the start still
    // lies before the corner.
    if (ox > fxStep * 0.5f && ex > std::fabs(ox - fxStep))
        ox -= fxStep;
    float oy = std::fmod(static_cast<float>(m_patternOrigin.y), fyStep);
    if (oy < 0)
        oy += fyStep;
    // The same reduction for the rows.
    if (oy > fyStep * 0.5f && ey > std::fabs(oy - fyStep))
        oy -= fyStep;

    const double xr = KRVRadiansFromDegrees(xa), yr = KRVRadiansFromDegrees(ya);
    const double sx = KRVWidenedFloat(ex + ox), sy = KRVWidenedFloat(ey + oy);
    // The shifts are lengths along the two directions, so each is split by its angle and
    // subtracted. With angles 0 and 90, sx = 3 and sy = 5 move the start by (-3, -5) from the
    // corner.
    const NSPoint start{corners->origin.x - sx * std::cos(xr) - sy * std::cos(yr),
                        corners->origin.y - sx * std::sin(xr) - sy * std::sin(yr)};

    PatternLattice lattice;
    lattice.origin = {start.x, start.y};
    // Rows advance along the y direction and columns along the x direction; with a skewed pattern
    // both vectors can have x and y parts.
    lattice.rowStep = {yStep * std::cos(yr), yStep * std::sin(yr)};
    lattice.columnStep = {xStep * std::cos(xr), xStep * std::sin(xr)};
    lattice.rows = rows;
    lattice.columns = cols;
    // Without a symbol the first copy stays empty. The lattice is still returned, so a missing
    // symbol differs from refused steps or angles.
    if (const std::shared_ptr<KRVSymbol> found = symbol())
        lattice.firstCopy =
            found->bezierPathFromOrigin(start, m_markerAngle, m_markerXScale, m_markerYScale);
    // The parallelogram in steps from the lattice's start. The start was moved back by sx and sy,
    // so the corner now sits at sx / step: with sx = 2.5, step 10 and dX = 95 the covered columns
    // run from 0.25 to 9.75.
    takeCopiesReachingIn(lattice, {sx / fxStep, sy / fyStep, dX / fxStep, dY / fyStep});
    return lattice;
}

std::optional<pf::BezierPath> KRVHatchItem::creatPatternPathInRect(NSRect rect) const
{
    const std::optional<PatternLattice> lattice = patternLatticeInRect(rect);
    // No value means that the lattice was refused. A missing symbol still gives a path, made from
    // an empty first copy.
    if (!lattice)
        return std::nullopt;
    return lattice->toBezierPath();
}

double KRVHatchItem::previewScale(double c)
{
    // A scale of 0 tells hatchImage to draw nothing; it is also the answer for NaN and infinity.
    if (!std::isfinite(c) || !(c > 0))
        return 0;
    // The scale is rounded to a whole number or to one divided by a whole number. For c = 100, d
    // is about 5.3 and the result 5; for c = 10, d is about 0.53, 1 / d about 1.88, rounded to 2,
    // and the result 0.5.
    const double d = c * 3 / 56.444444444444805;
    if (d > 1)
        return std::round(d);
    const double whole = std::round(1 / d);
    return whole > 0 ? 1 / whole : 0;
}

QImage KRVHatchItem::hatchImage() const
{
    // The stored image serves until a change sets it back to a null image.
    if (!m_hatchImage.isNull())
        return m_hatchImage;
    // The coarsest spacing decides the scale: the widest pitch of the parts, or half the larger
    // pattern step. Other kinds get 0 and so an image without strokes.
    const double c = m_hatchKind == 0   ? maximumPartsPitch()
                     : m_hatchKind == 1 ? maximumPatternStep() * 0.5
                                        : 0;
    const double e = previewScale(c);
    QImage image = KRVNewResourceMenuImage(QSizeF(160, 160));
    if (e > 0) {
        pf::GraphicsContext::Scope scope(image);
        pf::GraphicsContext& context = scope.context();
        // The rect asked for is 160 * e wide and the drawing is scaled by 1 / e, so it fills the
        // 160 wide image at any scale. With e = 0.5 a rect of 80 is drawn at double size.
        context.concat(QTransform::fromScale(1 / e, 1 / e));
        for (const std::shared_ptr<KRVStrokePath>& stroke :
             hatchPathInRect(NSRect{{0, 0}, {160 * e, 160 * e}}, nullptr)) {
            // Strokes without a colour are drawn black.
            stroke->strokeColor().value_or(pf::Color::blackColor()).setStroke();
            // A width of e becomes 1 after the scaling by 1 / e, so preview lines are equally thin
            // whatever width the hatch really uses.
            stroke->strokeWithWidth(e, stroke->dashPattern());
        }
    }
    m_hatchImage = image;
    return m_hatchImage;
}

std::shared_ptr<KRVHatchItem> KRVHatchItem::copy() const
{
    std::shared_ptr<KRVGeneralManager> owner = general();
    std::shared_ptr<KRVDocument> document = owner ? owner->document() : nullptr;
    // Lasts until the method returns, so that making the copy registers no undo steps with the
    // document.
    pf::UndoRegistrationPause pause(document ? document->undoManager() : nullptr);

    auto item = std::make_shared<KRVHatchItem>();
    // The fields are assigned directly, not through the setters: setSymbolName would look the
    // symbol up and overwrite the steps, and each setter would signal a change. The preview is not
    // taken over, so the copy draws its own when asked.
    item->m_hatchName = m_hatchName;
    item->m_hatchKind = m_hatchKind;
    item->m_symbolName = m_symbolName;
    item->m_patternOrigin = m_patternOrigin;
    item->m_xAngle = m_xAngle;
    item->m_xStep = m_xStep;
    item->m_yAngle = m_yAngle;
    item->m_yStep = m_yStep;
    item->m_markerXScale = m_markerXScale;
    item->m_markerYScale = m_markerYScale;
    item->m_markerAngle = m_markerAngle;
    item->m_patternColor = m_patternColor;
    // The stored references are copied as they are, without the lookup by symbol, so a copy whose
    // source had none still falls back to the symbol later.
    item->m_dashItem = m_dashItem;
    item->m_lineWidthItem = m_lineWidthItem;
    item->m_hatchManager = m_hatchManager;
    item->m_currentHatchPartIndex = m_currentHatchPartIndex;
    // Each part is copied: sharing them would let an edit of the copy (which an editor may
    // still cancel) change this item.
    for (const PartPointer& part : m_hatchParts) {
        PartPointer partCopy = part->copy();
        // Links the new part to the copy, so that its changes reach the copy and not this item.
        partCopy->setHatch(item);
        item->m_hatchParts.push_back(std::move(partCopy));
    }
    return item;
}

std::shared_ptr<KRVHatchItem>
KRVHatchItem::copyWithGeneral(const std::shared_ptr<KRVGeneralManager>& general) const
{
    // The item goes through its array form, so symbol, dash and line width are carried as a name
    // and codes and looked up again in the target's managers, instead of pointing into the
    // source's.
    const std::shared_ptr<KRVHatchManager> hatches = general ? general->hatchManager() : nullptr;
    QString error;
    std::shared_ptr<KRVHatchItem> item =
        unArchiveHatchItemFromArray(QVariant(arrayOfArchiveHatchItem()), hatches, error);
    if (!item) {
        qWarning("KRVHatchItem: a hatch could not be copied: %s", qPrintable(error));
        return nullptr;
    }
    for (const PartPointer& part : item->m_hatchParts)
        part->setHatch(item);
    return item;
}

QVariantList KRVHatchItem::arrayOfArchiveHatchItem() const
{
    QVariantList parts;
    for (const PartPointer& part : m_hatchParts)
        parts.append(QVariant(part->arrayOfArchiveHatchPart()));
    // The getters are used so that a dash or width taken from the symbol is stored as well, not
    // just one set by hand.
    const std::shared_ptr<KRVDashItem> dash = dashItem();
    const std::shared_ptr<KRVLineWidthItem> width = lineWidthItem();
    // unArchiveHatchItemFromArray reads these fifteen elements by position, so the two must change
    // together. An absent symbol name is stored as an empty string, and a missing dash or width as
    // code 0.
    return {m_hatchName,
            QVariant(parts),
            KRVArchiveCharNumber(m_hatchKind),
            m_symbolName.value_or(QString()),
            patternOriginValue(),
            QVariant(static_cast<float>(m_xAngle)),
            QVariant(static_cast<float>(m_xStep)),
            QVariant(static_cast<float>(m_yAngle)),
            QVariant(static_cast<float>(m_yStep)),
            QVariant(static_cast<float>(m_markerXScale)),
            QVariant(static_cast<float>(m_markerYScale)),
            QVariant(static_cast<float>(m_markerAngle)),
            patternColorValue(),
            KRVArchiveCharNumber(dash ? dash->dashCode() : 0),
            KRVArchiveCharNumber(width ? width->lineWidthCode() : 0)};
}

std::shared_ptr<KRVHatchItem> KRVHatchItem::unArchiveHatchItemFromArray(
    const QVariant& entry, const std::shared_ptr<KRVHatchManager>& manager, QString& error)
{
    // The element checks come before any item is built, and each return of null sets the error
    // text first.
    if (!KRVArchiveIsArray(entry)) {
        error = QStringLiteral("a hatch item is not an array");
        return nullptr;
    }
    const QVariantList array = entry.toList();
    // Longer arrays are accepted; elements past the fifteenth are ignored.
    if (array.size() < 15) {
        error = QStringLiteral("a hatch item has %1 of its 15 elements").arg(array.size());
        return nullptr;
    }
    // These are the hatch name, symbol name, pattern origin and pattern colour.
    for (int i : {0, 3, 4, 12}) {
        if (!KRVArchiveIsString(array[i])) {
            error = QStringLiteral("element %1 of a hatch item is not text").arg(i);
            return nullptr;
        }
    }
    if (!KRVArchiveIsArray(array[1])) {
        error = QStringLiteral("the parts of a hatch item are not an array");
        return nullptr;
    }
    // The angles, steps and marker values. They are tested as floats, the form in which they are
    // used below.
    for (int i = 5; i <= 11; ++i) {
        if (!KRVArchiveIsNumber(array[i]) || !std::isfinite(KRVArchiveFloatValue(array[i]))) {
            error = QStringLiteral("element %1 of a hatch item is not a finite number").arg(i);
            return nullptr;
        }
    }
    const std::shared_ptr<KRVGeneralManager> general = manager ? manager->general() : nullptr;
    auto item = std::make_shared<KRVHatchItem>();
    // Set before the symbol name, whose setter finds the symbol through the manager.
    item->setManager(manager);
    item->setHatchName(array[0].toString());
    std::vector<PartPointer> parts;
    const QVariantList partEntries = array[1].toList();
    for (qsizetype i = 0; i < partEntries.size(); ++i) {
        QString partError;
        PartPointer part =
            KRVHatchPart::unArchiveHatchPartFromArray(partEntries[i], item, partError);
        // One unreadable part rejects the whole item; its own message is kept behind the part's
        // index.
        if (!part) {
            error = QStringLiteral("part %1: %2").arg(i).arg(partError);
            return nullptr;
        }
        parts.push_back(std::move(part));
    }
    item->setHatchParts(std::move(parts));
    item->setHatchKind(KRVArchiveCharValue(array[2]));
    // This must come before the steps. The setter fills in the symbol's default steps, which the
    // stored steps then replace; in the other order the stored steps would be lost.
    item->setSymbolName(array[3].toString());
    item->setPatternOriginValue(array[4].toString());
    item->setXAngle(KRVWidenedFloat(KRVArchiveFloatValue(array[5])));
    item->setXStep(KRVWidenedFloat(KRVArchiveFloatValue(array[6])));
    item->setYAngle(KRVWidenedFloat(KRVArchiveFloatValue(array[7])));
    item->setYStep(KRVWidenedFloat(KRVArchiveFloatValue(array[8])));
    item->setMarkerXScale(KRVWidenedFloat(KRVArchiveFloatValue(array[9])));
    item->setMarkerYScale(KRVWidenedFloat(KRVArchiveFloatValue(array[10])));
    item->setMarkerAngle(KRVWidenedFloat(KRVArchiveFloatValue(array[11])));
    item->setPatternColorValue(array[12].toString());
    const std::shared_ptr<KRVDashManager> dashes = general ? general->dashManager() : nullptr;
    // A code that finds nothing leaves the reference empty, and dashItem() then falls back to the
    // symbol's dash code. The line width below behaves alike.
    item->setDashItem(dashes ? dashes->dashItemFromSxfCode(KRVArchiveCharValue(array[13]))
                             : nullptr);
    const std::shared_ptr<KRVLineWidthManager> widths =
        general ? general->lineWidthManager() : nullptr;
    item->setLineWidthItem(widths ? widths->lineWidthItemFromSxfCode(KRVArchiveCharValue(array[14]))
                                  : nullptr);
    return item;
}

QStringList KRVHatchItem::keysForStoreProperties()
{
    // The same fifteen values, in the same order, as the array form, with origin and colour as
    // text.
    return {QStringLiteral("hatchName"),
            QStringLiteral("hatchParts"),
            QStringLiteral("hatchKind"),
            QStringLiteral("symbolName"),
            QStringLiteral("patternOriginValue"),
            QStringLiteral("xAngle"),
            QStringLiteral("xStep"),
            QStringLiteral("yAngle"),
            QStringLiteral("yStep"),
            QStringLiteral("markerXScale"),
            QStringLiteral("markerYScale"),
            QStringLiteral("markerAngle"),
            QStringLiteral("patternColorValue"),
            QStringLiteral("dashItem"),
            QStringLiteral("lineWidthItem")};
}

QStringList KRVHatchItem::keysForCopyProperties()
{
    // Origin and colour appear as values instead of text, and the manager is included, since a
    // copy stays with the same manager.
    return {QStringLiteral("hatchName"),     QStringLiteral("hatchParts"),
            QStringLiteral("hatchKind"),     QStringLiteral("symbolName"),
            QStringLiteral("patternOrigin"), QStringLiteral("xAngle"),
            QStringLiteral("xStep"),         QStringLiteral("yAngle"),
            QStringLiteral("yStep"),         QStringLiteral("markerXScale"),
            QStringLiteral("markerYScale"),  QStringLiteral("markerAngle"),
            QStringLiteral("patternColor"),  QStringLiteral("dashItem"),
            QStringLiteral("lineWidthItem"), QStringLiteral("manager")};
}

QStringList KRVHatchItem::keysForEditProperties()
{
    // Uses the symbol itself instead of its name and leaves the manager out. The symbol stands
    // before the steps because setting it resets them; applying the keys in another order would
    // lose edited steps.
    return {QStringLiteral("hatchName"),     QStringLiteral("hatchParts"),
            QStringLiteral("hatchKind"),     QStringLiteral("symbol"),
            QStringLiteral("patternOrigin"), QStringLiteral("xAngle"),
            QStringLiteral("xStep"),         QStringLiteral("yAngle"),
            QStringLiteral("yStep"),         QStringLiteral("markerXScale"),
            QStringLiteral("markerYScale"),  QStringLiteral("markerAngle"),
            QStringLiteral("patternColor"),  QStringLiteral("dashItem"),
            QStringLiteral("lineWidthItem")};
}

QStringList KRVHatchItem::keysForCreateMenuProperties()
{
    return {QStringLiteral("hatchName")};
}

QString KRVHatchItem::classNameForCoder() const
{
    return QStringLiteral("KRVHatchItem");
}

QStringList KRVHatchItem::classHierarchyForCoder() const
{
    return {classNameForCoder(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

void KRVHatchItem::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    // A conditional object is written only if something else in the archive stores it, so
    // archiving a hatch alone does not pull in its whole manager.
    coder.encodeConditionalObject(manager(), QStringLiteral("hatchItem_manager"));
    coder.encodeObject(m_hatchName, QStringLiteral("hatchItem_name"));
    coder.encodeObject(m_hatchParts, QStringLiteral("hatchItem_parts"));
    // The index is unsigned; it is stored as a signed 32-bit number and cast back on reading,
    // which keeps its bits.
    coder.encodeInt32(static_cast<qint32>(m_currentHatchPartIndex),
                      QStringLiteral("hatchItem_current_parts_index"));
    coder.encodeInt32(m_hatchKind, QStringLiteral("hatchItem_kind"));
    // Leaving the key out keeps "no name" apart from an empty name, which the array form does not.
    if (m_symbolName)
        coder.encodeObject(*m_symbolName, QStringLiteral("hatchItem_symbol_name"));
    coder.encodeObject(patternOriginValue(), QStringLiteral("hatchItem_pattern_origin"));
    coder.encodeDouble(m_xAngle, QStringLiteral("hatchItem_x_angle"));
    coder.encodeDouble(m_xStep, QStringLiteral("hatchItem_x_step"));
    coder.encodeDouble(m_yAngle, QStringLiteral("hatchItem_y_angle"));
    coder.encodeDouble(m_yStep, QStringLiteral("hatchItem_y_step"));
    coder.encodeDouble(m_markerXScale, QStringLiteral("hatchItem_marker_x_scale"));
    coder.encodeDouble(m_markerYScale, QStringLiteral("hatchItem_marker_y_scale"));
    coder.encodeDouble(m_markerAngle, QStringLiteral("hatchItem_marker_angle"));
    coder.encodeObject(QVariant::fromValue(m_patternColor),
                       QStringLiteral("hatchItem_pattern_color"));
    // The getter resolves the symbol's dash or width before writing, so the archive refers to the
    // item actually in use.
    coder.encodeConditionalObject(dashItem(), QStringLiteral("hatchItem_dashItem"));
    coder.encodeConditionalObject(lineWidthItem(), QStringLiteral("hatchItem_lineWidthItem"));
}

void KRVHatchItem::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setManager(coder.decodeObjectOfClass<KRVHatchManager>(QStringLiteral("hatchItem_manager")));
    m_hatchName = KRVDecodeString(coder, QStringLiteral("hatchItem_name"),
                                  QStringLiteral("the name of a hatch"))
                      .value_or(QString());
    m_hatchParts =
        coder.decodeArrayOfObjectsOfClass<KRVHatchPart>(QStringLiteral("hatchItem_parts"));
    m_currentHatchPartIndex =
        static_cast<quint32>(coder.decodeInt32(QStringLiteral("hatchItem_current_parts_index")));
    m_hatchKind = coder.decodeInt32(QStringLiteral("hatchItem_kind"));
    // Assigned directly, since setSymbolName would search the manager during decoding and reset
    // the steps.
    m_symbolName = KRVDecodeString(coder, QStringLiteral("hatchItem_symbol_name"),
                                   QStringLiteral("the symbol name of a hatch"));
    m_patternOrigin =
        KRVNSPointFromString(KRVDecodeString(coder, QStringLiteral("hatchItem_pattern_origin"),
                                             QStringLiteral("the pattern origin of a hatch"))
                                 .value_or(QString()));
    // Pairs each field with its key so that all of them get the same rounding and the same check;
    // the keys must match those in encodeWithCoder.
    const std::pair<double*, const char*> doubles[] = {
        {&m_xAngle, "hatchItem_x_angle"},
        {&m_xStep, "hatchItem_x_step"},
        {&m_yAngle, "hatchItem_y_angle"},
        {&m_yStep, "hatchItem_y_step"},
        {&m_markerXScale, "hatchItem_marker_x_scale"},
        {&m_markerYScale, "hatchItem_marker_y_scale"},
        {&m_markerAngle, "hatchItem_marker_angle"},
    };
    for (const auto& [field, key] : doubles) {
        *field = KRVRoundedToFloat(coder.decodeDouble(QString::fromLatin1(key)));
        // Tested after the rounding, so a number too large for single precision, which becomes
        // infinite, is refused along with NaN.
        if (!std::isfinite(*field))
            coder.failWithError(QStringLiteral("The hatch value %1 is not a number.")
                                    .arg(QString::fromLatin1(key)));
    }
    if (!std::isfinite(m_patternOrigin.x) || !std::isfinite(m_patternOrigin.y))
        coder.failWithError(QStringLiteral("The pattern origin of a hatch is not a point."));
    // An archive without the colour gives black.
    m_patternColor = KRVDecodeColor(coder, QStringLiteral("hatchItem_pattern_color"),
                                    QStringLiteral("the pattern colour of a hatch"))
                         .value_or(pf::Color::blackColor());
    m_dashItem = coder.decodeObjectOfClass<KRVDashItem>(QStringLiteral("hatchItem_dashItem"));
    m_lineWidthItem =
        coder.decodeObjectOfClass<KRVLineWidthItem>(QStringLiteral("hatchItem_lineWidthItem"));
    // The flag is not part of the archive and starts anew.
    m_changeValue = false;
}

const pf::PropertyTable& KRVHatchItem::staticPropertyTable()
{
    // Built once, on the first call, over the base class's table. hatchParts goes through the
    // copying accessors, so access by key does not share part objects. symbolName needs its own
    // functions because the field is optional: no name reads as an empty string, and writing
    // always sets a name.
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVHatchItem>(KRVScriptingObject::staticPropertyTable()))
            .property("manager", &KRVHatchItem::manager, &KRVHatchItem::setManager)
            .property("hatchName", &KRVHatchItem::hatchName, &KRVHatchItem::setHatchName)
            .property("hatchKind", &KRVHatchItem::hatchKind, &KRVHatchItem::setHatchKind)
            .property("hatchParts", &KRVHatchItem::hatchPartsValue,
                      &KRVHatchItem::setHatchPartsValue)
            .property("symbol", &KRVHatchItem::symbol, &KRVHatchItem::setSymbol)
            .property("currentHatchPartIndex", &KRVHatchItem::currentHatchPartIndex,
                      &KRVHatchItem::setCurrentHatchPartIndex)
            .property(
                "symbolName",
                [](const KRVHatchItem& item) { return item.symbolName().value_or(QString()); },
                [](KRVHatchItem& item, const QString& name) { item.setSymbolName(name); })
            .property("patternOrigin", &KRVHatchItem::patternOrigin,
                      &KRVHatchItem::setPatternOrigin)
            .property("patternOriginValue", &KRVHatchItem::patternOriginValue,
                      &KRVHatchItem::setPatternOriginValue)
            .property("patternOrigin_x", &KRVHatchItem::patternOrigin_x,
                      &KRVHatchItem::setPatternOrigin_x)
            .property("patternOrigin_y", &KRVHatchItem::patternOrigin_y,
                      &KRVHatchItem::setPatternOrigin_y)
            .property("xAngle", &KRVHatchItem::xAngle, &KRVHatchItem::setXAngle)
            .property("xStep", &KRVHatchItem::xStep, &KRVHatchItem::setXStep)
            .property("yAngle", &KRVHatchItem::yAngle, &KRVHatchItem::setYAngle)
            .property("yStep", &KRVHatchItem::yStep, &KRVHatchItem::setYStep)
            .property("markerXScale", &KRVHatchItem::markerXScale, &KRVHatchItem::setMarkerXScale)
            .property("markerYScale", &KRVHatchItem::markerYScale, &KRVHatchItem::setMarkerYScale)
            .property("markerAngle", &KRVHatchItem::markerAngle, &KRVHatchItem::setMarkerAngle)
            .property("patternColor", &KRVHatchItem::patternColor, &KRVHatchItem::setPatternColor)
            .property("patternColorValue", &KRVHatchItem::patternColorValue,
                      &KRVHatchItem::setPatternColorValue)
            .property("lineWidthItem", &KRVHatchItem::lineWidthItem,
                      &KRVHatchItem::setLineWidthItem)
            .property("dashItem", &KRVHatchItem::dashItem, &KRVHatchItem::setDashItem)
            .property("changeValue", &KRVHatchItem::changeValue, &KRVHatchItem::setChangeValue);
    return table;
}

void KRVHatchItem::checkUsedValueAtGeneral(KRVGeneralManager& general,
                                           QVariantMap& dictionary) const
{
    // Only the side that the kind uses is reported: colours and line styles of the parts do not
    // count while a pattern is shown, nor the pattern's while the parts are.
    if (m_hatchKind == 0) {
        for (const PartPointer& part : m_hatchParts) {
            if (!part)
                continue;
            general.checkUsedColor(part->strokeColor(), dictionary);
            general.checkUsedLineWidth(part->lineWidthItem().get(), dictionary);
            general.checkUsedDash(part->dashItem().get(), dictionary);
        }
    } else if (m_hatchKind == 1) {
        general.checkUsedColor(m_patternColor, dictionary);
        // The getter includes the dash that comes from the symbol, so that one counts as used too.
        if (const std::shared_ptr<KRVDashItem> dash = dashItem())
            general.checkUsedDash(dash.get(), dictionary);
        if (const std::shared_ptr<KRVLineWidthItem> width = lineWidthItem())
            general.checkUsedLineWidth(width.get(), dictionary);
    }
}
