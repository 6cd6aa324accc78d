/*
 * Checks the element tree that reading an SVG file builds: which parent keeps an element or a
 * piece of text, how links, selectors and enclosing elements are answered, and which files are
 * refused and with what message. Most tests wrap a fragment with svgDocument, read it through
 * SVGImportRead and inspect the tree under the root. Tests about refusals call SVGFileReader
 * themselves or look at the read's error. They also expect that the reader leaves no unarchive
 * manager behind on the general manager, whether the read worked or not.
 */
#include "SVGImportFixture.h"

#include "exchange/svg/import/SVGParse_g.h"
#include "exchange/svg/import/SVGParse_svg.h"
#include "exchange/svg/import/SVGParse_text.h"
#include "exchange/svg/import/SVGParse_tspan.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVShape.h"

#include <QTemporaryFile>

namespace {

// Turns a list of elements into their names in document order, so that one comparison covers
// membership, order and count.
QStringList names(const std::vector<SVGParse*>& elements)
{
    QStringList list;
    for (const SVGParse* element : elements)
        list << element->elementName();
    return list;
}

// The cast to a reference throws if the root is of another type, which fails the test at once. The
// result refers into the read, so the read must outlive it.
const SVGParse_svg& root(const SVGImportRead& read)
{
    return dynamic_cast<const SVGParse_svg&>(*read.delegate->rootSVG());
}

// An element goes to the nearest open element that can keep it. Unknown elements are skipped as
// parents, so their children move outwards, while a foreignObject or a group keeps its own.
TEST(SVGParseTree, EachElementReachesTheParentThatKeepsIt)
{
    struct Row {
        const char* name;
        const char* body;
        QStringList topLevel;
    };
    const Row rows[] = {
        {"a rect in a group stays with the group", "<g id='g'><rect id='r'/></g>", {"g"}},
        {"an unknown element's children go to the element around it",
         "<unknown><rect id='r'/></unknown>",
         {"rect"}},
        {"a foreignObject takes its content with it",
         "<foreignObject><rect/></foreignObject>",
         {"foreignObject"}},
        {"names of base classes are no elements",
         "<graphic><rect/></graphic><delegate/>",
         {"rect"}},
        {"names are matched as written", "<Rect/><RECT/><rect/>", {"rect"}},
        {"feTurbulence is unknown, its content reaches the root",
         "<feTurbulence><circle/></feTurbulence>",
         {"circle"}},
        {"definitions, titles and styles are not kept at the top",
         "<defs/><title>t</title><desc/><style/><clipPath/><marker/><path/>",
         {"path"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SVGImportRead read(svgDocument(QString::fromUtf8(row.body)));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_EQ(names(root(read).svgGraphics()), row.topLevel);
        // Each start must have been matched by an end, also for elements that nobody keeps; a
        // leftover here would become the parent of whatever is read next.
        EXPECT_TRUE(read.delegate->openElements().empty());
    }
}

// A group sorts its children into two lists: what can draw, to which a mask counts here, and the
// rest, such as title and style. The clipPath appears in neither.
TEST(SVGParseTree, GroupsSeparateGraphicsFromOtherChildren)
{
    const SVGImportRead read(
        svgDocument("<g><title>x</title><rect/><clipPath id='c'/><style/><g/><mask/></g>"));
    ASSERT_TRUE(read.ok);
    const auto& group = dynamic_cast<const SVGParse_g&>(*root(read).svgGraphics().front());
    EXPECT_EQ(names(group.graphics()), (QStringList{"rect", "g", "mask"}));
    EXPECT_EQ(names(group.objects()), (QStringList{"title", "style"}));
}

// The root is the first svg met, not the document's outermost element, so html, body and div
// around it are passed over like unknown elements.
TEST(SVGParseTree, AnSvgInsideWrappersIsTheRoot)
{
    const SVGImportRead read(
        "<html xmlns='http://www.w3.org/1999/xhtml'><body><div>"
        "<svg xmlns='http://www.w3.org/2000/svg'><rect/></svg></div></body></html>");
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(names(root(read).svgGraphics()), QStringList{"rect"});
}

// The text of an unknown child counts as the text's own, while a tspan keeps its characters for
// itself. 'A', 'C' and 'D' are therefore joined and 'B' is found only in the tspan.
TEST(SVGParseTree, TextBetweenSpansReachesTheText)
{
    const SVGImportRead read(
        svgDocument("<text id='t'>A<tspan>B</tspan>C<unknown>D</unknown></text>"));
    ASSERT_TRUE(read.ok);
    const auto& text = dynamic_cast<const SVGParse_text&>(read.graphic("t"));
    EXPECT_EQ(text.chars(), "ACD");
    ASSERT_EQ(text.tspans().size(), 1u);
    EXPECT_EQ(text.tspans().front()->chars(), "B");
}

// Entries handed in by the caller, here the file's path, must reach every element's info,
// including the circle inside an unknown element. Images depend on such a path to find files
// beside the drawing.
TEST(SVGParseTree, EveryStartCarriesTheCallersEntries)
{
    const SVGImportRead read(svgDocument("<g id='g'><rect id='r'/><unknown><circle id='c'/>"
                                         "</unknown></g>"),
                             {{"filePath", "/tmp/a.svg"}});
    ASSERT_TRUE(read.ok);
    for (const char* id : {"g", "r", "c"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(read.graphic(id).info().inform.value("filePath"), "/tmp/a.svg");
        EXPECT_EQ(read.graphic(id).info().elementName, read.graphic(id).elementName());
    }
    EXPECT_EQ(read.delegate->rootSVG()->info().inform.value("filePath"), "/tmp/a.svg");
}

TEST(SVGParseTree, LinksKeepEverythingButALeadingHash)
{
    struct Row {
        const char* name;
        const char* attributes;
        const char* target;
    };
    // Only a hash in first place is removed, so a link into another file stays recognisable as
    // one. The namespace decides what is an XLink href, not the prefix: 'l' bound to XLink works
    // and 'o' bound elsewhere gives an empty link.
    const Row rows[] = {
        {"a fragment loses its hash", "xlink:href='#p1'", "p1"},
        {"a plain reference stays whole", "xlink:href='p1'", "p1"},
        {"another file's fragment stays whole", "xlink:href='other.svg#p1'", "other.svg#p1"},
        {"the hash alone leaves nothing", "xlink:href='#'", ""},
        {"plain href is read too", "href='#p2'", "p2"},
        {"plain href wins over the XLink one", "href='#a' xlink:href='#b'", "a"},
        {"any prefix bound to XLink", "xmlns:l='http://www.w3.org/1999/xlink' l:href='#q'", "q"},
        {"another namespace's href is no link", "xmlns:o='urn:other' o:href='#q'", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SVGImportRead read(
            svgDocument(QStringLiteral("<use id='u' %1/>").arg(QString::fromUtf8(row.attributes))));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_EQ(read.graphic("u").xlink_href(), QString::fromUtf8(row.target));
    }
}

// The selector text is the element's name, its id after a hash and its classes after one dot,
// parted by blanks as in the attribute.
TEST(SVGParseTree, SelectorTextAndEnclosingElements)
{
    const SVGImportRead read(svgDocument("<g id='outer'><g><rect id='a' class='b c'/></g></g>"));
    ASSERT_TRUE(read.ok);
    const SVGParse_graphic& rect = read.graphic("a");
    EXPECT_EQ(rect.selector(), "rect #a .b c");
    EXPECT_EQ(rect.classNames(), (QStringList{"b", "c"}));
    // The search starts above the element and stops at the nearest match: the inner group without
    // an id is found before 'outer', and a rect asking for 'rect' does not find itself.
    EXPECT_EQ(rect.parentWithName(u"g"), rect.parent());
    EXPECT_EQ(rect.parentWithName(u"svg"), read.delegate->rootSVG());
    EXPECT_EQ(rect.parentWithName(u"rect"), nullptr);
}

// Each row names a part of the message that tells the user what is wrong or where, so rewording a
// message in the reader can break a row.
TEST(SVGParseTree, BadFilesAreRefusedWithTheReason)
{
    struct Row {
        const char* name;
        QByteArray data;
        const char* reasonPart;
    };
    // Each entity repeats the one before it ten times, so &e; stands for 10 × 10 × 10 × 10 = 10000
    // copies of the text in a. The file is tiny and its expansion is not, which is why size alone
    // cannot refuse it.
    const QByteArray laughs =
        "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'>"
        "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>"
        "<!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'><!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'>"
        "]><svg xmlns='http://www.w3.org/2000/svg'><title>&e;</title></svg>";
    // These are raw files, not wrapped by svgDocument: the row with the unbound prefix needs a
    // root that does not declare xlink. 1001 nested groups are just past the limit of 1000, and
    // the newline in the broken XML proves that lines are counted.
    const Row rows[] = {
        {"an empty file", "", "empty"},
        {"blanks only", " \n ", "empty"},
        {"a truncated file", "<svg xmlns='http://www.w3.org/2000/svg'><g><rect/>", "line 1"},
        {"broken XML after good elements",
         "<svg xmlns='http://www.w3.org/2000/svg'><rect/>\n<g></rect></svg>", "line 2, column"},
        {"a root other than svg", "<g xmlns='http://www.w3.org/2000/svg'><rect/></g>",
         "no svg element"},
        {"an svg that never ends", "<svg><rect/>", "line 1"},
        {"an unbound prefix", "<svg><rect xlink:href='#a'/></svg>", "line 1"},
        {"elements nested too deep",
         "<svg>" + QByteArray("<g>").repeated(1001) + QByteArray("</g>").repeated(1001) + "</svg>",
         "1000 deep"},
        {"entities expanding without bound", laughs, "expansion limit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto general = SVGFileReader::generalManagerFromNewFileTemplate(nullptr, error);
        ASSERT_TRUE(general);
        const std::shared_ptr<KRVShape> group =
            SVGFileReader::readGroupFromData(row.data, *general, error);
        EXPECT_FALSE(group);
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.reasonPart))) << error.toStdString();
        // A refused read must clean up as well, or the next read would find the manager of the
        // failed one.
        EXPECT_FALSE(general->svgUnArchiveManager());
    }
}

// The repeated elements alone reach the maximum and the svg around them makes one more. They are
// of an unknown kind, so elements that are not kept in the tree count too.
TEST(SVGParseTree, TooManyElementsAreRefused)
{
    QByteArray data = "<svg>";
    data += QByteArray("<x/>").repeated(SVGParse_delegate::maximumElementCount);
    data += "</svg>";
    const SVGImportRead read(QString::fromUtf8(data));
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.error.contains("1000000 elements")) << read.error.toStdString();
}

// The file names a local file both as its document type and as an entity. The read has to succeed
// with the entity left out; its content must not turn up in the text.
TEST(SVGParseTree, NoEntityOrDocumentTypeOutsideTheFileIsLoaded)
{
    QTemporaryFile secret;
    ASSERT_TRUE(secret.open());
    secret.write("SECRET");
    // The content must be on disk before the read, otherwise a reader that did load the file would
    // find it empty and the test would pass for no reason.
    secret.flush();
    const QString svg =
        QStringLiteral("<?xml version='1.0'?><!DOCTYPE svg SYSTEM 'file://%1' "
                       "[<!ENTITY x SYSTEM 'file://%1'>]><svg xmlns='http://www.w3.org/2000/svg'>"
                       "<text id='t'>&x;</text></svg>")
            .arg(secret.fileName());
    const SVGImportRead read(svg);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_FALSE(dynamic_cast<const SVGParse_text&>(read.graphic("t")).chars().contains("SECRET"));
}

// A new document needs the managers that come with the template, and must not keep the one used
// for reading. The failures that follow return null and tell apart a file without svg content from
// one that cannot be opened.
TEST(SVGParseTree, ANewDocumentStartsFromTheTemplateAndLeavesNoReadBehind)
{
    QString error;
    const std::shared_ptr<KRVGeneralManager> general = SVGFileReader::readNewDocumentFromData(
        svgDocument("<rect/>").toUtf8(), "/tmp/x.svg", nullptr, error);
    ASSERT_TRUE(general) << error.toStdString();
    EXPECT_TRUE(general->sectionManager());
    EXPECT_TRUE(general->layerManager());
    EXPECT_TRUE(general->lineWidthManager());
    EXPECT_FALSE(general->svgUnArchiveManager());

    EXPECT_FALSE(SVGFileReader::readNewDocumentFromData("<g/>", "/tmp/x.svg", nullptr, error));
    EXPECT_TRUE(error.contains("no svg element")) << error.toStdString();
    EXPECT_FALSE(SVGFileReader::readNewDocument("/nonexistent/x.svg", nullptr, error));
    EXPECT_TRUE(error.contains("cannot be read")) << error.toStdString();
}

TEST(SVGParseTree, NewShapesGoToTheSecondSectionOfANewDocument)
{
    const SVGImportRead read(svgDocument("<rect id='r'/>"));
    ASSERT_TRUE(read.ok);
    const auto sections = read.general->sectionManager();
    // Guards the index below: the expected section is the second one, items()[1].
    ASSERT_GE(sections->items().size(), 2u);
    EXPECT_EQ(read.graphic("r").currentSectionItemWithGeneral(*read.general), sections->items()[1]);
    // The same element answers differently once the take-in type changes, so the section is worked
    // out when asked for and not stored at reading time.
    read.delegate->setTakeInType(SVGParse_delegate::pasteTakeInType());
    // A drop goes to the shown tab's section; without a window there is none.
    EXPECT_EQ(read.graphic("r").currentSectionItemWithGeneral(*read.general), nullptr);
}

} // namespace
