#include "support/PointExpectations.h"

#include "ui/palettes/KRVAttachArrowView.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

KRVPoint inView(const KRVAttachArrowView& view, double x, double y)
{
    const QPointF p = view.arrowTransform().transformPoint({x, y});
    return {p.x(), p.y(), 0};
}

TEST(AttachArrowViewTest, GeometryComesFromTheSizeItWasMadeWith)
{
    KRVAttachArrowView view(QSize(100, 40));
    view.resize(100, 40);
    const QRectF line = view.stroke().bounds();
    expectPoint({line.left(), line.top(), 0}, {20, 20, 0});
    expectPoint({line.right(), line.bottom(), 0}, {70, 20, 0});
    expectPoint(inView(view, 0, 0), {70, 20, 0});
    expectPoint(inView(view, -5, 1), {55.83, 22.83, 0}, 0.005);

    view.resize(300, 200);
    const QRectF after = view.stroke().bounds();
    EXPECT_EQ(after, line);
    expectPoint(inView(view, -5, 1), {55.83, 22.83, 0}, 0.005);
}

TEST(AttachArrowViewTest, UnboundItShowsTheBoxAndTheLine)
{
    KRVAttachArrowView view(QSize(100, 40));
    view.resize(100, 40);
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image);
    EXPECT_EQ(image.pixelColor(50, 40 - 20), QColor(Qt::black)) << "the line, 2 wide";
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(90, 20), QColor(Qt::white)) << "no arrow without a sheet";
    EXPECT_EQ(image.pixelColor(0, 20), QColor(Qt::darkGray)) << "the frame";
}

} // namespace
