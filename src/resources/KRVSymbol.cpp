/*
 * Holds a symbol's placement and line attributes, and turns its path into one placed on the
 * drawing. Everything outside the symbol is reached through a chain from its manager to the
 * general manager to the document, and a break in the chain is allowed: setters then change the
 * value without an undo step, and attributes not yet resolved stay empty. Colour, line width and
 * dash are looked up from their codes on first reading and kept.
 */
#include "resources/KRVSymbol.h"

#include "app/KRVDocument.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/AffineTransform.h"
#include "platform/UndoManager.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSymbolManager.h"

namespace {

std::shared_ptr<KRVGeneralManager> generalOfSymbol(const KRVSymbol& symbol)
{
    const std::shared_ptr<KRVSymbolManager> manager = symbol.manager();
    return manager ? manager->general() : nullptr;
}

} // namespace

KRVSymbol::KRVSymbol() = default;

KRVSymbol::~KRVSymbol() = default;

std::shared_ptr<KRVDocument> KRVSymbol::document() const
{
    const std::shared_ptr<KRVGeneralManager> general = generalOfSymbol(*this);
    return general ? general->document() : nullptr;
}

// The pointer is not owned here: it is meant for immediate use, while something else keeps the
// document alive.
pf::UndoManager* KRVSymbol::undoManager() const
{
    const std::shared_ptr<KRVDocument> owner = document();
    return owner ? owner->undoManager() : nullptr;
}

// The old value is captured before the assignment. The inverse runs this same setter, so undoing
// registers the value it replaces: going from A to B registers A, and undoing that registers B.
// The other setters work the same way.
void KRVSymbol::setOriginPoint(KRVPoint point)
{
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [old = m_originPoint](KRVSymbol& s) { s.setOriginPoint(old); });
    m_originPoint = point;
}

void KRVSymbol::setRotateAngle(double degrees)
{
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [old = m_rotateAngle](KRVSymbol& s) { s.setRotateAngle(old); });
    m_rotateAngle = degrees;
}

void KRVSymbol::setScale(double scale)
{
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [old = m_scale](KRVSymbol& s) { s.setScale(old); });
    m_scale = scale;
}

std::optional<pf::Color> KRVSymbol::strokeColor()
{
    // Resolving writes the member directly, so merely reading a colour registers no undo step. An
    // empty result is not remembered as final: the next call looks again. Setting the colour to
    // none therefore brings back the code's colour on the next reading.
    if (!m_strokeColor) {
        const std::shared_ptr<KRVGeneralManager> general = generalOfSymbol(*this);
        if (const std::shared_ptr<KRVColorManager> colors =
                general ? general->colorManager() : nullptr)
            m_strokeColor = colors->colorFromSxfCode(static_cast<int>(m_strokeColorCode));
    }
    return m_strokeColor;
}

std::shared_ptr<KRVLineWidthItem> KRVSymbol::lineWidthItem()
{
    if (!m_lineWidthItem) {
        const std::shared_ptr<KRVGeneralManager> general = generalOfSymbol(*this);
        if (const std::shared_ptr<KRVLineWidthManager> widths =
                general ? general->lineWidthManager() : nullptr)
            m_lineWidthItem = widths->lineWidthItemFromSxfCode(long(m_lineWidthCode));
    }
    return m_lineWidthItem;
}

std::shared_ptr<KRVDashItem> KRVSymbol::dashItem()
{
    if (!m_dashItem) {
        const std::shared_ptr<KRVGeneralManager> general = generalOfSymbol(*this);
        if (const std::shared_ptr<KRVDashManager> dashes =
                general ? general->dashManager() : nullptr)
            m_dashItem = dashes->dashItemFromSxfCode(long(m_dashCode));
    }
    return m_dashItem;
}

void KRVSymbol::setStrokeColor(std::optional<pf::Color> color)
{
    // Compares with the stored member, not the resolved colour: before the first reading it is
    // empty, and setting the very colour the code stands for still counts as a change.
    if (color == m_strokeColor)
        return;
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [old = m_strokeColor](KRVSymbol& s) { s.setStrokeColor(old); });
    m_strokeColor = std::move(color);
}

void KRVSymbol::setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item)
{
    // The inverse holds a share of the old item, which keeps it alive for undo even if nothing
    // else does. Setting the same item again registers a step too.
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this,
                           [old = m_lineWidthItem](KRVSymbol& s) { s.setLineWidthItem(old); });
    m_lineWidthItem = std::move(item);
}

void KRVSymbol::setDashItem(std::shared_ptr<KRVDashItem> item)
{
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [old = m_dashItem](KRVSymbol& s) { s.setDashItem(old); });
    m_dashItem = std::move(item);
}

// Placement comes from the arguments alone; the symbol's own origin, angle and scale are not
// applied. Without a path the result is empty.
pf::BezierPath KRVSymbol::bezierPathFromOrigin(NSPoint origin, double angleDeg, double scaleX,
                                               double scaleY) const
{
    if (!m_symbolPath)
        return {};
    pf::BezierPath path = *m_symbolPath;
    // Prepending: the last operation named runs first, so the scale applies first.
    pf::AffineTransform transform;
    // With origin (10, 5), angle 180 and both scales 2, the point (1, 0) is scaled to (2, 0),
    // turned to (-2, 0) and moved to (8, 5). Moving the translation after the others would scale
    // and turn the origin as well.
    transform.translateXBy(origin.x, origin.y);
    transform.rotateByDegrees(KRVRoundedToFloat(angleDeg));
    transform.scaleXBy(KRVRoundedToFloat(scaleX), KRVRoundedToFloat(scaleY));
    path.transformUsingAffineTransform(transform);
    return path;
}
