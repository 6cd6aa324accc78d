#include "EditPaletteFixture.h"

#include "support/PointExpectations.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVPolygonEditPaletteController.h"

namespace {

using LinePaletteTest = EditPaletteFixture;
using Button = KRVEditPaletteController::Button;

KRVPoint vertex(const std::shared_ptr<KRVPolygon>& line, unsigned long index)
{
    return line->outLine()->pointAtIndex(index);
}

} // namespace

TEST_F(LinePaletteTest, LengthAndAngleAboutTheAnchor)
{
    const struct {
        long anchor;
        const char* key;
        const char* value;
        KRVPoint start;
        KRVPoint end;
    } cases[] = {
        {0, "lengthAtLine", "20", {0, 0, 0}, {20, 0, 0}},
        {1, "lengthAtLine", "20", {-5, 0, 0}, {15, 0, 0}},
        {2, "angleAtLine", "90", {10, -10, 0}, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        const auto line = polyline({{0, 0, 0}, {10, 0, 0}});
        place({line});
        edit([&c](KRVEditPaletteController& palette) {
            KRVPolygonEditPaletteController::sharedPolygonEditPaletteController()
                .anchorMatrix()
                .selectCellWithTag(c.anchor);
            EXPECT_TRUE(type(palette, QLatin1String(c.key), QLatin1String(c.value)));
            palette.buttonAction(Button::OK);
        });
        expectPoint(vertex(line, 0), c.start, 1e-9);
        expectPoint(vertex(line, 1), c.end, 1e-9);
        undo().undo();
        expectPoint(vertex(line, 1), {10, 0, 0}, 1e-9);
    }
}

TEST_F(LinePaletteTest, PluralLengthKeepsEachDirection)
{
    const auto across = polyline({{0, 0, 0}, {10, 0, 0}});
    const auto up = polyline({{5, 5, 0}, {5, 8, 0}});
    place({across, up});
    edit([](KRVEditPaletteController& palette) {
        auto& line = KRVPolygonEditPaletteController::sharedPolygonEditPaletteController();
        line.anchorMatrix().selectCellWithTag(0);
        EXPECT_EQ(line.anchorMatrix().frameCenterRotation(), 0);
        tick(palette, QStringLiteral("lengthAtLine"));
        type(palette, QStringLiteral("lengthAtLine"), QStringLiteral("4"));
        palette.buttonAction(Button::OK);
    });
    expectPoint(vertex(across, 1), {4, 0, 0}, 1e-9);
    expectPoint(vertex(up, 1), {5, 9, 0}, 1e-9);
}

TEST_F(LinePaletteTest, OnlyASelectionOfLinesOpensThePalette)
{
    place({polyline({{0, 0, 0}, {10, 0, 0}}),
           polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 15, 0}, {0, 10, 0}})});
    edit({});
    EXPECT_EQ(runs, 0);

    const auto line = polyline({{0, 0, 0}, {0, 10, 0}});
    place({line});
    edit([](KRVEditPaletteController& palette) {
        EXPECT_EQ(KRVPolygonEditPaletteController::sharedPolygonEditPaletteController()
                      .anchorMatrix()
                      .frameCenterRotation(),
                  90);
        palette.buttonAction(Button::Cancel);
    });
    EXPECT_EQ(runs, 1);
}
