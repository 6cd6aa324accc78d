/*
 * Turns one anchor into a strings-file dictionary of four entries and reads such a text back.
 * Reading goes in stages: parse, check that all four entries are there as texts, convert the three
 * points, and build the anchor last. Any failure returns nullptr with a message in error, so no
 * half-filled anchor gets out. KRVCurves stores its list of anchors through this pair.
 */
#include "curves/KRVAnchorText.h"

#include "curves/KRVAnchor.h"
#include "geometry/KRVTextForms.h"
#include "platform/NumberText.h"
#include "platform/PropertyList.h"

#include <QVariantMap>

namespace {

// These names differ from the keyed archive's in KRVAnchor.cpp; the two formats are separate and
// neither reads the other's keys.
const QString curvePKey = QStringLiteral("curveP");
const QString textControl1Key = QStringLiteral("control1");
const QString textControl2Key = QStringLiteral("control2");
const QString textIsBreakKey = QStringLiteral("isBreak");

} // namespace

QString KRVStringFromAnchor(const KRVAnchor& anchor)
{
    // QVariantMap sorts by key, so the order written here has no effect on the order of the
    // entries.
    const QVariantMap entries = {
        {curvePKey, KRVStringFromPoint(anchor.curveToPoint())},
        {textControl1Key, KRVStringFromPoint(anchor.control1Point())},
        {textControl2Key, KRVStringFromPoint(anchor.control2Point())},
        {textIsBreakKey, anchor.isBreak()},
    };
    QString error;
    return pf::PropertyList::writeStringsFile(entries, error);
}

std::shared_ptr<KRVAnchor> KRVAnchorFromString(const QString& text, QString& error)
{
    QString parseError;
    const QVariant parsed = pf::PropertyList::fromOpenStepText(text, parseError);
    if (!parseError.isEmpty()) {
        error = QStringLiteral("an anchor text is no property list: %1").arg(parseError);
        return nullptr;
    }
    if (parsed.typeId() != QMetaType::QVariantMap) {
        error = QStringLiteral("an anchor text is no dictionary");
        return nullptr;
    }
    const QVariantMap entries = parsed.toMap();
    // Every entry is written always, and each is needed: a key spelt otherwise, or a point text
    // a damaged file holds, would put the anchor somewhere it never was or turn its break off.
    for (const QString& key : {curvePKey, textControl1Key, textControl2Key, textIsBreakKey}) {
        const QVariant value = entries.value(key);
        if (!value.isValid()) {
            error = QStringLiteral("the anchor text has no \"%1\"").arg(key);
            return nullptr;
        }
        // The OpenStep form has no number type, so isBreak = 0 arrives as the text "0" and passes
        // this check like the points.
        if (value.typeId() != QMetaType::QString) {
            error = QStringLiteral("the anchor text's \"%1\" is no text").arg(key);
            return nullptr;
        }
    }
    KRVPoint points[3];
    // The order must match the use of points[0], points[1] and points[2] below.
    const QString pointKeys[3] = {curvePKey, textControl1Key, textControl2Key};
    for (int i = 0; i < 3; ++i) {
        const QVariant value = entries.value(pointKeys[i]);
        const std::optional<KRVPoint> point = KRVStoredPointFromString(value.toString());
        if (!point) {
            error = QStringLiteral("the anchor text's \"%1\" is not a point's text of two or "
                                   "three finite numbers")
                        .arg(pointKeys[i]);
            return nullptr;
        }
        points[i] = *point;
    }
    auto anchor = std::make_shared<KRVAnchor>();
    anchor->setCurveToPoint(points[0]);
    anchor->setControl1Point(points[1]);
    anchor->setControl2Point(points[2]);
    anchor->setIsBreak(pf::boolValue(entries.value(textIsBreakKey).toString()));
    // Clears a message left from an earlier call, which would otherwise read as a failure of this
    // one.
    error.clear();
    return anchor;
}
