#include "resources/KRVHatchItem.h"

KRVHatchItem::KRVHatchItem() = default;

KRVHatchItem::~KRVHatchItem() = default;

QList<std::shared_ptr<KRVStrokePath>> KRVHatchItem::hatchPathInRect(NSRect, const KRVShape*) const
{
    return {};
}

QString KRVHatchItem::classNameForCoder() const
{
    return QStringLiteral("KRVHatchItem");
}

QStringList KRVHatchItem::classHierarchyForCoder() const
{
    return {classNameForCoder(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

void KRVHatchItem::encodeWithCoder(pf::KeyedArchiver&) const {}

void KRVHatchItem::initWithCoder(pf::KeyedUnarchiver&) {}

const pf::PropertyTable& KRVHatchItem::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVHatchItem>(KRVScriptingObject::staticPropertyTable());
    return table;
}
