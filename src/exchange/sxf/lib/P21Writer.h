#pragma once

#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sxf {

// Builds the DATA section of a file of the Part 21 form from the records the
// Writer has checked, as files of this form hold them: the tables, then each
// assembly's features and its own record, and the layers, as entities of the
// associative draughting schema numbered 10, 20, ... Drawn things are complex
// instances of their occurrence, dimensions and leaders callouts of their
// curves, arrows and texts, figures named by their kind, placements mapped
// items on their layer (or the placements' own layer), and the sheet a
// revision named by its size, with the drawing's title. Every instance refers
// only to earlier ones but an area's boundaries, which may be composite curves
// written after it.
class P21Writer {
public:
    // Why the record cannot be written in this form, or nothing.
    static std::optional<std::string> refusal(const FeatureRecord& record);

    // Each writes its instances at once, so that a large drawing is never held
    // as records, and answers a fault such as a code that names no record of
    // its table. The tables come first: they are written with the first
    // assembly.
    std::optional<std::string> addTable(const TableRecord& record);
    std::optional<std::string> addAssembly(const AssemblyRecord& record);
    std::optional<std::string> addFeature(const FeatureRecord& record);

    // Hands over the instances, the layers last.
    std::optional<std::string> write(std::string& out);

private:
    struct Style {
        int colour, type, width;
        auto operator<=>(const Style&) const = default;
    };

    std::optional<std::string> takeFault();
    void setFault(std::string message);
    void begin();
    void finishAssembly();
    void finishCurve(const Ccurve_Org_StructDF& curve);
    long put(const std::string& text);
    // A complex instance of the partial entities, in name order.
    long complex(std::vector<std::string> parts);
    std::string number(double value, bool length);
    std::string text(const char* cp932);
    std::string point(double x, double y);
    std::string direction(double x, double y);
    std::string axis(double x, double y, double angleDegrees);
    std::string axisTowards(double x, double y, double dx, double dy);
    long predefinedColour(int code);
    long predefinedFont(int code);
    std::string colour(int code);
    std::string curveFont(int code);
    std::string width(int code);
    long curveStyleEntity(int colour, int type, int width);
    std::string curveStyle(int colour, int type, int width);
    std::string symbolStyle(std::optional<int> colour);
    long externalSource();
    // An occurrence styled by styles over target, of the given partial
    // entities besides the common ones ("ANNOTATION_CURVE_OCCURRENCE()"),
    // on the layer (none for 0).
    long item(int layer, const std::string& styles, std::vector<std::string> kinds, long target,
              std::string_view name = " ");
    void onLayer(int layer, long id);

    // The geometry of each kind of curve.
    long curve(const Line_StructDF& r);
    long curve(const Polyline_StructDF& r);
    long curve(const Circle_StructDF& r);
    long curve(const Arc_StructDF& r);
    long curve(const Ellipse_StructDF& r);
    long curve(const Ellipse_Arc_StructDF& r);
    long curve(const Spline_StructDF& r);
    long curve(const Clothoid_StructDF& r);
    // A segment of a composite curve, which must be bounded.
    template <class R> long segment(const R& r);
    long lineThrough(double baseX, double baseY, double startX, double startY, double endX,
                     double endY);
    long polyline(const std::vector<double>& xs, const std::vector<double>& ys);
    long circle(double x, double y, double radius);
    long ellipse(double x, double y, double rx, double ry, double rotation);
    long arc(double x, double y, double radius, double start, double end, int direction);
    long trimmed(long basis, double start, double end, int direction, bool angles);

    long feature(const Point_Marker_StructDF& r);
    long feature(const Text_StructDF& r);
    long feature(const Externally_Defined_Symbol_StructDF& r);
    long feature(const Sfigloc_StructDF& r);
    long feature(const Attribute_StructDF& r);
    long feature(const LinearDim_StructDF& r);
    long feature(const AngularDim_StructDF& r);
    long feature(const RadiusDim_StructDF& r);
    long feature(const DiameterDim_StructDF& r);
    long feature(const CurveDim_StructDF& r);
    long feature(const Label_StructDF& r);
    long feature(const Balloon_StructDF& r);
    long feature(const Externally_Defined_Hatch_StructDF& r);
    long feature(const Fill_area_style_colour_StructDF& r);
    long feature(const Fill_area_style_hatching_StructDF& r);
    long feature(const Fill_area_style_tiles_Struct& r);
    template <class R> long feature(const R& r)
    {
        return item(r.layer, curveStyle(r.color, r.type, r.line_width),
                    {"ANNOTATION_CURVE_OCCURRENCE()"}, curve(r));
    }
    long symbolTarget(double x, double y, double angle, double scaleX, double scaleY);
    long symbol(int layer, const std::string& definition, double x, double y, double angle,
                double scaleX, double scaleY, std::optional<int> colour);
    long textItem(int layer, const Text_StructDF& r);
    template <class R> long dimensionText(const R& r);
    template <class R> long callout(const R& r, std::string_view kind);
    long terminator(long annotated, std::string_view role, int which, int colour, int code,
                    int position, double x, double y, double outX, double outY, double scale);
    long projection(const std::string& style, int which, double baseX, double baseY, double startX,
                    double startY, double endX, double endY);
    long fill(int layer, const std::string& fillStyles, int outline, const std::vector<int>& inner);

    std::vector<TableRecord> m_tables[7];
    std::optional<AssemblyRecord> m_current;
    bool m_started = false;
    std::string m_text;
    std::optional<std::string> m_fault;
    long m_id = 0;
    long m_context = 0;
    long m_mm = 0;
    long m_externalSource = 0;
    long m_nullStyle = 0;
    std::map<int, long> m_predefinedColours; // by code
    std::map<int, long> m_predefinedFonts;   // by code
    std::map<int, long> m_predefinedWidths;  // by code
    std::vector<long> m_userColours, m_userFonts, m_userWidths, m_textFonts;
    std::map<Style, long> m_curveStyles;                 // CURVE_STYLE
    std::map<Style, std::string> m_curveAssignments;     // its PRESENTATION_STYLE_ASSIGNMENT
    std::map<std::optional<int>, std::string> m_symbols; // symbol styles by colour
    std::map<std::string, long> m_figureMaps;            // by figure name
    std::vector<std::vector<long>> m_layerItems;
    std::vector<long> m_placementLayerItems; // placements on no layer of the drawing
    std::vector<long> m_items;               // of the assembly being written
    std::vector<long> m_segments;            // the geometry of a composite curve's features
    std::vector<long> m_curves;              // composite curves, by number - 1
    // Where an area names a composite curve by number: the instance id goes in
    // at that offset of the text once all curves are written.
    std::vector<std::pair<std::size_t, int>> m_curveRefs;
};

} // namespace sxf
