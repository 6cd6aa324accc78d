#pragma once

#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sxf {

// Builds the DATA section of a file of the Part 21 form from the records the
// Writer has checked: the tables, then each assembly's features and its own
// record, and the layers, as entities of the associative draughting schema numbered 10,
// 20, ... so that every instance refers only to earlier ones.
class P21Writer {
public:
    // Why the record cannot be written in this form, or nothing.
    static std::optional<std::string> refusal(const FeatureRecord& record);
    static std::optional<std::string> refusal(const AssemblyRecord& record);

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
    void begin();
    void finishAssembly();
    long put(const std::string& text);
    std::string number(double value, bool length);
    std::string text(const char* cp932);
    std::string point(double x, double y);
    std::string axis(double x, double y, double angleDegrees);
    std::string colour(int code);
    std::string curveStyle(int colour, int type, int width);
    long item(int layer, const std::string& styles, const std::string& occurrence, long target);

    long feature(const Point_Marker_StructDF& r);
    long feature(const Line_StructDF& r);
    long feature(const Polyline_StructDF& r);
    long feature(const Circle_StructDF& r);
    long feature(const Arc_StructDF& r);
    long feature(const Ellipse_StructDF& r);
    long feature(const Ellipse_Arc_StructDF& r);
    long feature(const Text_StructDF& r);
    long feature(const Externally_Defined_Symbol_StructDF& r);
    long feature(const Sfigloc_StructDF& r);
    long trimmed(long basis, double start, double end, int direction);
    long symbol(int layer, const std::string& definition, double x, double y, double angle,
                double scale, std::optional<int> colour);
    template <class R> long feature(const R&) { return 0; }

    std::vector<TableRecord> m_tables[7];
    std::optional<AssemblyRecord> m_current;
    bool m_started = false;
    std::string m_text;
    std::optional<std::string> m_fault;
    long m_id = 0;
    long m_context = 0;
    long m_mm = 0;
    long m_externalSource = 0;
    std::map<std::string, long> m_predefinedColours;
    std::vector<long> m_userColours, m_predefinedFonts, m_userFonts, m_widths, m_textFonts;
    std::map<Style, std::string> m_curveStyles;
    std::map<std::string, long> m_figureMaps; // by figure name
    std::vector<std::vector<long>> m_layerItems;
    std::vector<long> m_items; // of the assembly being written
};

} // namespace sxf
