/*
 * Stores the text layout settings of a string shape in the archive record and restores them, with
 * the base shape's entries handled first in both directions. Values are written as the getters
 * return them, without the conversions the scripting properties make. The reader sets a value only
 * when its entry can be read and otherwise keeps the present one.
 */
#include "annotations/KRVShapeWithString.h"

#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap
KRVShapeWithString::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVShape::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("sString_interval"), stringInterval());
    record.insert(QStringLiteral("sString_angle"), stringAngle());
    // The slant stays in radians here: 90 degrees is written as about 1.5708 and goes back to
    // setStringSlant() unconverted.
    record.insert(QStringLiteral("sString_slant"), stringSlant());
    record.insert(QStringLiteral("sString_fontSize"), fontSize());
    record.insert(QStringLiteral("sString_fontName"), fontName());
    record.insert(QStringLiteral("sString_kerning"), kerning());
    record.insert(QStringLiteral("sString_expansion"), expansion());
    return record;
}

void KRVShapeWithString::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                                      KRVGeneralManager& general)
{
    KRVShape::unArchiveShapeFromDictionary(record, general);
    if (const std::optional<double> interval = record.real(QStringLiteral("sString_interval")))
        setStringInterval(*interval);
    if (const std::optional<double> angle = record.real(QStringLiteral("sString_angle")))
        setStringAngle(*angle);
    if (const std::optional<double> slant = record.real(QStringLiteral("sString_slant")))
        setStringSlant(*slant);
    if (const std::optional<double> size = record.real(QStringLiteral("sString_fontSize")))
        setFontSize(*size);
    if (const std::optional<QString> name = record.text(QStringLiteral("sString_fontName")))
        setFontName(*name);
    // Read in single precision, as the scripting setters also hand on kerning and expansion.
    if (const std::optional<float> kerning = record.singleReal(QStringLiteral("sString_kerning")))
        setKerning(*kerning);
    if (const std::optional<float> expansion =
            record.singleReal(QStringLiteral("sString_expansion")))
        setExpansion(*expansion);
}
