/*
 * Keeps one process-wide table from names to conversions and answers lookups from it. The table is
 * static rather than part of the object, so constructing an object only fills in the short names,
 * and the static methods need no instance. A lookup tries the table first and then takes the name
 * for a class name.
 */
#include "ui/controls/KRVValueTransformer.h"

#include "ui/controls/KRVValueConversion.h"

#include <QHash>

namespace {

QHash<QString, std::shared_ptr<const KRVValueConversion>>& registeredConversions()
{
    static QHash<QString, std::shared_ptr<const KRVValueConversion>> conversions;
    return conversions;
}

std::unique_ptr<KRVValueTransformer>& sharedTransformer()
{
    static std::unique_ptr<KRVValueTransformer> transformer;
    return transformer;
}

} // namespace

KRVValueTransformer::KRVValueTransformer()
{
    // The class name cannot be derived from the short one by a fixed suffix: KRVLocalizedString
    // maps to a name without "Value".
    static const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"KRVDotToMM", u"KRVDotToMMValueTransformer"},
        {u"KRVDotToCM", u"KRVDotToCMValueTransformer"},
        {u"KRVSizeToString", u"KRVSizeToStringValueTransformer"},
        {u"KRVNSOrientationToString", u"KRVNSOrientationToStringValueTransformer"},
        {u"KRVBoolToVisibleImage", u"KRVBoolToVisibleImageValueTransformer"},
        {u"KRVBoolToSnapImage", u"KRVBoolToSnapImageValueTransformer"},
        {u"KRVBoolToEditableImage", u"KRVBoolToEditableImageValueTransformer"},
        {u"KRVColorToImage", u"KRVColorToImageValueTransformer"},
        {u"KRVNumberFormatterToString", u"KRVNumberFormatterToStringValueTransformer"},
        {u"KRVLocalizedString", u"KRVLocalizedStringTransformer"},
    };
    for (const auto& [name, className] : names)
        setValueTransformer(KRVValueConversion::conversionOfClass(QString::fromUtf16(className)),
                            QString::fromUtf16(name));
}

void KRVValueTransformer::makeShared()
{
    // The constructor runs again here, so the ten short names are registered afresh, while other
    // names in the table stay.
    sharedTransformer() = std::make_unique<KRVValueTransformer>();
}

void KRVValueTransformer::setValueTransformer(std::shared_ptr<const KRVValueConversion> conversion,
                                              const QString& name)
{
    // A null conversion unregisters the name, after which a lookup falls back to the class of that
    // name.
    if (conversion)
        registeredConversions().insert(name, std::move(conversion));
    else
        registeredConversions().remove(name);
}

std::shared_ptr<const KRVValueConversion>
KRVValueTransformer::valueTransformerForName(const QString& name)
{
    const auto& conversions = registeredConversions();
    const auto found = conversions.constFind(name);
    if (found != conversions.constEnd())
        return *found;
    return KRVValueConversion::conversionOfClass(name);
}
