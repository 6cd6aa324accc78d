#include "resources/KRVKeyedValues.h"

#include "platform/KeyedUnarchiver.h"

std::optional<QString> KRVDecodeString(pf::KeyedUnarchiver& coder, const QString& key,
                                       const QString& what)
{
    const QVariant value = coder.decodeObject(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString) {
        coder.failWithError(QStringLiteral("%1 is not text").arg(what));
        return std::nullopt;
    }
    return value.toString();
}

std::optional<pf::Color> KRVDecodeColor(pf::KeyedUnarchiver& coder, const QString& key,
                                        const QString& what)
{
    const QVariant value = coder.decodeObject(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != qMetaTypeId<pf::Color>()) {
        coder.failWithError(QStringLiteral("%1 is not a colour").arg(what));
        return std::nullopt;
    }
    return value.value<pf::Color>();
}
