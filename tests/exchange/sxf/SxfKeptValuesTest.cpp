// What the SXF forms hold of a drawing comes back when the file is opened again, checked in the
// written file by the reader of the form's own; what they cannot hold the save's answer names,
// and a reopened drawing has what a reader gives in its place. Files of other programs, typed
// by hand, open with their title block and their round areas as circles and ellipses.

#include "SxfSaveSupport.h"

#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentValueKeys.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "platform/TextStorage.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "ui/panels/KRVChangeFontNameController.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

// A namespace of its own: the folder's files share one unity batch and its anonymous namespace.
namespace sxfkeptvalues {

using namespace sxfsave;

// Tests loop over both forms so that one drawing is held to the same expectations in each.
const sxf::Form bothForms[] = {sxf::Form::SFC, sxf::Form::Part21};

const char* formName(sxf::Form form)
{
    return form == sxf::Form::SFC ? "SFC" : "Part 21";
}

// Stands in for the modal loop of the font name panel: it presses OK at once, so a save that asks
// for font names goes on without a user. A ModalRunnerScope puts it in place and must outlive the
// saves of the test.
const KRVChangeFontNameController::ModalRunner confirmFonts = [](KRVChangeFontNameController& p) {
    p.okButton().click();
};

// The losses are kept by the general manager that was saved, so this is read after the save and
// speaks of the latest one. An empty text means nothing was lost.
QString answerOf(const KRVGeneralManager& general)
{
    return SXFDescribeLosses(general.sxfExportLosses());
}

template <class Shape>
std::vector<std::shared_ptr<Shape>> shapesOf(const KRVGeneralManager& general)
{
    std::vector<std::shared_ptr<Shape>> found;
    // Compares the exact dynamic type, so an object of a derived class is not counted as its base.
    // That also makes the static cast below valid. The order of allShapes is kept, and tests rely
    // on it when they match shapes by index.
    for (const auto& shape : allShapes(general))
        if (typeid(*shape) == typeid(Shape))
            found.push_back(std::static_pointer_cast<Shape>(shape));
    return found;
}

// Hands the letter back after adding it, so that callers set further attributes on a shape that is
// already in the drawing.
std::shared_ptr<KRVLetter> letterAt(NewDrawing& drawing, const QString& line, KRVPoint origin)
{
    auto letter = std::make_shared<KRVLetter>();
    letter->setLine(line);
    letter->setOrigin(origin);
    return drawing.add(letter);
}

// A dimension of 100.125 between two points at height y, its line at lineY.
std::shared_ptr<KRVStraightDimension> dimensionAt(NewDrawing& drawing, double y, double lineY)
{
    auto dimension = std::make_shared<KRVStraightDimension>();
    auto style = std::make_shared<KRVStraightDimensionStyle>();
    // Style and dimension are linked both ways before the dimension enters the drawing.
    style->setDimension(dimension);
    dimension->setDimensionStyle(style);
    dimension->setPoint0({0, y, 0});
    dimension->setPoint1({100.125, y, 0});
    dimension->setPoint2({0, lineY, 0});
    // The distance is set by hand to agree with the two points. 100.125 is exact in binary, so
    // rounding it to two decimals is a true tie, which a row below expects to come out as 100.12.
    dimension->setDistance(100.125);
    return drawing.add(dimension);
}

// The rectangle is the round's box before turning: equal sides give a circle, unequal ones an
// ellipse. Only the fill is set here, and a caller that wants no stroke has to clear it.
std::shared_ptr<KRVCircle> filledRound(NewDrawing& drawing, KRVRect rectangle, double turn)
{
    auto round = std::make_shared<KRVCircle>();
    round->setRectangle(rectangle);
    round->setRotationAngle(turn);
    drawing.add(round);
    round->setFillColor(pf::Color::redColor());
    return round;
}

// The fault: every font came back as "ＭＳ 明朝", the title block as the template's, and filled
// circles and ellipses as splines. Fonts, the title block's values, a text's spacing, placement,
// turn and slant, a dimension's arrowheads and filled circles and ellipses all have their place
// in either form.
TEST(SxfKeptValues, FontsTitleBlockAndFilledRoundsComeBackFromEitherForm)
{
    const KRVChangeFontNameController::ModalRunnerScope fonts{confirmFonts};
    NewDrawing drawing;
    auto letter = letterAt(drawing, QStringLiteral("立面図 A"), {10, 20, 0});
    letter->setFontName(QStringLiteral("Helvetica"));
    // Interval 3, placement 5, angle 30 and slant 0.25 all differ, so two fields swapped on the
    // way would show.
    letter->setStringInterval(3);
    letter->setStringPlacement(5);
    letter->setStringAngle(30);
    letter->setStringSlant(0.25);
    auto dimension = dimensionAt(drawing, 40, 30);
    dimension->setFontName(QStringLiteral("Hiragino Mincho"));
    auto dimensionStyle = std::static_pointer_cast<KRVDimensionStyle>(dimension->dimensionStyle());
    // Style 3 and position 2 on the first arrowhead against position 0 on the second: each end
    // must keep its own values.
    dimensionStyle->setArrow1StyleCode(3);
    dimensionStyle->setArrow1Position(2);
    dimensionStyle->setArrow2Position(0);
    const auto circle = filledRound(drawing, {{150, 100, 0}, {20, 20}}, 0);
    const auto ellipse = filledRound(drawing, {{180, 100, 0}, {20, 10}}, 20);
    // With its stroke removed the ellipse differs from the circle, so the reopened pair shows
    // whether a missing stroke stays missing.
    ellipse->setStrokeColor(std::nullopt);

    // The value types matter as much as the values: number, year, month and day are integers, the
    // rest strings, and the end of the test compares the type of each one.
    const QVariantMap title{
        {KRVContractNameKey, QStringLiteral("河川改修")},
        {KRVContractTypeKey, QStringLiteral("土木")},
        {KRVContractPurposeKey, QStringLiteral("第2工区 護岸")},
        {KRVDraughtingTitleKey, QStringLiteral("一般図")},
        {KRVDraughtingNumberKey, qint64(12)},
        {KRVDrawingTypeKey, QStringLiteral("構造図")},
        {KRVDrawingScaleKey, QStringLiteral("1:50")},
        {KRVDateYearKey, qint64(2024)},
        {KRVDateMonthKey, qint64(5)},
        {KRVDateDayKey, qint64(31)},
        {KRVReceiverOrganizationKey, QStringLiteral("構造設計")},
        {KRVOrdererOrganizationKey, QStringLiteral("県土木部")},
    };
    // Starts from the values the document already has, so that only the title block's keys are
    // replaced.
    QVariantMap values = drawing.document->documentValuesDic().value_or(QVariantMap());
    values.insert(title);
    drawing.document->setDocumentValuesDic(values);

    // The same drawing is saved twice, so the second round also shows that the first save left its
    // shapes and values as they were.
    for (const sxf::Form form : bothForms) {
        SCOPED_TRACE(formName(form));
        QTemporaryDir folder;
        const QString path = save(drawing.general, folder, form);
        EXPECT_EQ(answerOf(*drawing.general).toStdString(), "");
        // The script reads the file without the importer under test, so a mistake made alike in
        // writing and reading cannot hide. In SFC it takes the two features before each composite
        // curve: two arcs for the circle, two ellipse arcs for the ellipse. The drawing number
        // stands there as the text '12', the date as numbers. In Part 21 it looks for title texts
        // among the representation items and for the date among the count measures. Both branches
        // set fonts, which the last line checks.
        expectFile(
            path,
            "if sfc:\n"
            "    fonts = table(blocks, 'text_font_feature')\n"
            "    title = [values(p) for _, _, k, p, _ in blocks\n"
            "             if k == 'drawing_attribute_feature']\n"
            "    assert title == [['河川改修', '土木', '第2工区 護岸', '一般図', '12', '構造図',\n"
            "                      '1:50', 2024, 5, 31, '構造設計', '県土木部']], title\n"
            "    kinds = [k for _, _, k, _, _ in blocks]\n"
            "    at = [i for i, k in enumerate(kinds) if k == 'composite_curve_org_feature']\n"
            "    pieces = [kinds[i - 2:i] for i in at]\n"
            "    assert pieces == [['arc_feature'] * 2, ['ellipse_arc_feature'] * 2], pieces\n"
            "else:\n"
            "    from independent_sfc_reader import p21_instances\n"
            "    fonts = [p[0][1][len(\"IDENTIFIER('\"):-2] for _, k, p in blocks\n"
            "             if k == 'EXTERNALLY_DEFINED_TEXT_FONT']\n"
            "    items = p21_instances(sys.argv[1])\n"
            "    texts = [parts['DESCRIPTIVE_REPRESENTATION_ITEM'][1][1]\n"
            "             for parts in items.values() if 'DESCRIPTIVE_REPRESENTATION_ITEM' in "
            "parts]\n"
            "    assert '第2工区 護岸' in texts and '県土木部' in texts, texts\n"
            "    counts = [parts['VALUE_REPRESENTATION_ITEM'][1][1]\n"
            "              for parts in items.values() if 'VALUE_REPRESENTATION_ITEM' in parts]\n"
            "    assert counts == ['COUNT_MEASURE(2024)', 'COUNT_MEASURE(5)',\n"
            "                      'COUNT_MEASURE(31)'], counts\n"
            "assert sorted(fonts) == ['Helvetica', 'Hiragino Mincho'], fonts\n");

        const Opened reopened(path, form);
        ASSERT_TRUE(reopened.general);
        const auto letters = shapesOf<KRVLetter>(*reopened.general);
        // ASSERT, because letters[0] is used right below.
        ASSERT_EQ(letters.size(), 1u);
        EXPECT_EQ(letters[0]->fontName(), QStringLiteral("Helvetica"));
        EXPECT_EQ(letters[0]->stringInterval(), 3);
        EXPECT_EQ(letters[0]->stringPlacement(), 5u);
        // Angles and slant are compared with a tolerance, since they may go through trigonometry
        // or decimal text on the way; the whole numbers above are compared exactly.
        EXPECT_NEAR(letters[0]->stringAngle(), 30, 1e-9);
        EXPECT_NEAR(letters[0]->stringSlant(), 0.25, 1e-9);
        const auto dimensions = shapesOf<KRVStraightDimension>(*reopened.general);
        ASSERT_EQ(dimensions.size(), 1u);
        EXPECT_EQ(dimensions[0]->fontName(), QStringLiteral("Hiragino Mincho"));
        const auto& readStyle = *dimensions[0]->dimensionStyle();
        EXPECT_EQ(readStyle.arrow1StyleCode(), 3);
        EXPECT_EQ(readStyle.arrow1Position(), 2);
        EXPECT_EQ(readStyle.arrow2Position(), 0);

        const auto rounds = shapesOf<KRVCircle>(*reopened.general);
        ASSERT_EQ(rounds.size(), 2u);
        // Relies on the file keeping the drawing order: index 0 is the circle, index 1 the
        // ellipse.
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const KRVCircle& written = i == 0 ? *circle : *ellipse;
            const KRVRect r = rounds[i]->rectangle(), w = written.rectangle();
            EXPECT_NEAR(r.origin.x, w.origin.x, 1e-6);
            EXPECT_NEAR(r.origin.y, w.origin.y, 1e-6);
            EXPECT_NEAR(r.size.width, w.size.width, 1e-6);
            EXPECT_NEAR(r.size.height, w.size.height, 1e-6);
            // For the circle the turn must also come back as 0, though no turn would change how it
            // looks.
            EXPECT_NEAR(rounds[i]->rotationAngle(), i == 0 ? 0 : 20, 1e-6);
            EXPECT_EQ(rounds[i]->fillColor(), KRVFill(pf::Color::redColor()));
            EXPECT_EQ(rounds[i]->strokeColor().has_value(), i == 0) << "stroked as written";
        }
        // A round that was not recognized would be here as a spline outline.
        EXPECT_TRUE(shapesOf<KRVSpline>(*reopened.general).empty());

        QVariantMap read = reopened.document->documentValuesDic().value_or(QVariantMap());
        // Walks only the keys the test has set, so other values of the reopened document do not
        // matter.
        for (auto it = title.constBegin(); it != title.constEnd(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_EQ(read.value(it.key()), it.value());
            // QVariant can compare equal across number types, so the type is checked on its own:
            // 12 written as text has to come back as an integer.
            EXPECT_EQ(read.value(it.key()).typeId(), it.value().typeId());
        }
    }
}

// The fault: the saves changed these without a word. Each row is a drawing of one value the
// forms have no place for: both saves answer it in one line, and the drawing opened again has
// what a reader gives in its place. Markers and balloons keep fills they never draw: nothing
// of the drawing is lost with them, and nothing is said.
TEST(SxfKeptValues, WhatTheFormsCannotHoldIsNamedInTheSaveAnswer)
{
    const KRVChangeFontNameController::ModalRunnerScope fonts{confirmFonts};
    // One loss per row: make puts it into a new drawing, answer is the full text both saves must
    // give, and reopened checks what stands in its place. An empty answer means the save must say
    // nothing.
    struct Row {
        const char* name;
        std::function<void(NewDrawing&)> make;
        const char* answer;
        std::function<void(const KRVGeneralManager&)> reopened;
    };
    const Row rows[] = {
        {"a rectangle",
         [](NewDrawing& d) {
             auto rectangle = std::make_shared<KRVRectangle>();
             rectangle->setRectangle({{10, 10, 0}, {30, 20}});
             d.add(rectangle);
         },
         "1 rectangle written as a closed polyline",
         [](const KRVGeneralManager& g) {
             const auto lines = shapesOf<KRVPolygon>(g);
             ASSERT_EQ(lines.size(), 1u);
             EXPECT_TRUE(lines[0]->outLine()->isPathClosed());
             // Four corners and a closed path: the first point is not repeated as a fifth.
             EXPECT_EQ(lines[0]->outLine()->count(), 4);
         }},
        {"a filled arc",
         [](NewDrawing& d) {
             auto arc = std::make_shared<KRVArc>();
             // Radius 10, from straight right of the centre to straight above it,
             // counter-clockwise: a quarter circle.
             arc->setCenterOPoint({100, 150, 0});
             arc->setStartOPoint({110, 150, 0});
             arc->setEndOPoint({100, 160, 0});
             arc->setClockwise(false);
             d.add(arc);
             arc->setFillColor(pf::Color::redColor());
         },
         "1 filled arc written as a filled sector and an arc over it",
         [](const KRVGeneralManager& g) {
             // The sector fills as much as the arc did, the arc is drawn over it alone.
             const auto sectors = shapesOf<KRVSpline>(g);
             ASSERT_EQ(sectors.size(), 1u);
             // A quarter of π × 10² is 25π, about 78.54. The tolerance leaves room for curves that
             // only approximate the arc.
             EXPECT_NEAR(sectors[0]->areaOfShape(), 25 * std::numbers::pi, 0.01);
             // The sector has two straight sides the arc never had; stroking it would draw them.
             EXPECT_FALSE(sectors[0]->outCurve()->canDrawStroke());
             const auto arcs = shapesOf<KRVArc>(g);
             ASSERT_EQ(arcs.size(), 1u);
             // The fill belongs to the sector alone, so the arc over it comes back with the stroke
             // only.
             EXPECT_TRUE(KRVFillIsNil(arcs[0]->fillColor()));
             EXPECT_NEAR(arcs[0]->radius(), 10, 1e-9);
         }},
        {"a filled ellipse arc",
         [](NewDrawing& d) {
             auto arc = std::make_shared<KRVEllipseArc>();
             // Half axes of 20 and 10, and 90 degrees between the two angles. The quarter expected
             // below holds because the angles are the ellipse's parameter; taken as directions
             // from the centre they would cut off a smaller area.
             arc->setRectangle({{200, 150, 0}, {40, 20}});
             arc->setStartAngle(30);
             arc->setEndAngle(120);
             arc->setClockwise(false);
             d.add(arc);
             arc->setFillColor(pf::Color::redColor());
         },
         "1 filled arc written as a filled sector and an arc over it",
         [](const KRVGeneralManager& g) {
             const auto sectors = shapesOf<KRVSpline>(g);
             ASSERT_EQ(sectors.size(), 1u);
             // A quarter of the ellipse's 20 × 10 × π, not the whole ellipse.
             EXPECT_NEAR(sectors[0]->areaOfShape(), 50 * std::numbers::pi, 0.05);
             EXPECT_EQ(shapesOf<KRVEllipseArc>(g).size(), 1u);
         }},
        {"a clipping group",
         [](NewDrawing& d) {
             auto group = std::make_shared<KRVGroup>();
             // Two circles 10 wide, set 5 apart, so they overlap and clipping one by the other
             // makes a visible difference.
             for (const double x : {0.0, 5.0}) {
                 auto member = std::make_shared<KRVCircle>();
                 member->setRectangle({{x, 0, 0}, {10, 10}});
                 member->setStrokeColor(pf::Color::blackColor());
                 group->addChild(member);
             }
             // The draw mode is the only thing out of the ordinary here; with the normal mode the
             // forms have a group to hold it.
             group->setDrawMode(KRVGroupDrawModeClip);
             d.add(group);
         },
         "1 clipping, masking or blending group written as a plain group",
         [](const KRVGeneralManager& g) {
             const auto groups = shapesOf<KRVGroup>(g);
             ASSERT_EQ(groups.size(), 1u);
             EXPECT_EQ(groups[0]->drawMode(), KRVGroupDrawModeNormal);
         }},
        {"a text area",
         [](NewDrawing& d) {
             auto area = std::make_shared<KRVText>();
             area->setRectangle({{10, 10, 0}, {60, 20}});
             // The line break makes it two lines, which no single one-line text can hold.
             area->setContents(QStringLiteral("two\nlines"));
             d.add(area);
         },
         "1 text area written as a group of one-line texts",
         [](const KRVGeneralManager& g) {
             EXPECT_TRUE(shapesOf<KRVText>(g).empty());
             // Only the group is counted, not the texts in it.
             EXPECT_EQ(shapesOf<KRVGroup>(g).size(), 1u);
         }},
        {"a text set wider",
         [](NewDrawing& d) {
             letterAt(d, QStringLiteral("ABC"), {0, 0, 0})->setExpansion(0.2f);
         },
         "1 text with an expansion written as spaced to its width",
         [](const KRVGeneralManager& g) {
             const auto letters = shapesOf<KRVLetter>(g);
             ASSERT_EQ(letters.size(), 1u);
             EXPECT_EQ(letters[0]->expansion(), 0);
             // The width survives in another way: the expansion is 0 again and a positive kerning
             // spreads the letters. Its exact size depends on the font, so only the sign is
             // checked.
             EXPECT_GT(letters[0]->kerning(), 0) << "spaced to the width instead";
         }},
        {"a text with a background",
         [](NewDrawing& d) {
             letterAt(d, QStringLiteral("ABC"), {0, 0, 0})->setFillColor(pf::Color::yellowColor());
         },
         "1 text background left out",
         [](const KRVGeneralManager& g) {
             const auto letters = shapesOf<KRVLetter>(g);
             ASSERT_EQ(letters.size(), 1u);
             // The text itself must still be there; only the fill behind it is gone.
             EXPECT_TRUE(KRVFillIsNil(letters[0]->fillColor()));
         }},
        {"a dimension of two decimals",
         [](NewDrawing& d) {
             std::static_pointer_cast<KRVDimensionStyle>(dimensionAt(d, 0, 10)->dimensionStyle())
                 ->setPositiveNumberFormat(QStringLiteral("#,##0.00"));
         },
         "1 dimension number format left out (its text is written)",
         [](const KRVGeneralManager& g) {
             const auto dimensions = shapesOf<KRVStraightDimension>(g);
             ASSERT_EQ(dimensions.size(), 1u);
             // The text comes from the file, already rounded by the format, while the distance
             // behind it is 100.125. The formatter is back to its default, so the text cannot have
             // been made anew with two decimals.
             EXPECT_EQ(dimensions[0]->numberString(), QStringLiteral("100.12"));
             EXPECT_EQ(std::static_pointer_cast<KRVDimensionStyle>(dimensions[0]->dimensionStyle())
                           ->numberFormatter(),
                       KRVNumberFormatter());
         }},
        {"a leader note's arrowhead turned outward",
         [](NewDrawing& d) {
             auto note = std::make_shared<KRVLeaderNote>();
             auto style = std::make_shared<KRVLeaderNoteStyle>();
             style->setDimension(note);
             note->setDimensionStyle(style);
             // Position 2 on a leader is the value the forms have no place for; it comes back as
             // 1. On the straight dimension of the first test the same value survives.
             style->setArrow1Position(2);
             auto leader = std::make_shared<KRVVertexes>();
             leader->vertexes() = {{0, 80, 0}, {10, 90, 0}, {30, 90, 0}};
             note->setVertexes(leader);
             note->setNumberString(QStringLiteral("NOTE"));
             d.add(note);
         },
         "1 leader arrowhead turned outward or hidden written as pointing at its point",
         [](const KRVGeneralManager& g) {
             const auto notes = shapesOf<KRVLeaderNote>(g);
             ASSERT_EQ(notes.size(), 1u);
             EXPECT_EQ(notes[0]->dimensionStyle()->arrow1Position(), 1);
         }},
        {"a marker drawn thick",
         [](NewDrawing& d) {
             auto marker = std::make_shared<KRVMarker>();
             marker->setCenterOPoint({50, 50, 0});
             d.add(marker);
             // Any width but the first of the list counts as a loss for a marker, as the reopened
             // one gets index 0.
             marker->setLineWidthItem(d.general->lineWidthManager()->lineWidthItemAtIndex(3));
         },
         "1 marker line width left out",
         [](const KRVGeneralManager& g) {
             const auto markers = shapesOf<KRVMarker>(g);
             ASSERT_EQ(markers.size(), 1u);
             // Compared with the item of the reopened drawing's own manager, since the two
             // drawings share no items.
             EXPECT_EQ(markers[0]->lineWidthItem(), g.lineWidthManager()->lineWidthItemAtIndex(0));
         }},
        {"a blue locked layer",
         [](NewDrawing& d) {
             // Changes the layer that comes first and looks at the first one again after
             // reopening, so the check leans on the layers keeping their order. Colour and lock
             // are two changes to one layer, and the answer counts the layer once.
             const auto layer = d.general->layerManager()->items().front();
             layer->setLayerColor(pf::Color::blueColor());
             layer->setIsEditable(false);
         },
         "1 layer written without its colour, line type, line width, snapping or locking",
         [](const KRVGeneralManager& g) {
             const auto layer = g.layerManager()->items().front();
             EXPECT_EQ(layer->layerColor(), pf::Color::blackColor());
             EXPECT_TRUE(layer->isEditable());
         }},
        {"a keyword and a memo",
         [](NewDrawing& d) {
             QVariantMap values = d.document->documentValuesDic().value_or(QVariantMap());
             values.insert(KRVDocumentKeywordKey(2), QStringLiteral("護岸"));
             // The memo is stored as a text storage object and not as a plain string.
             values.insert(KRVDocumentMemoKey, pf::objectVariant(std::make_shared<pf::TextStorage>(
                                                   QStringLiteral("checked"))));
             d.document->setDocumentValuesDic(values);
         },
         "2 document values left out: keyword 2, memo",
         [](const KRVGeneralManager& g) {
             // The answer counts both values and names them in a fixed order, keyword before memo.
             const QVariantMap values = g.document()->documentValuesDic().value_or(QVariantMap());
             EXPECT_FALSE(values.contains(KRVDocumentKeywordKey(2)));
         }},
        {"a filled balloon",
         [](NewDrawing& d) {
             auto balloon = std::make_shared<KRVBalloon>();
             auto style = std::make_shared<KRVBalloonStyle>();
             style->setDimension(balloon);
             balloon->setDimensionStyle(style);
             auto leader = std::make_shared<KRVVertexes>();
             leader->vertexes() = {{0, 120, 0}, {20, 130, 0}};
             balloon->setVertexes(leader);
             balloon->setRadius(5);
             balloon->setNumberString(QStringLiteral("1"));
             d.add(balloon);
             // A balloon's fill is never drawn, so the balloon has to come back without a word in
             // the answer.
             balloon->setFillColor(pf::Color::redColor());
         },
         "", [](const KRVGeneralManager& g) { EXPECT_EQ(shapesOf<KRVBalloon>(g).size(), 1u); }},
        {"a filled marker",
         [](NewDrawing& d) {
             auto marker = std::make_shared<KRVMarker>();
             marker->setCenterOPoint({50, 50, 0});
             d.add(marker);
             // Sets the first width on purpose: any other would bring the line width message of
             // the thick marker row, and this row is about the fill alone.
             marker->setLineWidthItem(d.general->lineWidthManager()->lineWidthItemAtIndex(0));
             marker->setFillColor(pf::Color::redColor());
         },
         "", [](const KRVGeneralManager& g) { EXPECT_EQ(shapesOf<KRVMarker>(g).size(), 1u); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new drawing for each row keeps the losses of one out of the answer of the next.
        NewDrawing drawing;
        row.make(drawing);
        for (const sxf::Form form : bothForms) {
            SCOPED_TRACE(formName(form));
            QTemporaryDir folder;
            const QString path = save(drawing.general, folder, form);
            // The second save of the same drawing must give the same count, so the answer is made
            // anew by each save and does not add up.
            EXPECT_EQ(answerOf(*drawing.general).toStdString(), row.answer);
            const Opened reopened(path, form);
            ASSERT_TRUE(reopened.general);
            // An ASSERT inside the row's function leaves only that function; the loop goes on with
            // the next form.
            row.reopened(*reopened.general);
        }
    }
}

// The fault: a drawing with a width of the user's own equal to a standard one was not saved as
// Part 21 ("line width code 11 names no width of the file"), and as SFC the lines of the
// user's widths took the wrong widths. A file tells widths apart by their values: each line is
// written with its width, and opens with it again.
TEST(SxfKeptValues, LinesKeepTheUsersWidthsEqualToAStandardOrToEachOther)
{
    NewDrawing drawing;
    const auto widths = drawing.general->lineWidthManager();
    // Adds one width of the user's own and numbers the list again, so that the new item has a code
    // before a line uses it.
    const auto userWidth = [&](double mm) {
        auto width = std::make_shared<KRVLineWidthItem>();
        width->setManager(widths);
        width->setLineWidth(float(mm));
        widths->addLineWidthItem(width);
        widths->setCodesFromPositions();
        return width;
    };
    const auto standard = widths->lineWidthItemFromSxfCode(4);
    // Makes sure code 4 is the 0.35 that the expected list below is written for.
    ASSERT_FLOAT_EQ(float(standard->lineWidth()), 0.35f);
    // 1.0 repeats a standard width, 0.77 is there twice as separate items, and 0.6 equals no
    // other: the three cases in which a code and a value can disagree.
    const auto asStandard = userWidth(1.0);
    const auto twin = userWidth(0.77);
    const auto otherTwin = userWidth(0.77);
    const auto own = userWidth(0.6);
    // Drawn in this order, one line under the other.
    const std::shared_ptr<KRVLineWidthItem> drawn[] = {twin, asStandard, standard, otherTwin, own};
    for (std::size_t i = 0; i < std::size(drawn); ++i) {
        auto line = std::make_shared<KRVPolygon>();
        auto vertexes = std::make_shared<KRVVertexes>();
        // One line every 10 downwards, all 50 long: index 3 lies at y = -30. Only the width tells
        // one line from another by its attributes.
        vertexes->vertexes() = {{0, -10.0 * double(i), 0}, {50, -10.0 * double(i), 0}};
        line->setOutLine(vertexes);
        drawing.add(line)->setLineWidthItem(drawn[i]);
    }

    for (const sxf::Form form : bothForms) {
        SCOPED_TRACE(formName(form));
        QTemporaryDir folder;
        const QString path = save(drawing.general, folder, form);
        // The widths in the order of the drawn array, as another reader finds them in the file.
        // Both 0.77 lines must resolve to that value, whichever of the twin entries the file
        // refers to.
        expectFile(path, "from independent_sfc_reader import line_widths\n"
                         "widths = line_widths(sys.argv[1])\n"
                         "assert widths == [0.77, 1.0, 0.35, 0.77, 0.6], widths\n");
        const Opened reopened(path, form);
        ASSERT_TRUE(reopened.general);
        const auto lines = shapesOf<KRVPolygon>(*reopened.general);
        // ASSERT, as the loop uses the same index for both lists.
        ASSERT_EQ(lines.size(), std::size(drawn));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(lines[i]->lineWidthItem());
            // Compares values and not items or codes: after reopening, equal widths may well share
            // one item. Both sides go through float, the precision the widths were set with.
            EXPECT_FLOAT_EQ(float(lines[i]->lineWidthItem()->lineWidth()),
                            float(drawn[i]->lineWidth()));
        }
    }
}

// The file's header holds the author and the organization the save was asked for; the
// drawing's own, when others, are named.
TEST(SxfKeptValues, AnAuthorTheHeaderDoesNotHoldIsNamed)
{
    const KRVChangeFontNameController::ModalRunnerScope fonts{confirmFonts};
    NewDrawing drawing;
    drawing.document->setFileAuthor(QStringLiteral("Tanaka 田中"));
    // The same organization as the header passed below, so it must not be named; only the author
    // differs from "anonymous".
    drawing.document->setFileOrganization(QStringLiteral("anywhere"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.sfc"));
    // Calls the writer directly, so that the test itself chooses the author and organization of
    // the header.
    const auto failure = SXFWriteFile(path.toStdString(), sxf::Form::SFC,
                                      {"anonymous", "anywhere", "tool", "1"}, drawing.general);
    ASSERT_FALSE(failure) << failure->text();
    // The count is 1 although two values were set, since the organization is held by the header.
    EXPECT_EQ(answerOf(*drawing.general).toStdString(), "1 document value left out: author");
}

// Files of other programs: a title block becomes the drawing's values; a composite curve that
// runs a whole circle or ellipse with the file's own arcs (two halves, or one arc of the whole
// round, which a Part 21 file trims from a circle or an ellipse) bounds a circle or an ellipse;
// one that is no round stays the outline it is.
TEST(SxfKeptValues, TitleBlocksAndRoundAreasOfOtherProgramsOpenAsTheyMean)
{
    const KRVChangeFontNameController::ModalRunnerScope fonts{confirmFonts};
    const Opened structure(fixture("structure.sfc"));
    ASSERT_TRUE(structure.general);
    const QVariantMap values = structure.document->documentValuesDic().value_or(QVariantMap());
    EXPECT_EQ(values.value(KRVContractNameKey), QStringLiteral("河川改修"));
    EXPECT_EQ(values.value(KRVContractPurposeKey), QStringLiteral("構造物補修"));
    // A drawing number that is no integer stays a string, where the "12" of the first test came
    // back as an integer.
    EXPECT_EQ(values.value(KRVDraughtingNumberKey), QStringLiteral("S-01")) << "no number";
    EXPECT_EQ(values.value(KRVDrawingScaleKey), QStringLiteral("1:50"));
    EXPECT_EQ(values.value(KRVDateMonthKey), qint64(5));
    EXPECT_EQ(values.value(KRVOrdererOrganizationKey), QStringLiteral("国土交通省"));

    // The box of a round before its turn, in the file's own sheet coordinates, with the turn in
    // degrees.
    struct Round {
        double x, y, width, height, turn;
    };
    const struct {
        const char* file;
        sxf::Form form;
        std::vector<Round> rounds;
        // How many outlines in the file are no rounds and have to stay splines.
        std::size_t others;
    } files[] = {
        {"filled_rounds.sfc", sxf::Form::SFC, {{30, 30, 40, 40, 0}, {100, 45, 60, 20, 30}}, 2},
        {"filled_rounds.p21", sxf::Form::Part21, {{30, 30, 40, 40, 0}, {100, 45, 60, 20, 30}}, 0},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.file);
        const Opened opened(fixture(file.file), file.form);
        ASSERT_TRUE(opened.general);
        const auto rounds = shapesOf<KRVCircle>(*opened.general);
        // Needed before rounds[0] is read and before the index is used on both lists.
        ASSERT_EQ(rounds.size(), file.rounds.size());
        // The sheet's shapes lie where the layout shows the paper: as the file places them, all
        // moved alike.
        const NSPoint paper{rounds[0]->rectangle().origin.x - file.rounds[0].x,
                            rounds[0]->rectangle().origin.y - file.rounds[0].y};
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            SCOPED_TRACE(i);
            const Round& r = file.rounds[i];
            const KRVRect read = rounds[i]->rectangle();
            // For the first round this holds by the way the shift was made; the second one really
            // tests the placement. Sizes and turn do not depend on the shift and are checked for
            // both.
            EXPECT_NEAR(read.origin.x, r.x + paper.x, 1e-6);
            EXPECT_NEAR(read.origin.y, r.y + paper.y, 1e-6);
            EXPECT_NEAR(read.size.width, r.width, 1e-9);
            EXPECT_NEAR(read.size.height, r.height, 1e-9);
            EXPECT_NEAR(rounds[i]->rotationAngle(), r.turn, 1e-9);
            EXPECT_EQ(rounds[i]->fillColor(), KRVFill(pf::Color::redColor()));
            // Fill and outline colours differ, red and blue, so one taken for the other would
            // show.
            EXPECT_EQ(rounds[i]->strokeColor(), pf::Color::blueColor());
        }
        // Guards the other direction: an outline that is no round must not be turned into one, and
        // a recognized round must not leave a spline behind as well.
        EXPECT_EQ(shapesOf<KRVSpline>(*opened.general).size(), file.others);
    }
}

} // namespace sxfkeptvalues
