/*
 * Translates stroke attributes to and from the plain numbers of the stored forms, with the lookups
 * left to the KRVOutlineResources passed in. The functions keep no state. Reading has an order: a
 * caller first checks KRVIsStoredNumber, then KRVStoredNumberIsNotFound, and only then asks for
 * the colour or item, because these last steps repeat neither check.
 */
#include "curves/KRVOutlineResources.h"

#include "geometry/KRVTolerances.h"
#include "platform/PropertyListValues.h"

#include <cstdint>

namespace {

QVariant notFoundMarker()
{
    return QVariant(quint64(KRVNotFound));
}

QVariant codeNumber(long code)
{
    // Keeps the low byte and reads it as signed: 127 stays 127, while 200 becomes -56.
    return QVariant(int(static_cast<std::int8_t>(static_cast<quint8>(code))));
}

// The stored number as 64 bits whose low bits the narrower reads keep; 0 for anything else.
qint64 storedBits(const QVariant& value)
{
    switch (pf::plistValueKind(value)) {
    case pf::PlistValueKind::Boolean:
        return value.toBool() ? 1 : 0;
    case pf::PlistValueKind::SignedInteger:
        return value.toLongLong();
    case pf::PlistValueKind::UnsignedInteger:
        // The conversion to signed keeps the bit pattern, so the narrower casts of the callers see
        // the same low bits for either kind of integer.
        return static_cast<qint64>(value.toULongLong());
    default:
        return 0;
    }
}

long storedCode(const QVariant& value)
{
    // The same narrowing as in codeNumber, so a written code reads back unchanged; a stored 300
    // gives 44.
    return static_cast<std::int8_t>(static_cast<quint8>(storedBits(value)));
}

} // namespace

QVariant KRVStrokeColorArchiveValue(const std::optional<pf::Color>& color,
                                    const KRVOutlineResources& resources)
{
    if (!color)
        return notFoundMarker();
    return QVariant::fromValue(static_cast<quint16>(resources.indexFromColor(*color)));
}

QVariant KRVLineWidthArchiveValue(const std::shared_ptr<pf::Coding>& item,
                                  const KRVOutlineResources& resources)
{
    return item ? codeNumber(resources.lineWidthCode(*item)) : notFoundMarker();
}

QVariant KRVDashArchiveValue(const std::shared_ptr<pf::Coding>& item,
                             const KRVOutlineResources& resources)
{
    return item ? codeNumber(resources.dashCode(*item)) : notFoundMarker();
}

bool KRVIsStoredNumber(const QVariant& value)
{
    switch (pf::plistValueKind(value)) {
    case pf::PlistValueKind::Boolean:
    case pf::PlistValueKind::SignedInteger:
    case pf::PlistValueKind::UnsignedInteger:
        return true;
    default:
        return false;
    }
}

bool KRVStoredNumberIsNotFound(const QVariant& value)
{
    // The marker 2^63 - 1 has 32 low one bits and so reads as -1. A colour stored as 65535 does
    // not, and goes on to the lookup. A value that is no number counts as 0, hence as present.
    return static_cast<qint32>(static_cast<quint32>(storedBits(value))) == -1;
}

bool KRVStoredBool(const QVariant& value)
{
    return storedBits(value) != 0;
}

std::optional<pf::Color> KRVStrokeColorFromArchiveValue(const QVariant& value,
                                                        const KRVOutlineResources& resources)
{
    // The marker would turn into position 65535 here, which is why absence has to be tested
    // beforehand.
    return resources.colorFromIndex(static_cast<quint16>(storedBits(value)));
}

std::shared_ptr<pf::Coding> KRVLineWidthItemFromArchiveValue(const QVariant& value,
                                                             const KRVOutlineResources& resources)
{
    return resources.lineWidthItemFromSxfCode(storedCode(value));
}

std::shared_ptr<pf::Coding> KRVDashItemFromArchiveValue(const QVariant& value,
                                                        const KRVOutlineResources& resources)
{
    return resources.dashItemFromSxfCode(storedCode(value));
}
