/*
 * Edits arcs through their palette and checks where the centre, the start and the end come to lie.
 * Each test places one or two quarter arcs, types values by key, presses OK and compares the
 * points. With two arcs the palette works in plural mode, where a key has to be ticked before its
 * text counts.
 */
#include "EditPaletteFixture.h"

#include "shapes/KRVArc.h"
#include "support/PointExpectations.h"

namespace {

using ArcPaletteTest = EditPaletteFixture;
using Button = KRVEditPaletteController::Button;

// A quarter arc: the start lies to the right of the centre and the end a radius further in y, so
// {0, 0} with 10 gives {10, 0} and {0, 10}.
std::shared_ptr<KRVArc> arc(KRVPoint centre, double radius)
{
    auto shape = std::make_shared<KRVArc>();
    shape->setCenterOPoint(centre);
    shape->setStartOPoint({centre.x + radius, centre.y, 0});
    shape->setEndOPoint({centre.x, centre.y + radius, 0});
    return shape;
}

// The values are copied into the script because it runs later, inside edit(). They are typed in
// the order given.
EditPaletteFixture::Script set(std::vector<std::pair<const char*, const char*>> values)
{
    return [values](KRVEditPaletteController& palette) {
        for (const auto& [key, text] : values) {
            if (palette.plural())
                EditPaletteFixture::tick(palette, QLatin1String(key));
            EXPECT_TRUE(EditPaletteFixture::type(palette, QLatin1String(key), QLatin1String(text)));
        }
        palette.buttonAction(Button::OK);
    };
}

} // namespace

TEST_F(ArcPaletteTest, LargerRadiusMovesBothEndsOut)
{
    const auto shape = arc({0, 0, 0}, 10);
    place({shape});
    edit(set({{"radius", "20"}}));
    expectPoint(shape->centerOPoint(), {0, 0, 0}, 1e-9);
    expectPoint(shape->startOPoint(), {20, 0, 0}, 1e-9);
    expectPoint(shape->endOPoint(), {0, 20, 0}, 1e-9);
}

TEST_F(ArcPaletteTest, PluralCentreXOnlyKeepsTheEnds)
{
    const auto first = arc({0, 0, 0}, 10);
    const auto second = arc({50, 50, 0}, 5);
    place({first, second});
    // Only x is ticked, so the second arc keeps its own centre y of 50, and no end point follows
    // the moved centre.
    edit(set({{"centerXCoodinate", "3"}}));
    expectPoint(first->centerOPoint(), {3, 0, 0}, 1e-9);
    expectPoint(first->startOPoint(), {10, 0, 0}, 1e-9);
    expectPoint(second->centerOPoint(), {3, 50, 0}, 1e-9);
    expectPoint(second->endOPoint(), {50, 55, 0}, 1e-9);
}

TEST_F(ArcPaletteTest, StartAngleThenRadiusInThatOrder)
{
    const auto first = arc({0, 0, 0}, 10);
    const auto second = arc({50, 0, 0}, 5);
    place({first, second});
    // The second start turns from {55, 0} to {50, 5}, where the end already is; the radius of 20
    // then takes both to {50, 20}.
    edit(set({{"startAngle", "90"}, {"radius", "20"}}));
    expectPoint(first->startOPoint(), {0, 20, 0}, 1e-9);
    expectPoint(second->startOPoint(), {50, 20, 0}, 1e-9);
    expectPoint(second->endOPoint(), {50, 20, 0}, 1e-9);
}
