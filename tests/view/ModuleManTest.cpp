#include "ShownViewFixture.h"
#include "platform/GraphicsContext.h"
#include "platform/UserDefaults.h"
#include "view/KRVModuleMan.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ModuleMan, FadesWithTheShareOfTheVisibleHeightItFills)
{
    // A 10 by 20 image at scale 10 is drawn 10 by 20 points.
    QImage image(10, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const KRVModuleMan overlay(image);
    const struct {
        const char* name;
        double visibleHeight;
        bool drawn;
        float fraction;
    } rows[] = {
        {"q = 0.4 is off", 8, false, 0},
        {"q = 1.2 at 0.35", 24, true, 0.35f},
        {"q = 2.4 at 0.7", 48, true, 0.7f},
        {"q above 2.4 stays at 0.7", 200, true, 0.7f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto placement =
            overlay.placementInVisibleRect({{0, 0}, {100, row.visibleHeight}}, 10);
        ASSERT_EQ(placement.has_value(), row.drawn);
        if (placement) {
            EXPECT_FLOAT_EQ(placement->fraction, row.fraction);
            EXPECT_DOUBLE_EQ(placement->destination.size.width, 10);
            EXPECT_DOUBLE_EQ(placement->destination.size.height, 20);
            EXPECT_DOUBLE_EQ(placement->destination.origin.x, 45);
            EXPECT_DOUBLE_EQ(placement->destination.origin.y, row.visibleHeight / 2 - 10);
        }
    }
    EXPECT_FALSE(overlay.placementInVisibleRect({{0, 0}, {100, 48}}, 0));
    EXPECT_FALSE(overlay.placementInVisibleRect({{0, 0}, {100, 48}}, std::nan("")));
    EXPECT_FALSE(KRVModuleMan(QImage()).placementInVisibleRect({{0, 0}, {100, 48}}, 10));
}

TEST(ModuleMan, PaintsCentredAtItsOpacity)
{
    QImage image(10, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const KRVModuleMan overlay(image);
    QImage canvas(100, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        pf::GraphicsContext::Scope scope(canvas);
        overlay.drawInViewWithVisibleRect({{0, 0}, {100, 48}}, 10);
    }
    // Black at 0.7 over white in the middle, white beside it.
    EXPECT_NEAR(QColor(canvas.pixel(50, 24)).red(), 255 * 0.3, 2);
    EXPECT_EQ(QColor(canvas.pixel(10, 24)), QColor(Qt::white));
}

// The picture the views paint comes from the bundle: a TIFF, which only Qt's TIFF plugin
// reads.
TEST(ModuleMan, TheBundleHasItsPicture)
{
    const KRVModuleMan overlay;
    ASSERT_FALSE(overlay.moduleMan().isNull()) << "bundle/images/moduleMan2.tif is not read";
    EXPECT_EQ(overlay.moduleManRect().size.width, overlay.moduleMan().width());
    EXPECT_EQ(overlay.moduleManRect().size.height, overlay.moduleMan().height());
    EXPECT_TRUE(overlay.moduleMan().hasAlphaChannel()) << "the sheet shows around the figure";
}

// Sets the user default for the test's time and puts the one it found back.
struct ModuleManSetting {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    const QVariant kept = defaults.objectForKey(QStringLiteral("modulMan"));
    ~ModuleManSetting() { defaults.setObject(kept, QStringLiteral("modulMan")); }
    void set(bool on) { defaults.setBool(on, QStringLiteral("modulMan")); }
};

TEST(ModuleMan, ASheetsViewPaintsTheFigureInTheMiddleWhileTheSettingIsOn)
{
    ModuleManSetting setting;
    viewtest::ShownView shown;
    // At 1:100 the figure is a tenth of its pixel size in points: well inside the view.
    shown.section->setScaleFactor(100);
    shown.showAt(1, {1400, 1300});
    const auto picture = [&](bool on) {
        setting.set(on);
        shown.view().setNeedsDisplay();
        return shown.view().grab().toImage();
    };
    const QImage without = picture(false);
    const QImage with = picture(true);
    ASSERT_EQ(with.size(), without.size());

    const KRVModuleMan overlay;
    const std::optional<KRVModuleMan::Placement> placement =
        overlay.placementInVisibleRect(shown.view().visibleRect(), 100);
    ASSERT_TRUE(placement);
    EXPECT_FLOAT_EQ(placement->fraction, 0.7f);
    // Where it lands in the viewport, with a pixel to spare for antialiasing.
    const NSRect d = placement->destination;
    const QPointF topLeft =
        shown.clip().viewportPointFromView({d.origin.x, d.origin.y + d.size.height});
    const QRect expected =
        QRectF(topLeft, QSizeF(d.size.width, d.size.height)).toAlignedRect().adjusted(-1, -1, 1, 1);
    QRect changed;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    EXPECT_FALSE(changed.isEmpty()) << "the figure is painted";
    EXPECT_TRUE(expected.contains(changed))
        << "changed " << changed.x() << "," << changed.y() << " " << changed.width() << "x"
        << changed.height() << "; expected inside " << expected.x() << "," << expected.y() << " "
        << expected.width() << "x" << expected.height();
    EXPECT_GT(changed.height(), expected.height() * 3 / 4) << "the whole figure, feet to head";
}

} // namespace
