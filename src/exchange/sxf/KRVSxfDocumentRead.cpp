/*
 * Reads an SXF file into the managers of a drawing. readNewDrawing sets up a drawing from the
 * template and calls readFile, whose SXF_IO_Main calls back through step into read and readInto;
 * there the tables come first, then composite curves, figures and the sheet, each loop pulling
 * records through take. The first error is kept in m_error and makes later calls of take return
 * nothing, so the loops run out by themselves and readInto tests for it afterwards. Figures wait
 * as part items until a placement turns them into a section or shape. Corrections that need the
 * whole drawing follow the sheet.
 */
#include "exchange/sxf/KRVSxfDocumentRead.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVShapeWithString.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "exchange/sxf/KRVCompositeCurveManager.h"
#include "exchange/sxf/KRVSxfDimensionReaders.h"
#include "exchange/sxf/KRVSxfDrawingAttribute.h"
#include "exchange/sxf/KRVSxfImport.h"
#include "exchange/sxf/KRVSxfImportCodes.h"
#include "exchange/sxf/KRVSxfPlacements.h"
#include "exchange/sxf/KRVSxfReadHatches.h"
#include "exchange/sxf/KRVSxfStandardItems.h"
#include "platform/UndoManager.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVShape.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string_view>

namespace {

// Points a millimetre, for the dash pitches.
constexpr double pointsPerMillimetre = 2.83464566929132;
// The dash items of user line types carry the codes 17 to 32.
constexpr int firstUserDashCode = 17;
constexpr int lastUserDashCode = 32;
// New widths replace the line width items of the codes 11 to 16.
constexpr long firstNewWidthCode = 11;
constexpr long newWidthSlots = 6;

// Figure kinds (the flag of a figure's record): those that become sections on the sheet.
constexpr int sectionFigure = 1;
constexpr int surveyFigure = 2;

const QString lineTypesPastTheLast = QStringLiteral("user line types past the sixteenth");
const QString widthsPastTheLast = QStringLiteral("line widths past the sixth new one");
const QString layerCodesPastTheList = QStringLiteral("layer codes past the layer list");
const QString sectionsInFigures = QStringLiteral("sections placed inside another figure");
const QString sectionsWithoutScale = QStringLiteral("sections without a scale");

// A kind without a phrase of its own keeps its SXF name in the text, so different kinds stay apart
// in the list of things not taken.
QString notTakenFeature(const std::string& name)
{
    if (name == "EXTERNALLY_DEFINED_SYMBOL")
        return QStringLiteral("external symbols");
    if (name == "CLOTHOID")
        return QStringLiteral("clothoids");
    if (name == "CURVE_DIMENSION")
        return QStringLiteral("curve dimensions");
    return QStringLiteral("features %1").arg(QString::fromStdString(name));
}

// The layer code of a record, for the records that have one.
std::optional<int> layerCodeOf(const sxf::FeatureRecord& record)
{
    // The test for a layer member is made at compile time for each record type, so a record type
    // without one compiles and gives an empty result.
    return std::visit(
        [](const auto& r) -> std::optional<int> {
            if constexpr (requires { r.layer; })
                return r.layer;
            else
                return std::nullopt;
        },
        record);
}

// The field may be filled to its last byte with no terminator, so the search stops at size: a
// field of four bytes holding AB and two zeros gives length 2, one holding ABCD gives 4. The view
// points into the record and must not outlive it.
std::string_view textView(const char* field, std::size_t size)
{
    const void* end = std::memchr(field, '\0', size);
    return {field, end ? std::size_t(static_cast<const char*>(end) - field) : size};
}

} // namespace

sxf::Error KRVSxfDocumentRead::noSheetError()
{
    return {"read", "no drawing sheet", 0, 0};
}

// The step holds a plain pointer to this object, which must therefore live as long as the
// SXF_IO_Main that was given the step.
SXF_IO_Main::ReadStep KRVSxfDocumentRead::step()
{
    return [this](SXF_IO_Main& main, sxf::Reader& reader, const sxf::Header& header) {
        return read(main, reader, header);
    };
}

// The work is done in read, which SXF_IO_Main calls back through the step; read then asks main for
// the manager to fill.
std::optional<sxf::Error>
KRVSxfDocumentRead::readFile(const std::string& path, int fileType,
                             const std::shared_ptr<KRVGeneralManager>& general)
{
    SXF_IO_Main main({}, step());
    return main.sxf_io_mainOnPath(path, {}, {}, {}, {}, 0.001, 0.001, SXF_IO_Main::readFlag,
                                  fileType, general);
}

// Returns null with error filled when the template or the file cannot be read. The document's
// values are changed only after a successful read, so a failure leaves them as they were.
std::shared_ptr<KRVGeneralManager>
KRVSxfDocumentRead::readNewDrawing(const QString& path, int fileType,
                                   const std::shared_ptr<KRVDocument>& document, QString& error)
{
    error.clear();
    QString templatePath;
    const QByteArray templateData = KRVDocument::dataFromNewFileWithURL(templatePath, error);
    if (!error.isEmpty())
        return nullptr;
    const std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    general->setDocument(document);
    QString stepError;
    if (!general->setUpManagersWithData(templateData, stepError)) {
        error = QStringLiteral("The new-document template cannot be read: %1").arg(stepError);
        return nullptr;
    }
    // A new drawing's hatches, for the file's hatches to be taken as: those the file does not
    // use are taken out again after the read.
    if (!general->setUpHatchManagerWithData(templateData, stepError)) {
        error = QStringLiteral("The new-document template cannot be read: %1").arg(stepError);
        return nullptr;
    }
    // Taken before the read, so the set holds the template's hatches and none that the file
    // brings. It stores addresses only and owns nothing.
    std::set<const KRVHatchItem*> known;
    if (const std::shared_ptr<KRVHatchManager> hatches = general->hatchManager())
        for (const std::shared_ptr<KRVHatchItem>& item : hatches->items())
            known.insert(item.get());
    general->setDocumentType(fileType);
    // Lasts until the function returns, so it also covers dropping the hatches and storing the
    // document values below.
    const KRVCreatingDocumentScope creating(document);
    const std::optional<sxf::Error> failure =
        readFile(QFile::encodeName(path).toStdString(), fileType, general);
    KRVSxfDropUnusedHatches(*general, known);
    if (failure) {
        // The three texts are put in by one call of arg, so a percent sign and digit in the file
        // name are not taken for a place marker.
        error = QStringLiteral("\"%1\" cannot be read as an SXF file of the %2 form: %3")
                    .arg(QFileInfo(path).fileName(),
                         fileType == int(sxf::Form::SFC) ? QStringLiteral("SFC")
                                                         : QStringLiteral("Part 21"),
                         QString::fromStdString(failure->text()));
        return nullptr;
    }
    // The title block was set aside by readFeature during the read. The map starts from the
    // document's present values, not from an empty one, so entries that the title block does not
    // touch remain.
    if (m_drawingAttribute && document) {
        QVariantMap values = document->documentValuesDic().value_or(QVariantMap());
        KRVSxfPutDrawingAttribute(*m_drawingAttribute, values);
        document->setDocumentValuesDic(std::move(values));
    }
    return general;
}

// One line for each entry, the count first: three clothoids give "3 × clothoids". The text is put
// in after the count, so a percent sign inside a feature name is not taken for a marker.
QStringList KRVSxfDocumentRead::notTakenLines() const
{
    QStringList lines;
    for (const auto& [what, count] : m_notTaken)
        lines.append(QStringLiteral("%1 × %2").arg(count).arg(what));
    return lines;
}

std::optional<sxf::Error> KRVSxfDocumentRead::read(SXF_IO_Main& main, sxf::Reader& reader,
                                                   const sxf::Header& header)
{
    const std::shared_ptr<KRVGeneralManager> general = main.general();
    if (!general)
        return sxf::Error{"read", "no drawing to read into", 0, 0};
    return readInto(reader, header, *general, &main);
}

// main may be null; it is used only to ask for font names. The counts, the error and the last
// placed section are cleared first because they would otherwise carry over from an earlier read by
// the same object.
std::optional<sxf::Error> KRVSxfDocumentRead::readInto(sxf::Reader& reader,
                                                       const sxf::Header& header,
                                                       KRVGeneralManager& general,
                                                       SXF_IO_Main* main)
{
    m_header = header;
    m_notTaken.clear();
    m_error.reset();
    m_lastPlacedSection = nullptr;
    // Held to the end of the function, so the corrections after the sheet are not registered for
    // undo either.
    pf::UndoRegistrationPause pause(general.undoManager());
    // These sizes mark where this read begins: later steps treat items from these indices on as
    // made by it. That holds only while new items go to the end of the lists and earlier ones stay
    // in place.
    const std::size_t hatchesBefore =
        general.hatchManager() ? general.hatchManager()->items().size() : 0;
    const std::size_t itemsBefore =
        general.partItemManager() ? general.partItemManager()->items().size() : 0;
    readTables(reader, general);
    const std::shared_ptr<KRVFontManager> fonts = general.fontManager();
    // Asked after the tables, when the file's fonts are known, and before the first shape is made.
    if (!m_error && main && m_options.askFontNames && fonts && !fonts->fontNameDics().empty())
        main->askMacFontNames();
    // Figures must come before the sheet, because a placement finds its figure by name among the
    // part items read so far.
    readCompositeCurves(reader, general);
    readFigures(reader, general);
    const bool hasSheet = readSheet(reader, general);
    // One test is enough for all the reads above, since take gives nothing more after the first
    // error. Returning here skips the corrections, which expect a complete drawing.
    if (m_error)
        return m_error;
    // Has to wait for the sheet: until then placements still take shapes out of the figures in
    // drawing order.
    turnFiguresFrontToBack(general, itemsBefore);
    if (!hasSheet && m_options.requireSheet)
        return noSheetError();
    // Both steps get the same origin, so that the tilings move by the offsets that belong to the
    // sections' own move.
    if (const std::shared_ptr<KRVFormItem> form = general.formItem()) {
        const NSPoint origin = form->paperRectInDisplay().origin;
        general.transformSectionsAtInportFromOriginPoint(origin);
        moveTileOrigins(general, origin, hatchesBefore);
    }
    KRVSxfForEveryShape(general, [](KRVShape& shape) {
        if (auto* dimension = dynamic_cast<KRVDimension*>(&shape))
            KRVSxfFollowLineWhereTextStands(*dimension);
    });
    // A hatch made for an area of a figure and then turned with the figure's placement, or a
    // tiling of the same pattern as another's, is used by no shape any more.
    if (const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager()) {
        std::set<const KRVHatchItem*> made;
        for (std::size_t i = hatchesBefore; i < hatches->items().size(); ++i)
            made.insert(hatches->items()[i].get());
        // Sharing comes first because it leaves duplicate patterns without a shape, which the next
        // call then takes out. The set limits both calls to hatches of this read.
        KRVSxfShareReadPatterns(general, made);
        KRVSxfDropUnusedHatches(general, made);
    }
    // The reader keeps this count itself, so it joins the list only when the reading is over; a
    // count of zero adds no entry.
    if (reader.unknownCount() > 0)
        m_notTaken[QStringLiteral("blocks of unknown kinds")] += int(reader.unknownCount());
    return std::nullopt;
}

// A figure holds its features in the order they are drawn, a later one over an earlier, and
// is read so: the sections and groups made of figures take their shapes in that order. A part
// item lists its shapes front to back: the figures left as part items are turned round.
void KRVSxfDocumentRead::turnFiguresFrontToBack(KRVGeneralManager& general, std::size_t itemsBefore)
{
    const std::shared_ptr<KRVPartItemManager> items = general.partItemManager();
    if (!items)
        return;
    // Figures placed as sections or groups have already been removed from the list and keep their
    // reading order. For those left, shapes read as A, B, C become C, B, A.
    for (std::size_t i = itemsBefore; i < items->items().size(); ++i) {
        if (const std::shared_ptr<KRVPartItem>& item = items->items()[i]) {
            std::vector<std::shared_ptr<KRVShape>> shapes = item->shapes();
            std::reverse(shapes.begin(), shapes.end());
            item->setShapes(std::move(shapes));
        }
    }
}

// A tiling's origin is a point of the drawing, kept by the hatch item the read made for the
// area alone: it moves with the area's section as the shapes did.
void KRVSxfDocumentRead::moveTileOrigins(KRVGeneralManager& general, NSPoint origin,
                                         std::size_t hatchesBefore)
{
    const std::shared_ptr<KRVSectionManager> sections = general.sectionManager();
    const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager();
    if (!sections || !hatches)
        return;
    // made limits the move to hatches of this read; moved makes sure that a hatch met on several
    // shapes is shifted once, not once for each shape.
    std::set<const KRVHatchItem*> made, moved;
    for (std::size_t i = hatchesBefore; i < hatches->items().size(); ++i)
        made.insert(hatches->items()[i].get());
    // Calls itself for the children of a group, at whatever depth, with the offset of the section
    // that holds the outermost group. A group's own hatch is looked at too, after its children.
    const std::function<void(const KRVShape&, KRVSize)> move = [&](const KRVShape& shape,
                                                                   KRVSize offset) {
        if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
            for (const std::shared_ptr<KRVShape>& child : group->children()) {
                if (child)
                    move(*child, offset);
            }
        }
        // The insertion into moved stands last in the condition, so only a hatch that passes the
        // other tests is recorded. When it was recorded before, the insertion fails and the
        // function returns without a second shift.
        const std::shared_ptr<KRVHatchItem> hatch = shape.hatchItem();
        if (!hatch || hatch->hatchKind() != 1 || !made.contains(hatch.get()) ||
            !moved.insert(hatch.get()).second)
            return;
        // A pattern origin of (10, 20) with an offset of 5 by -3 becomes (15, 17).
        hatch->setPatternOrigin(NSPoint{hatch->patternOrigin_x() + offset.width,
                                        hatch->patternOrigin_y() + offset.height});
    };
    for (const std::shared_ptr<KRVSectionItem>& section : sections->items()) {
        const KRVSize offset = KRVGeneralManager::sxfImportOffsetOfSection(*section, origin);
        for (const std::shared_ptr<KRVShape>& shape : section->shapes())
            move(*shape, offset);
    }
}

// Keeps the first error only and returns nothing from then on, even if a record came along. An
// empty result therefore means either the end of the table or assembly or an error; m_error tells
// which.
template <class Record> std::optional<Record> KRVSxfDocumentRead::take(sxf::Next<Record> next)
{
    if (next.error && !m_error)
        m_error = std::move(next.error);
    if (m_error)
        return std::nullopt;
    return std::move(next.record);
}

void KRVSxfDocumentRead::readTables(sxf::Reader& reader, KRVGeneralManager& general)
{
    const auto table = [&](sxf::TableType type) { return take(reader.readTable(type)); };
    KRVSxfProvideStandardItems(general);

    const std::shared_ptr<KRVLayerManager> layers = general.layerManager();
    // Without a layer manager the records are still read and passed over, so that the reader gets
    // through the table. The loops below do the same for their managers.
    while (const auto record = table(sxf::TableType::Layer)) {
        const auto& r = std::get<Layer_StructDF>(*record);
        if (!layers)
            continue;
        auto layer = KRVLayerItem::makeWithName(KRVSxfTextOfField(r.name), layers);
        // Only flag 1 makes the layer visible; any other value hides it.
        layer->setIsVisible(r.flag == 1);
        layers->addLayerItem(layer);
    }

    // The records are read through to the end of the table and make no colours here.
    while (table(sxf::TableType::PredefinedColour)) {
    }

    const std::shared_ptr<KRVColorManager> colors = general.colorManager();
    while (const auto record = table(sxf::TableType::UserColour)) {
        const auto& r = std::get<Userdefined_Colour_StructDF>(*record);
        // Components of 0 to 255 become 0 to 1, so 51 gives 0.2; the colour is opaque.
        if (colors)
            colors->addColor(pf::Color(float(r.red) / 255.0f, float(r.green) / 255.0f,
                                       float(r.blue) / 255.0f, 1.0));
    }

    while (table(sxf::TableType::PredefinedLinetype)) {
    }

    int code = firstUserDashCode;
    while (const auto record = table(sxf::TableType::UserLinetype)) {
        // The first user line type gets code 17 and the sixteenth 32. A seventeenth is counted as
        // not taken, but the loop goes on to the end of the table.
        if (code > lastUserDashCode) {
            note(lineTypesPastTheLast);
            continue;
        }
        const auto& r = std::get<Userdefined_Linetype_StructDF>(*record);
        const std::shared_ptr<KRVDashItem> dash = KRVSxfUserDashItemForCode(general, code);
        // Raised before the test for a missing item, so that the following line types keep the
        // codes that their place in the file gives them.
        ++code;
        if (!dash)
            continue;
        // The segment count comes from the file and is used as an index, so it is held between 0
        // and the size of the pitch array; -1 gives no segments.
        const int segment = std::clamp(r.segment, 0, int(std::size(r.pitch)));
        dash->setDashItemName(KRVSxfTextOfField(r.name));
        dash->setSegment(segment);
        // Pitches are in millimetres and dash lengths in points: a pitch of 10 becomes about
        // 28.35.
        for (int i = 0; i < segment; ++i)
            dash->setDashLength(i, r.pitch[i] * pointsPerMillimetre);
    }

    const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager();
    long slot = 0;
    while (const auto record = table(sxf::TableType::LineWidth)) {
        const float width = static_cast<float>(std::get<Line_Width_StructDF>(*record).width);
        if (slot >= newWidthSlots) {
            note(widthsPastTheLast);
            continue;
        }
        // A width the drawing already has uses up no slot. If the first record is known and the
        // second is new, the second gets code 11.
        if (!widths || widths->isContainLineWidth(width))
            continue;
        if (const auto item = KRVSxfUserLineWidthItemForCode(general, firstNewWidthCode + slot))
            item->setLineWidth(width);
        ++slot;
    }

    const std::shared_ptr<KRVFontManager> fonts = general.fontManager();
    while (const auto record = table(sxf::TableType::TextFont)) {
        const auto& r = std::get<Text_Font_StructDF>(*record);
        if (fonts)
            fonts->addWindowsFontName(
                KRVFontManager::windowsFontNameFromSxfText(textView(r.name, sizeof r.name)));
    }
}

void KRVSxfDocumentRead::readCompositeCurves(sxf::Reader& reader, KRVGeneralManager& general)
{
    const std::shared_ptr<KRVCompositeCurveManager> curves = general.compositeCurveManager();
    // Each outer step opens one curve and the inner loop reads its pieces to the end. appendPiece
    // is told no curve, so newCurve has to be called before the pieces are read.
    while (const auto assembly = take(reader.readAssembly(sxf::AssemblyType::CompositeCurve))) {
        if (curves)
            curves->newCurve(std::get<Ccurve_Org_StructDF>(*assembly));
        while (const auto piece = take(reader.readNextFeature())) {
            if (curves)
                curves->appendPiece(*piece);
        }
    }
}

void KRVSxfDocumentRead::readFigures(sxf::Reader& reader, KRVGeneralManager& general)
{
    const std::shared_ptr<KRVPartItemManager> items = general.partItemManager();
    while (const auto assembly = take(reader.readAssembly(sxf::AssemblyType::Figure))) {
        const auto& r = std::get<Sfigorg_StructDF>(*assembly);
        auto item = std::make_shared<KRVPartItem>();
        item->setManager(items);
        item->setPartName(KRVSxfTextOfField(r.name));
        // Kept for readFeature, which decides by this flag whether a placement of the figure
        // becomes a section or a shape.
        item->setAssembleType(r.flag);
        if (items)
            items->addPartItem(item);
        // A figure and no layout are passed, which makes readFeature put the shapes into the
        // figure.
        while (const auto feature = take(reader.readNextFeature()))
            readFeature(*feature, item, nullptr, general);
    }
}

// Returns true once at least one sheet assembly was read. Should there be several, each gets its
// own layout section, while the form keeps the values of the last.
bool KRVSxfDocumentRead::readSheet(sxf::Reader& reader, KRVGeneralManager& general)
{
    const std::shared_ptr<KRVSectionManager> sections = general.sectionManager();
    bool hasSheet = false;
    while (const auto assembly = take(reader.readAssembly(sxf::AssemblyType::Sheet))) {
        const auto& r = std::get<Sheet_StructDF>(*assembly);
        if (const std::shared_ptr<KRVFormItem> form = general.formItem()) {
            form->setFormName(KRVSxfTextOfField(r.name));
            form->setSheetType(r.sheet_type);
            form->setOrient(r.orient);
            form->setPaperWidth(float(r.width));
            form->setPaperHeight(float(r.height));
        }
        auto layout = std::dynamic_pointer_cast<KRVLayoutSectionItem>(
            KRVLayoutSectionItem::makeWithSectionManager(sections));
        layout->setSectionName(QStringLiteral("layout"));
        layout->setPositionX(0);
        layout->setPositionY(0);
        layout->setAngle(0);
        layout->setRatio_x(1);
        layout->setRatio_y(1);
        layout->setTransform();
        // The layout is in the list before its features are read, so the sections that
        // placeSection puts in come to stand after it.
        if (sections)
            sections->addSectionItem(layout);
        hasSheet = true;
        while (const auto feature = take(reader.readNextFeature()))
            readFeature(*feature, nullptr, layout, general);
    }
    return hasSheet;
}

// Callers pass either a figure or a layout, and the other as null; the figure decides where shapes
// go. A record becomes a shape, a section or the stored title block, or is counted as not taken.
void KRVSxfDocumentRead::readFeature(const sxf::Feature& feature,
                                     const std::shared_ptr<KRVPartItem>& figure,
                                     const std::shared_ptr<KRVLayoutSectionItem>& layout,
                                     KRVGeneralManager& general)
{
    const std::shared_ptr<KRVLayerManager> layers = general.layerManager();
    // Codes from 0 up to and including the number of layers pass: with ten layers, 11 is the first
    // to be noted. The feature is still read afterwards.
    if (const std::optional<int> code = layerCodeOf(feature.record);
        code && layers && (*code < 0 || *code > long(layers->items().size())))
        note(layerCodesPastTheList);

    // children is the figure being placed, or null for a feature that is a shape by itself.
    const auto make = [&](const KRVSxfShapeClass& shapeClass,
                          const std::shared_ptr<KRVPartItem>& children) {
        if (figure)
            KRVUnArchiverFromSXFStruct(feature.record, figure, shapeClass.className, children,
                                       shapeClass.unArchiveType, general);
        else
            KRVUnArchiverFromSXFStructToLayout(feature.record, layout, shapeClass.className,
                                               children, shapeClass.unArchiveType, general);
    };

    // The title block is the document's: a new drawing takes it once the read is done.
    if (const auto* attribute = std::get_if<Attribute_StructDF>(&feature.record)) {
        // A later title block replaces an earlier one.
        m_drawingAttribute = *attribute;
        return;
    }
    if (feature.name != "SFIG_LOCATE") {
        if (const std::optional<KRVSxfShapeClass> shapeClass =
                KRVSxfShapeClassOfFeature(feature.name))
            make(*shapeClass, nullptr);
        else
            note(notTakenFeature(feature.name));
        return;
    }

    const auto* placement = std::get_if<Sfigloc_StructDF>(&feature.record);
    const std::shared_ptr<KRVPartItemManager> items = general.partItemManager();
    // Null when the record is no placement or no figure of that name is left. The shared pointer
    // keeps the figure alive after it is removed from the list below.
    const std::shared_ptr<KRVPartItem> placed =
        placement && items ? items->partItemFromName(KRVSxfTextOfField(placement->name)) : nullptr;
    // A group placed a second time finds its figure gone into the first group.
    if (!placed)
        return;
    const int kind = placed->assembleType();
    if (kind == sectionFigure || kind == surveyFigure) {
        if (figure)
            note(sectionsInFigures);
        else
            placeSection(*placement, placed, general);
        return;
    }
    const std::optional<KRVSxfShapeClass> shapeClass = KRVSxfShapeClassOfPlacement(kind);
    if (!shapeClass)
        return;
    // Except for a group, the figure stays in the list and can be placed again by its name.
    make(*shapeClass, placed);
    // A group takes the figure's very shapes: the figure is used up.
    if (shapeClass->className == QStringLiteral("KRVGroup"))
        items->removePartItem(placed.get());
}

// Moves the figure's own shapes into a new section and then removes the figure, so a second
// placement of the same name finds nothing.
void KRVSxfDocumentRead::placeSection(const Sfigloc_StructDF& placement,
                                      const std::shared_ptr<KRVPartItem>& item,
                                      KRVGeneralManager& general)
{
    // The section's ratio is the inverse of the placement's: 0.01 gives 100. A ratio of 0 gives
    // infinity and is turned away below, as are negative and not-a-number values, before anything
    // in the drawing has changed.
    const double ratioX = 1 / placement.ratio_x;
    const double ratioY = 1 / placement.ratio_y;
    if (!std::isfinite(ratioX) || !std::isfinite(ratioY) || ratioX <= 0 || ratioY <= 0) {
        note(sectionsWithoutScale);
        return;
    }
    const std::shared_ptr<KRVSectionManager> sections = general.sectionManager();
    const std::shared_ptr<KRVSectionItem> section =
        KRVSectionItem::makeWithSectionManager(sections);
    section->setSectionName(KRVSxfTextOfField(placement.name));
    const std::shared_ptr<KRVFormItem> form = general.formItem();
    const NSPoint position = KRVSxfSectionPositionFromPlacement(
        {placement.x, placement.y}, placement.angle, section->originPoint(),
        form ? form->paperRectInDisplay().origin : section->originPoint());
    section->setPositionX(position.x);
    section->setPositionY(position.y);
    section->setAngle(placement.angle);
    section->setRatio_x(static_cast<float>(ratioX));
    section->setRatio_y(static_cast<float>(ratioY));
    // The section's own ratios are inverses rounded to float, from which the file's values cannot
    // in general be got back exactly, so these are kept as well.
    section->keepSxfPlacementRatios(placement.ratio_x, placement.ratio_y);
    section->setTransform();
    if (const std::shared_ptr<KRVLayerManager> layers = general.layerManager())
        section->setSxfPlacementLayerItem(layers->layerItemAtSxfCode(placement.layer));
    // The layout sheet draws the sheets placed on it from the last of the list to the first: a
    // later placement, which lies over the earlier ones, goes before them.
    if (sections) {
        const auto& items = sections->items();
        // For the first placement m_lastPlacedSection is null, nothing matches and the section
        // goes to the end: [layout] becomes [layout, A]. The next takes the index of A and pushes
        // it back: [layout, B, A].
        const auto earlier = std::find_if(items.begin(), items.end(), [&](const auto& placed) {
            return placed.get() == m_lastPlacedSection;
        });
        sections->insertSectionItem(section, long(earlier - items.begin()));
        // Serves only for comparing addresses at the next placement; it does not keep the section
        // alive.
        m_lastPlacedSection = section.get();
    }

    const std::vector<std::shared_ptr<KRVShape>> shapes = item->shapes();
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        // The shapes leave their former parent before they get the section, and the section is set
        // before texts and bounds are worked out again, since these depend on it.
        shape->setParents(nullptr);
        shape->setIsChild(false);
        KRVSxfSetSectionItem(*shape, section);
        // The kerning stored is the paper value times the section's scale: taken again now
        // that the text has its section.
        if (auto* text = dynamic_cast<KRVShapeWithString*>(shape.get())) {
            text->setKerningPoint(text->kerning());
            text->clearCacheAttribute();
            text->clearCacheStringRect();
            text->clearCacheStringSize();
        }
        // Comes after the text caches are cleared, so that the bounds do not rest on sizes
        // measured before the text had its section.
        shape->makeRealBounds();
    }
    section->addShapes(shapes);
    // The shapes now belong to the section. With the figure gone from the list,
    // turnFiguresFrontToBack does not go over them.
    if (const std::shared_ptr<KRVPartItemManager> items = general.partItemManager())
        items->removePartItem(item.get());
}
