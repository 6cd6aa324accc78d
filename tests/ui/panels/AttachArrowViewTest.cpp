/*
 * Checks the small preview of a line with an arrowhead, by its geometry and by the pixels it
 * draws. The view fixes its line when it is made and takes its arrow from a palette controller
 * once bound to it. The controller is shared, so the arrow values set here are cleared at the end.
 */
#include "support/PointExpectations.h"

#include "ui/palettes/KRVAttachArrowView.h"
#include "ui/panels/KRVAttachArrowPaletteController.h"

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
    // The arrow's own origin lands on the right end of the line. A unit is about 2.83 pixels, 72 /
    // 25.4, so -5, 1 moves by -14.17 and 2.83 from 70, 20 to 55.83, 22.83.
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
    // Pixels that the view does not paint keep an alpha of 0 and so match none of the expected
    // colours.
    image.fill(Qt::transparent);
    view.render(&image);
    EXPECT_EQ(image.pixelColor(50, 40 - 20), QColor(Qt::black)) << "the line, 2 wide";
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(90, 20), QColor(Qt::white)) << "no arrow without a sheet";
    EXPECT_EQ(image.pixelColor(0, 20), QColor(Qt::darkGray)) << "the frame";
}

// Dark pixels above the line: only an arrowhead wider than the line reaches there.
int darkAboveTheLine(KRVAttachArrowView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image);
    int dark = 0;
    // The bounds leave out the frame at the edges and the line around row 20.
    for (int y = 2; y < 17; ++y)
        for (int x = 2; x < 98; ++x)
            dark += image.pixelColor(x, y).value() < 100;
    return dark;
}

TEST(AttachArrowViewTest, BoundItDrawsTheSheetsStartOrEndArrow)
{
    auto& sheet = KRVAttachArrowPaletteController::sharedAttachArrowPaletteController();
    // Only the last value differs between the two arrows: 0 draws none, 4 draws a head. At 6 mm,
    // about 17 pixels, the head reaches some 8 pixels above the line, well into the counted rows.
    sheet.setFirstArrowValues({5, 6, 30, 0});
    sheet.setEndArrowValues({5, 6, 30, 4});
    KRVAttachArrowView view(QSize(100, 40));
    view.resize(100, 40);
    EXPECT_EQ(darkAboveTheLine(view), 0);

    view.bindFirstArrowValues(&sheet);
    EXPECT_EQ(darkAboveTheLine(view), 0) << "the start arrow is none";
    view.unbindFirstArrowValues();
    view.bindEndArrowValues(&sheet);
    EXPECT_GT(darkAboveTheLine(view), 0) << "the end arrow, 6 mm wide";
    sheet.setFirstArrowValues({});
    sheet.setEndArrowValues({});
}

} // namespace
