/*
 * Exercises the single store of tool settings that typed calls and key paths both reach. A plain
 * key such as "distance" and the path "selection.distance" must lead to the same value. The store
 * is one shared object, so the fixture puts the initial values back after a test and the next test
 * can count on them.
 */
#include "commands/core/KRVCommandViewController.h"

#include <gtest/gtest.h>

namespace {

class CommandViewControllerTest : public ::testing::Test {
protected:
    void TearDown() override { panel().resetValues(); }
    static KRVCommandViewController& panel()
    {
        return KRVCommandViewController::sharedCommandViewController();
    }
};

TEST_F(CommandViewControllerTest, StartsWithTheToolsDefaults)
{
    const struct {
        const char* key;
        double value;
    } doubles[] = {{"offsetDistance", 10}, {"angleA", 90},          {"lineWidth", 20},
                   {"edgeFlatness", 0.1},  {"insHeight", 50},       {"insPitch", 10},
                   {"insRadius", 8},       {"ratioOfLength", 0.38}, {"distance", 0}};
    for (const auto& setting : doubles)
        EXPECT_DOUBLE_EQ(panel().doubleForKey(QLatin1String(setting.key)), setting.value)
            << setting.key;

    const struct {
        const char* key;
        long value;
    } integers[] = {{"numberOfPoints", 5}, {"doubleLineIndex", 1}, {"copyNumber", 1},
                    {"copyTheLast", 1},    {"edgeType", 1},        {"insulatorIndex", 1},
                    {"isPolygon", 0},      {"lineJoinStyle", 0}};
    for (const auto& setting : integers)
        EXPECT_EQ(panel().integerForKey(QLatin1String(setting.key)), setting.value) << setting.key;
    // The two tables above name 17 keys; the other 16 are covered by this count alone, so adding
    // or dropping an initial value means changing it.
    EXPECT_EQ(KRVCommandViewController::initialValues().size(), 33);
}

TEST_F(CommandViewControllerTest, ToolsAndFieldsMeetInOneStore)
{
    panel().setDouble(12.5, QStringLiteral("distance"));
    EXPECT_EQ(panel().valueForKeyPath(QStringLiteral("selection.distance")).toDouble(), 12.5);

    panel().setInteger(2, QStringLiteral("lineJoinStyle"));
    EXPECT_EQ(panel().integerForKey(QStringLiteral("lineJoinStyle")), 2);

    // A real number read as an integer is cut toward zero; nothing stored, or no number,
    // reads 0.
    panel().setDouble(-2.7, QStringLiteral("copyNumber"));
    EXPECT_EQ(panel().integerForKey(QStringLiteral("copyNumber")), -2);
    EXPECT_EQ(panel().integerForKey(QStringLiteral("noSuchSetting")), 0);
    // The text goes in through the key path and is read back by plain key; it is no number, so the
    // typed read gives 0.
    panel().setValueForKeyPath(QStringLiteral("abc"), QStringLiteral("selection.width"));
    EXPECT_EQ(panel().doubleForKey(QStringLiteral("width")), 0);

    // Both settings were changed above, to 12.5 and 2, so the zeros below can come only from the
    // reset.
    panel().resetValues();
    EXPECT_EQ(panel().doubleForKey(QStringLiteral("distance")), 0);
    EXPECT_EQ(panel().integerForKey(QStringLiteral("lineJoinStyle")), 0);
}

} // namespace
