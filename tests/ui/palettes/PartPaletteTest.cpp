/*
 * Runs the edit palette of placed parts on a document with the items A and B and checks which item
 * and which placement values the parts end up with. Each test places its parts, then plays the
 * user in a script that picks from the item list, types into fields and presses a button, and
 * afterwards reads the shapes. The item list is read through the shared palette, and it has
 * entries only while the palette is open, so it is inspected inside the script.
 */
#include "EditPaletteFixture.h"

#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVPart.h"
#include "ui/palettes/KRVPartEditPaletteController.h"

#include <QComboBox>

namespace {

using Button = KRVEditPaletteController::Button;

const QString partPaletteItemKey = QStringLiteral("partItem");

KRVPartEditPaletteController& partPalette()
{
    return KRVPartEditPaletteController::sharedPartEditPaletteController();
}

// Builds an item holding a single rectangle, flagged as a child shape. A is 10 by 10 and B 30 by
// 5, so a palette that kept a part's outer size when changing items would have to alter its
// ratios, and the placement checks would show it.
std::shared_ptr<KRVPartItem> namedDefinition(const QString& name, const KRVRect& rect)
{
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(name);
    auto shape = std::make_shared<KRVRectangle>();
    shape->setIsChild(true);
    item->addShape(shape);
    shape->setRectangle(rect);
    return item;
}

std::shared_ptr<KRVPart> placedPart(const std::shared_ptr<KRVPartItem>& item, KRVPoint position,
                                    double angle, float ratioX, float ratioY)
{
    auto shape = std::make_shared<KRVPart>();
    shape->setPartItem(item);
    shape->setPosition_x(position.x);
    shape->setPosition_y(position.y);
    shape->setAngle(angle);
    shape->setRatio_x(ratioX);
    shape->setRatio_y(ratioY);
    return shape;
}

QStringList partItemEntries()
{
    QStringList names;
    const QComboBox& box = partPalette().partItemsPopUp();
    for (int i = 0; i < box.count(); ++i)
        names << box.itemText(i);
    return names;
}

// The text must match an entry: for a name that is not listed findText gives -1, and the box would
// then be left with no choice instead of reporting an error.
void choosePartItem(const QString& name)
{
    QComboBox& box = partPalette().partItemsPopUp();
    box.setCurrentIndex(box.findText(name));
}

} // namespace

// A document with the part items A and B.
struct PartPaletteTest : EditPaletteFixture {
    std::shared_ptr<KRVPartItem> a = namedDefinition(QStringLiteral("A"), {{0, 0, 0}, {10, 10}});
    std::shared_ptr<KRVPartItem> b = namedDefinition(QStringLiteral("B"), {{0, 0, 0}, {30, 5}});

    // The order of adding matters, as the tests expect the list to read A, then B.
    PartPaletteTest()
    {
        items().addPartItem(a);
        items().addPartItem(b);
    }
    KRVPartItemManager& items() { return *section->generalManager()->partItemManager(); }

    // Compares exactly, without a tolerance, since values that an edit leaves alone must come back
    // unchanged.
    static void expectPlacement(const KRVPart& shape, KRVPoint position, double angle, float ratioX,
                                float ratioY)
    {
        EXPECT_EQ(shape.position_x(), position.x);
        EXPECT_EQ(shape.position_y(), position.y);
        EXPECT_EQ(shape.angle(), angle);
        EXPECT_EQ(shape.ratio_x(), ratioX);
        EXPECT_EQ(shape.ratio_y(), ratioY);
    }
};

TEST_F(PartPaletteTest, AnotherItemIsPlacedWhereThePartIs)
{
    const auto shape = placedPart(a, {100, 50, 0}, 30, 2, 1);
    place({shape});
    edit([](KRVEditPaletteController& palette) {
        EXPECT_EQ(partItemEntries(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        EXPECT_EQ(partPalette().partItemsPopUp().currentText(), QStringLiteral("A"));
        choosePartItem(QStringLiteral("B"));
        palette.buttonAction(Button::OK);
    });
    // Compares the pointers, so the part must refer to the document's own item and not to an equal
    // copy.
    EXPECT_EQ(shape->partItem(), b);
    expectPlacement(*shape, {100, 50, 0}, 30, 2, 1);
    // Closed, the palette holds no item.
    EXPECT_EQ(partPalette().partItemsPopUp().count(), 0);
    // A single undo step takes back the whole edit.
    undo().undo();
    EXPECT_EQ(shape->partItem(), a);
}

TEST_F(PartPaletteTest, PluralWritesOnlyTheTickedKeys)
{
    // The ticked key, whether the item should change to B, and the x ratio expected afterwards.
    // With only the item ticked the ratio stays 1 although 3 is typed; with only the ratio ticked
    // it becomes 3 and the item stays A.
    const struct {
        const char* name;
        QString ticked;
        bool switched;
        float ratioX;
    } cases[] = {{"item only", partPaletteItemKey, true, 1},
                 {"x ratio only", QStringLiteral("ratio_x"), false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The parts are made anew for each case, and they differ in position, angle and y ratio,
        // so a value copied from one part to the other would be seen.
        const auto first = placedPart(a, {0, 0, 0}, 0, 1, 1);
        const auto second = placedPart(a, {200, 10, 0}, 45, 1, 2);
        place({first, second});
        edit([&](KRVEditPaletteController& palette) {
            tick(palette, c.ticked);
            // Item, ratio and angle are all changed whichever key is ticked. The angle is never
            // ticked, so 90 must reach neither part: they keep 0 and 45.
            choosePartItem(QStringLiteral("B"));
            type(palette, QStringLiteral("ratio_x"), QStringLiteral("3"));
            type(palette, QStringLiteral("angle"), QStringLiteral("90"));
            palette.buttonAction(Button::OK);
        });
        for (const auto& shape : {first, second})
            EXPECT_EQ(shape->partItem(), c.switched ? b : a);
        expectPlacement(*first, {0, 0, 0}, 0, c.ratioX, 1);
        expectPlacement(*second, {200, 10, 0}, 45, c.ratioX, 2);
    }
}

TEST_F(PartPaletteTest, ItemsAddedWhileClosedAreListedAtTheNextOpening)
{
    const auto shape = placedPart(a, {}, 0, 1, 1);
    place({shape});
    // The first opening fills the list before C exists. Only a list that is built again at the
    // next opening can show C.
    edit([](KRVEditPaletteController& palette) { palette.buttonAction(Button::Cancel); });
    items().addPartItem(namedDefinition(QStringLiteral("C"), {{0, 0, 0}, {5, 5}}));
    edit([](KRVEditPaletteController& palette) {
        EXPECT_EQ(partItemEntries(),
                  (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        palette.buttonAction(Button::Cancel);
    });
}

TEST_F(PartPaletteTest, AnItemThatIsNotListedIsNeverReplacedUnasked)
{
    // The list is the part's own document's, whichever document is current.
    const auto other = KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    other->drawWindowController()->window();
    other->generalManager()->partItemManager()->addPartItem(
        namedDefinition(QStringLiteral("Z"), {{0, 0, 0}, {5, 5}}));
    const auto stray = namedDefinition(QStringLiteral("stray"), {{0, 0, 0}, {5, 5}});
    const struct {
        const char* name;
        bool emptyList;
    } cases[] = {{"item not in the list", false}, {"empty list", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking the items out changes the document for the rest of the test, which is why the
        // empty list is the last case.
        if (c.emptyList) {
            items().removePartItem(a.get());
            items().removePartItem(b.get());
        }
        const auto shape = placedPart(stray, {5, 5, 0}, 0, 1, 1);
        place({shape});
        edit([&](KRVEditPaletteController& palette) {
            const QStringList listed =
                c.emptyList ? QStringList() : QStringList{QStringLiteral("A"), QStringLiteral("B")};
            EXPECT_EQ(partItemEntries(), listed);
            // An index of -1 means that no entry is chosen. Falling back to the first entry would
            // put A in place of the stray item on OK.
            EXPECT_EQ(partPalette().partItemsPopUp().currentIndex(), -1);
            // Changes another field, so that OK has something to write. The position must become 7
            // while the item stays the stray one.
            type(palette, QStringLiteral("position_x"), QStringLiteral("7"));
            palette.buttonAction(Button::OK);
        });
        EXPECT_EQ(shape->partItem(), stray);
        EXPECT_EQ(shape->position_x(), 7);
    }
    // The second document was made by this test and is closed by it, with its change count cleared
    // beforehand.
    other->updateChangeCount(pf::UndoManager::Change::Cleared);
    other->close();
}
