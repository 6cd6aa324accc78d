/*
 * Checks how a property of an imported SVG element gets its value: declarations are split into
 * names and values, sheet rules are matched to elements, and the winner is looked up from the
 * element outwards. Table-driven cases run through one loop per test, each under its own trace, so
 * a failure names its row. Apart from the direct calls to static functions, a small document is
 * built in memory, read, and asked for an element by its id. The later tests build on the lookup
 * with links from a use, the current colour, references and fills.
 */
#include "SVGImportFixture.h"

#include "exchange/svg/import/SVGStyleSheet.h"
#include "shapes/KRVGroup.h"

#include <cmath>

namespace {

// nullptr: the cascade finds nothing.
void expectValue(const QString& value, const char* expected)
{
    // Null and empty are told apart here: an empty but non-null string fails the nullptr case, so
    // a lookup that finds nothing has to give a null QString.
    if (expected)
        EXPECT_EQ(value, expected);
    else
        EXPECT_TRUE(value.isNull()) << value.toStdString();
}

TEST(SVGStyleCascade, DeclarationsKeepTheirValuesWhole)
{
    struct Row {
        const char* name;
        const char* text;
        QMap<QString, QString> expected;
    };
    // Long enough that a parser with a fixed short buffer would cut it; the check after the loop
    // wants all 200 characters back.
    const QString longValue = QString(200, u'x');
    // In the row ":red;;fill:blue;junk" the pieces are ":red", an empty one, "fill:blue" and
    // "junk". The first has no name, the second has nothing and the last has no colon, so only
    // fill remains.
    const Row rows[] = {
        {"blanks inside a value stay",
         "font-family: Times New Roman",
         {{"font-family", "Times New Roman"}}},
        {"dash lengths stay apart", "stroke-dasharray: 5 3", {{"stroke-dasharray", "5 3"}}},
        {"a line feed ends nothing but is trimmed",
         "fill:red;\nstroke:blue",
         {{"fill", "red"}, {"stroke", "blue"}}},
        {"blanks around names and values go",
         " fill : #ff0000 ; stroke:none ",
         {{"fill", "#ff0000"}, {"stroke", "none"}}},
        {"tabs and carriage returns are blanks", "\tfill:\r\nred\t;", {{"fill", "red"}}},
        {"a later declaration replaces an earlier", "fill:red;fill:blue", {{"fill", "blue"}}},
        {"a semicolon inside quotes belongs to the value",
         "font-family:'a;b';fill:red",
         {{"font-family", "'a;b'"}, {"fill", "red"}}},
        {"declarations without a name are passed over", ":red;;fill:blue;junk", {{"fill", "blue"}}},
        {"empty text", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SVGDeclarations declarations =
            SVGStyleSheet::declarationsFromString(QString::fromUtf8(row.text));
        // Only the value text is copied out, because a declaration also carries its important
        // flag. Comparing whole maps also catches a stray extra name, which looking up the
        // expected names would not.
        QMap<QString, QString> values;
        for (auto it = declarations.cbegin(); it != declarations.cend(); ++it)
            values.insert(it.key(), it.value().value);
        EXPECT_EQ(values, row.expected);
    }
    const SVGDeclarations long_ =
        SVGStyleSheet::declarationsFromString(QStringLiteral("font-family:") + longValue);
    EXPECT_EQ(long_.value("font-family").value, longValue);
    // A later declaration normally replaces an earlier one, as a row above shows, but a plain blue
    // must not replace an important red. The marker is recognised with a blank after the
    // exclamation mark and does not stay in the value.
    const SVGDeclarations important =
        SVGStyleSheet::declarationsFromString(u"fill: red ! important; fill: blue");
    EXPECT_EQ(important.value("fill").value, "red");
    EXPECT_TRUE(important.value("fill").important);
}

TEST(SVGStyleCascade, StyleSheetsMatchAsCssDoes)
{
    struct Row {
        const char* name;
        const char* sheet;
        const char* body;
        const char* id;
        const char* property;
        const char* value; // nullptr: nothing found
    };
    // Several rows come in pairs that differ in one point, so a match that is too loose fails one
    // and a match that is too strict fails the other. Class st10 guards against comparing by
    // prefix, which would find .st1. In the specificity row the blue class rule stands later than
    // the red id rule, so red wins by weight and not by order. In the last row a plain rect would
    // match by itself, yet the one selector that is not understood takes the whole list with it.
    const Row rows[] = {
        {"class st1 finds its rule", ".st0{fill:#FF0000}.st1{stroke:blue}",
         "<rect id='r' class='st1'/>", "r", "stroke", "blue"},
        {"class st10 finds neither st0 nor st1", ".st0{fill:#FF0000}.st1{stroke:blue}",
         "<rect id='r' class='st10'/>", "r", "stroke", nullptr},
        {"st10 finds no fill of st0", ".st0{fill:#FF0000}.st1{stroke:blue}",
         "<rect id='r' class='st10'/>", "r", "fill", nullptr},
        {"classes are a list", ".b{fill:red}", "<rect id='r' class='a b'/>", "r", "fill", "red"},
        {"a type rule does not match another type", "a{fill:red}", "<rect id='r'/>", "r", "fill",
         nullptr},
        {"g rect matches a rect in a g", "g rect{fill:red}", "<g><g><rect id='r'/></g></g>", "r",
         "fill", "red"},
        {"g rect does not match a rect outside a g", "g rect{fill:red}", "<rect id='r'/>", "r",
         "fill", nullptr},
        {"a child combinator wants the parent", "#o > rect{fill:red}",
         "<g id='o'><g><rect id='r'/></g></g>", "r", "fill", nullptr},
        {"a child combinator finds the parent", "#o>rect{fill:red}", "<g id='o'><rect id='r'/></g>",
         "r", "fill", "red"},
        {"an id beats a class", "#a{fill:red} .b{fill:blue}", "<rect id='a' class='b'/>", "a",
         "fill", "red"},
        {"the later rule wins among equals", ".b{fill:red} .b{fill:blue}",
         "<rect id='a' class='b'/>", "a", "fill", "blue"},
        {"important beats specificity", ".b{fill:red !important} #a{fill:blue}",
         "<rect id='a' class='b'/>", "a", "fill", "red"},
        {"comments are ignored", "/* rect */ .b{fill:red} /* .a{fill:blue} */",
         "<rect id='a' class='a'/>", "a", "fill", nullptr},
        {"a commented-out type does not join the selector", "/* c */rect{fill:red}",
         "<rect id='a'/>", "a", "fill", "red"},
        {"selector lists are split", ".a, .b{fill:red}", "<rect id='r' class='b'/>", "r", "fill",
         "red"},
        {"the universal selector matches", "*{fill:red}", "<rect id='r'/>", "r", "fill", "red"},
        {"compounds need every part", "rect.a#r{fill:red}", "<rect id='r' class='b'/>", "r", "fill",
         nullptr},
        {"at-rules are skipped",
         "@import url(x.css); @media print{rect{fill:red}} "
         "rect{stroke:blue}",
         "<rect id='r'/>", "r", "fill", nullptr},
        {"a rule after an at-rule is read", "@media print{rect{fill:red}} rect{stroke:blue}",
         "<rect id='r'/>", "r", "stroke", "blue"},
        {"a selector not understood drops its rule", "rect:hover, rect{fill:red}", "<rect id='r'/>",
         "r", "fill", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both texts go in with a single arg call, which replaces the markers in one pass; chained
        // calls would also replace a marker that happened to stand in the sheet.
        const SVGImportRead read(
            svgDocument(QStringLiteral("<style>%1</style>%2")
                            .arg(QString::fromUtf8(row.sheet), QString::fromUtf8(row.body))));
        // A failed ASSERT leaves the whole test function, so the rows after a document that cannot
        // be read are not run.
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        expectValue(read.property(row.id, row.property), row.value);
    }
}

TEST(SVGStyleCascade, StyleTextComesInPiecesAndCdata)
{
    // The text of the style element is broken up by a CDATA section and by a comment in the middle
    // of a value. Blue is found only if the pieces around the comment are joined before the rules
    // are parsed, and red only if the CDATA text is kept along with the rest.
    const SVGImportRead read(
        svgDocument("<style>\n<![CDATA[.a{fill:red}]]>\n.b{stroke:<!-- split -->blue}</style>"
                    "<rect id='r' class='a b'/>"));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.property("r", "fill"), "red");
    EXPECT_EQ(read.property("r", "stroke"), "blue");
}

TEST(SVGStyleCascade, PropertiesComeFromTheElementItsParentsAndItsUse)
{
    struct Row {
        const char* name;
        const char* body;
        const char* value;
    };
    const char* sheet = "<style>.c{fill:blue}</style>";
    // The first three rows take away the winner each time: without the style attribute red gives
    // way to the sheet's blue, and without the class blue gives way to the attribute's green. The
    // next two show that a parent passes on its attribute as well as what the sheet gives it. The
    // yellow around defs must not reach the rectangle inside.
    const Row rows[] = {
        {"the style attribute first", "<rect id='r' class='c' fill='green' style='fill:red'/>",
         "red"},
        {"then the sheet", "<rect id='r' class='c' fill='green'/>", "blue"},
        {"then the attribute", "<rect id='r' fill='green'/>", "green"},
        {"then the parent", "<g fill='yellow'><g><rect id='r'/></g></g>", "yellow"},
        {"the parent's sheet value", "<g class='c'><rect id='r'/></g>", "blue"},
        {"nothing from outside defs", "<g fill='yellow'><defs><rect id='r'/></defs></g>", nullptr},
        {"nothing from the root", "<rect id='r'/>", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SVGImportRead read(svgDocument(sheet + QString::fromUtf8(row.body)));
        ASSERT_TRUE(read.ok);
        expectValue(read.property("r", "fill"), row.value);
    }
}

TEST(SVGStyleCascade, AnElementAUseDrawsInheritsFromTheUseInsteadOfItsParent)
{
    // The values are chosen so that each answer shows which way the walk went: yellow and width 4
    // can only come from the circle's own parent, blue only from the use, and width 2 only from
    // the group around the use.
    const SVGImportRead read(
        svgDocument("<defs><g id='d' stroke='red'><rect id='r'/></g></defs>"
                    "<g fill='yellow' stroke-width='4'><circle id='c' stroke='black'/></g>"
                    "<g stroke-width='2'><use id='u' xlink:href='#d' fill='blue' "
                    "stroke='green'/></g>"));
    ASSERT_TRUE(read.ok);
    // Before the link is set the walk from r meets only d, which has a stroke but no fill.
    EXPECT_TRUE(read.property("r", "fill").isNull());
    // From here the walk goes from r to d, then to u and on to the group around u. The link is set
    // by hand on the element being drawn and not on its children, so r gets there through its
    // parent d.
    read.graphic("d").setXLinker(&read.graphic("u"));
    EXPECT_EQ(read.property("r", "fill"), "blue");
    EXPECT_EQ(read.property("r", "stroke"), "red") << "the group's own, inside the copy";
    EXPECT_EQ(read.property("r", "stroke-width"), "2");
    // The circle is now linked itself, so its own parent is left out of the walk; its own black
    // stroke still comes before the green of the use.
    read.graphic("c").setXLinker(&read.graphic("u"));
    EXPECT_EQ(read.property("c", "fill"), "blue") << "not its own parent's yellow";
    EXPECT_EQ(read.property("c", "stroke"), "black");
    EXPECT_EQ(read.property("c", "stroke-width"), "2");
}

TEST(SVGStyleCascade, AUseInstantiatingItsOwnAncestorEndsTheWalk)
{
    const SVGImportRead read(svgDocument("<g id='g'><use id='u' xlink:href='#g'/></g>"));
    ASSERT_TRUE(read.ok);
    // This closes a ring: u has g as its parent and g now leads back to u. No element in it has a
    // fill, so a walk without a stop would go round for good; the lookup has to end and report
    // nothing.
    read.graphic("g").setXLinker(&read.graphic("u"));
    EXPECT_TRUE(read.property("u", "fill").isNull());
}

TEST(SVGStyleCascade, CurrentColorFollowsTheElementsOwnColor)
{
    // Three sources of the colour: a inherits red from its group, b has blue itself, and c has
    // none, for which the result must test as false and not as some default colour.
    const SVGImportRead read(svgDocument("<g color='red'><rect id='a' fill='currentColor'/></g>"
                                         "<rect id='b' color='blue' fill='currentColor'/>"
                                         "<rect id='c' fill='currentColor'/>"));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.graphic("a").currentColorWithGeneral(*read.general), pf::Color(1, 0, 0, 1));
    EXPECT_EQ(read.graphic("b").currentColorWithGeneral(*read.general), pf::Color(0, 0, 1, 1));
    EXPECT_FALSE(read.graphic("c").currentColorWithGeneral(*read.general));
}

TEST(SVGStyleCascade, ReferencesCapsAndJoins)
{
    const SVGImportRead read(
        svgDocument("<rect id='r' clip-path='url(#c)' mask=\"url('#m')\" filter='url(#f)' "
                    "transform='translate(10,0)'/>"));
    ASSERT_TRUE(read.ok);
    // Clip path and mask come back as the bare id, with or without quotes inside url(), while the
    // filter keeps its text as written.
    const SVGParse_graphic& rect = read.graphic("r");
    EXPECT_EQ(rect.clip_path(), "c");
    EXPECT_EQ(rect.mask(), "m");
    EXPECT_EQ(rect.filter(), "url(#f)");
    ASSERT_TRUE(rect.transform());

    struct Row {
        const char* text;
        int cap;
        int join;
    };
    // Each word goes through both functions, so a word that belongs to only one of them also tests
    // the fallback of the other: "miter" is join 0 but cap 2. Anything unknown gives 2, including
    // the empty string and "Round", since case counts.
    const Row rows[] = {{"butt", 0, 2},  {"round", 1, 1}, {"miter", 2, 0}, {"square", 2, 2},
                        {"bevel", 2, 2}, {"", 2, 2},      {"Round", 2, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(SVGParse_graphic::capstyleFromString(QString::fromUtf8(row.text)), row.cap);
        EXPECT_EQ(SVGParse_graphic::joinstyleFromString(QString::fromUtf8(row.text)), row.join);
    }
}

TEST(SVGStyleCascade, FillValues)
{
    const SVGImportRead read(svgDocument("<rect id='r' color='#00ff00'/>"));
    ASSERT_TRUE(read.ok);
    SVGParse_graphic& rect = read.graphic("r");
    KRVGroup shape;
    struct Row {
        const char* text;
        std::optional<pf::Color> color;
    };
    // A reference that leads nowhere falls back to the colour written after it, and without one
    // the fill is nil, just as for "none" and for a word that is no colour. The currentColor row
    // gets its green from the color attribute of the rectangle.
    const Row rows[] = {
        {"red", pf::Color(1, 0, 0, 1)},
        {"currentColor", pf::Color(0, 1, 0, 1)},
        {"url(#nothing) blue", pf::Color(0, 0, 1, 1)},
        {"url(#nothing)", std::nullopt},
        {"none", std::nullopt},
        {"bogus", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const KRVFill fill =
            rect.fillObjectInShape(shape, QString::fromUtf8(row.text), *read.general);
        // std::get throws if the fill holds something other than a plain colour, so a wrong kind
        // of fill fails the test as well as a wrong colour.
        if (row.color)
            EXPECT_EQ(std::get<pf::Color>(fill), *row.color);
        else
            EXPECT_TRUE(KRVFillIsNil(fill));
    }
}

TEST(SVGStyleCascade, BaselineCorrectionLiesBelowTheBaselineAndScalesWithTheSize)
{
    const double osaka = SVGParse::gapAdjustmentForFontName("Osaka", 10);
    // Minus infinity would pass both checks below, being less than zero and equal to its own
    // double, so it is ruled out first.
    EXPECT_TRUE(std::isfinite(osaka));
    EXPECT_LT(osaka, 0); // the descender lies below the baseline
    EXPECT_DOUBLE_EQ(SVGParse::gapAdjustmentForFontName("Osaka", 20), 2 * osaka);
}

} // namespace
