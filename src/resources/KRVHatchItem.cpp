#include "resources/KRVHatchItem.h"

KRVHatchItem::KRVHatchItem() = default;

KRVHatchItem::~KRVHatchItem() = default;

QList<std::shared_ptr<KRVStrokePath>> KRVHatchItem::hatchPathInRect(NSRect, const KRVShape*) const
{
    return {};
}

QStringList KRVHatchItem::keysForStoreProperties()
{
    return {QStringLiteral("hatchName"),
            QStringLiteral("hatchParts"),
            QStringLiteral("hatchKind"),
            QStringLiteral("symbolName"),
            QStringLiteral("patternOriginValue"),
            QStringLiteral("xAngle"),
            QStringLiteral("xStep"),
            QStringLiteral("yAngle"),
            QStringLiteral("yStep"),
            QStringLiteral("markerXScale"),
            QStringLiteral("markerYScale"),
            QStringLiteral("markerAngle"),
            QStringLiteral("patternColorValue"),
            QStringLiteral("dashItem"),
            QStringLiteral("lineWidthItem")};
}

QStringList KRVHatchItem::keysForCopyProperties()
{
    return {QStringLiteral("hatchName"),     QStringLiteral("hatchParts"),
            QStringLiteral("hatchKind"),     QStringLiteral("symbolName"),
            QStringLiteral("patternOrigin"), QStringLiteral("xAngle"),
            QStringLiteral("xStep"),         QStringLiteral("yAngle"),
            QStringLiteral("yStep"),         QStringLiteral("markerXScale"),
            QStringLiteral("markerYScale"),  QStringLiteral("markerAngle"),
            QStringLiteral("patternColor"),  QStringLiteral("dashItem"),
            QStringLiteral("lineWidthItem"), QStringLiteral("manager")};
}

QStringList KRVHatchItem::keysForEditProperties()
{
    return {QStringLiteral("hatchName"),     QStringLiteral("hatchParts"),
            QStringLiteral("hatchKind"),     QStringLiteral("symbol"),
            QStringLiteral("patternOrigin"), QStringLiteral("xAngle"),
            QStringLiteral("xStep"),         QStringLiteral("yAngle"),
            QStringLiteral("yStep"),         QStringLiteral("markerXScale"),
            QStringLiteral("markerYScale"),  QStringLiteral("markerAngle"),
            QStringLiteral("patternColor"),  QStringLiteral("dashItem"),
            QStringLiteral("lineWidthItem")};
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
