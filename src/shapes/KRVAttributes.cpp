/*
 * Implements an attribute record with an empty stored form, so writing one and reading it back
 * yields a null pointer that callers must expect.
 */
#include "shapes/KRVAttributes.h"

KRVAttributes::KRVAttributes() = default;

KRVAttributes::~KRVAttributes() = default;

QVariant KRVAttributes::arrayOfArchiveAttributes() const
{
    return QVariant();
}

std::shared_ptr<KRVAttributes> KRVAttributes::unArchiveAttributesFromArray(const QVariant&,
                                                                           const KRVShape*)
{
    return nullptr;
}

const pf::PropertyTable& KRVAttributes::staticPropertyTable()
{
    // Built once, on the first call, on top of the inherited table.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVAttributes>(KeyValueCoding::staticPropertyTable());
    return table;
}
