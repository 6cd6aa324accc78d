/*
 * Checks the colour table of a drawing: sixteen predefined colours with codes 1 to 16, followed by
 * a list of user colours numbered from 17. The tests look colours up by code, position and name,
 * rebuild the user list from the colours that shapes use, and take the table through its archive
 * form and back. Others send colour requests through the shared notification center and check
 * which document's manager reacts. Some tests use a bare manager, others one linked to a general
 * manager and a document.
 */
#include "resources/KRVColorManager.h"

#include "LineResourceFixtures.h"
#include "SectionFixtures.h"
#include "app/KRVDocument.h"
#include "exchange/sxf/lib/SXFTableRecords.h"
#include "geometry/KRVTolerances.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

using OptionalColor = KRVColorManager::OptionalColor;

// Neither colour is among the predefined ones, so both get user codes. The second is half
// transparent, so alpha takes part in the comparisons.
const pf::Color userX(0.1, 0.2, 0.3);
const pf::Color userY(0.9, 0.8, 0.7, 0.5);

// A colour manager registered with the general manager of a document.
struct DocumentColors {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    std::shared_ptr<KRVColorManager> colors = std::make_shared<KRVColorManager>();

    // The link is made in both directions: the general manager gets its colour manager, and the
    // colour manager learns which general manager, and so which document, it belongs to.
    DocumentColors()
    {
        general->setDocument(document);
        general->setManager(colors);
        colors->setGeneral(general);
    }
};

void expectSameColor(const OptionalColor& actual, const OptionalColor& expected)
{
    // Stops the helper when only one side has a colour, so that actual is not dereferenced while
    // empty. Two empty values pass without a further comparison. A failure here returns to the
    // calling test, which goes on.
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        EXPECT_TRUE(actual->isEqualToColor(*expected))
            << actual->colorString().toStdString() << " vs "
            << expected->colorString().toStdString();
    }
}

// A document of one sheet with a colour manager and the layer "L"; each sheet draws its shapes
// in the order added.
struct ColouredDrawing : SectionDocument {
    std::shared_ptr<KRVColorManager> colors = std::make_shared<KRVColorManager>();
    std::shared_ptr<KRVLayerItem> layer;

    ColouredDrawing()
    {
        // The general manager and the first sheet come from the base fixture; only the colour
        // manager and one layer are added to them here.
        colors->setGeneral(general);
        general->setManager(colors);
        layer = addLayers({QStringLiteral("L")}).front();
    }

    // Without a sheet the shape goes to the base fixture's own section. The stroke may be empty,
    // for a shape that brings no colour to the table.
    std::shared_ptr<KRVShape> add(const OptionalColor& stroke,
                                  const std::shared_ptr<KRVSectionItem>& sheet = nullptr)
    {
        auto shape = RectShape::make({{0, 0}, {1, 1}}, layer);
        shape->setStrokeColor(stroke);
        (sheet ? sheet : section)->shapeManager()->addShape(shape);
        return shape;
    }
};

} // namespace

TEST(ColorManager, StartsWithThePredefinedColoursBlackStrokeAndNoFill)
{
    KRVColorManager colors;
    // Position 0 is an entry without a colour, so the predefined colours sit at the positions
    // equal to their codes 1 to 16.
    ASSERT_EQ(KRVColorManager::items().size(), 17);
    EXPECT_FALSE(KRVColorManager::items().at(0));
    EXPECT_TRUE(colors.userColors().isEmpty());
    expectSameColor(colors.currentStrokeColor(), pf::Color::blackColor());
    EXPECT_FALSE(colors.currentFillColor());
    EXPECT_EQ(colors.currentCode(), 0);
    EXPECT_FALSE(colors.currentColor());
    EXPECT_FALSE(colors.general());
}

TEST(ColorManager, ColourFromSxfCode)
{
    KRVColorManager colors;
    colors.addColor(userX);
    colors.addColor(userY);
    struct Row {
        const char* name;
        int code;
        OptionalColor expected;
    };
    // A user colour's code is 17 plus its position in the user list. Two user colours give 17 and
    // 18, which makes 19 the first code past the end. Codes outside the table give no colour
    // instead of failing.
    const Row rows[] = {
        {"zero", 0, std::nullopt},
        {"negative", -1, std::nullopt},
        {"black", 1, pf::Color::blackColor()},
        {"deeppink", 9, pf::Color(1.0, 0.0, 0.65)},
        {"lightgray", 15, pf::Color::fromWhite(2.0 / 3.0)},
        {"darkgray", 16, pf::Color::fromWhite(1.0 / 3.0)},
        {"first user colour", 17, userX},
        {"last user colour", 18, userY},
        {"past the user list", 17 + 2, std::nullopt},
        {"far past it", INT_MAX, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectSameColor(colors.colorFromSxfCode(row.code), row.expected);
    }
}

TEST(ColorManager, CodesAndPositionsOfColours)
{
    KRVColorManager colors;
    colors.addColor(userX);
    colors.addColor(userY);
    colors.addColor(pf::Color::redColor());
    struct Row {
        const char* name;
        OptionalColor color;
        long sxfCode;
        long index;
    };
    // Red is both predefined and at position 2 of the user list. Its code is the predefined 2 and
    // not 19, so the predefined colours win, while the index counts in the user list only; that
    // both are 2 is a coincidence. The offset of 1e-9 vanishes in single precision, so that colour
    // still matches the first entry. An absent colour is not found, although entry 0 of the
    // predefined ones is empty.
    const Row rows[] = {
        {"calibrated red is predefined 2", pf::Color(1, 0, 0, 1), 2, 2},
        {"second user colour", pf::Color(0.9, 0.8, 0.7, 0.5), 18, 1},
        {"equal within single precision", pf::Color(0.1 + 1e-9, 0.2, 0.3), 17, 0},
        {"unknown colour", pf::Color(0.5, 0.5, 0.5, 0.5), KRVNotFound, KRVNotFound},
        {"no colour", std::nullopt, KRVNotFound, KRVNotFound},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(colors.sxfCodeFromColor(row.color), row.sxfCode);
        EXPECT_EQ(colors.indexFromColor(row.color), row.index);
    }
    // This lookup covers the predefined colours only, so a user colour is not found even though it
    // has code 17.
    EXPECT_EQ(colors.sxfCodeOfDefinedColor(userX), KRVNotFound);
    EXPECT_EQ(colors.sxfCodeOfDefinedColor(pf::Color::whiteColor()), 8);
    expectSameColor(colors.colorFromIndex(1), userY);
    EXPECT_FALSE(colors.colorFromIndex(3));
    // The marker cast to an unsigned position is far past the three entries, so the result of a
    // failed lookup can be passed on and yields no colour.
    EXPECT_FALSE(colors.colorFromIndex(static_cast<unsigned long>(KRVNotFound)));
}

TEST(ColorManager, PredefinedNames)
{
    EXPECT_EQ(KRVColorManager::colorNameFromSxfCode(9), "deeppink");
    EXPECT_EQ(KRVColorManager::colorNameFromSxfCode(16), "darkgray");
    EXPECT_EQ(KRVColorManager::colorNameFromSxfCode(0), "default");
    // Code 17 belongs to the user colours, which have no names, so it gets the same "default" as
    // code 0.
    EXPECT_EQ(KRVColorManager::colorNameFromSxfCode(17), "default");
    EXPECT_EQ(KRVColorManager::sxfCodeFromColorName("lavender"), 14);
    EXPECT_EQ(KRVColorManager::sxfCodeFromColorName("Lavender"), KRVNotFound);
    expectSameColor(KRVColorManager::colorFromName("orange"), pf::Color(1.0, 0.5, 0.0));
    EXPECT_FALSE(KRVColorManager::colorFromName("default"));
}

TEST(ColorManager, UserListOperations)
{
    KRVColorManager colors;
    // No colour counts as contained even in an empty list, so a caller that adds whatever is not
    // contained adds no empty entry.
    EXPECT_TRUE(colors.isContainingUserColor(std::nullopt));
    EXPECT_FALSE(colors.isContainingUserColor(userX));

    colors.addColor(userX);
    colors.addColor(userX);
    EXPECT_EQ(colors.userColors().size(), 2) << "adding does not look for duplicates";
    colors.removeAllUserColors();

    colors.addColor(userX);
    // The indexes are predefined codes. 0 and 400 have no colour and are skipped; 2 and 5 bring
    // red and yellow, which go in front of the existing entries in ascending order of code.
    colors.insertColorToUserColorsFromIndexSet(pf::IndexSet{2, 5, 0, 400});
    ASSERT_EQ(colors.userColors().size(), 3);
    expectSameColor(colors.userColors()[0], pf::Color::redColor());
    expectSameColor(colors.userColors()[1], pf::Color::yellowColor());
    expectSameColor(colors.userColors()[2], userX);
}

TEST(ColorManager, RebuildingTheColourTableKeepsOneEntryPerColour)
{
    DocumentColors doc;
    doc.colors->addColor(userY); // a colour no shape uses any more
    // Starting the collection empties the user list. The document has no shapes, so nothing is put
    // back and the unused colour is gone.
    QVariantMap used = doc.general->usedColorToDictionaryAllShapes();
    EXPECT_TRUE(doc.colors->userColors().isEmpty());
    EXPECT_TRUE(used.contains("KRVUsedPartItemNameArray"));

    // Shapes using red, a user colour U, red again and U again.
    const pf::Color u(0.25, 0.5, 0.75);
    for (const OptionalColor& color :
         {OptionalColor(pf::Color::redColor()), OptionalColor(u), OptionalColor(),
          OptionalColor(pf::Color::redColor()), OptionalColor(u)})
        doc.general->checkUsedColor(color, used);
    // Predefined colours are only noted by code, here 2 for red, and the repeated red adds
    // nothing. U is no predefined colour, so it goes into the user list directly, and its second
    // use finds it there.
    EXPECT_EQ(used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>(),
              (pf::IndexSet{2}));
    // This second step puts the noted predefined colours in front, which moves U from position 0
    // to 1. A position looked up before this call would be out of date.
    doc.colors->insertColorToUserColorsFromIndexSet(
        used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());

    ASSERT_EQ(doc.colors->userColors().size(), 2);
    EXPECT_EQ(doc.colors->indexFromColor(pf::Color::redColor()), 0);
    EXPECT_EQ(doc.colors->indexFromColor(u), 1);
}

TEST(ColorManager, AWrittenDocumentsColourTableIsTheColoursItsShapesUse)
{
    ColouredDrawing d;
    d.colors->addColor(userY); // no shape uses it
    const pf::Color u(0.25, 0.5, 0.75);
    const std::shared_ptr<KRVShape> shapes[] = {d.add(pf::Color::redColor()), d.add(u),
                                                d.add(pf::Color::redColor())};

    // Making the archive form rebuilds the colour table from the shapes, which drops the unused
    // colour. The binary property list round trip shows that the form survives being written and
    // read.
    const QVariantList array =
        lineresources::throughBinaryPlist(d.general->arrayOfArchiveManagers()).toList();
    ASSERT_EQ(array.size(), 13);
    EXPECT_EQ(array[1].toList().value(1).toStringList(),
              (QStringList{pf::Color::redColor().colorString(), u.colorString()}));

    // The positions the shapes store in the table read back as their colours.
    const auto general = KRVGeneralManager::make();
    QString error;
    ASSERT_TRUE(general->unArchiveManagersFromArray(array, std::make_shared<KRVDocument>(), error))
        << error.toStdString();
    const auto read = general->colorManager();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->userColors().size(), 2);
    const long expectedPositions[] = {0, 1, 0};
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        SCOPED_TRACE(i);
        // The position is looked up in the manager that wrote the table and then resolved in the
        // one that read it, as a stored shape depends on both agreeing. Both red shapes share
        // position 0, and U has 1.
        const long position = d.colors->indexFromColor(shapes[i]->strokeColor());
        EXPECT_EQ(position, expectedPositions[i]);
        expectSameColor(read->colorFromIndex(static_cast<unsigned long>(position)),
                        shapes[i]->strokeColor());
    }
}

TEST(ColorManager, ColourTableTakesEverySheetsShapesFromTheLastDrawnToTheFirst)
{
    ColouredDrawing d;
    const auto second = KRVSectionItem::makeWithSectionManager(d.sections);
    // The second sheet has to be in the section manager for its shapes to be found when the table
    // is rebuilt.
    d.sections->addSectionItem(second);
    const pf::Color a(0.1, 0.1, 0.1), b(0.2, 0.2, 0.2), c(0.3, 0.3, 0.3);
    d.add(a);
    d.add(b);
    d.add(c, second);
    d.add(std::nullopt, second);

    // Called for its effect: making the archive form rebuilds the user list. The returned array is
    // not needed.
    d.colors->arrayOfArchiveManager();
    // Shapes were added as a, b on the first sheet and c on the second, and the table runs
    // backwards over both sheets and shapes: c, b, a. The shape without a stroke colour adds no
    // entry.
    ASSERT_EQ(d.colors->userColors().size(), 3);
    expectSameColor(d.colors->userColors()[0], c);
    expectSameColor(d.colors->userColors()[1], b);
    expectSameColor(d.colors->userColors()[2], a);
}

TEST(ColorManager, TakesColourRequestsOnlyForItsOwnDocument)
{
    // Both managers listen to the same center, so only the document named in the notice decides
    // which of them takes the colour.
    DocumentColors doc;
    DocumentColors other;
    QObject button;
    // The colour does not travel in the notice itself. The manager reads it from this property of
    // the sender, which is why the test changes the button between posts.
    button.setProperty("selectedColor", QVariant::fromValue(pf::Color::blueColor()));
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();

    center.post(KRVRequestCurrentStrokeColorChangeNotification, &button,
                {{"currentDocument", pf::objectVariant(doc.document)}});
    expectSameColor(doc.colors->currentStrokeColor(), pf::Color::blueColor());
    expectSameColor(other.colors->currentStrokeColor(), pf::Color::blackColor());

    center.post(KRVRequestCurrentFillColorChangeNotification, &button,
                {{"currentDocument", pf::objectVariant(other.document)}});
    expectSameColor(other.colors->currentFillColor(), pf::Color::blueColor());
    EXPECT_FALSE(doc.colors->currentFillColor());

    // A panel without a document reaches no manager, not even one without a document.
    KRVColorManager detached;
    button.setProperty("selectedColor", QVariant::fromValue(pf::Color::greenColor()));
    center.post(KRVRequestCurrentStrokeColorChangeNotification, &button, {});
    expectSameColor(detached.currentStrokeColor(), pf::Color::blackColor());
    expectSameColor(doc.colors->currentStrokeColor(), pf::Color::blueColor());

    // A sender that is no QObject (a model object) has no colour to give.
    struct NotAButton {
        int payload = 7;
    } plain;
    // The document matches, so the request does reach this manager; it is the sender that has to
    // be recognized as no QObject before a property is read from it. The stroke keeps its earlier
    // blue.
    center.post(KRVRequestCurrentStrokeColorChangeNotification, pf::ObjectId(&plain),
                {{"currentDocument", pf::objectVariant(doc.document)}});
    expectSameColor(doc.colors->currentStrokeColor(), pf::Color::blueColor());

    // A button showing no colour clears the fill.
    button.setProperty("selectedColor", QVariant());
    center.post(KRVRequestCurrentFillColorChangeNotification, &button,
                {{"currentDocument", pf::objectVariant(other.document)}});
    EXPECT_FALSE(other.colors->currentFillColor());
}

TEST(ColorManager, FillsTheSxfUserColourRecord)
{
    KRVColorManager colors;
    struct Row {
        const char* name;
        pf::Color color;
        int red, green, blue;
    };
    // Components are scaled by 255 and truncated: 0.5 gives 127.5 and so 127, 0.25 gives 63.75 and
    // so 63. Rounding would give 128 and 64.
    const Row rows[] = {
        {"halves truncate", pf::Color(0.5, 0.25, 1.0), 127, 63, 255},
        {"orange", pf::Color(1.0, 0.5, 0.0), 255, 127, 0},
        {"black", pf::Color::blackColor(), 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The record starts at -1, which no component can produce, so a field left unwritten would
        // show.
        Userdefined_Colour_StructDF record{-1, -1, -1};
        EXPECT_TRUE(colors.archiveUserColorToSXFStruct(record, row.color));
        EXPECT_EQ(record.red, row.red);
        EXPECT_EQ(record.green, row.green);
        EXPECT_EQ(record.blue, row.blue);
    }
    // Without a colour the call reports failure and leaves the record's old contents in place.
    Userdefined_Colour_StructDF untouched{7, 8, 9};
    EXPECT_FALSE(colors.archiveUserColorToSXFStruct(untouched, std::nullopt));
    EXPECT_EQ(untouched.red, 7);
    EXPECT_EQ(untouched.blue, 9);
}

TEST(ColorManager, PositionalFormWithoutFillWritesTheMarker)
{
    DocumentColors doc;
    const QVariantList array = doc.colors->arrayOfArchiveManager();
    // The elements are read by position: class name, user colours, stroke, fill. A missing fill
    // therefore still needs an element, and the marker takes that place.
    ASSERT_EQ(array.size(), 4);
    EXPECT_EQ(array[0].toString(), "KRVColorManager");
    EXPECT_EQ(array[2].toString(), "( 0.00, 0.00, 0.00, 1.00 )");
    EXPECT_EQ(array[3].toLongLong(), 9223372036854775807LL);

    const auto general = KRVGeneralManager::make();
    QString error;
    const auto read = KRVColorManager::unArchiveManagerFromArray(array, general, error);
    ASSERT_TRUE(read) << error.toStdString();
    // Reading also registers the new manager with the general manager it was given, and links it
    // back.
    EXPECT_EQ(general->colorManager(), read);
    EXPECT_EQ(read->general(), general);
    EXPECT_FALSE(read->currentFillColor());
    expectSameColor(read->currentStrokeColor(), pf::Color::blackColor());
}

TEST(ColorManager, ReadingTheColourTable)
{
    // Colours are stored as text with two decimals, so 2/3 is written as 0.67. Read back, that is
    // too far from 2/3 to match the predefined light grey, and the colour gets the user code 17.
    const QString lightGrayText = pf::Color::lightGrayColor().colorString();
    EXPECT_EQ(lightGrayText, "( 0.67, 0.67, 0.67, 1.00 )");
    const QVariantList array{"KRVColorManager",
                             QStringList{lightGrayText, "( 0.10, 0.20, 0.30, 1.00 )"},
                             "( 1.00, 0.00, 0.00, 1.00 )", "( 0.00, 0.00, 1.00, 0.50 )"};
    const auto general = KRVGeneralManager::make();
    QString error;
    const auto colors = KRVColorManager::unArchiveManagerFromArray(array, general, error);
    ASSERT_TRUE(colors) << error.toStdString();
    ASSERT_EQ(colors->userColors().size(), 2);
    // Two decimals lose the light grey: it comes back as a user colour.
    EXPECT_EQ(colors->sxfCodeOfDefinedColor(colors->userColors()[0]), KRVNotFound);
    EXPECT_EQ(colors->sxfCodeFromColor(colors->userColors()[0]), 17);
    expectSameColor(colors->currentStrokeColor(), pf::Color::redColor());
    expectSameColor(colors->currentFillColor(), pf::Color(0, 0, 1, 0.5));

    // Three elements: the fill keeps its default.
    const auto three = KRVColorManager::unArchiveManagerFromArray(array.mid(0, 3), general, error);
    // An element missing at the end is no error, unlike one of the wrong type: the manager keeps
    // the value it starts with, which is no fill here and a black stroke with two elements.
    ASSERT_TRUE(three) << error.toStdString();
    expectSameColor(three->currentStrokeColor(), pf::Color::redColor());
    EXPECT_FALSE(three->currentFillColor());
    // Two: both current colours keep theirs.
    const auto two = KRVColorManager::unArchiveManagerFromArray(array.mid(0, 2), general, error);
    ASSERT_TRUE(two) << error.toStdString();
    expectSameColor(two->currentStrokeColor(), pf::Color::blackColor());
}

TEST(ColorManager, BrokenPositionalFormsAreRefused)
{
    const QVariant marker = KRVArchiveNotFoundMarker();
    struct Row {
        const char* name;
        QVariantList array;
    };
    // The class name alone is too short, since the colour list has to be there; two elements are
    // enough in the test above. The other rows have a wrong type in the list itself, in one of its
    // colours, in the stroke or in the fill.
    const Row rows[] = {
        {"class name only", {"KRVColorManager"}},
        {"colour list is a number", {"KRVColorManager", 3, marker, marker}},
        {"colour is no text", {"KRVColorManager", QVariantList{1.0}, marker, marker}},
        {"stroke is a list", {"KRVColorManager", QVariantList{}, QVariantList{}, marker}},
        {"fill is a number", {"KRVColorManager", QVariantList{}, marker, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The text is new for each row, so a message from an earlier row cannot satisfy the check
        // that a refusal gives a reason.
        QString error;
        EXPECT_FALSE(KRVColorManager::unArchiveManagerFromArray(row.array,
                                                                KRVGeneralManager::make(), error));
        EXPECT_FALSE(error.isEmpty());
    }
}
