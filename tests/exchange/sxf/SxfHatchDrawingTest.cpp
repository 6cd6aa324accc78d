// A hatch of three line families read from an SXF file, drawn by the document window: the
// families lie half a millimetre apart across their lines, and the window draws them so, three
// lines a pitch, not one line three times.

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVCommandManager.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/lib/Header.h"
#include "geometry/KRVAngles.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVShape.h"
#include "view/KRVClipView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// The drawing of the round-trip fixture, its sheet shown in a window 800 × 600.
struct ShownFixture {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVGeneralManager> general;
    std::shared_ptr<KRVSectionItem> layout;
    KRVDrawWindowController window;
    QWidget tabView;

    ShownFixture()
    {
        KRVSxfDocumentRead reader(KRVSxfDocumentRead::Options{true, false});
        QString error;
        general = reader.readNewDrawing(
            QStringLiteral(TRALM_SOURCE_DIR "/tests/exchange/sxf/fixtures/roundtrip_drawing.sfc"),
            int(sxf::Form::SFC), document, error);
        EXPECT_TRUE(general) << error.toStdString();
        if (!general)
            return;
        for (const auto& section : general->sectionManager()->items()) {
            if (section->sectionName() == QStringLiteral("layout"))
                layout = section;
        }
        EXPECT_TRUE(layout);
        if (!layout)
            return;
        general->setDrawWindowController(&window);
        window.setShouldAntialias(false);
        window.sectionTabView().addTabViewItem(layout->tabViewItem());
        window.sectionTabView().selectTabViewItem(layout->tabViewItem());
        tabView.resize(800, 600);
        layout->tabViewItem()->setUpViewWithTabView(&tabView);
        scroll().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&scroll()));
    }
    ~ShownFixture()
    {
        KRVAppDelegate::sharedAppDelegate().commandManager().setCurrentCommand(nullptr, nullptr);
        if (general)
            general->setDrawWindowController(nullptr);
    }

    KRVTabViewItem& tab() { return *layout->tabViewItem(); }
    KRVScrollView& scroll() { return *tab().scrollView(); }
    KRVGraphicView& view() { return *scroll().documentView(); }
    KRVClipView& clip() { return scroll().clipView(); }
};

// The shape on the sheet whose hatch has three families of one angle.
std::shared_ptr<KRVShape> bandHatched(const KRVSectionItem& layout)
{
    for (const std::shared_ptr<KRVShape>& shape : layout.shapes()) {
        const auto hatch = shape->hatchItem();
        if (!hatch || hatch->hatchParts().size() != 3)
            continue;
        const auto& parts = hatch->hatchParts();
        if (std::all_of(parts.begin(), parts.end(), [&](const auto& part) {
                return part->hatchDegree() == parts.front()->hatchDegree();
            }))
            return shape;
    }
    return nullptr;
}

// The middles of the runs of red pixels along row y, from x0 to x1.
std::vector<double> redRuns(const QImage& image, int y, int x0, int x1)
{
    std::vector<double> middles;
    int start = -1;
    for (int x = x0; x <= x1; ++x) {
        const QColor c = image.pixelColor(x, y);
        const bool red = x < x1 && c.red() > 150 && c.green() < 120 && c.blue() < 120;
        if (red && start < 0)
            start = x;
        if (!red && start >= 0) {
            middles.push_back((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return middles;
}

} // namespace

TEST(SxfHatchDrawing, ABandOfThreeFamiliesDrawsThreeLinesAPitch)
{
    ShownFixture shown;
    ASSERT_TRUE(shown.layout);
    const std::shared_ptr<KRVShape> area = bandHatched(*shown.layout);
    ASSERT_TRUE(area);

    // At zoom 4 a millimetre of the sheet is 4 × 72 / 25.4 pixels.
    const double zoom = 4;
    const double pixelsPerMm = zoom * 72 / 25.4;
    shown.tab().setZoomFactor(zoom / shown.tab().zoomFactor());
    const NSRect d = shown.layout->convertRectToDisplayFromInner(area->realBounds());
    const QSize size = shown.view().size();
    shown.clip().setBoundsOrigin({d.origin.x + d.size.width / 2 - size.width() / 2.0 / zoom,
                                  d.origin.y + d.size.height / 2 - size.height() / 2.0 / zoom});
    shown.scroll().updateScrollBars();
    shown.view().setNeedsDisplay();
    const QImage picture = shown.view().grab().toImage();

    // Across the area, which the view centres, below the dimension that stands on it: 45°
    // lines a pitch of 3 mm apart meet a row every 3 / sin 45° mm, the band's lines 0.5 / sin
    // 45° mm apart: two gaps of that and one of the rest in every pitch.
    const int middle = picture.width() / 2;
    const int reach = int(25 * pixelsPerMm);
    const std::vector<double> runs =
        redRuns(picture, picture.height() - 40, std::max(0, middle - reach),
                std::min(picture.width() - 1, middle + reach));
    const double along = 3 / std::sin(KRVPi / 4) * pixelsPerMm;
    const double band = 0.5 / std::sin(KRVPi / 4) * pixelsPerMm;
    ASSERT_GE(runs.size(), 9u) << "three lines a pitch over several pitches";
    int narrow = 0, wide = 0;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        const double gap = runs[i + 1] - runs[i];
        if (std::abs(gap - band) < 0.3 * band)
            ++narrow;
        else if (std::abs(gap - (along - 2 * band)) < 0.3 * band)
            ++wide;
        else
            ADD_FAILURE() << "a gap of " << gap << " pixels between lines " << i << " and " << i + 1
                          << "; " << band << " within the band, " << along - 2 * band
                          << " between bands";
    }
    EXPECT_GE(narrow, 2 * wide - 1);
    EXPECT_LE(narrow, 2 * wide + 2);
    EXPECT_GE(wide, 2);
}
