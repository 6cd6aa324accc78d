/*
 * Holds what drawing shapes have in common: undoable attributes, their place in a section, group
 * or part item, their bounds and their drawing. A shape finds its section item first, for a child
 * through its owner, and gets the undo manager, scale and zoom from it. Attribute setters register
 * their own inverse but redraw only during undo and redo; otherwise the caller calls didChange()
 * or didChangeBounds(), which repaint the view and tell the owner. makeRealBounds() measures the
 * outline from bezierPathWithRatio(), and drawInView() paints it as a single small rectangle or,
 * through drawOutlines(), layer by layer.
 */
#include "shapes/KRVShape.h"

#include "curves/KRVStrokePath.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTextForms.h"
#include "geometry/KRVValueBoxing.h"
#include "platform/Alert.h"
#include "platform/GraphicsContext.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVAttributes.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVSetNilValueInShape.h"
#include "shapes/KRVShadowValue.h"
#include "view/KRVDrawWindowController.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstring>

namespace {

// The stroke width margin of a hairline, in paper millimetres.
constexpr double hairlineWidthMm = 0.3;

// Shadows fall in the sheets and in PDF output, not in the previews.
bool viewDrawsShadows(const KRVDrawingOptions& options)
{
    if (!options.viewKind)
        return false;
    switch (*options.viewKind) {
    case KRVDrawingView::Kind::Graphic:
    case KRVDrawingView::Kind::Layout:
    case KRVDrawingView::Kind::PDFData:
        return true;
    case KRVDrawingView::Kind::PredicateEdit:
    case KRVDrawingView::Kind::Preview:
        return false;
    }
    return false;
}

// Pixels per display unit of the picture of a transparent gradient fill.
constexpr unsigned long transparentGradientResolution = 4;
// A picture larger than this (a gradient over a huge shape) is not drawn rather than
// exhausting memory.
constexpr double maxPicturePixels = 64.0 * 1024 * 1024;

// How long after a cleared field the palette is asked to restore it: the field finishes its
// own editing first.
constexpr int nilValueRestoreDelayMs = 10;

} // namespace

KRVShape::KRVShape()
{
    // The callback captures a bare this, so the observation is kept in the shape's own
    // m_observations and must not outlive the shape.
    m_observations.push_back(pf::NotificationCenter::defaultCenter().observe(
        KRVHatchItemPropetiesDidChangeNotification, {},
        [this](const pf::Notification&) { receiveHatchItemPropetiesDidChange(); }));
}

KRVShape::~KRVShape() = default;

std::shared_ptr<KRVShape> KRVShape::copy() const
{
    // The section goes in first because applyProperties() reaches the undo manager it pauses
    // through it; the setters that fill the copy must leave no undo steps.
    std::shared_ptr<KRVShape> shape = makeShapeOfSameClass();
    shape->setSectionItem(sectionItem());
    shape->applyProperties(keysForCopyProperties(), *this);
    // A member's layer name is its own, the layer Ungroup takes it back to: none stays none,
    // where the key answers the group's.
    if (isChild())
        shape->setLayerName(m_layerName);
    return shape;
}

QStringList KRVShape::keysForStoreProperties()
{
    // Colours are stored through their Value keys, whose getters give texts or bytes, where the
    // copy list below names the live colours and gradients.
    return {QStringLiteral("fillColorValue"), QStringLiteral("strokeColorValue"),
            QStringLiteral("layerItem"),      QStringLiteral("layerName"),
            QStringLiteral("lineWidthItem"),  QStringLiteral("dashItem"),
            QStringLiteral("hatchItem"),      QStringLiteral("shadowValue"),
            QStringLiteral("attributes"),     QStringLiteral("gFlagsValue")};
}

QStringList KRVShape::keysForCopyProperties()
{
    // Layer, line width, dash and hatch items travel as shared pointers, so the copy uses the same
    // items as the original. The shadow does not: setShadowValue() clones it for the new shape.
    return {QStringLiteral("fillColor"),     QStringLiteral("strokeColor"),
            QStringLiteral("layerItem"),     QStringLiteral("layerName"),
            QStringLiteral("lineWidthItem"), QStringLiteral("dashItem"),
            QStringLiteral("hatchItem"),     QStringLiteral("parent"),
            QStringLiteral("shadowValue"),   QStringLiteral("attributes"),
            QStringLiteral("gFlags")};
}

QStringList KRVShape::keysForAttributeProperties()
{
    // hasShadow stands here in place of gFlags, so that taking over another shape's look does not
    // also take over flags such as the one that marks a child. The layer name and the parent are
    // left out for the same reason.
    return {QStringLiteral("fillColor"),   QStringLiteral("strokeColor"),
            QStringLiteral("layerItem"),   QStringLiteral("lineWidthItem"),
            QStringLiteral("dashItem"),    QStringLiteral("hatchItem"),
            QStringLiteral("shadowValue"), QStringLiteral("attributes"),
            QStringLiteral("hasShadow")};
}

void KRVShape::applyProperties(const QStringList& keys, const pf::KeyValueCoding& source)
{
    // Registration stays paused until this object leaves scope, so a caller that wants the change
    // to be undoable has to register a step of its own. The manager is null for a shape without a
    // section.
    const pf::UndoRegistrationPause pause(undoManager());
    for (const QString& key : keys) {
        // A key this shape only reads keeps its own value (a text area, never turned, copied
        // through the rectangle's list): setting it would only leave a note in the log.
        const pf::PropertyTable::Accessors* accessors = propertyTable().find(key);
        if (accessors && !accessors->set)
            continue;
        setValueForKeyPath(source.valueForKeyPath(key), key);
    }
}

// A child asks its owner first, so members follow their group into another section without being
// told. The shape's own weak pointer serves when it is no child, when the owner is gone or when
// the owner has no section.
std::shared_ptr<KRVSectionItem> KRVShape::sectionItem() const
{
    if (isChild()) {
        if (const std::shared_ptr<KRVShape> parent = parents()) {
            if (std::shared_ptr<KRVSectionItem> section = parent->sectionItem())
                return section;
        } else if (const std::shared_ptr<KRVPartItem> item = partItemParent()) {
            if (std::shared_ptr<KRVSectionItem> section = item->sectionItem())
                return section;
        }
    }
    return m_sectionItem.lock();
}

// A shape has one owner at the most: naming a group drops the part item, and setPartItemParent()
// does the reverse. Passing null clears this one link and leaves the other alone.
void KRVShape::setParents(const std::shared_ptr<KRVShape>& parent)
{
    m_parent = parent;
    if (parent)
        m_partItemParent.reset();
}

void KRVShape::setPartItemParent(const std::shared_ptr<KRVPartItem>& item)
{
    m_partItemParent = item;
    if (item)
        m_parent.reset();
}

QVariant KRVShape::parentValue() const
{
    if (const std::shared_ptr<KRVShape> parent = parents())
        return pf::objectVariant(parent);
    return pf::objectVariant(partItemParent());
}

void KRVShape::setParentValue(const QVariant& parent)
{
    if (const auto item = pf::objectFromVariant<KRVPartItem>(parent)) {
        setPartItemParent(item);
        return;
    }
    // Anything that is no part item clears that link before the value is tried as a shape. A nil
    // value therefore leaves the shape without either owner, unlike a null passed to setParents().
    m_partItemParent.reset();
    m_parent = pf::objectFromVariant<KRVShape>(parent);
}

void KRVShape::setSectionItem(const std::shared_ptr<KRVSectionItem>& sectionItem)
{
    m_sectionItem = sectionItem;
}

QVariant KRVShape::points() const
{
    return KRVValueWithFourPoints(m_p);
}

// Stores the points and nothing else: no undo step is registered and the bounds are not remade, so
// both are left to the caller.
void KRVShape::setPoints(const QVariant& points)
{
    m_p = KRVFourPointsValue(points);
}

QStringList KRVShape::pointsValue() const
{
    QStringList texts;
    for (const KRVPoint& point : m_p)
        texts.append(KRVStringFromPoint(point));
    return texts;
}

void KRVShape::setPointsValue(const QStringList& texts)
{
    // Surplus texts are ignored, and missing ones leave their points alone: two texts set points 0
    // and 1 and keep 2 and 3 as they were.
    const qsizetype count = std::min<qsizetype>(texts.size(), static_cast<qsizetype>(m_p.size()));
    for (qsizetype i = 0; i < count; ++i)
        m_p[static_cast<size_t>(i)] = KRVPointFromString(texts.at(i));
}

// The strict counterpart of setPointsValue(), with an exact count and a check of each text. The
// points are gathered in a local array first, so a failure at the third text leaves m_p untouched.
// The problem text then counts from 1 and names point 3.
bool KRVShape::readPointsValue(const QStringList& texts, QString& problem)
{
    if (texts.size() != qsizetype(m_p.size())) {
        problem = QStringLiteral("%1 point texts where a shape stores %2")
                      .arg(texts.size())
                      .arg(m_p.size());
        return false;
    }
    KRVFourPoints points;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const std::optional<KRVPoint> point = KRVStoredPointFromString(texts[i]);
        if (!point) {
            problem =
                QStringLiteral("point %1 is not a point's text of two or three finite numbers")
                    .arg(i + 1);
            return false;
        }
        points[std::size_t(i)] = *point;
    }
    m_p = points;
    return true;
}

// The common body of the undoable attribute setters. The setter passed in has to be the one for
// this same field: the undo step calls it with the old value, and that call registers the opposite
// step, which becomes the redo. An equal value registers nothing and keeps the hatch lines. The
// old value is captured before the field is overwritten.
template <class T, class Setter> void KRVShape::setWithUndo(T& field, T value, Setter setter)
{
    if (value != field) {
        registerUndo([setter, old = field](KRVShape& shape) { (shape.*setter)(old); });
        field = std::move(value);
        // Hatch lines are built from the hatch the shape had when they were first drawn:
        // kept, the sheet, the layout and print would go on showing the old look after a
        // change by a palette, a script, Undo or Redo.
        setHatchPaths({});
    }
    refreshIfUndoingOrRedoing();
}

void KRVShape::setFillColor(KRVFill fill)
{
    // Whatever KRVFillIsNil() counts as nil is stored as std::monostate, so that going from one
    // form of nil to another does not look like a change and register an undo step.
    if (KRVFillIsNil(fill))
        fill = std::monostate();
    setWithUndo(m_fillColor, std::move(fill), &KRVShape::setFillColor);
}

void KRVShape::setStrokeColor(std::optional<pf::Color> color)
{
    // Two colours may differ under != and still be the same for isEqualToColor(). Such a change is
    // stored without an undo step, since undoing it would show no difference.
    if (color != m_strokeColor) {
        const bool equalColor = m_strokeColor && color && m_strokeColor->isEqualToColor(*color);
        if (!equalColor)
            registerUndo([old = m_strokeColor](KRVShape& shape) { shape.setStrokeColor(old); });
        m_strokeColor = color;
    }
    refreshIfUndoingOrRedoing();
}

// A child answers its owner's layer, even if that is null. Its own m_layerItem stays stored behind
// it, is still what setLayerItem() writes, and is answered again once the shape is no longer a
// child.
std::shared_ptr<KRVLayerItem> KRVShape::layerItem() const
{
    if (isChild()) {
        if (const std::shared_ptr<KRVShape> parent = parents())
            return parent->layerItem();
        if (const std::shared_ptr<KRVPartItem> item = partItemParent())
            return item->layerItem();
    }
    return m_layerItem;
}

void KRVShape::setLayerItem(std::shared_ptr<KRVLayerItem> layer)
{
    setWithUndo(m_layerItem, std::move(layer), &KRVShape::setLayerItem);
}

void KRVShape::setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item)
{
    setWithUndo(m_lineWidthItem, std::move(item), &KRVShape::setLineWidthItem);
}

void KRVShape::setDashItem(std::shared_ptr<KRVDashItem> item)
{
    setWithUndo(m_dashItem, std::move(item), &KRVShape::setDashItem);
}

void KRVShape::setHatchItem(std::shared_ptr<KRVHatchItem> item)
{
    setWithUndo(m_hatchItem, std::move(item), &KRVShape::setHatchItem);
}

void KRVShape::checkUsedColorAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const
{
    general.checkUsedColor(strokeColor(), dictionary);
    checkUsedFillColorAtGeneral(general, dictionary);
}

// The fill colour is missing from this list on purpose of order: setCompositeCurvesAtGeneral()
// enters it, and only for a shape that gets a curve and has no hatch.
void KRVShape::checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary)
{
    checkUsedLayerAtGeneral(general, dictionary);
    checkUsedDashAtGeneral(general, dictionary);
    checkUsedLineWidthAtGeneral(general, dictionary);
    checkUsedStrokeColorAtGeneral(general, dictionary);
    setCompositeCurveAtGeneral(general, dictionary);
}

void KRVShape::checkUsedLayerAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const
{
    // A shape of a part item is written on layer 1; a child of a group answers the group's.
    general.checkUsedLayer(partItemParent() ? nullptr : layerItem().get(), dictionary);
}

void KRVShape::checkUsedDashAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const
{
    general.checkUsedDash(dashItem().get(), dictionary);
}

void KRVShape::checkUsedLineWidthAtGeneral(KRVGeneralManager& general,
                                           QVariantMap& dictionary) const
{
    general.checkUsedLineWidth(lineWidthItem().get(), dictionary);
}

void KRVShape::checkUsedStrokeColorAtGeneral(KRVGeneralManager& general,
                                             QVariantMap& dictionary) const
{
    general.checkUsedColor(strokeColor(), dictionary);
}

void KRVShape::checkUsedFillColorAtGeneral(KRVGeneralManager& general,
                                           QVariantMap& dictionary) const
{
    const KRVFill fill = fillColor();
    if (const auto* color = std::get_if<pf::Color>(&fill)) {
        general.checkUsedColor(*color, dictionary);
    } else if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill)) {
        // A gradient is entered by its first colour alone; one without values has no colour to
        // give.
        if (*gradient && (*gradient)->countOfValues() > 0)
            general.checkUsedColor((*gradient)->firstColor(), dictionary);
    }
}

void KRVShape::setCompositeCurveAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary)
{
    setCompositeCurvesAtGeneral(general, dictionary, 0);
}

void KRVShape::setCompositeCurvesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary,
                                           unsigned long holes)
{
    // Only outlines the file can trace get curves: an area over an empty boundary would
    // lose the shape's own feature (an annotation's text and leader) and is refused by
    // readers. The numbers an earlier write gave are another file's.
    setCompositeCurveIndexSet(std::nullopt);
    const std::shared_ptr<KRVHatchItem> hatch = hatchItem();
    // A shape with neither hatch nor fill has no area to write. It returns here with the index set
    // cleared above, so compositeCurveFirstIndex() answers 0 for it.
    if (!hasSXFCompositeCurve() || (!hatch && KRVFillIsNil(fillColor())) ||
        !sxfCompositeCurvesAreWritable(general, holes))
        return;
    // The hatch wins over the fill: a shape that has both enters its hatch and not its fill
    // colour.
    if (hatch)
        hatch->checkUsedValueAtGeneral(general, dictionary);
    else
        checkUsedFillColorAtGeneral(general, dictionary);
    // The outline and its holes take consecutive numbers. With a count of 5 and 2 holes, first is
    // 6, the count becomes 8 and the set holds 6, 7 and 8.
    const qint64 first = general.compCurveCount() + 1;
    general.setCompCurveCount(first + qint64(holes));
    setCompositeCurveIndexSet(
        pf::IndexSet::fromRange(static_cast<unsigned long>(first), holes + 1));
    KRVGeneralManager::appendUsedItem(dictionary, QStringLiteral("KRVCompositeCurveArray"),
                                      pf::objectVariant(sharedShape()));
}

// Numbers are handed out from the count plus one, which leaves 0 free to mean that the shape has
// no curve.
unsigned long KRVShape::compositeCurveFirstIndex() const
{
    return m_compositeCurveIndexSet && !m_compositeCurveIndexSet->isEmpty()
               ? m_compositeCurveIndexSet->firstIndex()
               : 0;
}

QString KRVShape::strokeColorValue() const
{
    const std::optional<pf::Color> color = strokeColor();
    return color ? color->colorString() : QString();
}

void KRVShape::setStrokeColorValue(const QString& text)
{
    // Only a null text means no stroke; an empty text that is not null still goes to
    // colorFromString(). strokeColorValue() answers a null text for a missing colour, so the two
    // agree.
    if (text.isNull())
        setStrokeColor(std::nullopt);
    else
        setStrokeColor(pf::Color::colorFromString(text));
}

// The type of the value tells the kind of fill: a text is a colour, bytes are a gradient and an
// invalid value is no fill. setFillColorValue() decides by the same types and takes any other type
// as no fill, so a new kind of fill needs a type of its own in both.
QVariant KRVShape::fillColorValue() const
{
    const KRVFill fill = fillColor();
    if (const auto* color = std::get_if<pf::Color>(&fill))
        return color->colorString();
    if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill))
        return *gradient ? QVariant((*gradient)->gradientData()) : QVariant();
    return QVariant();
}

void KRVShape::setFillColorValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QString>())
        setFillColor(pf::Color::colorFromString(value.toString()));
    else if (value.metaType() == QMetaType::fromType<QByteArray>())
        setFillColor(KRVGradient::gradientFromData(value.toByteArray()));
    else
        setFillColor(std::monostate());
}

// Makes the default shadow on the first request, so even this const getter may change the shape's
// state. The cast is needed because the value keeps a pointer to a shape that is not const. That
// pointer is null if no shared_ptr holds the shape yet.
std::shared_ptr<KRVShadowValue> KRVShape::shadowValue() const
{
    if (!m_shadowValue)
        m_shadowValue =
            std::make_shared<KRVShadowValue>(std::const_pointer_cast<KRVShape>(sharedShape()));
    return m_shadowValue;
}

void KRVShape::setShadowValue(const std::shared_ptr<KRVShadowValue>& value)
{
    if (!value) {
        m_shadowValue.reset();
        return;
    }
    if (value == m_shadowValue)
        return;
    // The value is cloned so that two shapes do not share one shadow, and the clone, which starts
    // without a shape, is pointed at this one. No undo step is registered here. After a null, the
    // next shadowValue() starts again from the defaults.
    m_shadowValue = value->copy();
    m_shadowValue->setShape(sharedShape());
}

// The undo step goes through the shape's setter and not the shadow value's, which only stores;
// that way undoing registers the redo step and repaints. Asking for shadowValue() creates a shadow
// if the shape had none, so the old value may be a default.
template <class T, class Getter, class Setter>
void KRVShape::setShadowWithUndo(T value, Getter getter, Setter valueSetter,
                                 void (KRVShape::*undoSetter)(T))
{
    KRVShadowValue& shadow = *shadowValue();
    const T old = (shadow.*getter)();
    if (!(old == value))
        registerUndo([undoSetter, old](KRVShape& shape) { (shape.*undoSetter)(old); });
    (shadow.*valueSetter)(value);
    // The shadow widens the drawing bounds: the old ones are redrawn too.
    const pf::UndoManager* manager = undoManager();
    if (manager && (manager->isUndoing() || manager->isRedoing()))
        didChangeBounds();
}

void KRVShape::setShadowColor(pf::Color color)
{
    setShadowWithUndo(color, &KRVShadowValue::shadowColor, &KRVShadowValue::setShadowColor,
                      &KRVShape::setShadowColor);
}

void KRVShape::setShadowBlurRadius(double radius)
{
    setShadowWithUndo(radius, &KRVShadowValue::shadowBlurRadius,
                      &KRVShadowValue::setShadowBlurRadius, &KRVShape::setShadowBlurRadius);
}

void KRVShape::setShadowSize(NSSize size)
{
    setShadowWithUndo(size, &KRVShadowValue::shadowSize, &KRVShadowValue::setShadowSize,
                      &KRVShape::setShadowSize);
}

void KRVShape::setShadowType(unsigned long type)
{
    setShadowWithUndo(type, &KRVShadowValue::shadowType, &KRVShadowValue::setShadowType,
                      &KRVShape::setShadowType);
}

void KRVShape::setAttributes(std::shared_ptr<KRVAttributes> attributes)
{
    // Stored without an undo step and without a redraw, unlike the attributes that go through
    // setWithUndo().
    if (attributes != m_attributes)
        m_attributes = std::move(attributes);
}

// A null own name means that the layer's name applies. An empty name that is not null counts as a
// name and hides the layer's.
QString KRVShape::layerName() const
{
    if (!m_layerName.isNull())
        return m_layerName;
    if (const std::shared_ptr<KRVLayerItem> layer = layerItem())
        return layer->layerName();
    return QString();
}

void KRVShape::setHasShadow(bool on)
{
    if (!canHasShadow())
        return;
    setFlagWithUndo(hasShadowFlag, on, &KRVShape::setHasShadow);
}

// The setter has to be the one for the same bit: the undo step calls it with the old state, and
// that call registers the redo step in turn.
void KRVShape::setFlagWithUndo(quint32 bit, bool on, void (KRVShape::*setter)(bool))
{
    if (flag(bit) != on)
        registerUndo([setter, old = flag(bit)](KRVShape& shape) { (shape.*setter)(old); });
    setFlag(bit, on);
    // Like the attribute setters, so that an undone switch shows at once.
    refreshIfUndoingOrRedoing();
}

void KRVShape::setIsChild(bool on)
{
    if (on == isChild())
        return;
    // The name is read before the flag is set because layerItem() answers the owner's layer from
    // then on. On leaving, the stored name is cleared so that layerName() follows the shape's
    // layer again.
    if (on) {
        const std::shared_ptr<KRVLayerItem> layer = layerItem();
        setLayerName(layer ? layer->layerName() : QString());
    } else {
        setLayerName(QString());
    }
    setFlag(isChildFlag, on);
}

// drawingBounds() does not depend on visibility, so didChange() still repaints the area the shape
// occupied, now without it.
void KRVShape::invalidShape()
{
    setVisible(false);
    didChange();
}

void KRVShape::validShape()
{
    setVisible(true);
    didChange();
}

// The notice is taken without asking whose hatch changed: a shape with any hatch drops its lines,
// and hatchPaths() builds them anew at the next drawing.
void KRVShape::receiveHatchItemPropetiesDidChange()
{
    if (!hatchItem())
        return;
    setHatchPaths({});
    didChange();
}

// The cached paths were made for the old flatness and have to go before the redraw asks for them.
void KRVShape::recieveDefaultFlatnessDidChange()
{
    clearCacheValue();
    didChange();
}

void KRVShape::receiveCoordinateValueDidChange()
{
    // The caches go first, so that makeRealBounds() cannot measure an outline kept from the old
    // coordinates.
    clearCacheValue();
    makeRealBounds();
}

void KRVShape::postResizeBoundsDidChange() const
{
    pf::NotificationCenter::defaultCenter().post(KRVResizeBoundsDidChangeNotification,
                                                 pf::ObjectId(this));
}

// The constructor subscribes to hatch changes alone, so a class whose outline depends on the
// flatness has to call this itself. It should do so once, since each call adds another observation
// and with it another redraw.
void KRVShape::observeDefaultFlatness()
{
    m_observations.push_back(pf::NotificationCenter::defaultCenter().observe(
        KRVDefaultFlatnessDidChangeNotification, {},
        [this](const pf::Notification&) { recieveDefaultFlatnessDidChange(); }));
}

void KRVShape::observeCoordinateValue(pf::ObjectId sender)
{
    m_observations.push_back(pf::NotificationCenter::defaultCenter().observe(
        KRVCoordinateValueDidChangeNotification, sender,
        [this](const pf::Notification&) { receiveCoordinateValueDidChange(); }));
}

// Lines are built on the first request, for the bounds and hatch of that moment, and kept until
// someone calls setHatchPaths({}). An empty list means not built yet, so a hatch that yields no
// lines is asked again at each call.
QList<std::shared_ptr<KRVStrokePath>> KRVShape::hatchPaths()
{
    if (m_hatchPaths.isEmpty()) {
        if (const std::shared_ptr<KRVHatchItem> hatch = hatchItem())
            setHatchPaths(hatch->hatchPathInRect(KRVRectToNSRect(m_realBounds), this));
    }
    return m_hatchPaths;
}

// Drops what was derived from the points and attributes. The bounds are not a cache and stay as
// they are; makeRealBounds() renews them and calls this itself.
void KRVShape::clearCacheValue()
{
    setDrawPath(std::nullopt);
    setCgPathRef(std::nullopt);
    setHatchPaths({});
}

// The base has no outline: drawInView() then paints no layers, and makeRealBounds() has nothing to
// measure.
std::optional<pf::BezierPath> KRVShape::bezierPathWithRatio(float)
{
    return std::nullopt;
}

// Undo and redo call the setters directly, with no caller behind them to repaint, so the setters
// do it themselves in that case. At other times a caller that sets several attributes can repaint
// once at the end.
void KRVShape::refreshIfUndoingOrRedoing()
{
    const pf::UndoManager* manager = undoManager();
    if (manager && (manager->isUndoing() || manager->isRedoing()))
        didChange();
}

// The result is null while the constructor runs, and for a shape that no shared_ptr holds, so it
// must not be relied on before the shape has an owner.
std::shared_ptr<KRVShape> KRVShape::sharedShape()
{
    return std::static_pointer_cast<KRVShape>(weak_from_this().lock());
}

std::shared_ptr<const KRVShape> KRVShape::sharedShape() const
{
    return std::static_pointer_cast<const KRVShape>(weak_from_this().lock());
}

// A number cannot take nil, so the stored value stays and the user hears a beep. The palette is
// asked to show that value again only if the active window implements the hook.
void KRVShape::setNilValueForKey(const QString& key)
{
    pf::beep();
    QWidget* window = QApplication::activeWindow();
    if (!dynamic_cast<KRVSetNilValueInShape*>(window))
        return;
    // The window is the timer's context object, so the call is dropped if the window is destroyed
    // during the delay. The guarded pointer covers the same case, and the key is captured by value
    // because the caller's string may be gone by then.
    QTimer::singleShot(nilValueRestoreDelayMs, window, [palette = QPointer<QWidget>(window), key] {
        if (auto* hook = dynamic_cast<KRVSetNilValueInShape*>(palette.data()))
            hook->setNilValueInShapeForKey(key);
    });
}

// Null for a shape that is in no section, in which case there is nothing to undo with; callers
// have to test for it.
pf::UndoManager* KRVShape::undoManager() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    return section ? section->undoManager() : nullptr;
}

double KRVShape::scaleFactor() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    return section ? section->scaleFactor() : 1.0;
}

// The bytes are compared and not the numbers: bounds holding the same NaN count as unchanged,
// where == would report a change each time, while 0.0 and -0.0 count as different.
void KRVShape::setRealBounds(const KRVRect& bounds)
{
    if (std::memcmp(&bounds, &m_realBounds, sizeof bounds) == 0)
        return;
    // A shape read from a file or built elsewhere has had no bounds change yet: where it is
    // shown now is kept, so that its first redraw covers its old place too.
    const KRVRect zero{};
    // This has to happen before m_realBounds is overwritten, because drawingBounds() is computed
    // from it. Bounds that are still all zero mean that the shape has not been shown anywhere yet.
    if (KRVDisplayRectIsEmpty(m_oldDrawingBounds) &&
        std::memcmp(&m_realBounds, &zero, sizeof zero) != 0 && sectionItem())
        m_oldDrawingBounds = drawingBounds();
    m_realBounds = bounds;
    if (const std::shared_ptr<KRVSectionItem> section = sectionItem())
        section->shapeBoundsDidChange(*this);
}

void KRVShape::makeRealBounds()
{
    KRVRect bounds;
    // In the section's own coordinates, where the outline lies: the sheet's turn is the
    // conversion to display coordinates' to apply.
    if (const std::optional<pf::BezierPath> path = bezierPathWithRatio(1.0f))
        bounds = KRVRectFromQRectF(path->bounds());
    setRealBounds(bounds);
    // Hatch lines are built for the rectangle in m_realBounds, so lines kept from before would not
    // fit the new bounds.
    clearCacheValue();
}

NSRect KRVShape::bounds() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    return section ? section->convertRectToDisplayFromInner(m_realBounds) : NSRect();
}

KRVRect KRVShape::realDrawingBounds() const
{
    if (!strokeColor())
        return m_realBounds;
    double widthMm = hairlineWidthMm;
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    const KRVDrawWindowController* window = general ? general->drawWindowController() : nullptr;
    if (window && window->isActualLineWidth()) {
        const std::shared_ptr<KRVLineWidthItem> item = lineWidthItem();
        widthMm = item ? item->lineWidth() : 0.0;
    }
    // Half the stroke lies outside the outline, and the scale turns paper millimetres into section
    // ones. At a scale factor of 100 a hairline gives 100 * 0.3 * 0.5 = 15 on each side; the
    // negative inset makes the rectangle larger.
    const double margin = scaleFactor() * widthMm * 0.5;
    return KRVInsetRect(m_realBounds, -margin, -margin);
}

NSRect KRVShape::drawingBounds() const
{
    const NSRect r = bounds();
    if (hasShadow()) {
        const std::shared_ptr<KRVShadowValue> shadow = shadowValue();
        // The offset may point either way, so its absolute value widens both sides alike. The
        // default shadow gives about 7.07 + 8 + 1 = 16.07 on each side.
        const double dx = std::abs(shadow->shadowSize().width) + shadow->shadowBlurRadius() + 1;
        const double dy = std::abs(shadow->shadowSize().height) + shadow->shadowBlurRadius() + 1;
        return KRVInsetDisplayRect(r, -dx, -dy);
    }
    const std::shared_ptr<KRVLineWidthItem> item = lineWidthItem();
    const double margin = 4 / zoomFactorOfSection() + 0.5 * (item ? item->lineWidthOfPoint() : 0);
    return KRVInsetDisplayRect(r, -margin, -margin);
}

double KRVShape::zoomFactorOfSection() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    return section ? section->zoomFactor() : 1.0;
}

// Previews draw a shape for the section named in the options, which may differ from its own.
// Either answer can be null, so the drawing methods test it before use.
std::shared_ptr<KRVSectionItem> KRVShape::sectionItemForView(const KRVDrawingOptions& options) const
{
    if (options.isKind(KRVDrawingView::Kind::Preview) ||
        options.isKind(KRVDrawingView::Kind::PredicateEdit))
        return options.viewSection;
    return sectionItem();
}

// The tiny case is tried first because it needs the bounds alone; building the outline is put off
// until the shape is known to need it.
void KRVShape::drawInView(const KRVDrawingOptions& options, float ratio)
{
    if (!visible() || drawTinyInView(options, ratio))
        return;
    // One copy of the outline serves the fill and the stroke: the stroke's attributes set on
    // it (width, caps, joins, dashes) change nothing that filling or clipping reads.
    std::optional<pf::BezierPath> path = bezierPathWithRatio(ratio);
    if (path)
        drawOutlines(options, ratio, &*path, *path);
}

// Paints a shape of a few pixels as one filled rectangle. True means that the shape is finished,
// which includes finding that nothing of it shows; false sends the caller on to the full drawing,
// so nothing may be painted before a false is returned.
bool KRVShape::drawTinyInView(const KRVDrawingOptions& options, float ratio)
{
    // A shape of a pixel and a half with the pixel its outline covers around it.
    constexpr double tinyPixels = 2.5;
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    // A shape in another condition is drawn by a branch of its own in drawOutlines(), and a shadow
    // needs the real outline to fall from.
    if (!context || !context->screenShortcuts() || shapeCondition() != KRVShapeConditionNormal ||
        hasShadow())
        return false;
    const QTransform device = context->deviceTransform();
    const KRVRect& r = m_realBounds;
    const QRectF bounds(r.origin.x, r.origin.y, r.size.width, r.size.height);
    const QRectF onDevice = device.mapRect(bounds);
    // A quick way out for the many shapes that are not tiny, before any attribute is read.
    if (!(onDevice.width() <= tinyPixels && onDevice.height() <= tinyPixels))
        return false;
    const std::shared_ptr<KRVSectionItem> section = sectionItemForView(options);
    if (!section)
        return false;
    // The root of the determinant is the mean scale of the transform and does not change when the
    // sheet is turned: a scale of 3 both ways has the determinant 9 and gives 3.
    const double pixelsPerUnit = std::sqrt(std::abs(device.determinant()));
    std::optional<pf::Color> color;
    if (canDrawStroke())
        color = section->strokeColorOnShape(*this, options);
    double coverPixels = 0; // the width the outline covers on the device
    double opacity = 1;
    if (color) {
        const double width = section->strokeWidthOnShape(*this, options, ratio) * pixelsPerUnit;
        // A stroke covers a pixel at the least, faded by its width when thinner and
        // antialiased (without antialiasing it covers its pixel in full).
        coverPixels = std::max(width, 1.0);
        // A width of 0.4 pixels, for instance, covers one pixel at opacity 0.4. A width of 0 keeps
        // the full opacity, as the thinnest line the device shows.
        if (width > 0 && width < 1 && context->shouldAntialias())
            opacity = width;
    } else if (canDrawFill()) {
        const KRVFill fill = section->fillColorOnShape(*this, options);
        // A gradient has no single colour to fill the rectangle with, so it takes the full way.
        if (std::holds_alternative<std::shared_ptr<KRVGradient>>(fill))
            return false;
        if (const auto* plain = std::get_if<pf::Color>(&fill))
            color = *plain;
    }
    if (!color)
        return true; // neither stroke nor fill shows
    // The size is tested again with the stroke added: an outline 2 pixels wide passed the first
    // test, but with a stroke of 1 pixel it reaches 3 and is drawn in full. The negated form also
    // sends NaN the full way.
    if (!(onDevice.width() + coverPixels <= tinyPixels &&
          onDevice.height() + coverPixels <= tinyPixels))
        return false;
    // The outline of a point shows nothing unless its ends are capped.
    if (bounds.width() == 0 && bounds.height() == 0 &&
        (coverPixels == 0 ||
         lineCapStyle() == static_cast<unsigned long>(pf::BezierPath::LineCapStyle::Butt)))
        return true;
    // Half the covered width goes on each side, turned back from pixels into the units of the
    // bounds: 1 pixel at 2 pixels per unit grows each side by 0.25.
    const double grow = coverPixels / 2 / pixelsPerUnit;
    QColor shown = color->toQColor();
    shown.setAlphaF(shown.alphaF() * opacity);
    context->fillRect(bounds.adjusted(-grow, -grow, grow, grow), shown);
    return true;
}

// The stroke path is taken by value because drawOutlines() writes width, caps and dashes into it;
// the caller's path stays as it was. Without a fill path neither fill nor hatch is drawn.
void KRVShape::drawOutlinesInView(const KRVDrawingOptions& options, float ratio,
                                  const std::optional<pf::BezierPath>& fillPath,
                                  pf::BezierPath strokePath)
{
    drawOutlines(options, ratio, fillPath ? &*fillPath : nullptr, strokePath);
}

// Paints from the bottom up: shadow, fill, hatch, stroke. fillPath may be null and may point to
// the very path that strokePath names, so code added here must not change the geometry of the
// stroke path.
void KRVShape::drawOutlines(const KRVDrawingOptions& options, float ratio,
                            const pf::BezierPath* fillPath, pf::BezierPath& strokePath)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::shared_ptr<KRVSectionItem> section = sectionItemForView(options);
    if (!context || !section)
        return;
    const std::optional<pf::Color> stroke = section->strokeColorOnShape(*this, options);
    const KRVFill fill = section->fillColorOnShape(*this, options);

    // In any other condition only the bare outline is drawn, with its width but without caps,
    // joins, dashes, fill, hatch or shadow.
    if (shapeCondition() != KRVShapeConditionNormal) {
        strokePath.setLineWidth(section->strokeWidthOnShape(*this, options, ratio));
        if (stroke)
            stroke->set();
        strokePath.stroke();
        return;
    }
    section->setAttributesToLinePath(strokePath, *this, options, ratio);
    if (hasShadow())
        drawOwnShadow(options, fillPath, fill, strokePath, stroke);
    if (fillPath && canDrawFill())
        drawFillColor(fill, options, *fillPath);
    if (fillPath && drawsHatch() && hatchItem()) {
        // The clip has to be lifted again before the stroke, half of whose width lies outside the
        // fill path and would be cut off.
        context->saveGraphicsState();
        fillPath->addClip();
        drawHatchPathsWithRatio(ratio, options);
        context->restoreGraphicsState();
    }
    if (stroke && canDrawStroke()) {
        stroke->set();
        strokePath.stroke();
    }
}

void KRVShape::drawOwnShadow(const KRVDrawingOptions& options, const pf::BezierPath* fillPath,
                             const KRVFill& fill, const pf::BezierPath& strokePath,
                             const std::optional<pf::Color>& stroke)
{
    const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    // An empty fill and a null gradient both count as unfilled here, as they do in
    // drawFillColor(), which paints nothing for them.
    const bool filled = fillPath && canDrawFill() &&
                        (std::holds_alternative<pf::Color>(fill) || (gradient && *gradient));
    if (filled) {
        drawShadowInView(options, *fillPath, strokePath);
        return;
    }
    // Filling the outline of a shape that shows no fill would paint its inside in whatever
    // colour the context holds: only the stroke, in its own colour, casts the shadow.
    if (!stroke || !canDrawStroke())
        return;
    stroke->set();
    // The empty path only fills the parameter: with the Stroke caster the fill path is not used,
    // whatever the shadow's type.
    drawShadowInView(options, pf::BezierPath(), strokePath, ShadowCaster::Stroke);
}

// The casting path is itself painted along with its shadow, so this has to run before the fill and
// the stroke, which then cover it. The shadow is part of the graphics state, and restoring that
// state keeps it off everything painted later.
void KRVShape::drawShadowInView(const KRVDrawingOptions& options, const pf::BezierPath& fillPath,
                                const pf::BezierPath& strokePath, ShadowCaster caster)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || !viewDrawsShadows(options))
        return;
    const std::shared_ptr<KRVShadowValue> shadow = shadowValue();
    context->saveGraphicsState();
    context->setShadow(shadow->shadowAtZoomFactor(options.shadowZoom));
    if (caster == ShadowCaster::Stroke || shadow->shadowType() != 0)
        strokePath.stroke();
    else
        fillPath.fill();
    context->restoreGraphicsState();
}

void KRVShape::drawFillColor(const KRVFill& fill, const KRVDrawingOptions& options,
                             const pf::BezierPath& path)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    if (const auto* color = std::get_if<pf::Color>(&fill)) {
        color->setFill();
        path.fill();
        return;
    }
    const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    if (!gradient || !*gradient)
        return;
    // Opaque gradients, the screen and PDF data take the direct way. A gradient with transparency
    // on any other target is first painted into a picture, which is then placed over the bounds.
    if (!(*gradient)->hasAlpha() || options.drawingToScreen ||
        options.isKind(KRVDrawingView::Kind::PDFData)) {
        (*gradient)->fillGradientToBezierPath(path, options);
        return;
    }
    const QImage picture = myImageInView(options, path, transparentGradientResolution);
    if (!picture.isNull())
        context->drawImage(picture, QRectF(m_realBounds.origin.x, m_realBounds.origin.y,
                                           m_realBounds.size.width, m_realBounds.size.height));
}

// The caller has already clipped to the outline, since the lines are built for the whole bounding
// rectangle. hatchPaths() may build them during this call if the cache is empty.
void KRVShape::drawHatchPathsWithRatio(float ratio, const KRVDrawingOptions& options)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::shared_ptr<KRVSectionItem> section = sectionItemForView(options);
    if (!context || !section)
        return;
    const double scale = KRVRoundedToFloat(section->scaleFactor());
    for (const std::shared_ptr<KRVStrokePath>& line : hatchPaths()) {
        if (!line || !line->hasStrokePath())
            continue;
        const std::optional<pf::Color> color = section->strokeColorOnPath(*line, *this, options);
        if (!color)
            continue;
        // A width of 0 (lines without a line width, drawn at their true width in the layout
        // sheet, in print and in PDF) is the thinnest line the device shows, as for outlines:
        // skipping it would hide the hatch everywhere but in the sheets' hairline drawing.
        const double width = section->strokeWidthOnPath(*line, *this, options, ratio);
        // Saved and restored for each line, so that the colour and dashes of one do not carry over
        // to the next.
        context->saveGraphicsState();
        color->setStroke();
        line->strokeWithWidth(width, line->dashPattern(), scale * KRVMillimetresPerPoint);
        context->restoreGraphicsState();
    }
}

QImage KRVShape::myImageInView(const KRVDrawingOptions& options, const pf::BezierPath& path,
                               unsigned long resolution)
{
    const KRVRect r = m_realBounds;
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    // The picture is the unturned bounds: its size, not the rect covering them on the sheet.
    const NSSize display = section ? section->convertSizeToDisplayFromInner(r.size) : NSSize();
    const double sectionScale = options.viewSection ? options.viewSection->scaleFactor() : 1.0;
    const double unitsPerMm = 1.0 / (sectionScale * KRVMillimetresPerPoint);
    // The size is cut to whole units before it is multiplied: 100.7 by 50.2 units at resolution 4
    // give a picture of 400 by 200 pixels.
    const double pixelsWide = std::floor(display.width) * double(resolution);
    const double pixelsHigh = std::floor(display.height) * double(resolution);
    const KRVFill fill = fillColor();
    const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    // The negated tests refuse NaN as well as sizes below one pixel. The limit is 67,108,864
    // pixels, reached by 8192 by 8192, or 256 MB at four bytes each; with both sides at least 1 it
    // also keeps each of them within the range of int.
    if (!gradient || !*gradient || !(pixelsWide >= 1) || !(pixelsHigh >= 1) ||
        pixelsWide * pixelsHigh > maxPicturePixels)
        return QImage();

    QImage picture(int(pixelsWide), int(pixelsHigh), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it has to be cleared before a gradient with
    // transparency is laid over it.
    picture.fill(Qt::transparent);
    {
        // The scope makes the picture the current drawing target for this block only; it has to
        // end before the picture is returned and drawn into the outer context.
        pf::GraphicsContext::Scope scope(picture);
        // Section millimetres from the minimum corner of the bounds to pixels.
        const double scale = unitsPerMm * double(resolution);
        // The offset takes the corner of the bounds to pixel 0: with an origin of 10 and a scale
        // of 4, x = 10 lands on 0 and x = 15 on 20.
        scope.context().concat(
            QTransform(scale, 0, 0, scale, -r.origin.x * scale, -r.origin.y * scale));
        (*gradient)->fillGradientToBezierPath(path, options);
    }
    return picture;
}

// Repaints the area the shape covers now, which is enough for a change of look. When the extent
// has changed, didChangeBounds() is needed, or the old place would go on showing the shape.
void KRVShape::didChange()
{
    if (const std::shared_ptr<KRVSectionItem> section = sectionItem())
        section->refreshGraphicViewWithRect(drawingBounds());
    tellOwnerOfChange(false);
}

// Call this after the new bounds are in place. One rectangle around the old and the new place is
// repainted: a move from 0..10 to 50..60 repaints 0..60. The current bounds are then kept as the
// old ones for the next change.
void KRVShape::didChangeBounds()
{
    const NSRect current = drawingBounds();
    if (const std::shared_ptr<KRVSectionItem> section = sectionItem())
        section->refreshGraphicViewWithRect(KRVUnionOfDisplayRects(m_oldDrawingBounds, current));
    m_oldDrawingBounds = current;
    tellOwnerOfChange(true);
}

// A member changed by a script, a palette, Undo or Redo, not by its group: the group's bounds,
// outline and masked picture were made from the member as it was. A shape of a part item
// changes every placement of the item, and whatever holds those.
void KRVShape::tellOwnerOfChange(bool boundsChanged)
{
    if (!isChild())
        return;
    if (const std::shared_ptr<KRVShape> group = parents())
        group->memberDidChange(boundsChanged);
    else if (const std::shared_ptr<KRVPartItem> item = partItemParent())
        item->shapeDidChange();
}

const pf::PropertyTable& KRVShape::staticPropertyTable()
{
    // The names are what the key lists above and search conditions use, so a key renamed here has
    // to be renamed there too. Keys added with readOnly have no setter, and applyProperties()
    // passes over them. pointsValue also names readPointsValue(), which can refuse a bad text with
    // a reason where the plain setter cannot. The fill goes through two lambdas because it has to
    // be converted to and from a QVariant.
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVShape>(KRVScriptingObject::staticPropertyTable()))
            // Search keys.
            .readOnly("typeOfShape", &KRVShape::typeOfShape)
            .readOnly("codeOfLineWidth", &KRVShape::codeOfLineWidth)
            .readOnly("codeOfDash", &KRVShape::codeOfDash)
            .readOnly("nameOfHatch", &KRVShape::nameOfHatch)
            .readOnly("nameOfLayer", &KRVShape::nameOfLayer)
            .readOnly("boundsOfWidth", &KRVShape::boundsOfWidth)
            .readOnly("boundsOfHeight", &KRVShape::boundsOfHeight)
            .readOnly("colorOfStroke", &KRVShape::colorOfStroke)
            .readOnly("colorOfFill", &KRVShape::colorOfFill)
            .readOnly("contentOfString", &KRVShape::contentOfString)
            .readOnly("nameOfFont", &KRVShape::nameOfFont)
            .readOnly("sizeOfFont", &KRVShape::sizeOfFont)
            .readOnly("nameOfPartItem", &KRVShape::nameOfPartItem)
            .readOnly("styleOfArrow1", &KRVShape::styleOfArrow1)
            .readOnly("scaleOfArrow1", &KRVShape::scaleOfArrow1)
            // Attributes.
            .property("sectionItem", &KRVShape::sectionItem, &KRVShape::setSectionItem)
            .property("points", &KRVShape::points, &KRVShape::setPoints)
            .storedProperty("pointsValue", &KRVShape::pointsValue, &KRVShape::setPointsValue,
                            &KRVShape::readPointsValue)
            .property("pAt0", &KRVShape::pAt0, &KRVShape::setPAt0)
            .property("pAt1", &KRVShape::pAt1, &KRVShape::setPAt1)
            .property("pAt2", &KRVShape::pAt2, &KRVShape::setPAt2)
            .property("pAt3", &KRVShape::pAt3, &KRVShape::setPAt3)
            .property(
                "fillColor", [](const KRVShape& s) { return KRVFillToVariant(s.fillColor()); },
                [](KRVShape& s, const QVariant& v) { s.setFillColor(KRVFillFromVariant(v)); })
            .property("fillColorValue", &KRVShape::fillColorValue, &KRVShape::setFillColorValue)
            .property("strokeColor", &KRVShape::strokeColor, &KRVShape::setStrokeColor)
            .property("strokeColorValue", &KRVShape::strokeColorValue,
                      &KRVShape::setStrokeColorValue)
            .property("layerItem", &KRVShape::layerItem, &KRVShape::setLayerItem)
            .property("layerName", &KRVShape::layerName, &KRVShape::setLayerName)
            .property("lineWidthItem", &KRVShape::lineWidthItem, &KRVShape::setLineWidthItem)
            .property("dashItem", &KRVShape::dashItem, &KRVShape::setDashItem)
            .property("hatchItem", &KRVShape::hatchItem, &KRVShape::setHatchItem)
            .property("hatchName", &KRVShape::hatchName, &KRVShape::setHatchName)
            .property("shadowValue", &KRVShape::heldShadowValue, &KRVShape::setShadowValue)
            .property("attributes", &KRVShape::attributes, &KRVShape::setAttributes)
            .property("parent", &KRVShape::parentValue, &KRVShape::setParentValue)
            .property("shapeCondition", &KRVShape::shapeCondition, &KRVShape::setShapeCondition)
            .property("gFlags", &KRVShape::gFlags, &KRVShape::setGFlags)
            .property("gFlagsValue", &KRVShape::gFlagsValue, &KRVShape::setGFlagsValue)
            .property("hasShadow", &KRVShape::hasShadow, &KRVShape::setHasShadow)
            .property("canDrawFill", &KRVShape::canDrawFill, &KRVShape::setCanDrawFill)
            .property("canDrawStroke", &KRVShape::canDrawStroke, &KRVShape::setCanDrawStroke)
            .property("drawsLineWidth", &KRVShape::drawsLineWidth, &KRVShape::setDrawsLineWidth)
            .property("drawsDashLine", &KRVShape::drawsDashLine, &KRVShape::setDrawsDashLine)
            .property("drawsHatch", &KRVShape::drawsHatch, &KRVShape::setDrawsHatch)
            .property("isSelected", &KRVShape::isSelected, &KRVShape::setIsSelected)
            .property("visible", &KRVShape::visible, &KRVShape::setVisible)
            .property("editable", &KRVShape::editable, &KRVShape::setEditable)
            .property("canHasShadow", &KRVShape::canHasShadow, &KRVShape::setCanHasShadow)
            .property("ignoreSnap", &KRVShape::ignoreSnap, &KRVShape::setIgnoreSnap)
            .property("isChild", &KRVShape::isChild, &KRVShape::setIsChild)
            .property("lineCapStyle", &KRVShape::lineCapStyle, &KRVShape::setLineCapStyle)
            .property("lineJoinStyle", &KRVShape::lineJoinStyle, &KRVShape::setLineJoinStyle)
            .readOnly("lineStyleNumber", &KRVShape::lineStyleNumber)
            .readOnly("isCurved", &KRVShape::isCurved)
            .readOnly("isArea", &KRVShape::isArea)
            .readOnly("isDimension", &KRVShape::isDimension)
            .property("clipPathName", &KRVShape::clipPathName, &KRVShape::setClipPathName)
            .property("realBounds", &KRVShape::realBounds, &KRVShape::setRealBounds)
            .readOnly("deltaWidth", &KRVShape::deltaWidth)
            .readOnly("deltaHeight", &KRVShape::deltaHeight)
            .readOnly("areaOfShape", &KRVShape::areaOfShape)
            .readOnly("lengthOfShape", &KRVShape::lengthOfShape);
    return table;
}
