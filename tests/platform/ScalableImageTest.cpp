#include "platform/GraphicsContext.h"
#include "platform/ImageIO.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using pf::GraphicsContext;

// What a scalable picture was asked for; it answers a blue part of the size asked.
struct Request {
    int calls = 0;
    QSize whole;
    QRect part;

    GraphicsContext::ScalableImage render()
    {
        return [this](const QSize& w, const QRect& p) {
            ++calls;
            whole = w;
            part = p;
            QImage image(p.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::blue);
            return image;
        };
    }
};

// The destination (10, 10, 40, 20) drawn into a y-up canvas of `side` pixels under
// `transform`, at the given device pixel ratio.
struct ScalableDrawing {
    Request request;
    QImage canvas;

    ScalableDrawing(int side, const QTransform& transform, double ratio = 1)
    {
        canvas = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.translate(0, side / ratio);
        painter.scale(1, -1);
        GraphicsContext::Scope scope(painter, true);
        scope.context().concat(transform);
        scope.context().drawScalableImage(QRectF(10, 10, 40, 20), request.render());
    }
};

TEST(ScalableImage, RenderedAtTheDeviceResolutionAlongItsOwnSides)
{
    const struct {
        const char* name;
        QTransform transform;
        double ratio;
        QSize whole;
    } rows[] = {
        {"one to one", QTransform(), 1, QSize(40, 20)},
        {"zoomed in", QTransform::fromScale(4, 4), 1, QSize(160, 80)},
        {"zoomed out", QTransform::fromScale(0.25, 0.5), 1, QSize(10, 10)},
        {"turned", QTransform().translate(200, 0).rotate(90).scale(2, 3), 1, QSize(80, 60)},
        {"on pixels twice as dense", QTransform(), 2, QSize(80, 40)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScalableDrawing drawing(400, row.transform, row.ratio);
        ASSERT_EQ(drawing.request.calls, 1);
        EXPECT_EQ(drawing.request.whole, row.whole);
        EXPECT_EQ(drawing.request.part, QRect(QPoint(0, 0), row.whole)) << "all of it shows";
    }
}

TEST(ScalableImage, OnlyThePartThatShowsIsRenderedAndLandsInPlace)
{
    // Zoomed 1000 times: the picture is 40,000 pixels wide, the canvas 100.
    ScalableDrawing far(100,
                        QTransform::fromTranslate(-10, -10) * QTransform::fromScale(1000, 1000));
    EXPECT_EQ(far.request.whole, QSize(40000, 20000));
    EXPECT_LE(far.request.part.width(), 101);
    EXPECT_LE(far.request.part.height(), 101);
    // The canvas shows the picture's bottom-left corner: its last rows, its first columns.
    EXPECT_EQ(far.request.part.left(), 0);
    EXPECT_EQ(far.request.part.bottom(), 20000 - 1);
    EXPECT_EQ(far.canvas.pixelColor(50, 50), QColor(Qt::blue));

    ScalableDrawing half(100, QTransform::fromScale(2, 2));
    EXPECT_EQ(half.request.whole, QSize(80, 40));
    EXPECT_EQ(half.request.part, QRect(0, 0, 80, 40)) << "up to the edge, all of it";
    // Half of the picture hangs off the canvas's right edge.
    ScalableDrawing cut(60, QTransform::fromScale(2, 2));
    EXPECT_EQ(cut.request.part, QRect(0, 0, 40, 40)) << "x 20 to 60 of the canvas";
    EXPECT_EQ(cut.canvas.pixelColor(25, 60 - 25), QColor(Qt::blue));
    EXPECT_EQ(cut.canvas.pixelColor(15, 60 - 25), QColor(Qt::white));

    // Nothing shows: nothing is rendered.
    ScalableDrawing away(100, QTransform::fromTranslate(500, 0));
    EXPECT_EQ(away.request.calls, 0);
}

TEST(ScalableImage, DevicesWithoutPixelsGetTheOffscreenResolution)
{
    Request request;
    QString error;
    const QByteArray pdf = pf::pdfData(
        QSizeF(100, 100),
        [&](QPainter&) {
            GraphicsContext::current()->drawScalableImage(QRectF(10, 10, 72, 36), request.render());
        },
        error);
    ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();
    // An inch by half an inch at 300 dots an inch.
    EXPECT_EQ(request.whole, QSize(300, 150));
}

} // namespace
