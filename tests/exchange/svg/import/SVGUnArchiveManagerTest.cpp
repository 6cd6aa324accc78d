#include "SVGImportFixture.h"

#include "app/KRVDocument.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"

namespace {

// A document's general manager from the template, with its undo manager, holding a read's
// resources. Its line widths and dashes are only the ones a test adds (as in drawings made
// before the template had any), unless the template's are asked for.
struct ResourcesFixture {
    enum class Lists { Empty, Template };
    explicit ResourcesFixture(Lists lists = Lists::Empty)
    {
        QString error;
        general = SVGFileReader::generalManagerFromNewFileTemplate(document, error);
        EXPECT_TRUE(general) << error.toStdString();
        general->setDocument(document);
        manager = std::make_shared<SVGUnArchiveManager>();
        general->setSvgUnArchiveManager(manager);
        if (lists == Lists::Empty) {
            general->lineWidthManager()->items().clear();
            general->dashManager()->items().clear();
        }
    }
    void addWidths(std::initializer_list<double> widthsMm)
    {
        for (double width : widthsMm) {
            auto item = std::make_shared<KRVLineWidthItem>();
            item->setLineWidth(width);
            general->lineWidthManager()->addLineWidthItem(item);
        }
    }
    std::shared_ptr<KRVDashItem> addDash(std::initializer_list<double> lengths)
    {
        auto item = std::make_shared<KRVDashItem>();
        int i = 0;
        for (double length : lengths)
            item->setDashLength(i++, length);
        item->setSegment(long(lengths.size()));
        general->dashManager()->addDashItem(item);
        return item;
    }
    double width(const char* text) const
    {
        const auto item = manager->addStrokeWidth(QString::fromUtf8(text), *general);
        return item ? item->lineWidth() : -1;
    }
    const std::vector<std::shared_ptr<KRVDashItem>>& dashes() const
    {
        return general->dashManager()->items();
    }

    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVGeneralManager> general;
    std::shared_ptr<SVGUnArchiveManager> manager;
};

TEST(SVGUnArchiveManager, StrokeWidthsTakeTheNearestItemInMillimetres)
{
    ResourcesFixture fixture;
    fixture.addWidths({0.13, 0.18, 0.25, 0.35});
    struct Row {
        const char* text;
        double widthMm;
    };
    const Row rows[] = {
        {"1", 0.35},      {"0.6", 0.18}, {"0.25mm", 0.25}, {"2mm", 0.35}, {"0.5px", 0.18},
        {"0.01in", 0.25}, {"0", 0.13},   {" 1pt ", 0.35},  {"none", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(fixture.width(row.text), row.widthMm);
    }
    const auto first = fixture.manager->addStrokeWidth("0.6", *fixture.general);
    EXPECT_EQ(fixture.manager->addStrokeWidth("0.6", *fixture.general), first);
    EXPECT_EQ(fixture.manager->lineWidthItemWithKey("0.6"), first);
    EXPECT_EQ(fixture.general->lineWidthManager()->items().size(), 4u);
}

TEST(SVGUnArchiveManager, ADrawingFromTheTemplateTakesItsStandardWidthsAndContinuousLine)
{
    ResourcesFixture fixture(ResourcesFixture::Lists::Template);
    const auto& widths = fixture.general->lineWidthManager()->items();
    const std::size_t count = widths.size();
    ASSERT_FALSE(widths.empty());
    EXPECT_NEAR(fixture.width("1"), 0.35, 1e-6) << "one point is nearest to 0.35 mm";
    EXPECT_NEAR(fixture.width("2mm"), 2, 1e-6);
    EXPECT_EQ(widths.size(), count) << "no width is added to the standard ones";
    EXPECT_EQ(fixture.manager->addDashArray("none", *fixture.general),
              fixture.general->dashManager()->dashItemFromSxfCode(1));
}

TEST(SVGUnArchiveManager, ADocumentWithoutWidthsGetsOneItemPerWidth)
{
    ResourcesFixture fixture;
    ASSERT_TRUE(fixture.general->lineWidthManager()->items().empty());
    EXPECT_NEAR(fixture.width("1"), 0.35277777777778, 1e-12);
    EXPECT_NEAR(fixture.width("1.0"), 0.35277777777778, 1e-12);
    EXPECT_NEAR(fixture.width("2mm"), 2, 1e-12);
    const auto& items = fixture.general->lineWidthManager()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0]->lineWidthCode(), items[1]->lineWidthCode());

    fixture.document->undoManager()->undo();
    EXPECT_TRUE(fixture.general->lineWidthManager()->items().empty());
}

TEST(SVGUnArchiveManager, DashArraysReuseEqualItemsAndAddOthers)
{
    ResourcesFixture fixture;
    const auto solid = fixture.addDash({});
    const auto existing = fixture.addDash({4, 2});
    const auto& manager = fixture.manager;
    KRVGeneralManager& general = *fixture.general;
    pf::UndoManager& undo = *fixture.document->undoManager();
    undo.beginUndoGrouping();

    const auto added = manager->addDashArray("5,3", general);
    ASSERT_TRUE(added);
    EXPECT_EQ(fixture.dashes().size(), 3u);
    EXPECT_EQ(added->segment(), 2);
    EXPECT_DOUBLE_EQ(added->dashLength(0), 5);
    EXPECT_DOUBLE_EQ(added->dashLength(1), 3);
    EXPECT_EQ(manager->addDashArray("5 3", general), added);
    EXPECT_EQ(manager->addDashArray(" 5 , 3 ", general), added);
    EXPECT_EQ(manager->addDashArray("4 2", general), existing);
    EXPECT_EQ(fixture.dashes().size(), 3u);
    EXPECT_DOUBLE_EQ(existing->dashLength(0), 4);
    EXPECT_EQ(existing->segment(), 2);

    for (const char* text : {"none", "", "0", "0 0", "-1 2", "5 x", "  "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(manager->addDashArray(QString::fromUtf8(text), general), solid);
    }

    const auto inMillimetres = manager->addDashArray("1mm 1mm", general);
    EXPECT_NEAR(inMillimetres->dashLength(0), 72 / 25.4, 1e-9);
    const auto twelve = manager->addDashArray("1 2 3 4 5 6 7 8 9 10 11 12", general);
    EXPECT_EQ(twelve->segment(), 10);
    EXPECT_DOUBLE_EQ(twelve->dashLength(9), 10);
    EXPECT_EQ(fixture.dashes().size(), 5u);

    // A drop undone takes back the items it added, and only those; redone, it puts them back.
    undo.endUndoGrouping();
    undo.undo();
    ASSERT_EQ(fixture.dashes().size(), 2u);
    EXPECT_EQ(fixture.dashes()[0], solid);
    EXPECT_EQ(fixture.dashes()[1], existing);
    undo.redo();
    EXPECT_EQ(fixture.dashes().size(), 5u);
}

TEST(SVGUnArchiveManager, SolidLinesWithoutASolidItemGetNone)
{
    ResourcesFixture fixture;
    ASSERT_TRUE(fixture.dashes().empty());
    EXPECT_FALSE(fixture.manager->addDashArray("none", *fixture.general));
    EXPECT_TRUE(fixture.manager->addDashArray("5 3", *fixture.general));
    EXPECT_EQ(fixture.dashes().size(), 1u);
}

} // namespace
