#pragma once

#include "exchange/sxf/lib/Error.h"
#include "exchange/sxf/lib/Header.h"
#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"
#include "exchange/sxf/lib/Writer.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class KRVGeneralManager;
class KRVGroup;

// One whole SXF read or write of a document's general manager through our SXF library: the
// callers make one for each run, call sxf_io_mainOnPath once and drop it. The run keeps the
// general manager, opens the file in the form asked for and hands over to the write or the
// read step, then closes the file. A read fills the colour manager's user colours from the
// file, emptied first; a write makes its user colours and font-name mapping from what the
// shapes use in tables of its own, and leaves the drawing's as they were. Its answer is nothing for
// success or the error that ended the run, which the callers show: nothing fails unseen.
class SXF_IO_Main {
public:
    // The direction steps, between open and close. The write step fills the writer; an error
    // it answers abandons the file, which is then not written at all. The read step takes
    // the opened file into the general manager.
    using WriteStep = std::function<std::optional<sxf::Error>(SXF_IO_Main&, sxf::Writer&)>;
    using ReadStep =
        std::function<std::optional<sxf::Error>(SXF_IO_Main&, sxf::Reader&, const sxf::Header&)>;

    static constexpr int readFlag = 0;
    static constexpr int writeFlag = 1;

    SXF_IO_Main(WriteStep write = {}, ReadStep read = {});

    // The general manager of the run; none before it.
    const std::shared_ptr<KRVGeneralManager>& general() const { return m_general; }

    // path UTF-8; the header texts go into a written file's header (a read takes them from
    // the file); the tolerances are handed on unchanged, our library not using them; rw_flag
    // 1 writes, 0 reads; fileType 0 is the SFC form, 1 the Part 21 form. A flag or form
    // outside these, or no general manager, is refused before anything is opened.
    std::optional<sxf::Error> sxf_io_mainOnPath(const std::string& path, const std::string& author,
                                                const std::string& org,
                                                const std::string& translator,
                                                const std::string& version, double tolerance1,
                                                double tolerance2, int rw_flag, int fileType,
                                                std::shared_ptr<KRVGeneralManager> general);

    // The palettes of the font-name mapping, for the steps. Before the text-font table is
    // written: Cancel abandons the write with an error that says the file was not saved.
    // After the table is read: Cancel keeps the default names and the read goes on.
    std::optional<sxf::Error> askWindowsFontNames();
    void askMacFontNames();
    // The error of a write whose font-name palette was cancelled.
    static sxf::Error notSavedError();

    // The record of each kind as the shape export fills it: a fresh, value-initialised record
    // every time, so that no field of one feature outlives it into the next.
    static Sheet_StructDF Sheet_str() { return Sheet_StructDF{}; }
    static Sfigorg_StructDF Sfigorg_str() { return Sfigorg_StructDF{}; }
    static Ccurve_Org_StructDF Ccurve_str() { return Ccurve_Org_StructDF{}; }
    static Layer_StructDF layer_str() { return Layer_StructDF{}; }
    static Predefined_Colour_StructDF predefcolor_str() { return Predefined_Colour_StructDF{}; }
    static Userdefined_Colour_StructDF userdefcolor_str() { return Userdefined_Colour_StructDF{}; }
    static Predefined_Linetype_StructDF predeffont_str() { return Predefined_Linetype_StructDF{}; }
    static Userdefined_Linetype_StructDF userdeffont_str()
    {
        return Userdefined_Linetype_StructDF{};
    }
    static Line_Width_StructDF width_str() { return Line_Width_StructDF{}; }
    static Text_Font_StructDF textfont_str() { return Text_Font_StructDF{}; }
    static Point_Marker_StructDF PointMarker_str() { return Point_Marker_StructDF{}; }
    static Line_StructDF Line_str() { return Line_StructDF{}; }
    static Polyline_StructDF Polyline_str() { return Polyline_StructDF{}; }
    static Circle_StructDF Circle_str() { return Circle_StructDF{}; }
    static Arc_StructDF Arc_str() { return Arc_StructDF{}; }
    static Ellipse_StructDF Ellipse_str() { return Ellipse_StructDF{}; }
    static Ellipse_Arc_StructDF Ellipse_Arc_str() { return Ellipse_Arc_StructDF{}; }
    static Text_StructDF Text_str() { return Text_StructDF{}; }
    static Spline_StructDF Spline_str() { return Spline_StructDF{}; }
    static Sfigloc_StructDF Sfigloc_str() { return Sfigloc_StructDF{}; }
    static Externally_Defined_Symbol_StructDF ExSymbol_str()
    {
        return Externally_Defined_Symbol_StructDF{};
    }
    static LinearDim_StructDF LinearDim_str() { return LinearDim_StructDF{}; }
    static AngularDim_StructDF AngularDim_str() { return AngularDim_StructDF{}; }
    static RadiusDim_StructDF RadiusDim_str() { return RadiusDim_StructDF{}; }
    static DiameterDim_StructDF DiameterDim_str() { return DiameterDim_StructDF{}; }
    static Label_StructDF Label_str() { return Label_StructDF{}; }
    static Balloon_StructDF Balloon_str() { return Balloon_StructDF{}; }
    static Externally_Defined_Hatch_StructDF ExHatch_str()
    {
        return Externally_Defined_Hatch_StructDF{};
    }
    static Fill_area_style_colour_StructDF FillColour_str()
    {
        return Fill_area_style_colour_StructDF{};
    }
    static Fill_area_style_hatching_StructDF FillHatching_str()
    {
        return Fill_area_style_hatching_StructDF{};
    }
    static Fill_area_style_tiles_Struct FillTiles_str() { return Fill_area_style_tiles_Struct{}; }

    // The figure a part item's placements name: its own name unless the write gave it
    // another (an empty name has none a file can hold).
    QString partItemFigureName(const QString& itemName) const;
    void setPartItemFigureName(const QString& itemName, const QString& figureName);
    // The figure a group is written as and placed by: its own name unless the write gave it
    // another (an empty name, or one another figure is written as). The name stays the
    // write's: the group keeps its own.
    QString groupFigureName(const KRVGroup& group) const;
    void setGroupFigureName(const KRVGroup& group, const QString& figureName);

    // The tolerances of the current run, as handed over.
    double tolerance1() const { return m_tolerance1; }
    double tolerance2() const { return m_tolerance2; }

private:
    WriteStep m_write;
    ReadStep m_read;
    std::shared_ptr<KRVGeneralManager> m_general;
    QHash<QString, QString> m_partItemFigureNames;
    QHash<const KRVGroup*, QString> m_groupFigureNames;
    double m_tolerance1 = 0;
    double m_tolerance2 = 0;
};
