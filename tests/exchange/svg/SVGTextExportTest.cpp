/*
 * Builds small documents of letters, dimensions and text areas, exports them as SVG and checks how
 * their texts, lines and arrowheads are written. Some tests search the exported string, some call
 * the shape writer alone, and others hand the data to an outside XML reader or renderer, or read
 * it back into a new document. The helpers set shapes up with undo registration paused and then
 * clear cached values and remake the bounds, so that the export sees the final settings.
 */
#include "SVGExportSupport.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "annotations/KRVTextLine.h"
#include "curves/KRVVertexes.h"
#include "exchange/svg/export/SVGShapeWriter.h"
#include "exchange/svg/import/SVGFileReader.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

using namespace svgexport;

namespace {

// A letter whose text's baseline starts at the point, in the document's section.
std::shared_ptr<KRVLetter> letterAt(ExportDocument& doc, const QString& line, KRVPoint baseline,
                                    double angle = 0, double size = 10,
                                    pf::Color colour = pf::Color::blackColor())
{
    // The font, size and angle must be set before the descent is measured, because the measurement
    // uses the letter's string attributes.
    auto letter = doc.add(std::make_shared<KRVLetter>());
    const pf::UndoRegistrationPause pause(&doc.undo());
    letter->setLine(line);
    letter->setFontName(QStringLiteral("Osaka"));
    letter->setFontSize(size);
    letter->setStringAngle(angle);
    letter->setStrokeColor(colour);
    letter->clearCacheValue();
    const double descent = KRVTextLine(line, letter->stringAttributes()).descent();
    // The letter's origin lies one descent below the baseline, measured across the text's
    // direction. At angle 0 the origin is (x, y - descent); at 90 degrees it is (x + descent, y).
    const double turn = angle * M_PI / 180;
    letter->setOrigin(
        {baseline.x + std::sin(turn) * descent, baseline.y - std::cos(turn) * descent, 0});
    // The origin has moved since the first clearing, so cached values are dropped again before the
    // bounds are made.
    letter->clearCacheValue();
    letter->makeRealBounds();
    return letter;
}

std::shared_ptr<KRVStraightDimension> straightDimension(ExportDocument& doc)
{
    auto dimension = std::make_shared<KRVStraightDimension>();
    auto style = std::make_shared<KRVStraightDimensionStyle>();
    // Dimension and style are made known to each other before the dimension joins the document.
    style->setDimension(dimension);
    dimension->setDimensionStyle(style);
    doc.add(dimension);
    const pf::UndoRegistrationPause pause(&doc.undo());
    // The first two points lie 80 apart, in agreement with the distance set below. Tests that look
    // for the value text expect "80", and the round trip also relies on the font size of 12.
    dimension->setPoint0({-40, 20, 0});
    dimension->setPoint1({40, 20, 0});
    dimension->setPoint2({0, 30, 0});
    dimension->setDistance(80);
    dimension->setSquare(90);
    dimension->setFontSize(12);
    dimension->clearCacheValue();
    dimension->makeRealBounds();
    return dimension;
}

// The shape's element alone, written outside any section (no page transform).
QString elementOf(KRVShape& shape)
{
    // No document start is written, so the returned string begins with the shape's own tag and can
    // be compared as a whole.
    QString text;
    QXmlStreamWriter xml(&text);
    SVGArchiveManager collector;
    SVGShapeWriter writer(xml, collector);
    writer.writeShape(shape);
    return text;
}

// Joins the attributes as name=value pairs in the order they were added, so a comparison with this
// string checks their order too.
QString attributesText(const QXmlStreamAttributes& attributes)
{
    QStringList pieces;
    for (const QXmlStreamAttribute& a : attributes)
        pieces.append(a.qualifiedName().toString() + u'=' + a.value().toString());
    return pieces.join(u' ');
}

// Walks groups depth first and keeps letters in the order met; other shapes are dropped. The
// descent is needed because a dimension is written as a group, which can leave its text below the
// top level after reading.
void collectLetters(const std::shared_ptr<KRVShape>& shape,
                    std::vector<std::shared_ptr<KRVLetter>>& letters)
{
    if (auto letter = std::dynamic_pointer_cast<KRVLetter>(shape))
        letters.push_back(letter);
    else if (auto group = std::dynamic_pointer_cast<KRVGroup>(shape))
        for (const std::shared_ptr<KRVShape>& child : group->children())
            collectLetters(child, letters);
}

} // namespace

TEST(SVGTextExport, ALetterIsATextPlacedByTranslateAndRotate)
{
    struct Row {
        const char* name;
        double angle;
        double ratio;
        const char* expected;
    };
    // Document angles turn the opposite way to SVG's, whose y axis points down, so the written
    // angle is 360 minus the letter's: 0 gives 360 and 90 gives 270. A section ratio of 2 halves
    // sizes, so font size 10 is written as 5.
    const Row rows[] = {
        {"upright at the origin", 0, 1,
         "<text transform=\"translate(297.638 420.945) rotate(360)\" xml:space=\"preserve\">\n"
         "<tspan x=\"0\" y=\"0\" font-family=\"Osaka\" font-size=\"10\" fill=\"#000000\">ABC"
         "</tspan>\n</text>"},
        {"a quarter turn", 90, 1, "rotate(270)\" xml:space=\"preserve\">"},
        {"a section at half size", 0, 2, "font-size=\"5\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new document, so the ratios set for one row cannot reach the next.
        ExportDocument doc;
        {
            const pf::UndoRegistrationPause pause(&doc.undo());
            doc.section->setRatio_x(row.ratio);
            doc.section->setRatio_y(row.ratio);
            // Follows both ratios, so that the section's transform is made from the new values.
            doc.section->setTransform();
        }
        letterAt(doc, QStringLiteral("ABC"), {0, 0, 0}, row.angle);
        const QString text = doc.exportText();
        EXPECT_TRUE(text.contains(QString::fromUtf8(row.expected))) << text.toStdString();
    }
}

TEST(SVGTextExport, TextsAreEscapedAndReadByOtherReadersAsWritten)
{
    ExportDocument doc;
    // Combines markup characters, both kinds of quote, text outside ASCII and two blanks in a row,
    // which a reader could collapse if space were not preserved.
    const QString awkward = QStringLiteral("<&\"' 日本語  two blanks");
    letterAt(doc, awkward, {0, 0, 0});
    auto note = straightDimension(doc);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        // With this switched on, the string set below is written in place of the measured 80; the
        // list of spans checked by the script has no 80 in it.
        note->setIsNumberString(true);
        note->setNumberString(QStringLiteral("a<b & c"));
        note->clearCacheValue();
        note->makeRealBounds();
    }
    const QByteArray data = doc.exportData();
    ASSERT_TRUE(xmllintAccepts(data)) << data.toStdString();
    // Python's parser decodes the entities, so the script compares the texts as another program
    // would see them. Its assert ends the run with a nonzero exit code, and the list comparison
    // also fixes the number and order of the spans.
    const tralm::test::ProcessResult run = tralm::test::runPython(
        QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                       "root = ET.fromstring(sys.stdin.buffer.read())\n"
                       "ns = '{http://www.w3.org/2000/svg}'\n"
                       "spans = [s.text for s in root.iter(ns + 'tspan')]\n"
                       "assert spans == ['<&\"\\' 日本語  two blanks', 'a<b & c'], spans\n"),
        data);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

TEST(SVGTextExport, ArrowheadsArePaintedByTheirFillDrawStyle)
{
    ExportDocument doc;
    auto shape = std::make_shared<KRVLetter>();
    doc.adopt(*shape);
    shape->setStrokeColor(pf::Color(1, 0, 0));
    QString text;
    QXmlStreamWriter xml(&text);
    SVGArchiveManager collector;
    const SVGShapeWriter writer(xml, collector);
    struct Row {
        const char* name;
        int style;
        bool stroked;
        const char* expected;
    };
    // Style 2 fills with the stroke colour and has no outline, style 1 is white with an outline,
    // style 0 is outline alone. Without a stroke colour the parts that would carry it are left
    // out: style 2 keeps just stroke=none, style 1 just its white fill.
    const Row rows[] = {
        {"solid", 2, true, "fill=#ff0000 stroke=none"},
        {"hollow", 1, true, "fill=white stroke=#ff0000 stroke-width=0.708661"},
        {"open", 0, true, "fill=none stroke=#ff0000 stroke-width=0.708661"},
        {"solid without a stroke colour", 2, false, "stroke=none"},
        {"hollow without a stroke colour", 1, false, "fill=white"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shape->setStrokeColor(row.stroked ? std::optional(pf::Color(1, 0, 0)) : std::nullopt);
        EXPECT_EQ(attributesText(writer.arrowAttributes(*shape, row.style)), row.expected);
    }
    // A colour that is partly transparent adds an opacity after the width; the opaque colours
    // above write none.
    shape->setStrokeColor(pf::Color(1, 0, 0, 0.5));
    EXPECT_EQ(attributesText(writer.arrowAttributes(*shape, 1)),
              "fill=white stroke=#ff0000 stroke-width=0.708661 stroke-opacity=0.5");
}

TEST(SVGTextExport, DimensionsAreGroupsOfTheirLinesArrowsAndText)
{
    // The base kind has no lines, arrowheads or text of its own.
    struct Bare : KRVDimension {
        QString classNameForCoder() const override { return QStringLiteral("Bare"); }
        std::shared_ptr<KRVShape> makeShapeOfSameClass() const override { return nullptr; }
    } empty;
    // Even with nothing to draw, the group is opened and closed, so the output stays a valid
    // element.
    EXPECT_EQ(elementOf(empty), QStringLiteral("<g>\n\n</g>"));

    ExportDocument doc;
    auto note = std::make_shared<KRVLeaderNote>();
    auto style = std::make_shared<KRVLeaderNoteStyle>();
    style->setDimension(note);
    note->setDimensionStyle(style);
    note->vertexes()->vertexes() = {{0, 0, 0}, {20, 10, 0}, {40, 10, 0}};
    doc.adopt(*note);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        // With the arrow at position 0, the leader's line is expected to be the group's single
        // path, which the count below checks.
        style->setArrow1Position(0);
        note->setNumberString(QStringLiteral("Note"));
        note->clearCacheValue();
    }
    doc.add(note);
    const QString text = doc.exportText();
    // Finds the first group that opens directly with a path. The cut below ends at the next
    // closing tag, so it would stop short if the group came to hold another group.
    const qsizetype start = text.indexOf(QStringLiteral("<g>\n<path"));
    ASSERT_GE(start, 0) << text.toStdString();
    const QString group = text.mid(start, text.indexOf(QStringLiteral("</g>"), start) - start);
    EXPECT_EQ(group.count(QStringLiteral("<path ")), 1) << group.toStdString();
    EXPECT_TRUE(group.contains(QStringLiteral("fill=\"none\" stroke=\"#000000\"")));
    EXPECT_TRUE(group.contains(QStringLiteral(">Note</tspan>\n</text>\n"))) << group.toStdString();

    ExportDocument measured;
    straightDimension(measured);
    const QString dimension = measured.exportText();
    // The dimension line, two extension lines in one path, two arrowheads and the value.
    const qsizetype begin = dimension.indexOf(QStringLiteral("<g>\n<path"));
    ASSERT_GE(begin, 0) << dimension.toStdString();
    const QString whole = dimension.mid(begin, dimension.indexOf(QStringLiteral("</g>"), begin));
    EXPECT_GE(whole.count(QStringLiteral("<path ")), 3) << whole.toStdString();
    EXPECT_TRUE(whole.contains(QStringLiteral(">80</tspan>"))) << whole.toStdString();

    // A text switched off is drawn nowhere, and written nowhere either.
    ExportDocument off;
    const auto hidden = straightDimension(off);
    {
        const pf::UndoRegistrationPause pause(&off.undo());
        hidden->setIsDisplayString(false);
    }
    const QString lines = off.exportText();
    // The whole export can be searched because the dimension is the document's one shape. The path
    // count then shows that hiding the text leaves lines and arrowheads in place.
    EXPECT_FALSE(lines.contains(QStringLiteral("<text"))) << lines.toStdString();
    EXPECT_GE(lines.count(QStringLiteral("<path ")), 3) << lines.toStdString();
}

TEST(SVGTextExport, ATextAreaWritesItsLinesAfterItsFrame)
{
    ExportDocument doc;
    auto area = std::make_shared<KRVText>();
    doc.adopt(*area);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        area->setRectangle({{-50, -20, 0}, {100, 40}});
        // The line break splits the contents into two lines, each looked for as a tspan of its
        // own.
        area->setContents(QStringLiteral("first line\nsecond"));
    }
    doc.add(area);
    const QString text = doc.exportText();
    // SVG paints elements in the order they are written, so the frame has to come first or it
    // could cover the text. A missing line gives -1 and fails the order checks as well.
    const qsizetype frame = text.indexOf(QStringLiteral("<rect "));
    const qsizetype first = text.indexOf(QStringLiteral(">first line</tspan>"));
    const qsizetype second = text.indexOf(QStringLiteral(">second</tspan>"));
    EXPECT_GE(frame, 0) << text.toStdString();
    EXPECT_GT(first, frame) << text.toStdString();
    EXPECT_GT(second, first);
}

TEST(SVGTextExport, LettersAndDimensionTextsComeBackAsLetters)
{
    ExportDocument doc;
    const auto upright =
        letterAt(doc, QStringLiteral("Upright"), {-60, 40, 0}, 0, 12, pf::Color(1, 0, 0));
    const auto turned =
        letterAt(doc, QStringLiteral("Turned"), {30, -20, 0}, 30, 9, pf::Color(0, 0, 1));
    const auto dimension = straightDimension(doc);
    // transformPoint fills in both arguments; the angle alone is needed here, as the expected
    // angle of the dimension's text.
    NSPoint unused;
    double dimensionAngle = 0;
    dimension->transformPoint(unused, dimensionAngle);

    QString error;
    const std::shared_ptr<KRVGeneralManager> read = SVGFileReader::readNewDocumentFromData(
        doc.exportData(), QStringLiteral("/round-trip.svg"), nullptr, error);
    // Ends the test with the reader's own message before the null document is used.
    ASSERT_TRUE(read) << error.toStdString();
    std::vector<std::shared_ptr<KRVLetter>> letters;
    for (const std::shared_ptr<KRVShape>& shape : read->sectionManager()->items()[1]->shapes())
        collectLetters(shape, letters);
    // Two letters plus the dimension's value, which is read back as an ordinary letter.
    ASSERT_EQ(letters.size(), 3u);
    struct Expected {
        QString line;
        KRVPoint origin;
        double size, angle;
        pf::Color colour;
    };
    const Expected expected[] = {
        {"Upright", upright->origin(), 12, 0, pf::Color(1, 0, 0)},
        {"Turned", turned->origin(), 9, 30, pf::Color(0, 0, 1)},
        {"80", dimension->svgOrigin(), 12, dimensionAngle, pf::Color::blackColor()},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.line.toStdString());
        // Letters are found by their text, so the test doesn't depend on the order in which the
        // reader delivers them.
        const auto found = std::find_if(letters.begin(), letters.end(),
                                        [&](const auto& l) { return l->line() == e.line; });
        ASSERT_NE(found, letters.end());
        const KRVLetter& letter = **found;
        EXPECT_NEAR(letter.origin().x, e.origin.x, 0.05);
        EXPECT_NEAR(letter.origin().y, e.origin.y, 0.05);
        EXPECT_NEAR(letter.fontSize(), e.size, 1e-3);
        // Compares angles modulo a full turn: an upright text is written as rotate(360), and 360
        // against 0 leaves a remainder of 0.
        EXPECT_NEAR(std::remainder(letter.stringAngle() - e.angle, 360), 0, 1e-3);
        EXPECT_EQ(letter.fontName(), QStringLiteral("Osaka"));
        EXPECT_EQ(letter.strokeColor(), e.colour);
    }
}

TEST(SVGTextExport, AnOutsideRendererSetsTheTextsWhereTheViewDoes)
{
    ExportDocument doc;
    letterAt(doc, QStringLiteral("Drawing 1.6"), {-60, 40, 0}, 0, 40);
    letterAt(doc, QStringLiteral("図面 turned"), {-40, -10, 0}, 20, 30, pf::Color(0.8, 0, 0));
    straightDimension(doc);
    const QByteArray data = doc.exportData();
    ASSERT_TRUE(xmllintAccepts(data));
    const QSize size(1190, 1684);
    const QImage theirs = renderedByRsvg(data, size);
    // A picture of another size, or none at all, ends the test here, since the comparison below
    // needs matching areas.
    ASSERT_EQ(theirs.size(), size);
    const QImage ours = drawnPaper(doc, size.width(), size.height());
    // The middle of the sheet, where the texts stand.
    const QRect middle(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2);
    const double share = differingShare(ours.copy(middle), theirs.copy(middle), 48);
    // Both pictures are saved just when the check below is going to fail, so that they can be
    // compared by eye.
    if (share > 0.01) {
        ours.save(QStringLiteral("%1/svg-text-ours.png").arg(TRALM_BINARY_DIR));
        theirs.save(QStringLiteral("%1/svg-text-theirs.png").arg(TRALM_BINARY_DIR));
    }
    EXPECT_LE(share, 0.01) << "pictures kept in the build folder";
}

TEST(SVGTextExport, AVerticalLineIsWrittenACharacterATextDownThePage)
{
    ExportDocument doc;
    const auto letter = letterAt(doc, QStringLiteral("縦 書き"), {0, 0, 0});
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        // The direction changes after letterAt has placed the letter, so cached values and bounds
        // made for a horizontal line have to be renewed.
        letter->setStringDirect(KRVShapeWithString::verticalDirect);
        letter->clearCacheValue();
        letter->makeRealBounds();
    }
    const QString text = doc.exportText();
    // Captures x, y and the text of each element. Requiring rotate(360) means that the characters
    // must stand upright, not lie turned along the column.
    const QRegularExpression element(
        QStringLiteral("<text transform=\"translate\\(([-0-9.e]+) ([-0-9.e]+)\\) rotate\\(360\\)\""
                       "[^>]*>\\n<tspan[^>]*>([^<]*)</tspan>"));
    QStringList characters;
    std::vector<double> xs, ys;
    for (const QRegularExpressionMatch& m : element.globalMatch(text)) {
        xs.push_back(m.captured(1).toDouble());
        ys.push_back(m.captured(2).toDouble());
        characters.append(m.captured(3));
    }
    // The blank takes its room but is no text of its own.
    EXPECT_EQ(characters, QStringList({"縦", "書", "き"})) << text.toStdString();
    // Guards the indexing below; xs and ys grow together, so one check covers both.
    ASSERT_EQ(ys.size(), 3u);
    // The page's y grows downwards, so rising values mean that the characters are written from top
    // to bottom.
    EXPECT_LT(ys[0], ys[1]);
    EXPECT_LT(ys[1], ys[2]);
    // The first gap holds the blank between the first two characters, so it must be larger than
    // the second, where the characters follow directly.
    EXPECT_GT(ys[1] - ys[0], ys[2] - ys[1]);
    // Equal x values within the tolerance keep the three characters in one column.
    EXPECT_NEAR(xs[0], xs[1], 1e-3);
    EXPECT_NEAR(xs[1], xs[2], 1e-3);
}
