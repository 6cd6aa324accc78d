#include "../create/PaletteTestSupport.h"
#include "TransformTestSupport.h"
#include "support/TextAreaTurns.h"

#include "annotations/KRVText.h"
#include "commands/modify/KRVMirrorByMouseCommand.h"
#include "commands/modify/KRVRotateByNumberCommand.h"
#include "commands/modify/KRVRotateRightAngleCommand.h"
#include "platform/GraphicsContext.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVGroup.h"
#include "ui/palettes/KRVRotateByNumberPaletteController.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

using textareaturns::centreOf;
using transformtest::ShapeList;
using transformtest::TransformDocument;

namespace {

// A text area, alone on the sheet or grouped with a rectangle beside it.
struct AreaDocument : TransformDocument {
    std::shared_ptr<KRVText> area = std::make_shared<KRVText>();
    std::shared_ptr<KRVRectangle> rectangle = std::make_shared<KRVRectangle>();
    std::shared_ptr<KRVGroup> group;
    // What the change is given: the area or its group.
    std::shared_ptr<KRVShape> changed;

    explicit AreaDocument(bool grouped)
    {
        area->setRectangle({{10, 20, 0}, {40, 16}});
        area->setContents(QStringLiteral("Turn me\nover"));
        area->setInsetWidth(1.5);
        area->setRadiusOfX(2);
        rectangle->setRectangle({{60, 0, 0}, {20, 10}});
        if (grouped) {
            group = std::make_shared<KRVGroup>();
            group->addChild(area);
            group->addChild(rectangle);
            changed = add(group);
        } else {
            changed = add(area);
        }
        select({changed});
    }
    std::vector<const KRVShape*> members() const { return {area.get(), rectangle.get()}; }
};

// The mapping of a change, about the middle of what it changes.
using PointMap = std::function<KRVPoint(KRVPoint point, KRVPoint middle)>;

KRVPoint turned(KRVPoint p, KRVPoint middle, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    const double dx = p.x - middle.x, dy = p.y - middle.y;
    return KRVMakePoint(middle.x + dx * std::cos(a) - dy * std::sin(a),
                        middle.y + dx * std::sin(a) + dy * std::cos(a));
}

void mirror(AreaDocument& doc, KRVPoint first, KRVPoint second)
{
    doc.pickView.start = first;
    doc.pickView.end = second;
    KRVMirrorByMouseCommand command;
    const pf::Event press = doc.pressAt(first);
    command.actionCommandWithEvent(&press, &doc.pickView);
}

struct Change {
    const char* name;
    std::function<void(AreaDocument&)> apply;
    PointMap map;
};

const std::vector<Change>& changes()
{
    static const std::vector<Change> rows{
        {"Turn 90°",
         [](AreaDocument& doc) {
             KRVRotateRightAngleCommand command;
             command.actionCommandWithEvent(nullptr, &doc.pickView);
         },
         [](KRVPoint p, KRVPoint middle) { return turned(p, middle, 90); }},
        {"Rotate by Numbers, 30°",
         [](AreaDocument& doc) {
             palettetest::PaletteAnswers answers;
             answers.answers.push_back([](KRVNumericPaletteController& palette) {
                 auto& rotation = static_cast<KRVRotateByNumberPaletteController&>(palette);
                 rotation.setIsCopy(false);
                 rotation.setOriginIsMouseDownPoint(false);
                 palettetest::typeAndPress(QStringLiteral("30"), QStringLiteral("1"))(palette);
             });
             KRVRotateByNumberCommand command;
             command.actionCommandWithEvent(nullptr, &doc.pickView);
         },
         [](KRVPoint p, KRVPoint middle) { return turned(p, middle, 30); }},
        {"Mirror about an upright line",
         [](AreaDocument& doc) {
             mirror(doc, {5, 0, 0}, {5, 10, 0});
         },
         [](KRVPoint p, KRVPoint) { return KRVMakePoint(10 - p.x, p.y); }},
        {"Mirror about a level line",
         [](AreaDocument& doc) {
             mirror(doc, {0, -3, 0}, {10, -3, 0});
         },
         [](KRVPoint p, KRVPoint) { return KRVMakePoint(p.x, -6 - p.y); }},
    };
    return rows;
}

// Ten pixels a millimetre, the bounds with a margin of 5 mm all round, y up, on white.
constexpr double pixelsPerMm = 10;
constexpr double marginMm = 5;

struct Picture {
    QImage image;
    // The bounds of the ink, in pixels from the picture's lower left corner.
    std::optional<QRect> ink;
};

Picture pictureOf(KRVText& area, const std::shared_ptr<KRVSectionItem>& section)
{
    const KRVRect b = area.realBounds();
    Picture picture{QImage(int(std::ceil((b.size.width + 2 * marginMm) * pixelsPerMm)),
                           int(std::ceil((b.size.height + 2 * marginMm) * pixelsPerMm)),
                           QImage::Format_ARGB32_Premultiplied),
                    std::nullopt};
    picture.image.fill(Qt::white);
    {
        KRVDrawingOptions options;
        options.hasDocument = true;
        options.viewKind = KRVDrawingView::Kind::Graphic;
        options.viewSection = section;
        options.antialias = false;
        pf::GraphicsContext::Scope scope(picture.image);
        scope.context().concat(QTransform::fromScale(pixelsPerMm, pixelsPerMm));
        scope.context().concat(
            QTransform::fromTranslate(marginMm - b.origin.x, marginMm - b.origin.y));
        area.drawInView(options, 1.0f);
    }
    const QImage& image = picture.image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) {
                const QRect dot(x, image.height() - 1 - y, 1, 1);
                picture.ink = picture.ink ? picture.ink->united(dot) : dot;
            }
    return picture;
}

// The ink lies on the bounds: the frame's stroke along each edge, nothing beyond it by more
// than the stroke.
void expectInkOnTheBounds(KRVText& area, const std::shared_ptr<KRVSectionItem>& section)
{
    const Picture picture = pictureOf(area, section);
    ASSERT_TRUE(picture.ink);
    const KRVRect b = area.realBounds();
    const QRect& ink = *picture.ink;
    constexpr int slack = 3;
    EXPECT_NEAR(ink.left(), marginMm * pixelsPerMm, slack);
    EXPECT_NEAR(ink.top(), marginMm * pixelsPerMm, slack);
    EXPECT_NEAR(ink.right(), (marginMm + b.size.width) * pixelsPerMm, slack);
    EXPECT_NEAR(ink.bottom(), (marginMm + b.size.height) * pixelsPerMm, slack);
}

} // namespace

// Regression: a text area in a turned or mirrored group stayed where it was while the other
// members moved, and the group came apart.
TEST(TextAreaTurn, EveryTurnAndMirrorCarriesTheFrameUprightAndUndoesExactly)
{
    for (const Change& change : changes()) {
        for (const bool grouped : {false, true}) {
            SCOPED_TRACE(std::string(change.name) + (grouped ? ", in a group" : ", alone"));
            AreaDocument doc(grouped);
            // The turn is about the middle of what it carries: of the frame, only its centre.
            const KRVPoint middle = centreOf(doc.changed->transformBounds());
            const textareaturns::AreaLook look = textareaturns::lookOf(*doc.area);
            const KRVPoint areaCentre = centreOf(doc.area->rectangle());
            const KRVPoint rectangleCentre = centreOf(doc.rectangle->realBounds());
            const textareaturns::StoredSheet before =
                textareaturns::storedOf({doc.changed}, *doc.general);

            change.apply(doc);
            doc.endEvent();
            ASSERT_TRUE(doc.undo().canUndo());

            textareaturns::expectCarried(*doc.area, look, change.map(areaCentre, middle));
            if (grouped) {
                const KRVPoint moved = centreOf(doc.rectangle->realBounds());
                const KRVPoint expected = change.map(rectangleCentre, middle);
                EXPECT_NEAR(moved.x, expected.x, 1e-9);
                EXPECT_NEAR(moved.y, expected.y, 1e-9);
                textareaturns::expectHoldsMembers(*doc.group, doc.members());
            }
            const textareaturns::StoredSheet after =
                textareaturns::storedOf({doc.changed}, *doc.general);
            textareaturns::expectUndoneAndRedoneExactly(doc.undo(), {doc.changed}, *doc.general,
                                                        before, after);
        }
    }
}

// The picture follows the frame: after a turn its ink runs along the bounds, and after a
// mirror it is the picture from before, moved, with the text reading the same way.
TEST(TextAreaTurn, ThePictureLiesOnTheBoundsAndReadsTheSameAfterAChange)
{
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "in a group" : "alone");
        AreaDocument doc(grouped);
        const Picture before = pictureOf(*doc.area, doc.section);
        expectInkOnTheBounds(*doc.area, doc.section);

        // Whole millimetres from x = 5: the picture moves by whole pixels.
        changes()[2].apply(doc);
        expectInkOnTheBounds(*doc.area, doc.section);
        EXPECT_EQ(pictureOf(*doc.area, doc.section).image, before.image);

        changes()[1].apply(doc);
        expectInkOnTheBounds(*doc.area, doc.section);
    }
}
