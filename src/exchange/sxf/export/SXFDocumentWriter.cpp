#include "exchange/sxf/export/SXFDocumentWriter.h"

#include "exchange/sxf/KRVSxfDrawingAttribute.h"
#include "exchange/sxf/KRVSxfPlacements.h"
#include "exchange/sxf/SXF_IO_Main.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "exchange/sxf/export/SXFFigureWriter.h"
#include "exchange/sxf/export/SXFNames.h"
#include "exchange/sxf/export/SXFUnkeptValues.h"
#include "platform/CP932.h"
#include "platform/IndexSet.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVSxfReadValues.h"

#include <set>
#include <span>
#include <typeinfo>

namespace {

// The CP932 form of a name for a record's text field, cut between characters to fit.
template <std::size_t N> void docWriteCopyName(const QString& name, char (&field)[N])
{
    pf::copyToCP932(name, std::span<char>(field));
}

QList<unsigned long> docWriteCodesOf(const QVariantMap& used, const char* key)
{
    return used.value(QLatin1String(key)).value<pf::IndexSet>().toList();
}

std::optional<sxf::Error> docWriteWriteTables(SXF_IO_Main& main, sxf::Writer& writer,
                                              const QVariantMap& used)
{
    KRVGeneralManager& general = *main.general();
    SXFExportLosses& losses = general.sxfExportLosses();
    if (const std::shared_ptr<KRVLayerManager> layers = general.layerManager()) {
        // A reader puts the shapes of two layers written alike on one.
        SXFNames names;
        for (const unsigned long code : docWriteCodesOf(used, "KRVUsedLayerCodeSet")) {
            Layer_StructDF record{};
            if (layers->archiveLayerItemToSXFStruct(&record, qint64(code))) {
                const QString name = layers->layerItemAtSxfCode(qint64(code))->layerName();
                SXFNames::countLosses(name, losses);
                docWriteCopyName(names.take(name), record.name);
                if (auto error = writer.writeTable(record))
                    return error;
            }
        }
    }
    for (const unsigned long code : docWriteCodesOf(used, "KRVDefinedColorCodeSet")) {
        if (code > 16)
            break;
        Predefined_Colour_StructDF record{};
        docWriteCopyName(KRVColorManager::colorNameFromSxfCode(qint64(code)), record.name);
        if (auto error = writer.writeTable(record))
            return error;
    }
    if (const std::shared_ptr<KRVColorManager> colors = general.colorManager()) {
        for (const pf::Color& color : colors->userColors()) {
            Userdefined_Colour_StructDF record{};
            if (colors->archiveUserColorToSXFStruct(record, color)) {
                if (auto error = writer.writeTable(record))
                    return error;
            }
        }
    }
    if (const std::shared_ptr<KRVDashManager> dashes = general.dashManager()) {
        // Predefined line types go under the names the form defines; user line types under
        // names of their own, none written as another line type's.
        SXFNames names;
        for (const unsigned long code : docWriteCodesOf(used, "KRVUsedDashCodeSet")) {
            if (code > 16)
                break;
            Predefined_Linetype_StructDF record{};
            if (dashes->archivePreDefinedDashItemToSXFStruct(&record, long(code))) {
                const QString name = dashes->dashItemFromSxfCode(long(code))->dashItemName();
                SXFNames::countLosses(name, losses);
                names.take(name);
                if (auto error = writer.writeTable(record))
                    return error;
            }
        }
        for (const QVariant& value : used.value(QStringLiteral("KRVUsedDashCodeArray")).toList()) {
            const long code = value.toString().toLong();
            Userdefined_Linetype_StructDF record{};
            if (dashes->archiveUserDefinedDashItemToSXFStruct(&record, code)) {
                const QString name = dashes->dashItemFromSxfCode(code)->dashItemName();
                SXFNames::countLosses(name, losses);
                docWriteCopyName(names.take(name), record.name);
                if (auto error = writer.writeTable(record))
                    return error;
            }
        }
    }
    if (const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager()) {
        KRVLineWidthManager::SxfWrittenCodes written = widths->sxfWrittenCodes(used);
        std::vector<long> codes = std::move(written.standard);
        codes.insert(codes.end(), written.user.begin(), written.user.end());
        for (const long code : codes) {
            Line_Width_StructDF record{};
            if (widths->archivePreDefinedLineWithItemToSXFStruct(&record, code)) {
                record.width = KRVLineWidthManager::sxfWrittenWidth(record.width);
                if (auto error = writer.writeTable(record))
                    return error;
            }
        }
    }
    if (const std::shared_ptr<KRVFontManager> fonts = general.fontManager()) {
        if (!fonts->fontNameDics().empty()) {
            // The writer keeps everything until close: the palette never sees a half file.
            if (auto error = main.askWindowsFontNames())
                return error;
        }
        QStringList names;
        fonts->windowsFontNameToArray(names);
        for (const QString& name : names) {
            Text_Font_StructDF record{};
            docWriteCopyName(name, record.name);
            if (auto error = writer.writeTable(record))
                return error;
        }
    }
    return std::nullopt;
}

std::optional<sxf::Error> docWriteWriteCompositeCurves(SXF_IO_Main& main, sxf::Writer& writer,
                                                       const QVariantMap& used)
{
    KRVGeneralManager& general = *main.general();
    for (const std::shared_ptr<KRVShape>& shape : SXFUsedShapes(used, "KRVCompositeCurveArray")) {
        for (long count = -1;; ++count) {
            Ccurve_Org_StructDF curve{};
            if (!shape->archiveCompositeCurve(curve, general, count))
                break;
            if (auto error = writer.writeAssembly(curve))
                return error;
            int elements = 0;
            while (const auto element =
                       shape->archiveCompositeCurveElement(count, main, elements)) {
                if (auto error = writer.writeFeature(element->name, element->record))
                    return error;
            }
        }
    }
    return std::nullopt;
}

const KRVSxfPlacementRead* docWritePlacementRead(const KRVShape& shape)
{
    if (const auto* group = dynamic_cast<const KRVGroup*>(&shape))
        return &group->sxfPlacementRead();
    if (const auto* part = dynamic_cast<const KRVPart*>(&shape))
        return &part->sxfPlacementRead();
    return nullptr;
}

// Whether a shape or one of its members is written on the layer: by the layer it is on, or a
// member by the name of the layer it was read or drawn on.
bool docWriteIsOnLayer(const KRVShape& shape, const KRVLayerItem& layer, bool member)
{
    if (member ? shape.layerName() == layer.layerName() : shape.layerItem().get() == &layer)
        return true;
    if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
        for (const std::shared_ptr<KRVShape>& child : group->children())
            if (child && docWriteIsOnLayer(*child, layer, true))
                return true;
    }
    return false;
}

// A read puts the figures a file placed on no layer on "untitled" and writes them on no layer
// again (code 0). A layer that holds nothing but such placements, and that no sheet is placed
// on, is no layer of the file: left out of the table, an untouched file keeps its own. The
// first layer always stays: a shape without a layer of the list is written on it.
bool docWriteHoldsOnlyPlacementsOnNoLayer(const KRVGeneralManager& general,
                                          const KRVLayerItem& layer)
{
    const std::shared_ptr<KRVLayerManager> layers = general.layerManager();
    const std::shared_ptr<KRVSectionManager> sections = general.sectionManager();
    if (!layers || !sections || layers->sxfCodeOfLayerItem(&layer) == 1)
        return false;
    bool placed = false;
    for (const std::shared_ptr<KRVSectionItem>& section : sections->items()) {
        if (!section)
            continue;
        if (section->sxfPlacementLayerItem().get() == &layer)
            return false;
        for (const std::shared_ptr<KRVShape>& shape : section->shapes()) {
            if (!shape)
                continue;
            const KRVSxfPlacementRead* read = docWritePlacementRead(*shape);
            const std::shared_ptr<KRVLayerItem> standIn =
                read ? read->noLayerStandIn.lock() : nullptr;
            if (standIn.get() == &layer && shape->layerItem() == standIn) {
                placed = true;
                if (const auto* group = dynamic_cast<const KRVGroup*>(shape.get())) {
                    for (const std::shared_ptr<KRVShape>& child : group->children())
                        if (child && docWriteIsOnLayer(*child, layer, true))
                            return false;
                }
            } else if (docWriteIsOnLayer(*shape, layer, false)) {
                return false;
            }
        }
    }
    if (const std::shared_ptr<KRVPartItemManager> items = general.partItemManager()) {
        for (const std::shared_ptr<KRVPartItem>& item : items->items()) {
            for (const std::shared_ptr<KRVShape>& shape :
                 item ? item->shapes() : std::vector<std::shared_ptr<KRVShape>>())
                if (shape && docWriteIsOnLayer(*shape, layer, true))
                    return false;
        }
    }
    return placed;
}

// Every layer of the document goes into the layer table, used or not, in list order, but one
// that only placements on no layer sit on.
void docWriteListEveryLayer(KRVGeneralManager& general)
{
    const std::shared_ptr<KRVLayerManager> layers = general.layerManager();
    if (!layers)
        return;
    // Only a layer that placements on no layer sit on is looked at closer: one walk over the
    // sheets for each such layer, not for every layer.
    std::set<const KRVLayerItem*> standIns;
    if (const std::shared_ptr<KRVSectionManager> sections = general.sectionManager()) {
        for (const std::shared_ptr<KRVSectionItem>& section : sections->items()) {
            for (const std::shared_ptr<KRVShape>& shape :
                 section ? section->shapes() : std::vector<std::shared_ptr<KRVShape>>()) {
                if (const KRVSxfPlacementRead* read =
                        shape ? docWritePlacementRead(*shape) : nullptr)
                    standIns.insert(read->noLayerStandIn.lock().get());
            }
        }
    }
    QVariantMap& used = general.usedItemsDictionary();
    pf::IndexSet codes = used.value(QStringLiteral("KRVUsedLayerCodeSet")).value<pf::IndexSet>();
    for (long code = 1; code <= long(layers->items().size()); ++code) {
        const std::shared_ptr<KRVLayerItem>& layer = layers->items()[std::size_t(code - 1)];
        if (layer && standIns.contains(layer.get()) &&
            docWriteHoldsOnlyPlacementsOnNoLayer(general, *layer))
            codes.removeIndex(static_cast<unsigned long>(code));
        else
            codes.addIndex(static_cast<unsigned long>(code));
    }
    used.insert(QStringLiteral("KRVUsedLayerCodeSet"), QVariant::fromValue(codes));
    used.insert(QStringLiteral("KRVUsedLayerSortedArray"),
                KRVGeneralManager::sortedUsedLayerIndexArrayFromIndexSet(codes));
}

bool docWriteIsLayout(const KRVSectionItem& section)
{
    return typeid(section) == typeid(KRVLayoutSectionItem);
}

// The layer a section is placed on: the one a file placed it on, while the document has it;
// otherwise none (0).
int docWritePlacementLayer(KRVGeneralManager& general, const KRVSectionItem& section)
{
    const std::shared_ptr<KRVLayerManager> layers = general.layerManager();
    const std::shared_ptr<KRVLayerItem> layer = section.sxfPlacementLayerItem();
    const long code = layers && layer ? layers->sxfCodeOfLayerItem(layer.get()) : KRVNotFound;
    // The code in the file is the layer's place in the table, which may leave a layer out.
    const QVariantList table =
        general.usedItemsDictionary().value(QStringLiteral("KRVUsedLayerSortedArray")).toList();
    for (qsizetype i = 0; code != KRVNotFound && i < table.size(); ++i) {
        if (table[i].toLongLong() == code)
            return int(i + 1);
    }
    return 0;
}

// Every section but the layout becomes a figure, in reverse list order, before the sheet: a
// placement may name only a figure written before it, and the sheet comes last in a file. A
// reader draws the features of a figure or the sheet in file order, a later one over an
// earlier: each sheet's shapes go out in the order they are drawn, the bottom first, and the
// sheet holds the placements of the sections as the layout sheet draws them, the last of the
// list lowest, under the layout's own shapes.
std::optional<sxf::Error> docWriteWriteSections(const std::shared_ptr<KRVGeneralManager>& run,
                                                SXFFigureWriter& figures, sxf::Writer& writer)
{
    const std::shared_ptr<KRVSectionManager> manager = run->sectionManager();
    if (!manager)
        return std::nullopt;
    const auto& sections = manager->items();
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
        const auto& section = *it;
        if (!section || docWriteIsLayout(*section))
            continue;
        if (auto error =
                figures.writeFigure(figures.sectionFigureName(*section), 1, section->shapes()))
            return error;
    }
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
        const auto* layout = dynamic_cast<const KRVLayoutSectionItem*>(it->get());
        if (!layout || !docWriteIsLayout(*layout))
            continue;
        Sheet_StructDF sheet{};
        if (!layout->archiveFormItemToSXFStruct(&sheet, run))
            continue;
        SXFNames::countLosses(run->formItem()->formName(), run->sxfExportLosses());
        if (auto error = writer.writeAssembly(sheet))
            return error;
        for (auto placed = sections.rbegin(); placed != sections.rend(); ++placed) {
            const auto& section = *placed;
            if (!section || docWriteIsLayout(*section))
                continue;
            Sfigloc_StructDF placement{};
            if (!section->archiveSfiglocToSXFStruct(&placement))
                continue;
            docWriteCopyName(figures.sectionFigureName(*section), placement.name);
            placement.layer = docWritePlacementLayer(*run, *section);
            const NSPoint at =
                KRVSxfPlacementFromSectionPosition({placement.x, placement.y}, placement.angle,
                                                   section->originPoint(), run->transformPoint());
            placement.x = at.x;
            placement.y = at.y;
            if (auto error = writer.writeFeature("SFIG_LOCATE", placement))
                return error;
        }
        if (auto error = figures.writeShapes(layout->shapes()))
            return error;
        if (const std::optional<Attribute_StructDF> attribute =
                SXFDrawingAttribute(*run, run->sxfExportLosses())) {
            if (auto error = writer.writeFeature("ATTRIBUTE", *attribute))
                return error;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<sxf::Error> SXFWriteDocument(SXF_IO_Main& main, sxf::Writer& writer)
{
    const std::shared_ptr<KRVGeneralManager> run = main.general();
    if (!run)
        return sxf::Error{"write", "no drawing to write", 0, 0};
    KRVGeneralManager& general = *run;
    NSPoint origin{0, 0};
    if (const std::shared_ptr<KRVFormItem>& form = general.formItem())
        origin = form->paperRectInDisplay().origin;
    general.setTransformPoint(origin);
    // The used-items pass lists the fonts of the texts in the mapping: the text-font table and
    // the font codes of the texts come from it.
    general.sxfFontManager();
    general.clearUsedItemsDictionary();
    general.usedItemsDictionaryOfShapes();
    docWriteListEveryLayer(general);
    SXFCountUnkeptLayerValues(general, general.sxfExportLosses());
    const QVariantMap used = general.usedItemsDictionary();

    if (auto error = docWriteWriteTables(main, writer, used))
        return error;
    if (auto error = docWriteWriteCompositeCurves(main, writer, used))
        return error;

    SXFFigureWriter figures(main, writer);
    figures.nameFigures();
    if (auto error = figures.writeGroupsAndPartItems())
        return error;
    return docWriteWriteSections(run, figures, writer);
}

std::optional<sxf::Error> SXFWriteFile(const std::string& path, sxf::Form form,
                                       const sxf::Header& header,
                                       const std::shared_ptr<KRVGeneralManager>& general)
{
    if (general)
        general->sxfExportLosses() = {};
    SXF_IO_Main main(SXFWriteDocument);
    std::optional<sxf::Error> failure = main.sxf_io_mainOnPath(
        path, header.author, header.organization, header.translator, header.version, 0.001, 0.001,
        SXF_IO_Main::writeFlag, int(form), general);
    if (!failure && general)
        SXFCountUnkeptHeaderValues(*general, header, general->sxfExportLosses());
    return failure;
}
