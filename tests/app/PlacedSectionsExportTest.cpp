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

} // namespace

// The fault: the SVG file put every section's origin on the paper's centre, unturned, whatever
// place and angle the layout gave it: two sections placed apart came out piled on each other.
// The file is now the sheet as it prints: an outside renderer's picture of it is the picture
// of the printed page.
TEST(PlacedSectionsExport, TheSvgShowsTheSectionsWhereTheLayoutPrintsThem)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    if (delegate.applicationDefault().isEmpty())
        delegate.initAppDefault();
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

    QString error;
    const std::optional<QByteArray> svg =
        SVGArchiveManager::archiveToDataInSVGType(general, delegate.applicationDefault(), error);
    ASSERT_TRUE(svg) << error.toStdString();
    ASSERT_TRUE(svgexport::xmllintAccepts(*svg));

    QTemporaryDir directory;
    const QString pdf = directory.filePath(QStringLiteral("sheet.pdf"));
    shown.document->setScriptingPrintInfo(
        {{pf::PrintInfo::JobDispositionKey, pf::PrintInfo::SaveJobDisposition},
         {pf::PrintInfo::JobSavingURLKey, pdf}});
    ASSERT_TRUE(shown.controller().printDocument(false, error)) << error.toStdString();

    const QSize size(842, 595);
    const tralm::test::ProcessResult printed =
        svgexport::runTool(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                            QStringLiteral("-scale-to-x"), QString::number(size.width()),
                            QStringLiteral("-scale-to-y"), QString::number(size.height()), pdf},
                           QByteArray());
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QImage page = QImage::fromData(printed.out, "PNG");
    ASSERT_EQ(page.size(), size);
    const QImage drawn = svgexport::renderedByRsvg(*svg, size);
    ASSERT_EQ(drawn.size(), size);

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
