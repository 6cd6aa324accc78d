// What a new drawing draws with: the template's line widths, line types and section hatches.

#include "WindowedDocument.h"

#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVStyleManager.h"
#include "resources/KRVSymbol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

// Lengths in millimetres of the used part of a dash.
std::vector<double> lengthsMm(const KRVDashItem& dash)
{
    std::vector<double> lengths;
    for (int i = 0; i < dash.segment(); ++i)
        lengths.push_back(dash.dashLength(i) * KRVMillimetresPerPoint);
    return lengths;
}

TEST(NewDocumentResources, ANewDrawingHasTheStandardWidthsLineTypesAndSectionHatches)
{
    WindowedDocument shown;
    const std::shared_ptr<KRVGeneralManager> general = shown.document->generalManager();
    ASSERT_TRUE(general);

    // The ISO 128 / JIS series, which are also the exchange file's predefined widths: each
    // item's stored code is the code of its place.
    const auto widths = general->lineWidthManager();
    std::vector<double> millimetres;
    for (const auto& item : widths->items()) {
        millimetres.push_back(item->lineWidth());
        EXPECT_EQ(item->lineWidthCode(), widths->sxfCodeOfLineWidthItem(item.get()));
    }
    const double e = 1e-6;
    EXPECT_THAT(millimetres,
                ElementsAre(DoubleNear(0.13, e), DoubleNear(0.18, e), DoubleNear(0.25, e),
                            DoubleNear(0.35, e), DoubleNear(0.5, e), DoubleNear(0.7, e),
                            DoubleNear(1.0, e), DoubleNear(1.4, e), DoubleNear(2.0, e)));

    // The line types by their exchange names, at the places of their codes, in the usual
    // proportions: dashes of 12 and gaps of 3, long dashes of 24, dots of a half (in halves of
    // a millimetre).
    const auto dashes = general->dashManager();
    ASSERT_EQ(dashes->items().size(), 15u);
    for (const auto& item : dashes->items())
        EXPECT_EQ(item->dashCode(), dashes->sxfCodeOfDashItem(item.get()));
    struct Row {
        const char* name;
        long code;
        std::vector<double> lengthsMm;
    };
    const Row rows[] = {
        {"continuous", 1, {}},
        {"dashed", 2, {6, 1.5}},
        {"long dashed dotted", 4, {12, 1.5, 0.25, 1.5}},
        {"long dashed double-dotted", 5, {12, 1.5, 0.25, 1.5, 0.25, 1.5}},
        {"dotted", 7, {0.25, 1.5}},
        {"chain", 8, {12, 1.5, 3, 1.5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto dash = dashes->dashItemFromName(QString::fromLatin1(row.name));
        ASSERT_TRUE(dash);
        EXPECT_EQ(dash->dashCode(), row.code);
        const std::vector<double> lengths = lengthsMm(*dash);
        ASSERT_EQ(lengths.size(), row.lengthsMm.size());
        for (std::size_t i = 0; i < lengths.size(); ++i)
            EXPECT_NEAR(lengths[i], row.lengthsMm[i], 1e-5) << i;
    }

    // What new shapes, layers and hatch parts start with: the thinnest width and the
    // continuous line, as before there were any; no hatch.
    const auto thinnest = widths->lineWidthItemFromSxfCode(1);
    const auto continuous = dashes->dashItemFromSxfCode(1);
    EXPECT_EQ(widths->currentLineWidthItemWithShape(nullptr), thinnest);
    EXPECT_EQ(dashes->currentDashItemWithShape(nullptr), continuous);
    EXPECT_EQ(continuous->segment(), 0);
    const auto layer = general->layerManager()->currentLayerItem();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->lineWidthItem(), thinnest);
    EXPECT_EQ(layer->dashItem(), continuous);

    const auto hatches = general->hatchManager();
    EXPECT_FALSE(hatches->currentHatchItem());
    const auto lines = hatches->hatchItemFromName(QStringLiteral("45 degree lines"));
    const auto cross = hatches->hatchItemFromName(QStringLiteral("Cross-hatch"));
    const auto concrete = hatches->hatchItemFromName(QStringLiteral("Concrete"));
    ASSERT_TRUE(lines && cross && concrete);
    EXPECT_EQ(hatches->items().size(), 3u);
    std::vector<double> degrees;
    for (const auto& hatch : {lines, cross}) {
        EXPECT_EQ(hatch->hatchKind(), 0);
        for (const auto& part : hatch->hatchParts()) {
            degrees.push_back(part->hatchDegree());
            EXPECT_GT(part->hatchPitch(), 0);
            EXPECT_EQ(part->lineWidthItem(), thinnest);
            EXPECT_EQ(part->dashItem(), continuous);
        }
    }
    EXPECT_THAT(degrees, ElementsAre(45, 45, 135));
    EXPECT_EQ(concrete->hatchKind(), 1);
    ASSERT_TRUE(concrete->symbol()) << "the pattern's symbol is one the drawing has";
    EXPECT_EQ(concrete->lineWidthItem(), thinnest);
    const auto aggregate = concrete->creatPatternPathInRect({{0, 0}, {50, 50}});
    ASSERT_TRUE(aggregate);
    EXPECT_FALSE(aggregate->isEmpty());

    // What the template had before stays: the predefined colours and the named style.
    for (int code = 1; code <= 16; ++code)
        EXPECT_TRUE(general->colorManager()->colorFromSxfCode(code)) << code;
    EXPECT_TRUE(general->styleManager()->dimensionWithStyleFromName(QStringLiteral("default")));
}

} // namespace
