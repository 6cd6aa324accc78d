#pragma once

#include "exchange/sxf/lib/SXFTableRecords.h"

#include <string>
#include <variant>
#include <vector>

// The feature records of the drawn elements, as plain values. Lengths and
// coordinates are millimetres in the figure's own system, angles degrees
// counter-clockwise from the x axis; layer, colour, line type, line width and
// font fields hold SXF codes. A text field is a NUL-terminated CP932 string of
// at most 256 bytes. Every count field must equal the size of the list it
// counts: the writer refuses a record where they differ. A member of a
// composite curve is drawn with the curve's colour, line type and width: in an
// SFC file its own are 0, and the reader hands it out with the curve's.
//
// Records are value-initialised (`Line_StructDF line{};`): a record filled for
// one feature never carries fields of the one before.

struct Point_Marker_StructDF {
    int layer;
    int color;
    double x;
    double y;
    int marker_code;
    double angle;
    double scale; // 1.0 is the marker's natural size

    bool operator==(const Point_Marker_StructDF&) const = default;
};

struct Line_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double start_x;
    double start_y;
    double end_x;
    double end_y;

    bool operator==(const Line_StructDF&) const = default;
};

// A closed outline repeats its first point as the last.
struct Polyline_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    int point_count;
    std::vector<double> xs;
    std::vector<double> ys;

    bool operator==(const Polyline_StructDF&) const = default;
};

struct Circle_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double center_x;
    double center_y;
    double radius;

    bool operator==(const Circle_StructDF&) const = default;
};

// direction: 1 clockwise from start_angle to end_angle, 0 counter-clockwise.
struct Arc_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double center_x;
    double center_y;
    double radius;
    int direction;
    double start_angle;
    double end_angle;

    bool operator==(const Arc_StructDF&) const = default;
};

struct Ellipse_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double center_x;
    double center_y;
    double radius_x;
    double radius_y;
    double rotation_angle;

    bool operator==(const Ellipse_StructDF&) const = default;
};

struct Ellipse_Arc_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double center_x;
    double center_y;
    double radius_x;
    double radius_y;
    int direction;
    double rotation_angle;
    double start_angle;
    double end_angle;

    bool operator==(const Ellipse_Arc_StructDF&) const = default;
};

// A one-line text.
struct Text_StructDF {
    int layer;
    int color;
    int font;
    char text[SXFTextFieldSize];
    double text_x;
    double text_y;
    double height;
    double width; // of the whole text
    double spacing;
    double angle;
    double slant;
    int base_point; // which point of the text box the origin is
    int direction;

    bool operator==(const Text_StructDF&) const = default;
};

// The control polygon of a chain of cubic Bezier segments: the start point, then
// two control points and the end point of every segment. open_close: 1 open,
// 0 closed back to the start point.
struct Spline_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    int open_close;
    int point_count;
    std::vector<double> xs;
    std::vector<double> ys;

    bool operator==(const Spline_StructDF&) const = default;
};

// A symbol defined outside the file, placed at (start_x, start_y).
struct Externally_Defined_Symbol_StructDF {
    int layer;
    int color_flag;
    int color;
    char name[SXFTextFieldSize];
    double start_x;
    double start_y;
    double rotate_angle;
    double scale;

    bool operator==(const Externally_Defined_Symbol_StructDF&) const = default;
};

// Dimensions. A support line not drawn has flag 0 and its six coordinates 0; an
// arrow position of 0 means no arrow point, with x and y 0.
struct LinearDim_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double dim_line_start_x;
    double dim_line_start_y;
    double dim_line_end_x;
    double dim_line_end_y;
    int support1_flag;
    double support1_base_x;
    double support1_base_y;
    double support1_start_x;
    double support1_start_y;
    double support1_end_x;
    double support1_end_y;
    int support2_flag;
    double support2_base_x;
    double support2_base_y;
    double support2_start_x;
    double support2_start_y;
    double support2_end_x;
    double support2_end_y;
    int arrow1_code;
    int arrow1_position;
    double arrow1_x;
    double arrow1_y;
    double arrow1_scale;
    int arrow2_code;
    int arrow2_position;
    double arrow2_x;
    double arrow2_y;
    double arrow2_scale;
    int text_flag;
    int font;
    char text[SXFTextFieldSize];
    double text_x;
    double text_y;
    double height;
    double width;
    double spacing;
    double angle;
    double slant;
    int base_point;
    int direction;

    bool operator==(const LinearDim_StructDF&) const = default;
};

// The dimension arc runs counter-clockwise from start_angle to end_angle.
struct AngularDim_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double center_x;
    double center_y;
    double radius;
    double start_angle;
    double end_angle;
    int support1_flag;
    double support1_base_x;
    double support1_base_y;
    double support1_start_x;
    double support1_start_y;
    double support1_end_x;
    double support1_end_y;
    int support2_flag;
    double support2_base_x;
    double support2_base_y;
    double support2_start_x;
    double support2_start_y;
    double support2_end_x;
    double support2_end_y;
    int arrow1_code;
    int arrow1_position;
    double arrow1_x;
    double arrow1_y;
    double arrow1_scale;
    int arrow2_code;
    int arrow2_position;
    double arrow2_x;
    double arrow2_y;
    double arrow2_scale;
    int text_flag;
    int font;
    char text[SXFTextFieldSize];
    double text_x;
    double text_y;
    double height;
    double width;
    double spacing;
    double angle;
    double slant;
    int base_point;
    int direction;

    bool operator==(const AngularDim_StructDF&) const = default;
};

struct RadiusDim_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double dim_line_start_x;
    double dim_line_start_y;
    double dim_line_end_x;
    double dim_line_end_y;
    int arrow_code;
    int arrow_position;
    double arrow_x;
    double arrow_y;
    double arrow_scale;
    int text_flag;
    int font;
    char text[SXFTextFieldSize];
    double text_x;
    double text_y;
    double height;
    double width;
    double spacing;
    double angle;
    double slant;
    int base_point;
    int direction;

    bool operator==(const RadiusDim_StructDF&) const = default;
};

struct DiameterDim_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double dim_line_start_x;
    double dim_line_start_y;
    double dim_line_end_x;
    double dim_line_end_y;
    int arrow1_code;
    int arrow1_position;
    double arrow1_x;
    double arrow1_y;
    double arrow1_scale;
    int arrow2_code;
    int arrow2_position;
    double arrow2_x;
    double arrow2_y;
    double arrow2_scale;
    int text_flag;
    int font;
    char text[SXFTextFieldSize];
    double text_x;
    double text_y;
    double height;
    double width;
    double spacing;
    double angle;
    double slant;
    int base_point;
    int direction;

    bool operator==(const DiameterDim_StructDF&) const = default;
};

// A leader note: the points run from the arrow end to the text end.
struct Label_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    int point_count;
    std::vector<double> xs;
    std::vector<double> ys;
    int arrow_code;
    double arrow_scale;
    int text_flag;
    int font;
    char text[SXFTextFieldSize];
    double text_x;
    double text_y;
    double height;
    double width;
    double spacing;
    double angle;
    double slant;
    int base_point;
    int direction;

    bool operator==(const Label_StructDF&) const = default;
};

// The leader's last point lies on the balloon circle.
struct Balloon_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    int point_count;
    std::vector<double> xs;
    std::vector<double> ys;
    double center_x;
    double center_y;
    double radius;
    int arrow_code;
    double arrow_scale;
    int text_flag;
    int font;
    char text[SXFTextFieldSize];
    double text_x;
    double text_y;
    double height;
    double width;
    double spacing;
    double angle;
    double slant;
    int base_point;
    int direction;

    bool operator==(const Balloon_StructDF&) const = default;
};

// Areas are bounded by composite curves, numbered from 1 in the order of their
// assemblies in the file; inner_curves are the holes, ascending.
struct Externally_Defined_Hatch_StructDF {
    int layer;
    char name[SXFTextFieldSize];
    int outline_curve;
    int inner_count;
    std::vector<int> inner_curves;

    bool operator==(const Externally_Defined_Hatch_StructDF&) const = default;
};

struct Fill_area_style_colour_StructDF {
    int layer;
    int color;
    int outline_curve;
    int inner_count;
    std::vector<int> inner_curves;

    bool operator==(const Fill_area_style_colour_StructDF&) const = default;
};

// line_count families of parallel lines (1 to 4); entries past line_count carry
// nothing.
struct Fill_area_style_hatching_StructDF {
    int layer;
    int line_count;
    int line_colors[4];
    int line_types[4];
    int line_widths[4];
    double start_xs[4];
    double start_ys[4];
    double spacings[4];
    double angles[4];
    int outline_curve;
    int inner_count;
    std::vector<int> inner_curves;

    bool operator==(const Fill_area_style_hatching_StructDF&) const = default;
};

struct Fill_area_style_tiles_Struct {
    int layer;
    char name[SXFTextFieldSize];
    int color;
    double origin_x;
    double origin_y;
    double x_step;
    double x_angle;
    double y_step;
    double y_angle;
    double scale_x;
    double scale_y;
    double symbol_angle;
    int outline_curve;
    int inner_count;
    std::vector<int> inner_curves;

    bool operator==(const Fill_area_style_tiles_Struct&) const = default;
};

// The drawing's title block. The SFC form has no contract number: it writes
// c_no nowhere and reads it empty.
struct Attribute_StructDF {
    char p_name[SXFTextFieldSize];  // project
    char c_type[SXFTextFieldSize];  // kind of works
    char c_name[SXFTextFieldSize];  // name of the works
    char c_no[SXFTextFieldSize];    // contract number
    char d_name[SXFTextFieldSize];  // drawing name
    char d_no[SXFTextFieldSize];    // drawing number
    char d_type[SXFTextFieldSize];  // kind of drawing
    char d_scale[SXFTextFieldSize]; // scale as written on the drawing
    int d_year;                     // date of the drawing
    int d_month;
    int d_day;
    char c_contractor[SXFTextFieldSize]; // who drew it
    char c_owner[SXFTextFieldSize];      // who ordered it

    bool operator==(const Attribute_StructDF&) const = default;
};

// A clothoid from its base point: A² = R·L with parameter A; direction 1 turns
// clockwise, 0 counter-clockwise; angle is the tangent at the base point; the
// curve runs between the arc lengths start_length and end_length.
struct Clothoid_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double base_x;
    double base_y;
    double parameter;
    int direction;
    double angle;
    double start_length;
    double end_length;

    bool operator==(const Clothoid_StructDF&) const = default;
};

// An arc-length dimension, laid out as the angular one.
struct CurveDim_StructDF {
    int layer;
    int color;
    int type;
    int line_width;
    double center_x;
    double center_y;
    double radius;
    double start_angle;
    double end_angle;
    int support1_flag;
    double support1_base_x;
    double support1_base_y;
    double support1_start_x;
    double support1_start_y;
    double support1_end_x;
    double support1_end_y;
    int support2_flag;
    double support2_base_x;
    double support2_base_y;
    double support2_start_x;
    double support2_start_y;
    double support2_end_x;
    double support2_end_y;
    int arrow1_code;
    int arrow1_position;
    double arrow1_x;
    double arrow1_y;
    double arrow1_scale;
    int arrow2_code;
    int arrow2_position;
    double arrow2_x;
    double arrow2_y;
    double arrow2_scale;
    int text_flag;
    int font;
    char text[SXFTextFieldSize];
    double text_x;
    double text_y;
    double height;
    double width;
    double spacing;
    double angle;
    double slant;
    int base_point;
    int direction;

    bool operator==(const CurveDim_StructDF&) const = default;
};

namespace sxf {

// One record of any feature kind; the order of the alternatives is the order
// of the feature table (sxf::featureKinds).
using FeatureRecord =
    std::variant<Point_Marker_StructDF, Line_StructDF, Polyline_StructDF, Circle_StructDF,
                 Arc_StructDF, Ellipse_StructDF, Ellipse_Arc_StructDF, Text_StructDF,
                 Spline_StructDF, Externally_Defined_Symbol_StructDF, LinearDim_StructDF,
                 AngularDim_StructDF, RadiusDim_StructDF, DiameterDim_StructDF, Label_StructDF,
                 Balloon_StructDF, Externally_Defined_Hatch_StructDF,
                 Fill_area_style_colour_StructDF, Fill_area_style_hatching_StructDF,
                 Fill_area_style_tiles_Struct, Sfigloc_StructDF, Attribute_StructDF,
                 Clothoid_StructDF, CurveDim_StructDF>;

// A feature as read: its name ("LINE", "SFIG_LOCATE", ...) and its record.
struct Feature {
    std::string name;
    FeatureRecord record;
};

enum class TableType {
    Layer = 1,
    PredefinedColour = 2,
    UserColour = 3,
    PredefinedLinetype = 4,
    UserLinetype = 5,
    LineWidth = 6,
    TextFont = 7,
};

// The alternatives in the order of TableType.
using TableRecord =
    std::variant<Layer_StructDF, Predefined_Colour_StructDF, Userdefined_Colour_StructDF,
                 Predefined_Linetype_StructDF, Userdefined_Linetype_StructDF, Line_Width_StructDF,
                 Text_Font_StructDF>;

enum class AssemblyType {
    Sheet = 1,
    Figure = 2,
    CompositeCurve = 3,
};

// The alternatives in the order of AssemblyType.
using AssemblyRecord = std::variant<Sheet_StructDF, Sfigorg_StructDF, Ccurve_Org_StructDF>;

} // namespace sxf
