// A pattern hatch laid from a negative origin, drawn in the window and printed to PDF: its
// bricks fill the shape to its edges, as those of the same lattice laid from the origin a step
// on do.

#include "ShownDrawing.h"

#include "exchange/svg/SVGExportSupport.h"
#include "platform/PrintInfo.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerManager.h"
#include "view/KRVClipView.h"
#include "view/KRVScrollView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// The rectangle the user hatched, in the sheet's millimetres.
const KRVRect hatched{{0, 0, 0}, {700, 600}};
const QColor patternRed(230, 0, 0);

bool isPatternRed(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 120 && qBlue(p) < 120;
}

// The share of the pixels of the box that show the pattern's colour.
double redShare(const QImage& picture, const QRectF& box)
{
    const QRect pixels = box.toAlignedRect().intersected(picture.rect());
    long red = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            red += isPatternRed(picture.pixel(x, y));
    return pixels.isEmpty() ? 0 : double(red) / (double(pixels.width()) * pixels.height());
}

// A new drawing on a 1:20 sheet holding the rectangle, hatched with the brick symbol laid every
// 90 × 70 mm at half its size from the origin, shown in its window fitted to the rectangle.
struct HatchedRectangle : ShownDrawing {
    explicit HatchedRectangle(NSPoint origin)
    {
        window().resize(1000, 800);
        section->setScriptingScale(20);
        const auto general = document->generalManager();
        auto hatch = KRVHatchItem::make();
        hatch->setHatchName(QStringLiteral("bricks"));
        general->hatchManager()->addHatchItem(hatch);
        hatch->setHatchKind(1);
        hatch->setSymbolName(QStringLiteral("tralm_hatch_style_3_symbol"));
        hatch->setXStep(90);
        hatch->setYStep(70);
        hatch->setMarkerXScale(0.5);
        hatch->setMarkerYScale(0.5);
        hatch->setPatternColor(pf::Color(patternRed.redF(), patternRed.greenF(), 0));
        hatch->setPatternOrigin(origin);
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle(hatched);
        shape->setStrokeColor(pf::Color::blackColor());
        shape->setHatchItem(hatch);
        shape->setDrawsHatch(true);
        shape->setSectionItem(section);
        shape->setLayerItem(general->layerManager()->currentLayerItem());
        shape->makeRealBounds();
        section->addShapes({shape});
        QCoreApplication::processEvents();
        view().vsibleRectFitToRect(section->convertRectToDisplayFromInner(
            {{hatched.origin.x - 50, hatched.origin.y - 50, 0},
             {hatched.size.width + 100, hatched.size.height + 100}}));
    }

    // The view's pixel of a point of the sheet.
    QPointF pixelOf(KRVPoint inner)
    {
        return view().scrollView()->clipView().viewportPointFromView(
            section->convertPointToDisplayFromInner(inner));
    }
    QRectF pixelsOf(const KRVRect& r)
    {
        return QRectF(pixelOf({r.origin.x, r.origin.y + r.size.height, 0}),
                      pixelOf({r.origin.x + r.size.width, r.origin.y, 0}))
            .normalized();
    }

    QImage onScreen()
    {
        QImage picture(view().size(), QImage::Format_ARGB32_Premultiplied);
        view().setNeedsDisplay();
        view().render(&picture, QPoint(), QRegion(view().rect()), QWidget::RenderFlags());
        return picture;
    }

    // The printed page as pdftoppm draws it, 300 dots an inch; null, with the failure
    // recorded, where it cannot be made.
    QImage onPaper()
    {
        KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
        if (delegate.applicationDefault().isEmpty())
            delegate.initAppDefault();
        QTemporaryDir directory;
        const QString pdf = directory.filePath(QStringLiteral("bricks.pdf"));
        document->setScriptingPrintInfo(
            {{pf::PrintInfo::JobDispositionKey, pf::PrintInfo::SaveJobDisposition},
             {pf::PrintInfo::JobSavingURLKey, pdf}});
        QString error;
        EXPECT_TRUE(controller().printDocument(false, error)) << error.toStdString();
        const tralm::test::ProcessResult drawn =
            svgexport::runTool(QStringLiteral("pdftoppm"),
                               {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                QStringLiteral("-r"), QStringLiteral("300"), pdf},
                               QByteArray());
        EXPECT_EQ(drawn.exitCode, 0) << drawn.err.toStdString();
        return QImage::fromData(drawn.out, "PNG");
    }
};

// The box of the rectangle's black outline on the page.
std::optional<QRect> outlineOn(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (qRed(line[x]) < 80 && qGreen(line[x]) < 80 && qBlue(line[x]) < 80)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box.isEmpty() ? std::nullopt : std::optional<QRect>(box);
}

// The bands of the rectangle along its left and bottom edges, 20 mm deep, and its middle, in
// the pixels (y down) of a picture whose box of the rectangle is given.
struct Bands {
    QRectF left, bottom, middle;
};

Bands bandsOf(const QRectF& box)
{
    const double across = box.width() * 20 / hatched.size.width;
    const double up = box.height() * 20 / hatched.size.height;
    // A pixel or two in from the outline.
    const QRectF inside = box.adjusted(3, 3, -3, -3);
    return {QRectF(inside.left(), inside.top(), across - 3, inside.height()),
            QRectF(inside.left(), inside.bottom() - up + 3, inside.width(), up - 3),
            QRectF(box.center() - QPointF(box.width() / 8, box.height() / 8),
                   QSizeF(box.width() / 4, box.height() / 4))};
}

} // namespace

// The fault: a negative origin moved the lattice's first copies into the shape, leaving a strip
// 27.5 mm wide along its left edge without copies, on screen and on paper, where the origin a
// step on, (52.5, 46.7), lays the same lattice. And for either origin the band along the bottom
// edge showed only parts of bricks: a brick reaches past its cell, and the row below the
// shape's, whose bricks reach into it, was not laid.
TEST(PatternHatchOrigin, ANegativeOriginFillsTheShapeToItsEdgesOnScreenAndOnPaper)
{
    // The pattern's share of the pixels of each band, on screen and on paper, for each origin.
    std::vector<std::array<double, 6>> shares;
    for (NSPoint origin : {NSPoint{-37.5, -23.3}, NSPoint{52.5, 46.7}}) {
        SCOPED_TRACE(testing::Message() << "origin " << origin.x << ", " << origin.y);
        HatchedRectangle shown(origin);
        const QImage screen = shown.onScreen();
        const QImage paper = shown.onPaper();
        ASSERT_FALSE(paper.isNull());
        const std::optional<QRect> outline = outlineOn(paper);
        ASSERT_TRUE(outline);
        std::array<double, 6> measured{};
        std::size_t next = 0;
        for (const auto& [where, picture, box] :
             {std::tuple("on screen", screen, shown.pixelsOf(hatched)),
              std::tuple("on paper", paper, QRectF(*outline))}) {
            SCOPED_TRACE(where);
            const Bands bands = bandsOf(box);
            const double middle = redShare(picture, bands.middle);
            const double left = redShare(picture, bands.left);
            const double bottom = redShare(picture, bands.bottom);
            ASSERT_GT(middle, 0.02);
            // The bricks cover the bands along the edges about as densely as the middle.
            EXPECT_GT(left, 0.7 * middle);
            EXPECT_GT(bottom, 0.7 * middle);
            measured[next++] = middle;
            measured[next++] = left;
            measured[next++] = bottom;
        }
        shares.push_back(measured);
    }
    // The same lattice draws the same bricks.
    ASSERT_EQ(shares.size(), 2U);
    for (std::size_t i = 0; i < shares[0].size(); ++i)
        EXPECT_NEAR(shares[0][i], shares[1][i], 0.05 * shares[1][i]) << "band " << i;
}
