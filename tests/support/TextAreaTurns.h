#pragma once

#include "annotations/KRVText.h"
#include "platform/UndoManager.h"
#include "support/StoredShapeForms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Checks of a text area that a turn or a mirror carried along: its frame goes where the
// change takes its centre and stays upright and of its size, with the text as it read.
namespace textareaturns {

inline KRVPoint centreOf(KRVRect r)
{
    return KRVMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

// Everything of the area but its place.
struct AreaLook {
    KRVSize size;
    double angle = 0;
    QString text;
    std::vector<double> fontSizes;
    double insetWidth = 0;
    double insetHeight = 0;
    double radius = 0;
    long orientation = 0;
};

inline AreaLook lookOf(const KRVText& area)
{
    AreaLook look{
        area.rectangle().size, area.rotationAngle(), area.contents().string(), {},
        area.insetWidth(),     area.insetHeight(),   area.radiusOfX(),         area.orientation()};
    for (const pf::TextRun& run : area.contents().runs())
        look.fontSizes.push_back(run.attributes.fontSize);
    return look;
}

inline void expectNearRect(KRVRect actual, KRVRect expected, const char* what)
{
    constexpr double tolerance = 1e-9;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance) << what;
}

// The frame's centre at `centre`, nothing else of the area changed, and the bounds those of
// the frame as it is drawn.
inline void expectCarried(const KRVText& area, const AreaLook& before, KRVPoint centre)
{
    const KRVPoint now = centreOf(area.rectangle());
    EXPECT_NEAR(now.x, centre.x, 1e-9);
    EXPECT_NEAR(now.y, centre.y, 1e-9);
    const AreaLook after = lookOf(area);
    EXPECT_EQ(after.size.width, before.size.width);
    EXPECT_EQ(after.size.height, before.size.height);
    EXPECT_EQ(after.angle, 0) << "the frame stays upright";
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.fontSizes, before.fontSizes);
    EXPECT_EQ(after.insetWidth, before.insetWidth);
    EXPECT_EQ(after.insetHeight, before.insetHeight);
    EXPECT_EQ(after.radius, before.radius);
    EXPECT_EQ(after.orientation, before.orientation);
    expectNearRect(area.realBounds(), area.rectangle(), "the bounds are the frame");
}

// The group's bounds hold every member's.
inline void expectHoldsMembers(const KRVShape& group, const std::vector<const KRVShape*>& members)
{
    constexpr double slack = 1e-9;
    const KRVRect g = group.realBounds();
    for (const KRVShape* member : members) {
        const KRVRect m = member->realBounds();
        EXPECT_LE(g.origin.x, m.origin.x + slack);
        EXPECT_LE(g.origin.y, m.origin.y + slack);
        EXPECT_GE(g.origin.x + g.size.width, m.origin.x + m.size.width - slack);
        EXPECT_GE(g.origin.y + g.size.height, m.origin.y + m.size.height - slack);
    }
}

using StoredSheet = std::vector<storedforms::StoredShape>;

inline StoredSheet storedOf(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                            const KRVGeneralManager& general)
{
    StoredSheet stored;
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        stored.push_back(storedforms::storedShape(*shape, general));
    return stored;
}

inline void expectStoredAs(const StoredSheet& actual, const StoredSheet& expected, const char* when)
{
    SCOPED_TRACE(when);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const std::optional<std::string> difference =
            storedforms::firstStoredDifference(expected[i], actual[i]);
        EXPECT_FALSE(difference) << "shape " << i + 1 << ", " << *difference;
    }
}

// The change is one step: Undo gives back exactly what was stored before it and Redo exactly
// what was stored after it, twice over.
inline void expectUndoneAndRedoneExactly(pf::UndoManager& undo,
                                         const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                         const KRVGeneralManager& general,
                                         const StoredSheet& before, const StoredSheet& after)
{
    for (int round = 0; round < 2; ++round) {
        undo.undo();
        expectStoredAs(storedOf(shapes, general), before, "undone");
        EXPECT_FALSE(undo.canUndo()) << "one step";
        undo.redo();
        expectStoredAs(storedOf(shapes, general), after, "redone");
    }
}

} // namespace textareaturns
