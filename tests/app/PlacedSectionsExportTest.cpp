#include "WindowedDocument.h"

#include "app/KRVAppDelegate.h"
#include "exchange/svg/SVGExportSupport.h"
#include "platform/PrintInfo.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The pixels of the picture near enough to the colour.
long pixelsOf(const QImage& picture, QColor colour)
{
    long count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor p = picture.pixelColor(x, y);
            count += std::abs(p.red() - colour.red()) < 40 &&
                     std::abs(p.green() - colour.green()) < 40 &&
                     std::abs(p.blue() - colour.blue()) < 40;
        }
    return count;
}

// The document's paper as it prints (the PDF drawn by pdftoppm) and as its SVG file shows it
// (drawn by rsvg-convert), both on A4 across at one pixel a point. Null pictures, with the
// failure recorded, when either cannot be made.
struct PagePictures {
    QImage printed;
    QImage drawn;
};

PagePictures printedAndSvgPictures(WindowedDocument& shown)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    QString error;
    const std::optional<QByteArray> svg = SVGArchiveManager::archiveToDataInSVGType(
        shown.document->generalManager(), delegate.applicationDefault(), error);
    EXPECT_TRUE(svg) << error.toStdString();
    if (!svg)
        return {};
    EXPECT_TRUE(svgexport::xmllintAccepts(*svg));

    QTemporaryDir directory;
    const QString pdf = directory.filePath(QStringLiteral("sheet.pdf"));
    shown.document->setScriptingPrintInfo(
        {{pf::PrintInfo::JobDispositionKey, pf::PrintInfo::SaveJobDisposition},
         {pf::PrintInfo::JobSavingURLKey, pdf}});
    EXPECT_TRUE(shown.controller().printDocument(false, error)) << error.toStdString();

    const QSize size(842, 595);
    const tralm::test::ProcessResult printed =
        svgexport::runTool(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                            QStringLiteral("-scale-to-x"), QString::number(size.width()),
                            QStringLiteral("-scale-to-y"), QString::number(size.height()), pdf},
                           QByteArray());
    EXPECT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    PagePictures pictures{QImage::fromData(printed.out, "PNG"),
                          svgexport::renderedByRsvg(*svg, size)};
    EXPECT_EQ(pictures.printed.size(), size);
    EXPECT_EQ(pictures.drawn.size(), size);
    return pictures;
}

void useApplicationDefaults()
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    if (delegate.applicationDefault().isEmpty())
        delegate.initAppDefault();
}

} // namespace

// The fault: the SVG file put every section's origin on the paper's centre, unturned, whatever
// place and angle the layout gave it: two sections placed apart came out piled on each other.
// The file is now the sheet as it prints: an outside renderer's picture of it is the picture
// of the printed page.
TEST(PlacedSectionsExport, TheSvgShowsTheSectionsWhereTheLayoutPrintsThem)
{
    useApplicationDefaults();
    WindowedDocument shown;
    const std::shared_ptr<KRVGeneralManager> general = shown.document->generalManager();
    const std::shared_ptr<KRVSectionManager> sections = general->sectionManager();
    const auto layout = sections->layoutSectionItem();
    ASSERT_TRUE(layout);
    const auto left = sections->sectionItemFromName(QStringLiteral("section1"));
    ASSERT_TRUE(left);
    auto right = KRVSectionItem::makeWithSectionManager(sections);
    right->setSectionName(QStringLiteral("turned"));
    sections->addSectionItem(right);
    right->shapeManager()->setUpWithSectionManager(sections);

    // Apart on the A4 sheet across: one 70 mm left of the centre, the other 70 mm right and
    // turned by 30°, at 1:2.
    left->setPositionX(-70);
    left->setTransform();
    right->setPositionX(70);
    right->setAngle(30);
    right->setRatio_x(2);
    right->setRatio_y(2);
    right->setTransform();
    const QColor red(255, 0, 0), blue(0, 0, 255);
    addFilledRectangle(left, {{-40, -20, 0}, {80, 40}}, red);
    addFilledRectangle(right, {{-60, -30, 0}, {120, 60}}, blue);
    shown.tabs().selectTabViewItem(layout->tabViewItem());

    const PagePictures pictures = printedAndSvgPictures(shown);
    const QImage& page = pictures.printed;
    const QImage& drawn = pictures.drawn;
    ASSERT_FALSE(page.isNull() || drawn.isNull());

    // Both sections are on the page, neither hiding the other.
    EXPECT_GT(pixelsOf(page, red), 10000);
    EXPECT_GT(pixelsOf(page, blue), 5000);
    const double share = svgexport::differingShareWithinOnePixel(page, drawn, 48);
    if (share > 0.005) {
        page.save(QStringLiteral("%1/placed-sections-printed.png").arg(TRALM_BINARY_DIR));
        drawn.save(QStringLiteral("%1/placed-sections-svg.png").arg(TRALM_BINARY_DIR));
    }
    EXPECT_LE(share, 0.005) << "pictures kept in the build folder";
}

// The fault: the SVG file stacked the layout's own shapes lowest and each sheet over the
// sheets before it, the other way round from the printed page, where the later sheet lies
// lowest and the layout's own shapes over every sheet. Where they overlap, both pictures show
// the same colour.
TEST(PlacedSectionsExport, OverlapsShowTheSameColourInTheSvgAsOnThePrintedPage)
{
    useApplicationDefaults();
    WindowedDocument shown;
    const std::shared_ptr<KRVSectionManager> sections =
        shown.document->generalManager()->sectionManager();
    const auto layout = sections->layoutSectionItem();
    const auto first = sections->sectionItemFromName(QStringLiteral("section1"));
    ASSERT_TRUE(layout && first);
    auto second = KRVSectionItem::makeWithSectionManager(sections);
    second->setSectionName(QStringLiteral("section2"));
    second->setOriginPoint(first->originPoint());
    second->setTransform();
    sections->addSectionItem(second);
    second->shapeManager()->setUpWithSectionManager(sections);

    // Millimetres about the paper's centre, y up: a red sheet rectangle, a blue one of the
    // later sheet across its lower right corner, and a green band of the layout's own through
    // both.
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 160, 0);
    addFilledRectangle(first, {{-60, -20, 0}, {60, 40}}, red);
    addFilledRectangle(second, {{-20, -40, 0}, {60, 40}}, blue);
    addFilledRectangle(layout, {{-30, -60, 0}, {20, 120}}, green);
    shown.tabs().selectTabViewItem(first->tabViewItem());

    const PagePictures pictures = printedAndSvgPictures(shown);
    ASSERT_FALSE(pictures.printed.isNull() || pictures.drawn.isNull());
    const struct {
        const char* name;
        double x, y;
        QColor colour;
    } rows[] = {
        {"the first sheet alone", -50, 10, red},
        {"the later sheet alone", 30, -30, blue},
        {"the first sheet over the later one", -5, -10, red},
        {"the layout over the first sheet", -20, 10, green},
        {"the layout over the later sheet", -15, -30, green},
        {"the layout over both sheets", -15, -10, green},
    };
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    };
    const double pointsPerMillimetre = 72 / 25.4;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint at(int(std::lround(421 + row.x * pointsPerMillimetre)),
                        int(std::lround(297.5 - row.y * pointsPerMillimetre)));
        const QColor printed = pictures.printed.pixelColor(at);
        const QColor drawn = pictures.drawn.pixelColor(at);
        EXPECT_TRUE(near(printed, row.colour)) << printed.name().toStdString();
        EXPECT_TRUE(near(drawn, printed)) << drawn.name().toStdString();
    }
}
