/*
 * Turns the attributes and geometry of shapes into the field values of SXF records. The code
 * lookups ask the managers held by the general manager, and the used-items pass of a write has to
 * run before them, since layer and font codes come from what it lists. SXFFillCurveRecord gathers
 * such codes in a composite curve's record, and SXFSectorElements hands them on to the pieces of
 * that curve. What a text loses on its way into a field is added to the caller's SXFExportLosses.
 * SXFRecordIsWritable judges a filled record by walking its fields.
 */
#include "exchange/sxf/export/SXFExportFields.h"

#include "exchange/sxf/export/SXFExportLosses.h"
#include "exchange/sxf/lib/RecordFields.h"
#include "exchange/sxf/lib/SfcSyntax.h"
#include "geometry/KRVTolerances.h"
#include "platform/BezierPath.h"
#include "platform/CP932.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthManager.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVSxfReadValues.h"

#include <array>
#include <span>

int SXFColourCode(KRVGeneralManager& general, const std::optional<pf::Color>& color)
{
    const std::shared_ptr<KRVColorManager> colors = general.colorManager();
    if (!color || !colors)
        return 1;
    const long code = colors->sxfCodeFromColor(color);
    return code == KRVNotFound ? 1 : int(code);
}

int SXFFontCode(KRVGeneralManager& general, const QString& macFontName)
{
    const std::shared_ptr<KRVFontManager> fonts = general.fontManager();
    if (!fonts)
        return 0;
    // Only a null name is replaced by the default; an empty name that is not null is looked up as
    // it stands.
    return int(fonts->windowsFontSxfCodeFromMacFontName(
        macFontName.isNull() ? KRVFontManager::defaultMacFontName() : macFontName));
}

int SXFDashCode(KRVGeneralManager& general, const KRVDashItem* item)
{
    const std::shared_ptr<KRVDashManager> dashes = general.dashManager();
    return dashes ? int(dashes->sxfUsedCodeOfDashItem(item, &general)) : 1;
}

int SXFLineWidthCode(KRVGeneralManager& general, const KRVLineWidthItem* item)
{
    const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager();
    return widths ? int(widths->sxfUsedCodeOfLineWidthItem(item, &general)) : 1;
}

int SXFTextDirection(unsigned long stringDirect, SXFExportLosses& losses)
{
    if (stringDirect == 1)
        return 1;
    if (stringDirect != 2)
        ++losses.textDirections;
    return 2;
}

int SXFLayerField(long layerIndex)
{
    return layerIndex == KRVNotFound ? -1 : int(layerIndex);
}

void SXFFillCurveRecord(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                        const std::optional<pf::Color>& stroke, const KRVDashItem* dash,
                        const KRVLineWidthItem* width, bool canDrawStroke)
{
    record.color = SXFColourCode(general, stroke);
    record.type = SXFDashCode(general, dash);
    record.line_width = SXFLineWidthCode(general, width);
    // Without a stroke colour the record still says colour 1, so flag 0 is what tells it from a
    // line stroked in black.
    record.flag = stroke && canDrawStroke ? 1 : 0;
}

bool SXFSectorCurveRecord(Ccurve_Org_StructDF& record, KRVGeneralManager& general,
                          const KRVShape& arc, long count)
{
    // The document writer asks for curves from count -1 upwards until one is refused, so refusing
    // 0 leaves the sector with one curve.
    if (count != -1)
        return false;
    // The colour, line type and width are filled in although the flag is 0: the curve's elements
    // copy them into their own heads.
    SXFFillCurveRecord(record, general, arc.strokeColor(), arc.dashItem().get(),
                       arc.lineWidthItem().get(), false);
    return true;
}

void SXFCopyText(QStringView text, char (&field)[SXFTextFieldSize], SXFExportLosses& losses)
{
    // The two counts go by text, not by character: a text that is cut and has three characters
    // replaced adds 1 to each.
    const pf::CP932Copy copy = pf::copyToCP932(text, std::span<char>(field));
    if (copy.truncated)
        ++losses.cutTexts;
    if (copy.replaced > 0)
        ++losses.replacedTexts;
    SXFAddUnencodableCharacters(losses.unencodableCharacters, copy.unencodable);
}

std::vector<sxf::Feature> SXFSectorElements(KRVPoint centre, KRVPoint start, KRVPoint end,
                                            sxf::Feature arc, const Ccurve_Org_StructDF& curve)
{
    const auto side = [&](KRVPoint from, KRVPoint to) {
        Polyline_StructDF record{};
        SXFSetElementHead(record, curve);
        SXFAppendPoint(record.xs, record.ys, from, {});
        SXFAppendPoint(record.xs, record.ys, to, {});
        // Has to match the number of points appended above.
        record.point_count = 2;
        return sxf::Feature{"POLYLINE", std::move(record)};
    };
    std::visit(
        [&](auto& r) {
            // SXFSetElementHead assigns line_width, so a record type without that field would not
            // compile here; it keeps its head unchanged.
            if constexpr (requires { r.line_width; })
                SXFSetElementHead(r, curve);
        },
        arc.record);
    std::vector<sxf::Feature> elements;
    elements.push_back(side(centre, start));
    elements.push_back(std::move(arc));
    elements.push_back(side(end, centre));
    return elements;
}

void SXFFillSplineFromPath(Spline_StructDF& record, const pf::BezierPath& path, KRVSize offset)
{
    // Emptying the lists lets a record be filled again without keeping the points of an earlier
    // path.
    record.open_close = 0;
    record.xs.clear();
    record.ys.clear();
    std::array<QPointF, 3> points;
    for (long i = 0; i < path.elementCount(); ++i) {
        // A move sets only the first of the three points, a curve all of them. One move and two
        // curves give 1 + 2 * 3 = 7 control points; a second move adds its point to the same
        // lists, with no break between the subpaths.
        switch (path.elementAtIndex(i, points)) {
        case pf::BezierPath::ElementType::MoveTo:
            SXFAppendPoint(record.xs, record.ys, {points[0].x(), points[0].y(), 0}, offset);
            break;
        case pf::BezierPath::ElementType::CurveTo:
            for (const QPointF& p : points)
                SXFAppendPoint(record.xs, record.ys, {p.x(), p.y(), 0}, offset);
            break;
        case pf::BezierPath::ElementType::LineTo:
        case pf::BezierPath::ElementType::ClosePath:
            break;
        }
    }
    record.point_count = int(record.xs.size());
}

namespace {

// Visits the fields of a record and notes any real the files cannot hold: one that is no
// finite number, or one of 1e15 or more in size.
class WritableCheck {
public:
    void integer(int&, sxf::fields::Code) {}
    void length(double& value) { check(value); }
    void real(double& value) { check(value); }
    void text(char (&)[SXFTextFieldSize], sxf::fields::Name) {}
    void points(int&, std::vector<double>& xs, std::vector<double>& ys)
    {
        for (const double value : xs)
            check(value);
        for (const double value : ys)
            check(value);
    }
    void pitches(int&, double (&pitch)[8])
    {
        // All eight entries are checked, whatever the count says, so unused ones must hold
        // writable numbers too.
        for (const double value : pitch)
            check(value);
    }
    void hatching(Fill_area_style_hatching_StructDF& r)
    {
        for (int i = 0; i < 4; ++i) {
            for (const double value : {r.start_xs[i], r.start_ys[i], r.spacings[i], r.angles[i]})
                check(value);
        }
    }
    void area(int&, int&, std::vector<int>&) {}

    bool finite = true;

private:
    // Once a value has failed, finite stays false and later values are no longer tested.
    void check(double value) { finite = finite && sxf::sfc::isWritableReal(value); }
};

} // namespace

bool SXFRecordIsWritable(const sxf::FeatureRecord& record)
{
    // The lambda is compiled for every record type of the variant, so a new type needs a field
    // description that WritableCheck can visit.
    return std::visit(
        [](const auto& r) {
            WritableCheck check;
            // The check only reads the fields; the descriptions serve the writers too.
            sxf::fields::fields(const_cast<std::remove_cvref_t<decltype(r)>&>(r), check);
            return check.finite;
        },
        record);
}

void SXFFillPlacement(Sfigloc_StructDF& record, const KRVShape& shape, QStringView name,
                      KRVGeneralManager& general, const KRVSxfPlacementRead* read)
{
    const std::shared_ptr<KRVLayerItem> standIn =
        read ? read->noLayerStandIn.lock() : std::shared_ptr<KRVLayerItem>();
    record.layer = standIn && standIn == shape.layerItem()
                       ? 0
                       : SXFLayerField(shape.layerIndexWithGeneral(general));
    // The figure's name: what it loses in the file is counted once, with the figure.
    pf::copyToCP932(name, std::span<char>(record.name));
    // These values replace whatever the record held, so a caller that wants another position,
    // angle or scale sets it after this call.
    record.x = 0;
    record.y = 0;
    record.angle = 0;
    record.ratio_x = 1.0;
    record.ratio_y = 1.0;
}
