#include "shapes/KRVGroup.h"

#include "platform/NumberText.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVGroup::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVShape::dictionaryOfArchiveShapeWithGeneral(general);
    QVariantList children;
    children.reserve(qsizetype(m_children.size()));
    for (const std::shared_ptr<KRVShape>& child : m_children)
        children.append(child->dictionaryOfArchiveShapeWithGeneral(general));
    record.insert(QStringLiteral("group_children"), children);
    // "-1" stands for a group without a name.
    if (!groupName().isEmpty() && pf::integerValue(groupName()) != -1)
        record.insert(QStringLiteral("group_name"), KRVShapeText::nameData(groupName()));
    record.insert(QStringLiteral("group_isClip"), KRVShapeText::boolean(isClip()));
    record.insert(QStringLiteral("group_drawMode"), qint64(drawMode()));
    record.insert(QStringLiteral("group_blendMode"), qint64(blendMode()));
    return record;
}

void KRVGroup::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                            KRVGeneralManager& general)
{
    // The group's own attributes are read while it has no children, so that they stay its own.
    KRVShape::unArchiveShapeFromDictionary(record, general);
    for (const QVariant& element :
         record.list(QStringLiteral("group_children")).value_or(QVariantList())) {
        const std::optional<QVariantMap> values =
            record.recordOf(element, QStringLiteral("a child of \"group_children\""));
        if (!values || record.failed())
            return;
        addChild(unArchiveChildFromDictionary(record.recordWithValues(*values)));
    }
    if (const std::optional<QString> name = record.nameData(QStringLiteral("group_name")))
        setGroupName(*name);
    setIsClip(record.boolean(QStringLiteral("group_isClip")).value_or(false));
    setDrawModeValue(long(record.integer(QStringLiteral("group_drawMode")).value_or(0)));
    setBlendModeValue(long(record.integer(QStringLiteral("group_blendMode")).value_or(0)));
}
