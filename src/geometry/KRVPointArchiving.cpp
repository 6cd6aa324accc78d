/*
 * Turns a boxed point into archive bytes and back through the plain archiver. An encoder and a
 * decoder are registered under the point's tag, and both public functions make sure of that before
 * they use the archiver. The decoder checks the list's shape and each number, and reports a
 * failure through the error text, which the reader then wraps in its own message.
 */
#include "geometry/KRVPointArchiving.h"

#include "geometry/KRVValueBoxing.h"
#include "platform/PlainArchiver.h"
#include "platform/PlistNumberKinds.h"

#include <QVariantList>

#include <cmath>

namespace {

const QString pointTag = QStringLiteral("{_KRVPoint=ddd}");

QVariant encodePoint(const QVariant& value)
{
    const KRVPoint p = KRVPointValue(value);
    return QVariantList{p.x, p.y, p.z};
}

QVariant decodePoint(const QVariant& archived, QString& error)
{
    const QVariantList coordinates = archived.toList();
    if (archived.typeId() != QMetaType::QVariantList || coordinates.size() != 3) {
        error = QStringLiteral("a stored point does not hold three coordinates");
        return {};
    }
    double c[3];
    for (int i = 0; i < 3; ++i) {
        if (!pf::isPlistNumber(coordinates[i]) || !std::isfinite(coordinates[i].toDouble())) {
            error = QStringLiteral("coordinate %1 of a stored point is no finite number").arg(i);
            return {};
        }
        c[i] = coordinates[i].toDouble();
    }
    return KRVValueWithPoint({c[0], c[1], c[2]});
}

void registerPointTag()
{
    // The static's initialiser runs on the first call only, so repeated calls do not register the
    // type again.
    static const bool registered = pf::PlainArchiver::registerType(
        QMetaType::fromType<KRVPoint>(), pointTag, encodePoint, decodePoint);
    Q_UNUSED(registered);
}

} // namespace

QByteArray KRVArchivedDataWithPoint(KRVPoint p)
{
    registerPointTag();
    return pf::PlainArchiver::archivedData(KRVValueWithPoint(p));
}

std::optional<KRVPoint> KRVPointFromArchivedData(const QByteArray& data, QString& error)
{
    registerPointTag();
    const QVariant value = pf::PlainArchiver::unarchive(data, error);
    // The error text decides, not the value: an invalid value can also mean an archive of nil,
    // which is a valid answer below.
    if (!error.isEmpty()) {
        error = QStringLiteral("a stored point is unreadable: %1").arg(error);
        return std::nullopt;
    }
    if (!value.isValid())
        return KRVPoint();
    // An archive may hold another type, so the type is checked before the value is unboxed as a
    // point.
    if (value.metaType() != QMetaType::fromType<KRVPoint>()) {
        error = QStringLiteral("a stored point holds a %1 value instead")
                    .arg(QString::fromLatin1(value.typeName()));
        return std::nullopt;
    }
    error.clear();
    return KRVPointValue(value);
}
