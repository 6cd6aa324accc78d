#include "SnapTestSupport.h"

#include "platform/GraphicsContext.h"

#include <QImage>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

using namespace snaptest;

const QColor paintedMagenta(255, 0, 255);
const QColor paintedWhite(Qt::white);

// Paints the mark into a white image whose centre (60, 60) is the display point of `centre`,
// without antialiasing, so that every pixel is either the mark's colour or untouched.
QImage paintMarkAround(SnapDocument& d, KRVPoint centre)
{
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const NSPoint c = d.section->convertPointToDisplayFromInner(centre);
    {
        pf::GraphicsContext::Scope scope(image);
        scope.context().setShouldAntialias(false);
        scope.context().concat(QTransform::fromTranslate(60 - c.x, 60 - c.y));
        d.mark().drawRect(scope.context(), {{0, 0}, {1e6, 1e6}}, d.view);
    }
    return image;
}

// The image is y-up: user y maps to the row counted from the bottom.
QColor pixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, image.height() - 1 - y);
}

} // namespace

// At zoom 1 a mark is a 12-point square from 54 to 66 around the centre, stroked 2 wide.
TEST(SnapMarkPainting, PlainMarksByKind)
{
    struct Row {
        const char* name;
        quint64 kind;
        QColor centre;
        QColor leftMiddle; // (54, 60): the square's left edge, the diamond's vertex
        QColor corner;     // (55, 65): near the square's top left corner
    };
    const std::vector<Row> rows{
        {"corner: square outline", KRVSnapKindCorner, paintedWhite, paintedMagenta, paintedMagenta},
        {"middle: diamond outline", KRVSnapKindMiddle, paintedWhite, paintedMagenta, paintedWhite},
        {"crossing: the two diagonals", KRVSnapKindCrossing, paintedMagenta, paintedWhite,
         paintedMagenta},
        {"centre: circle outline", KRVSnapKindCenter, paintedWhite, paintedMagenta, paintedWhite},
        {"on a line: filled circle", KRVSnapKindOnLine, paintedMagenta, paintedMagenta,
         paintedWhite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SnapDocument d;
        const KRVPoint at = KRVMakePoint(5, 5);
        d.mark().drawMarkAtPoint(at, row.kind);
        const QImage image = paintMarkAround(d, at);
        EXPECT_EQ(pixelAt(image, 60, 60), row.centre);
        EXPECT_EQ(pixelAt(image, 54, 60), row.leftMiddle);
        EXPECT_EQ(pixelAt(image, 55, 65), row.corner);
        // Nothing beyond the mark and its stroke.
        EXPECT_EQ(pixelAt(image, 50, 60), paintedWhite);
        EXPECT_EQ(pixelAt(image, 70, 70), paintedWhite);
    }
}

TEST(SnapMarkPainting, NothingWithoutAShownMark)
{
    SnapDocument d;
    const KRVPoint at = KRVMakePoint(5, 5);
    d.mark().drawMarkAtPoint(at, KRVSnapKindCorner);
    d.mark().drawMarkAtPoint(at, KRVSnapKindNone);
    const QImage image = paintMarkAround(d, at);
    EXPECT_EQ(pixelAt(image, 54, 60), paintedWhite);
    EXPECT_EQ(pixelAt(image, 60, 60), paintedWhite);
}

// Extension marks: a dashed light grey guide from the base point to the extension point, and
// at the extension point a filled diamond (on the line) or an X (crossing the element).
TEST(SnapMarkPainting, ExtensionMarksWithTheirGuide)
{
    struct Row {
        const char* name;
        quint64 kind;
        QColor centre;
        QColor beside; // (57, 60), inside the mark, off its diagonals
    };
    const std::vector<Row> rows{
        {"on the line through base point 1: filled diamond", KRVSnapKindExtension1, paintedMagenta,
         paintedMagenta},
        {"crossing with the element: X", KRVSnapKindExtensionCross1, paintedMagenta, paintedWhite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SnapDocument d;
        const KRVPoint base = KRVMakePoint(0, 0);
        const KRVPoint extension = KRVMakePoint(0, 10);
        d.mark().drawMarkAtPoint(base, KRVSnapKindCorner);
        d.mark().drawMarkAtPoint(extension, row.kind);
        const QImage image = paintMarkAround(d, extension);
        EXPECT_EQ(pixelAt(image, 60, 60), row.centre);
        EXPECT_EQ(pixelAt(image, 57, 60), row.beside);

        // The guide runs from the extension point towards the base point, in dashes.
        const NSPoint b = d.section->convertPointToDisplayFromInner(base);
        const NSPoint e = d.section->convertPointToDisplayFromInner(extension);
        const int guideX = 60 + qRound(b.x - e.x);
        const int step = b.y < e.y ? -1 : 1;
        int grey = 0, other = 0;
        for (int y = 60 + 8 * step; y != 60 + 20 * step; y += step) {
            const QColor pixel = pixelAt(image, guideX, y);
            if (pixel == pf::Color::lightGrayColor().toQColor())
                ++grey;
            else if (pixel != paintedWhite)
                ++other;
        }
        EXPECT_GT(grey, 0);
        EXPECT_EQ(other, 0);
    }
}

TEST(SnapMarkPainting, OutlinesScaleWithTheZoomAndUnknownKindsHaveNone)
{
    for (const quint64 kind :
         {KRVSnapKindCorner, KRVSnapKindMiddle, KRVSnapKindCrossing, KRVSnapKindCenter,
          KRVSnapKindOnLine, KRVSnapKindBaseCross, KRVSnapKindExtension1, KRVSnapKindExtension2}) {
        SCOPED_TRACE(kind);
        const auto path = KRVSnapMark::snapMarkAtPoint({100, 50}, kind, 0.5f);
        ASSERT_TRUE(path);
        const QRectF bounds = path->toQPainterPath().boundingRect();
        EXPECT_NEAR(bounds.width(), 6, 1e-9);
        EXPECT_NEAR(bounds.height(), 6, 1e-9);
        EXPECT_NEAR(bounds.center().x(), 100, 1e-9);
        EXPECT_NEAR(bounds.center().y(), 50, 1e-9);
    }
    for (const quint64 kind : {KRVSnapKindNone, quint64(7), KRVSnapKindExtensionCross1,
                               KRVSnapKindHighlight, quint64(1) << 40}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(KRVSnapMark::snapMarkAtPoint({0, 0}, kind, 1));
    }
}
