// The used-items pass of an SXF write, the section offsets and the set-up from the template.

#include "LineResourceFixtures.h"
#include "SectionFixtures.h"

#include "app/KRVDocument.h"
#include "curves/KRVVertexes.h"
#include "platform/Bundle.h"
#include "platform/IndexSet.h"
#include "platform/PropertyList.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVStyleManager.h"
#include "resources/KRVSymbolManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using lineresources::Resources;

// Records the moves a read makes.
class MovedShape : public RectShape {
public:
    // Does not call the base class, so the shape stays where it is and the test sees the sizes it
    // was asked to move by.
    void moveBySize(KRVSize delta) override { moves.push_back(delta); }
    std::vector<KRVSize> moves;
};

// A drawing of three layers, twelve line widths (codes 1 to 9, 11 to 13) and twenty dashes
// (codes 1 to 15, 17 to 21) in one section, with colour and font managers.
struct UsedItemsDocument : Resources {
    std::shared_ptr<KRVColorManager> colors = std::make_shared<KRVColorManager>();
    std::shared_ptr<KRVFontManager> fonts = std::make_shared<KRVFontManager>();
    std::shared_ptr<KRVSectionManager> sections = std::make_shared<KRVSectionManager>();
    std::shared_ptr<KRVSectionItem> section;
    std::vector<std::shared_ptr<KRVLayerItem>> layerItems;

    // Links every manager both ways: it is told its general manager, and the general manager is
    // told of it. The section comes last because it needs the section manager, and its shape
    // manager is set up once the section has been added.
    UsedItemsDocument() : Resources(12, 20)
    {
        // The list type is spelled out because the three pointers have different types; they
        // convert to the common base here, which a plain braced list could not deduce.
        for (const std::shared_ptr<KRVManager>& manager :
             std::initializer_list<std::shared_ptr<KRVManager>>{colors, fonts, sections}) {
            manager->setGeneral(general);
            general->setManager(manager);
        }
        // Kept in order of creation, so the layer with code n is found at index n - 1.
        for (const char* name : {"L1", "L2", "L3"}) {
            layerItems.push_back(layer(name));
            layers->addLayerItem(layerItems.back());
        }
        section = KRVSectionItem::makeWithSectionManager(sections);
        sections->addSectionItem(section);
        section->shapeManager()->setUpWithSectionManager(sections);
    }

    // A shape on the layer (1 to 3), with the dash and width of those positions (-1: none).
    std::shared_ptr<RectShape> shape(int layerCode, int dashPosition = -1, int widthPosition = -1)
    {
        // Layer codes start at 1 while dashes and widths are given by position from 0. Positions
        // and codes drift apart after the gaps: dash position 3 is code 4, but position 17 is code
        // 19 because code 16 is left out.
        auto s = RectShape::make({{0, 0, 0}, {10, 10}}, layerItems[layerCode - 1]);
        if (dashPosition >= 0)
            s->setDashItem(dashes->items()[dashPosition]);
        if (widthPosition >= 0)
            s->setLineWidthItem(widths->lineWidthItemAtIndex(widthPosition));
        return s;
    }

    const QVariantMap& pass(const std::vector<std::shared_ptr<KRVShape>>& shapes)
    {
        // Shapes stay in the section, so a second call on the same document would run over the
        // earlier ones too. The dictionary is cleared before the pass so that it does not start
        // from what an earlier one recorded.
        section->addShapes(shapes);
        general->clearUsedItemsDictionary();
        return general->usedItemsDictionaryOfShapes();
    }
};

// The codes are stored as an index set, so the list shows which codes occur and not when they were
// first used. A missing key gives an empty list.
QList<unsigned long> codes(const QVariantMap& dictionary, const char* key)
{
    return dictionary.value(QString::fromLatin1(key)).value<pf::IndexSet>().toList();
}

// Keeps the stored order, which matters for the lists by first use. Turning each value into text
// lets numbers and strings be compared in the same way.
QStringList texts(const QVariantMap& dictionary, const char* key)
{
    QStringList out;
    for (const QVariant& value : dictionary.value(QString::fromLatin1(key)).toList())
        out.append(value.toString());
    return out;
}

// Returns bare pointers for comparing identity. They stay usable as long as the test or its
// document still owns the shapes.
std::vector<KRVShape*> shapesUnder(const QVariantMap& dictionary, const char* key)
{
    std::vector<KRVShape*> out;
    for (const QVariant& value : dictionary.value(QString::fromLatin1(key)).toList())
        out.push_back(pf::objectFromVariant<KRVShape>(value).get());
    return out;
}

} // namespace

TEST(UsedItems, DashesAndWidthsByCodeUserOnesInFirstUseOrder)
{
    UsedItemsDocument d;
    // Dash positions 17 and 15 have codes 19 and 17; width positions 10 and 9 codes 12, 11.
    const QVariantMap& used = d.pass(
        {d.shape(1), d.shape(1, 17, 10), d.shape(1, 15, 9), d.shape(1, 17, 2), d.shape(1, 3, 10)});
    // Code 1 comes from the first shape, which has no dash, and code 4 from position 3. The user
    // dashes 19 and 17 are left out of the set and go into the array below.
    EXPECT_EQ(codes(used, "KRVUsedDashCodeSet"), (QList<unsigned long>{1, 4}))
        << "a shape without a dash item counts as dash 1";
    // Dash 19 is used by two shapes and listed once, at the place of its first use.
    EXPECT_EQ(texts(used, "KRVUsedDashCodeArray"), (QStringList{"19", "17"}));
    // Unlike a dash, a missing width is not counted as code 1: the first shape adds nothing here,
    // and code 3 comes from position 2.
    EXPECT_EQ(codes(used, "KRVUsedLineWidthCodeSet"), (QList<unsigned long>{3}));
    EXPECT_EQ(texts(used, "KRVUsedLineWidthCodeArray"), (QStringList{"12", "11"}));
    // Written in the order of first use: 19 as 17, 17 as 18; 12 as 11, 11 as 12.
    EXPECT_EQ(d.dashes->sxfUsedCodeOfDashItem(d.dashes->items()[17].get(), d.general.get()), 17);
    // The written code is the place in the array added to the first user code: 17 + 1 for this
    // dash. Widths work alike from 11, so the second one below gets 11 + 1 = 12.
    EXPECT_EQ(d.dashes->sxfUsedCodeOfDashItem(d.dashes->items()[15].get(), d.general.get()), 18);
    EXPECT_EQ(d.widths->sxfUsedCodeOfLineWidthItem(d.widths->lineWidthItemAtIndex(10).get(),
                                                   d.general.get()),
              11);
    EXPECT_EQ(d.widths->sxfUsedCodeOfLineWidthItem(d.widths->lineWidthItemAtIndex(9).get(),
                                                   d.general.get()),
              12);
}

TEST(UsedItems, ColoursBecomeUserColoursOnceAndPolygonLinesWithoutColourCountAsBlack)
{
    UsedItemsDocument d;
    // The pass has to drop this colour: a single user colour is expected afterwards, and it is the
    // one the shapes use.
    d.colors->addColor(pf::Color(0.1, 0.2, 0.3)); // left from an earlier write
    const pf::Color own(0.2, 0.4, 0.6);
    auto first = d.shape(1);
    first->setStrokeColor(own);
    auto second = d.shape(2);
    second->setStrokeColor(own);
    auto polygon = std::make_shared<KRVPolygon>();
    auto outline = std::make_shared<KRVVertexes>();
    outline->setStrokeColor(pf::Color::redColor());
    polygon->setOutLine(outline);
    // Neither inside line has a stroke colour, which is the case that has to count as black.
    polygon->setInsideLines(
        KRVVertexesArray{std::make_shared<KRVVertexes>(), std::make_shared<KRVVertexes>()});
    polygon->setLayerItem(d.layerItems[0]);
    const QVariantMap& used = d.pass({first, second, polygon});
    ASSERT_EQ(d.colors->userColors().size(), 1);
    EXPECT_TRUE(d.colors->userColors()[0].isEqualToColor(own));
    // Code 1 is the black of the two inside lines and code 2 the red of the outline. The shapes'
    // own colour has no predefined code, so it appears among the user colours instead.
    EXPECT_EQ(codes(used, "KRVDefinedColorCodeSet"), (QList<unsigned long>{1, 2}));
}

// The fault: a shape without a layer was written on layer 1 without recording it, so the
// written table could lack it and the feature got layer -1.
TEST(UsedItems, AShapeWithoutLayerRecordsTheLayerItIsWrittenOn)
{
    UsedItemsDocument d;
    const QVariantMap& used = d.pass({d.shape(3), d.shape(3)});
    EXPECT_EQ(used.value("KRVUsedLayerSortedArray").toList(), (QVariantList{qint64(3)}));
    // Works on a copy, so the line can be checked against the recorded values without joining the
    // section or changing the result of the pass.
    QVariantMap withLine = used;
    // No layer is passed here, so the check itself has to settle on layer 1 and record it.
    auto line = RectShape::make({{0, 0, 0}, {5, 0}});
    line->checkUsedValuesAtGeneral(*d.general, withLine);
    const pf::IndexSet layerCodes = withLine.value("KRVUsedLayerCodeSet").value<pf::IndexSet>();
    // The array is sorted by code: layer 1 comes first although layer 3 was recorded before it.
    EXPECT_EQ(KRVGeneralManager::sortedUsedLayerIndexArrayFromIndexSet(layerCodes),
              (QVariantList{qint64(1), qint64(3)}))
        << "the table holds both layers, so the line's code 1 names a written layer";
}

TEST(UsedItems, PartItemsOnceAndGroupsAfterTheirMembers)
{
    UsedItemsDocument d;
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName("bolt");
    // Position 4 is dash code 5, which no other shape here uses, so finding it in the result shows
    // that the pass went into the part item.
    auto inItem = d.shape(1, 4);
    inItem->setPartItemParent(item);
    item->setShapes({inItem});
    int checks = 0;
    // Counts the calls and then hands on to the base class, so that the shape still records its
    // values like any other.
    class Counting : public RectShape {
    public:
        explicit Counting(int& count) : m_count(count) {}
        void checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) override
        {
            ++m_count;
            RectShape::checkUsedValuesAtGeneral(general, dictionary);
        }

    private:
        // A reference to the test's counter, which therefore has to outlive the shape; it is
        // declared before it.
        int& m_count;
    };
    auto counted = std::make_shared<Counting>(checks);
    counted->setPartItemParent(item);
    item->setShapes({inItem, counted});
    auto firstPart = std::make_shared<KRVPart>();
    // Both parts refer to the same item. A pass that followed every part without remembering the
    // item would check the item's shapes twice.
    firstPart->setPartItem(item);
    firstPart->setLayerItem(d.layerItems[1]);
    auto secondPart = std::make_shared<KRVPart>();
    secondPart->setPartItem(item);
    secondPart->setLayerItem(d.layerItems[1]);

    // The inner group gets no layer of its own, while the outer one is on layer 3.
    auto inner = std::make_shared<KRVGroup>();
    inner->addChild(d.shape(1));
    auto outer = std::make_shared<KRVGroup>();
    outer->setLayerItem(d.layerItems[2]);
    outer->addChild(inner);
    outer->addChild(d.shape(1));

    const QVariantMap& used = d.pass({firstPart, secondPart, outer});
    EXPECT_EQ(texts(used, "KRVUsedPartItemNameArray"), QStringList{"bolt"});
    EXPECT_EQ(checks, 1) << "the item's shapes are checked once";
    // Code 5 comes from the shape inside the item; code 1 stands for the shapes without a dash, in
    // the item and in the groups.
    EXPECT_EQ(codes(used, "KRVUsedDashCodeSet"), (QList<unsigned long>{1, 5}));
    // The item's shapes are written on layer 1, the parts and the group on their own.
    EXPECT_EQ(used.value("KRVUsedLayerSortedArray").toList(),
              (QVariantList{qint64(1), qint64(2), qint64(3)}));
    // The inner group is listed before the one that holds it, so a reader of the list meets a
    // member group before its parent.
    EXPECT_EQ(shapesUnder(used, "KRVGroupArray"),
              (std::vector<KRVShape*>{inner.get(), outer.get()}));
}

TEST(UsedItems, FilledAndHatchedShapesNumberTheirCurvesInOrder)
{
    UsedItemsDocument d;
    // Only shapes whose outline the file can trace number curves.
    const auto rectangle = [&] {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle({{0, 0, 0}, {10, 10}});
        shape->setLayerItem(d.layerItems[0]);
        return shape;
    };
    auto filled = rectangle();
    filled->setFillColor(pf::Color(0.5, 0.25, 0.75));
    auto plain = rectangle();
    // A closed ring of the points: an outline or a hole the file can trace.
    const auto ring = [](std::initializer_list<KRVPoint> points) {
        // Points are appended first and the path is closed afterwards, so the last point need not
        // repeat the first: the triangles have three points and the outline four.
        auto line = std::make_shared<KRVVertexes>();
        for (const KRVPoint& point : points)
            line->appendPoint(point);
        line->setIsPathClosed(true);
        return line;
    };
    auto holed = std::make_shared<KRVPolygon>();
    // The outline is a square of 40 with two triangles inside it that do not touch, which makes
    // three rings to number.
    holed->setOutLine(ring({{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}}));
    holed->setInsideLines(KRVVertexesArray{ring({{5, 5, 0}, {10, 5, 0}, {10, 10, 0}}),
                                           ring({{20, 20, 0}, {25, 20, 0}, {25, 25, 0}})});
    holed->setLayerItem(d.layerItems[0]);
    auto hatch = std::make_shared<KRVHatchItem>();
    hatch->setHatchKind(1);
    // A hatched shape needs curves as a filled one does, and its pattern colour is collected along
    // with the fill colours.
    hatch->setPatternColor(pf::Color(0.9, 0.8, 0.7));
    holed->setHatchItem(hatch);
    auto last = rectangle();
    last->setFillColor(pf::Color::redColor());
    // Has a fill like the first rectangle but is a RectShape, so this case differs in the class
    // and not in the attributes.
    auto annotation = d.shape(1);
    annotation->setFillColor(pf::Color::greenColor());

    const QVariantMap& used = d.pass({filled, plain, holed, annotation, last});
    EXPECT_FALSE(annotation->compositeCurveIndexSet())
        << "a class without an outline of its own gets no curve over an empty boundary";
    // The numbers run on from shape to shape: 1 for the filled rectangle, none for the plain one,
    // 2 for the polygon's outline with 3 and 4 for its holes, and 5 for the last rectangle.
    EXPECT_EQ(filled->compositeCurveIndexSet(), pf::IndexSet({1}));
    EXPECT_FALSE(plain->compositeCurveIndexSet());
    EXPECT_EQ(holed->compositeCurveIndexSet(), pf::IndexSet({2, 3, 4}));
    EXPECT_EQ(last->compositeCurveIndexSet(), pf::IndexSet({5}));
    // Counts curves and not shapes: 1 + 3 + 1 = 5, though three shapes have them.
    EXPECT_EQ(d.general->compCurveCount(), 5);
    // The order of the section's lists decides the numbers; the list comes sorted by them.
    const std::vector<KRVShape*> curves = shapesUnder(used, "KRVCompositeCurveArray");
    // The filled rectangle, the polygon and the last rectangle. The polygon is listed once despite
    // its three curves.
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_TRUE(std::is_sorted(curves.begin(), curves.end(), [](KRVShape* a, KRVShape* b) {
        return a->compositeCurveFirstIndex() < b->compositeCurveFirstIndex();
    }));
    // The fill and the pattern colour became user colours.
    EXPECT_EQ(d.colors->userColors().size(), 2);
}

TEST(UsedItems, OffsetsBetweenSectionAndSheet)
{
    UsedItemsDocument d;
    d.section->setOriginPoint({100, 50});
    d.section->setScaleFactor(2);
    d.general->setTransformPoint({10, 20});
    auto moved = std::make_shared<MovedShape>();
    moved->setLayerItem(d.layerItems[0]);
    moved->setSectionItem(d.section);
    d.section->addShapes({moved});
    const KRVSize offset = d.general->transformSXFFormatAtShape(*moved);
    // The origin lies 90 to the right of the transform point and 30 above it in value. Turned from
    // points into millimetres and multiplied by the scale factor, 90 × 25.4 / 72 × 2 gives 63.5
    // and 30 × 25.4 / 72 × 2 gives about 21.1667.
    EXPECT_NEAR(offset.width, 63.5000000000004, 1e-12);
    EXPECT_NEAR(offset.height, 21.1666666666668, 1e-12);
    // A shape that belongs to no section gets the default size as its offset.
    EXPECT_EQ(d.general->transformSXFFormatAtShape(*RectShape::make({})), KRVSize());

    // Given the same point as the transform point above, the read moves the shape by the opposite
    // of the write's offset, in a single move, so that writing and reading cancel out.
    d.general->transformSectionsAtInportFromOriginPoint({10, 20});
    ASSERT_EQ(moved->moves.size(), 1u);
    EXPECT_NEAR(moved->moves[0].width, -offset.width, 1e-12);
    EXPECT_NEAR(moved->moves[0].height, -offset.height, 1e-12);
}

TEST(UsedItems, SetUpTakesTheTemplatesResourcesAndMakesTheOtherManagersEmpty)
{
    // A template of user dashes up to code 32 and widths up to 13, with a layer and a style.
    UsedItemsDocument source;
    // Adds codes 22 to 32 to the twenty dashes of the fixture, which end at 21. The name carries
    // the position and the code is two higher, the same relation the check further down relies on.
    for (int i = 20; i < 31; ++i) {
        auto dash = std::make_shared<KRVDashItem>();
        dash->setManager(source.dashes);
        dash->setDashItemName(QStringLiteral("D%1").arg(i));
        dash->setDashCode(i + 2);
        source.dashes->addDashItem(dash);
    }
    const QVariantList managers = source.general->arrayOfArchiveManagers();
    QString error;
    // The data is an array of three: a dictionary, the form and the array of managers. Set-up
    // takes the managers from index 2.
    const QByteArray data = pf::PropertyList::write(
        QVariantList{QVariantMap{{"fileAuthor", "me"}}, QByteArray("form"), managers},
        pf::PropertyListFormat::Binary, error);

    const auto general = KRVGeneralManager::make();
    const auto formBefore = general->formItem();
    ASSERT_TRUE(general->setUpManagersWithData(data, error)) << error.toStdString();
    EXPECT_EQ(general->formItem(), formBefore) << "the form is passed over";
    ASSERT_TRUE(general->colorManager());
    // Compares the archived form, so the colours are checked as a whole against element 1 of what
    // was written.
    EXPECT_EQ(general->colorManager()->arrayOfArchiveManager(), managers[1].toList());
    ASSERT_TRUE(general->lineWidthManager());
    EXPECT_EQ(general->lineWidthManager()->items().size(), 12u);
    ASSERT_TRUE(general->dashManager());
    // Covers the user dashes from both sources: code 17 must be D15 from the fixture and code 32
    // must be D30 from the loop above.
    for (long code = 17; code <= 32; ++code)
        EXPECT_EQ(general->dashManager()->dashItemFromSxfCode(code)->dashItemName(),
                  QStringLiteral("D%1").arg(code - 2));
    ASSERT_TRUE(general->layerManager());
    EXPECT_EQ(general->layerManager()->layerItemCount(), 0) << "the template's layers are not read";
    ASSERT_TRUE(general->sectionManager());
    // The source has one section, which is left behind like its layers; the manager exists but is
    // empty.
    EXPECT_TRUE(general->sectionManager()->items().empty());
    // Holds for the managers read and for those made empty: each must point to the new general
    // manager and not to the template's.
    for (const auto& manager : general->managersDic())
        EXPECT_EQ(manager->general(), general) << manager->managerClassName().toStdString();
}

TEST(UsedItems, SetUpFromTheBundledTemplate)
{
    QFile file(pf::Bundle::path(QStringLiteral("newFile.plist")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto document = std::make_shared<KRVDocument>();
    const auto general = KRVGeneralManager::make();
    // The document is attached before set-up, since the template's document values are looked for
    // in it below. Set-up also works without one, as the test before shows.
    general->setDocument(document);
    QString error;
    ASSERT_TRUE(general->setUpManagersWithData(file.readAll(), error)) << error.toStdString();
    ASSERT_TRUE(general->styleManager());
    EXPECT_FALSE(general->styleManager()->styles().empty());
    ASSERT_TRUE(general->colorManager());
    EXPECT_TRUE(general->lineWidthManager());
    EXPECT_TRUE(general->dashManager());
    EXPECT_TRUE(general->hatchManager());
    EXPECT_TRUE(general->partItemManager());
    EXPECT_TRUE(general->valuesInAdvanceManager());
    // The template holds no font-name mapping; the read that follows fills one.
    ASSERT_TRUE(general->fontManager());
    EXPECT_TRUE(general->fontManager()->fontNameDics().empty());
    ASSERT_TRUE(document->documentValuesDic());
    EXPECT_TRUE(document->documentValuesDic()->contains("applicationVersion"));
}

TEST(UsedItems, SetUpRefusesDataWithoutManagersAndKeepsTheManagers)
{
    UsedItemsDocument d;
    // A copy taken before the first refusal; every row is compared with it, so no row may leave a
    // change behind for the next.
    const auto before = d.general->managersDic();
    const auto binary = [](const QVariant& value) {
        QString error;
        return pf::PropertyList::write(value, pf::PropertyListFormat::Binary, error);
    };
    QVariantList brokenColours = d.general->arrayOfArchiveManagers();
    // The class name is right and the list of colours is there, but its one entry is an empty
    // list. The failure therefore comes from reading the manager's contents and not from the outer
    // form.
    brokenColours[1] = QVariantList{"KRVColorManager", QVariantList{QVariant(QVariantList{})}};
    QVariantList notAManager = d.general->arrayOfArchiveManagers();
    // A number stands where an array for a manager is expected, and the message has to name that
    // index.
    notAManager[3] = 12;
    struct Row {
        const char* name;
        QByteArray data;
        const char* reason;
    };
    // The rows go from the outside in: bytes that cannot be parsed, a value that is not an array,
    // a bad element 2, and then faults inside the managers array. The bare word "garbage" does
    // parse, as a string, which is why its reason differs from that of the first row.
    const Row rows[] = {
        {"no property list", QByteArray("(unterminated"), "property list"},
        {"a string", QByteArray("garbage"), "no array"},
        {"not an array", binary(QVariantMap{{"a", 1}}), "no array"},
        {"no element 2", binary(QVariantList{QVariantMap{}, 1}), "index 2"},
        {"element 2 no array", binary(QVariantList{QVariantMap{}, 1, "x"}), "index 2"},
        {"a manager unreadable", binary(QVariantList{QVariantMap{}, 1, brokenColours}),
         "color manager"},
        {"an element no manager", binary(QVariantList{QVariantMap{}, 1, notAManager}), "element 3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_FALSE(d.general->setUpManagersWithData(row.data, error));
        EXPECT_TRUE(error.contains(QLatin1String(row.reason))) << error.toStdString();
        // Set-up is all or nothing: even when the failure lies inside the managers array, the
        // managers held before are still the ones in use.
        EXPECT_EQ(d.general->managersDic(), before);
    }
}
