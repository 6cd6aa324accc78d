/*
 * Takes one SXF input through the reader and the import in three passes over the same reader:
 * composite curves, then figures, then sheets. Each pass leaves what later ones look up, the
 * curves in the general manager's curve manager and the figures in a local map by name, so the
 * order of the passes matters. Sheet features end up as shapes of a single layout section, which
 * is checked last.
 */
#pragma once

// What the SXF fuzz targets check of the shapes a file becomes: every composite curve, figure,
// placement and feature that reads goes through the import into a new document's managers
// without a crash, and every curve the areas may name answers as the manager promises.

#include "FuzzSupport.h"

#include "exchange/sxf/KRVCompositeCurveManager.h"
#include "exchange/sxf/KRVSxfImport.h"
#include "exchange/sxf/lib/Reader.h"
#include "platform/Bundle.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVShape.h"

#include <QFile>

#include <map>
#include <string>
#include <string_view>

namespace fuzz {

inline void importShapes(const uint8_t* data, size_t size, sxf::Form form)
{
    sxf::Reader reader;
    sxf::Header header;
    // A true result means the input did not open, which counts as an ordinary outcome and not a
    // failed check.
    if (reader.openData(std::string_view(reinterpret_cast<const char*>(data), size), form, header))
        return;
    // The template's bytes are read once per process, while the general manager is built anew from
    // them for every input, so no curves or figures carry over.
    static const QByteArray newFile = [] {
        QFile file(pf::Bundle::path(QStringLiteral("newFile.plist")));
        check(file.open(QIODevice::ReadOnly), "the new-document template opens");
        return file.readAll();
    }();
    const std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    QString error;
    check(general->setUpManagersWithData(newFile, error), "the template sets up", error);
    general->setDocumentType(form == sxf::Form::Part21 ? 1 : 0);
    const auto curves = general->compositeCurveManager();
    check(bool(curves), "a composite curve manager");
    while (const auto assembly = reader.readAssembly(sxf::AssemblyType::CompositeCurve).record) {
        curves->newCurve(std::get<Ccurve_Org_StructDF>(*assembly));
        while (const auto piece = reader.readNextFeature().record)
            curves->appendPiece(*piece);
    }
    // Runs one past both ends on purpose: with two curves it asks for -1, 0, 1 and 2. An index
    // without a path, or with an empty one, must convert to neither vertexes nor curves.
    for (long i = -1; i <= curves->count(); ++i) {
        const bool hasPath =
            curves->bezierPathAtIndex(i) && !curves->bezierPathAtIndex(i)->isEmpty();
        check(bool(curves->createVertexesAtIndex(i)) == hasPath, "a curve with a path converts");
        check(bool(curves->createCurvesAtIndex(i)) == hasPath, "a curve with a path converts");
    }

    // A placement names a figure read before it, as the library demands of a file it opens.
    std::map<std::string, std::shared_ptr<KRVPartItem>> figures;
    // Leaves kind untouched when the feature is no placement or names an unknown figure, so the
    // caller's 0 stands and children is null.
    const auto place = [&](const sxf::Feature& feature, int& kind) -> std::shared_ptr<KRVPartItem> {
        const auto* placement = std::get_if<Sfigloc_StructDF>(&feature.record);
        const auto found = placement ? figures.find(placement->name) : figures.end();
        if (found == figures.end())
            return nullptr;
        kind = found->second->assembleType();
        return found->second;
    };
    const auto shapeClassOf = [&](const sxf::Feature& feature,
                                  std::shared_ptr<KRVPartItem>& children) {
        if (feature.name != "SFIG_LOCATE")
            return KRVSxfShapeClassOfFeature(feature.name);
        int kind = 0;
        children = place(feature, kind);
        return KRVSxfShapeClassOfPlacement(kind);
    };
    while (const auto assembly = reader.readAssembly(sxf::AssemblyType::Figure).record) {
        const auto& figure = std::get<Sfigorg_StructDF>(*assembly);
        auto item = std::make_shared<KRVPartItem>();
        item->setAssembleType(figure.flag);
        while (const auto feature = reader.readNextFeature().record) {
            std::shared_ptr<KRVPartItem> children;
            if (const auto shapeClass = shapeClassOf(*feature, children))
                KRVUnArchiverFromSXFStruct(feature->record, item, shapeClass->className, children,
                                           shapeClass->unArchiveType, *general);
        }
        // Stored only after its features are read, so a figure that places its own name finds
        // nothing, or an earlier figure of that name, and cannot contain itself. A repeated name
        // replaces the earlier figure for later placements.
        figures[figure.name] = item;
    }
    const auto layout = std::dynamic_pointer_cast<KRVLayoutSectionItem>(
        KRVLayoutSectionItem::makeWithSectionManager(general->sectionManager()));
    // The sheet record itself is not used; the features of every sheet go into the same layout.
    while (reader.readAssembly(sxf::AssemblyType::Sheet).record) {
        while (const auto feature = reader.readNextFeature().record) {
            std::shared_ptr<KRVPartItem> children;
            if (const auto shapeClass = shapeClassOf(*feature, children))
                KRVUnArchiverFromSXFStructToLayout(feature->record, layout, shapeClass->className,
                                                   children, shapeClass->unArchiveType, *general);
        }
    }
    for (const auto& shape : layout->shapes())
        check(bool(shape), "the layout holds shapes");
}

} // namespace fuzz
