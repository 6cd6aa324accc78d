#pragma once

#include "exchange/sxf/lib/Error.h"
#include "exchange/sxf/lib/P21Syntax.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <optional>
#include <utility>

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace sxf {

class Reader;

// Reads the DATA section of a file of the Part 21 form into a Reader: the
// entity graph back into the records, as files of this form hold them
// (complex instances, callouts of dimensions and leaders, figures named by
// their kind, placements on their layers, the sheet by its size and title),
// the simple entities our older files hold, and the same things as other
// writers put them (trims by point or by parameter, B-spline curves, any
// instance order). Entities it does not know are counted and skipped.
class P21Parser {
public:
    // offset: where the DATA section's instances start.
    P21Parser(std::string_view data, std::size_t offset, Reader& reader)
        : m_d(data), m_p(offset), m_reader(reader)
    {
    }

    std::optional<Error> run();

private:
    struct Refusal {
        long id;
        std::string message;
    };
    using Value = p21::Value;
    using Instance = p21::Instance;

    Error errorAt(std::size_t offset, long id, std::string message) const;
    [[noreturn]] void refuse(long id, std::string message) const;
    std::optional<Error> checkGraph();
    void readTables();
    void readAssemblies();

    const Instance* instance(long id) const;
    std::optional<std::size_t> indexOf(long id) const;
    static const p21::Part* part(const Instance& instance, std::string_view name);
    std::span<const Value> params(const Instance& instance, std::string_view name,
                                  std::size_t count) const;
    const Instance& deref(const Value& value, long from, std::string_view name) const;
    double number(const Value& value, long from) const;
    std::string_view text(const Value& value, long from) const;
    void field(char (&out)[257], const Value& value, long from) const;
    std::span<const Value> list(const Value& value, long from) const;
    // The tables whose records codes count.
    enum class Family : char { Layer, Colour, LineType, Width, Font };
    int code(const Value& value, Family family, int fallback) const;
    // The layer code of an item, 0 when no layer of the drawing holds it.
    int layerOf(long id) const;

    struct Axis {
        double x = 0;
        double y = 0;
        double radians = 0;
    };
    Axis axis(const Value& value, long from) const;
    std::pair<double, double> point(const Value& value, long from) const;
    std::pair<double, double> direction(const Value& value, long from) const;
    template <class F> void eachStyle(std::span<const Value> styles, long from, F fn) const;
    void styleCodes(const Instance& style, int& colour, int& type, int& width) const;
    void curveHead(std::span<const Value> styles, long from, int& colour, int& type,
                   int& width) const;
    void trims(std::span<const Value> p, long from, const Axis& basis, double rx, double ry,
               double& start, double& end) const;
    std::optional<int> styleColour(std::span<const Value> styles, long from,
                                   std::string_view kind) const;
    const p21::Part* textStyle(std::span<const Value> styles, long from,
                               std::string_view name) const;
    // The styles and the styled item of an occurrence, or nothing when it is
    // none.
    std::optional<std::pair<std::span<const Value>, const Instance*>>
    styledOf(const Instance& item) const;
    std::optional<FeatureRecord> feature(const Instance& item) const;
    std::optional<FeatureRecord> shaped(const Instance& target, std::span<const Value> styles,
                                        long from, int layer) const;
    std::optional<FeatureRecord> splineOf(const Instance& curve, Spline_StructDF r) const;
    std::optional<FeatureRecord> bezierOf(const Instance& curve, Spline_StructDF r) const;
    std::optional<FeatureRecord> attributeOf(const Instance& item) const;

    // Dimensions, leaders and balloons.
    static std::optional<std::string_view> calloutKind(const Instance& item);
    // The callout an item is, or wraps in a styled item; null for others.
    const Instance* calloutIn(const Instance& item) const;
    std::span<const Value> calloutContents(const Instance& callout, std::string_view kind) const;
    std::pair<double, double> lineBase(const Instance& curve) const;
    std::optional<FeatureRecord> calloutOf(const Instance& item, std::string_view kind,
                                           int layer) const;

    std::optional<FeatureRecord> fillOf(const Instance& area, std::span<const Value> styles,
                                        long from, int layer) const;
    Fill_area_style_tiles_Struct tilesOf(const Instance& tiles,
                                         Fill_area_style_tiles_Struct r) const;
    void keep(FeatureRecord& feature, long id);
    void readCurves();
    FeatureRecord textOf(const Instance& target, std::span<const Value> styles, long from,
                         int layer) const;
    FeatureRecord symbolOf(const Instance& target, std::span<const Value> styles, long from,
                           int layer) const;

    // Figures, their placements and the sheet.
    // The figure a placement (a mapped item, or an occurrence of one) places;
    // null for other items.
    const Instance* placedFigure(const Instance& item) const;
    std::optional<FeatureRecord> placement(const Instance& item, int layer) const;
    std::pair<int, std::string> figureName(const Instance& representation) const;
    // Items of a figure or the sheet that are part of it but no feature.
    bool isStructural(const Instance& item) const;
    Sheet_StructDF sheetOf(const Instance& sheet) const;
    std::optional<std::string_view> sheetTitle(const Instance& sheet) const;
    void readAssembly(AssemblyRecord record, std::span<const Value> items, long from);

    std::string_view m_d;
    std::size_t m_p;
    Reader& m_reader;
    p21::Document m_document;
    std::vector<Instance>& m_instances = m_document.instances;
    std::unordered_map<long, std::pair<Family, int>> m_codes; // tables' instances to their codes
    std::unordered_map<long, int> m_layerOf;                  // items to their layer codes
    std::unordered_set<long> m_hidden;                        // occurrences listed as invisible
    std::unordered_map<long, int> m_curveNumbers;             // composite curves to their numbers
    std::unordered_map<long, long> m_structuredOf; // dimensions to their structured callouts

    static constexpr std::string_view calloutKinds[] = {
        "LINEAR_DIMENSION",   "ANGULAR_DIMENSION", "RADIUS_DIMENSION",
        "DIAMETER_DIMENSION", "CURVE_DIMENSION",   "LEADER_DIRECTED_CALLOUT"};
};

} // namespace sxf
