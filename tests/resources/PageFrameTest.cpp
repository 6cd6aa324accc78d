/*
 * These tests check the dashed frame that marks the print rectangle and the divisions between its
 * pages. The first two inspect the path from pageFramePath: where its lines lie, and how line
 * width and dash follow the zoom. The last one draws through drawFormRectInRect into a small image
 * and reads single pixels, since the paper outline depends on the kind of view.
 */
#include "platform/GraphicsContext.h"
#include "resources/KRVFormItem.h"
#include "shapes/KRVDrawingView.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The paper runs from 0 to 40 and the print rectangle from 10 to 30 on both axes, so a pixel on
// the paper's edge cannot belong to the print frame.
const NSRect framePaper{{0, 0}, {40, 40}};
const NSRect framePrint{{10, 10}, {20, 20}};

// The first number counts pages from top to bottom and the second from left to right, in the same
// order as the rows of the tests.
std::shared_ptr<KRVFormItem> pagedForm(long down, long across)
{
    auto form = std::make_shared<KRVFormItem>();
    form->setNumOfHeight(down);
    form->setNumOfWidth(across);
    form->setPrintRect(framePrint);
    form->setPaperRectInDisplay(framePaper);
    return form;
}

// A minimal view in which just the kind varies. It has no section and a zoom of 1, so neither can
// account for a difference between two images.
class FrameView : public KRVDrawingView {
public:
    explicit FrameView(Kind kind) : m_kind(kind) {}
    Kind drawingViewKind() const override { return m_kind; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return nullptr; }
    double zoomFactor() const override { return 1; }

private:
    Kind m_kind;
};

// The frame drawn into a transparent image of the paper's size.
QImage drawnFrame(KRVFormItem& form, NSRect redraw, KRVDrawingView::Kind kind)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The form gets no painter as an argument. The scope makes this one the current context and
    // has to stay alive during the drawing call.
    const pf::GraphicsContext::Scope scope(painter, true);
    const FrameView view(kind);
    form.drawFormRectInRect(redraw, &view);
    return image;
}

} // namespace

TEST(PageFrame, OneLineBetweenNeighbouringPages)
{
    struct Row {
        const char* name;
        long down, across;
        std::vector<double> horizontalYs, verticalXs;
    };
    // Two pages down split the height of 20 once, at 10 + 20 / 2 = 20. Three across split the
    // width twice, near 23.33 and 16.67, and the path holds the right-hand line first.
    const Row rows[] = {
        {"one page: the print rectangle alone", 1, 1, {}, {}},
        {"2 down, 3 across", 2, 3, {20}, {10 + 2 * 20 / 3.0f, 10 + 20 / 3.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto form = pagedForm(row.down, row.across);
        const pf::BezierPath path = form->pageFramePath(1, false);
        // Each line after the print rectangle: a move and a line to its other end.
        std::vector<double> ys, xs;
        std::array<QPointF, 3> points;
        // The loop stops one element early because a move is read together with the element after
        // it. Element 0 is the start of the print rectangle itself and is passed over.
        for (long i = 0; i + 1 < path.elementCount(); ++i) {
            if (path.elementAtIndex(i, points) != pf::BezierPath::ElementType::MoveTo || i == 0)
                continue;
            // The start is copied because the next call writes into the same array.
            const QPointF from = points[0];
            path.elementAtIndex(i + 1, points);
            if (from.y() == points[0].y())
                ys.push_back(from.y());
            else
                xs.push_back(from.x());
        }
        EXPECT_EQ(ys, row.horizontalYs);
        ASSERT_EQ(xs.size(), row.verticalXs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_FLOAT_EQ(xs[i], row.verticalXs[i]);
    }
}

TEST(PageFrame, SameOnScreenAtEveryZoom)
{
    const auto form = pagedForm(2, 2);
    struct Row {
        const char* name;
        double zoom;
        bool antialias;
        double width, dash;
    };
    // At zoom 2 the width is 1 / 2 = 0.5 and the dash 4 / 2 = 2. Antialiasing then brings the
    // width to 0.5 * 2 = 1 and leaves the dash at 2.
    const Row rows[] = {
        {"zoom 1", 1, false, 1, 4},
        {"zoom 2 halves width and dash", 2, false, 0.5, 2},
        {"antialiasing doubles the width, not the dash", 2, true, 1, 2},
        {"a zero zoom counts as 1", 0, false, 1, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const pf::BezierPath path = form->pageFramePath(row.zoom, row.antialias);
        EXPECT_DOUBLE_EQ(path.lineWidth(), row.width);
        std::vector<double> dash;
        // Starting from -1 makes the test fail if getLineDash leaves the phase unset.
        double phase = -1;
        path.getLineDash(dash, phase);
        EXPECT_EQ(dash, (std::vector<double>{row.dash, row.dash}));
        EXPECT_EQ(phase, 0);
    }
}

TEST(PageFrame, PaperOutlineOnlyInASheetsGraphicView)
{
    using Kind = KRVDrawingView::Kind;
    const auto form = pagedForm(1, 1);
    const QImage graphic = drawnFrame(*form, framePaper, Kind::Graphic);
    const QImage layout = drawnFrame(*form, framePaper, Kind::Layout);
    // The pixel lies on the left edge of the paper at half height, where the paper outline alone
    // can leave colour.
    EXPECT_NE(graphic.pixelColor(0, 20).alpha(), 0);
    EXPECT_EQ(layout.pixelColor(0, 20).alpha(), 0);
    // The print rectangle's dashed frame is drawn in both: on at 14 to 18, off at 18 to 22.
    EXPECT_NE(graphic.pixelColor(10, 15).alpha(), 0);
    EXPECT_NE(layout.pixelColor(10, 15).alpha(), 0);
    EXPECT_EQ(layout.pixelColor(10, 19).alpha(), 0);

    // A redraw rectangle wholly outside the paper must leave the image blank. The comparison image
    // has the same size and format, because QImage equality covers these too.
    QImage untouched(40, 40, QImage::Format_ARGB32_Premultiplied);
    untouched.fill(Qt::transparent);
    EXPECT_EQ(drawnFrame(*form, {{100, 100}, {5, 5}}, Kind::Graphic), untouched);
}
