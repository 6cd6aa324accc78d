/*
 * Checks how text elements of an SVG file become letter shapes: where the characters are split,
 * which blanks survive, and where each letter starts. Most tests pass a fragment through the
 * helpers, which read it, convert one element to a shape and flatten the result to a list of
 * letters. Expected positions are computed from measured widths and the font's baseline correction
 * instead of fixed numbers, so they follow whatever the default font measures. The last tests
 * cover font lists, very large texts, a rejected character and the white space rule by itself.
 */
#include "SVGImportFixture.h"

#include "annotations/KRVLetter.h"
#include "exchange/svg/import/SVGFontFamily.h"
#include "exchange/svg/import/SVGParse_text.h"
#include "exchange/svg/import/SVGTextRuns.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVRectangle.h"
#include "support/PointExpectations.h"

#include <QRegularExpression>

namespace {

// The font size of a letter set from font-size 10 in a file.
constexpr double size10 = 10 * 2.83464566929132;

std::shared_ptr<KRVShape> textShape(const QString& body, const QString& id = QStringLiteral("t"))
{
    // An ASSERT cannot be used in a function that returns a value, so a failed read is recorded
    // with EXPECT and then answered with null.
    SVGImportRead read(svgDocument(body));
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    if (!read.ok)
        return nullptr;
    return read.graphic(id).shapeWithGeneral(*read.general);
}

std::vector<std::shared_ptr<KRVLetter>> lettersOf(const std::shared_ptr<KRVShape>& shape)
{
    // A single letter and a group of letters give the same kind of list. Only direct children are
    // looked at, and those that are not letters are passed over. A null shape fails both casts and
    // gives an empty list, so callers should check the size before they index.
    std::vector<std::shared_ptr<KRVLetter>> letters;
    if (auto letter = std::dynamic_pointer_cast<KRVLetter>(shape))
        letters.push_back(letter);
    else if (auto group = std::dynamic_pointer_cast<KRVGroup>(shape))
        for (const std::shared_ptr<KRVShape>& child : group->children())
            if (auto member = std::dynamic_pointer_cast<KRVLetter>(child))
                letters.push_back(member);
    return letters;
}

// The width of the text in the default font at font-size 10.
double width10(const QString& text)
{
    // The probe keeps its default font, so the result fits only texts that set no font family.
    // Blanks count towards the width: "Revision " is measured with its last blank.
    KRVLetter probe;
    probe.setFontSize(size10);
    return probe.widthOfString(text);
}

double correction10()
{
    return SVGParse::gapAdjustmentForFontName(QStringLiteral("Osaka"), size10);
}

} // namespace

TEST(SVGTextImport, EveryRunOfTextBecomesALetterInReadingOrder)
{
    struct Row {
        const char* name;
        const char* body;
        QStringList lines;
        std::vector<double> xs; // the start of each letter
    };
    // The correction is negative, so the expected y values below, written as 20 - c, are larger
    // than 20.
    const double c = correction10();
    ASSERT_LT(c, 0); // the correction lies below the baseline
    // A blank dropped from a letter's line can still take up room: the line is "Revision", but
    // "1.6" starts at 10 plus the width of "Revision " with its blank. Likewise "  A  " becomes
    // "A", yet the preserved span after it starts one blank further on. Offsets add up with the
    // advance: A starts at 10 + 3 = 13, and B at 13 plus the width of A plus 2.
    const std::vector<Row> rows{
        {"own characters",
         "<text id='t' x='10' y='20' font-size='10'>Hello</text>",
         {"Hello"},
         {10}},
        {"spans with their own x",
         "<text id='t' font-size='10'><tspan x='0'>A</tspan>"
         "<tspan x='50'>B</tspan></text>",
         {"A", "B"},
         {0, 50}},
        {"text before a span keeps its characters",
         "<text id='t' x='10' y='20' font-size='10'>Revision <tspan>1.6</tspan></text>",
         {"Revision", "1.6"},
         {10, 10 + width10("Revision ")}},
        {"a span without x continues after the text before it",
         "<text id='t' x='100' y='20' font-size='10'>AB<tspan>C</tspan>D</text>",
         {"AB", "C", "D"},
         {100, 100 + width10("AB"), 100 + width10("AB") + width10("C")}},
        {"the lines and blanks between spans make no letter",
         "<text id='t' font-size='10'>\n   <tspan x='0'>A</tspan>\n   <tspan x='50'>B</tspan>\n"
         "</text>",
         {"A", "B"},
         {0, 50}},
        {"white space collapses and the ends are trimmed",
         "<text id='t' font-size='10'>\n  Hello \t\n World  \n</text>",
         {"Hello World"},
         {0}},
        {"preserved white space becomes blanks and stays",
         "<text id='t' font-size='10' xml:space='preserve'>\nA\tB  </text>",
         {" A B  "},
         {0}},
        {"a span's preserve is its own",
         "<text id='t' font-size='10'>  A  "
         "<tspan xml:space='preserve'>  B</tspan></text>",
         {"A", "  B"},
         {0, width10("A ")}},
        {"dx moves along and dy down the file",
         "<text id='t' x='10' y='20' dx='3' dy='5' font-size='10'>A<tspan dx='2' dy='1'>B</tspan>"
         "</text>",
         {"A", "B"},
         {13, 13 + width10("A") + 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto letters = lettersOf(textShape(QString::fromUtf8(row.body)));
        // This has to stop the test when it fails, because the loop indexes lines and xs by the
        // number of letters found.
        ASSERT_EQ(letters.size(), std::size_t(row.lines.size()));
        for (std::size_t i = 0; i < letters.size(); ++i) {
            EXPECT_EQ(letters[i]->line(), row.lines[qsizetype(i)]);
            EXPECT_NEAR(letters[i]->origin().x, row.xs[i], 1e-9);
        }
    }
    const auto hello =
        lettersOf(textShape("<text id='t' x='10' y='20' font-size='10'>Hello</text>"));
    ASSERT_EQ(hello.size(), 1u);
    expectPoint(hello[0]->origin(), {10, 20 - c, 0}, 1e-9);
    // The dy of the text carries over into the span: A stands at 20 + 5 = 25 and B at 25 + 1 = 26,
    // each before the correction.
    const auto moved =
        lettersOf(textShape("<text id='t' x='10' y='20' dx='3' dy='5' "
                            "font-size='10'>A<tspan dx='2' dy='1'>B</tspan></text>"));
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NEAR(moved[0]->origin().y, 25 - c, 1e-9);
    EXPECT_NEAR(moved[1]->origin().y, 26 - c, 1e-9);
}

TEST(SVGTextImport, NothingButBlanksMakesNoShape)
{
    // The third body has blanks both inside and after its span, so neither place may leave an
    // empty letter or an empty group. A document that cannot be read would also give null, but
    // textShape has then already recorded a failure.
    for (const char* body : {"<text id='t'/>", "<text id='t'> \n\t </text>",
                             "<text id='t'><tspan> </tspan>\n</text>"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(textShape(QString::fromUtf8(body)));
    }
}

TEST(SVGTextImport, TheAnchorPlacesARunOfSpansAsAWhole)
{
    // With widths of 12 and 14, for example, the run is 26 wide and starts at 100 - 13 = 87. The
    // middle of AB is then 87 + 6 = 93 and that of CD is 87 + 12 + 7 = 106. Centring each letter
    // on 100 by itself would put them on top of each other.
    const double ab = width10("AB"), cd = width10("CD");
    const auto middle = lettersOf(textShape(
        "<text id='t' x='100' font-size='10' text-anchor='middle'>AB<tspan>CD</tspan></text>"));
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[0]->stringPlacement(), 2u);
    // The letters' origins are their middles; together they are centred on 100.
    EXPECT_NEAR(middle[0]->origin().x, 100 - (ab + cd) / 2 + ab / 2, 1e-9);
    EXPECT_NEAR(middle[1]->origin().x, 100 - (ab + cd) / 2 + ab + cd / 2, 1e-9);
    // A span with its own x begins a new run, so each is anchored by itself and ends at its own x.
    // Taken as one run, AB would be shifted by the width of CD.
    const auto end =
        lettersOf(textShape("<text id='t' font-size='10' text-anchor='end'>"
                            "<tspan x='50'>AB</tspan><tspan x='90'>CD</tspan></text>"));
    ASSERT_EQ(end.size(), 2u);
    EXPECT_NEAR(end[0]->origin().x, 50, 1e-9);
    EXPECT_NEAR(end[1]->origin().x, 90, 1e-9);
}

TEST(SVGTextImport, ClipMaskTransformAndColourFollowTheText)
{
    SVGImportRead read(svgDocument(
        "<clipPath id='c'><rect width='40' height='40'/></clipPath>"
        "<text id='clipped' clip-path='url(#c)' font-size='10'><tspan x='1' y='2'>A</tspan></text>"
        "<text id='coloured' fill='red' font-size='10'><tspan fill='blue'>B</tspan>C</text>"
        "<text id='moved' transform='translate(100 0)' font-size='10'>D</text>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    // A clip path wraps the text in a group even though there is just one letter. The letter comes
    // first and the clipping rectangle last, an order the checks below depend on.
    const auto clipped = std::dynamic_pointer_cast<KRVGroup>(
        read.graphic("clipped").shapeWithGeneral(*read.general));
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->drawMode(), KRVGroupDrawModeClip);
    ASSERT_EQ(clipped->children().size(), 2u);
    EXPECT_TRUE(dynamic_cast<KRVLetter*>(clipped->children()[0].get()));
    EXPECT_TRUE(dynamic_cast<KRVRectangle*>(clipped->children()[1].get()));

    // The fill of the text shows up as the stroke colour of the letter. B takes the span's own
    // blue, while C, after the span has closed, goes back to the red of the text.
    const auto coloured = lettersOf(read.graphic("coloured").shapeWithGeneral(*read.general));
    ASSERT_EQ(coloured.size(), 2u);
    EXPECT_EQ(coloured[0]->strokeColor(), pf::Color(0, 0, 1));
    EXPECT_EQ(coloured[1]->strokeColor(), pf::Color(1, 0, 0));

    const auto moved = lettersOf(read.graphic("moved").shapeWithGeneral(*read.general));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NEAR(moved[0]->origin().x, 100, 1e-6);
}

TEST(SVGTextImport, AFontListGivesItsFirstInstalledFamily)
{
    // Quotes protect the blanks inside a name, so "A  B" keeps both, while the unquoted Odd   Name
    // shrinks to single blanks. The empty entry between two commas is dropped.
    EXPECT_EQ(svgFontFamilies(u" 'Liberation Sans', Arial ,  sans-serif,\"A  B\",,Odd   Name"),
              QStringList({"Liberation Sans", "Arial", "sans-serif", "A  B", "Odd Name"}));
    EXPECT_TRUE(svgFontFamilies(u" , ").isEmpty());

    struct Row {
        const char* list;
        const char* family;
    };
    // When no family of the list is installed the first name is returned, and a blank list gives
    // an empty string. A name found keeps the spelling of the list, here in lower case. The first
    // row needs DejaVu Sans on the machine that runs the test; without it another name would come
    // back.
    for (const Row& row : {Row{"'No Such Face', \"DejaVu Sans\", serif", "DejaVu Sans"},
                           Row{"No Such Face, Another Missing One", "No Such Face"},
                           Row{"dejavu sans", "dejavu sans"}, Row{"  ", ""}}) {
        SCOPED_TRACE(row.list);
        EXPECT_EQ(svgFontFamily(QString::fromUtf8(row.list)), QString::fromUtf8(row.family));
    }
    const auto letters = lettersOf(
        textShape("<text id='t' font-family=\"'No Such Face', 'DejaVu Serif'\">A</text>"));
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0]->fontName(), QStringLiteral("DejaVu Serif"));
}

TEST(SVGTextImport, LongTextsManySpansAndBadCharactersAreHandled)
{
    {
        SCOPED_TRACE("a hundred thousand characters");
        // Both characters take one UTF-16 unit each, so size() counts exactly 100000.
        const QString text = QString(u'あ').repeated(50000) + QString(u'x').repeated(50000);
        const auto letters = lettersOf(textShape("<text id='t'>" + text + "</text>"));
        ASSERT_EQ(letters.size(), 1u);
        EXPECT_EQ(letters[0]->line().size(), 100000);
    }
    {
        SCOPED_TRACE("ten thousand spans");
        QString body = QStringLiteral("<text id='t'>");
        // No span has an x, so each must continue after the one before it; if the position were
        // not carried along, the last letter would not lie to the right of the first.
        for (int i = 0; i < 10000; ++i)
            body += QStringLiteral("<tspan>%1漢</tspan>").arg(i % 10);
        const auto letters = lettersOf(textShape(body + "</text>"));
        ASSERT_EQ(letters.size(), 10000u);
        EXPECT_LT(letters[0]->origin().x, letters.back()->origin().x);
    }
    {
        SCOPED_TRACE("a lone surrogate in a character reference");
        // A surrogate by itself is not a character in XML, so the whole document has to be refused
        // with a message. It is read directly here because textShape would count the failed read
        // as a test failure.
        SVGImportRead read(svgDocument("<text id='t'>A&#xD800;B</text>"));
        EXPECT_FALSE(read.ok);
        EXPECT_FALSE(read.error.isEmpty());
    }
}

TEST(SVGTextImport, TheSpaceRuleRunsOverThePiecesAsOneText)
{
    // The flag marks a piece whose white space is preserved. The blank that ends "a " is kept, so
    // the one that begins " b" is dropped as its repeat; each tab of the preserved piece becomes a
    // blank, giving "  c ". The last piece shrinks to nothing but still has its place in the
    // result, so results and pieces share their indices.
    const std::vector<SVGTextPiece> pieces{
        {" a ", false}, {" b\n", false}, {"\t c\t", true}, {"  ", false}};
    EXPECT_EQ(svgTextsWithSpaceRule(pieces), QStringList({"a ", "b", "  c ", ""}));
}
