#include "CountingShape.h"

#include "../resources/SectionFixtures.h"
#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"
#include "platform/PdfPicture.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVLineWidthItem.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingDevice.h"
#include "support/TestSupport.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVPDFDataView.h"
#include "view/KRVRenderingView.h"
#include "view/KRVTabViewItem.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A document with its window controller and a form of 2 pages across and 3 down, each page
// 300 × 200 points, on a sheet 200 mm square that they cover.
struct PrintedDocument : SectionDocument {
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    KRVDrawWindowController* window = nullptr;

    PrintedDocument()
    {
        form->setSheetType(KRVFormItem::UserSize);
        form->setPaperWidth(200);
        form->setPaperHeight(200);
        general->setFormItem(form);
        form->setGeneral(general);
        form->setNumOfWidth(2);
        form->setNumOfHeight(3);
        form->setPrintRect({{16084, 16084}, {600, 600}});
        document->makeWindowControllers();
        window = document->drawWindowController();
        general->setDrawWindowController(window);
    }
    ~PrintedDocument() { general->setDrawWindowController(nullptr); }

    void show(const std::shared_ptr<KRVSectionItem>& shown)
    {
        window->sectionTabView().addTabViewItem(shown->tabViewItem());
        window->sectionTabView().selectTabViewItem(shown->tabViewItem());
    }
};

// The pages of a PDF file as the PDF renderer reads them back; none when it cannot.
std::vector<std::unique_ptr<pf::PdfPicture>> pdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = file.readAll();
    std::vector<std::unique_ptr<pf::PdfPicture>> pages;
    QString error;
    int count = 1;
    for (int page = 0; page < count; ++page) {
        auto picture = pf::PdfPicture::pictureWithData(pdf, error, page);
        if (!picture)
            return {};
        count = picture->pageCount();
        pages.push_back(std::move(picture));
    }
    return pages;
}

// A printer that writes a PDF file, set to a paper the print settings do not have.
struct PdfPrinter {
    QTemporaryDir directory;
    QString path = directory.filePath(QStringLiteral("print.pdf"));
    QPrinter printer{QPrinter::HighResolution};

    PdfPrinter()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                          QMarginsF(5, 5, 5, 5)));
    }
};

const QColor pageColors[] = {Qt::red, Qt::green, Qt::blue, Qt::magenta};

// Fills every page's rect with a colour of its own, in page order.
void colourEveryPage(PrintedDocument& printed, const KRVRenderingView& view)
{
    const auto layers = printed.addLayers({QStringLiteral("0")});
    const NSPoint corner = printed.form->printRect().origin;
    long first = 0, count = 0;
    view.knowsPageRange(first, count);
    for (long page = first; page < first + count; ++page) {
        const NSRect r = view.rectForPage(page);
        const KRVRect inner = printed.section->convertRectToInnerFromDisplay(
            {{r.origin.x + corner.x, r.origin.y + corner.y, 0}, {r.size.width, r.size.height}});
        const auto shape = CountingShape::make(inner, layers[0]);
        shape->color = pageColors[(page - first) % std::size(pageColors)];
        shape->setSectionItem(printed.section);
        printed.section->shapeManager()->addShape(shape);
    }
    printed.show(printed.section);
}

using tralm::test::pdfPageColourAt;

} // namespace

TEST(RenderingView, PagesGoDownOrAcrossFromTheTopLeft)
{
    PrintedDocument printed;
    KRVRenderingView view({{0, 0}, {100, 100}}, printed.document);
    long first = 0, count = 0;
    EXPECT_TRUE(view.knowsPageRange(first, count));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(count, 6);
    struct Row {
        const char* name;
        long order;
        long page;
        NSRect rect;
    } rows[] = {
        {"page 1 down first is the top left", 0, 1, {{0, 400}, {300, 200}}},
        {"page 2 down first is the left column's second", 0, 2, {{0, 200}, {300, 200}}},
        {"page 4 down first heads the right column", 0, 4, {{300, 400}, {300, 200}}},
        {"page 1 across first is the top left", 1, 1, {{0, 400}, {300, 200}}},
        {"page 2 across first is the top row's second", 1, 2, {{300, 400}, {300, 200}}},
        {"page 6 across first is the bottom right", 1, 6, {{300, 0}, {300, 200}}},
        {"page 0 is no page", 0, 0, {}},
        {"page 7 is no page", 1, 7, {}},
        {"a negative page is no page", 0, -3, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        printed.form->setPrintOrder(row.order);
        EXPECT_EQ(view.rectForPage(row.page), row.rect);
    }
}

// The fault: a sheet larger than the form's pages printed their part of it, its middle, and
// nothing of the rest. More pages of the same size cover it, centred on it as the form's are.
TEST(RenderingView, ASheetLargerThanThePagesIsPrintedOnAsManyPagesAsItTakes)
{
    struct Row {
        const char* name;
        long sheetType, orient;
        long across, down;
        long pagesAcross, pagesDown;
    } rows[] = {
        {"the pages cover the sheet", KRVFormItem::UserSize, 1, 2, 3, 2, 3},
        {"A4 across, one page wider", KRVFormItem::A4, 1, 2, 3, 3, 3},
        {"A3 across, two pages wider and two higher", KRVFormItem::A3, 1, 2, 3, 4, 5},
        {"A3 upright, one page wider and three higher", KRVFormItem::A3, 0, 2, 3, 3, 6},
        {"one page of A0 upright", KRVFormItem::A0, 0, 1, 1, 8, 17},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PrintedDocument printed;
        printed.form->setSheetType(row.sheetType);
        printed.form->setOrient(row.orient);
        printed.form->setNumOfWidth(row.across);
        printed.form->setNumOfHeight(row.down);
        printed.form->setPrintRect({{16384 - 150.0 * row.across, 16384 - 100.0 * row.down},
                                    {300.0 * row.across, 200.0 * row.down}});
        KRVRenderingView view({{0, 0}, {100, 100}}, printed.document);
        long first = 0, count = 0;
        view.knowsPageRange(first, count);
        EXPECT_EQ(count, row.pagesAcross * row.pagesDown);
        const KRVRenderingView::PageGrid grid = view.pageGrid();
        EXPECT_EQ(grid.across, row.pagesAcross);
        EXPECT_EQ(grid.down, row.pagesDown);
        // Every page the form's size, the pages around the sheet's centre and over all of it.
        const NSRect paper = printed.form->paperRectInDisplay();
        EXPECT_NEAR(grid.area.origin.x + grid.area.size.width / 2, 16384, 1e-6);
        EXPECT_NEAR(grid.area.origin.y + grid.area.size.height / 2, 16384, 1e-6);
        EXPECT_LE(grid.area.origin.x, paper.origin.x);
        EXPECT_LE(grid.area.origin.y, paper.origin.y);
        EXPECT_GE(grid.area.size.width, paper.size.width);
        EXPECT_GE(grid.area.size.height, paper.size.height);
        for (long page = first; page < first + count; ++page) {
            const NSRect r = view.rectForPage(page);
            EXPECT_DOUBLE_EQ(r.size.width, 300);
            EXPECT_DOUBLE_EQ(r.size.height, 200);
        }
        // The last page down the last column is the bottom right one.
        printed.form->setPrintOrder(0);
        EXPECT_EQ(view.rectForPage(count),
                  (NSRect{{300.0 * double(row.pagesAcross - 1), 0}, {300, 200}}));
    }
}

TEST(RenderingView, NoPageAcrossOrDownMeansNothingToPrint)
{
    for (const auto& [across, down] : {std::pair{0L, 3L}, std::pair{2L, 0L}, std::pair{-1L, -1L}}) {
        SCOPED_TRACE(across);
        PrintedDocument printed;
        printed.form->setNumOfWidth(across);
        printed.form->setNumOfHeight(down);
        KRVRenderingView view({{0, 0}, {100, 100}}, printed.document);
        long first = 0, count = -1;
        view.knowsPageRange(first, count);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(view.rectForPage(1), NSRect());
        QPrinter printer;
        QString error;
        EXPECT_FALSE(view.printWithPrinter(printer, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(RenderingView, PrintingTheLayoutDrawsEveryPageAndRestoresEveryOrigin)
{
    PrintedDocument printed;
    const auto layers = printed.addLayers({QStringLiteral("0")});
    const auto layout = KRVLayoutSectionItem::makeWithSectionManager(printed.sections);
    layout->setSectionName(QStringLiteral("layout"));
    printed.sections->addSectionItem(layout);
    const auto other = KRVSectionItem::makeWithSectionManager(printed.sections);
    printed.sections->addSectionItem(other);
    other->setOriginPoint({1234, 5678});
    other->setTransform();
    printed.section->setOriginPoint({10, 20});
    printed.section->setTransform();
    const NSPoint layoutOrigin = layout->originPoint();
    printed.show(layout);

    std::vector<CountingShape::Drawing> log;
    const auto shape = CountingShape::make({{-100, -100, 0}, {200, 200}}, layers[0], &log);
    shape->setSectionItem(printed.section);
    printed.section->shapeManager()->addShape(shape);

    QTemporaryDir directory;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(directory.filePath(QStringLiteral("print.pdf")));
    KRVRenderingView view({{0, 0}, {600, 600}}, printed.document);
    QString error;
    ASSERT_TRUE(view.printWithPrinter(printer, error)) << error.toStdString();

    EXPECT_EQ(layout->originPoint(), layoutOrigin);
    EXPECT_EQ(other->originPoint(), (NSPoint{1234, 5678}));
    EXPECT_EQ(printed.section->originPoint(), (NSPoint{10, 20}));
    EXPECT_FALSE(log.empty()) << "the placed section is drawn";
    EXPECT_EQ(pdfPages(directory.filePath(QStringLiteral("print.pdf"))).size(), 6u);
}

// The fault: a print drew the sheet of the tab the window showed, alone; a drawing opened
// from a file shows a sheet's tab, so a script's print of it left out the layout's own shapes
// and every other sheet. The paper is the layout sheet, whatever tab is shown, and it stacks
// the sheets from the last to the first under the layout's own shapes.
TEST(RenderingView, APrintIsTheLayoutSheetWhicheverTabTheWindowShows)
{
    PrintedDocument printed;
    printed.form->setNumOfWidth(1);
    printed.form->setNumOfHeight(1);
    const auto layers = printed.addLayers({QStringLiteral("0")});
    const auto layout = KRVLayoutSectionItem::makeWithSectionManager(printed.sections);
    layout->setSectionName(QStringLiteral("layout"));
    printed.sections->insertSectionItem(layout, 0);
    const auto second = KRVSectionItem::makeWithSectionManager(printed.sections);
    printed.sections->addSectionItem(second);
    for (const auto& section : {layout, printed.section, second}) {
        section->shapeManager()->setUpWithSectionManager(printed.sections);
        printed.window->sectionTabView().addTabViewItem(section->tabViewItem());
    }
    std::vector<CountingShape::Drawing> log;
    std::map<const CountingShape*, const char*> names;
    for (const auto& [section, name] :
         {std::pair{layout, "layout"}, std::pair{printed.section, "first sheet"},
          std::pair{second, "second sheet"}}) {
        const auto shape = CountingShape::make({{-50, -50, 0}, {100, 100}}, layers[0], &log);
        shape->setSectionItem(section);
        section->shapeManager()->addShape(shape);
        names[shape.get()] = name;
    }
    const std::vector<std::string> stacked{"second sheet", "first sheet", "layout"};
    for (const auto& [shown, name] :
         {std::pair{layout, "the layout"}, std::pair{printed.section, "the first sheet"},
          std::pair{second, "the second sheet"}}) {
        SCOPED_TRACE(name);
        printed.window->sectionTabView().selectTabViewItem(shown->tabViewItem());
        log.clear();
        PdfPrinter pdf;
        pdf.printer.setPrintRange(QPrinter::PageRange);
        pdf.printer.setFromTo(1, 1);
        KRVRenderingView view({{0, 0}, {600, 600}}, printed.document);
        QString error;
        ASSERT_TRUE(view.printWithPrinter(pdf.printer, error)) << error.toStdString();
        std::vector<std::string> drawn;
        for (const CountingShape::Drawing& drawing : log)
            drawn.emplace_back(names[drawing.shape]);
        EXPECT_EQ(drawn, stacked);
    }
}

// The fault: a print to a PDF file that could not be written whole answered success, left the
// file cut off and the file that was there lost. The old file stays as it was, nothing is left
// beside it, and the error says why in the system's words.
TEST(RenderingView, APdfFileThatCannotBeWrittenLeavesTheFileThereAndSaysWhy)
{
    const struct {
        const char* name;
        rlim_t limit;
        const char* folder;
        int cause;
    } rows[] = {
        {"the disk fills up part way", 1024, "", EFBIG},
        {"the disk is full before the first byte", 0, "", EFBIG},
        {"the folder is gone", RLIM_INFINITY, "gone/", ENOENT},
    };
    PrintedDocument printed;
    KRVRenderingView view({{0, 0}, {100, 100}}, printed.document);
    colourEveryPage(printed, view);
    const QByteArray old("%PDF-1.4 an earlier print");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PdfPrinter pdf;
        {
            QFile file(pdf.path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        pdf.printer.setOutputFileName(
            pdf.directory.filePath(QLatin1String(row.folder) + QStringLiteral("print.pdf")));
        QString error;
        {
            const tralm::test::FileSizeLimit limit(row.limit);
            EXPECT_FALSE(view.printWithPrinter(pdf.printer, error));
        }
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(row.cause))))
            << error.toStdString();
        QFile file(pdf.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
        EXPECT_EQ(QDir(pdf.directory.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"print.pdf"});
    }
}

// The PDF file goes through the printer's own engine, so the choices of the print dialog hold
// for it as for a printer.
TEST(RenderingView, APdfFileKeepsTheGrayscaleOfThePrintDialog)
{
    PrintedDocument printed;
    KRVRenderingView view({{0, 0}, {100, 100}}, printed.document);
    colourEveryPage(printed, view);
    PdfPrinter pdf;
    pdf.printer.setColorMode(QPrinter::GrayScale);
    QString error;
    ASSERT_TRUE(view.printWithPrinter(pdf.printer, error)) << error.toStdString();
    const auto pages = pdfPages(pdf.path);
    ASSERT_FALSE(pages.empty());
    const QColor red = pdfPageColourAt(*pages.front(), 75, 93);
    EXPECT_EQ(red.red(), red.green()) << "red printed in grey";
    EXPECT_EQ(red.green(), red.blue()) << "red printed in grey";
    EXPECT_LT(red.red(), 255) << "red printed as ink, not left out";
}

TEST(RenderingView, EveryPageFillsAPaperOfThePrintSettingsWhateverThePrinterHad)
{
    struct Row {
        const char* name;
        QSizeF paper;
        double scale;
        long across, down, order;
    } rows[] = {
        {"one A3 page across", {1190.55, 841.89}, 1, 1, 1, 0},
        {"A4 upright, three across", {595, 842}, 1, 3, 1, 0},
        {"A4 across, two by two down first", {842, 595}, 1, 2, 2, 0},
        {"A4 across, two by two across first", {842, 595}, 1, 2, 2, 1},
        {"A4 upright at half size", {595, 842}, 0.5, 1, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PrintedDocument printed;
        pf::PrintInfo settings;
        settings.setPaperSize(row.paper);
        settings.setScalingFactor(row.scale);
        printed.document->shouldChangePrintInfo(settings);
        printed.form->setNumOfWidth(row.across);
        printed.form->setNumOfHeight(row.down);
        printed.form->setPrintOrder(row.order);
        KRVRenderingView view({{0, 0}, {100, 100}}, printed.document);
        colourEveryPage(printed, view);

        PdfPrinter pdf;
        QString error;
        ASSERT_TRUE(view.printWithPrinter(pdf.printer, error)) << error.toStdString();
        const auto pages = pdfPages(pdf.path);
        ASSERT_EQ(long(pages.size()), row.across * row.down);
        for (std::size_t index = 0; index < pages.size(); ++index) {
            SCOPED_TRACE(index);
            const pf::PdfPicture& page = *pages[index];
            EXPECT_NEAR(page.size().width(), row.paper.width(), 1);
            EXPECT_NEAR(page.size().height(), row.paper.height(), 1);
            // The page's rect fills the paper inside the margins (72 left and right, 90 top
            // and bottom), in its own colour: the pages come in page order.
            const double right = page.size().width() - 72, bottom = page.size().height() - 90;
            for (const QPointF inside : {QPointF(75, 93), QPointF(right - 3, bottom - 3),
                                         QPointF(page.size().width() / 2, 93)})
                EXPECT_EQ(pdfPageColourAt(page, inside.x(), inside.y()), pageColors[index]);
            for (const QPointF outside : {QPointF(69, 93), QPointF(75, 87),
                                          QPointF(right + 3, bottom - 3), QPointF(75, bottom + 3)})
                EXPECT_EQ(pdfPageColourAt(page, outside.x(), outside.y()).alpha(), 0);
        }
    }
}

TEST(RenderingView, OnlyThePagesChosenArePrinted)
{
    PrintedDocument printed;
    printed.document->shouldChangePrintInfo(pf::PrintInfo());
    printed.form->setNumOfWidth(2);
    printed.form->setNumOfHeight(2);
    KRVRenderingView view({{0, 0}, {100, 100}}, printed.document);
    colourEveryPage(printed, view);
    struct Row {
        const char* name;
        int from, to;
        std::vector<QColor> printed;
    } rows[] = {
        {"pages 2 and 3", 2, 3, {pageColors[1], pageColors[2]}},
        {"a range past the last page ends there", 4, 9, {pageColors[3]}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PdfPrinter pdf;
        pdf.printer.setPrintRange(QPrinter::PageRange);
        pdf.printer.setFromTo(row.from, row.to);
        QString error;
        ASSERT_TRUE(view.printWithPrinter(pdf.printer, error)) << error.toStdString();
        const auto pages = pdfPages(pdf.path);
        ASSERT_EQ(pages.size(), row.printed.size());
        for (std::size_t index = 0; index < pages.size(); ++index)
            EXPECT_EQ(pdfPageColourAt(*pages[index], 100, 100), row.printed[index]);
    }
    PdfPrinter pdf;
    pdf.printer.setPrintRange(QPrinter::PageRange);
    pdf.printer.setFromTo(5, 6);
    QString error;
    EXPECT_FALSE(view.printWithPrinter(pdf.printer, error));
    EXPECT_TRUE(error.contains(QLatin1String("no page"))) << error.toStdString();
}

TEST(RenderingView, PrintSettingsWithoutRoomOnThePaperPrintNothing)
{
    const struct {
        const char* name;
        QSizeF paper;
        double left;
    } rows[] = {
        {"margins wider than the paper", {595, 842}, 600},
        {"a negative margin", {595, 842}, -10},
        {"a paper without area", {0, 0}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PrintedDocument printed;
        pf::PrintInfo settings;
        settings.setPaperSize(row.paper);
        settings.setLeftMargin(row.left);
        settings.setRightMargin(0);
        printed.document->shouldChangePrintInfo(settings);
        KRVRenderingView view({{0, 0}, {100, 100}}, printed.document);
        PdfPrinter pdf;
        QString error;
        EXPECT_FALSE(view.printWithPrinter(pdf.printer, error));
        EXPECT_TRUE(error.contains(QLatin1String("no room"))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(pdf.path));
    }
}

TEST(RenderingView, ThePreviewsLongerSideIs1200Pixels)
{
    SectionDocument doc;
    const auto layout = KRVLayoutSectionItem::makeWithSectionManager(doc.sections);
    struct Row {
        const char* name;
        NSSize paper;
        QSize pixels;
    } rows[] = {
        {"A4 across, products truncated", {841.89, 595.28}, {1200, 848}},
        {"A4 upright", {595.28, 841.89}, {848, 1200}},
        {"a square", {100, 100}, {1200, 1200}},
    };
    KRVRenderingView view({{0, 0}, {100, 100}}, doc.document);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const QByteArray tiff =
            view.bitmapImageRepWithSectionItem(layout, {{16000, 16000}, row.paper}, error);
        ASSERT_FALSE(tiff.isEmpty()) << error.toStdString();
        EXPECT_EQ(QImage::fromData(tiff, "TIFF").size(), row.pixels);
    }
    for (const NSSize paper : {NSSize{0, 0}, NSSize{841.89, 0}, NSSize{-5, 10}}) {
        SCOPED_TRACE(paper.width);
        QString error;
        EXPECT_TRUE(view.bitmapImageRepWithSectionItem(layout, {{0, 0}, paper}, error).isEmpty());
        EXPECT_TRUE(error.isEmpty()) << "no preview is no error";
    }
}

TEST(PDFDataView, DrawsItsShapesInOrderThroughOneTransform)
{
    std::vector<CountingShape::Drawing> log;
    const auto first = CountingShape::make({{0, 0, 0}, {10, 10}}, nullptr, &log);
    const auto second = CountingShape::make({{50, 50, 0}, {10, 10}}, nullptr, &log);
    KRVPDFDataView view({{0, 0}, {100, 80}});
    view.setShapes({second, first});
    pf::AffineTransform transform;
    transform.translateXBy(5, 7);
    view.setTransform(transform);
    QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
    {
        pf::GraphicsContext::Scope scope(image);
        const QTransform base = scope.context().painter().transform();
        view.drawRect({{90, 90}, {1, 1}});
        ASSERT_EQ(log.size(), 2u) << "whatever the rect";
        EXPECT_EQ(log[0].shape, second.get());
        EXPECT_EQ(log[1].shape, first.get());
        for (const auto& drawing : log)
            EXPECT_EQ(drawing.transform, QTransform::fromTranslate(5, 7) * base);
    }
}

TEST(PDFDataView, WritesPDFAndNoEPS)
{
    const auto shape = CountingShape::make({{0, 0, 0}, {10, 10}}, nullptr);
    KRVPDFDataView view({{20, 30}, {100, 80}});
    view.setShapes({shape});
    QString error;
    const QByteArray pdf = view.dataOfType(QStringLiteral("PDF"), error);
    EXPECT_TRUE(pdf.startsWith("%PDF")) << error.toStdString();
    EXPECT_EQ(shape->draws, 1);
    for (const char* type : {"EPS", "TIFF"}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(view.dataOfType(QString::fromLatin1(type), error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}

// Paper is no screen: a print keeps every line at its true width, however thin it comes out
// on the printer, and draws every shape by its outline, however small.
TEST(RenderingView, PrintingKeepsExactLineWidthsAndEveryShape)
{
    PrintedDocument printed;
    const auto layers = printed.addLayers({QStringLiteral("0")});
    printed.show(printed.section);
    // Lines far thinner than a dot of this 72 dpi printer.
    const auto width = std::make_shared<KRVLineWidthItem>();
    width->setLineWidth(0.005);
    const NSPoint origin = printed.section->convertPointToDisplayFromInner({0, 0, 0});
    printed.form->setNumOfWidth(1);
    printed.form->setNumOfHeight(1);
    printed.form->setPrintRect({{origin.x - 100, origin.y - 100}, {600, 600}});
    for (const KRVRect r : {KRVRect{{0, 0, 0}, {50, 30}}, KRVRect{{60, 10, 0}, {0.05, 0.05}},
                            KRVRect{{10, 40, 0}, {80, 0}}}) {
        const auto shape = RectShape::make(r, layers[0]);
        shape->setSectionItem(printed.section);
        shape->setLineWidthItem(width);
        printed.section->shapeManager()->addShape(shape);
    }

    KRVRenderingView view({{0, 0}, {600, 600}}, printed.document);
    RecordingDevice printer(QInternal::Printer, {600, 600});
    QPainter painter(&printer);
    const NSRect page = view.rectForPage(1);
    // As the print does: the view's points to the printer's dots, y turned down.
    painter.setTransform(QTransform(1, 0, 0, -1, -page.origin.x, page.origin.y + page.size.height));
    {
        pf::GraphicsContext::Scope scope(painter, false);
        view.drawRect(page);
    }
    painter.end();

    const double thin = double(0.005f) * 72 / 25.4; // in dots
    int strokes = 0;
    for (const RecordingDevice::Painted& painted : printer.painted()) {
        EXPECT_EQ(painted.kind, RecordingDevice::Painted::Path) << "no shape drawn as a box";
        if (!painted.strokes())
            continue;
        ++strokes;
        EXPECT_FALSE(painted.pen.isCosmetic());
        EXPECT_NEAR(painted.deviceWidth(), thin, thin * 1e-6);
    }
    EXPECT_EQ(strokes, 3);
}
