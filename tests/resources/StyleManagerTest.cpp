/*
 * Tests the manager that keeps dimension templates and derives the styles of new annotations from
 * the current one. The fixture registers a manager with a document and adds templates, each a
 * straight dimension tied to a named style. The tests then cover what a fresh style takes over,
 * list and index handling, and reading back from the array and keyed forms. Colours are stored
 * apart from the templates, so the last test carries them over before it reads the array.
 */
#include "PartItemFixtures.h"

#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVShapeCodingClasses.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

using partitems::PartItemDocument;

// A document with a style manager holding named straight-dimension templates.
struct StyleDocument : PartItemDocument {
    std::shared_ptr<KRVStyleManager> styles = KRVStyleManager::make();

    StyleDocument()
    {
        // The link is made both ways: the manager needs its document, and the document hands the
        // manager out through styleManager().
        styles->setGeneral(general);
        general->setManager(styles);
    }

    std::shared_ptr<KRVStraightDimension> addTemplate(const QString& name)
    {
        auto dimension = std::make_shared<KRVStraightDimension>();
        auto style = std::make_shared<KRVStraightDimensionStyle>();
        // Style and dimension are tied in both directions, since code reaches either one from the
        // other.
        style->setDimension(dimension);
        style->setStyleName(name);
        dimension->setDimensionStyle(style);
        styles->addDimensionWithStyle(dimension);
        return dimension;
    }
};

} // namespace

TEST(StyleManager, WithoutTemplatesNoStyleAndAnEmptyMenu)
{
    StyleDocument document;
    KRVRadiusDimension shape;
    auto own = std::make_shared<KRVRadiusDimensionStyle>();
    shape.setDimensionStyle(own);
    // With an empty list there is no template to derive from, so the answer is null and the style
    // the shape already has must stay.
    EXPECT_FALSE(document.styles->currentStyleOfShapeStyleClass(shape));
    EXPECT_EQ(shape.dimensionStyle(), own) << "the shape is left alone";
    const auto menu = document.styles->itemsMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("StyleMenu"));
    EXPECT_TRUE(menu->actions().isEmpty());
}

TEST(StyleManager, FreshStylesTakeTheTemplatesSettingsByFamily)
{
    StyleDocument document;
    const auto source = document.addTemplate(QStringLiteral("walls"));
    const auto sourceStyle = source->straightStyle();
    // Both arrows get settings, so that the checks below can tell which of them each kind of
    // annotation takes over.
    sourceStyle->setArrow1Scale(0.7f);
    sourceStyle->setArrow1StyleCode(3);
    sourceStyle->setArrow1Position(2);
    sourceStyle->setArrow2Scale(0.9f);
    sourceStyle->setSpace1(1.5f);
    sourceStyle->setExtra2(2.5f);
    sourceStyle->setIsSupportLine1(false);
    source->setFontName(QStringLiteral("Osaka"));
    source->setStringAngle(15);

    {
        SCOPED_TRACE("a radius dimension gets its own style class with the name");
        auto shape = std::make_shared<KRVRadiusDimension>();
        // The cast gives null for any other style class, so the assertion after it checks the
        // class as well as that a style came back.
        const auto style = std::dynamic_pointer_cast<KRVRadiusDimensionStyle>(
            document.styles->currentStyleOfShapeStyleClass(*shape));
        ASSERT_TRUE(style);
        EXPECT_EQ(style->styleName(), QStringLiteral("walls"));
        EXPECT_FLOAT_EQ(style->arrow1Scale(), 0.7f);
        EXPECT_FLOAT_EQ(style->arrow2Scale(), 0.9f);
        EXPECT_FLOAT_EQ(style->space1(), 1.5f);
        EXPECT_FLOAT_EQ(style->extra2(), 2.5f);
        EXPECT_FALSE(style->isSupportLine1());
        EXPECT_EQ(style->positiveNumberFormat(), sourceStyle->positiveNumberFormat());
        // The fresh style must point at the new shape, not at the template's dimension it was
        // filled from.
        EXPECT_EQ(style->dimension(), shape);
        EXPECT_EQ(shape->fontName(), QStringLiteral("Osaka")) << "text settings come over";
        EXPECT_DOUBLE_EQ(shape->stringAngle(), 15);
        // A separate object is required, or editing this shape's style would alter the template.
        EXPECT_NE(style.get(), static_cast<KRVAnnotationStyle*>(sourceStyle.get()));
    }
    {
        SCOPED_TRACE("a balloon gets the first arrow only and keeps its own name");
        auto shape = std::make_shared<KRVBalloon>();
        const auto style = std::dynamic_pointer_cast<KRVBalloonStyle>(
            document.styles->currentStyleOfShapeStyleClass(*shape));
        ASSERT_TRUE(style);
        // Compared with the name of a newly built balloon style, so the test holds whatever that
        // default is.
        EXPECT_EQ(style->styleName(), KRVBalloonStyle().styleName());
        EXPECT_FLOAT_EQ(style->arrow1Scale(), 0.7f);
        EXPECT_EQ(style->arrow1StyleCode(), 3);
        EXPECT_EQ(style->arrow1Position(), 2);
    }
    {
        SCOPED_TRACE("the general manager gives a new note the fresh style");
        auto note = std::make_shared<KRVLeaderNote>();
        // Takes the path through the general manager, which must both obtain the style and set it
        // on the note.
        document.general->setCurrentAttribute(*note);
        ASSERT_TRUE(note->styleAs<KRVLeaderNoteStyle>());
        EXPECT_NE(note->dimensionStyle(), sourceStyle);
        EXPECT_EQ(note->dimensionStyle()->dimension(), note);
        EXPECT_EQ(note->dimensionStyle()->styleName(), KRVLeaderNoteStyle().styleName());
    }
}

TEST(StyleManager, ListIndexAndLookups)
{
    StyleDocument document;
    const auto first = document.addTemplate(QStringLiteral("same"));
    const auto second = document.addTemplate(QStringLiteral("same"));
    document.addTemplate(QStringLiteral("other"));
    // Names need not be unique: the lookup by name gives the first in the list, while the lookup
    // by pointer tells the two apart.
    EXPECT_EQ(document.styles->dimensionWithStyleFromName(QStringLiteral("same")), first);
    EXPECT_FALSE(document.styles->dimensionWithStyleFromName(QStringLiteral("none")));
    EXPECT_EQ(document.styles->indexOfDimensionWithStyle(second.get()), 1);

    document.styles->setCurrentIndex(2);
    // With three templates 0 to 2 are valid. A refused index leaves the current one as it was
    // instead of being clamped.
    for (long refused : {-1L, 3L, 99L}) {
        document.styles->setCurrentIndex(refused);
        EXPECT_EQ(document.styles->currentIndex(), 2) << refused;
    }
    // The list becomes other, same, same, and the index goes from 2 to 0 so that "other" stays
    // current.
    document.styles->moveDimensionWithStyleAtIndex(2, 0);
    EXPECT_EQ(document.styles->currentIndex(), 0) << "the current template moves with its index";
    // Index 7 names nothing, so the removal is ignored and the three templates stay.
    document.styles->removeDimensionWithStyleAtIndex(7);
    EXPECT_EQ(document.styles->stylesCount(), 3);

    const auto menu = document.styles->itemsMenu();
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("other"));
}

TEST(StyleManager, PositionalFormReadsTemplatesAndChecksTheIndex)
{
    StyleDocument document;
    document.addTemplate(QStringLiteral("a"));
    document.addTemplate(QStringLiteral("b"));
    document.addTemplate(QStringLiteral("c"));
    document.styles->setCurrentIndex(1);
    const QVariantList array = document.styles->arrayOfArchiveManager();
    // Three counts the parts of the form, not the templates: the second part is the list of
    // templates and the third the current index.
    ASSERT_EQ(array.size(), 3);

    // count and current are what must be read back. An index of 5 with three templates falls back
    // to 0. In the last row the 7 is skipped, leaving one template, so index 1 is out of range as
    // well and becomes 0.
    struct Row {
        const char* name;
        QVariantList array;
        long count;
        long current;
    } rows[] = {
        {"as written", array, 3, 1},
        {"an index beyond the list", {array[0], array[1], 5}, 3, 0},
        {"the marker for no list", {array[0], KRVArchiveNotFoundMarker(), 0}, 0, 0},
        {"a template that is no shape record",
         {array[0], QVariantList{7, array[1].toList()[0]}, 1},
         1,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new document for each row, so that no manager registered by an earlier read is left
        // over.
        StyleDocument reader;
        QString error;
        const auto read =
            KRVStyleManager::unArchiveManagerFromArray(row.array, reader.general, error);
        ASSERT_TRUE(read) << error.toStdString();
        // The fixture had already registered an empty manager with this document; reading must put
        // the new one in its place.
        EXPECT_EQ(reader.general->styleManager(), read) << "registered with its document";
        EXPECT_EQ(read->stylesCount(), row.count);
        EXPECT_EQ(read->currentIndex(), row.current);
    }
    StyleDocument reader;
    QString error;
    const auto read = KRVStyleManager::unArchiveManagerFromArray(array, reader.general, error);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dimensionWithStyleAtIndex(2)->styleName(), QStringLiteral("c"));
    EXPECT_FALSE(read->dimensionWithStyleAtIndex(0)->sectionItem()) << "templates have no sheet";
}

TEST(StyleManager, KeyedFormRoundTrips)
{
    StyleDocument document;
    document.addTemplate(QStringLiteral("a"));
    document.addTemplate(QStringLiteral("b"));
    document.styles->setCurrentIndex(1);
    pf::KeyedArchiver archiver;
    archiver.encodeObject(document.styles, QStringLiteral("styles"));
    pf::CodingClasses classes;
    // The unarchiver is given the classes it may create. The templates are shapes, so the shape
    // classes are needed beside those of the managers.
    KRVGeneralManager::addCodingClasses(classes);
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    const auto read = unarchiver.decodeObjectOfClass<KRVStyleManager>(QStringLiteral("styles"));
    ASSERT_TRUE(read) << unarchiver.errorString().toStdString();
    ASSERT_EQ(read->stylesCount(), 2);
    EXPECT_EQ(read->currentIndex(), 1);
    // Follows the index to the template itself, which shows that the list order survived along
    // with the number.
    EXPECT_EQ(read->currentDimensionWithStyle()->styleName(), QStringLiteral("b"));
}

TEST(StyleManager, TemplateColoursAreListedWithTheDrawingsColours)
{
    StyleDocument document;
    const auto source = document.addTemplate(QStringLiteral("red"));
    const pf::Color red = pf::Color::redColor();
    source->setStrokeColor(red);
    // The template's colour must turn up among the colours used by the drawing although no shape
    // on a sheet has it.
    const QVariantMap used = document.general->usedColorToDictionaryAllShapes();
    // The used colours come as a set of indexes and are entered in the user colours here, before
    // the array is written.
    document.colors->insertColorToUserColorsFromIndexSet(
        used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
    const QVariantList array = document.styles->arrayOfArchiveManager();

    StyleDocument reader;
    // The reader gets the same colours in the same order before the array is read, as the array
    // alone is not expected to bring them.
    for (const pf::Color& color : document.colors->userColors())
        reader.colors->addColor(color);
    QString error;
    const auto read = KRVStyleManager::unArchiveManagerFromArray(array, reader.general, error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->stylesCount(), 1);
    // The stroke colour is optional, so the expected value is wrapped too; a template read without
    // a colour would fail here.
    EXPECT_EQ(read->dimensionWithStyleAtIndex(0)->strokeColor(), std::optional<pf::Color>(red));
}
