/*
 * Covers the two stored forms of a point list: a value form of six plain items, and a keyed
 * archive. In the value form, colour, width and dash are codes that the document's resources
 * translate both ways, so reading needs resources that know the codes. In the keyed form the list
 * stores its colour directly and refers to items that must be encoded elsewhere in the same
 * archive. For both forms the tests pair round trips with damaged input, which has to be refused
 * with an error text. The helpers handWritten, writeList and decoded build such archives key by
 * key and read them back.
 */
#include "curves/KRVVertexes.h"

#include "VertexesTestSupport.h"
#include "geometry/KRVPointArchiving.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PlainArchiver.h"
#include "platform/PropertyList.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace vertexes_test;

// Stands in the colour, width and dash places when the list has no such attribute. It is compared
// as a 64-bit unsigned value, and appears in the written property list as 9223372036854775807.
const QVariant notFoundMarker = QVariant::fromValue(quint64(KRVNotFound));

// Closed and not stroked, the opposite of what makeVertexes gives when only points are passed, so
// a flag that is not carried over shows. The third point has a z of 2.5 to catch a lost third
// coordinate. Each call builds a new list, so a test may change its own freely.
std::shared_ptr<KRVVertexes> exampleList()
{
    const auto v = makeVertexes({{0, 0, 0}, {10, 0, 0}, {10, 5, 2.5}}, true);
    v->setCanDrawStroke(false);
    return v;
}

TEST(VertexesValueForm, WritesSixItemsAndReadsThemBack)
{
    const Resources resources;
    // The order is fixed: points, closed flag, colour code, width code, dash code, stroke switch.
    // The tests below spoil or replace items by these positions.
    const QVariantList form = exampleList()->vertexesValueWithGeneral(resources);
    ASSERT_EQ(form.size(), 6);
    EXPECT_EQ(form[0].toStringList(),
              (QStringList{QStringLiteral("{0.000000, 0.000000, 0.000000}"),
                           QStringLiteral("{10.000000, 0.000000, 0.000000}"),
                           QStringLiteral("{10.000000, 5.000000, 2.500000}")}));
    EXPECT_EQ(form[1], QVariant(true));
    EXPECT_EQ(form[2], notFoundMarker);
    EXPECT_EQ(form[3], notFoundMarker);
    EXPECT_EQ(form[4], notFoundMarker);
    EXPECT_EQ(form[5], QVariant(false));

    KRVVertexes read;
    QString error;
    ASSERT_TRUE(read.setVertexesValue(form, resources, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(read.vertexes(), exampleList()->vertexes()) << "z included";
    EXPECT_TRUE(read.isPathClosed());
    EXPECT_FALSE(read.strokeColor());
    EXPECT_FALSE(read.lineWidthItem());
    EXPECT_FALSE(read.dashItem());
    EXPECT_FALSE(read.canDrawStroke());
}

TEST(VertexesValueForm, StrokeAttributesGoThroughTheDocumentCodes)
{
    Resources resources;
    // A colour's code is its position in this list, so red, the second entry, is written as 1.
    // Width and dash are written with the codes they were added under, 3 and 17.
    resources.setColors({pf::Color(0, 0, 0), pf::Color(1, 0, 0)});
    const auto width = resources.addLineWidth(3);
    const auto dash = resources.addDash(17);
    const auto v = exampleList();
    v->setStrokeColor(pf::Color(1, 0, 0));
    v->setLineWidthItem(width);
    v->setDashItem(dash);

    const QVariantList form = v->vertexesValueWithGeneral(resources);
    EXPECT_EQ(form[2], QVariant::fromValue(quint16(1)));
    EXPECT_EQ(form[3].toInt(), 3);
    EXPECT_EQ(form[4].toInt(), 17);

    KRVVertexes read;
    QString error;
    ASSERT_TRUE(read.setVertexesValue(form, resources, error)) << error.toStdString();
    EXPECT_EQ(read.strokeColor(), pf::Color(1, 0, 0));
    // Reading looks the code up and takes the resource's own item, so the pointers match and a
    // later change to that item reaches the list too.
    EXPECT_EQ(read.lineWidthItem(), width);
    EXPECT_EQ(read.dashItem(), dash);

    // A colour the document's list does not hold is written as 65535 and read as none.
    v->setStrokeColor(pf::Color(0, 1, 0));
    const QVariantList unlisted = v->vertexesValueWithGeneral(resources);
    // This differs from the marker for no colour: 65535 says that there was a colour but the
    // document could not name it.
    EXPECT_EQ(unlisted[2], QVariant::fromValue(quint16(65535)));
    KRVVertexes readUnlisted;
    ASSERT_TRUE(readUnlisted.setVertexesValue(unlisted, resources, error));
    EXPECT_FALSE(readUnlisted.strokeColor());
}

TEST(VertexesValueForm, TheNotFoundMarkerLeavesAnAttributeAsItIs)
{
    Resources resources;
    const auto width = std::make_shared<KRVLineWidthItem>();
    KRVVertexes read;
    // Attributes are set before reading because a fresh list could not show the difference between
    // leaving them alone and clearing them. The example list has none, so its three attribute
    // places all hold the marker.
    read.setStrokeColor(pf::Color(0, 0, 1));
    read.setLineWidthItem(width);
    QString error;
    ASSERT_TRUE(read.setVertexesValue(exampleList()->vertexesValueWithGeneral(resources), resources,
                                      error));
    EXPECT_EQ(read.strokeColor(), pf::Color(0, 0, 1));
    EXPECT_EQ(read.lineWidthItem(), width);
    // A code no item has gives none.
    QVariantList form = exampleList()->vertexesValueWithGeneral(resources);
    // These resources hold no line width, so the code 5 matches nothing. Unlike the marker, an
    // unmatched code clears the item that was there.
    form[3] = 5;
    ASSERT_TRUE(read.setVertexesValue(form, resources, error));
    EXPECT_FALSE(read.lineWidthItem());
}

// A document whose managers are missing reads no colour and no item instead of failing,
// and a flag stored as a wide integer is set.
TEST(VertexesValueForm, MissingManagersFindNothingAndWideFlagsAreSet)
{
    Resources resources;
    resources.setColors({pf::Color(1, 0, 0)});
    const auto width = resources.addLineWidth(3);
    const auto v = exampleList();
    v->setStrokeColor(pf::Color(1, 0, 0));
    v->setLineWidthItem(width);
    QVariantList form = v->vertexesValueWithGeneral(resources);
    // The low 32 bits of this number are all zero. A reader that narrowed it to 32 bits would get
    // 0 and take the path as open, so the flag must be judged on the full value.
    form[1] = QVariant(qint64(1) << 32);

    // A general manager with nothing added to it. The form still carries the codes made with the
    // full resources, so each lookup runs and comes back empty without making the read fail.
    const auto bare = KRVGeneralManager::make();
    KRVVertexes read;
    QString error;
    ASSERT_TRUE(read.setVertexesValue(form, *bare, error)) << error.toStdString();
    EXPECT_FALSE(read.strokeColor());
    EXPECT_FALSE(read.lineWidthItem());
    EXPECT_TRUE(read.isPathClosed());
    EXPECT_EQ(v->vertexesValueWithGeneral(*bare)[2], QVariant::fromValue(quint16(65535)))
        << "no colour list holds the colour";
}

TEST(VertexesValueForm, TextKeepsSixDecimals)
{
    const Resources resources;
    // The text has six decimals: 0.1234567 is rounded to 0.123457, and -1.0000004 becomes
    // -1.000000, which reads back as exactly -1. Finer detail is lost in this form.
    const auto v = makeVertexes({{0.1234567, -1.0000004, 3}});
    KRVVertexes read;
    QString error;
    ASSERT_TRUE(read.setVertexesValue(v->vertexesValueWithGeneral(resources), resources, error));
    EXPECT_EQ(read.pointAtIndex(0), (KRVPoint{0.123457, -1.0, 3}));
}

TEST(VertexesValueForm, ReadingAppendsAndRegistersNothing)
{
    SectionDocument document;
    pf::UndoManager& undo = document.undo();
    const auto owner = Owner::make(&document);
    const auto v = makeVertexes({{-1, -1, 0}});
    // The owner ties the list to a document with an undo manager, so an edit that registered undo
    // or asked for a redraw would be seen here.
    v->setShape(owner);
    const Resources resources;
    QString error;
    ASSERT_TRUE(
        v->setVertexesValue(exampleList()->vertexesValueWithGeneral(resources), resources, error));
    // Closes the group of the current event before asking, so that a step registered during the
    // read would count as undoable.
    undo.endEventGroup();
    EXPECT_FALSE(undo.canUndo());
    // One point was there and the form brings three. A caller that wants the form's points alone
    // has to start from an empty list, as the other tests do.
    EXPECT_EQ(v->count(), 4u) << "appended to what was there";
    // Both are counts and can't be negative, so a sum of 0 means that neither a redraw nor new
    // bounds were asked for.
    EXPECT_EQ(owner->redraws() + owner->makeRealBoundsCount, 0);
}

TEST(VertexesValueForm, MalformedFormsAreRefusedAndChangeNothing)
{
    const Resources resources;
    const QVariantList good = exampleList()->vertexesValueWithGeneral(resources);
    struct Row {
        const char* name;
        // Damages a good form in one way only, so a refusal can be put down to that one item.
        std::function<void(QVariantList&)> spoil;
    };
    // The rows cover a wrong length and wrong types at each kind of place. Both 1e999 and -1e400
    // are well-formed numbers but exceed the largest double, about 1.8e308, so the text parses in
    // shape and must still be refused. The missing stroke switch matters most for order: the five
    // items before it are good, so a reader that applied items as it went would already have
    // changed the list.
    const std::vector<Row> rows = {
        {"five items", [](QVariantList& f) { f.removeLast(); }},
        {"no items", [](QVariantList& f) { f.clear(); }},
        {"points not a list", [](QVariantList& f) { f[0] = QStringLiteral("{1, 2, 3}"); }},
        {"a point that is no text", [](QVariantList& f) { f[0] = QVariantList{1.5}; }},
        {"a coordinate that is no finite number",
         [](QVariantList& f) { f[0] = QVariantList{QStringLiteral("{1, 1e999, 0}")}; }},
        {"a z beyond the doubles",
         [](QVariantList& f) { f[0] = QVariantList{QStringLiteral("{1, 2, -1e400}")}; }},
        {"closure as text", [](QVariantList& f) { f[1] = QStringLiteral("YES"); }},
        {"a colour as a real", [](QVariantList& f) { f[2] = 1.5; }},
        {"a dash as a list", [](QVariantList& f) { f[4] = QVariantList{}; }},
        {"a missing stroke switch", [](QVariantList& f) { f[5] = QVariant(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVariantList form = good;
        row.spoil(form);
        // The starting list differs from the form in points, closed flag and stroke switch, and
        // its blue colour is there to be lost. A partial read would therefore fail at least one of
        // the checks below.
        const auto v = makeVertexes({{7, 7, 7}});
        v->setStrokeColor(pf::Color(0, 0, 1));
        QString error;
        EXPECT_FALSE(v->setVertexesValue(form, resources, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(v->vertexes(), (std::vector<KRVPoint>{{7, 7, 7}}));
        EXPECT_FALSE(v->isPathClosed());
        EXPECT_EQ(v->strokeColor(), pf::Color(0, 0, 1));
        EXPECT_TRUE(v->canDrawStroke());
    }
}

TEST(VertexesValueForm, PythonReadsTheWrittenPropertyList)
{
    Resources resources;
    resources.addLineWidth(3);
    const auto v = exampleList();
    // Width is the only attribute set, so the written list shows a real code, 3, between two
    // markers.
    v->setLineWidthItem(resources.lineWidths.front());
    QString error;
    const QByteArray bytes = pf::PropertyList::write(v->vertexesValueWithGeneral(resources),
                                                     pf::PropertyListFormat::Binary, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The types are checked separately because Python treats True as equal to 1 and False as equal
    // to 0. Comparing the lists alone would let flags written as integers pass.
    EXPECT_TRUE(tralm::test::plistlibAccepts(bytes, QStringLiteral(R"(
assert a == [["{0.000000, 0.000000, 0.000000}", "{10.000000, 0.000000, 0.000000}",
              "{10.000000, 5.000000, 2.500000}"],
             True, 9223372036854775807, 3, 9223372036854775807, False], a
assert type(a[1]) is bool and type(a[5]) is bool
)")));

    QString readError;
    // The list is now read from the parsed bytes, not from the form in memory, so the types a
    // property list gives back must be accepted as well.
    const QVariant read = pf::PropertyList::read(bytes, readError);
    KRVVertexes back;
    ASSERT_TRUE(back.setVertexesValue(read.toList(), resources, error)) << error.toStdString();
    EXPECT_EQ(back.vertexes(), v->vertexes());
    EXPECT_EQ(back.lineWidthItem(), resources.lineWidths.front());
}

// The list registers the classes it needs itself, while the item classes are added here because
// they belong to the document's managers. Without them an archived width or dash could not be
// built.
pf::CodingClasses codingClasses()
{
    pf::CodingClasses classes;
    KRVVertexes::addCodingClasses(classes);
    classes.add<KRVLineWidthItem>(QStringLiteral("KRVLineWidthItem"));
    classes.add<KRVDashItem>(QStringLiteral("KRVDashItem"));
    return classes;
}

// Gives null whenever the unarchiver reports an error, even if an object came back. The error text
// is overwritten on each call and is empty after a good read, so one string can serve several
// calls.
std::shared_ptr<KRVVertexes> decoded(const QByteArray& bytes, QString& error)
{
    pf::KeyedUnarchiver coder(bytes, codingClasses());
    const auto v = coder.decodeObjectOfClass<KRVVertexes>(QStringLiteral("list"));
    error = coder.errorString();
    return coder.hasError() ? nullptr : v;
}

// The object of the archive that holds the point list's keys.
QVariantMap storedListKeys(const QByteArray& bytes)
{
    QString error;
    const QVariantList objects =
        pf::PropertyList::read(bytes, error).toMap().value(QStringLiteral("$objects")).toList();
    // The list is found by a key it always writes, as its place among the archived objects is not
    // fixed. If none has that key the result is an empty map, in which every key looks absent.
    for (const QVariant& object : objects) {
        const QVariantMap map = object.toMap();
        if (map.contains(QStringLiteral("vertexes_closedPath")))
            return map;
    }
    return {};
}

TEST(VertexesKeyedForm, RoundTripWithAttributes)
{
    const auto width = std::make_shared<KRVLineWidthItem>();
    width->setLineWidthCode(4);
    const auto dash = std::make_shared<KRVDashItem>();
    const auto v = exampleList();
    v->setStrokeColor(pf::Color(0.25, 0.5, 0.75, 1));
    v->setLineWidthItem(width);
    v->setDashItem(dash);
    // The selection is set only to show that it is not stored: the list read back must have none.
    v->selectedIndexes().addIndex(1);

    pf::KeyedArchiver archiver;
    // The document's managers encode the items; the list refers to them.
    archiver.encodeObject(std::vector<std::shared_ptr<pf::Coding>>{width, dash},
                          QStringLiteral("items"));
    archiver.encodeObject(v, QStringLiteral("list"));
    const QByteArray bytes = archiver.finishEncoding();
    ASSERT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();

    pf::KeyedUnarchiver coder(bytes, codingClasses());
    // The array mixes two item classes, so it is asked for by their common base. Its order is
    // kept, with the width first and the dash second.
    const auto items = coder.decodeArrayOfObjectsOfClass<pf::Coding>(QStringLiteral("items"));
    const auto read = coder.decodeObjectOfClass<KRVVertexes>(QStringLiteral("list"));
    ASSERT_FALSE(coder.hasError()) << coder.errorString().toStdString();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->vertexes(), v->vertexes()) << "z included";
    EXPECT_TRUE(read->isPathClosed());
    EXPECT_EQ(read->strokeColor(), pf::Color(0.25, 0.5, 0.75, 1));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(read->lineWidthItem(), items[0]) << "the manager's item itself";
    EXPECT_EQ(read->dashItem(), items[1]);
    EXPECT_FALSE(read->canDrawStroke());
    EXPECT_TRUE(read->selectedIndexes().isEmpty());
    EXPECT_FALSE(read->shape());
}

TEST(VertexesKeyedForm, AbsentAttributesAreNotWritten)
{
    const auto v = makeVertexes({{1, 2, 3}});
    // The width is given to the list but encoded nowhere else. The list's reference to it is then
    // left empty on reading, in contrast to the round trip above, where the items array supplies
    // it.
    v->setLineWidthItem(std::make_shared<KRVLineWidthItem>());
    pf::KeyedArchiver archiver;
    archiver.encodeObject(v, QStringLiteral("list"));
    const QByteArray bytes = archiver.finishEncoding();

    const QVariantMap keys = storedListKeys(bytes);
    EXPECT_FALSE(keys.contains(QStringLiteral("vertexes_strokeColor")));
    EXPECT_FALSE(keys.contains(QStringLiteral("vertexes_dashCode")));
    // Also guards the checks for absent keys around it: they would pass on an empty map if the
    // list had not been found, but this one would not.
    EXPECT_TRUE(keys.contains(QStringLiteral("vertexes_canStroke")));
    EXPECT_FALSE(keys.contains(QStringLiteral("vertexes_strokePath")));

    QString error;
    const auto read = decoded(bytes, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->vertexes(), (std::vector<KRVPoint>{{1, 2, 3}}));
    EXPECT_FALSE(read->strokeColor());
    EXPECT_FALSE(read->lineWidthItem()) << "a conditional item no manager encoded";
    EXPECT_TRUE(read->canDrawStroke());
}

// Writes the keys a test gives under the point list's class name, as an older or a broken
// writer would.
class HandWrittenList : public pf::Coding {
public:
    // The function is stored and runs only when the archiver encodes the object, so whatever it
    // captures by reference must live until the encoding is finished.
    explicit HandWrittenList(std::function<void(pf::KeyedArchiver&)> write)
        : m_write(std::move(write))
    {
    }
    QString classNameForCoder() const override { return QStringLiteral("KRVVertexes"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override { m_write(coder); }
    // Never needed for reading, since the class name leads the unarchiver to the real point list.
    void initWithCoder(pf::KeyedUnarchiver&) override {}

private:
    std::function<void(pf::KeyedArchiver&)> m_write;
};

QByteArray handWritten(std::function<void(pf::KeyedArchiver&)> write)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::make_shared<HandWrittenList>(std::move(write)),
                          QStringLiteral("list"));
    return archiver.finishEncoding();
}

// The keys a writer always writes, the points as given.
void writeList(pf::KeyedArchiver& coder, const QVariant& points)
{
    // Takes any value for the points, so a test can put broken ones here while the two switches
    // stay valid and can't be the cause of a refusal.
    coder.encodeObject(points, QStringLiteral("vertexes_points"));
    coder.encodeBool(false, QStringLiteral("vertexes_closedPath"));
    coder.encodeBool(true, QStringLiteral("vertexes_canStroke"));
}

// The points, the closed switch and the stroke switch are always written: a list without one
// (its key spelt otherwise) is damaged, not a list of no points, open or not stroked. The
// colour and the items are written only where the list has them.
TEST(VertexesKeyedForm, MissingKeysAreRefusedOrReadAsNone)
{
    QString error;
    const auto read =
        decoded(handWritten([](pf::KeyedArchiver& coder) {
                    // Each point is a blob of its own within the array. The first holds a real
                    // point, the second an archived empty value, which still counts as a point and
                    // keeps its place in the list.
                    writeList(coder, QVariantList{KRVArchivedDataWithPoint({4, 5, 6}),
                                                  pf::PlainArchiver::archivedData(QVariant())});
                }),
                error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->vertexes(), (std::vector<KRVPoint>{{4, 5, 6}, {0, 0, 0}}))
        << "a blob of no value gives the origin";
    EXPECT_FALSE(read->isPathClosed());
    EXPECT_TRUE(read->canDrawStroke());
    EXPECT_FALSE(read->strokeColor());
    EXPECT_FALSE(read->lineWidthItem());

    // The expected key includes its quotation marks, as the message prints them. With no keys at
    // all the points are reported, so they are checked ahead of the two switches.
    const struct {
        const char* name;
        std::function<void(pf::KeyedArchiver&)> write;
        const char* told;
    } rows[] = {
        {"no keys", [](pf::KeyedArchiver&) {}, "\"vertexes_points\""},
        {"the closed switch spelt otherwise",
         [](pf::KeyedArchiver& coder) {
             coder.encodeObject(QVariantList{}, QStringLiteral("vertexes_points"));
             // Differs from the real key by one capital letter. Keys are matched exactly, so the
             // switch counts as missing even though a value was written.
             coder.encodeBool(true, QStringLiteral("vertexes_closedPAth"));
             coder.encodeBool(true, QStringLiteral("vertexes_canStroke"));
         },
         "\"vertexes_closedPath\""},
        {"no stroke switch",
         [](pf::KeyedArchiver& coder) {
             coder.encodeObject(QVariantList{}, QStringLiteral("vertexes_points"));
             coder.encodeBool(true, QStringLiteral("vertexes_closedPath"));
         },
         "\"vertexes_canStroke\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(decoded(handWritten(row.write), error));
        // The whole message is compared, so rewording it in the reader means changing it here as
        // well.
        EXPECT_EQ(error, QStringLiteral("a point list has no %1").arg(QLatin1String(row.told)));
    }
}

TEST(VertexesKeyedForm, BrokenPointsAreRefused)
{
    struct Row {
        const char* name;
        QVariant points;
    };
    // The rows go one layer deeper each time: the container is wrong, then the element is not
    // data, then the data is not an archive, and last the archive is readable but holds text where
    // a point belongs.
    const std::vector<Row> rows = {
        {"points not an array", QStringLiteral("{1, 2, 3}")},
        {"a point that is no data", QVariantList{QStringLiteral("{1, 2, 3}")}},
        {"a blob that is no archive", QVariantList{QByteArray("junk")}},
        {"a blob of another value",
         QVariantList{pf::PlainArchiver::archivedData(QStringLiteral("{1, 2, 3}"))}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto read = decoded(
            handWritten([&](pf::KeyedArchiver& coder) { writeList(coder, row.points); }), error);
        EXPECT_FALSE(read);
        // Whatever the layer, the message has to name the points key, so the cause can be traced
        // to the field.
        EXPECT_TRUE(error.contains(QStringLiteral("vertexes_points"))) << error.toStdString();
    }

    QString error;
    EXPECT_FALSE(decoded(handWritten([](pf::KeyedArchiver& coder) {
                             // An empty array of points is valid, so the refusal can come only
                             // from the text stored as a colour.
                             writeList(coder, QVariantList{});
                             coder.encodeObject(QStringLiteral("red"),
                                                QStringLiteral("vertexes_strokeColor"));
                         }),
                         error));
    EXPECT_TRUE(error.contains(QStringLiteral("colour"))) << error.toStdString();
    EXPECT_FALSE(decoded(handWritten([](pf::KeyedArchiver& coder) {
                             writeList(coder, QVariantList{});
                             // The dash is encoded outright, so it is present in the archive and
                             // the reader meets an item of the wrong class. A mere reference to an
                             // item not encoded would read as none, without an error.
                             coder.encodeObject(std::make_shared<KRVDashItem>(),
                                                QStringLiteral("vertexes_lineWidthCode"));
                         }),
                         error));
    EXPECT_TRUE(error.contains(QStringLiteral("KRVLineWidthItem"))) << error.toStdString();
}

} // namespace
