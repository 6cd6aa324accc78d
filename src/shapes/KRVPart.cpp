#include "shapes/KRVPart.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVPartItem.h"

#include <algorithm>
#include <cmath>

namespace {

// What a part draws by itself: none of fill, line width, dash, hatch or shadow.
constexpr quint32 partFlagMask =
    ~(KRVShape::canDrawFillFlag | KRVShape::drawsLineWidthFlag | KRVShape::drawsDashLineFlag |
      KRVShape::drawsHatchFlag | KRVShape::canHasShadowFlag);
static_assert(partFlagMask == 0x45ffffffu);

const QString partItemCodingKey = QStringLiteral("part_item");
const QString partXPositionCodingKey = QStringLiteral("part_x_position");
const QString partYPositionCodingKey = QStringLiteral("part_y_position");
const QString partAngleCodingKey = QStringLiteral("part_angle");
const QString partXRatioCodingKey = QStringLiteral("part_x_ratio");
// The capital P is what documents have always held.
const QString partYRatioCodingKey = QStringLiteral("Part_y_ratio");

bool partUndoIsReplaying(const pf::UndoManager* manager)
{
    return manager && (manager->isUndoing() || manager->isRedoing());
}

// The ratio a side of the placed bounds gives, or the old one when the definition's side is
// 0 (no length to divide by) or the quotient is no finite number.
float partRatioOfSide(double placedLength, double itemLength, float old)
{
    if (!(itemLength > 0))
        return old;
    const auto ratio = static_cast<float>(placedLength / itemLength);
    return std::isfinite(ratio) ? ratio : old;
}

} // namespace

KRVPart::KRVPart()
{
    setGFlags(gFlags() & partFlagMask);
}

KRVPart::~KRVPart()
{
    if (m_item)
        m_item->removePlacement(this);
}

void KRVPart::placeItem(std::shared_ptr<KRVPartItem> item)
{
    if (m_item)
        m_item->removePlacement(this);
    m_item = std::move(item);
    if (m_item)
        m_item->addPlacement(this);
}

std::shared_ptr<KRVShape> KRVPart::makeShapeOfSameClass() const
{
    return std::make_shared<KRVPart>();
}

QStringList KRVPart::keysForStoreProperties()
{
    return {QStringLiteral("partItem"), QStringLiteral("position_x"), QStringLiteral("position_y"),
            QStringLiteral("angle"),    QStringLiteral("ratio_x"),    QStringLiteral("ratio_y")};
}

QStringList KRVPart::keysForCopyProperties()
{
    return keysForStoreProperties();
}

QStringList KRVPart::keysForEditProperties()
{
    return keysForStoreProperties();
}

void KRVPart::refreshIfReplaying()
{
    if (partUndoIsReplaying(undoManager())) {
        makeRealBounds();
        didChangeBounds();
    }
}

void KRVPart::setPartItem(std::shared_ptr<KRVPartItem> item)
{
    if (item != m_item) {
        registerUndo(
            [old = m_item](KRVShape& shape) { static_cast<KRVPart&>(shape).setPartItem(old); });
        placeItem(std::move(item));
        // The placement maps the definition's bounds: those of the old one no longer hold.
        clearCacheTransform();
        clearCacheValue();
    }
    refreshIfReplaying();
}

template <class T> void KRVPart::setValueWithUndo(T& field, T value, void (KRVPart::*setter)(T))
{
    if (!std::isfinite(value)) {
        qWarning("KRVPart: a placement value that is no finite number, ignoring call");
        return;
    }
    if (value != field)
        registerUndo([setter, old = field](KRVShape& shape) {
            (static_cast<KRVPart&>(shape).*setter)(old);
        });
    field = value;
    refreshIfReplaying();
}

void KRVPart::setPosition_x(double x)
{
    setValueWithUndo(m_positionX, x, &KRVPart::setPosition_x);
}

void KRVPart::setPosition_y(double y)
{
    setValueWithUndo(m_positionY, y, &KRVPart::setPosition_y);
}

void KRVPart::setAngle(double degrees)
{
    setValueWithUndo(m_angle, degrees, &KRVPart::setAngle);
}

void KRVPart::setRatio_x(float ratio)
{
    setValueWithUndo(m_ratioX, ratio, &KRVPart::setRatio_x);
}

void KRVPart::setRatio_y(float ratio)
{
    setValueWithUndo(m_ratioY, ratio, &KRVPart::setRatio_y);
}

QString KRVPart::itemName() const
{
    return m_item ? m_item->partName() : QString();
}

bool KRVPart::hasPartItem(const std::shared_ptr<KRVPartItem>& item) const
{
    return hasPartItem(item.get());
}

bool KRVPart::hasPartItem(const KRVPartItem* item) const
{
    if (!item || !m_item)
        return false;
    return item == m_item.get() || m_item->hasPartItem(item);
}

void KRVPart::checkUsedColorAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const
{
    KRVShape::checkUsedColorAtGeneral(general, dictionary);
    if (m_item)
        m_item->checkUsedColorHasPartInShapesAtGeneral(general, dictionary);
}

KRVRect KRVPart::itemBounds() const
{
    return m_item ? m_item->realBoundsOfPartItem() : KRVRect();
}

// Each step applies to the results of the one before: to the origin, scale, turn, place.
void KRVPart::refreshTransform()
{
    const KRVRect bounds = itemBounds();
    pf::AffineTransform regular;
    regular.translateXBy(-bounds.origin.x, -bounds.origin.y);
    pf::AffineTransform step;
    step.scaleXBy(m_ratioX, m_ratioY);
    regular.appendTransform(step);
    step = pf::AffineTransform();
    step.rotateByDegrees(m_angle);
    regular.appendTransform(step);
    step = pf::AffineTransform();
    step.translateXBy(m_positionX, m_positionY);
    regular.appendTransform(step);
    m_regularTransform = regular;

    // A flat placement (a ratio of 0) maps the definition onto a line: no way back.
    const double determinant = regular.determinant();
    m_invertTransform.reset();
    if (determinant != 0 && std::isfinite(determinant)) {
        pf::AffineTransform inverse = regular;
        if (inverse.invert())
            m_invertTransform = inverse;
    }
}

const pf::AffineTransform& KRVPart::regularTransform()
{
    if (!m_regularTransform)
        refreshTransform();
    return *m_regularTransform;
}

const std::optional<pf::AffineTransform>& KRVPart::invertTransform()
{
    if (!m_regularTransform)
        refreshTransform();
    return m_invertTransform;
}

void KRVPart::setRegularTransform(std::optional<pf::AffineTransform> transform)
{
    m_regularTransform = std::move(transform);
}

void KRVPart::setInvertTransform(std::optional<pf::AffineTransform> transform)
{
    m_invertTransform = std::move(transform);
}

void KRVPart::clearCacheTransform()
{
    m_regularTransform.reset();
    m_invertTransform.reset();
}

void KRVPart::conversionPartValuesToPoints()
{
    const KRVRect bounds = itemBounds();
    const double width = bounds.size.width * double(m_ratioX);
    const double height = bounds.size.height * double(m_ratioY);
    const KRVPoint p0{m_positionX, m_positionY, 0};
    const KRVPoint p1 = KRVPointAtDistanceAndAngle(width, m_angle, p0);
    const KRVPoint p2 = KRVPointAtDistanceAndAngle(height, KRVNormalizeAngle(m_angle + 90), p0);
    setPAt0(p0);
    setPAt1(p1);
    setPAt2(p2);
    setPAt3(KRVPoint{p1.x + p2.x - p0.x, p1.y + p2.y - p0.y, 0});
}

// A placement and its mirror image differ in the sign of one ratio: the corners give the
// ratios' sizes, and the angle only once the signs are known, so the signs come from the
// values before and the map. A map that keeps the corners' turning order keeps both signs; a
// mirror changes one, whichever leaves the angle nearer to what it was: mirrored across a
// line square to the part's x axis, the x ratio; across one along it, the y ratio. Read from
// the corners alone, a mirror came back as a turn.
void KRVPart::conversionPointsToPartValues(bool mirrored)
{
    const KRVRect bounds = itemBounds();
    const KRVPoint p0 = pAt0();
    const KRVPoint p1 = pAt1();
    const KRVPoint p2 = pAt2();
    const double width = KRVDistanceBetweenPoints(p0, p1);
    const double height = KRVDistanceBetweenPoints(p0, p2);
    m_positionX = p0.x;
    m_positionY = p0.y;
    // The angle that gives the corners with ratios of those signs. Corners that coincide have
    // no direction: the other side gives it, or it stays.
    const double oldAngle = m_angle;
    const auto angleWithSigns = [&](bool xNegative, bool yNegative) {
        if (width > 0)
            return xNegative ? KRVNormalizeAngle(KRVAngleOfLine(p0, p1) + 180)
                             : KRVAngleOfLine(p0, p1);
        if (height > 0)
            return KRVNormalizeAngle(KRVAngleOfLine(p0, p2) + (yNegative ? 90 : -90));
        return oldAngle;
    };
    bool xNegative = std::signbit(m_ratioX);
    bool yNegative = std::signbit(m_ratioY);
    if (mirrored) {
        const double xFlipped = angleWithSigns(!xNegative, yNegative);
        const double yFlipped = angleWithSigns(xNegative, !yNegative);
        const auto turnFromOld = [oldAngle](double angle) {
            const double turn = KRVNormalizeAngle(angle - oldAngle);
            return std::min(turn, 360 - turn);
        };
        if (turnFromOld(xFlipped) <= turnFromOld(yFlipped))
            xNegative = !xNegative;
        else
            yNegative = !yNegative;
    }
    m_angle = angleWithSigns(xNegative, yNegative);
    const float ratioX = partRatioOfSide(width, bounds.size.width, std::abs(m_ratioX));
    const float ratioY = partRatioOfSide(height, bounds.size.height, std::abs(m_ratioY));
    m_ratioX = xNegative ? -ratioX : ratioX;
    m_ratioY = yNegative ? -ratioY : ratioY;
}

void KRVPart::setFillColor(KRVFill) {}

void KRVPart::setHatchItem(std::shared_ptr<KRVHatchItem>) {}

void KRVPart::makeRealBounds()
{
    conversionPartValuesToPoints();
    setRealBounds(KRVBoundsOfPoints(p().data(), 4));
    clearCacheTransform();
    clearCacheValue();
}

void KRVPart::moveBySize(KRVSize delta)
{
    registerUndo(geometryRestore());
    m_positionX += delta.width;
    m_positionY += delta.height;
    makeRealBounds();
    didChangeBounds();
}

// Undo puts the values back rather than mapping through the inverse, which a flattening map
// does not have.
void KRVPart::transformate(const pf::AffineTransform& transform, unsigned long)
{
    registerGeometryRestore();
    conversionPartValuesToPoints();
    usingTransformToP(transform);
    conversionPointsToPartValues(transform.determinant() < 0);
    makeRealBounds();
    didChangeBounds();
}

KRVShape::GeometryRestore KRVPart::geometryRestore() const
{
    return [values = placement()](KRVShape& shape) {
        static_cast<KRVPart&>(shape).restorePlacement(values);
    };
}

void KRVPart::restorePlacement(const Placement& values)
{
    registerGeometryRestore();
    m_positionX = values.positionX;
    m_positionY = values.positionY;
    m_angle = values.angle;
    m_ratioX = values.ratioX;
    m_ratioY = values.ratioY;
    makeRealBounds();
    didChangeBounds();
}

std::shared_ptr<KRVShape> KRVPart::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVShape::copy();
    if (auto* part = dynamic_cast<KRVPart*>(shape.get())) {
        part->applyProperties(keysForCopyProperties(), *this);
        part->makeRealBounds();
    }
    return shape;
}

void KRVPart::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVShape::encodeWithCoder(coder);
    coder.encodeConditionalObject(m_item, partItemCodingKey);
    coder.encodeDouble(m_positionX, partXPositionCodingKey);
    coder.encodeDouble(m_positionY, partYPositionCodingKey);
    coder.encodeDouble(m_angle, partAngleCodingKey);
    coder.encodeDouble(m_ratioX, partXRatioCodingKey);
    coder.encodeDouble(m_ratioY, partYRatioCodingKey);
}

// A placement value that is no finite number marks the archive as bad and keeps the starting
// value; a missing ratio stays 1. The flag word comes back as saved.
void KRVPart::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVShape::initWithCoder(coder);
    const auto decodeFinite = [&](const QString& key, auto& field) {
        if (!coder.containsValueForKey(key))
            return;
        const double value = coder.decodeDouble(key);
        using Field = std::remove_reference_t<decltype(field)>;
        if (std::isfinite(value) && std::isfinite(static_cast<Field>(value)))
            field = static_cast<Field>(value);
        else
            coder.failWithError(QStringLiteral("the %1 of a part is no finite number").arg(key));
    };
    // The item's key is written always, as none where the part places no item.
    KRVDecodeNeededKeys(coder, *this,
                        {partXPositionCodingKey, partYPositionCodingKey, partAngleCodingKey,
                         partXRatioCodingKey, partYRatioCodingKey, partItemCodingKey});
    placeItem(coder.decodeObjectOfClass<KRVPartItem>(partItemCodingKey));
    decodeFinite(partXPositionCodingKey, m_positionX);
    decodeFinite(partYPositionCodingKey, m_positionY);
    decodeFinite(partAngleCodingKey, m_angle);
    decodeFinite(partXRatioCodingKey, m_ratioX);
    decodeFinite(partYRatioCodingKey, m_ratioY);
    makeRealBounds();
}

const pf::PropertyTable& KRVPart::staticPropertyTable()
{
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<KRVPart>(KRVShape::staticPropertyTable()))
            .property("partItem", &KRVPart::partItem, &KRVPart::setPartItem)
            .property("position_x", &KRVPart::position_x, &KRVPart::setPosition_x)
            .property("position_y", &KRVPart::position_y, &KRVPart::setPosition_y)
            .property("angle", &KRVPart::angle, &KRVPart::setAngle)
            .property("ratio_x", &KRVPart::ratio_x, &KRVPart::setRatio_x)
            .property("ratio_y", &KRVPart::ratio_y, &KRVPart::setRatio_y)
            .readOnly("itemName", &KRVPart::itemName);
    return table;
}

void KRVPart::checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary)
{
    if (!isChild())
        general.checkUsedLayer(layerItem().get(), dictionary);
    if (m_item)
        m_item->checkHasPartInShapesAtGeneral(general, dictionary);
}
