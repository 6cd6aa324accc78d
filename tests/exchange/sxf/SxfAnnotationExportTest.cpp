// The SXF records of dimensions, leader notes and balloons, and the placements of groups, text
// areas and parts.

#include "SxfExportSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"
#include "support/PointExpectations.h"

#include <numbers>

using namespace sxfexport;

namespace {

template <class Record> Record recordOf(ExportDocument& d, KRVShape& shape)
{
    Record out{};
    inWrite(d, [&](SXF_IO_Main& main) {
        const std::optional<sxf::Feature> feature = KRVShape::archiveShape(shape, main);
        ASSERT_TRUE(feature);
        ASSERT_TRUE(std::holds_alternative<Record>(feature->record)) << feature->name;
        out = std::get<Record>(feature->record);
    });
    return out;
}

// A dimension of the kind with a new style of its kind, in the document.
template <class Dimension, class Style>
std::pair<std::shared_ptr<Dimension>, std::shared_ptr<Style>> withStyle(ExportDocument& d)
{
    auto dimension = std::make_shared<Dimension>();
    auto style = std::make_shared<Style>();
    style->setDimension(dimension);
    dimension->setDimensionStyle(style);
    return {d.add(dimension), style};
}

std::shared_ptr<KRVVertexes> leader(const std::vector<KRVPoint>& points)
{
    auto line = std::make_shared<KRVVertexes>();
    line->vertexes() = points;
    return line;
}

} // namespace

TEST(SxfAnnotationExport, StraightDimensionSupportLinesAndArrows)
{
    struct Row {
        const char* name;
        bool supports;
    };
    // Support lines not shown keep their points: they say where the dimension measures from.
    for (const Row row : {Row{"both support lines hidden", false}, Row{"both shown", true}}) {
        SCOPED_TRACE(row.name);
        ExportDocument d;
        auto [dim, style] = withStyle<KRVStraightDimension, KRVStraightDimensionStyle>(d);
        {
            const pf::UndoRegistrationPause pause(&d.undo());
            dim->setPoint0({0, 0, 0});
            dim->setPoint1({100, 0, 0});
            dim->setPoint2({0, -10, 0});
            dim->setDistance(100);
            dim->setAngle(0);
            style->setIsSupportLine1(row.supports);
            style->setIsSupportLine2(row.supports);
            style->setSpace1(1);
            style->setSpace2(2);
            style->setExtra1(3);
            style->setExtra2(4);
            style->setCorner1(5);
            style->setCorner2(6);
            style->setArrow1StyleCode(3);
            style->setArrow1Position(0);
            style->setArrow1Scale(2);
            style->setArrow2StyleCode(4);
            style->setArrow2Position(1);
            style->setArrow2Scale(0.5);
        }
        const auto r = recordOf<LinearDim_StructDF>(d, *dim);
        expectPoint({r.dim_line_start_x, r.dim_line_start_y, 0}, {105, -10, 0});
        expectPoint({r.dim_line_end_x, r.dim_line_end_y, 0}, {-6, -10, 0});
        EXPECT_EQ(r.support1_flag, row.supports ? 1 : 0);
        expectPoints({{r.support1_base_x, r.support1_base_y, 0},
                      {r.support1_start_x, r.support1_start_y, 0},
                      {r.support1_end_x, r.support1_end_y, 0}},
                     {{100, 0, 0}, {100, -1, 0}, {100, -13, 0}});
        EXPECT_EQ(r.support2_flag, row.supports ? 1 : 0);
        expectPoints({{r.support2_base_x, r.support2_base_y, 0},
                      {r.support2_start_x, r.support2_start_y, 0},
                      {r.support2_end_x, r.support2_end_y, 0}},
                     {{0, 0, 0}, {0, -2, 0}, {0, -14, 0}});
        // An arrow at position 0 has no point; the other sits on its end of the line.
        EXPECT_EQ(r.arrow1_code, 3);
        EXPECT_EQ(r.arrow1_position, 0);
        EXPECT_EQ(r.arrow1_x, 0);
        EXPECT_EQ(r.arrow1_y, 0);
        EXPECT_EQ(r.arrow1_scale, 2);
        EXPECT_EQ(r.arrow2_code, 4);
        EXPECT_EQ(r.arrow2_position, 1);
        expectPoint({r.arrow2_x, r.arrow2_y, 0}, {0, -10, 0});
        EXPECT_EQ(r.arrow2_scale, 0.5);
    }
}

TEST(SxfAnnotationExport, AngleDimensionArcReachesIntoTheCorners)
{
    ExportDocument d;
    auto [dim, style] = withStyle<KRVAngleDimension, KRVAngleDimensionStyle>(d);
    const double radius = 180 / std::numbers::pi; // a corner of 2 is 2 degrees
    {
        const pf::UndoRegistrationPause pause(&d.undo());
        dim->setCenterOPoint({10, 20, 0});
        dim->setRadius(radius);
        dim->setStartAngle(350);
        dim->setAngle(20);
        style->setIsSupportLine1(true);
        style->setIsSupportLine2(true);
        style->setCorner1(2);
        style->setCorner2(2);
        style->setArrow1Position(1);
        style->setArrow2Position(0);
    }
    const auto r = recordOf<AngularDim_StructDF>(d, *dim);
    EXPECT_NEAR(r.start_angle, 348, 1e-4);
    EXPECT_NEAR(r.end_angle, 12, 1e-4);
    expectPoint({r.center_x, r.center_y, 0}, {10, 20, 0});
    EXPECT_DOUBLE_EQ(r.radius, radius);
    EXPECT_EQ(r.support1_flag, 1);
    expectPoint({r.arrow1_x, r.arrow1_y, 0}, KRVPointAtDistanceAndAngle(radius, 350, {10, 20, 0}));
    EXPECT_EQ(r.arrow2_x, 0);
}

TEST(SxfAnnotationExport, RadiusDimensionStartsBehindTheCentreForEitherSign)
{
    for (const float extra : {-3.0f, 3.0f}) {
        SCOPED_TRACE(extra);
        ExportDocument d;
        auto [dim, style] = withStyle<KRVRadiusDimension, KRVRadiusDimensionStyle>(d);
        {
            const pf::UndoRegistrationPause pause(&d.undo());
            dim->setCenterOPoint({0, 0, 0});
            dim->setRadius(10);
            dim->setAngle(0);
            style->setExtra1(extra);
            style->setExtra2(2);
        }
        const auto r = recordOf<RadiusDim_StructDF>(d, *dim);
        expectPoint({r.dim_line_start_x, r.dim_line_start_y, 0}, {-3, 0, 0});
        expectPoint({r.dim_line_end_x, r.dim_line_end_y, 0}, {12, 0, 0});
    }
}

TEST(SxfAnnotationExport, LeaderNoteWithHiddenTextWritesOnes)
{
    ExportDocument d;
    auto note = std::make_shared<KRVLeaderNote>();
    auto style = std::make_shared<KRVLeaderNoteStyle>();
    style->setDimension(note);
    note->setDimensionStyle(style);
    note->setVertexes(leader({{0, 0, 0}, {10, 10, 0}, {30, 10, 0}}));
    d.add(note);
    {
        const pf::UndoRegistrationPause pause(&d.undo());
        note->setNumberString(QStringLiteral("note"));
        note->setIsDisplayString(false);
    }
    const auto r = recordOf<Label_StructDF>(d, *note);
    EXPECT_EQ(r.point_count, 3);
    expectPoints({{r.xs[0], r.ys[0], 0}, {r.xs[2], r.ys[2], 0}}, {{0, 0, 0}, {30, 10, 0}});
    EXPECT_EQ(r.arrow_code, style->arrow1StyleCode());
    EXPECT_EQ(r.text_flag, 0);
    EXPECT_STREQ(r.text, "note");
    for (const double v : {r.text_x, r.text_y, r.height, r.width, r.spacing, r.angle, r.slant})
        EXPECT_EQ(v, 1.0);
    EXPECT_EQ(r.base_point, 1);
    EXPECT_EQ(r.direction, 1);
}

TEST(SxfAnnotationExport, BalloonLeaderEndsOnTheCircle)
{
    struct Row {
        const char* name;
        std::vector<KRVPoint> points;
        std::vector<KRVPoint> written;
    };
    const Row rows[] = {
        {"a last segment 20 long ends 15 along it",
         {{0, 0, 0}, {10, 0, 0}, {30, 0, 0}},
         {{0, 0, 0}, {10, 0, 0}, {25, 0, 0}}},
        // A leader is a line of two points at least in either form.
        {"only the centre writes the centre twice", {{7, 8, 0}}, {{7, 8, 0}, {7, 8, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExportDocument d;
        auto balloon = std::make_shared<KRVBalloon>();
        auto style = std::make_shared<KRVBalloonStyle>();
        style->setDimension(balloon);
        balloon->setDimensionStyle(style);
        balloon->setVertexes(leader(row.points));
        d.add(balloon);
        {
            const pf::UndoRegistrationPause pause(&d.undo());
            balloon->setRadius(5);
        }
        const auto r = recordOf<Balloon_StructDF>(d, *balloon);
        EXPECT_EQ(r.point_count, int(row.written.size()));
        std::vector<KRVPoint> written;
        for (std::size_t i = 0; i < r.xs.size(); ++i)
            written.push_back({r.xs[i], r.ys[i], 0});
        expectPoints(written, row.written);
        expectPoint({r.center_x, r.center_y, 0}, row.points.back());
        expectPoint({r.text_x, r.text_y, 0}, row.points.back());
        EXPECT_EQ(r.radius, 5);
    }
}

TEST(SxfAnnotationExport, PlacementsOfGroupsAndParts)
{
    ExportDocument d;
    d.section->setOriginPoint({100, 50});
    auto group = std::make_shared<KRVGroup>();
    group->setGroupName(QStringLiteral("group-2"));
    d.add(group);
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(QStringLiteral("bolt"));
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(item);
    {
        const pf::UndoRegistrationPause pause(&d.undo());
        part->setPosition_x(10);
        part->setPosition_y(20);
        part->setAngle(30);
        part->setRatio_x(0.5);
        part->setRatio_y(0.5);
    }
    d.add(part);
    auto inItem = std::make_shared<KRVPart>();
    inItem->setPartItem(item);
    inItem->setPartItemParent(std::make_shared<KRVPartItem>());
    {
        const pf::UndoRegistrationPause pause(&d.undo());
        inItem->setPosition_x(10);
        inItem->setPosition_y(20);
    }

    inWrite(d, [&](SXF_IO_Main& main) {
        const KRVSize offset = part->sxfExportOffset(*d.general);
        const auto g = std::get<Sfigloc_StructDF>(KRVShape::archiveShape(*group, main)->record);
        EXPECT_STREQ(g.name, "group-2");
        EXPECT_EQ(std::vector<double>({g.x, g.y, g.angle, g.ratio_x, g.ratio_y}),
                  std::vector<double>({0, 0, 0, 1, 1}));
        const auto p = std::get<Sfigloc_StructDF>(KRVShape::archiveShape(*part, main)->record);
        EXPECT_STREQ(p.name, "bolt");
        EXPECT_DOUBLE_EQ(p.x, 10 + offset.width);
        EXPECT_DOUBLE_EQ(p.y, 20 + offset.height);
        EXPECT_EQ(std::vector<double>({p.angle, p.ratio_x, p.ratio_y}),
                  std::vector<double>({30, 0.5, 0.5}));
        Sfigloc_StructDF nested{};
        inItem->archivePartToSXFStruct(nested, *d.general);
        EXPECT_EQ(std::vector<double>({nested.x, nested.y}), std::vector<double>({10, 20}));
    });
}

// A file's placement scales a figure by positive ratios only. Both ratios negative are a half
// turn, written as one; one negative is a mirror: the figure goes unmirrored over the place its
// mirror image covers, and the write counts it for the save's answer.
TEST(SxfAnnotationExport, AMirroredPartGoesUnmirroredOverItsPlaceAndIsCounted)
{
    const struct {
        const char* name;
        float ratioX, ratioY;
        long counted;
    } rows[] = {
        {"not mirrored", 0.5f, 2, 0},
        {"both ratios negative", -0.5f, -2, 0},
        {"mirrored across its height", -0.5f, 2, 1},
        {"mirrored across its length", 0.5f, -2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExportDocument d;
        auto item = std::make_shared<KRVPartItem>();
        item->setPartName(QStringLiteral("hinge"));
        auto leaf = std::make_shared<KRVRectangle>();
        leaf->setRectangle({{4, 6, 0}, {10, 5}});
        leaf->setPartItemParent(item);
        item->setShapes({leaf});
        leaf->makeRealBounds();
        auto part = std::make_shared<KRVPart>();
        part->setPartItem(item);
        {
            const pf::UndoRegistrationPause pause(&d.undo());
            part->setPosition_x(10);
            part->setPosition_y(20);
            part->setAngle(30);
            part->setRatio_x(row.ratioX);
            part->setRatio_y(row.ratioY);
        }
        d.add(part);

        inWrite(d, [&](SXF_IO_Main& main) {
            const KRVSize offset = part->sxfExportOffset(*d.general);
            const auto p = std::get<Sfigloc_StructDF>(KRVShape::archiveShape(*part, main)->record);
            EXPECT_GT(p.ratio_x, 0);
            EXPECT_GT(p.ratio_y, 0);
            // Where the file puts the figure's corners: P + R(a)(S(I)).
            const double a = p.angle * std::numbers::pi / 180;
            std::vector<KRVPoint> corners;
            for (const KRVPoint corner : {KRVMakePoint(4, 6), KRVMakePoint(14, 6),
                                          KRVMakePoint(4, 11), KRVMakePoint(14, 11)}) {
                const double x = corner.x * p.ratio_x, y = corner.y * p.ratio_y;
                corners.push_back({p.x - offset.width + x * std::cos(a) - y * std::sin(a),
                                   p.y - offset.height + x * std::sin(a) + y * std::cos(a), 0});
            }
            const KRVRect placed = KRVBoundsOfPoints(corners.data(), 4);
            const KRVRect& covered = part->realBounds();
            expectPoint(placed.origin, covered.origin, 1e-9);
            EXPECT_NEAR(placed.size.width, covered.size.width, 1e-9);
            EXPECT_NEAR(placed.size.height, covered.size.height, 1e-9);
            if (!row.counted) {
                // The very placement: each corner where the part puts it.
                for (std::size_t i = 0; i < 4; ++i) {
                    const KRVPoint q = corners[i];
                    const KRVPoint want = KRVTransformPoint(
                        part->regularTransform(), {i % 2 ? 14.0 : 4.0, i < 2 ? 6.0 : 11.0, 0});
                    expectPoint(q, want, 1e-9);
                }
            }
            EXPECT_EQ(d.general->sxfExportLosses().mirroredParts, row.counted);
        });
        EXPECT_EQ(SXFDescribeLosses(d.general->sxfExportLosses())
                      .contains(QStringLiteral("mirrored part written unmirrored")),
                  row.counted > 0);
    }
}

// A text area reaches the file as the figure of its frame and one text a line, each set in the
// font and colour the area draws it in; a text typed without a font named is drawn in the
// default font, which the file's font table lists too.
TEST(SxfAnnotationExport, ATextAreaWritesItsLinesInTheirFontAndColour)
{
    ExportDocument d;
    pf::TextAttributes red;
    red.foregroundColor = pf::Color::redColor();
    pf::TextStorage text(QStringLiteral("first\n"), red);
    text.replaceCharactersInRange(text.length(), 0, pf::TextStorage(QStringLiteral("second")));
    auto area = std::make_shared<KRVText>();
    {
        const pf::UndoRegistrationPause pause(&d.undo());
        area->setRectangle({{0, 0, 0}, {80, 40}});
        area->setContents(text);
    }
    d.add(area);

    inWrite(d, [&](SXF_IO_Main& main) {
        const QVariantList groups =
            d.general->usedItemsDictionary().value(QStringLiteral("KRVGroupArray")).toList();
        ASSERT_EQ(groups.size(), 1);
        const auto group = pf::objectFromVariant<KRVGroup>(groups.front());
        ASSERT_TRUE(group);
        ASSERT_EQ(group->children().size(), 3u) << "the frame and two lines";
        const std::string lines[] = {"first", "second"};
        const int colours[] = {2, 1};
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(lines[i]);
            const std::optional<sxf::Feature> feature =
                KRVShape::archiveShape(*group->children()[i + 1], main);
            ASSERT_TRUE(feature);
            ASSERT_TRUE(std::holds_alternative<Text_StructDF>(feature->record)) << feature->name;
            const auto& record = std::get<Text_StructDF>(feature->record);
            EXPECT_EQ(std::string(record.text), lines[i]);
            const QString font = static_cast<KRVLetter&>(*group->children()[i + 1]).fontName();
            EXPECT_FALSE(font.isEmpty());
            EXPECT_TRUE(d.general->fontManager()->containsMacFontName(font))
                << "listed for the file's font table";
            EXPECT_GT(record.width, 0) << "measured in that font";
            EXPECT_EQ(record.color, colours[i]);
            EXPECT_GE(record.text_x, 0);
            EXPECT_GT(record.text_y, 0);
            EXPECT_LT(record.text_y, 40) << "inside the frame";
        }
    });
}
