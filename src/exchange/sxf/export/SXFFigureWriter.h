#pragma once

#include "exchange/sxf/lib/Error.h"

#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class KRVGeneralManager;
class KRVGroup;
class KRVSectionItem;
class KRVShape;
class SXF_IO_Main;
namespace sxf {
class Writer;
} // namespace sxf

// The shapes listed under the key of the used-items dictionary ("KRVGroupArray", ...).
std::vector<std::shared_ptr<KRVShape>> SXFUsedShapes(const QVariantMap& used, const char* key);

// The composite figures of an SXF write: the names they go under and the order they are
// written in. A file needs every figure named, no two alike, and each placed only after it
// was written.
class SXFFigureWriter {
public:
    SXFFigureWriter(SXF_IO_Main& main, sxf::Writer& writer);

    // Names the figures of the run's used items, no two written alike (SXFNames). Part items
    // keep their names, which parts place them by, but for a number added to one written as an
    // earlier one is; an empty one goes under "part-n". A section keeps its name unless it is
    // empty or written as a part item's or an earlier section's, and then goes under
    // "section-n". A group keeps a name no other figure is written as; every other group is
    // named "group-n" in the file (the run keeps it: the group keeps its own). n counts each kind's
    // new names from 0, skipping names in use. The names kept are counted among the write's losses
    // where the file cannot hold them.
    void nameFigures();
    // The name a section's figure goes under; its own name before nameFigures.
    QString sectionFigureName(const KRVSectionItem& section) const;

    // The groups and the part items used, each after every figure its shapes place: a part
    // inside a group comes before the group, a part item placed by another part item before
    // that one. A figure that places itself, however deep, is written once; the file then
    // refuses the placement that comes too early.
    std::optional<sxf::Error> writeGroupsAndPartItems();

    // The features of the shapes, those the export yields, after their figure's record. The
    // shapes come in the order they are drawn, the bottom first: a reader draws a later feature
    // over an earlier one.
    std::optional<sxf::Error> writeFigure(const QString& name, int kind,
                                          const std::vector<std::shared_ptr<KRVShape>>& shapes);
    std::optional<sxf::Error> writeShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);

private:
    std::optional<sxf::Error> writeGroup(const KRVGroup& group);
    std::optional<sxf::Error> writePartItem(const QString& name);
    // The figures the shapes place, written first.
    std::optional<sxf::Error> writePlacedBy(const std::vector<std::shared_ptr<KRVShape>>& shapes);

    SXF_IO_Main& m_main;
    sxf::Writer& m_writer;
    std::map<const KRVSectionItem*, QString> m_sectionNames;
    std::set<const KRVGroup*> m_listedGroups;
    std::set<const void*> m_started;
};
