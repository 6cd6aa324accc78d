/*
 * Builds the drawing that import tests read SXF records into, and small records to feed it. A
 * feature takes one of two paths to a shape: straight through read(), or written to a temporary
 * file and read back, after which the same read() turns it into a shape. Both paths share one
 * general manager, whose composite curve manager is filled before the features are read, as the
 * file also puts its curves ahead of its sheet. The record builders at the end use low table
 * codes, which the tables written by readThroughFile cover.
 */
#include "SxfImportSupport.h"

#include "app/KRVDocument.h"
#include "exchange/sxf/KRVCompositeCurveManager.h"
#include "exchange/sxf/KRVSxfImport.h"
#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/Writer.h"
#include "platform/Bundle.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionManager.h"

#include <QFile>

#include <gtest/gtest.h>

namespace sxfimport {

Drawing::Drawing() : document(std::make_shared<KRVDocument>())
{
    general = KRVGeneralManager::make();
    general->setDocument(document);
    QFile file(pf::Bundle::path(QStringLiteral("newFile.plist")));
    // These checks are EXPECT and not ASSERT because a constructor cannot hold gtest's ASSERT
    // macros, which return from the function. A failure is recorded and construction goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    EXPECT_TRUE(general->setUpManagersWithData(file.readAll(), error)) << error.toStdString();
    EXPECT_TRUE(general->compositeCurveManager());
    const std::shared_ptr<KRVLayerManager> layers = general->layerManager();
    for (const char* name : {"L1", "L2", "L3"})
        layers->addLayerItem(KRVLayerItem::makeWithName(QString::fromLatin1(name), layers));
    // The template holds the predefined line widths (codes 1 to 9) and line types (1 to 15);
    // a read adds the user ones its tables give.
    layout = std::dynamic_pointer_cast<KRVLayoutSectionItem>(
        KRVLayoutSectionItem::makeWithSectionManager(general->sectionManager()));
}

Drawing::~Drawing() = default;

std::shared_ptr<KRVShape> Drawing::read(const sxf::Feature& feature)
{
    // The feature's name picks the shape class and the way to unarchive it. A name with no shape
    // class ends here with null, before the record is looked at.
    const std::optional<KRVSxfShapeClass> shapeClass = KRVSxfShapeClassOfFeature(feature.name);
    if (!shapeClass)
        return nullptr;
    return KRVUnArchiverFromSXFStructToLayout(feature.record, layout, shapeClass->className,
                                              nullptr, shapeClass->unArchiveType, *general);
}

void Drawing::addCurves(const std::vector<Curve>& curves)
{
    const std::shared_ptr<KRVCompositeCurveManager> manager = general->compositeCurveManager();
    for (const Curve& curve : curves) {
        // newCurve has to come before the pieces: appendPiece is told no curve, so a piece belongs
        // to the curve begun last.
        manager->newCurve(curve.record);
        for (const sxf::Feature& piece : curve.pieces)
            manager->appendPiece(piece);
    }
}

std::vector<std::shared_ptr<KRVShape>>
Drawing::readThroughFile(const std::vector<Curve>& curves,
                         const std::vector<sxf::Feature>& features, sxf::Form form)
{
    // The name is fixed within the drawing's folder, so a second call on the same drawing writes
    // to the same path. It ends in .sfc for the Part 21 form too; the form argument decides.
    const std::string path = folder.filePath(QStringLiteral("drawing.sfc")).toStdString();
    // Reports an error as a test failure and answers whether to go on, so each step below can
    // leave with an empty list at the first error.
    const auto ok = [](const std::optional<sxf::Error>& error) {
        EXPECT_FALSE(error) << error->text();
        return !error;
    };
    sxf::Writer writer;
    if (!ok(writer.open(path, form, {"me", "us", "tool", "1.0"})))
        return {};
    Layer_StructDF layer{};
    // The same names in the same order as the constructor gives the drawing's own layers.
    for (const char* name : {"L1", "L2", "L3"}) {
        std::snprintf(layer.name, sizeof layer.name, "%s", name);
        layer.flag = 1;
        if (!ok(writer.writeTable(layer)))
            return {};
    }
    // The codes the records use name entries of the tables, as the Part 21 form demands.
    for (const char* name : {"black", "red", "green", "blue", "yellow"}) {
        // Codes count from 1 in the order written, so red, the second entry, is the colour 2 that
        // curve() uses.
        Predefined_Colour_StructDF colour{};
        std::snprintf(colour.name, sizeof colour.name, "%s", name);
        if (!ok(writer.writeTable(colour)))
            return {};
    }
    for (const char* name : {"continuous", "dashed"}) {
        Predefined_Linetype_StructDF type{};
        std::snprintf(type.name, sizeof type.name, "%s", name);
        if (!ok(writer.writeTable(type)))
            return {};
    }
    for (const double width : {0.13, 0.18, 0.25}) {
        if (!ok(writer.writeTable(Line_Width_StructDF{width})))
            return {};
    }
    Text_Font_StructDF font{};
    std::snprintf(font.name, sizeof font.name, "Gothic");
    if (!ok(writer.writeTable(font)))
        return {};
    // Each curve's record opens its assembly and the pieces written next fall into it, until the
    // next writeAssembly call begins another curve or the sheet.
    for (const Curve& curve : curves) {
        if (!ok(writer.writeAssembly(curve.record)))
            return {};
        for (const sxf::Feature& piece : curve.pieces) {
            if (!ok(writer.writeFeature(piece.name, piece.record)))
                return {};
        }
    }
    Sheet_StructDF sheet{};
    std::snprintf(sheet.name, sizeof sheet.name, "A3");
    if (!ok(writer.writeAssembly(sheet)))
        return {};
    for (const sxf::Feature& feature : features) {
        if (!ok(writer.writeFeature(feature.name, feature.record)))
            return {};
    }
    if (!ok(writer.close()))
        return {};

    sxf::Reader reader;
    sxf::Header header;
    if (!ok(reader.open(path, form, header)))
        return {};
    const std::shared_ptr<KRVCompositeCurveManager> manager = general->compositeCurveManager();
    // Two nested loops mirror the writing: the outer one ends when no composite curve is left, the
    // inner one when the current curve has no further feature.
    while (const auto assembly = reader.readAssembly(sxf::AssemblyType::CompositeCurve).record) {
        manager->newCurve(std::get<Ccurve_Org_StructDF>(*assembly));
        while (const auto piece = reader.readNextFeature().record)
            manager->appendPiece(*piece);
    }
    std::vector<std::shared_ptr<KRVShape>> shapes;
    // The sheet is opened only after the curves are in the manager, so a feature that refers to a
    // curve can find it.
    EXPECT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).record);
    while (const auto read = reader.readNextFeature().record) {
        // The loop variable hides the member function of the same name, hence this->. Features
        // that make no shape are skipped, so the result can be shorter than the features given.
        if (std::shared_ptr<KRVShape> shape = this->read(*read))
            shapes.push_back(std::move(shape));
    }
    return shapes;
}

Polyline_StructDF polyline(const std::vector<std::pair<double, double>>& points)
{
    Polyline_StructDF record{};
    record.layer = record.color = record.type = record.line_width = 1;
    // The count is kept equal to the length of xs and ys, which are filled in step; an empty list
    // gives a count of 0 and no coordinates.
    record.point_count = static_cast<int>(points.size());
    for (const auto& [x, y] : points) {
        record.xs.push_back(x);
        record.ys.push_back(y);
    }
    return record;
}

Spline_StructDF spline(const std::vector<std::pair<double, double>>& points, int openClose)
{
    Spline_StructDF record{};
    record.layer = record.color = record.type = record.line_width = 1;
    record.open_close = openClose;
    record.point_count = static_cast<int>(points.size());
    for (const auto& [x, y] : points) {
        record.xs.push_back(x);
        record.ys.push_back(y);
    }
    return record;
}

Curve curve(std::vector<sxf::Feature> pieces)
{
    return Curve{Ccurve_Org_StructDF{2, 1, 1, 1}, std::move(pieces)};
}

} // namespace sxfimport
