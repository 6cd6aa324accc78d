/*
 * Settles the names of the composite figures and writes groups and part items in an order where
 * each follows the figures it places. nameFigures comes first, because the writing looks the names
 * up: those of part items and groups in m_main, those of sections in m_sectionNames.
 * writeGroupsAndPartItems then goes depth first, with writeGroup and writePartItem calling
 * writePlacedBy, which calls them back for nested figures before their own record goes out.
 * m_started keeps a figure from being written twice. The first error of the writer ends the run
 * and is handed up through every caller.
 */
#include "exchange/sxf/export/SXFFigureWriter.h"

#include "exchange/sxf/SXF_IO_Main.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "exchange/sxf/export/SXFNames.h"
#include "exchange/sxf/lib/Writer.h"
#include "platform/CP932.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"

#include <span>
#include <typeinfo>

// A key the dictionary lacks gives an empty list, and entries that yield no shape are dropped, so
// callers get only non-null shapes in the order listed.
std::vector<std::shared_ptr<KRVShape>> SXFUsedShapes(const QVariantMap& used, const char* key)
{
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (const QVariant& value : used.value(QLatin1String(key)).toList()) {
        if (std::shared_ptr<KRVShape> shape = pf::objectFromVariant<KRVShape>(value))
            shapes.push_back(std::move(shape));
    }
    return shapes;
}

namespace {

QStringList usedPartItemNames(const QVariantMap& used)
{
    QStringList names;
    for (const QVariant& name : used.value(QStringLiteral("KRVUsedPartItemNameArray")).toList())
        names.append(name.toString());
    return names;
}

// The first name of the pattern, counting from n, that is not taken; takes it.
QString newName(const char* pattern, long& n, SXFNames& names)
{
    // n moves past each number tried and stays there for the caller, so the next call goes on from
    // the following one. With "group-0" taken and n at 0, the result is "group-1" and n is left at
    // 2.
    QString name;
    do
        name = QString::fromLatin1(pattern).arg(n++);
    while (names.isTaken(name));
    return names.take(name);
}

} // namespace

SXFFigureWriter::SXFFigureWriter(SXF_IO_Main& main, sxf::Writer& writer)
    : m_main(main), m_writer(writer)
{
}

void SXFFigureWriter::nameFigures()
{
    KRVGeneralManager& general = *m_main.general();
    SXFExportLosses& losses = general.sxfExportLosses();
    const QVariantMap& used = general.usedItemsDictionary();
    SXFNames names;
    long n = 0;
    // Part items claim their names before sections and groups, because parts place them by name; a
    // later figure with the same written form has to give way.
    for (const QString& name : usedPartItemNames(used)) {
        if (name.isEmpty()) {
            m_main.setPartItemFigureName(name, newName("part-%1", n, names));
            continue;
        }
        // Counted even if a number is added below, since the written name still lacks the
        // characters. Of two names that both come out as "?", the second goes under "?-2", and
        // only such a changed name is recorded in m_main.
        SXFNames::countLosses(name, losses);
        if (const QString written = names.take(name); written != name)
            m_main.setPartItemFigureName(name, written);
    }
    n = 0;
    if (const std::shared_ptr<KRVSectionManager> sections = general.sectionManager()) {
        for (const auto& section : sections->items()) {
            if (!section || typeid(*section) == typeid(KRVLayoutSectionItem))
                continue;
            const QString& name = section->sectionName();
            if (name.isEmpty() || names.isTaken(name)) {
                // The section's own name does not reach the file here, so its characters are not
                // counted as losses.
                m_sectionNames[section.get()] = newName("section-%1", n, names);
            } else {
                SXFNames::countLosses(name, losses);
                names.take(name);
            }
        }
    }
    // Groups without a usable name wait until every other group has claimed its own. Given an
    // unnamed group followed by one called "group-0", the second keeps its name and the first
    // becomes "group-1"; numbering at once would have taken "group-0" from it.
    std::vector<const KRVGroup*> unnamed;
    for (const std::shared_ptr<KRVShape>& shape : SXFUsedShapes(used, "KRVGroupArray")) {
        const auto* group = dynamic_cast<const KRVGroup*>(shape.get());
        if (!group)
            continue;
        const QString& name = group->groupName();
        if (name.isEmpty() || names.isTaken(name)) {
            unnamed.push_back(group);
        } else {
            SXFNames::countLosses(name, losses);
            names.take(name);
        }
    }
    n = 0;
    for (const KRVGroup* group : unnamed)
        m_main.setGroupFigureName(*group, newName("group-%1", n, names));
}

QString SXFFigureWriter::sectionFigureName(const KRVSectionItem& section) const
{
    // Only renamed sections are in the map, which is keyed by address, so the lookup needs the
    // same section object that nameFigures saw.
    const auto found = m_sectionNames.find(&section);
    return found == m_sectionNames.end() ? section.sectionName() : found->second;
}

std::optional<sxf::Error> SXFFigureWriter::writeGroupsAndPartItems()
{
    const QVariantMap& used = m_main.general()->usedItemsDictionary();
    const std::vector<std::shared_ptr<KRVShape>> groups = SXFUsedShapes(used, "KRVGroupArray");
    // The set has to be complete before the first group is written: writeGroup passes over a group
    // not in it, so an inner group listed after its outer one would otherwise come too late for
    // its placement.
    for (const std::shared_ptr<KRVShape>& shape : groups) {
        if (const auto* group = dynamic_cast<const KRVGroup*>(shape.get()))
            m_listedGroups.insert(group);
    }
    for (const std::shared_ptr<KRVShape>& shape : groups) {
        if (const auto* group = dynamic_cast<const KRVGroup*>(shape.get())) {
            if (auto error = writeGroup(*group))
                return error;
        }
    }
    for (const QString& name : usedPartItemNames(used)) {
        if (auto error = writePartItem(name))
            return error;
    }
    return std::nullopt;
}

std::optional<sxf::Error> SXFFigureWriter::writeGroup(const KRVGroup& group)
{
    // Marked as started before its children are visited, so a group that contains itself ends the
    // recursion here. A group already written from inside another one is passed over when the list
    // reaches it.
    if (!m_listedGroups.contains(&group) || !m_started.insert(&group).second)
        return std::nullopt;
    if (auto error = writePlacedBy(group.children()))
        return error;
    return writeFigure(m_main.groupFigureName(group), 3, group.children());
}

std::optional<sxf::Error> SXFFigureWriter::writePartItem(const QString& name)
{
    const std::shared_ptr<KRVPartItemManager> parts = m_main.general()->partItemManager();
    const std::shared_ptr<KRVPartItem> item = parts ? parts->partItemFromName(name) : nullptr;
    // A name with no item behind it writes nothing and is no error. If a group holds a part of
    // this item, the item was written ahead of that group, and the later pass over the used names
    // stops here.
    if (!item || !m_started.insert(item.get()).second)
        return std::nullopt;
    // An item lists its shapes front to back; a figure holds them in the order they are drawn.
    const std::vector<std::shared_ptr<KRVShape>> shapes(item->shapes().rbegin(),
                                                        item->shapes().rend());
    if (auto error = writePlacedBy(shapes))
        return error;
    return writeFigure(m_main.partItemFigureName(name), 4, shapes);
}

std::optional<sxf::Error>
SXFFigureWriter::writePlacedBy(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (!shape)
            continue;
        // The exact type makes the static casts below valid. Shapes of other types place no figure
        // that must be written first.
        const std::type_info& type = typeid(*shape);
        std::optional<sxf::Error> error;
        // A text area's group of outlines needs nothing here: the used-items pass lists it
        // before every group and part item that can hold the text.
        if (type == typeid(KRVGroup))
            error = writeGroup(static_cast<const KRVGroup&>(*shape));
        else if (type == typeid(KRVPart))
            error = writePartItem(static_cast<const KRVPart&>(*shape).itemName());
        if (error)
            return error;
    }
    return std::nullopt;
}

std::optional<sxf::Error>
SXFFigureWriter::writeFigure(const QString& name, int kind,
                             const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    Sfigorg_StructDF figure{};
    // SXFNames compares names by this same conversion, so names it told apart are meant to stay
    // apart in the records.
    pf::copyToCP932(name, std::span<char>(figure.name));
    figure.flag = kind;
    if (auto error = m_writer.writeAssembly(figure))
        return error;
    return writeShapes(shapes);
}

std::optional<sxf::Error>
SXFFigureWriter::writeShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (!shape)
            continue;
        // One shape may yield several features or none; they go out in the order given, directly
        // after those of the shape drawn beneath it.
        for (const sxf::Feature& feature : KRVShape::archiveShapeFeatures(*shape, m_main)) {
            if (auto error = m_writer.writeFeature(feature.name, feature.record))
                return error;
        }
    }
    return std::nullopt;
}
