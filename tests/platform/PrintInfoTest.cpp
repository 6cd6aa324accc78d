#include "platform/PrintInfo.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PrintInfo, MissingOrUnreadableEntriesAnswerTheDefaults)
{
    pf::PrintInfo info;
    EXPECT_EQ(info.paperSize(), QSizeF(595, 842));
    EXPECT_EQ(info.leftMargin(), 72.0);
    EXPECT_EQ(info.topMargin(), 90.0);
    EXPECT_EQ(info.scalingFactor(), 1.0);

    info.dictionary().insert(pf::PrintInfo::ScalingFactorKey, QStringLiteral("half"));
    info.dictionary().insert(pf::PrintInfo::LeftMarginKey, std::numeric_limits<double>::infinity());
    info.dictionary().insert(pf::PrintInfo::PaperSizeKey, QStringLiteral("A4"));
    EXPECT_EQ(info.scalingFactor(), 1.0);
    EXPECT_EQ(info.leftMargin(), 72.0);
    EXPECT_EQ(info.paperSize(), QSizeF(595, 842));

    info.setScalingFactor(0.5);
    info.setPaperSize({100, 200});
    info.dictionary().insert(pf::PrintInfo::BottomMarginKey, QStringLiteral("12"));
    EXPECT_EQ(info.scalingFactor(), 0.5);
    EXPECT_EQ(info.paperSize(), QSizeF(100, 200));
    EXPECT_EQ(info.bottomMargin(), 12.0);
}
