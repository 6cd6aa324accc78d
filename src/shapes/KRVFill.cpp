/*
 * Converts a shape's fill to and from the QVariant used by key-value coding.
 */
#include "shapes/KRVFill.h"

#include "resources/KRVGradient.h"

QVariant KRVFillToVariant(const KRVFill& fill)
{
    if (const auto* color = std::get_if<pf::Color>(&fill))
        return QVariant::fromValue(*color);
    if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill))
        return pf::objectVariant(*gradient);
    return QVariant();
}

KRVFill KRVFillFromVariant(const QVariant& value)
{
    // The type is compared exactly, because value() would answer a default colour for a variant
    // that holds something else.
    if (value.metaType() == QMetaType::fromType<pf::Color>())
        return value.value<pf::Color>();
    if (std::shared_ptr<KRVGradient> gradient = pf::objectFromVariant<KRVGradient>(value))
        return gradient;
    return {};
}
