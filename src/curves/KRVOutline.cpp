/*
 * Keeps the stroke of an outline and carries it between editing, drawing and storage. The undoable
 * setters share one sequence: leave early on an equal value, register the inverse, assign, then
 * refresh the shape if an undo or redo is running. The readers of both stored forms skip that
 * sequence and write the fields directly, so loading leaves no undo step. The undo manager and the
 * handle style are reached by locking the weak reference to the shape, and those paths do nothing
 * when the shape is absent.
 */
#include "curves/KRVOutline.h"

#include "geometry/KRVQtConversions.h"
#include "geometry/KRVTolerances.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVShapeRecord.h"

#include <QPainterPath>
#include <QRectF>

namespace {

// A frame of the width inside the rect, filled in the current colour.
QPainterPath framePath(const QRectF& rect, double width)
{
    // Odd-even filling leaves the area inside both rectangles empty, which turns the inner one
    // into a hole. A 6 by 6 rect with width 1 gets a 4 by 4 hole; with width 3 the inner rect
    // shrinks to nothing, is left out, and the whole square is painted.
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(rect);
    const QRectF inner = rect.adjusted(width, width, -width, -width);
    if (inner.width() > 0 && inner.height() > 0)
        path.addRect(inner);
    return path;
}

} // namespace

const pf::PropertyTable& KRVOutline::staticPropertyTable()
{
    // Built once, on the first call, on top of the base class's table. Writing by name goes
    // through the setters, so such a change is undoable as well.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVOutline>(pf::Coding::staticPropertyTable())
            .property("strokeColor", &KRVOutline::strokeColor, &KRVOutline::setStrokeColor)
            .property("lineWidthItem", &KRVOutline::lineWidthItem, &KRVOutline::setLineWidthItem)
            .property("dashItem", &KRVOutline::dashItem, &KRVOutline::setDashItem)
            .property("canDrawStroke", &KRVOutline::canDrawStroke, &KRVOutline::setCanDrawStroke);
    return table;
}

KRVOutline::KRVOutline() = default;
KRVOutline::~KRVOutline() = default;

pf::UndoManager* KRVOutline::undoManager() const
{
    // The local pointer holds the shape only for this call; the raw manager pointer returned
    // extends no lifetime, so callers fetch it afresh instead of storing it.
    const std::shared_ptr<KRVShape> owner = shape();
    return owner ? owner->undoManager() : nullptr;
}

void KRVOutline::refreshBoundsWhileUndoing() const
{
    pf::UndoManager* undo = undoManager();
    if (!undo || !(undo->isUndoing() || undo->isRedoing()))
        return;
    if (const std::shared_ptr<KRVShape> owner = shape()) {
        // The order matters: the redraw has to cover the new bounds, so they are recomputed before
        // it is requested.
        owner->makeRealBounds();
        owner->didChangeBounds();
    }
}

// The lighter counterpart of refreshBoundsWhileUndoing for the stroke setters: it calls didChange
// without makeRealBounds.
void KRVOutline::refreshWhileUndoing() const
{
    pf::UndoManager* undo = undoManager();
    if (!undo || !(undo->isUndoing() || undo->isRedoing()))
        return;
    if (const std::shared_ptr<KRVShape> owner = shape())
        owner->didChange();
}

void KRVOutline::setStrokeColor(const std::optional<pf::Color>& color)
{
    if (color == m_strokeColor)
        return;
    // The old value is captured by copy and must be taken before the assignment below. Changing
    // red to blue registers "set red"; when the undo runs, this same setter registers "set blue",
    // which is what makes redo work.
    registerInverse(*this, [old = m_strokeColor](KRVOutline& o) { o.setStrokeColor(old); });
    m_strokeColor = color;
    refreshWhileUndoing();
}

void KRVOutline::setLineWidthItem(const std::shared_ptr<KRVLineWidthItem>& item)
{
    // Compares object identity, not codes: a different item with the same code counts as a change.
    // The inverse below shares ownership of the old item, so it stays alive as long as the undo
    // step does.
    if (item == m_lineWidthItem)
        return;
    registerInverse(*this, [old = m_lineWidthItem](KRVOutline& o) { o.setLineWidthItem(old); });
    m_lineWidthItem = item;
    refreshWhileUndoing();
}

void KRVOutline::setDashItem(const std::shared_ptr<KRVDashItem>& item)
{
    // Null is an ordinary value here: it takes the dash away, and undoing brings the old item
    // back.
    if (item == m_dashItem)
        return;
    registerInverse(*this, [old = m_dashItem](KRVOutline& o) { o.setDashItem(old); });
    m_dashItem = item;
    refreshWhileUndoing();
}

void KRVOutline::setCanDrawStroke(bool canDraw)
{
    // Without this test a repeated call would leave an undo step that changes nothing.
    if (canDraw == m_canDrawStroke)
        return;
    registerInverse(*this, [old = m_canDrawStroke](KRVOutline& o) { o.setCanDrawStroke(old); });
    m_canDrawStroke = canDraw;
    refreshWhileUndoing();
}

void KRVOutline::copyStrokeAttributesTo(KRVOutline& copy) const
{
    // A local object, so that the pause spans the four setters below. They look up the manager
    // through the copy's shape, while the pause is on this outline's manager; it therefore covers
    // a copy in the same document, and a copy without a shape registers nothing anyway.
    const pf::UndoRegistrationPause pause(undoManager());
    copy.setStrokeColor(m_strokeColor);
    copy.setLineWidthItem(m_lineWidthItem);
    copy.setDashItem(m_dashItem);
    copy.setCanDrawStroke(m_canDrawStroke);
}

void KRVOutline::drawEditHandlesAtPoints(std::span<const KRVPoint> points,
                                         const KRVDrawingView* view, const KRVShape* shape) const
{
    // The parameter hides the method of the same name, hence this->. The section comes from the
    // owning shape; the shape passed in is merely handed on to the style lookup.
    const std::shared_ptr<KRVShape> owner = this->shape();
    const std::shared_ptr<KRVSectionItem> section = owner ? owner->sectionItem() : nullptr;
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!section || !context)
        return;
    const KRVEditHandleStyle style = section->editHandleStyle(view, shape);
    const QRectF square = KRVQRectF(style.square);
    if (square.isEmpty())
        return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The square is centred on the origin, so moving it by the point centres it there: a
        // square from (-3, -3) to (3, 3) at point (10, 20) covers (7, 17) to (13, 23).
        const QRectF rect = square.translated(points[i].x, points[i].y);
        // The selection is matched by position in the span, so points must be passed in the
        // numbering that selectedIndexes uses.
        const std::optional<pf::Color>& fill =
            m_selectedIndexes.containsIndex(i) ? style.strokeColor : style.fillColor;
        if (fill)
            fill->setFill();
        QPainterPath filled;
        filled.addRect(rect);
        context->fillPath(filled);
        // The frame is a filled ring, not a stroked line, so its colour has to be current before
        // the second fillPath and may be set only after the handle's interior is painted.
        if (style.strokeColor)
            style.strokeColor->set();
        context->fillPath(framePath(rect, style.frameWidth));
    }
}

QVariant KRVOutline::strokeColorArchiveValue(const KRVGeneralManager& general) const
{
    if (!m_strokeColor)
        return KRVArchiveNotFoundMarker();
    const std::shared_ptr<KRVColorManager> colors = general.colorManager();
    // A missing colour manager is treated like a colour the list lacks: the cast keeps the low 16
    // bits of KRVNotFound, which are all ones, giving 65535.
    const long index = colors ? colors->indexFromColor(*m_strokeColor) : KRVNotFound;
    return QVariant::fromValue(static_cast<quint16>(index));
}

QVariant KRVOutline::lineWidthArchiveValue() const
{
    // The item supplies its own code, so no manager is needed, unlike for a colour, whose number
    // is its place in a list.
    return m_lineWidthItem ? KRVArchiveCharNumber(m_lineWidthItem->lineWidthCode())
                           : KRVArchiveNotFoundMarker();
}

QVariant KRVOutline::dashArchiveValue() const
{
    return m_dashItem ? KRVArchiveCharNumber(m_dashItem->dashCode()) : KRVArchiveNotFoundMarker();
}

void KRVOutline::takeStrokeArchiveValues(const QVariant& color, const QVariant& lineWidth,
                                         const QVariant& dash, const KRVGeneralManager& general)
{
    // The numbering is the one of the shape records around the form: the colour list of the
    // document whose shapes are on the clipboard while there is one.
    if (!KRVArchiveIsNotFound(color)) {
        const std::shared_ptr<KRVColorManager> colors = KRVRecordColorManager(general);
        // The cast wraps instead of rejecting: a stored 65537 is looked up as position 1.
        const auto index = static_cast<quint16>(KRVArchiveIntValue(color));
        m_strokeColor = colors ? colors->colorFromIndex(index) : std::nullopt;
    }
    if (!KRVArchiveIsNotFound(lineWidth)) {
        const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager();
        // Unlike the not-found marker, which keeps the present item, a missing manager clears it.
        m_lineWidthItem =
            widths ? widths->lineWidthItemForReadingCode(KRVArchiveCharValue(lineWidth)) : nullptr;
    }
    if (!KRVArchiveIsNotFound(dash)) {
        const std::shared_ptr<KRVDashManager> dashes = general.dashManager();
        m_dashItem = dashes ? dashes->dashItemForReadingCode(KRVArchiveCharValue(dash)) : nullptr;
    }
}

QString KRVOutline::canStrokeKey(const QString& prefix)
{
    return prefix + QStringLiteral("canStroke");
}

void KRVOutline::encodeStrokeAttributes(pf::KeyedArchiver& coder, const QString& prefix) const
{
    // An absent colour or item is expressed by leaving out its key, which the decoder tests for;
    // no placeholder is written.
    if (m_strokeColor)
        coder.encodeObject(QVariant::fromValue(*m_strokeColor),
                           prefix + QStringLiteral("strokeColor"));
    if (m_lineWidthItem)
        coder.encodeConditionalObject(m_lineWidthItem, prefix + QStringLiteral("lineWidthCode"));
    if (m_dashItem)
        coder.encodeConditionalObject(m_dashItem, prefix + QStringLiteral("dashCode"));
    // Written unconditionally, because decodeStrokeAttributes reads this key without checking that
    // it exists.
    coder.encodeBool(m_canDrawStroke, canStrokeKey(prefix));
}

void KRVOutline::decodeStrokeAttributes(pf::KeyedUnarchiver& coder, const QString& prefix,
                                        const QString& what)
{
    const QString colorKey = prefix + QStringLiteral("strokeColor");
    const QString lineWidthKey = prefix + QStringLiteral("lineWidthCode");
    const QString dashKey = prefix + QStringLiteral("dashCode");
    if (coder.containsValueForKey(colorKey)) {
        const QVariant color = coder.decodeObject(colorKey);
        // Three outcomes: a colour is taken, a valid value of another type is an error, and an
        // invalid (empty) variant leaves the attribute untouched.
        if (color.typeId() == qMetaTypeId<pf::Color>())
            m_strokeColor = color.value<pf::Color>();
        else if (color.isValid())
            coder.failWithError(QStringLiteral("the %1's stroke colour is no colour").arg(what));
    }
    if (coder.containsValueForKey(lineWidthKey))
        m_lineWidthItem = coder.decodeObjectOfClass<KRVLineWidthItem>(lineWidthKey);
    if (coder.containsValueForKey(dashKey))
        m_dashItem = coder.decodeObjectOfClass<KRVDashItem>(dashKey);
    m_canDrawStroke = coder.decodeBool(canStrokeKey(prefix));
}

void KRVOutline::resetForDecoding()
{
    // Needed before decoding because absent keys leave their fields alone, so old values would
    // survive. The stroke switch is not reset here, since decodeStrokeAttributes overwrites it in
    // any case.
    m_shape.reset();
    m_strokeColor.reset();
    m_lineWidthItem.reset();
    m_dashItem.reset();
    m_selectedIndexes.removeAllIndexes();
}
