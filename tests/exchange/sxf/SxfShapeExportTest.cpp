// The SXF export of shapes: which feature each shape becomes, the fields of its record, the
// composite curves of filled and hatched shapes and their fill features, what is counted as
// not carried, and the trip of every record through a file of our library.

#include "SxfExportSupport.h"

#include "annotations/KRVBalloon.h"
#include "annotations/KRVLetter.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentValueKeys.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/Writer.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "support/PointExpectations.h"

#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <numbers>

using namespace sxfexport;

namespace {

std::shared_ptr<KRVRectangle> rectangle(KRVRect r)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setRectangle(r);
    return shape;
}

std::shared_ptr<KRVVertexes> ring(const std::vector<KRVPoint>& points, bool closed = true)
{
    auto line = std::make_shared<KRVVertexes>();
    line->vertexes() = points;
    line->setIsPathClosed(closed);
    return line;
}

std::shared_ptr<KRVPolygon> polygon(const std::vector<KRVPoint>& points, bool closed)
{
    auto shape = std::make_shared<KRVPolygon>();
    shape->setOutLine(ring(points, closed));
    return shape;
}

std::shared_ptr<KRVAnchor> anchor(KRVPoint control1, KRVPoint point, KRVPoint control2)
{
    auto a = std::make_shared<KRVAnchor>();
    a->setControl1Point(control1);
    a->setCurveToPoint(point);
    a->setControl2Point(control2);
    return a;
}

std::shared_ptr<KRVSpline> spline(std::vector<std::shared_ptr<KRVAnchor>> anchors,
                                  bool smoothEnd = false, bool closed = false)
{
    auto curves = std::make_shared<KRVCurves>();
    for (const auto& a : anchors)
        curves->appendAnchor(a);
    curves->setIsSmoothEnd(smoothEnd);
    curves->setIsPathClosed(closed || smoothEnd);
    auto shape = std::make_shared<KRVSpline>();
    shape->setOutCurve(curves);
    return shape;
}

std::shared_ptr<KRVCircle> circle(KRVRect r)
{
    auto shape = std::make_shared<KRVCircle>();
    shape->setRectangle(r);
    return shape;
}

template <class Record> const Record& as(const sxf::Feature& feature)
{
    static const Record none{};
    if (!std::holds_alternative<Record>(feature.record)) {
        ADD_FAILURE() << "not the record expected";
        return none;
    }
    return std::get<Record>(feature.record);
}

template <class Record> const Record& as(const std::optional<sxf::Feature>& feature)
{
    static const Record none{};
    if (!feature) {
        ADD_FAILURE() << "no feature";
        return none;
    }
    return as<Record>(*feature);
}

std::vector<KRVPoint> pointsOf(const std::vector<double>& xs, const std::vector<double>& ys)
{
    std::vector<KRVPoint> points;
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
        points.push_back({xs[i], ys[i], 0});
    return points;
}

// The feature of one shape added to a fresh document, and what the write counted.
struct Exported {
    std::optional<sxf::Feature> feature;
    SXFExportLosses losses;
    std::optional<pf::IndexSet> curves;
};

Exported exportOne(const std::function<std::shared_ptr<KRVShape>(ExportDocument&)>& make)
{
    ExportDocument d;
    const std::shared_ptr<KRVShape> shape = make(d);
    Exported out;
    inWrite(d, [&](SXF_IO_Main& main) { out.feature = KRVShape::archiveShape(*shape, main); });
    out.losses = d.general->sxfExportLosses();
    out.curves = shape->compositeCurveIndexSet();
    return out;
}

// The features, and each curve record with its element, written to an SFC file by our
// library and read back.
struct Written {
    std::vector<std::pair<Ccurve_Org_StructDF, std::vector<sxf::Feature>>> curves;
    std::vector<sxf::Feature> features;
};

Written throughFile(const Written& written)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("t.sfc")).toStdString();
    sxf::Writer writer;
    EXPECT_FALSE(writer.open(path, sxf::Form::SFC, {"a", "o", "t", "v"}));
    for (const char* name : {"L1", "L2", "L3"}) {
        Layer_StructDF layer{};
        std::strcpy(layer.name, name);
        layer.flag = 1;
        EXPECT_FALSE(writer.writeTable(layer));
    }
    for (const auto& [curve, elements] : written.curves) {
        EXPECT_FALSE(writer.writeAssembly(curve));
        for (const sxf::Feature& element : elements)
            EXPECT_FALSE(writer.writeFeature(element.name, element.record));
    }
    Sheet_StructDF sheet{};
    std::strcpy(sheet.name, "A4");
    sheet.sheet_type = 4;
    sheet.width = 297;
    sheet.height = 210;
    EXPECT_FALSE(writer.writeAssembly(sheet));
    for (const sxf::Feature& feature : written.features) {
        const auto error = writer.writeFeature(feature.name, feature.record);
        EXPECT_FALSE(error) << feature.name << ": " << (error ? error->text() : "");
    }
    const auto closed = writer.close();
    EXPECT_FALSE(closed) << (closed ? closed->text() : "");

    Written read;
    sxf::Reader reader;
    sxf::Header header;
    const auto opened = reader.open(path, header);
    EXPECT_FALSE(opened) << (opened ? opened->text() : "");
    if (opened)
        return read;
    for (;;) {
        const auto curve = reader.readAssembly(sxf::AssemblyType::CompositeCurve);
        if (!curve.record)
            break;
        read.curves.push_back({std::get<Ccurve_Org_StructDF>(*curve.record), {}});
        while (auto feature = reader.readNextFeature().record)
            read.curves.back().second.push_back(std::move(*feature));
    }
    EXPECT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).record);
    while (auto feature = reader.readNextFeature().record)
        read.features.push_back(std::move(*feature));
    return read;
}

// The curve records and elements the writing driver emits for the composite-curve list.
std::vector<std::pair<Ccurve_Org_StructDF, std::vector<sxf::Feature>>> curvesOf(ExportDocument& d,
                                                                                SXF_IO_Main& main)
{
    std::vector<std::pair<Ccurve_Org_StructDF, std::vector<sxf::Feature>>> out;
    const QVariantList shapes =
        d.general->usedItemsDictionary().value(QStringLiteral("KRVCompositeCurveArray")).toList();
    for (const QVariant& value : shapes) {
        const std::shared_ptr<KRVShape> shape = pf::objectFromVariant<KRVShape>(value);
        for (long count = -1;; ++count) {
            Ccurve_Org_StructDF record{};
            if (!shape->archiveCompositeCurve(record, *d.general, count))
                break;
            out.push_back({record, {}});
            int elements = 0;
            while (auto element = shape->archiveCompositeCurveElement(count, main, elements))
                out.back().second.push_back(std::move(*element));
        }
    }
    return out;
}

} // namespace

TEST(SxfShapeExport, EachShapeBecomesItsFeature)
{
    struct Row {
        const char* name;
        std::function<std::shared_ptr<KRVShape>(ExportDocument&)> make;
        const char* feature; // nullptr: none
        std::function<void(const std::optional<sxf::Feature>&)> check;
    };
    const Row rows[] = {
        {"a rectangle with fill is its colour fill",
         [](ExportDocument& d) {
             auto r = d.add(rectangle({{0, 0, 0}, {30, 20}}));
             r->setFillColor(pf::Color::redColor());
             return r;
         },
         "FILL_AREA_STYLE_COLOUR",
         [](const auto& f) {
             EXPECT_EQ(as<Fill_area_style_colour_StructDF>(f).color, 2);
             EXPECT_EQ(as<Fill_area_style_colour_StructDF>(f).outline_curve, 1);
         }},
        {"a rectangle without fill is its corners and the first again",
         [](ExportDocument& d) {
             return d.add(rectangle({{0, 0, 0}, {30, 20}}));
         },
         "POLYLINE",
         [](const auto& f) {
             const auto& r = as<Polyline_StructDF>(f);
             EXPECT_EQ(r.point_count, 5);
             const std::vector<KRVPoint> points = pointsOf(r.xs, r.ys);
             ASSERT_EQ(points.size(), 5u);
             expectPoint(points.back(), points.front());
             std::vector<KRVPoint> corners(points.begin(), points.end() - 1);
             std::sort(corners.begin(), corners.end(), [](KRVPoint a, KRVPoint b) {
                 return std::tie(a.x, a.y) < std::tie(b.x, b.y);
             });
             expectPoints(corners, {{0, 0, 0}, {0, 20, 0}, {30, 0, 0}, {30, 20, 0}});
             EXPECT_EQ(r.layer, 1);
             EXPECT_EQ(r.color, 1);
         }},
        {"a polygon of two points is a line",
         [](ExportDocument& d) {
             return d.add(polygon({{1, 2, 0}, {3, 4, 0}}, false));
         },
         "LINE",
         [](const auto& f) {
             const auto& r = as<Line_StructDF>(f);
             EXPECT_EQ(std::vector<double>({r.start_x, r.start_y, r.end_x, r.end_y}),
                       std::vector<double>({1, 2, 3, 4}));
         }},
        {"an open polygon of three points",
         [](ExportDocument& d) {
             return d.add(polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false));
         },
         "POLYLINE", [](const auto& f) { EXPECT_EQ(as<Polyline_StructDF>(f).point_count, 3); }},
        {"a closed polygon of three points ends on its first",
         [](ExportDocument& d) {
             return d.add(polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true));
         },
         "POLYLINE",
         [](const auto& f) {
             const auto& r = as<Polyline_StructDF>(f);
             EXPECT_EQ(r.point_count, 4);
             expectPoints(pointsOf(r.xs, r.ys), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}});
         }},
        {"an image has none",
         [](ExportDocument& d) {
             auto image = std::make_shared<KRVImage>();
             image->setRectangle({{0, 0, 0}, {10, 10}});
             return d.add(image);
         },
         nullptr,
         {}},
        {"an ellipse arc is its own kind, not a circle",
         [](ExportDocument& d) {
             auto arc = std::make_shared<KRVEllipseArc>();
             arc->setRectangle({{0, 0, 0}, {40, 20}});
             arc->setStartAngle(30);
             arc->setEndAngle(250);
             arc->setClockwise(true);
             return d.add(arc);
         },
         "ELLIPSE_ARC",
         [](const auto& f) {
             const auto& r = as<Ellipse_Arc_StructDF>(f);
             EXPECT_EQ(std::vector<double>({r.center_x, r.center_y, r.radius_x, r.radius_y,
                                            r.start_angle, r.end_angle}),
                       std::vector<double>({20, 10, 20, 10, 30, 250}));
             EXPECT_EQ(r.direction, 1);
         }},
        {"a circle of width 20 has radius 10",
         [](ExportDocument& d) {
             return d.add(circle({{0, 0, 0}, {20, 20}}));
         },
         "CIRCLE",
         [](const auto& f) {
             const auto& r = as<Circle_StructDF>(f);
             EXPECT_EQ(std::vector<double>({r.center_x, r.center_y, r.radius}),
                       std::vector<double>({10, 10, 10}));
         }},
        {"an ellipse of 20 by 10 has radii 10 and 5",
         [](ExportDocument& d) {
             return d.add(circle({{0, 0, 0}, {20, 10}}));
         },
         "ELLIPSE",
         [](const auto& f) {
             const auto& r = as<Ellipse_StructDF>(f);
             EXPECT_EQ(r.radius_x, 10);
             EXPECT_EQ(r.radius_y, 5);
         }},
        {"a clockwise arc has direction 1",
         [](ExportDocument& d) {
             auto arc = std::make_shared<KRVArc>();
             arc->setCenterOPoint({0, 0, 0});
             arc->setStartOPoint({10, 0, 0});
             arc->setEndOPoint({0, 10, 0});
             arc->setClockwise(true);
             return d.add(arc);
         },
         "ARC",
         [](const auto& f) {
             const auto& r = as<Arc_StructDF>(f);
             EXPECT_EQ(r.direction, 1);
             EXPECT_NEAR(r.radius, 10, 1e-12);
             EXPECT_NEAR(r.start_angle, 0, 1e-12);
             EXPECT_NEAR(r.end_angle, 90, 1e-12);
         }},
        {"an open spline of two anchors is one segment of four points",
         [](ExportDocument& d) {
             return d.add(spline({anchor({-1, 0, 0}, {0, 0, 0}, {1, 1, 0}),
                                  anchor({9, 1, 0}, {10, 0, 0}, {11, 0, 0})}));
         },
         "SPLINE",
         [](const auto& f) {
             const auto& r = as<Spline_StructDF>(f);
             EXPECT_EQ(r.open_close, 1);
             EXPECT_EQ(r.point_count, 4);
             expectPoints(pointsOf(r.xs, r.ys), {{0, 0, 0}, {1, 1, 0}, {9, 1, 0}, {10, 0, 0}});
         }},
        {"a smooth closed spline of two anchors ends on anchor 0",
         [](ExportDocument& d) {
             return d.add(spline({anchor({-1, 0, 0}, {0, 0, 0}, {1, 1, 0}),
                                  anchor({9, 1, 0}, {10, 0, 0}, {11, 0, 0})},
                                 true));
         },
         "SPLINE",
         [](const auto& f) {
             const auto& r = as<Spline_StructDF>(f);
             EXPECT_EQ(r.open_close, 0);
             EXPECT_EQ(r.point_count, 7);
             expectPoints(
                 pointsOf(r.xs, r.ys),
                 {{0, 0, 0}, {1, 1, 0}, {9, 1, 0}, {10, 0, 0}, {11, 0, 0}, {-1, 0, 0}, {0, 0, 0}});
         }},
        {"a letter gives its height and slant in the file's units",
         [](ExportDocument& d) {
             auto letter = std::make_shared<KRVLetter>();
             letter->setLine(QStringLiteral("abc"));
             letter->setFontSize(22.8);
             letter->setStringSlant(std::numbers::pi / 12);
             letter->setOrigin({5, 6, 0});
             return d.add(letter);
         },
         "TEXT",
         [](const auto& f) {
             const auto& r = as<Text_StructDF>(f);
             EXPECT_NEAR(r.height, 10, 1e-12);
             EXPECT_NEAR(r.slant, 15, 1e-12);
             EXPECT_STREQ(r.text, "abc");
             EXPECT_EQ(r.text_x, 5);
             EXPECT_EQ(r.text_y, 6);
         }},
        {"a letter's placeholder line is written as the document's value",
         [](ExportDocument& d) {
             d.document->setDocumentValuesDic(
                 QVariantMap{{KRVFileOrganizationKey, QStringLiteral("Tralm Works")}});
             auto letter = std::make_shared<KRVLetter>();
             letter->setLine(QStringLiteral("$$Org"));
             return d.add(letter);
         },
         "TEXT", [](const auto& f) { EXPECT_STREQ(as<Text_StructDF>(f).text, "Tralm Works"); }},
        {"a marker keeps its own layer and colour",
         [](ExportDocument& d) {
             auto marker = std::make_shared<KRVMarker>();
             marker->setCenterOPoint({3, 4, 0});
             marker->setMarkerCode(5);
             marker->setMarkerScale(2);
             d.add(marker, 2);
             marker->setStrokeColor(pf::Color::blueColor());
             return marker;
         },
         "POINT_MARKER",
         [](const auto& f) {
             const auto& r = as<Point_Marker_StructDF>(f);
             EXPECT_EQ(r.layer, 1) << "the only layer used";
             EXPECT_EQ(r.color, 4);
             EXPECT_EQ(r.marker_code, 5);
             EXPECT_EQ(r.scale, 2);
             EXPECT_EQ(std::vector<double>({r.x, r.y}), std::vector<double>({3, 4}));
         }},
        {"a filled balloon stays a balloon, over no composite curve",
         [](ExportDocument& d) {
             auto balloon = d.add(std::make_shared<KRVBalloon>());
             balloon->vertexes()->appendPoint({0, 0, 0});
             balloon->vertexes()->appendPoint({20, 0, 0});
             balloon->setFillColor(pf::Color::redColor());
             return balloon;
         },
         "BALLOON", [](const auto& f) { EXPECT_EQ(as<Balloon_StructDF>(f).color, 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Exported out = exportOne(row.make);
        if (!row.feature) {
            EXPECT_FALSE(out.feature);
            continue;
        }
        ASSERT_TRUE(out.feature);
        EXPECT_EQ(out.feature->name, row.feature);
        row.check(out.feature);
        // The area of a fill refers to curves of its own (written with them, below).
        if (out.feature->name == "FILL_AREA_STYLE_COLOUR")
            continue;
        EXPECT_FALSE(out.curves) << "only filled shapes with an outline number curves";

        // Every record makes the trip through a file unchanged.
        const Written read = throughFile({{}, {*out.feature}});
        ASSERT_EQ(read.features.size(), 1u);
        EXPECT_EQ(read.features[0].name, out.feature->name);
        EXPECT_TRUE(sameRecord(read.features[0].record, out.feature->record));
    }
}

TEST(SxfShapeExport, PartItemShapesKeepTheirLayerAndPlaceSectionShapesMove)
{
    ExportDocument d;
    d.section->setOriginPoint({100, 50});
    d.section->setScaleFactor(2);
    d.general->setTransformPoint({10, 20});
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(QStringLiteral("bolt"));
    auto inItem = rectangle({{0, 0, 0}, {10, 10}});
    inItem->setLayerItem(d.layers[2]);
    inItem->setPartItemParent(item);
    item->setShapes({inItem});
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(item);
    d.add(part, 1);
    auto inSection = d.add(rectangle({{0, 0, 0}, {10, 10}}), 2);

    inWrite(d, [&](SXF_IO_Main& main) {
        const KRVSize sectionOffset = d.general->transformSXFFormatAtShape(*inSection);
        ASSERT_NE(sectionOffset, KRVSize{});
        struct Row {
            const char* name;
            KRVShape* shape;
            int layer;
            KRVSize offset;
        };
        // Every layer is written, in list order.
        const Row rows[] = {{"in a part item", inItem.get(), 3, {}},
                            {"in a section", inSection.get(), 3, sectionOffset}};
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(row.shape->sxfExportOffset(*d.general), row.offset);
            const std::optional<sxf::Feature> feature = KRVShape::archiveShape(*row.shape, main);
            const auto& r = as<Polyline_StructDF>(feature);
            EXPECT_EQ(r.layer, row.layer);
            ASSERT_FALSE(r.xs.empty());
            EXPECT_DOUBLE_EQ(r.xs.front(), row.shape->pAt0().x + row.offset.width);
            EXPECT_DOUBLE_EQ(r.ys.front(), row.shape->pAt0().y + row.offset.height);
        }
    });
}

TEST(SxfShapeExport, FilledShapesTraceTheirNumberedCurves)
{
    ExportDocument d;
    auto filled = d.add(rectangle({{0, 0, 0}, {10, 10}}));
    filled->setFillColor(pf::Color::redColor());
    auto holed = d.add(polygon({{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}}, true));
    holed->addInsideLine(ring({{5, 5, 0}, {10, 5, 0}, {10, 10, 0}}));
    holed->addInsideLine(ring({{20, 20, 0}, {30, 20, 0}, {30, 30, 0}}));
    holed->setFillColor(pf::Color::redColor());
    auto round = d.add(circle({{50, 0, 0}, {20, 20}}));
    round->setFillColor(pf::Color::blueColor());
    round->setStrokeColor(std::nullopt);
    auto outlined = d.add(polygon({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}}, true));

    Written written;
    inWrite(d, [&](SXF_IO_Main& main) {
        written.curves = curvesOf(d, main);
        for (const auto& shape : d.section->shapes()) {
            if (auto feature = KRVShape::archiveShape(*shape, main))
                written.features.push_back(std::move(*feature));
        }
    });
    EXPECT_EQ(filled->compositeCurveIndexSet(), pf::IndexSet({1}));
    EXPECT_EQ(holed->compositeCurveIndexSet(), pf::IndexSet({2, 3, 4}));
    EXPECT_EQ(round->compositeCurveIndexSet(), pf::IndexSet({5}));
    EXPECT_FALSE(outlined->compositeCurveIndexSet());

    ASSERT_EQ(written.curves.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(written.curves[i].second.size(), 1u) << "one piece per curve of lines";
    const auto& [rectangleCurve, rectangleElements] = written.curves[0];
    EXPECT_EQ(rectangleCurve.flag, 1);
    EXPECT_EQ(as<Polyline_StructDF>(rectangleElements[0]).point_count, 5);
    // A piece has no layer of its own and its curve's codes: readers refuse code 0.
    const auto& [outlineCurve, outlineElements] = written.curves[1];
    const auto& outline = as<Polyline_StructDF>(outlineElements[0]);
    EXPECT_EQ(outline.point_count, 5);
    EXPECT_EQ(
        std::vector<int>({outline.layer, outline.color, outline.type, outline.line_width}),
        std::vector<int>({0, outlineCurve.color, outlineCurve.type, outlineCurve.line_width}));
    EXPECT_EQ(outlineCurve.color, 1);
    const auto& [circleCurve, circleElements] = written.curves[4];
    EXPECT_EQ(circleCurve.color, 1) << "no stroke colour writes black";
    EXPECT_EQ(circleCurve.flag, 0);
    // A composite curve holds no circle, and an arc of the whole round has its ends on each
    // other: the circle goes as its two halves.
    ASSERT_EQ(circleElements.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(circleElements[i].name, "ARC");
        const auto& half = std::get<Arc_StructDF>(circleElements[i].record);
        EXPECT_EQ(std::vector<double>({half.center_x, half.center_y, half.radius, half.start_angle,
                                       half.end_angle}),
                  std::vector<double>({60, 10, 10, 180.0 * double(i), 180.0 * double(i + 1)}));
        EXPECT_EQ(half.direction, 0);
    }

    ASSERT_EQ(written.features.size(), 4u);
    const auto& holes = as<Fill_area_style_colour_StructDF>(written.features[1]);
    EXPECT_EQ(holes.outline_curve, 2);
    EXPECT_EQ(holes.inner_count, 2);
    EXPECT_EQ(holes.inner_curves, std::vector<int>({3, 4}));
    EXPECT_EQ(as<Fill_area_style_colour_StructDF>(written.features[2]).inner_count, 0);
    EXPECT_TRUE(as<Fill_area_style_colour_StructDF>(written.features[2]).inner_curves.empty());
    EXPECT_EQ(written.features[3].name, "POLYLINE");

    // Readers take the curves and the areas that refer to them back as written.
    const Written read = throughFile(written);
    ASSERT_EQ(read.curves.size(), written.curves.size());
    for (std::size_t i = 0; i < read.curves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.curves[i].first, written.curves[i].first);
        ASSERT_EQ(read.curves[i].second.size(), written.curves[i].second.size());
        for (std::size_t k = 0; k < read.curves[i].second.size(); ++k)
            EXPECT_TRUE(
                sameRecord(read.curves[i].second[k].record, written.curves[i].second[k].record));
    }
    ASSERT_EQ(read.features.size(), written.features.size());
    for (std::size_t i = 0; i < read.features.size(); ++i)
        EXPECT_TRUE(sameRecord(read.features[i].record, written.features[i].record));
}

TEST(SxfShapeExport, FillFeaturesOfColourGradientAndHatch)
{
    ExportDocument d;
    d.section->setOriginPoint({100, 50});
    d.general->setTransformPoint({10, 20});
    auto square = d.add(polygon({{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}}, true));
    square->addInsideLine(ring({{10, 10, 0}, {20, 10, 0}, {20, 20, 0}}));
    square->setFillColor(pf::Color::redColor());
    auto gradientFilled = d.add(rectangle({{0, 0, 0}, {10, 10}}));
    auto gradient = KRVGradient::make();
    gradient->setStops({{pf::Color::blueColor(), 0, 0.5}, {pf::Color::whiteColor(), 1, 0.5}});
    gradientFilled->setFillColor(gradient);
    auto hatched = d.add(rectangle({{10, 20, 0}, {30, 40}}));
    auto hatch = std::make_shared<KRVHatchItem>();
    hatch->setHatchKind(0);
    std::vector<KRVHatchItem::PartPointer> parts;
    for (double degrees : {45.0, 135.0, 0.0, 90.0, 30.0, 60.0}) {
        auto part = std::make_shared<KRVHatchPart>();
        part->setHatchDegree(degrees);
        part->setHatchPitch(3);
        part->setStrokeColor(pf::Color::greenColor());
        parts.push_back(part);
    }
    hatch->setHatchParts({parts[0], parts[1]});
    hatched->setHatchItem(hatch);

    KRVSize offset;
    std::vector<std::optional<sxf::Feature>> features;
    SXFExportLosses losses;
    inWrite(d, [&](SXF_IO_Main& main) {
        offset = d.general->transformSXFFormatAtShape(*hatched);
        for (const std::shared_ptr<KRVShape>& shape :
             std::vector<std::shared_ptr<KRVShape>>{square, gradientFilled, hatched})
            features.push_back(KRVShape::archiveShape(*shape, main));
        hatch->setHatchParts(parts);
        features.push_back(KRVShape::archiveShape(*hatched, main));
        losses = d.general->sxfExportLosses();
    });
    const auto& holed = as<Fill_area_style_colour_StructDF>(features[0]);
    EXPECT_EQ(holed.color, 2);
    EXPECT_EQ(holed.outline_curve, 1);
    EXPECT_EQ(holed.inner_count, 1);
    EXPECT_EQ(holed.inner_curves, std::vector<int>{2});
    EXPECT_EQ(as<Fill_area_style_colour_StructDF>(features[1]).color, 4) << "blue's code";

    ASSERT_TRUE(features[2]);
    EXPECT_EQ(features[2]->name, "FILL_AREA_STYLE_HATCHING");
    const auto& two = as<Fill_area_style_hatching_StructDF>(features[2]);
    EXPECT_EQ(two.line_count, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(two.start_xs[i], 25 + offset.width);
        EXPECT_DOUBLE_EQ(two.start_ys[i], 40 + offset.height);
        EXPECT_EQ(two.line_colors[i], 3);
        EXPECT_EQ(two.spacings[i], 3);
    }
    EXPECT_EQ(std::vector<double>({two.angles[0], two.angles[1], two.angles[2]}),
              std::vector<double>({45, 135, 0}))
        << "entries past the families carry nothing";

    const auto& six = as<Fill_area_style_hatching_StructDF>(features[3]);
    EXPECT_EQ(six.line_count, 4) << "the record holds four families";
    EXPECT_EQ(six.angles[3], 90);
    EXPECT_EQ(losses.extraHatchParts, 2);
    EXPECT_EQ(losses.gradientColours, 1);
}

TEST(SxfShapeExport, SplineClosedByAStraightSegmentKeepsIt)
{
    ExportDocument d;
    auto closed = d.add(
        spline({anchor({0, 0, 0}, {0, 0, 0}, {3, 3, 0}), anchor({7, 3, 0}, {10, 0, 0}, {10, 0, 0}),
                anchor({10, 10, 0}, {10, 10, 0}, {10, 10, 0})},
               false, true));
    auto filledCopy = d.add(
        spline({anchor({0, 0, 0}, {0, 0, 0}, {3, 3, 0}), anchor({7, 3, 0}, {10, 0, 0}, {10, 0, 0}),
                anchor({10, 10, 0}, {10, 10, 0}, {10, 10, 0})},
               false, true));
    filledCopy->setFillColor(pf::Color::redColor());
    Written written;
    inWrite(d, [&](SXF_IO_Main& main) {
        written.features.push_back(*KRVShape::archiveShape(*closed, main));
        written.curves = curvesOf(d, main);
    });
    ASSERT_EQ(written.curves.size(), 1u);
    ASSERT_EQ(written.curves[0].second.size(), 1u);
    for (const auto* feature : {&written.features[0], &written.curves[0].second[0]}) {
        const auto& r = as<Spline_StructDF>(*feature);
        EXPECT_EQ(r.open_close, 0);
        EXPECT_EQ(r.point_count, 10);
        const std::vector<KRVPoint> points = pointsOf(r.xs, r.ys);
        ASSERT_EQ(points.size(), 10u);
        // The closing edge from (10, 10) back to the start, its control points at the thirds.
        expectPoints({points.begin() + 6, points.end()},
                     {{10, 10, 0}, {20.0 / 3, 20.0 / 3, 0}, {10.0 / 3, 10.0 / 3, 0}, {0, 0, 0}});
    }
    const Written read = throughFile(written);
    ASSERT_EQ(read.features.size(), 1u);
    EXPECT_TRUE(sameRecord(read.features[0].record, written.features[0].record));
    ASSERT_EQ(read.curves.size(), 1u);
    EXPECT_TRUE(sameRecord(read.curves[0].second[0].record, written.curves[0].second[0].record));
}

TEST(SxfShapeExport, WhatTheFileCannotHoldIsLeftOutAndCounted)
{
    ExportDocument d;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto nonFinite = d.add(polygon({{0, 0, 0}, {nan, 1, 0}, {2, 2, 0}}, false));
    auto nonFiniteFilled = d.add(polygon({{0, 0, 0}, {1, 1, 0}, {2, 1e300, 0}}, true));
    nonFiniteFilled->setFillColor(pf::Color::redColor());
    auto oneAnchor = d.add(spline({anchor({0, 0, 0}, {0, 0, 0}, {0, 0, 0})}));
    auto oneAnchorFilled = d.add(spline({anchor({0, 0, 0}, {0, 0, 0}, {0, 0, 0})}, true));
    oneAnchorFilled->setFillColor(pf::Color::redColor());
    d.add(polygon({{0, 0, 0}}, false));
    auto onePointFilled = d.add(polygon({{0, 0, 0}}, true));
    onePointFilled->setFillColor(pf::Color::redColor());
    auto longText = std::make_shared<KRVLetter>();
    longText->setLine(QString(200, QChar(0x3042))); // 400 bytes of CP932
    d.add(longText);
    auto rounded = d.add(rectangle({{0, 0, 0}, {10, 10}}));
    rounded->setRadiusOfX(2);
    auto shadowed = d.add(circle({{0, 0, 0}, {10, 10}}));
    shadowed->setHasShadow(true);
    shadowed->setStrokeColor(pf::Color(0, 0, 0, 0.5));
    auto image = std::make_shared<KRVImage>();
    image->setRectangle({{0, 0, 0}, {10, 10}});
    d.add(image);
    auto filledMarker = d.add(std::make_shared<KRVMarker>());
    filledMarker->setFillColor(pf::Color::redColor());
    auto holedOutline = d.add(polygon({{0, 0, 0}, {40, 0, 0}, {40, 40, 0}}, true));
    holedOutline->addInsideLine(ring({{5, 5, 0}, {10, 5, 0}, {10, 10, 0}}));

    std::vector<std::optional<sxf::Feature>> features;
    inWrite(d, [&](SXF_IO_Main& main) {
        for (const auto& shape : d.section->shapes())
            features.push_back(KRVShape::archiveShape(*shape, main));
    });
    ASSERT_EQ(features.size(), 12u);
    for (std::size_t i : {0, 1, 2, 3, 4, 5})
        EXPECT_FALSE(features[i]) << i;
    EXPECT_FALSE(nonFiniteFilled->compositeCurveIndexSet());
    EXPECT_FALSE(oneAnchorFilled->compositeCurveIndexSet());
    EXPECT_FALSE(onePointFilled->compositeCurveIndexSet());
    const auto& text = as<Text_StructDF>(features[6]);
    EXPECT_EQ(std::strlen(text.text), 256u) << "cut between two double-byte characters";

    SXFExportLosses expected;
    expected.nonFiniteShapes = 2;
    expected.shortSplines = 4;
    expected.cutTexts = 1;
    expected.roundedCorners = 1;
    expected.shadows = 1;
    expected.transparentColours = 1;
    expected.images = 1;
    expected.rectangles = 1;
    // The marker never draws its fill: nothing of the drawing is lost with it.
    expected.fillsLeftOut = 0;
    const SXFExportLosses& counted = d.general->sxfExportLosses();
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(counted.nonFiniteShapes, 2);
    EXPECT_EQ(counted.shortSplines, 4);
}

TEST(SxfShapeExport, ALineOfOnePointIsLeftOutAndTheRestOfTheFileWritten)
{
    ExportDocument d;
    d.add(polygon({{0, 0, 0}}, false));
    d.add(polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false));
    for (const sxf::Form form : {sxf::Form::SFC, sxf::Form::Part21}) {
        SCOPED_TRACE(form == sxf::Form::SFC ? "SFC" : "Part 21");
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("drawing")).toStdString();
        const auto failure = SXFWriteFile(path, form, {"me", "us", "tool", "1"}, d.general);
        ASSERT_FALSE(failure) << failure->text();
        EXPECT_EQ(d.general->sxfExportLosses().shortSplines, 1);

        sxf::Reader reader;
        sxf::Header header;
        ASSERT_FALSE(reader.open(path, form, header));
        long polylines = 0;
        for (const sxf::AssemblyType type : {sxf::AssemblyType::Figure, sxf::AssemblyType::Sheet})
            for (auto assembly = reader.readAssembly(type); assembly.record;
                 assembly = reader.readAssembly(type))
                for (auto next = reader.readNextFeature(); next.record;
                     next = reader.readNextFeature())
                    polylines += std::holds_alternative<Polyline_StructDF>(next.record->record);
        EXPECT_EQ(polylines, 1);
    }
}

// The fault: a filled shape whose outline could no longer be written kept the curve number an
// earlier save gave it, and the next save filled another shape's outline in its place.
TEST(SxfShapeExport, AnOutlineThatCannotBeWrittenFillsNothingInALaterSave)
{
    ExportDocument d;
    const auto shrinking = d.add(polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true));
    d.add(polygon({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, true));
    for (const auto& shape : d.section->shapes()) {
        const pf::UndoRegistrationPause pause(&d.undo());
        shape->setFillColor(pf::Color::redColor());
    }
    const auto fills = [&](const std::string& path) {
        sxf::Reader reader;
        sxf::Header header;
        EXPECT_FALSE(reader.open(path, sxf::Form::SFC, header));
        long count = 0;
        for (const sxf::AssemblyType type : {sxf::AssemblyType::Figure, sxf::AssemblyType::Sheet})
            for (auto assembly = reader.readAssembly(type); assembly.record;
                 assembly = reader.readAssembly(type))
                for (auto next = reader.readNextFeature(); next.record;
                     next = reader.readNextFeature())
                    count += std::holds_alternative<Fill_area_style_colour_StructDF>(
                        next.record->record);
        return count;
    };
    QTemporaryDir folder;
    const std::string first = folder.filePath(QStringLiteral("first.sfc")).toStdString();
    ASSERT_FALSE(SXFWriteFile(first, sxf::Form::SFC, {"me", "us", "tool", "1"}, d.general));
    EXPECT_EQ(fills(first), 2);

    {
        const pf::UndoRegistrationPause pause(&d.undo());
        shrinking->setOutLine(ring({{0, 0, 0}}, true));
    }
    const std::string second = folder.filePath(QStringLiteral("second.sfc")).toStdString();
    ASSERT_FALSE(SXFWriteFile(second, sxf::Form::SFC, {"me", "us", "tool", "1"}, d.general));
    EXPECT_EQ(d.general->sxfExportLosses().shortSplines, 1);
    EXPECT_EQ(fills(second), 1);
}

// The fault: the alert after a save said "1 holes". Each line agrees with its number.
TEST(SxfShapeExport, TheLossesReadAsSentencesWithTheNumberInAgreement)
{
    SXFExportLosses losses;
    EXPECT_TRUE(SXFDescribeLosses(losses).isEmpty());
    losses.fillsLeftOut = 1;
    losses.shadows = 2;
    losses.images = 1;
    losses.cutTexts = 3;
    EXPECT_EQ(SXFDescribeLosses(losses),
              QStringLiteral("1 image left out\n2 shadows left out\n"
                             "1 text background left out\n3 texts too long, cut"));
}
