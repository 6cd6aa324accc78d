#pragma once

#include "exchange/sxf/SXF_IO_Main.h"
#include "geometry/KRVPoint.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <string>

class KRVDocument;
class KRVGeneralManager;
class KRVLayoutSectionItem;
class KRVPartItem;
class KRVSectionItem;

// The read step of an SXF run: fills a general manager set up from the new-document template
// with a file's layers, user colours, user line types and widths, font names, composite curves,
// figures (part items), the sheet (the form and the layout section), the sections placed on the
// sheet, groups, parts and shapes, with the document's undo registration paused.
//
// A figure placed on the sheet as a section, or as a partial drawing in survey coordinates,
// becomes a section of the placement's position, angle and ratio holding the figure's shapes;
// groups and parts are placed from their figures in a figure or on the sheet. A later feature
// lies over an earlier one: the shapes, the members of groups and the sections keep that
// stacking (a later section goes before the earlier ones in the list), and a part item lists
// its shapes front to back. A figure placed
// where it cannot go (a section inside another figure) is passed over.
//
// What the file holds that the document cannot take is counted for the caller to show once:
// line types past the sixteenth and widths past the sixth new one, features of kinds this
// program does not draw, layer codes past the layer list. The run stops only for an error of
// the library, or for a file without a sheet when a sheet is required.
class KRVSxfDocumentRead {
public:
    struct Options {
        // A document needs the layout the sheet gives; the import palettes want part items only.
        bool requireSheet = true;
        // Shows the palette of Windows-to-Mac font names after the font table: a run with a
        // window; a run without one keeps the default names.
        bool askFontNames = true;
    };

    KRVSxfDocumentRead() = default;
    explicit KRVSxfDocumentRead(Options options) : m_options(options) {}

    // The step for SXF_IO_Main; it refers to this object, which must outlive the run.
    SXF_IO_Main::ReadStep step();
    std::optional<sxf::Error> read(SXF_IO_Main& main, sxf::Reader& reader,
                                   const sxf::Header& header);
    // The read of a file already opened, into the general manager; the font-name palette is
    // asked through the driver, so none is shown without one.
    std::optional<sxf::Error> readInto(sxf::Reader& reader, const sxf::Header& header,
                                       KRVGeneralManager& general, SXF_IO_Main* main = nullptr);

    // A whole run of SXF_IO_Main reading the file (path UTF-8; fileType 0 SFC, 1 Part 21) into
    // the general manager. On an error the general manager may hold part of the file: the
    // caller drops it.
    std::optional<sxf::Error> readFile(const std::string& path, int fileType,
                                       const std::shared_ptr<KRVGeneralManager>& general);

    // A new general manager for the document, started from the new-document template (the
    // template's values become the document's), with the file read into it: path as the user
    // named it, fileType 0 SFC, 1 Part 21; the document is the creating document meanwhile,
    // and takes the file's title block into its values.
    // None and the reason, for the user, when the template or the file cannot be read.
    std::shared_ptr<KRVGeneralManager> readNewDrawing(const QString& path, int fileType,
                                                      const std::shared_ptr<KRVDocument>& document,
                                                      QString& error);

    // The header of the file read.
    const sxf::Header& header() const { return m_header; }
    // What was not taken, by description, with how many times.
    const std::map<QString, int>& notTaken() const { return m_notTaken; }
    // The same as lines for people: "3 × user line types past the sixteenth".
    QStringList notTakenLines() const;

    static sxf::Error noSheetError();

private:
    void readTables(sxf::Reader& reader, KRVGeneralManager& general);
    void readCompositeCurves(sxf::Reader& reader, KRVGeneralManager& general);
    void readFigures(sxf::Reader& reader, KRVGeneralManager& general);
    bool readSheet(sxf::Reader& reader, KRVGeneralManager& general);
    void readFeature(const sxf::Feature& feature, const std::shared_ptr<KRVPartItem>& figure,
                     const std::shared_ptr<KRVLayoutSectionItem>& layout,
                     KRVGeneralManager& general);
    void turnFiguresFrontToBack(KRVGeneralManager& general, std::size_t itemsBefore);
    void moveTileOrigins(KRVGeneralManager& general, NSPoint origin, std::size_t hatchesBefore);
    void placeSection(const Sfigloc_StructDF& placement, const std::shared_ptr<KRVPartItem>& item,
                      KRVGeneralManager& general);
    void note(const QString& what) { ++m_notTaken[what]; }
    // The record of a read call; the first library error ends every loop after it and is the
    // read's answer.
    template <class Record> std::optional<Record> take(sxf::Next<Record> next);

    Options m_options;
    sxf::Header m_header;
    std::map<QString, int> m_notTaken;
    std::optional<sxf::Error> m_error;
    // The file's title block, last of the file's if it gives more than one.
    std::optional<Attribute_StructDF> m_drawingAttribute;
    // The section the read placed last, which the next placement goes before.
    const KRVSectionItem* m_lastPlacedSection = nullptr;
};
