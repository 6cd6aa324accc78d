/*
 * Checks the conversion of text areas into a group made of an optional frame and a one-line letter
 * for each line. One test goes by the picture: it grabs the view before the conversion, after it
 * and after the undo, and compares where the ink lies. Others call convertGroupFromText directly
 * and read the children's attributes and geometry. The remaining ones run the tool on a selection
 * to see what is replaced, what stays, and when it beeps. Font sizes and corner radii grow with
 * the section's scale, which several expected numbers depend on.
 */
#include "commands/modify/KRVConvertTextToLettersCommand.h"

#include "../../view/ShownViewFixture.h"
#include "../core/CommandTestSupport.h"
#include "annotations/KRVLetter.h"
#include "annotations/TextAreaTestSupport.h"
#include "curves/KRVCurves.h"
#include "resources/KRVHatchItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "view/KRVSelectManager.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <optional>

using annotationtest::richText;
using annotationtest::TextAreaInSection;

namespace {

const QString osaka = QStringLiteral("Osaka");

// Rich text of one run in the font, size and colour.
pf::TextStorage colouredText(const QString& characters, const QString& font, double size,
                             std::optional<pf::Color> colour)
{
    pf::TextAttributes attributes;
    attributes.fontName = font;
    attributes.fontSize = size;
    // Without a colour the run carries none; its letter is then expected in black. An empty font
    // name likewise stands for a run that names no font.
    attributes.foregroundColor = colour;
    return pf::TextStorage(characters, attributes);
}

// A text area on the first layer of a sheet shown at zoom 2 in a window that draws without
// antialiasing; its frame is stroked in black.
struct ShownTextArea {
    viewtest::ShownView shown;
    std::shared_ptr<KRVText> area = std::make_shared<KRVText>();

    ShownTextArea(KRVRect rectangle, long orientation, double radius, double scale,
                  const pf::TextStorage& text)
    {
        // Without antialiasing, edges have no intermediate shades, so a colour threshold separates
        // ink from paper clearly.
        shown.window.setShouldAntialias(false);
        shown.section->setScaleFactor(scale);
        area->setSectionItem(shown.section);
        {
            // The pause ends before the area is added to the section, so that step is recorded and
            // has to be cleared below.
            const pf::UndoRegistrationPause pause(&shown.undo());
            area->setLayerItem(shown.layers[0]);
            area->setStrokeColor(pf::Color::blackColor());
            area->setRectangle(rectangle);
            area->setRadiusOfX(radius);
            area->setOrientation(orientation);
            area->setContents(text);
            area->makeRealBounds();
        }
        shown.section->addShapes({area});
        shown.undo().removeAllActions();
        // The area's bounds are converted to display coordinates to find their centre, around
        // which the sheet is then shown. makeRealBounds therefore has to come earlier.
        const NSRect d = shown.section->convertRectToDisplayFromInner(area->realBounds());
        shown.showAt(2, {d.origin.x + d.size.width / 2, d.origin.y + d.size.height / 2});
        shown.view().setNeedsDisplay();
    }

    // The sheet as the view shows it, without selection handles; only what the model asked
    // to redraw is drawn again.
    QImage picture()
    {
        // Selection handles would count as ink. Clearing the selection here also means convert has
        // to select its shapes anew.
        shown.view().selectManager()->clearSelectedShapes();
        return shown.view().grab().toImage();
    }

    // Ends the undo group by hand after the tool has run, so that the whole conversion can be
    // taken back by a single undo.
    void convert(const std::vector<std::shared_ptr<KRVShape>>& selected)
    {
        shown.view().selectManager()->replaceSelectedShapes(selected);
        KRVConvertTextToLettersCommand().actionCommandWithEvent(nullptr, &shown.view());
        shown.undo().endEventGroup();
    }
};

// Ink is a pixel whose channels average below 160. Black counts, and so does pure red, whose sum
// is 255 against a limit of 480; white, at 765, does not.
bool isInk(QRgb pixel)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 160;
}

// Black fails the test for a high red value, so the frame and uncoloured text do not count here.
bool isRedInk(QRgb pixel)
{
    return qRed(pixel) > 160 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// How much of one picture's ink has ink of the same kind within `reach` pixels in the other,
// and how much ink each has: a glyph a pixel or two off still matches (the area kerns pairs
// of characters, a one-line text does not), a line drawn a millimetre off does not.
struct InkComparison {
    int inkA = 0;
    int inkB = 0;
    // The matched values are shares from 0 to 1 of each picture's own ink. A low matchedA means
    // ink got lost, a low matchedB that new ink appeared.
    double matchedA = 0;
    double matchedB = 0;
};

// The loops run over the size of a and read b at the same places, so both pictures must have the
// same size.
template <class IsInk>
InkComparison compareInk(const QImage& a, const QImage& b, IsInk isInkPixel, int reach)
{
    // Looks through a square around the pixel: 5 × 5 for a reach of 2, the pixel itself for a
    // reach of 0. Places outside the picture are skipped, so ink at the border can be compared
    // too.
    const auto inkNear = [&](const QImage& image, int x, int y) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                    isInkPixel(image.pixel(px, py)))
                    return true;
            }
        return false;
    };
    InkComparison result;
    int hitsA = 0, hitsB = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (isInkPixel(a.pixel(x, y))) {
                ++result.inkA;
                hitsA += inkNear(b, x, y) ? 1 : 0;
            }
            if (isInkPixel(b.pixel(x, y))) {
                ++result.inkB;
                hitsB += inkNear(a, x, y) ? 1 : 0;
            }
        }
    // A picture without ink counts as fully matched, which avoids a division by zero and lets rows
    // without red text pass the red comparison. It also means a share alone proves nothing; the
    // ink count must be checked with it.
    result.matchedA = result.inkA ? double(hitsA) / result.inkA : 1;
    result.matchedB = result.inkB ? double(hitsB) / result.inkB : 1;
    return result;
}

} // namespace

// The letters are drawn by the view where, in the font, size and colour in which, the text
// area drew its lines; an undo brings the area's own drawing back.
TEST(ConvertTextToLetters, TheLettersDrawWhereTheTextAreaDrewItsLines)
{
    struct Row {
        const char* name;
        long orientation;
        double radius;
        double scale;
        pf::TextStorage text;
    };
    pf::TextStorage typed;
    // As typed into a new text area: no font named, the default font drawn.
    typed.setString(QStringLiteral("Hello\nWorld, again"), pf::TextStorage().attributesAtIndex(0));
    // Widening and slant change the drawn glyphs without changing font or size, so this row fails
    // if the letters drop either attribute.
    pf::TextAttributes leaning;
    leaning.fontName = osaka;
    leaning.fontSize = 14;
    leaning.expansion = 0.2;
    leaning.obliqueness = 0.25;
    const Row rows[] = {
        {"horizontal, in the default font", KRVText::horizontalOrientation, 0, 1, typed},
        {"widened and slanted", KRVText::horizontalOrientation, 0, 1,
         pf::TextStorage(QStringLiteral("Wide text\nof mine"), leaning)},
        {"vertical, upright and lying characters", KRVText::verticalOrientation, 0, 1,
         richText({{QStringLiteral("縦書き、\nabc 漢字"), osaka, 20}})},
        {"rounded frame on a sheet at 1:2, coloured text", KRVText::horizontalOrientation, 3, 2,
         colouredText(QStringLiteral("Red line\nand more"), osaka, 12, pf::Color::redColor())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // On a sheet at 1:2 the area is made 140 × 60, which the view shows as large as 70 × 30 at
        // 1:1. The vertical row has scale 1 and needs no factor.
        const KRVSize size = row.orientation == KRVText::horizontalOrientation
                                 ? KRVSize{70 * row.scale, 30 * row.scale}
                                 : KRVSize{40, 60};
        ShownTextArea sheet({{10, 10, 0}, size}, row.orientation, row.radius, row.scale, row.text);
        const QImage before = sheet.picture();
        sheet.convert({sheet.area});
        const QImage after = sheet.picture();

        const InkComparison ink = compareInk(before, after, isInk, 2);
        // Two blank pictures would match perfectly, so this minimum has to hold for the shares
        // below to mean anything.
        EXPECT_GT(ink.inkA, 500) << "the area drew its text";
        EXPECT_NEAR(ink.inkB, ink.inkA, 0.1 * ink.inkA);
        EXPECT_GT(ink.matchedA, 0.97) << "the area's ink is drawn again";
        EXPECT_GT(ink.matchedB, 0.97) << "no ink where the area drew none";
        const InkComparison red = compareInk(before, after, isRedInk, 2);
        // The added 1 keeps a tolerance of one pixel in the rows that have no red ink at all.
        EXPECT_NEAR(red.inkB, red.inkA, 0.1 * red.inkA + 1) << "in the text's colour";
        EXPECT_GT(red.matchedB, 0.95);

        sheet.shown.undo().undo();
        const std::vector<std::shared_ptr<KRVShape>> restored = sheet.shown.section->shapes();
        ASSERT_EQ(restored.size(), 1u);
        EXPECT_EQ(restored.front(), sheet.area);
        // A reach of 0 asks for ink at the very same pixels. That is possible here because the
        // same area draws again, whereas the letters space their characters slightly differently.
        const InkComparison undone = compareInk(before, sheet.picture(), isInk, 0);
        EXPECT_GT(undone.matchedA, 0.99) << "the area draws itself again";
        EXPECT_GT(undone.matchedB, 0.99);
        EXPECT_FALSE(sheet.shown.undo().canUndo()) << "one step";
    }
}

TEST(ConvertTextToLetters, GroupOfTheFrameAndOneLetterALine)
{
    pf::TextStorage text = colouredText(QStringLiteral("ab\ncd\n"), osaka, 12, std::nullopt);
    // Replacing an empty range at the end appends. The first text ends with a line break, so
    // \"ef\" becomes a third line with its own size and colour and no named font.
    text.replaceCharactersInRange(
        text.length(), 0,
        colouredText(QStringLiteral("ef"), QString(), 10, pf::Color::blueColor()));
    TextAreaInSection fixture({{0, 0, 0}, {100, 100}}, text);
    // A scale of 2 doubles the font sizes: 12 becomes 24 and 10 becomes 20 in the expected values
    // below.
    fixture.section->setScaleFactor(2);
    const auto layer = fixture.addLayers({"L"})[0];
    auto hatch = std::make_shared<KRVHatchItem>();
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.area->setLayerItem(layer);
        fixture.area->setStrokeColor(pf::Color::redColor());
        fixture.area->setCanDrawStroke(true);
        fixture.area->setFillColor(pf::Color::blackColor());
        fixture.area->setHatchItem(hatch);
    }

    const auto group = KRVConvertTextToLettersCommand().convertGroupFromText(*fixture.area);
    // One frame and three letters. The final line break of the first text adds no empty line of
    // its own, since \"ef\" follows it.
    ASSERT_EQ(group->children().size(), 4u);
    // The frame is the first child and so is drawn before the letters; being filled, it would
    // cover them if it came later.
    const auto frame = std::dynamic_pointer_cast<KRVPolygon>(group->children()[0]);
    ASSERT_TRUE(frame) << "a square frame is a polygon";
    EXPECT_EQ(frame->strokeColor(), pf::Color::redColor());
    EXPECT_EQ(frame->fillColor(), KRVFill(pf::Color::blackColor()));
    EXPECT_EQ(frame->hatchItem(), hatch);

    struct Expected {
        QString line;
        QString font;
        double size;
        pf::Color colour;
    };
    const Expected expected[] = {
        {QStringLiteral("ab"), osaka, 24, pf::Color::blackColor()},
        {QStringLiteral("cd"), osaka, 24, pf::Color::blackColor()},
        // A run that names no font is set in the default font, which it is drawn in.
        {QStringLiteral("ef"), QString(), 20, pf::Color::blueColor()},
    };
    // Starts at infinity so that the first line passes the comparison. The y axis points up, so
    // each following line must have a smaller origin.
    double above = INFINITY;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto letter = std::dynamic_pointer_cast<KRVLetter>(group->children()[i + 1]);
        ASSERT_TRUE(letter);
        EXPECT_EQ(letter->line(), expected[i].line);
        // A null name marks the run without a font: which default is used is left open, but the
        // letter must name one.
        if (expected[i].font.isNull())
            EXPECT_FALSE(letter->fontName().isEmpty());
        else
            EXPECT_EQ(letter->fontName(), expected[i].font);
        EXPECT_TRUE(letter->stringAttributes().font && letter->stringAttributes().font->isValid());
        EXPECT_EQ(letter->fontSize(), expected[i].size);
        EXPECT_EQ(letter->strokeColor(), expected[i].colour);
        EXPECT_EQ(letter->stringDirect(), KRVShapeWithString::horizontalDirect);
        EXPECT_EQ(letter->stringPlacement(), 1u);
        EXPECT_EQ(letter->layerName(), QStringLiteral("L"));
        EXPECT_EQ(letter->shapeCondition(), KRVShapeConditionNormal);
        EXPECT_EQ(letter->sectionItem(), fixture.section);
        const KRVRect b = letter->realBounds();
        EXPECT_GT(b.size.width, 0) << "measured in its font";
        EXPECT_LT(b.origin.y, above) << "lines follow each other downwards";
        above = b.origin.y;
        // Within the frame: no line lies beside or above the area.
        EXPECT_GE(b.origin.x, 0);
        // The area reaches from 0 to 100, so the upper edge of a line may not pass 100 beyond
        // rounding.
        EXPECT_LE(b.origin.y + b.size.height, 100 + 1e-9);
    }
    EXPECT_EQ(group->layerItem(), layer);
    EXPECT_EQ(group->sectionItem(), fixture.section);
    EXPECT_TRUE(fixture.section->shapes().empty()) << "the group joins no drawing";
    EXPECT_FALSE(fixture.stepRecorded()) << "the document's undo is left alone";
}

TEST(ConvertTextToLetters, FrameOnlyWhenStrokedAndRoundedBySectionScale)
{
    struct Row {
        const char* name;
        bool stroked;
        double radius;
        // The area in this test has no text, so the only child there can be is the frame.
        std::size_t children;
        bool spline;
    };
    const Row rows[] = {
        {"no stroke colour: the letters alone", false, 0, 0, false},
        {"an empty stroked frame", true, 0, 1, false},
        {"a rounded frame", true, 2, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextAreaInSection fixture({{0, 0, 0}, {400, 300}});
        fixture.section->setScaleFactor(50);
        // The pause lasts for the whole pass, so neither the setup nor the conversion records
        // anything.
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.area->setStrokeColor(row.stroked ? std::optional(pf::Color::blackColor())
                                                 : std::nullopt);
        fixture.area->setRadiusOfX(row.radius);
        // The frame is rounded by the x radius alone.
        fixture.area->setRadiusOfY(row.radius * 3);
        const auto group = KRVConvertTextToLettersCommand().convertGroupFromText(*fixture.area);
        ASSERT_EQ(group->children().size(), row.children);
        if (row.spline) {
            const auto spline = std::dynamic_pointer_cast<KRVSpline>(group->children()[0]);
            ASSERT_TRUE(spline);
            // Corners of radius 2 × 50 (not 2): the straight bottom edge starts 100 in.
            bool cornerEnd = false;
            // Any anchor may be the one at (100, 0), since the test does not fix where the outline
            // begins. A radius taken without the scale would put it at (2, 0).
            for (const auto& anchor : spline->outCurve()->curves()) {
                const KRVPoint p = anchor->curveToPoint();
                cornerEnd |= std::abs(p.x - 100) < 1e-6 && std::abs(p.y) < 1e-6;
            }
            EXPECT_TRUE(cornerEnd);
        }
    }
}

TEST(ConvertTextToLetters, TheToolReplacesOnlyTheTextAreasInOneUndoStep)
{
    commandtest::ViewDocument doc;
    auto area = std::make_shared<KRVText>();
    // A one-line text is a KRVLetter, not a KRVText. Although selected with the area, it must be
    // left as it is.
    auto letter = std::make_shared<KRVLetter>();
    area->setSectionItem(doc.section);
    letter->setSectionItem(doc.section);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        area->setLayerItem(doc.layers[0]);
        // Without a stroke colour no frame is made, which leaves the two letters as the group's
        // only children.
        area->setStrokeColor(std::nullopt);
        area->setRectangle({{0, 0, 0}, {100, 100}});
        area->setContents(richText({{QStringLiteral("ab\ncd"), osaka, 12}}));
        letter->setLayerItem(doc.layers[0]);
        letter->setLine(QStringLiteral("stays"));
        letter->makeRealBounds();
    }
    doc.section->addShapes({letter, area});
    doc.undo().removeAllActions();
    doc.view.selectManager()->replaceSelectedShapes({letter, area});
    KRVConvertTextToLettersCommand().actionCommandWithEvent(nullptr, &doc.view);
    doc.undo().endEventGroup();

    const std::vector<std::shared_ptr<KRVShape>> shapes = doc.section->shapes();
    ASSERT_EQ(shapes.size(), 2u);
    // Counting finds the letter wherever it stands, so the test does not fix the order of the two
    // shapes; the next lines take the other one as the group.
    EXPECT_EQ(std::count(shapes.begin(), shapes.end(), letter), 1) << "the one-line text stays";
    const auto group = std::dynamic_pointer_cast<KRVGroup>(
        shapes.front() == letter ? shapes.back() : shapes.front());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->children().size(), 2u) << "no frame: one letter a line";

    doc.undo().undo();
    EXPECT_FALSE(doc.undo().canUndo()) << "one step";
    const std::vector<std::shared_ptr<KRVShape>> restored = doc.section->shapes();
    EXPECT_EQ(restored.size(), 2u);
    // The original area object is back in the section, found by identity.
    EXPECT_EQ(std::count(restored.begin(), restored.end(), area), 1);
}

TEST(ConvertTextToLetters, WithoutATextAreaNothingChangesAndItBeeps)
{
    commandtest::ViewDocument doc;
    auto letter = std::make_shared<KRVLetter>();
    letter->setSectionItem(doc.section);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        letter->setLayerItem(doc.layers[0]);
        letter->setLine(QStringLiteral("one line"));
        letter->makeRealBounds();
    }
    doc.section->addShapes({letter});
    doc.undo().removeAllActions();

    struct Row {
        const char* name;
        std::vector<std::shared_ptr<KRVShape>> selected;
    };
    const Row rows[] = {
        {"nothing selected", {}},
        {"a one-line text only", {letter}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        doc.view.selectManager()->clearSelectedShapes();
        doc.view.selectManager()->replaceSelectedShapes(row.selected);
        // A fresh counter for each row starts at zero, so the one beep expected belongs to this
        // row.
        commandtest::BeepCounter beeps;
        KRVConvertTextToLettersCommand().actionCommandWithEvent(nullptr, &doc.view);
        // Closing the event group first makes any recorded change visible to canUndo, which must
        // still find nothing to undo.
        doc.undo().endEventGroup();
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(doc.section->shapes(), std::vector<std::shared_ptr<KRVShape>>{letter});
        EXPECT_FALSE(doc.undo().canUndo());
    }
}
