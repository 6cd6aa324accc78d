#include "resources/KRVHatchItem.h"

#include "geometry/KRVSinglePrecision.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVHatchPart.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptDescriptor.h"
#include "scripting/KRVScriptErrorTexts.h"
#include "scripting/resources/KRVResourceScripting.h"

#include <cmath>

namespace {

const QString hatchPartsScriptKey = QStringLiteral("hatchValues");
const QString hatchNameScriptKey = QStringLiteral("scriptingHatchName");
const QString hatchKindScriptKey = QStringLiteral("scriptingKind");
const QString hatchSymbolScriptKey = QStringLiteral("scriptingSymbolName");

bool isScriptStepAboveZero(double mm)
{
    return std::isfinite(mm) && mm > 0;
}

} // namespace

KRVScriptReference KRVHatchItem::objectSpecifier() const
{
    return KRVDocumentResourceSpecifier(*this, general(), containerProperty());
}

QVariant KRVHatchItem::scriptingKind() const
{
    return QVariant::fromValue(KRVScriptEnumerated{KRVScriptCodeFromHatchKind(hatchKind())});
}

QVariant KRVHatchItem::scriptingSymbolName() const
{
    return QVariant::fromValue(
        KRVScriptEnumerated{KRVScriptCodeFromHatchSymbolName(symbolName().value_or(QString()))});
}

void KRVHatchItem::setScriptingSymbolName(const QVariant& code)
{
    const auto value = KRVEnumeratedCodeFromValue(code);
    const QString name = value ? KRVHatchSymbolNameFromScriptCode(*value) : QString();
    if (name.isNull()) {
        KRVSetScriptOutOfRange(QStringLiteral("code is out of range"), hatchSymbolScriptKey,
                               KRVScriptTypeInWords(QStringLiteral("hatchSymbol"), QVariant()),
                               value ? QStringLiteral("the code ") +
                                           KRVTextFromFourCharCode(*value).trimmed()
                                     : QStringLiteral("no code"));
        return;
    }
    setSymbolName(name);
    scriptingDidChange();
}

void KRVHatchItem::setScriptingXStep(double mm)
{
    if (!isScriptStepAboveZero(mm)) {
        KRVSetScriptCodeOutOfRange(QStringLiteral("scriptingXStep"),
                                   QStringLiteral("a number above 0"), mm);
        return;
    }
    setXStep(KRVRoundedToFloat(mm));
    scriptingDidChange();
}

void KRVHatchItem::setScriptingYStep(double mm)
{
    if (!isScriptStepAboveZero(mm)) {
        KRVSetScriptCodeOutOfRange(QStringLiteral("scriptingYStep"),
                                   QStringLiteral("a number above 0"), mm);
        return;
    }
    setYStep(KRVRoundedToFloat(mm));
    scriptingDidChange();
}

long KRVHatchItem::scriptingDashCode() const
{
    return KRVScriptingSxfCodeOfDash(general(), dashItem().get());
}

void KRVHatchItem::setScriptingDashCode(long code)
{
    if (auto dash = KRVScriptingDashToSet(general(), code, QStringLiteral("scriptingDashCode"))) {
        setDashItem(dash);
        scriptingDidChange();
    }
}

long KRVHatchItem::scriptingLineWidthCode() const
{
    return KRVScriptingSxfCodeOfLineWidth(general(), lineWidthItem().get());
}

void KRVHatchItem::setScriptingLineWidthCode(long code)
{
    if (auto lineWidth =
            KRVScriptingLineWidthToSet(general(), code, QStringLiteral("scriptingLineWidthCode"))) {
        setLineWidthItem(lineWidth);
        scriptingDidChange();
    }
}

QVariantList KRVHatchItem::hatchValues() const
{
    QVariantList parts;
    for (const PartPointer& part : m_hatchParts)
        parts << pf::objectVariant(part);
    return parts;
}

void KRVHatchItem::setScriptingProperties(const QVariantMap& properties)
{
    const auto kindCode = KRVEnumeratedCodeFromValue(properties.value(hatchKindScriptKey));
    const long kind = kindCode ? KRVHatchKindFromScriptCode(*kindCode) : 1;
    // Only a pattern draws a symbol; until the kind is given, the symbol is not asked for.
    const bool isPattern = properties.contains(hatchKindScriptKey) && kind != 0;
    QStringList required{hatchNameScriptKey, hatchKindScriptKey};
    if (isPattern)
        required << hatchSymbolScriptKey;
    if (!KRVScriptRecordHoldsKeys(*this, properties, required,
                                  isPattern ? QStringLiteral("a pattern hatch") : QString()))
        return;
    setHatchName(properties.value(hatchNameScriptKey).toString());
    setHatchKind(int(kind));
    if (properties.contains(hatchSymbolScriptKey))
        setScriptingSymbolName(properties.value(hatchSymbolScriptKey));
    QVariantMap others = properties;
    others.remove(hatchSymbolScriptKey);
    setValuesForKeysWithDictionary(others);
}

bool KRVHatchItem::answersInvalidIndex(const QString& key) const
{
    return key == hatchPartsScriptKey;
}

std::shared_ptr<pf::KeyValueCoding>
KRVHatchItem::newScriptingObjectOfClass(const QString& className, const QString&, const QVariant&,
                                        const QVariantMap& properties)
{
    if (className != QLatin1String("hatchPart"))
        return nullptr;
    auto part = std::make_shared<KRVHatchPart>();
    part->setHatch(std::static_pointer_cast<KRVHatchItem>(shared_from_this()));
    part->setScriptingProperties(properties);
    return part;
}

void KRVHatchItem::insertValue(const QVariant& value, const QString& key)
{
    insertValueAtIndex(value, long(m_hatchParts.size()), key);
}

void KRVHatchItem::insertValueAtIndex(const QVariant& value, long index, const QString& key)
{
    const auto part = pf::objectFromVariant<KRVHatchPart>(value);
    if (key != hatchPartsScriptKey || !part)
        return;
    if (index < 0 || index > long(m_hatchParts.size())) {
        KRVSetScriptIndexOutOfList(index, key);
        return;
    }
    part->setHatch(std::static_pointer_cast<KRVHatchItem>(shared_from_this()));
    m_hatchParts.insert(m_hatchParts.begin() + index, part);
    scriptingDidChange();
}

void KRVHatchItem::removeValueAtIndex(long index, const QString& key)
{
    if (key != hatchPartsScriptKey)
        return;
    if (index < 0 || index >= long(m_hatchParts.size())) {
        KRVSetScriptIndexOutOfList(index, key);
        return;
    }
    removeHatchPartAtIndex(unsigned(index));
    // The editor shows the current part: it must stay within the list.
    if (m_currentHatchPartIndex >= m_hatchParts.size())
        m_currentHatchPartIndex = m_hatchParts.empty() ? 0 : unsigned(m_hatchParts.size() - 1);
    scriptingDidChange();
}

void KRVHatchItem::scriptingDidChange()
{
    doChangeValue();
    // Shapes keep the lines of their hatch until they hear of a change.
    pf::NotificationCenter::defaultCenter().post(KRVHatchItemPropetiesDidChangeNotification,
                                                 pf::ObjectId(this));
    KRVResourceScriptingDidChange(general());
}

pf::PropertyTableOf<KRVHatchItem>&
KRVHatchItem::withScriptingProperties(pf::PropertyTableOf<KRVHatchItem>&& table)
{
    // A pattern value through its model setter, narrowed to single precision.
    const auto narrowed = [](void (KRVHatchItem::*setter)(double)) {
        return [setter](KRVHatchItem& hatch, double value) {
            (hatch.*setter)(KRVRoundedToFloat(value));
            hatch.scriptingDidChange();
        };
    };
    const auto widened = [](double (KRVHatchItem::*getter)() const) {
        return [getter](const KRVHatchItem& hatch) { return KRVRoundedToFloat((hatch.*getter)()); };
    };
    table
        .property("scriptingHatchName", &KRVHatchItem::hatchName,
                  [](KRVHatchItem&, const QString&) {})
        .property("scriptingKind", &KRVHatchItem::scriptingKind,
                  [](KRVHatchItem&, const QVariant&) {})
        .property("scriptingSymbolName", &KRVHatchItem::scriptingSymbolName,
                  &KRVHatchItem::setScriptingSymbolName)
        .property(
            "xOffset", [](const KRVHatchItem& hatch) { return double(hatch.patternOrigin_x()); },
            narrowed(&KRVHatchItem::setPatternOrigin_x))
        .property(
            "yOffset", [](const KRVHatchItem& hatch) { return double(hatch.patternOrigin_y()); },
            narrowed(&KRVHatchItem::setPatternOrigin_y))
        .property("scriptingXAngle", widened(&KRVHatchItem::xAngle),
                  narrowed(&KRVHatchItem::setXAngle))
        .property("scriptingXStep", widened(&KRVHatchItem::xStep), &KRVHatchItem::setScriptingXStep)
        .property("scriptingYAngle", widened(&KRVHatchItem::yAngle),
                  narrowed(&KRVHatchItem::setYAngle))
        .property("scriptingYStep", widened(&KRVHatchItem::yStep), &KRVHatchItem::setScriptingYStep)
        .property("scriptingXMarkerScale", widened(&KRVHatchItem::markerXScale),
                  narrowed(&KRVHatchItem::setMarkerXScale))
        .property("scriptingYMarkerScale", widened(&KRVHatchItem::markerYScale),
                  narrowed(&KRVHatchItem::setMarkerYScale))
        .property("scriptingMarkerAngle", widened(&KRVHatchItem::markerAngle),
                  narrowed(&KRVHatchItem::setMarkerAngle))
        .property("scriptingStrokeColor", &KRVHatchItem::patternColor,
                  [](KRVHatchItem& hatch, const pf::Color& color) {
                      hatch.setPatternColor(color);
                      hatch.scriptingDidChange();
                  })
        .property("scriptingDashCode", &KRVHatchItem::scriptingDashCode,
                  &KRVHatchItem::setScriptingDashCode)
        .property("scriptingLineWidthCode", &KRVHatchItem::scriptingLineWidthCode,
                  &KRVHatchItem::setScriptingLineWidthCode)
        .readOnly("hatchValues", &KRVHatchItem::hatchValues);
    return table;
}
