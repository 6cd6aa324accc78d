#include "DimensionTestSupport.h"

#include "platform/GraphicsContext.h"
#include "shapes/KRVDrawingOptions.h"

#include <gtest/gtest.h>

#include <QImage>

using annotationtest::DimensionInSection;

namespace {

// Twenty pixels a millimetre, y up, on white.
constexpr double dimensionPixelsPerMm = 20;

// A dimension from (2, 5) to (18, 5) with big arrowheads (7.5 mm long, 2.5 mm wide).
struct DimensionCanvas : DimensionInSection {
    QImage image{400, 200, QImage::Format_ARGB32_Premultiplied};

    DimensionCanvas()
    {
        const pf::UndoRegistrationPause pause(&undo());
        dimension->setPAt0({2, 5, 0});
        dimension->setPAt1({18, 5, 0});
        dimension->setStrokeColor(pf::Color::blackColor());
        dimension->setIsDisplayString(false);
        style->setArrow1Scale(1);
        style->setArrow2Scale(1);
        dimension->makeRealBounds();
    }

    void draw()
    {
        KRVDrawingOptions options;
        options.hasDocument = true;
        options.hasWindow = true;
        options.viewKind = KRVDrawingView::Kind::Graphic;
        options.viewSection = section;
        options.antialias = true;
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(dimensionPixelsPerMm, dimensionPixelsPerMm));
        dimension->drawInView(options, 1.0f);
    }

    bool darkAt(double x, double y) const
    {
        return qGray(image.pixel(int(x * dimensionPixelsPerMm),
                                 image.height() - 1 - int(y * dimensionPixelsPerMm))) < 128;
    }
};

} // namespace

TEST(DimensionDrawing, ArrowheadsAreFilledByTheirCode)
{
    struct Row {
        const char* name;
        int code;
        quint32 condition;
        bool filled;
        bool outlined;
    };
    // Inside arrowhead 1 at (7, 5.6), off the dimension line; on its back edge at (9.5, 5.6).
    const Row rows[] = {
        {"6: solid", 6, KRVShapeConditionNormal, true, true},
        {"11: outline only", 11, KRVShapeConditionNormal, false, true},
        {"1: hollow, on the background", 1, KRVShapeConditionNormal, false, true},
        {"none while being created", 6, KRVShapeConditionCreating, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DimensionCanvas canvas;
        {
            const pf::UndoRegistrationPause pause(&canvas.undo());
            canvas.style->setArrow1StyleCode(row.code);
        }
        canvas.dimension->setShapeCondition(row.condition);
        canvas.draw();
        EXPECT_EQ(canvas.darkAt(7, 5.6), row.filled);
        EXPECT_EQ(canvas.darkAt(9.5, 5.6), row.outlined);
        EXPECT_TRUE(canvas.darkAt(12, 5)) << "the dimension line";
    }
}
