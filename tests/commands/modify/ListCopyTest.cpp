#include "MoveTestSupport.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/modify/KRVListCopyByMouseCommand.h"
#include "commands/modify/KRVOffsetCopyCommand.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

KRVCommandViewController& panel()
{
    return KRVCommandViewController::sharedCommandViewController();
}

// The panel's values put back after each test.
struct ListCopyDocument : movetest::MoveDocument {
    ~ListCopyDocument() { panel().resetValues(); }
};

TEST(ListCopy, CopiesGoAtEqualStepsAlongThePickedLine)
{
    const struct {
        const char* name;
        long copyNumber;
        long copyTheLast;
        std::vector<double> copiesAt;
        double pitch;
    } rows[] = {
        {"four steps", 4, 0, {10, 20, 30}, 10},
        {"four steps and the target", 4, 1, {10, 20, 30, 40}, 10},
        {"one step without the target", 1, 0, {}, 40},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ListCopyDocument doc;
        const auto shape = doc.addRectangle({{0, 0, 0}, {5, 5}});
        doc.select({shape});
        panel().setInteger(row.copyNumber, QStringLiteral("copyNumber"));
        panel().setInteger(row.copyTheLast, QStringLiteral("copyTheLast"));
        doc.moving.end = {40, 0, 0};
        KRVListCopyByMouseCommand tool;
        const pf::Event press = doc.press({0, 0, 0});
        doc.run(tool, &press);

        const auto shapes = doc.section->shapes();
        ASSERT_EQ(shapes.size(), row.copiesAt.size() + 1);
        for (std::size_t i = 0; i < row.copiesAt.size(); ++i)
            expectPoint(std::dynamic_pointer_cast<KRVRectangle>(shapes[i + 1])->rectangle().origin,
                        {row.copiesAt[i], 0, 0});
        EXPECT_DOUBLE_EQ(panel().doubleForKey(QStringLiteral("pitchX")), row.pitch);
        EXPECT_DOUBLE_EQ(panel().doubleForKey(QStringLiteral("pitchY")), 0);
        if (!row.copiesAt.empty()) {
            doc.undo().undo();
            EXPECT_EQ(doc.section->shapes().size(), 1u) << "the copies came in one step";
        }
    }
}

TEST(ListCopy, RefusesAnythingButOneShapeAndACopyNumberOutOfBounds)
{
    const struct {
        const char* name;
        int selected;
        long copyNumber;
    } rows[] = {
        {"two shapes selected", 2, 4},
        {"nothing selected", 0, 4},
        // Once a division by zero.
        {"a copy number of 0", 1, 0},
        {"a negative copy number", 1, -3},
        {"a copy number beyond the most copies", 1, 100000000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ListCopyDocument doc;
        const auto a = doc.addRectangle({{0, 0, 0}, {5, 5}});
        const auto b = doc.addRectangle({{0, 20, 0}, {5, 5}});
        if (row.selected == 1)
            doc.select({a});
        if (row.selected == 2)
            doc.select({a, b});
        panel().setInteger(row.copyNumber, QStringLiteral("copyNumber"));
        panel().setDouble(7, QStringLiteral("pitchX"));
        doc.moving.end = {40, 0, 0};
        KRVListCopyByMouseCommand tool;
        commandtest::BeepCounter counter;
        const pf::Event press = doc.press({0, 0, 0});
        doc.run(tool, &press);
        EXPECT_EQ(counter.beeps, 1);
        EXPECT_EQ(doc.section->shapes().size(), 2u);
        EXPECT_EQ(panel().doubleForKey(QStringLiteral("pitchX")), 7) << "the pitch stays";
    }
}

TEST(ListCopy, TheCopyNumberFieldKeepsOneToTheMostCopies)
{
    KRVListCopyByMouseCommand tool;
    QLineEdit field;
    field.setObjectName(QStringLiteral("copyNumber"));
    for (const auto& [typed, taken] : std::vector<std::pair<const char*, bool>>{
             {"1", true}, {"999", true}, {"0", false}, {"1000", false}, {"-1", false}}) {
        SCOPED_TRACE(typed);
        field.setText(QString::fromLatin1(typed));
        EXPECT_EQ(tool.controlTextShouldEndEditing(&field), taken);
    }
}

TEST(ListCopy, AnOffsetCopyOfThreeShapesIsOneUndoStep)
{
    movetest::MoveDocument doc;
    const auto a = doc.addRectangle({{0, 0, 0}, {5, 5}});
    const auto b = doc.addRectangle({{10, 0, 0}, {5, 5}});
    const auto c = doc.addPolygon({{0, 20, 0}, {10, 20, 0}}, false);
    KRVOffsetCopyCommand tool;
    commandtest::BeepCounter counter;
    doc.run(tool, nullptr);
    EXPECT_EQ(doc.section->shapes().size(), 3u);
    EXPECT_EQ(counter.beeps, 0) << "nothing selected: silently nothing";

    doc.select({a, b, c});
    doc.run(tool, nullptr);
    const auto shapes = doc.section->shapes();
    ASSERT_EQ(shapes.size(), 6u);
    expectPoint(std::dynamic_pointer_cast<KRVRectangle>(shapes[4])->rectangle().origin, {10, 0, 0});
    doc.undo().undo();
    EXPECT_EQ(doc.section->shapes().size(), 3u);
}

} // namespace
