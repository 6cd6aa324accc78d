#include "shapes/KRVShape.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVClassNameWords.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShadowValue.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>

// The keyed form of the base shape. Resource items, the section and the group are written
// as conditional objects: the document's managers write them unconditionally, so a shape
// read back refers to the document's own items, not to copies. Subclasses write their own
// keys after these.
//
// Two keys go beyond the base form that documents have always held: "fillGradient" (the
// gradient's data, written in place of "fillColor" when the fill is a gradient) and
// "shadowValue" (the shadow's array form). Without them a gradient fill and the shadow's
// offset, blur, colour and type were lost on every save. A file without them reads as
// before: no fill, and the default shadow when it is first asked for.

namespace {

// Groups nest no deeper than this in any drawing a person makes.
constexpr unsigned long maximumOwnerDepth = 1u << 16;

// x, y and z of points 0 to 3 as little-endian doubles.
constexpr qsizetype shapeCodingCoordinates = 4 * 3;
constexpr qsizetype shapeCodingPointBytes = shapeCodingCoordinates * qsizetype(sizeof(double));
static_assert(shapeCodingPointBytes == 96);

} // namespace

QStringList KRVShape::classHierarchyForCoder() const
{
    // Classes that derive from another shape class answer their own chain.
    return {classNameForCoder(), QStringLiteral("KRVShape"), QStringLiteral("KRVScriptingObject"),
            QStringLiteral("NSObject")};
}

void KRVShape::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeObject(classNameForCoder(), QStringLiteral("class"));

    QByteArray points(shapeCodingPointBytes, Qt::Uninitialized);
    char* out = points.data();
    for (const KRVPoint& p : m_p) {
        for (const double coordinate : {p.x, p.y, p.z}) {
            qToLittleEndian(coordinate, out);
            out += sizeof(double);
        }
    }
    coder.encodeBytes(points, QStringLiteral("points"));

    // A child reaches its section and layer through its owner.
    if (!isChild()) {
        if (const std::shared_ptr<KRVSectionItem> section = m_sectionItem.lock())
            coder.encodeConditionalObject(section, QStringLiteral("section"));
        if (m_layerItem)
            coder.encodeConditionalObject(m_layerItem, QStringLiteral("layerItem"));
    }
    // The key's name is historical: it holds the item, not its code.
    coder.encodeConditionalObject(m_lineWidthItem, QStringLiteral("lineWidthCode"));
    // A member names the layer of its own it goes back to when ungrouped, if it keeps one.
    if (const QString name = isChild() ? m_layerName : layerName(); !name.isNull())
        coder.encodeObject(name, QStringLiteral("layerName"));
    if (m_dashItem)
        coder.encodeConditionalObject(m_dashItem, QStringLiteral("dashCode"));
    if (m_hatchItem)
        coder.encodeConditionalObject(m_hatchItem, QStringLiteral("hatchName"));
    if (const std::shared_ptr<KRVShape> parent = parents())
        coder.encodeConditionalObject(parent, QStringLiteral("parent"));
    else if (const std::shared_ptr<KRVPartItem> item = partItemParent())
        coder.encodeConditionalObject(item, QStringLiteral("parent"));
    if (const auto* color = std::get_if<pf::Color>(&m_fillColor))
        coder.encodeObject(QVariant::fromValue(*color), QStringLiteral("fillColor"));
    if (m_strokeColor)
        coder.encodeObject(QVariant::fromValue(*m_strokeColor), QStringLiteral("strokeColor"));
    coder.encodeInt32(static_cast<qint32>(m_gFlags), QStringLiteral("gFlags"));

    if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&m_fillColor);
        gradient && *gradient)
        coder.encodeBytes((*gradient)->gradientData(), QStringLiteral("fillGradient"));
    if (m_shadowValue)
        coder.encodeObject(QVariant(m_shadowValue->arrayOfArchiveShadowValue()),
                           QStringLiteral("shadowValue"));
}

bool KRVShape::archiveHoldsFlagWord(const pf::KeyedUnarchiver& coder)
{
    return coder.containsValueForKey(QStringLiteral("gFlags"));
}

// Fields are stored directly: reading registers no undo and redraws nothing. Subclasses make
// the bounds once their own keys are read. A missing "gFlags" leaves the word 0.
//
// "points" is outside input, always written whole: a block missing, of another length than
// the four points, or holding a coordinate that is no finite number marks the archive as bad
// and leaves the points at the origin.
void KRVShape::initWithCoder(pf::KeyedUnarchiver& coder)
{
    // The starting values of a new shape, except that there is no stroke colour unless the
    // archive gives one.
    m_p = {};
    m_fillColor = std::monostate();
    m_shadowValue.reset();
    m_condition = KRVShapeConditionNormal;

    // "class" names the class the archive's class record already chose; it is not read.

    // The line width item's key is written always, as none where the shape has no item.
    const bool stored = KRVDecodeNeededKeys(
        coder, *this, {QStringLiteral("points"), QStringLiteral("lineWidthCode")});
    const QByteArray points = coder.decodeBytes(QStringLiteral("points"));
    if (!stored) {
        // Named as missing; the points stay at the origin.
    } else if (points.size() != shapeCodingPointBytes) {
        coder.failWithError(
            QStringLiteral("the points of %1 are %2 bytes, not the %3 bytes of four points")
                .arg(KRVClassNameWithArticle(classNameForCoder()))
                .arg(points.size())
                .arg(shapeCodingPointBytes));
    } else {
        std::array<double, shapeCodingCoordinates> coordinates{};
        const qsizetype stored = points.size() / qsizetype(sizeof(double));
        for (qsizetype i = 0; i < stored; ++i)
            coordinates[std::size_t(i)] =
                qFromLittleEndian<double>(points.constData() + i * qsizetype(sizeof(double)));
        if (std::all_of(coordinates.begin(), coordinates.end(),
                        [](double c) { return std::isfinite(c); })) {
            for (std::size_t i = 0; i < m_p.size(); ++i)
                m_p[i] =
                    KRVPoint{coordinates[3 * i], coordinates[3 * i + 1], coordinates[3 * i + 2]};
        } else {
            coder.failWithError(
                QStringLiteral("the points of %1 hold a coordinate that is no finite number")
                    .arg(KRVClassNameWithArticle(classNameForCoder())));
        }
    }

    m_gFlags = static_cast<quint32>(coder.decodeInt32(QStringLiteral("gFlags")));

    // A missing object key reads as none.
    m_sectionItem = coder.decodeObjectOfClass<KRVSectionItem>(QStringLiteral("section"));
    m_layerItem = coder.decodeObjectOfClass<KRVLayerItem>(QStringLiteral("layerItem"));
    m_layerName = KRVDecodeString(coder, QStringLiteral("layerName"),
                                  QStringLiteral("the layer name of a shape"))
                      .value_or(QString());

    m_lineWidthItem = coder.decodeObjectOfClass<KRVLineWidthItem>(QStringLiteral("lineWidthCode"));
    m_dashItem = coder.decodeObjectOfClass<KRVDashItem>(QStringLiteral("dashCode"));
    m_hatchItem = coder.decodeObjectOfClass<KRVHatchItem>(QStringLiteral("hatchName"));
    // The owner is a group or a part definition.
    m_parent.reset();
    m_partItemParent.reset();
    const QVariant parent = coder.decodeObject(QStringLiteral("parent"));
    if (const auto item = pf::objectFromVariant<KRVPartItem>(parent))
        m_partItemParent = item;
    else if (parent.isValid())
        m_parent = coder.objectOfClass<KRVShape>(parent, QStringLiteral("parent"));
    // Owners that lead back to the shape would send every walk up them (to the section, to
    // the layer) round for ever. The link that closes such a ring is the last one read, so
    // it is the one refused. The count only stops a ring made some other way.
    unsigned long owners = 0;
    for (std::shared_ptr<KRVShape> up = parents(); up; up = up->parents()) {
        if (up.get() == this || ++owners > maximumOwnerDepth) {
            coder.failWithError(
                QStringLiteral("a %1 is among its own owners").arg(classNameForCoder()));
            m_parent.reset();
            break;
        }
    }
    if (const std::optional<pf::Color> fill = KRVDecodeColor(
            coder, QStringLiteral("fillColor"), QStringLiteral("the fill colour of a shape")))
        m_fillColor = *fill;
    m_strokeColor = KRVDecodeColor(coder, QStringLiteral("strokeColor"),
                                   QStringLiteral("the stroke colour of a shape"));

    // A plain colour is what the form has always held; a gradient beside one is not used.
    if (std::holds_alternative<std::monostate>(m_fillColor) &&
        coder.containsValueForKey(QStringLiteral("fillGradient")))
        m_fillColor =
            KRVGradient::gradientFromData(coder.decodeBytes(QStringLiteral("fillGradient")));
    const QVariant shadow = coder.decodeObject(QStringLiteral("shadowValue"));
    if (shadow.typeId() == QMetaType::QVariantList)
        m_shadowValue =
            KRVShadowValue::unArchiveShadowValueFromArray(shadow.toList(), sharedShape());
    else if (shadow.isValid())
        coder.failWithError(QStringLiteral("the shadow of a shape is no array"));
}
