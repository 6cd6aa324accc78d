#include "DocumentFileSupport.h"
#include "WindowedDocument.h"

#include "platform/PageLayoutDialog.h"
#include "platform/PdfPicture.h"
#include "platform/PrintInfo.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// What pdfinfo, a reader of its own, says of the PDF file: its output, empty when it cannot
// be run (the check then fails: the outside reader is part of what is checked).
QString pdfinfo(const QString& path)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    EXPECT_FALSE(program.isEmpty()) << "pdfinfo is not installed";
    QProcess process;
    process.start(program, {path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::string infoLine(const QString& info, const QString& name)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(name),
                           QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1).trimmed().toStdString() : std::string();
}

// A strip of its own colour along each side of the sheet, 3 mm wide and 10 mm inside the
// paper's edge: the border a user draws to see that the whole sheet is printed.
enum Side { Top, Bottom, Left, Right };
const QColor sideColours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255),
                              QColor(255, 0, 255)};

void drawBorder(WindowedDocument& shown)
{
    const std::shared_ptr<KRVSectionItem> sheet = shown.controller().currentView()->sectionItem();
    ASSERT_TRUE(sheet);
    const NSRect paper = shown.document->generalManager()->formItem()->paperRectInDisplay();
    const double in = 10 * 72 / 25.4, wide = 3 * 72 / 25.4;
    const double left = paper.origin.x + in, bottom = paper.origin.y + in;
    const double right = paper.origin.x + paper.size.width - in;
    const double top = paper.origin.y + paper.size.height - in;
    const NSRect strips[] = {{{left, top - wide}, {right - left, wide}},
                             {{left, bottom}, {right - left, wide}},
                             {{left, bottom}, {wide, top - bottom}},
                             {{right - wide, bottom}, {wide, top - bottom}}};
    for (const Side side : {Top, Bottom, Left, Right}) {
        const NSRect r = strips[side];
        addFilledRectangle(sheet,
                           sheet->convertRectToInnerFromDisplay(
                               {{r.origin.x, r.origin.y, 0}, {r.size.width, r.size.height}}),
                           sideColours[side]);
    }
}

struct PrintedPage {
    QSizeF size;
    std::set<Side> sides;
};

// Prints the document to a PDF file as a print job, without the dialog, and reads the pages
// back: their size and the sides of the border each shows (a hundred pixels or more of its
// colour at one pixel a point).
std::vector<PrintedPage> printedPages(WindowedDocument& shown)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("printed.pdf"));
    shown.document->setScriptingPrintInfo(
        {{pf::PrintInfo::JobDispositionKey, pf::PrintInfo::SaveJobDisposition},
         {pf::PrintInfo::JobSavingURLKey, path}});
    QString error;
    EXPECT_TRUE(shown.controller().printDocument(false, error)) << error.toStdString();
    const QString pages = QString::fromStdString(infoLine(pdfinfo(path), QStringLiteral("Pages")));
    std::vector<PrintedPage> printed;
    const QByteArray pdf = fileBytes(path);
    for (int number = 0; number < pages.toInt(); ++number) {
        const auto page = pf::PdfPicture::pictureWithData(pdf, error, number);
        if (!page) {
            ADD_FAILURE() << error.toStdString();
            return printed;
        }
        const QSize whole = page->size().toSize();
        const QImage picture = page->render(whole, QRect(QPoint(0, 0), whole));
        int counts[4] = {};
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                for (const Side side : {Top, Bottom, Left, Right})
                    counts[side] += picture.pixelColor(x, y) == sideColours[side];
        PrintedPage read{page->size(), {}};
        for (const Side side : {Top, Bottom, Left, Right})
            if (counts[side] >= 100)
                read.sides.insert(side);
        printed.push_back(read);
    }
    return printed;
}

} // namespace

// The fault: a new document's print settings were those of its A4 sheet, and stayed so when
// the paper form made the sheet larger: one A4 page of the sheet's middle was printed, its
// border missing. Settings the user never set print the sheet on its own paper, whatever
// paper form it gets.
TEST(NewDocumentPrinting, TheSheetPrintsWholeOnItsOwnPaperAsThePaperFormChangesIt)
{
    struct Row {
        const char* name;
        long sheetType, orient;
        float width, height;
        QSizeF paper;
    } rows[] = {
        {"A3 across", KRVFormItem::A3, 1, 0, 0, {1190.55, 841.89}},
        {"A2 upright", KRVFormItem::A2, 0, 0, 0, {1190.55, 1683.78}},
        {"a size of one's own", KRVFormItem::UserSize, 1, 500, 300, {1417.32, 850.39}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WindowedDocument shown;
        ASSERT_TRUE(shown.document->printInfoFollowsPaperForm());
        const std::shared_ptr<KRVFormItem> form = shown.document->generalManager()->formItem();
        form->setSheetType(row.sheetType);
        form->setOrient(row.orient);
        form->setPaperWidth(row.width);
        form->setPaperHeight(row.height);
        drawBorder(shown);
        const std::vector<PrintedPage> pages = printedPages(shown);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].size.width(), row.paper.width(), 1);
        EXPECT_NEAR(pages[0].size.height(), row.paper.height(), 1);
        EXPECT_EQ(pages[0].sides, (std::set<Side>{Top, Bottom, Left, Right}));
    }
}

// Page Setup's paper is the user's: a sheet larger than it goes on as many pages of it as
// it takes, in the form's print order, every side of the border on its pages.
TEST(NewDocumentPrinting, ASheetLargerThanPageSetupsPaperIsCutIntoPages)
{
    struct Row {
        const char* name;
        long order;
        std::vector<std::set<Side>> pages;
    } rows[] = {
        {"down each column first", 0, {{Top, Left}, {Bottom, Left}, {Top, Right}, {Bottom, Right}}},
        {"across each row first", 1, {{Top, Left}, {Top, Right}, {Bottom, Left}, {Bottom, Right}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WindowedDocument shown;
        const std::shared_ptr<KRVFormItem> form = shown.document->generalManager()->formItem();
        form->setSheetType(KRVFormItem::A3);
        form->setPrintOrder(row.order);
        // A4 across without margins, as Page Setup gives it.
        pf::PrintInfo a4 = form->wholeSheetPrintInfo();
        a4.setPaperSize({841.89, 595.28});
        shown.document->shouldChangePrintInfo(a4);
        EXPECT_FALSE(shown.document->printInfoFollowsPaperForm());
        // The settings stay the user's when the sheet changes again.
        form->setSheetType(KRVFormItem::A4);
        form->setSheetType(KRVFormItem::A3);
        EXPECT_EQ(shown.document->printInfo().paperSize(), QSizeF(841.89, 595.28));
        drawBorder(shown);
        const std::vector<PrintedPage> pages = printedPages(shown);
        ASSERT_EQ(pages.size(), row.pages.size());
        for (std::size_t index = 0; index < pages.size(); ++index) {
            SCOPED_TRACE(index + 1);
            EXPECT_NEAR(pages[index].size.width(), 841.89, 1);
            EXPECT_NEAR(pages[index].size.height(), 595.28, 1);
            EXPECT_EQ(pages[index].sides, row.pages[index]);
        }
    }
}

// Page Setup's A4 was stored in whole points, 842 × 595: an A2 sheet across, exactly two A4
// pages high, took three pages down and six in all. The user makes the sheet A2, picks A4 in
// Page Setup (two steps down the list from A2) and presses OK.
TEST(NewDocumentPrinting, AnA2SheetPrintsOnFourOfPageSetupsA4Pages)
{
    WindowedDocument shown;
    const std::shared_ptr<KRVFormItem> form = shown.document->generalManager()->formItem();
    form->setSheetType(KRVFormItem::A2);
    shown.controller().runPageLayout();
    pf::PageLayoutDialog* dialog = shown.controller().pageLayoutDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->paperSizeBox().currentText(), QStringLiteral("A2"));
    QTest::keyClick(&dialog->paperSizeBox(), Qt::Key_Down);
    QTest::keyClick(&dialog->paperSizeBox(), Qt::Key_Down);
    ASSERT_EQ(dialog->paperSizeBox().currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(dialog->landscapeButton().isChecked());
    EXPECT_DOUBLE_EQ(dialog->paperWidthField().value(), 297.0);
    EXPECT_DOUBLE_EQ(dialog->paperHeightField().value(), 210.0);
    QTest::mouseClick(&dialog->okButton(), Qt::LeftButton);
    EXPECT_FALSE(shown.document->printInfoFollowsPaperForm());

    drawBorder(shown);
    const std::vector<PrintedPage> pages = printedPages(shown);
    const std::vector<std::set<Side>> sides = {
        {Top, Left}, {Bottom, Left}, {Top, Right}, {Bottom, Right}};
    ASSERT_EQ(pages.size(), sides.size());
    for (std::size_t index = 0; index < pages.size(); ++index) {
        SCOPED_TRACE(index + 1);
        EXPECT_NEAR(pages[index].size.width(), 841.89, 1);
        EXPECT_NEAR(pages[index].size.height(), 595.28, 1);
        EXPECT_EQ(pages[index].sides, sides[index]);
    }
}

// Whether the print settings follow the paper form is kept where they are: taking Page
// Setup's change back gives a document that follows again, a drawing saved while following
// follows when read back, and one whose settings were set keeps them.
TEST(NewDocumentPrinting, FollowingThePaperFormOutlivesUndoAndTheFile)
{
    QTemporaryDir directory;
    pf::PrintInfo a4;
    a4.setPaperSize({595, 842});
    {
        WindowedDocument shown;
        shown.document->shouldChangePrintInfo(a4);
        shown.document->undoManager()->undo();
        EXPECT_TRUE(shown.document->printInfoFollowsPaperForm());
        shown.document->generalManager()->formItem()->setSheetType(KRVFormItem::A3);
        EXPECT_NEAR(shown.document->printInfo().paperSize().width(), 1190.55, 0.01);
        shown.document->undoManager()->redo();
        EXPECT_FALSE(shown.document->printInfoFollowsPaperForm());
        EXPECT_EQ(shown.document->printInfo().paperSize(), QSizeF(595, 842));
    }
    struct Row {
        const char* name;
        QString file;
        QString type;
        bool set;
    } rows[] = {
        {"following, property-list form", "following.vexo", KRVDocument::plistBinaryTypeName(),
         false},
        {"following, keyed form", "following.vebu", KRVDocument::codingTypeName(), false},
        {"set, property-list form", "set.vexo", KRVDocument::plistBinaryTypeName(), true},
        {"set, keyed form", "set.vebu", KRVDocument::codingTypeName(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = directory.filePath(row.file);
        {
            WindowedDocument shown;
            shown.document->generalManager()->formItem()->setSheetType(KRVFormItem::A3);
            if (row.set)
                shown.document->shouldChangePrintInfo(a4);
            QString error;
            ASSERT_TRUE(shown.document->saveToFile(path, row.type, error)) << error.toStdString();
        }
        QString error;
        const std::shared_ptr<KRVDocument> read = openFile(path, row.type, error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(read->printInfoFollowsPaperForm(), !row.set);
        read->generalManager()->formItem()->setSheetType(KRVFormItem::A2);
        EXPECT_NEAR(read->printInfo().paperSize().width(), row.set ? 595 : 1683.78, 0.01);
        read->close();
    }
}

// A new document printed the middle third of its landscape sheet on an upright page: its
// print settings were the default portrait page with margins, not its sheet.
TEST(NewDocumentPrinting, TheWholeLandscapeSheetPrintsOnOneA4PageAcross)
{
    WindowedDocument shown;
    const KRVDrawingView* view = shown.controller().currentView();
    ASSERT_TRUE(view);
    const std::shared_ptr<KRVSectionItem> sheet = view->sectionItem();
    ASSERT_TRUE(sheet);
    const NSRect paper = shown.document->generalManager()->formItem()->paperRectInDisplay();
    // A square of its own colour inside each corner of the sheet, 5 to 25 points in.
    const struct {
        const char* name;
        bool right, top;
        pf::Color colour;
    } corners[] = {
        {"top left", false, true, pf::Color(1, 0, 0)},
        {"top right", true, true, pf::Color(0, 1, 0)},
        {"bottom left", false, false, pf::Color(0, 0, 1)},
        {"bottom right", true, false, pf::Color(1, 0, 1)},
    };
    for (const auto& corner : corners) {
        const double x = corner.right ? paper.origin.x + paper.size.width - 25 : paper.origin.x + 5;
        const double y = corner.top ? paper.origin.y + paper.size.height - 25 : paper.origin.y + 5;
        auto square = std::make_shared<KRVRectangle>();
        square->setRectangle(sheet->convertRectToInnerFromDisplay({{x, y, 0}, {20, 20}}));
        square->setFillColor(corner.colour);
        square->setStrokeColor(corner.colour);
        square->setSectionItem(sheet);
        square->setLayerItem(sheet->generalManager()->layerManager()->currentLayerItem());
        square->makeRealBounds();
        sheet->addShapes({square});
    }

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("printed.pdf"));
    pf::PrintInfo job = shown.document->printInfo();
    job.dictionary().insert(pf::PrintInfo::JobDispositionKey, pf::PrintInfo::SaveJobDisposition);
    job.dictionary().insert(pf::PrintInfo::JobSavingURLKey, path);
    shown.document->shouldChangePrintInfo(job);
    QString error;
    ASSERT_TRUE(shown.controller().printDocument(false, error)) << error.toStdString();

    const QString info = pdfinfo(path);
    EXPECT_EQ(infoLine(info, QStringLiteral("Pages")), "1") << info.toStdString();
    // A4 across, to within the whole points the PDF writer gives a named paper.
    const QRegularExpressionMatch paperSize =
        QRegularExpression(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts \\(A4\\)$"))
            .match(QString::fromStdString(infoLine(info, QStringLiteral("Page size"))));
    ASSERT_TRUE(paperSize.hasMatch()) << info.toStdString();
    EXPECT_NEAR(paperSize.captured(1).toDouble(), 841.89, 1);
    EXPECT_NEAR(paperSize.captured(2).toDouble(), 595.28, 1);
    EXPECT_EQ(infoLine(info, QStringLiteral("Page rot")), "0") << info.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto page = pf::PdfPicture::pictureWithData(file.readAll(), error);
    ASSERT_TRUE(page) << error.toStdString();
    const QSizeF size = page->size();
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.name);
        const double x = corner.right ? size.width() - 15 : 15;
        const double y = corner.top ? 15 : size.height() - 15;
        EXPECT_EQ(tralm::test::pdfPageColourAt(*page, x, y), corner.colour.toQColor());
    }
}

TEST(NewDocumentPrinting, PageSetupShowsTheSheetsA4Across)
{
    WindowedDocument shown;
    shown.controller().runPageLayout();
    pf::PageLayoutDialog* dialog = shown.controller().pageLayoutDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->paperSizeBox().currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(dialog->landscapeButton().isChecked());
    EXPECT_FALSE(dialog->portraitButton().isChecked());
    EXPECT_DOUBLE_EQ(dialog->paperWidthField().value(), 297.0);
    EXPECT_DOUBLE_EQ(dialog->paperHeightField().value(), 210.0);
    EXPECT_DOUBLE_EQ(dialog->scaleField().value(), 100.0);
    for (const auto margin : {pf::PageLayoutDialog::Left, pf::PageLayoutDialog::Right,
                              pf::PageLayoutDialog::Top, pf::PageLayoutDialog::Bottom})
        EXPECT_DOUBLE_EQ(dialog->marginField(margin).value(), 0.0);
    dialog->reject();
}
