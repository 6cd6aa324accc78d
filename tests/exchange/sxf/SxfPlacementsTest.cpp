// Figures placed on the sheet show where the placements put them: a figure's point I at
// P + R(a)(S(I)), millimetres from the sheet's corner, whether the figure becomes a section (a
// partial drawing in survey coordinates, turned and scaled down), a group or a part.

#include "app/KRVDocument.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "exchange/sxf/lib/Reader.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class SheetView : public KRVDrawingView {
public:
    explicit SheetView(std::shared_ptr<KRVSectionItem> layout) : m_layout(std::move(layout)) {}
    Kind drawingViewKind() const override { return Kind::Layout; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_layout; }
    double zoomFactor() const override { return 1; }

private:
    std::shared_ptr<KRVSectionItem> m_layout;
};

// The file's placement: at (182, -97703), turned 90 degrees, at 1:500.
NSPoint onSheet(NSPoint figurePoint)
{
    const double a = std::numbers::pi / 2, ratio = 0.002;
    const double x = figurePoint.x * ratio, y = figurePoint.y * ratio;
    return {182 + x * std::cos(a) - y * std::sin(a), -97703 + x * std::sin(a) + y * std::cos(a)};
}

struct Placements {
    std::shared_ptr<KRVGeneralManager> general;
    std::shared_ptr<KRVSectionItem> plan;
    std::shared_ptr<KRVPolygon> square;
    NSPoint paperOrigin{};

    explicit Placements(const QString& path)
    {
        KRVSxfDocumentRead reader(KRVSxfDocumentRead::Options{true, false});
        QString error;
        general = reader.readNewDrawing(path, 0, std::make_shared<KRVDocument>(), error);
        EXPECT_TRUE(general) << error.toStdString();
        if (!general)
            return;
        for (const auto& section : general->sectionManager()->items()) {
            if (section->sectionName() == QStringLiteral("測量図"))
                plan = section;
        }
        EXPECT_TRUE(plan);
        if (!plan)
            return;
        for (const auto& shape : plan->shapes()) {
            if (auto polygon = std::dynamic_pointer_cast<KRVPolygon>(shape);
                polygon && polygon->outLine()->count() == 4)
                square = polygon;
        }
        EXPECT_TRUE(square);
        paperOrigin = general->formItem()->paperRectInDisplay().origin;
    }

    // Where a point of the plan's shapes is shown, in millimetres from the sheet's corner.
    NSPoint shownAt(KRVPoint inner) const
    {
        const NSPoint display = plan->convertPointToDisplayFromInner(inner);
        return {(display.x - paperOrigin.x) * KRVMillimetresPerPoint,
                (display.y - paperOrigin.y) * KRVMillimetresPerPoint};
    }
};

const QString placementsFixture =
    QStringLiteral(TRALM_SOURCE_DIR "/tests/exchange/sxf/fixtures/roundtrip_placements.sfc");

const NSPoint figureCorners[] = {
    {48990000, -129000}, {49010000, -129000}, {49010000, -109000}, {48990000, -109000}};

} // namespace

TEST(SxfPlacements, APartialDrawingShowsOnTheSheetWhereThePlacementPutsIt)
{
    const Placements read(placementsFixture);
    ASSERT_TRUE(read.square);
    EXPECT_EQ(read.plan->angle(), 90);
    for (long i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const NSPoint shown = read.shownAt(read.square->outLine()->pointAtIndex(i));
        const NSPoint expected = onSheet(figureCorners[i]);
        // The conversion takes the point in single precision: 4 mm at 4.9e7 mm, 0.008 mm on
        // the sheet.
        EXPECT_NEAR(shown.x, expected.x, 0.01);
        EXPECT_NEAR(shown.y, expected.y, 0.01);
    }

    // Drawn, the sheet shows the square's outline about its centre (420, 297): one pixel a
    // millimetre, the sheet's corner at the image's lower left.
    QImage image(841, 594, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        const double k = KRVMillimetresPerPoint;
        painter.setTransform(
            QTransform(k, 0, 0, -k, -read.paperOrigin.x * k, 594 + read.paperOrigin.y * k));
        const pf::GraphicsContext::Scope scope(painter, true);
        const auto layout = read.general->sectionManager()->layoutSectionItem();
        const SheetView view(layout);
        static_cast<const KRVLayoutSectionItem&>(*layout).drawSectionInRect(
            read.general->formItem()->paperRectInDisplay(), &view);
    }
    const auto ink = [&](int x, int y) { return qGray(image.pixel(x, 593 - y)) < 128; };
    int edge = 0, inside = 0;
    for (int y = 280; y <= 314; ++y) {
        edge += ink(400, y) || ink(401, y) || ink(399, y);
        inside += ink(410, y);
    }
    EXPECT_GT(edge, 25) << "the left edge of the square, x = 400";
    EXPECT_LT(inside, 4) << "the square is not filled";
}

TEST(SxfPlacements, ASaveWritesThePlacementAsItWasRead)
{
    const Placements read(placementsFixture);
    ASSERT_TRUE(read.general);
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("saved.sfc")).toStdString();
    const auto failure =
        SXFWriteFile(path, sxf::Form::SFC, {"me", "us", "tool", "1"}, read.general);
    ASSERT_FALSE(failure) << failure->text();
    sxf::Reader reader;
    sxf::Header header;
    ASSERT_FALSE(reader.open(path, sxf::Form::SFC, header));
    ASSERT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).record);
    std::optional<Sfigloc_StructDF> placement;
    while (auto feature = reader.readNextFeature().record) {
        // The plan's, the one at 1:500.
        if (const auto* p = std::get_if<Sfigloc_StructDF>(&feature->record); p && p->ratio_x < 0.01)
            placement = *p;
    }
    ASSERT_TRUE(placement);
    EXPECT_NEAR(placement->x, 182, 1e-6);
    EXPECT_NEAR(placement->y, -97703, 1e-6);
    EXPECT_EQ(placement->angle, 90);
    EXPECT_NEAR(placement->ratio_x, 0.002, 1e-9);
    EXPECT_EQ(placement->layer, 1);
}

namespace {

// Where the group's line and the part's circle show, millimetres from the sheet's corner.
struct OnTheSheet {
    NSPoint lineStart, lineEnd, circleCentre;
};

OnTheSheet groupAndPartOf(const Placements& read)
{
    OnTheSheet out{};
    const auto layout = read.general->sectionManager()->layoutSectionItem();
    const KRVSize shift = KRVGeneralManager::sxfImportOffsetOfSection(*layout, read.paperOrigin);
    const auto sheet = [&](KRVPoint p) { return NSPoint{p.x - shift.width, p.y - shift.height}; };
    for (const auto& shape : layout->shapes()) {
        if (const auto* group = dynamic_cast<const KRVGroup*>(shape.get())) {
            const auto* line = dynamic_cast<const KRVPolygon*>(group->children().at(0).get());
            if (!line)
                continue;
            out.lineStart = sheet(line->outLine()->pointAtIndex(0));
            out.lineEnd = sheet(line->outLine()->pointAtIndex(1));
        } else if (auto part = std::dynamic_pointer_cast<KRVPart>(shape)) {
            const auto circle =
                std::dynamic_pointer_cast<KRVCircle>(part->partItem()->shapes().at(0));
            const QPointF centre = part->regularTransform().transformPoint(
                {circle->centerOPoint().x, circle->centerOPoint().y});
            out.circleCentre = sheet({centre.x(), centre.y(), 0});
        }
    }
    return out;
}

void expectNear(NSPoint got, NSPoint expected)
{
    EXPECT_NEAR(got.x, expected.x, 1e-6);
    EXPECT_NEAR(got.y, expected.y, 1e-6);
}

} // namespace

// The faults: a group was drawn where its figure lies, as though placed at the origin, and a
// part placed the corner of its item's bounds where the file places the item's origin.
TEST(SxfPlacements, AGroupAndAPartShowWhereTheFilePlacesThemAndKeepItOnSaving)
{
    const Placements read(placementsFixture);
    ASSERT_TRUE(read.general);
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("saved.sfc"));
    const auto failure =
        SXFWriteFile(saved.toStdString(), sxf::Form::SFC, {"me", "us", "tool", "1"}, read.general);
    ASSERT_FALSE(failure) << failure->text();
    const Placements again(saved);
    ASSERT_TRUE(again.general);
    for (const Placements* drawing : {&read, &again}) {
        SCOPED_TRACE(drawing == &read ? "read" : "saved and read again");
        const OnTheSheet shown = groupAndPartOf(*drawing);
        // The line (0, 0) to (20, 0), twice its size and turned a quarter, from (600, 100).
        expectNear(shown.lineStart, {600, 100});
        expectNear(shown.lineEnd, {600, 140});
        expectNear(shown.circleCentre, {650, 100});
    }
}
