/*
 * Describes each record as a fixed sequence of visitor calls, and that sequence is the parameter
 * order in the file. Overload resolution on the record type picks a fields function, which calls
 * small helpers for runs that several records share. The functions keep no state and pass members
 * by non-const reference, so the same walk lets one visitor read a record and another fill it.
 * Swapping two calls changes the layout for both directions at once, so writing and reading back
 * would not reveal it.
 */
#pragma once

#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <type_traits>

// The parameters of every record in file order, described once for the writer
// and the reader alike: fields(record, visitor) hands each field to the visitor
// with what kind of value it is. A visitor has
//   integer(int&, Code)        an int, checked against the range of its code
//   length(double&)            millimetres, written with 6 decimals
//   real(double&)              an angle, scale or ratio, written with 15 digits
//   text(char (&)[257], Name)  a CP932 string
//   points(count, xs, ys)      a count and two lists of lengths
//   pitches(segment, pitch)    a count and a list of lengths (user line types)
//   hatching(record)           the family count and one list per family
//   area(outline, count, ids)  the curves bounding an area
namespace sxf::fields {

// The tag only travels with the value; applying the range is the visitor's work. Two ranges have a
// gap: line type 16 and line width 10 lie between valid codes, so a plain minimum and maximum test
// would let them through.
enum class Code {
    Plain,      // any int
    Layer,      // 0 (none) to 256
    Colour,     // 1 to 256; 0 in a member of a composite curve (SFC)
    LineType,   // 1 to 15, 17 to 32; 0 as Colour
    LineWidth,  // 1 to 9, 11 to 26; 0 as Colour
    Font,       // -1 and 0 (none) to 1024
    Component,  // 0 to 255
    FigureKind, // 1 to 4
    Visibility, // layer flag: any int
};

// Only the predefined colour table passes PredefinedColour. Other text fields carry Any, the names
// of predefined line types included.
enum class Name {
    Any,
    PredefinedColour, // one of the sixteen colour names
};

// The records with the common head: the curves, the only members whose style
// codes a composite curve gives them.
template <class R>
concept HasCommonHead = requires(R& r)
{
    // These expressions need only compile and are not evaluated. All four must exist:
    // Point_Marker_StructDF has layer and color but no type, so it fails, while dimensions, labels
    // and balloons pass along with the plain curves.
    r.layer;
    r.color;
    r.type;
    r.line_width;
};

// The answer depends on the kind of record held, not on its values. A variant left valueless by an
// exception makes std::visit throw.
inline bool hasCommonHead(const FeatureRecord& record)
{
    return std::visit([](const auto& r) { return HasCommonHead<std::decay_t<decltype(r)>>; },
                      record);
}

// Takes four loose ints instead of a record, so it can also run over values held elsewhere. They
// share one type, so the compiler does not notice swapped arguments.
template <class V> void head(V& v, int& layer, int& color, int& type, int& lineWidth)
{
    v.integer(layer, Code::Layer);
    v.integer(color, Code::Colour);
    v.integer(type, Code::LineType);
    v.integer(lineWidth, Code::LineWidth);
}

template <class V, class R> void commonHead(V& v, R& r)
{
    head(v, r.layer, r.color, r.type, r.line_width);
}

// The six coordinates are visited even when flag is 0, so a support line takes seven parameters in
// every case.
template <class V>
void supportLine(V& v, int& flag, double& baseX, double& baseY, double& startX, double& startY,
                 double& endX, double& endY)
{
    v.integer(flag, Code::Plain);
    // A braced list cannot hold references, hence the pointers. The order in the braces is the
    // order in the file.
    for (double* value : {&baseX, &baseY, &startX, &startY, &endX, &endY})
        v.length(*value);
}

// As with support lines, nothing is skipped: position 0 still visits x and y, which keeps later
// parameters in their places.
template <class V> void arrow(V& v, int& code, int& position, double& x, double& y, double& scale)
{
    v.integer(code, Code::Plain);
    v.integer(position, Code::Plain);
    v.length(x);
    v.length(y);
    v.real(scale);
}

template <class V, class R> void supportLines(V& v, R& r)
{
    supportLine(v, r.support1_flag, r.support1_base_x, r.support1_base_y, r.support1_start_x,
                r.support1_start_y, r.support1_end_x, r.support1_end_y);
    supportLine(v, r.support2_flag, r.support2_base_x, r.support2_base_y, r.support2_start_x,
                r.support2_start_y, r.support2_end_x, r.support2_end_y);
}

template <class V, class R> void twoArrows(V& v, R& r)
{
    arrow(v, r.arrow1_code, r.arrow1_position, r.arrow1_x, r.arrow1_y, r.arrow1_scale);
    arrow(v, r.arrow2_code, r.arrow2_position, r.arrow2_x, r.arrow2_y, r.arrow2_scale);
}

// The text's fields from the origin on, shared by texts and the text blocks.
template <class V, class R> void textPlacement(V& v, R& r)
{
    v.length(r.text_x);
    v.length(r.text_y);
    v.length(r.height);
    v.length(r.width);
    v.length(r.spacing);
    v.real(r.angle);
    v.real(r.slant);
    v.integer(r.base_point, Code::Plain);
    v.integer(r.direction, Code::Plain);
}

// Twelve parameters: flag, font and text, then nine of placement. text_flag does not shorten the
// run.
template <class V, class R> void textBlock(V& v, R& r)
{
    v.integer(r.text_flag, Code::Plain);
    v.integer(r.font, Code::Font);
    v.text(r.text, Name::Any);
    textPlacement(v, r);
}

template <class V, class R> void dimLine(V& v, R& r)
{
    v.length(r.dim_line_start_x);
    v.length(r.dim_line_start_y);
    v.length(r.dim_line_end_x);
    v.length(r.dim_line_end_y);
}

// No direction is visited, unlike in Arc_StructDF, because a dimension arc has a fixed sense.
template <class V, class R> void dimArc(V& v, R& r)
{
    v.length(r.center_x);
    v.length(r.center_y);
    v.length(r.radius);
    v.real(r.start_angle);
    v.real(r.end_angle);
}

// The count and its list go in one call, so the visitor can hold them to the same size.
template <class V, class R> void areaOf(V& v, R& r)
{
    v.area(r.outline_curve, r.inner_count, r.inner_curves);
}

// Features.

template <class V> void fields(Point_Marker_StructDF& r, V& v)
{
    v.integer(r.layer, Code::Layer);
    v.integer(r.color, Code::Colour);
    v.length(r.x);
    v.length(r.y);
    v.integer(r.marker_code, Code::Plain);
    v.real(r.angle);
    v.real(r.scale);
}

template <class V> void fields(Line_StructDF& r, V& v)
{
    commonHead(v, r);
    v.length(r.start_x);
    v.length(r.start_y);
    v.length(r.end_x);
    v.length(r.end_y);
}

// A closed square repeats its first corner, so point_count is 5 and both lists hold five entries.
template <class V> void fields(Polyline_StructDF& r, V& v)
{
    commonHead(v, r);
    v.points(r.point_count, r.xs, r.ys);
}

template <class V> void fields(Circle_StructDF& r, V& v)
{
    commonHead(v, r);
    v.length(r.center_x);
    v.length(r.center_y);
    v.length(r.radius);
}

template <class V> void fields(Arc_StructDF& r, V& v)
{
    commonHead(v, r);
    v.length(r.center_x);
    v.length(r.center_y);
    v.length(r.radius);
    v.integer(r.direction, Code::Plain);
    v.real(r.start_angle);
    v.real(r.end_angle);
}

template <class V> void fields(Ellipse_StructDF& r, V& v)
{
    commonHead(v, r);
    v.length(r.center_x);
    v.length(r.center_y);
    v.length(r.radius_x);
    v.length(r.radius_y);
    v.real(r.rotation_angle);
}

template <class V> void fields(Ellipse_Arc_StructDF& r, V& v)
{
    commonHead(v, r);
    v.length(r.center_x);
    v.length(r.center_y);
    v.length(r.radius_x);
    v.length(r.radius_y);
    // Direction comes before the rotation here, so this is not the full ellipse's sequence with
    // angles appended.
    v.integer(r.direction, Code::Plain);
    v.real(r.rotation_angle);
    v.real(r.start_angle);
    v.real(r.end_angle);
}

template <class V> void fields(Text_StructDF& r, V& v)
{
    v.integer(r.layer, Code::Layer);
    v.integer(r.color, Code::Colour);
    v.integer(r.font, Code::Font);
    v.text(r.text, Name::Any);
    textPlacement(v, r);
}

template <class V> void fields(Spline_StructDF& r, V& v)
{
    commonHead(v, r);
    v.integer(r.open_close, Code::Plain);
    // Two Bezier segments give 1 + 2 * 3 = 7 points.
    v.points(r.point_count, r.xs, r.ys);
}

template <class V> void fields(Externally_Defined_Symbol_StructDF& r, V& v)
{
    v.integer(r.layer, Code::Layer);
    v.integer(r.color_flag, Code::Plain);
    // Tagged Plain, so the visitor gets no colour range to apply, unlike the color of a text.
    v.integer(r.color, Code::Plain);
    v.text(r.name, Name::Any);
    v.length(r.start_x);
    v.length(r.start_y);
    v.real(r.rotate_angle);
    v.real(r.scale);
}

// Always 44 parameters: 4 head, 4 dimension line, 14 support lines, 10 arrows and 12 text.
template <class V> void fields(LinearDim_StructDF& r, V& v)
{
    commonHead(v, r);
    dimLine(v, r);
    supportLines(v, r);
    twoArrows(v, r);
    textBlock(v, r);
}

template <class V> void fields(AngularDim_StructDF& r, V& v)
{
    commonHead(v, r);
    dimArc(v, r);
    supportLines(v, r);
    twoArrows(v, r);
    textBlock(v, r);
}

template <class V> void fields(RadiusDim_StructDF& r, V& v)
{
    commonHead(v, r);
    dimLine(v, r);
    arrow(v, r.arrow_code, r.arrow_position, r.arrow_x, r.arrow_y, r.arrow_scale);
    textBlock(v, r);
}

template <class V> void fields(DiameterDim_StructDF& r, V& v)
{
    commonHead(v, r);
    dimLine(v, r);
    twoArrows(v, r);
    textBlock(v, r);
}

// The arrow has only a code and a scale, so arrow() does not fit.
template <class V> void fields(Label_StructDF& r, V& v)
{
    commonHead(v, r);
    v.points(r.point_count, r.xs, r.ys);
    v.integer(r.arrow_code, Code::Plain);
    v.real(r.arrow_scale);
    textBlock(v, r);
}

template <class V> void fields(Balloon_StructDF& r, V& v)
{
    commonHead(v, r);
    v.points(r.point_count, r.xs, r.ys);
    v.length(r.center_x);
    v.length(r.center_y);
    v.length(r.radius);
    v.integer(r.arrow_code, Code::Plain);
    v.real(r.arrow_scale);
    textBlock(v, r);
}

template <class V> void fields(Externally_Defined_Hatch_StructDF& r, V& v)
{
    v.integer(r.layer, Code::Layer);
    v.text(r.name, Name::Any);
    areaOf(v, r);
}

template <class V> void fields(Fill_area_style_colour_StructDF& r, V& v)
{
    v.integer(r.layer, Code::Layer);
    v.integer(r.color, Code::Colour);
    areaOf(v, r);
}

template <class V> void fields(Fill_area_style_hatching_StructDF& r, V& v)
{
    v.integer(r.layer, Code::Layer);
    // The visitor gets the whole record but must stop at the families, since areaOf visits the
    // outline and holes next. The arrays have four entries, so line_count has to be checked before
    // it is used as a bound: 2 means entries 0 and 1.
    v.hatching(r);
    areaOf(v, r);
}

template <class V> void fields(Fill_area_style_tiles_Struct& r, V& v)
{
    v.integer(r.layer, Code::Layer);
    v.text(r.name, Name::Any);
    v.integer(r.color, Code::Colour);
    v.length(r.origin_x);
    v.length(r.origin_y);
    v.length(r.x_step);
    // Each step is followed by its own angle, so lengths and reals alternate here.
    v.real(r.x_angle);
    v.length(r.y_step);
    v.real(r.y_angle);
    v.real(r.scale_x);
    v.real(r.scale_y);
    v.real(r.symbol_angle);
    areaOf(v, r);
}

template <class V> void fields(Sfigloc_StructDF& r, V& v)
{
    v.integer(r.layer, Code::Layer);
    v.text(r.name, Name::Any);
    v.length(r.x);
    v.length(r.y);
    v.real(r.angle);
    v.real(r.ratio_x);
    v.real(r.ratio_y);
}

// Files hold seven texts before the date: no contract number.
template <class V> void fields(Attribute_StructDF& r, V& v)
{
    // Taking addresses keeps the array type that text() needs; listing the arrays themselves would
    // decay them to char pointers. c_no is passed over, so a filling visitor leaves it as it was.
    for (auto* field : {&r.p_name, &r.c_type, &r.c_name, &r.d_name, &r.d_no, &r.d_type, &r.d_scale})
        v.text(*field, Name::Any);
    v.integer(r.d_year, Code::Plain);
    v.integer(r.d_month, Code::Plain);
    v.integer(r.d_day, Code::Plain);
    v.text(r.c_contractor, Name::Any);
    v.text(r.c_owner, Name::Any);
}

template <class V> void fields(Clothoid_StructDF& r, V& v)
{
    commonHead(v, r);
    v.length(r.base_x);
    v.length(r.base_y);
    // A length like the radius: with A = 100 and R = 200, L = 10000 / 200 = 50.
    v.length(r.parameter);
    v.integer(r.direction, Code::Plain);
    v.real(r.angle);
    v.length(r.start_length);
    v.length(r.end_length);
}

// Must keep the same sequence as AngularDim_StructDF: 45 parameters, one more than the linear
// dimension because dimArc visits five values.
template <class V> void fields(CurveDim_StructDF& r, V& v)
{
    commonHead(v, r);
    dimArc(v, r);
    supportLines(v, r);
    twoArrows(v, r);
    textBlock(v, r);
}

// Tables.

template <class V> void fields(Layer_StructDF& r, V& v)
{
    v.text(r.name, Name::Any);
    v.integer(r.flag, Code::Visibility);
}

template <class V> void fields(Predefined_Colour_StructDF& r, V& v)
{
    v.text(r.name, Name::PredefinedColour);
}

template <class V> void fields(Userdefined_Colour_StructDF& r, V& v)
{
    v.integer(r.red, Code::Component);
    v.integer(r.green, Code::Component);
    v.integer(r.blue, Code::Component);
}

template <class V> void fields(Predefined_Linetype_StructDF& r, V& v)
{
    v.text(r.name, Name::Any);
}

template <class V> void fields(Userdefined_Linetype_StructDF& r, V& v)
{
    v.text(r.name, Name::Any);
    // segment counts the pitches, so both go to the visitor together.
    v.pitches(r.segment, r.pitch);
}

template <class V> void fields(Line_Width_StructDF& r, V& v)
{
    v.length(r.width);
}

template <class V> void fields(Text_Font_StructDF& r, V& v)
{
    v.text(r.name, Name::Any);
}

// Assemblies.

template <class V> void fields(Sheet_StructDF& r, V& v)
{
    v.text(r.name, Name::Any);
    v.integer(r.sheet_type, Code::Plain);
    v.integer(r.orient, Code::Plain);
    // Sheet sizes are ints, so they bypass length() and its decimals.
    v.integer(r.width, Code::Plain);
    v.integer(r.height, Code::Plain);
}

template <class V> void fields(Sfigorg_StructDF& r, V& v)
{
    v.text(r.name, Name::Any);
    v.integer(r.flag, Code::FigureKind);
}

// Holds the three style codes that member curves take over. There is no layer, which stays with
// each member.
template <class V> void fields(Ccurve_Org_StructDF& r, V& v)
{
    v.integer(r.color, Code::Colour);
    v.integer(r.type, Code::LineType);
    v.integer(r.line_width, Code::LineWidth);
    v.integer(r.flag, Code::Plain);
}

} // namespace sxf::fields
