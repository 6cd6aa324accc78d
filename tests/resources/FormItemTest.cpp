/*
 * Checks the form that describes a drawing's paper and its grid of printed pages. The form caches
 * a paper rectangle and a print rectangle; setters drop the one that depends on the changed value,
 * and the getter then works it out again. Changes are counted on the document, which the form
 * reaches through its general manager, so tests that count marks build that chain first. The
 * positional archive is tested both for a round trip and for input it must refuse.
 */
#include "resources/KRVFormItem.h"

#include "app/KRVDocument.h"
#include "platform/NotificationCenter.h"
#include "platform/PrintInfo.h"
#include "platform/PropertyList.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A form owned by a general manager of a document, so that change marks count.
struct OwnedForm {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    std::shared_ptr<KRVFormItem> form;

    OwnedForm()
    {
        // The document and the general manager are linked in both directions before the form is
        // taken, so that a later setter call can reach the change count.
        general->setDocument(document);
        document->setGeneralManager(general);
        form = general->formItem();
    }
};

// Gives the midpoint, which stays at 16384 on both axes while the size varies, so tests need not
// work out an origin.
NSPoint centreOf(NSRect r)
{
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

} // namespace

TEST(FormItem, ANewFormIsA4LandscapeCentredOnTheSheet)
{
    KRVFormItem form;
    EXPECT_EQ(form.formName(), "untitled");
    EXPECT_EQ(form.sheetType(), KRVFormItem::A4);
    EXPECT_EQ(form.orient(), 1);
    EXPECT_EQ(form.numOfWidth(), 1);
    EXPECT_EQ(form.numOfHeight(), 1);
    EXPECT_EQ(form.printOrder(), 0);
    const NSRect paper = form.paperRectInDisplay();
    EXPECT_NEAR(paper.size.width, 841.89, 0.005);
    EXPECT_NEAR(paper.size.height, 595.28, 0.005);
    // The product is rounded to single precision before it is widened again, so an exact
    // comparison needs the same cast. 297 times the factor is about 841.89.
    EXPECT_EQ(paper.size.width, double(float(297 * 2.83464566929132)));
    EXPECT_EQ(centreOf(paper).x, 16384.0);
    EXPECT_EQ(centreOf(paper).y, 16384.0);
}

TEST(FormItem, PaperSizeFollowsTypeAndOrientation)
{
    struct Row {
        const char* name;
        int type;
        int orient;
        NSSize millimetres;
    };
    const Row rows[] = {
        {"A2 portrait", 2, 0, {420, 594}},
        {"A2 landscape", 2, 1, {594, 420}},
        {"any orientation but 0 is landscape", 2, 7, {594, 420}},
        {"A0 portrait", 0, 0, {841, 1189}},
        {"A1 landscape", 1, 1, {841, 594}},
        {"A3 portrait", 3, 0, {297, 420}},
        {"type 6 is A0", 6, 0, {841, 1189}},
        {"unknown type is A0", -3, 1, {1189, 841}},
        {"user size portrait", 9, 0, {500, 300}},
        {"user size landscape", 9, 1, {500, 300}},
    };
    KRVFormItem form;
    // Type 9 takes its size from these two values as they stand: both orientations give 500 by
    // 300, with no swap.
    form.setPaperWidth(500);
    form.setPaperHeight(300);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Type and orientation are passed in, so one form serves all rows and its own sheet type
        // plays no part.
        EXPECT_EQ(form.paperSizeFromType(row.type, row.orient), row.millimetres);
    }
}

TEST(FormItem, TypeFromString)
{
    EXPECT_EQ(KRVFormItem::typeFromString("A0"), 0);
    EXPECT_EQ(KRVFormItem::typeFromString("A4"), 4);
    // The match is case-sensitive. Text that names no known size falls to 9, the type that uses
    // the user's own width and height.
    EXPECT_EQ(KRVFormItem::typeFromString("a4"), 9);
    EXPECT_EQ(KRVFormItem::typeFromString("B5"), 9);
    EXPECT_EQ(KRVFormItem::typeFromString(""), 9);
}

TEST(FormItem, SettersMarkTheDocumentOnlyOnARealChange)
{
    struct Row {
        const char* name;
        std::function<void(KRVFormItem&)> set;
        // The total expected on a new document, including marks made by any preparing calls within
        // the row.
        long marks;
        bool clearsPaperRect;
        bool clearsPrintRect;
    };
    const Row rows[] = {
        {"sheet type", [](KRVFormItem& f) { f.setSheetType(2); }, 1, true, false},
        {"same sheet type", [](KRVFormItem& f) { f.setSheetType(4); }, 0, false, false},
        {"orientation", [](KRVFormItem& f) { f.setOrient(0); }, 1, true, false},
        {"pages across", [](KRVFormItem& f) { f.setNumOfWidth(3); }, 1, false, true},
        {"same pages across", [](KRVFormItem& f) { f.setNumOfWidth(1); }, 0, false, false},
        // Compared with its own field, not with the pages across.
        {"pages down set to the pages across",
         [](KRVFormItem& f) {
             // The page counts start at 1 by 1, so 5 down and 2 across make two marks. Setting 2
             // down then differs from 5 and makes the third; compared with the 2 across it would
             // pass as unchanged.
             f.setNumOfHeight(5);
             f.setNumOfWidth(2);
             // The earlier calls dropped the cached rectangle, so it is set again to let the last
             // call alone decide the outcome.
             f.setPrintRect({{5, 6}, {7, 8}});
             f.setNumOfHeight(2);
         },
         3, false, true},
        {"paper width", [](KRVFormItem& f) { f.setPaperWidth(100); }, 1, true, false},
        {"paper width within float epsilon",
         [](KRVFormItem& f) { f.setPaperWidth(std::numeric_limits<float>::epsilon() / 2); }, 0,
         false, false},
        {"paper height", [](KRVFormItem& f) { f.setPaperHeight(-1); }, 1, true, false},
        {"name", [](KRVFormItem& f) { f.setFormName("sheet"); }, 0, false, false},
        {"print order", [](KRVFormItem& f) { f.setPrintOrder(1); }, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a new document, because the marks are compared as a total and not as a
        // difference.
        OwnedForm owned;
        const NSRect cachedPaper{{1, 2}, {3, 4}};
        const NSRect cachedPrint{{5, 6}, {7, 8}};
        // Filling the caches must not mark the document, or the rows that expect 0 would fail.
        owned.form->setPaperRectInDisplay(cachedPaper);
        owned.form->setPrintRect(cachedPrint);
        row.set(*owned.form);
        EXPECT_EQ(owned.document->changeCount(), row.marks);
        // A dropped cache is seen indirectly: the getter computes a new rectangle, which differs
        // from the small made-up one.
        EXPECT_EQ(owned.form->paperRectInDisplay() != cachedPaper, row.clearsPaperRect);
        EXPECT_EQ(owned.form->printRect() != cachedPrint, row.clearsPrintRect);
    }
}

TEST(FormItem, PrintRectLaysThePagesSideBySide)
{
    OwnedForm owned;
    pf::PrintInfo printInfo;
    printInfo.setPaperSize({600, 800});
    printInfo.setLeftMargin(50);
    printInfo.setRightMargin(50);
    printInfo.setTopMargin(100);
    printInfo.setBottomMargin(100);
    printInfo.setScalingFactor(0.5);
    // The print rectangle is computed from the document's settings, whereas printSizeFromPrintInfo
    // uses the settings passed to it.
    owned.document->setPrintInfo(printInfo);

    // The margins leave 600 - 100 = 500 by 800 - 200 = 600. Dividing by the scale of 0.5 gives
    // 1000 by 1200, the area of the drawing that fits on one page.
    EXPECT_EQ(owned.form->printSizeFromPrintInfo(printInfo), (NSSize{1000, 1200}));
    owned.form->setNumOfWidth(3);
    const NSRect print = owned.form->printRect();
    // Three pages across and one down: 3 × 1000 by 1 × 1200.
    EXPECT_EQ(print.size, (NSSize{3000, 1200}));
    EXPECT_EQ(centreOf(print), (NSPoint{16384, 16384}));
    // Without the scale the same three pages measure 3 × 500 by 600.
    EXPECT_EQ(owned.form->nonScalePrintRect().size, (NSSize{1500, 600}));

    // A broken scale in the settings must not make the pages infinite.
    printInfo.setScalingFactor(0);
    // A scale of 0 counts as 1, which leaves the plain area inside the margins.
    EXPECT_EQ(owned.form->printSizeFromPrintInfo(printInfo), (NSSize{500, 600}));
}

TEST(FormItem, PrintInfoChangeFromAnyDocumentClearsOnlyThePrintRect)
{
    OwnedForm owned;
    OwnedForm other;
    owned.form->setPrintRect({{1, 2}, {3, 4}});
    owned.form->setPaperRectInDisplay({{5, 6}, {7, 8}});
    // The sender is the other form's document, so this form has to react without comparing the
    // sender with its own. The checks follow at once, so the reaction must be complete when post
    // returns.
    pf::NotificationCenter::defaultCenter().post(KRVPrintInfoDidChangeNotification,
                                                 other.document.get());
    EXPECT_NE(owned.form->printRect(), (NSRect{{1, 2}, {3, 4}}));
    EXPECT_EQ(owned.form->paperRectInDisplay(), (NSRect{{5, 6}, {7, 8}}));
}

TEST(FormItem, CopyKeepsThePrintOrderAndMarksNothing)
{
    OwnedForm owned;
    owned.form->setPrintOrder(1);
    owned.form->setSheetType(2);
    owned.form->setPaperWidth(123.5f);
    // The setters above have already made marks, so the copy is measured against this count.
    const long marks = owned.document->changeCount();

    const std::shared_ptr<KRVFormItem> copy = owned.form->copy();
    EXPECT_EQ(owned.document->changeCount(), marks);
    // The copy has the same owner, so filling in its values could mark the document; the unchanged
    // count above shows that it does not.
    EXPECT_EQ(copy->general(), owned.general);
    EXPECT_EQ(copy->printOrder(), 1);
    EXPECT_EQ(copy->sheetType(), 2);
    EXPECT_EQ(copy->paperWidth(), 123.5f);
    EXPECT_NE(copy->uniqueID(), owned.form->uniqueID());
    // Undo registration must be on again after copying, or later edits could not be undone.
    EXPECT_TRUE(owned.document->undoManager()->isUndoRegistrationEnabled());
}

TEST(FormItem, PositionalFormRoundTripsThroughABinaryPropertyList)
{
    OwnedForm owned;
    // The values set here differ from those of a new form, so a field lost on the way would show
    // up as its default.
    owned.form->setFormName(QStringLiteral("図面 1"));
    owned.form->setSheetType(9);
    owned.form->setOrient(0);
    owned.form->setNumOfHeight(2);
    owned.form->setNumOfWidth(3);
    owned.form->setPaperWidth(123.4f);
    owned.form->setPaperHeight(56.7f);
    owned.form->setPrintOrder(1);

    QString error;
    const QByteArray bytes = pf::PropertyList::write(owned.form->arrayOfArchiveFormItem(),
                                                     pf::PropertyListFormat::Binary, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QVariantList array = pf::PropertyList::read(bytes, error).toList();
    // The print order is not among the seven entries, which is why it comes back as 0 below
    // although it was set to 1.
    ASSERT_EQ(array.size(), 7);

    OwnedForm target;
    const auto form = KRVFormItem::unArchiveFormItemFromArray(array, target.general, error);
    ASSERT_TRUE(form) << error.toStdString();
    EXPECT_EQ(form->general(), target.general);
    EXPECT_EQ(form->formName(), QStringLiteral("図面 1"));
    EXPECT_EQ(form->sheetType(), 9);
    EXPECT_EQ(form->orient(), 0);
    EXPECT_EQ(form->numOfHeight(), 2);
    EXPECT_EQ(form->numOfWidth(), 3);
    // Exact equality holds because the sizes travel as single-precision reals.
    EXPECT_EQ(form->paperWidth(), 123.4f);
    EXPECT_EQ(form->paperHeight(), 56.7f);
    EXPECT_EQ(form->printOrder(), 0);
    // Reading goes through the setters with the owner set: six values differ.
    EXPECT_EQ(target.document->changeCount(), 6);
}

TEST(FormItem, PositionalFormWritesSmallIntegersAndSingleReals)
{
    KRVFormItem form;
    form.setSheetType(300); // kept only as a signed byte
    const QVariantList array = form.arrayOfArchiveFormItem();
    // 300 does not fit in a signed byte and wraps to 300 - 256 = 44.
    EXPECT_EQ(array[1].toInt(), 44);
    // Entries 5 and 6 are the paper width and height, which must keep their single-precision type
    // in the array.
    EXPECT_EQ(array[5].typeId(), QMetaType::Float);
    EXPECT_EQ(array[6].typeId(), QMetaType::Float);
}

TEST(FormItem, BrokenPositionalFormsAreRefused)
{
    const QVariantList good = KRVFormItem().arrayOfArchiveFormItem();
    struct Row {
        const char* name;
        QVariantList array;
    };
    // Each broken array is a copy of the good one with a single entry changed, so a refusal can be
    // traced to that entry.
    QVariantList nameless = good;
    nameless[0] = QVariantList{};
    QVariantList infinite = good;
    infinite[5] = std::numeric_limits<double>::infinity();
    QVariantList notANumber = good;
    notANumber[6] = std::nan("");
    const Row rows[] = {
        {"empty", {}},
        {"truncated", good.mid(0, 6)},
        {"name is no text", nameless},
        {"infinite width", infinite},
        {"NaN height", notANumber},
    };
    const auto general = KRVGeneralManager::make();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared anew for each row, so that a message left by an earlier refusal cannot satisfy
        // the check below.
        QString error;
        EXPECT_FALSE(KRVFormItem::unArchiveFormItemFromArray(row.array, general, error));
        EXPECT_FALSE(error.isEmpty());
    }
    // Numbers are read leniently, as the platform reads them.
    QVariantList lenient = good;
    // Entries 3 and 4 are the pages down and across. A list holds no number, and the count becomes
    // 1, not 0; from the text the leading 2 is taken.
    lenient[3] = QVariantList{};
    lenient[4] = QStringLiteral("2 pages");
    QString error;
    const auto form = KRVFormItem::unArchiveFormItemFromArray(lenient, general, error);
    ASSERT_TRUE(form) << error.toStdString();
    EXPECT_EQ(form->numOfHeight(), 1);
    EXPECT_EQ(form->numOfWidth(), 2);
}
