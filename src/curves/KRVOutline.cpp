#include "curves/KRVOutline.h"

#include "curves/KRVOutlineResources.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"

#include <QPainterPath>
#include <QRectF>

namespace {

// The class names the keyed form accepts for the two resource items.
const QString lineWidthItemClass = QStringLiteral("KRVLineWidthItem");
const QString dashItemClass = QStringLiteral("KRVDashItem");

// A frame of the width inside the rect, filled in the current colour.
QPainterPath framePath(const QRectF& rect, double width)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(rect);
    const QRectF inner = rect.adjusted(width, width, -width, -width);
    if (inner.width() > 0 && inner.height() > 0)
        path.addRect(inner);
    return path;
}

// The resource item under the key: nil stays nil (a conditional reference to an item the
// archive does not hold); any object outside the item's class is an error.
std::shared_ptr<pf::Coding> decodeItem(pf::KeyedUnarchiver& coder, const QString& key,
                                       const QString& className, const QString& what)
{
    std::shared_ptr<pf::Coding> item = coder.decodeObjectOfClass<pf::Coding>(key);
    if (item && !item->classHierarchyForCoder().contains(className)) {
        coder.failWithError(QStringLiteral("the %1's \"%2\" is no %3 but a %4")
                                .arg(what, key, className, item->classNameForCoder()));
        return nullptr;
    }
    return item;
}

} // namespace

const pf::PropertyTable& KRVOutline::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVOutline>(pf::Coding::staticPropertyTable())
            .property("strokeColor", &KRVOutline::strokeColor, &KRVOutline::setStrokeColor)
            .property("lineWidthItem", &KRVOutline::lineWidthItemObject,
                      &KRVOutline::setLineWidthItemObject)
            .property("dashItem", &KRVOutline::dashItemObject, &KRVOutline::setDashItemObject)
            .property("canDrawStroke", &KRVOutline::canDrawStroke, &KRVOutline::setCanDrawStroke);
    return table;
}

KRVOutline::KRVOutline() = default;
KRVOutline::~KRVOutline() = default;

pf::UndoManager* KRVOutline::undoManager() const
{
    const std::shared_ptr<KRVOutlineOwner> shape = owner();
    return shape ? shape->undoManager() : nullptr;
}

void KRVOutline::refreshBoundsWhileUndoing() const
{
    pf::UndoManager* undo = undoManager();
    if (!undo || !(undo->isUndoing() || undo->isRedoing()))
        return;
    if (const std::shared_ptr<KRVOutlineOwner> shape = owner()) {
        shape->makeRealBounds();
        shape->didChangeBounds();
    }
}

void KRVOutline::refreshWhileUndoing() const
{
    pf::UndoManager* undo = undoManager();
    if (!undo || !(undo->isUndoing() || undo->isRedoing()))
        return;
    if (const std::shared_ptr<KRVOutlineOwner> shape = owner())
        shape->didChange();
}

// ---- stroke attributes

void KRVOutline::setStrokeColor(const std::optional<pf::Color>& color)
{
    if (color == m_strokeColor)
        return;
    registerInverse(*this, [old = m_strokeColor](KRVOutline& o) { o.setStrokeColor(old); });
    m_strokeColor = color;
    refreshWhileUndoing();
}

void KRVOutline::setLineWidthItemObject(const std::shared_ptr<pf::Coding>& item)
{
    if (item == m_lineWidthItem)
        return;
    registerInverse(*this,
                    [old = m_lineWidthItem](KRVOutline& o) { o.setLineWidthItemObject(old); });
    m_lineWidthItem = item;
    refreshWhileUndoing();
}

void KRVOutline::setDashItemObject(const std::shared_ptr<pf::Coding>& item)
{
    if (item == m_dashItem)
        return;
    registerInverse(*this, [old = m_dashItem](KRVOutline& o) { o.setDashItemObject(old); });
    m_dashItem = item;
    refreshWhileUndoing();
}

void KRVOutline::setCanDrawStroke(bool canDraw)
{
    if (canDraw == m_canDrawStroke)
        return;
    registerInverse(*this, [old = m_canDrawStroke](KRVOutline& o) { o.setCanDrawStroke(old); });
    m_canDrawStroke = canDraw;
    refreshWhileUndoing();
}

void KRVOutline::copyStrokeAttributesTo(KRVOutline& copy) const
{
    pf::UndoManager* undo = undoManager();
    if (undo)
        undo->disableUndoRegistration();
    copy.setStrokeColor(m_strokeColor);
    copy.setLineWidthItemObject(m_lineWidthItem);
    copy.setDashItemObject(m_dashItem);
    copy.setCanDrawStroke(m_canDrawStroke);
    if (undo)
        undo->enableUndoRegistration();
}

// ---- edit handles

void KRVOutline::drawEditHandlesAtPoints(std::span<const KRVPoint> points, QObject* view,
                                         const KRVOutlineOwner* shape) const
{
    const std::shared_ptr<KRVOutlineOwner> owningShape = owner();
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!owningShape || !context)
        return;
    const KRVEditHandleStyle style = owningShape->editHandleStyle(view, shape);
    const QRectF square(style.square.origin.x, style.square.origin.y, style.square.size.width,
                        style.square.size.height);
    if (square.isEmpty())
        return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QRectF rect = square.translated(points[i].x, points[i].y);
        const std::optional<pf::Color>& fill =
            m_selectedIndexes.containsIndex(i) ? style.strokeColor : style.fillColor;
        if (fill)
            fill->setFill();
        QPainterPath filled;
        filled.addRect(rect);
        context->fillPath(filled);
        if (style.strokeColor)
            style.strokeColor->set();
        context->fillPath(framePath(rect, style.frameWidth));
    }
}

// ---- stored forms

QVariant KRVOutline::strokeColorArchiveValue(const KRVOutlineResources& general) const
{
    return KRVStrokeColorArchiveValue(m_strokeColor, general);
}

QVariant KRVOutline::lineWidthArchiveValue(const KRVOutlineResources& general) const
{
    return KRVLineWidthArchiveValue(m_lineWidthItem, general);
}

QVariant KRVOutline::dashArchiveValue(const KRVOutlineResources& general) const
{
    return KRVDashArchiveValue(m_dashItem, general);
}

void KRVOutline::takeStrokeArchiveValues(const QVariant& color, const QVariant& lineWidth,
                                         const QVariant& dash, const KRVOutlineResources& general)
{
    if (!KRVStoredNumberIsNotFound(color))
        m_strokeColor = KRVStrokeColorFromArchiveValue(color, general);
    if (!KRVStoredNumberIsNotFound(lineWidth))
        m_lineWidthItem = KRVLineWidthItemFromArchiveValue(lineWidth, general);
    if (!KRVStoredNumberIsNotFound(dash))
        m_dashItem = KRVDashItemFromArchiveValue(dash, general);
}

void KRVOutline::encodeStrokeAttributes(pf::KeyedArchiver& coder, const QString& prefix) const
{
    if (m_strokeColor)
        coder.encodeObject(QVariant::fromValue(*m_strokeColor),
                           prefix + QStringLiteral("strokeColor"));
    if (m_lineWidthItem)
        coder.encodeConditionalObject(m_lineWidthItem, prefix + QStringLiteral("lineWidthCode"));
    if (m_dashItem)
        coder.encodeConditionalObject(m_dashItem, prefix + QStringLiteral("dashCode"));
    coder.encodeBool(m_canDrawStroke, prefix + QStringLiteral("canStroke"));
}

void KRVOutline::decodeStrokeAttributes(pf::KeyedUnarchiver& coder, const QString& prefix,
                                        const QString& what)
{
    const QString colorKey = prefix + QStringLiteral("strokeColor");
    const QString lineWidthKey = prefix + QStringLiteral("lineWidthCode");
    const QString dashKey = prefix + QStringLiteral("dashCode");
    if (coder.containsValueForKey(colorKey)) {
        const QVariant color = coder.decodeObject(colorKey);
        if (color.typeId() == qMetaTypeId<pf::Color>())
            m_strokeColor = color.value<pf::Color>();
        else if (color.isValid())
            coder.failWithError(QStringLiteral("the %1's stroke colour is no colour").arg(what));
    }
    if (coder.containsValueForKey(lineWidthKey))
        m_lineWidthItem = decodeItem(coder, lineWidthKey, lineWidthItemClass, what);
    if (coder.containsValueForKey(dashKey))
        m_dashItem = decodeItem(coder, dashKey, dashItemClass, what);
    m_canDrawStroke = coder.decodeBool(prefix + QStringLiteral("canStroke"));
}

void KRVOutline::resetForDecoding()
{
    m_shape.reset();
    m_strokeColor.reset();
    m_lineWidthItem.reset();
    m_dashItem.reset();
    m_selectedIndexes.removeAllIndexes();
}
