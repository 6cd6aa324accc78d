/*
 * Checks how a PrintInfo answers from its dictionary and how it turns paper size and margins into
 * a QPageLayout. Values go in through the setters or straight into the dictionary, and the getters
 * must fall back to the defaults for entries they can't use. The page layout is built on demand
 * from the same entries and comes back invalid when the margins leave no room. Each table row
 * starts from a fresh PrintInfo.
 */
#include "platform/PrintInfo.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <limits>

TEST(PrintInfo, MissingOrUnreadableEntriesAnswerTheDefaults)
{
    pf::PrintInfo info;
    EXPECT_EQ(info.paperSize(), QSizeF(595, 842));
    EXPECT_EQ(info.leftMargin(), 72.0);
    EXPECT_EQ(info.topMargin(), 90.0);
    EXPECT_EQ(info.scalingFactor(), 1.0);

    // Entries of the right key but without a finite number or a size count as missing, so the
    // getters answer as they did for the empty dictionary.
    info.dictionary().insert(pf::PrintInfo::ScalingFactorKey, QStringLiteral("half"));
    info.dictionary().insert(pf::PrintInfo::LeftMarginKey, std::numeric_limits<double>::infinity());
    info.dictionary().insert(pf::PrintInfo::PaperSizeKey, QStringLiteral("A4"));
    EXPECT_EQ(info.scalingFactor(), 1.0);
    EXPECT_EQ(info.leftMargin(), 72.0);
    EXPECT_EQ(info.paperSize(), QSizeF(595, 842));

    info.setScalingFactor(0.5);
    info.setPaperSize({100, 200});
    // A string is not refused as such: "12" converts to 12.0, while "half" above does not convert.
    info.dictionary().insert(pf::PrintInfo::BottomMarginKey, QStringLiteral("12"));
    EXPECT_EQ(info.scalingFactor(), 0.5);
    EXPECT_EQ(info.paperSize(), QSizeF(100, 200));
    EXPECT_EQ(info.bottomMargin(), 12.0);
}

TEST(PrintInfo, ThePageLayoutTurnsTheUprightPaperAndKeepsTheMargins)
{
    const struct {
        const char* name;
        QSizeF paper;
        QPageLayout::Orientation orientation;
        QPageSize::PageSizeId id;
    } rows[] = {
        {"A4 upright, as by default", {595, 842}, QPageLayout::Portrait, QPageSize::A4},
        {"A3 across", {1190.55, 841.89}, QPageLayout::Landscape, QPageSize::A3},
        {"a square", {500, 500}, QPageLayout::Portrait, QPageSize::Custom},
        {"a strip across", {1000, 300}, QPageLayout::Landscape, QPageSize::Custom},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pf::PrintInfo info;
        info.setPaperSize(row.paper);
        info.setLeftMargin(10);
        info.setTopMargin(20);
        info.setRightMargin(30);
        info.setBottomMargin(40);
        const QPageLayout layout = info.pageLayout();
        ASSERT_TRUE(layout.isValid());
        EXPECT_EQ(layout.orientation(), row.orientation);
        EXPECT_EQ(layout.pageSize().id(), row.id);
        const QRectF full = layout.fullRect(QPageLayout::Point);
        // One point of slack is needed because page sizes are kept in whole points: a width of
        // 1190.55 can come back as 1191.
        EXPECT_NEAR(full.width(), row.paper.width(), 1.0);
        EXPECT_NEAR(full.height(), row.paper.height(), 1.0);
        EXPECT_EQ(layout.margins(QPageLayout::Point), QMarginsF(10, 20, 30, 40));
    }
}

TEST(PrintInfo, APaperWithoutRoomBetweenItsMarginsHasNoPageLayout)
{
    // The bounds are exact: 300 + 295 equals the width of 595, and zero room is already refused;
    // 500 + 400 exceeds the height of 842.
    const struct {
        const char* name;
        QSizeF paper;
        double left, top, right, bottom;
    } rows[] = {
        {"no width", {0, 842}, 0, 0, 0, 0},
        {"a negative height", {595, -842}, 0, 0, 0, 0},
        {"a negative margin", {595, 842}, -1, 90, 72, 90},
        {"left and right margins as wide as the paper", {595, 842}, 300, 90, 295, 90},
        {"top and bottom margins higher than the paper", {595, 842}, 72, 500, 72, 400},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pf::PrintInfo info;
        info.setPaperSize(row.paper);
        info.setLeftMargin(row.left);
        info.setTopMargin(row.top);
        info.setRightMargin(row.right);
        info.setBottomMargin(row.bottom);
        EXPECT_FALSE(info.pageLayout().isValid());
    }
}
