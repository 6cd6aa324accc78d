/*
 * Checks that object graphs and plain values packed by KeyedArchiver come back through
 * KeyedUnarchiver, and that bad input ends in an error. Node and Other are the archived classes,
 * and testClasses() ties them to their names in the archive. Some archives come from the archiver,
 * others are put together by hand from "$top", which maps keys to values or references, and
 * "$objects", the list those references index. An archiver is filled and then finished, after
 * which it takes no more values. A reader that has met an error answers later calls with empty
 * values, so hasError() is asked after reading.
 */
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"

#include "platform/Color.h"
#include "platform/IndexSet.h"
#include "platform/PropertyList.h"
#include "support/GermanLocale.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using pf::KeyedArchiver;
using pf::KeyedUnarchiver;

namespace {

// A small model object: a name, a shared object (unconditional), a parent
// (conditional unless told otherwise) and children.
class Node : public pf::Coding {
public:
    // Decoding needs a Node without arguments: the object is made empty first, and initWithCoder
    // then fills it.
    Node() = default;
    explicit Node(QString n) : name(std::move(n)) {}

    QString name;
    // A strong pointer: a cycle made through it keeps its nodes alive until somebody resets it.
    std::shared_ptr<Node> shared;
    // Weak, so that parent and child don't keep each other alive. A decoded parent expires unless
    // something else holds it.
    std::weak_ptr<Node> parent;
    // Switches the parent to an unconditional reference, which puts it in the archive even if
    // nothing else encodes it. The flag itself isn't archived and is false after decoding.
    bool parentIsStrong = false;
    std::vector<std::shared_ptr<Node>> children;

    QString classNameForCoder() const override { return QStringLiteral("TestNode"); }
    // The list runs from the class itself up to its root, and the archive stores it in that order
    // as "$classes" in the class record.
    QStringList classHierarchyForCoder() const override
    {
        return {QStringLiteral("TestNode"), QStringLiteral("TestBase"), QStringLiteral("NSObject")};
    }
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encodeObject(name, QStringLiteral("name"));
        // An empty "shared" or "children" is left out altogether. A missing key decodes as a null
        // pointer or an empty list, so initWithCoder can read both without asking first.
        if (shared)
            coder.encodeObject(shared, QStringLiteral("shared"));
        if (parentIsStrong)
            coder.encodeObject(parent.lock(), QStringLiteral("parent"));
        else
            coder.encodeConditionalObject(parent.lock(), QStringLiteral("parent"));
        if (!children.empty())
            coder.encodeObject(children, QStringLiteral("children"));
    }
    void initWithCoder(KeyedUnarchiver& coder) override
    {
        name = coder.decodeObject(QStringLiteral("name")).toString();
        // In a cycle this can return a Node whose own initWithCoder is still running, as when a
        // node shares itself. Keep the pointer here, but don't rely on the fields of that object
        // yet.
        shared = coder.decodeObjectOfClass<Node>(QStringLiteral("shared"));
        parent = coder.decodeObjectOfClass<Node>(QStringLiteral("parent"));
        children = coder.decodeArrayOfObjectsOfClass<Node>(QStringLiteral("children"));
    }
};

// Another class, to be refused where a Node is expected.
class Other : public pf::Coding {
public:
    QString classNameForCoder() const override { return QStringLiteral("TestOther"); }
    void encodeWithCoder(KeyedArchiver&) const override {}
    void initWithCoder(KeyedUnarchiver&) override {}
};

// The names must match the "$classname" in the archive, not the C++ names. An object whose class
// name is neither listed here nor known to the unarchiver itself makes decoding fail.
pf::CodingClasses testClasses()
{
    pf::CodingClasses classes;
    classes.add<Node>(QStringLiteral("TestNode"));
    classes.add<Other>(QStringLiteral("TestOther"));
    return classes;
}

QVariantMap readPlist(const QByteArray& bytes)
{
    QString error;
    const QVariant value = pf::PropertyList::read(bytes, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // A value that is no dictionary becomes an empty map, so lookups by the caller come out empty
    // and its checks fail in the ordinary way.
    return value.toMap();
}

// A keyed archive assembled by hand, for inputs the archiver never writes.
QByteArray handMadeArchive(const QVariantMap& top, const QVariantList& objects)
{
    // The object list goes in as given, faults included. Callers put "$null" first because
    // reference 0 stands for nil; uid(1) is then the first real object.
    const QVariantMap archive{{"$archiver", "NSKeyedArchiver"},
                              {"$version", qint64(100000)},
                              {"$top", top},
                              {"$objects", objects}};
    QString error;
    const QByteArray bytes =
        pf::PropertyList::write(archive, pf::PropertyListFormat::Binary, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return bytes;
}

using tralm::test::uid;

// An object names its class by reference, so the record made here has to be placed in the object
// list and "$class" pointed at its index.
QVariantMap classRecord(const QString& name)
{
    return {{"$classname", name}, {"$classes", QStringList{name, "NSObject"}}};
}

// A parent with two children that share one object; each child refers back
// to the parent.
std::shared_ptr<Node> smallTree()
{
    // The children hold the parent weakly, so the returned pointer is what keeps the tree alive.
    auto parent = std::make_shared<Node>("parent");
    auto common = std::make_shared<Node>("common");
    for (const char* name : {"first", "second"}) {
        auto child = std::make_shared<Node>(name);
        child->shared = common;
        child->parent = parent;
        parent->children.push_back(child);
    }
    return parent;
}

QByteArray archiveOf(const std::shared_ptr<Node>& root)
{
    KeyedArchiver archiver;
    archiver.encodeObject(root, "root");
    const QByteArray bytes = archiver.finishEncoding();
    // Asked after finishEncoding(), so that errors from encoding and from writing are both seen.
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return bytes;
}

// Reads everything the archive holds, as a document reader would.
void decodeAll(const QByteArray& bytes, bool& failed)
{
    // The reader is new for each call, because an error in one archive would otherwise silence the
    // next.
    KeyedUnarchiver unarchiver(bytes, testClasses());
    const auto root = unarchiver.decodeObjectOfClass<Node>("root");
    unarchiver.decodeInt64("count");
    unarchiver.decodeObject("values");
    failed = unarchiver.hasError();
    // After an error even intact keys must read as nothing: "count" gives 0 although the archive
    // may hold another number there. A caller thus can't mix good values with the remains of a
    // damaged archive.
    if (failed) {
        EXPECT_FALSE(unarchiver.errorString().isEmpty());
        EXPECT_FALSE(unarchiver.decodeObject("root").isValid());
        EXPECT_EQ(unarchiver.decodeInt32("count"), 0);
    }
}

TEST(KeyedArchiverTest, independentReaderSeesTheArchiveStructure)
{
    KeyedArchiver archiver;
    archiver.encodeObject(smallTree(), "root");
    // A number at the top level lies directly in "$top", whereas an object is represented there by
    // a reference.
    archiver.encodeInt32(7, "count");
    const QByteArray bytes = archiver.finishEncoding();
    ASSERT_FALSE(bytes.isEmpty());

    // The bytes are read by Python's plistlib, so a mistake that archiver and unarchiver have in
    // common would still show. The four nodes are parent, first, second and common: the shared one
    // is written once, and all four use a single class record.
    EXPECT_TRUE(tralm::test::plistlibAccepts(bytes, QStringLiteral(R"(
assert a["$archiver"] == "NSKeyedArchiver", a["$archiver"]
assert a["$version"] == 100000
objs = a["$objects"]
assert objs[0] == "$null"
top = a["$top"]
assert top["count"] == 7
root = objs[top["root"].data]
assert isinstance(top["root"], plistlib.UID)
cls = objs[root["$class"].data]
assert cls["$classname"] == "TestNode", cls
assert cls["$classes"] == ["TestNode", "TestBase", "NSObject"], cls
assert objs[root["name"].data] == "parent"
children = objs[root["children"].data]
assert objs[children["$class"].data]["$classname"] == "NSArray"
kids = [objs[u.data] for u in children["NS.objects"]]
assert [objs[k["name"].data] for k in kids] == ["first", "second"]
assert all(k["parent"] == top["root"] for k in kids)
assert kids[0]["shared"] == kids[1]["shared"]
nodes = [o for o in objs if isinstance(o, dict) and "$class" in o and objs[o["$class"].data]["$classname"] == "TestNode"]
assert len(nodes) == 4, len(nodes)
records = [o for o in objs if isinstance(o, dict) and o.get("$classname") == "TestNode"]
assert len(records) == 1
)")));
}

TEST(KeyedArchiverTest, sharedObjectsAndCyclesKeepTheirIdentity)
{
    auto parent = smallTree();
    // The second child refers to its parent unconditionally, and the parent
    // shares itself: both are cycles through the archive.
    parent->children[1]->parentIsStrong = true;
    // The parent now refers to itself strongly, so it must be known to both archiver and
    // unarchiver before its own contents are dealt with; otherwise the descent would not end.
    parent->shared = parent;

    KeyedUnarchiver unarchiver(archiveOf(parent), testClasses());
    const auto decoded = unarchiver.decodeObjectOfClass<Node>("root");
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->name, "parent");
    EXPECT_EQ(decoded->shared, decoded);
    // Stops the test here if the number is wrong, since the two elements are accessed by index
    // right after.
    ASSERT_EQ(decoded->children.size(), 2u);
    const auto& first = decoded->children[0];
    const auto& second = decoded->children[1];
    EXPECT_EQ(first->name, "first");
    EXPECT_EQ(second->name, "second");
    // The first child wrote its parent conditionally and the second unconditionally. Both
    // references must lead back to the one root.
    EXPECT_EQ(first->parent.lock(), decoded);
    EXPECT_EQ(second->parent.lock(), decoded);
    ASSERT_TRUE(first->shared);
    EXPECT_EQ(first->shared, second->shared);
    EXPECT_EQ(first->shared->name, "common");
    // The same root decoded again is the same object.
    EXPECT_EQ(unarchiver.decodeObjectOfClass<Node>("root"), decoded);
    // Each of the two roots holds itself through "shared", so neither would be freed when the test
    // ends. Resetting the pointers breaks both cycles.
    parent->shared.reset();
    decoded->shared.reset();
}

TEST(KeyedArchiverTest, conditionalObjectsAreWrittenOnlyWhenEncodedElsewhere)
{
    // Says when, if at all, the target is encoded unconditionally, measured against the holder
    // that refers to it conditionally.
    enum class Elsewhere { Before, After, Never };
    const struct {
        const char* name;
        Elsewhere elsewhere;
    } rows[] = {
        {"encoded before the reference", Elsewhere::Before},
        {"encoded after the reference", Elsewhere::After},
        {"never encoded", Elsewhere::Never},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto target = std::make_shared<Node>("target");
        auto holder = std::make_shared<Node>("holder");
        holder->parent = target;
        KeyedArchiver archiver;
        if (row.elsewhere == Elsewhere::Before)
            archiver.encodeObject(target, "target");
        // In the After row nobody has asked for the target yet when the holder is written. The
        // archiver can't settle the conditional reference to nil at this point, because a later
        // encodeObject may still bring the target in.
        archiver.encodeObject(holder, "holder");
        if (row.elsewhere == Elsewhere::After)
            archiver.encodeObject(target, "target");
        // The same rule holds for a conditional reference made directly at the top level, under a
        // key of its own.
        archiver.encodeConditionalObject(target, "topLevelConditional");
        const QByteArray bytes = archiver.finishEncoding();

        KeyedUnarchiver unarchiver(bytes, testClasses());
        const auto decodedHolder = unarchiver.decodeObjectOfClass<Node>("holder");
        // Keeps the target alive for the comparison below, as the decoded holder has just a weak
        // pointer to it. In the Never row the key is missing, which gives a null pointer and no
        // error.
        const auto decodedTarget = unarchiver.decodeObjectOfClass<Node>("target");
        const auto topLevel = unarchiver.decodeObjectOfClass<Node>("topLevelConditional");
        ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
        ASSERT_TRUE(decodedHolder);
        // Without an unconditional encoding both references read as nil. The other keys and names
        // used here don't contain the word "target", so the search through the bytes can hit just
        // the target's own key or name.
        if (row.elsewhere == Elsewhere::Never) {
            EXPECT_FALSE(decodedHolder->parent.lock());
            EXPECT_FALSE(topLevel);
            // The target is not in the archive at all.
            EXPECT_FALSE(bytes.contains("target"));
        } else {
            ASSERT_TRUE(decodedTarget);
            EXPECT_EQ(decodedHolder->parent.lock(), decodedTarget);
            EXPECT_EQ(topLevel, decodedTarget);
        }
    }
}

// Keys are kept once per archive and matched by their text, whether a class writes them as
// literals or builds them at run time; a key written again replaces its value, as in a
// dictionary, and keys written out of order still form one sorted dictionary per object.
TEST(KeyedArchiverTest, aKeyWrittenAgainKeepsTheLastValueHoweverTheKeyWasMade)
{
    // Strings joined at run time have buffers of their own, so comparing addresses instead of text
    // would take them for keys other than the literals.
    const QString built = QString("na") + QString("me");
    const QString builtDollar = QString("$") + QString("x");
    for (const pf::PropertyListFormat format :
         {pf::PropertyListFormat::Binary, pf::PropertyListFormat::Xml}) {
        SCOPED_TRACE(format == pf::PropertyListFormat::Binary ? "binary" : "XML");
        KeyedArchiver archiver;
        archiver.encodeInt32(1, QStringLiteral("z"));
        archiver.encodeInt32(2, QStringLiteral("name"));
        // Replaces the number 2 stored under the same key, so a repeated key may change the type
        // of its value as well.
        archiver.encodeObject(QString("last"), built);
        archiver.encodeDouble(0.5, QStringLiteral("$x"));
        archiver.encodeDouble(2.5, builtDollar);
        archiver.encodeBool(true, QStringLiteral("a"));
        archiver.encodeInt32(3, QStringLiteral("z"));
        const QByteArray bytes = archiver.finishEncoding(format);
        ASSERT_FALSE(bytes.isEmpty()) << archiver.errorString().toStdString();

        const QVariantMap top = readPlist(bytes).value("$top").toMap();
        // Five distinct calls would not do: seven were made, but "name", "$x" and "z" were each
        // written twice, which leaves four keys. A leading dollar sign is doubled in the archive,
        // so "$x" is kept as "$$x" and can't be mistaken for one of the archive's own keys.
        EXPECT_EQ(top.keys(), (QStringList{"$$x", "a", "name", "z"}));
        KeyedUnarchiver u(bytes, {});
        EXPECT_EQ(u.decodeObject("name").toString(), "last");
        // The reader applies the same doubling, so callers use the key as they wrote it.
        EXPECT_EQ(u.decodeDouble("$x"), 2.5);
        EXPECT_EQ(u.decodeInt32("z"), 3);
        EXPECT_TRUE(u.decodeBool("a"));
        EXPECT_FALSE(u.hasError()) << u.errorString().toStdString();
    }
}

TEST(KeyedArchiverTest, primitivesRoundTripExactly)
{
    // The length is given because the data starts with a zero byte; taken as a C string it would
    // be empty.
    const QByteArray binary("\x00\x01\xff\x80zz", 6);
    KeyedArchiver archiver;
    archiver.encodeInt32(std::numeric_limits<qint32>::min(), "int32Min");
    archiver.encodeInt32(std::numeric_limits<qint32>::max(), "int32Max");
    archiver.encodeInt64(std::numeric_limits<qint64>::min(), "int64Min");
    archiver.encodeInteger(9223372036854775807L, "integerMax");
    archiver.encodeFloat(8.3f, "float");
    archiver.encodeDouble(0.1, "double");
    archiver.encodeDouble(-0.0, "negativeZero");
    archiver.encodeBool(true, "yes");
    archiver.encodeBool(false, "no");
    archiver.encodeBytes(binary, "bytes");
    archiver.encodeBytes(QByteArray(), "noBytes");
    archiver.encodeInt32(-5, "$class"); // escaped, not the archive's own key
    const QByteArray bytes = archiver.finishEncoding();
    ASSERT_FALSE(bytes.isEmpty()) << archiver.errorString().toStdString();

    KeyedUnarchiver u(bytes, {});
    EXPECT_EQ(u.decodeInt32("int32Min"), std::numeric_limits<qint32>::min());
    EXPECT_EQ(u.decodeInt32("int32Max"), std::numeric_limits<qint32>::max());
    EXPECT_EQ(u.decodeInt64("int64Min"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(u.decodeInteger("integerMax"), 9223372036854775807L);
    EXPECT_EQ(u.decodeFloat("float"), 8.3f);
    // 8.3 has no exact float. Widening the stored float gives 8.300000190734863, while a value
    // stored as a double would have come back as 8.3.
    EXPECT_EQ(u.decodeDouble("float"), 8.300000190734863);
    EXPECT_EQ(u.decodeDouble("double"), 0.1);
    // -0.0 and 0.0 compare as equal, so the sign has to be looked at on its own.
    EXPECT_TRUE(std::signbit(u.decodeDouble("negativeZero")));
    EXPECT_TRUE(u.decodeBool("yes"));
    EXPECT_FALSE(u.decodeBool("no"));
    EXPECT_EQ(u.decodeBytes("bytes"), binary);
    // Empty data is written as a value. decodeBytes() answers the same for an empty and a missing
    // one, so it takes containsValueForKey() to tell them apart.
    EXPECT_TRUE(u.containsValueForKey("noBytes"));
    EXPECT_TRUE(u.decodeBytes("noBytes").isEmpty());
    EXPECT_EQ(u.decodeInt32("$class"), -5);
    EXPECT_FALSE(u.hasError()) << u.errorString().toStdString();
}

TEST(KeyedArchiverTest, objectValuesRoundTrip)
{
    pf::IndexSet indexes{0, 1, 2, 7, 100};
    // Half a million indexes, 1000000 to 1499999, which join the set as one range.
    indexes.addIndexesInRange(1000000, 500000);
    // The time has 123 milliseconds, which the binary form must keep and the XML form cannot.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    const pf::Color color(0.1, 1.0 / 3.0, 0.0, 0.75);
    // The row name also serves as the key in the archive. The last of the index sets runs from 0
    // to NotFound - 1, the largest range a set can hold.
    const struct {
        const char* name;
        QVariant value;
    } rows[] = {
        {"string", QString::fromUtf8("Ebene 1 · 図面")},
        {"empty string", QString("")},
        {"signed integer", qint64(-42)},
        {"largest unsigned integer", std::numeric_limits<quint64>::max()},
        {"float", 8.3f},
        {"double", 1e-300},
        {"boolean", true},
        {"data", QByteArray("\x00\x10", 2)},
        {"date", date},
        {"colour", QVariant::fromValue(color)},
        {"index set", QVariant::fromValue(indexes)},
        {"empty index set", QVariant::fromValue(pf::IndexSet())},
        {"index set of every valid index",
         QVariant::fromValue(pf::IndexSet::fromRange(0, std::numeric_limits<long>::max()))},
        {"array", QVariantList{1.5, QString("a"), QVariant(QVariantList{QString("nested")})}},
        {"dictionary", QVariantMap{{"a", 1.5f},
                                   {"$b", QVariant::fromValue(color)},
                                   {"c", QVariantMap{{"d", QByteArray("x")}}}}},
    };
    for (const pf::PropertyListFormat format :
         {pf::PropertyListFormat::Binary, pf::PropertyListFormat::Xml}) {
        KeyedArchiver archiver;
        for (const auto& row : rows)
            archiver.encodeObject(row.value, row.name);
        archiver.encodeObject(QVariant(), "nil");
        archiver.encodeObject(QStringList{"x", "y"}, "string list");
        const QByteArray bytes = archiver.finishEncoding(format);
        ASSERT_FALSE(bytes.isEmpty()) << archiver.errorString().toStdString();

        // No classes are listed, so colours, dates, index sets, arrays and dictionaries must be
        // known to the unarchiver by itself.
        KeyedUnarchiver u(bytes, {});
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            const QVariant decoded = u.decodeObject(row.name);
            if (row.value.typeId() == qMetaTypeId<pf::Color>()) {
                EXPECT_EQ(decoded.value<pf::Color>(), color);
            } else if (row.value.typeId() == qMetaTypeId<pf::IndexSet>()) {
                EXPECT_TRUE(decoded.value<pf::IndexSet>() == row.value.value<pf::IndexSet>());
            } else if (format == pf::PropertyListFormat::Xml &&
                       (row.value.typeId() == QMetaType::Float ||
                        row.value.typeId() == QMetaType::QDateTime ||
                        row.value.typeId() == QMetaType::QVariantMap)) {
                // XML has one kind of real and dates to the second.
                continue;
            } else if (row.value.typeId() == QMetaType::QVariantMap) {
                // The dictionary is taken apart entry by entry, since it mixes a float, a colour
                // and a further dictionary.
                const QVariantMap map = decoded.toMap();
                // The type is asked for separately because 1.5 as a double would compare as equal
                // to 1.5f.
                EXPECT_EQ(map.value("a").typeId(), QMetaType::Float);
                EXPECT_EQ(map.value("a").toFloat(), 1.5f);
                EXPECT_EQ(map.value("$b").value<pf::Color>(), color);
                EXPECT_EQ(map.value("c").toMap().value("d").toByteArray(), "x");
            } else {
                EXPECT_EQ(decoded, row.value) << decoded.typeName();
            }
        }
        EXPECT_FALSE(u.decodeObject("nil").isValid());
        // Going through toList() makes the check independent of which list type the variant holds.
        EXPECT_EQ(u.decodeObject("string list").toList(), (QVariantList{"x", "y"}));
        EXPECT_FALSE(u.hasError()) << u.errorString().toStdString();
    }
}

TEST(KeyedArchiverTest, colourTextIgnoresTheUserLocale)
{
    // German writes a decimal comma. The colour is both written and read while this object lives,
    // so a number such as "0,25" would show up in either direction.
    tralm::test::GermanLocale german;
    const pf::Color color(0.25, 0.1, 1.0, 0.5);
    KeyedArchiver archiver;
    archiver.encodeObject(QVariant::fromValue(color), "colour");
    const QByteArray bytes = archiver.finishEncoding();
    const QVariantList objects = readPlist(bytes).value("$objects").toList();
    QByteArray rgb;
    // Objects without an "NSRGB" entry add nothing, so the text collected is that of the one
    // colour, wherever it lies in the list.
    for (const QVariant& object : objects)
        rgb += object.toMap().value("NSRGB").toByteArray();
    EXPECT_EQ(rgb, "0.25 0.1 1 0.5");
    KeyedUnarchiver u(bytes, {});
    EXPECT_EQ(u.decodeObject("colour").value<pf::Color>(), color);
}

// Range by range, however many indexes a range holds.
TEST(KeyedArchiverTest, indexSetsAreStoredAsRanges)
{
    pf::IndexSet set{3, 4, 5, 9};
    // Almost two billion indexes. Handling them one by one, in the set or in the archive, would
    // make this test very slow or exhaust memory.
    set.addIndexesInRange(100, 1939999492);
    KeyedArchiver archiver;
    archiver.encodeObject(QVariant::fromValue(set), "rows");
    const QVariantMap archive = readPlist(archiver.finishEncoding());
    const QVariantList objects = archive.value("$objects").toList();
    // "rows" in "$top" holds a reference, and its value is the position in "$objects". Should that
    // be out of range, value() gives an empty variant and the checks below fail without a crash.
    const quint64 uid = archive.value("$top").toMap().value("rows").value<pf::PlistUid>().value;
    const QVariantMap stored = objects.value(qsizetype(uid)).toMap();
    EXPECT_EQ(stored.value("NSRangeCount"), qint64(3));
    // A range takes 16 bytes: its start and its count, both 64-bit with the lowest byte first. The
    // ranges here are 3 with 3 indexes, 9 with 1, and 100 (0x64) with 1939999492 (0x73a20b04). The
    // length of 48 is given because the text is full of zero bytes.
    const QByteArray expected("\x03\0\0\0\0\0\0\0\x03\0\0\0\0\0\0\0"
                              "\x09\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0"
                              "\x64\0\0\0\0\0\0\0\x04\x0b\xa2\x73\0\0\0\0",
                              48);
    EXPECT_EQ(stored.value("NSRangeData").toByteArray().toHex(), expected.toHex());
}

TEST(KeyedArchiverTest, stringsAreStoredOnce)
{
    KeyedArchiver archiver;
    archiver.encodeObject(QString("layer"), "a");
    // With the call above, "layer" is encoded three times, once as a value and twice inside a
    // list, yet "$objects" must hold it once.
    archiver.encodeObject(QVariantList{QString("layer"), QString("layer")}, "b");
    const QVariantMap archive = readPlist(archiver.finishEncoding());
    EXPECT_EQ(archive.value("$objects").toList().count(QVariant(QString("layer"))), 1);
}

// The archiver writes its binary form straight from its own tables; the bytes are those the
// general writer makes of the same property list. Large enough for every table to grow many
// times over, with values met again (equal colours, points, names) that are stored once.
TEST(KeyedArchiverTest, binaryFormIsWhatTheGeneralWriterMakesOfTheSameArchive)
{
    std::vector<std::shared_ptr<Node>> nodes;
    auto root = std::make_shared<Node>("root");
    for (int i = 0; i < 20000; ++i) {
        // The names repeat after 7000 nodes, so the 20000 nodes bring equal strings back from
        // different objects.
        auto node = std::make_shared<Node>(QString("node %1").arg(i % 7000));
        node->parent = root;
        // i / 3 is below i from 3 on, and the empty list rules out 0, so the node referred to
        // exists. Chains of shared nodes stay short, because each step divides by three: 19683
        // leads by way of 6561 and 2187 to 1 in nine steps.
        if (i % 3 == 0 && !nodes.empty())
            node->shared = nodes[std::size_t(i / 3)];
        nodes.push_back(node);
    }
    root->children = nodes;
    KeyedArchiver archiver;
    archiver.encodeObject(root, "root");
    // The parts of these lists repeat at different intervals: 300 numbers, 500 reals, 900 byte
    // strings, 4 colours and 11 floats. New values and known ones therefore keep arriving in
    // changing combinations.
    QVariantList values;
    for (int i = 0; i < 5000; ++i)
        values.append(QVariantList{i % 300, double(i % 500) / 7, QByteArray::number(i % 900),
                                   QVariant::fromValue(pf::Color(double(i % 4) / 4, 0.5, 1, 1)),
                                   QVariantMap{{"$a", i % 2 == 0}, {"b", float(i % 11)}}});
    archiver.encodeObject(values, "values");
    archiver.encodeInt64(-5, "count");
    const QByteArray bytes = archiver.finishEncoding();
    ASSERT_FALSE(bytes.isEmpty()) << archiver.errorString().toStdString();

    // Reading the archive as a plain property list and writing it out again gives the bytes to
    // compare with. They match only if values are stored in the same order and equal ones are
    // merged in the same way.
    QString error;
    const QVariant read = pf::PropertyList::read(bytes, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QByteArray again = pf::PropertyList::write(read, pf::PropertyListFormat::Binary, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Compared before the contents, so that a failure shows by how much the two forms differ in
    // length.
    EXPECT_EQ(bytes.size(), again.size());
    EXPECT_TRUE(bytes == again);
}

TEST(KeyedArchiverTest, missingKeysReadAsNothing)
{
    KeyedArchiver archiver;
    archiver.encodeInt32(1, "present");
    KeyedUnarchiver u(archiver.finishEncoding(), {});
    EXPECT_TRUE(u.containsValueForKey("present"));
    EXPECT_FALSE(u.containsValueForKey("absent"));
    // A missing key is no error. Every decode call answers with the empty value of its type, so a
    // result of 0 doesn't tell whether something was stored.
    EXPECT_FALSE(u.decodeObject("absent").isValid());
    EXPECT_FALSE(u.decodeObjectOfClass<Node>("absent"));
    EXPECT_TRUE(u.decodeArrayOfObjectsOfClass<Node>("absent").empty());
    EXPECT_EQ(u.decodeInt32("absent"), 0);
    EXPECT_EQ(u.decodeInt64("absent"), 0);
    EXPECT_EQ(u.decodeFloat("absent"), 0.0f);
    EXPECT_EQ(u.decodeDouble("absent"), 0.0);
    EXPECT_FALSE(u.decodeBool("absent"));
    EXPECT_TRUE(u.decodeBytes("absent").isEmpty());
    EXPECT_FALSE(u.hasError());
}

TEST(KeyedArchiverTest, numbersConvertBetweenWidths)
{
    KeyedArchiver archiver;
    archiver.encodeInt64(qint64(1) << 40, "big");
    archiver.encodeInt64(-7, "small");
    archiver.encodeDouble(-3.9, "real");
    archiver.encodeDouble(1e300, "hugeReal");
    archiver.encodeInt32(2, "two");
    archiver.encodeObject(std::numeric_limits<quint64>::max(), "unsigned");
    const QByteArray bytes = archiver.finishEncoding();

    // The results are turned into double so that one row type fits all the calls. The numbers
    // expected here are represented exactly, 2 to the power of 40 included, so they can be
    // compared with ==.
    const struct {
        const char* name;
        std::function<double(KeyedUnarchiver&)> read;
        double expected;
        // Needed beside the result: a number outside the range of the type asked for reads as 0,
        // and 2 to the power of 40 cut down to its lowest 32 bits would be 0 as well. The flag
        // shows that the value was refused and not cut.
        bool error;
    } rows[] = {
        {"int64 read as int64", [](auto& u) { return double(u.decodeInt64("big")); },
         1099511627776.0, false},
        {"small int64 read as int32", [](auto& u) { return u.decodeInt32("small"); }, -7, false},
        {"int64 beyond 32 bits read as int32", [](auto& u) { return u.decodeInt32("big"); }, 0,
         true},
        {"double read as int truncates", [](auto& u) { return u.decodeInt32("real"); }, -3, false},
        {"huge double read as int64", [](auto& u) { return double(u.decodeInt64("hugeReal")); }, 0,
         true},
        {"unsigned beyond int64", [](auto& u) { return double(u.decodeInt64("unsigned")); }, 0,
         true},
        {"int read as double", [](auto& u) { return u.decodeDouble("two"); }, 2, false},
        {"int read as bool", [](auto& u) { return u.decodeBool("two") ? 1 : 0; }, 1, false},
        {"double read as float narrows", [](auto& u) { return u.decodeFloat("real"); },
         double(-3.9f), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new reader for each row, since after the first error the following rows would read
        // nothing.
        KeyedUnarchiver u(bytes, {});
        EXPECT_EQ(row.read(u), row.expected);
        EXPECT_EQ(u.hasError(), row.error) << u.errorString().toStdString();
    }
}

TEST(KeyedArchiverTest, encodingErrorsAreReported)
{
    // Can be wrapped as an object because it is a KeyValueCoding, but it is no Coding and has no
    // encodeWithCoder to call.
    class NotCoding : public pf::KeyValueCoding {};
    const struct {
        const char* name;
        std::function<void(KeyedArchiver&)> encode;
    } rows[] = {
        {"value of a type without a coding", [](auto& a) { a.encodeObject(QPointF(1, 2), "p"); }},
        {"object that is no Coding object",
         [](auto& a) { a.encodeObject(pf::objectVariant(std::make_shared<NotCoding>()), "o"); }},
        {"list holding such a value",
         [](auto& a) { a.encodeObject(QVariantList{QPointF()}, "l"); }},
        {"lists nested beyond the limit",
         [](auto& a) {
             QVariant list;
             // Runs maxDepth + 1 times, so the lists are nested one level deeper than maxDepth.
             for (int i = 0; i <= KeyedArchiver::maxDepth; ++i)
                 list = QVariantList{list};
             a.encodeObject(list, "l");
         }},
        {"objects nested beyond the limit",
         [](auto& a) {
             auto head = std::make_shared<Node>("0");
             auto node = head;
             // Together with the head this makes a chain of maxDepth + 1 nodes. It tests the limit
             // for objects, which are reached through encodeWithCoder and not through a list.
             for (int i = 1; i <= KeyedArchiver::maxDepth; ++i) {
                 node->shared = std::make_shared<Node>(QString::number(i));
                 node = node->shared;
             }
             a.encodeObject(head, "root");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KeyedArchiver archiver;
        row.encode(archiver);
        EXPECT_TRUE(archiver.hasError());
        // After an error there are no bytes at all, so a caller can't save an archive that lacks
        // some of its values.
        EXPECT_TRUE(archiver.finishEncoding().isEmpty());
    }

    KeyedArchiver finished;
    // Finishing an archiver with nothing in it is enough to close it. A value encoded afterwards
    // could not reach the bytes already returned, so it counts as an error and isn't ignored.
    finished.finishEncoding();
    finished.encodeInt32(1, "late");
    EXPECT_TRUE(finished.hasError());
}

TEST(KeyedArchiverTest, damagedArchivesGiveErrors)
{
    const QVariantMap arrayClass = classRecord("NSArray");
    const QVariantMap dictionaryClass = classRecord("NSDictionary");
    auto deepArrays = [&] {
        // Array i holds array i + 1, deeper than the unarchiver goes.
        QVariantList objects{"$null", arrayClass};
        // Deep enough to pass the limit by two, whatever its value, as the number is taken from
        // the unarchiver.
        const int depth = KeyedUnarchiver::maxDepth + 2;
        for (int i = 0; i < depth; ++i) {
            // Before the append, size() is the index the new array will get, so the next one is at
            // size() + 1. The first array goes to index 2, after "$null" and the class record, and
            // refers to 3; the last one refers to 0, which is nil.
            const quint64 next = i + 1 < depth ? quint64(objects.size() + 1) : 0;
            objects.append(
                QVariantMap{{"$class", uid(1)}, {"NS.objects", QVariantList{uid(next)}}});
        }
        return handMadeArchive({{"root", uid(2)}}, objects);
    };
    QString error;
    // The rows go from the outside in: bytes that are no property list, missing parts of the
    // archive, bad references and class records, then bad contents. Where a class is involved,
    // uid(1) is the object and uid(2) its "$class". The index set, for example, claims 1000000
    // ranges, which would take 16000000 bytes, but has 16, enough for one; the count has to be
    // checked against the data before it is used.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* key;
        // A part of the message that must appear, so that a row can't pass by failing for another
        // reason.
        const char* mentions;
    } rows[] = {
        {"empty data", QByteArray(), "root", "not a property list"},
        {"text", QByteArray("hello, world"), "root", "not a property list"},
        {"top is an array",
         pf::PropertyList::write(QVariantList{1}, pf::PropertyListFormat::Binary, error), "root",
         "not a dictionary"},
        {"no $archiver",
         pf::PropertyList::write(
             QVariantMap{{"$top", QVariantMap()}, {"$objects", QVariantList{"$null"}}},
             pf::PropertyListFormat::Binary, error),
         "root", "$archiver"},
        {"$top is missing",
         pf::PropertyList::write(
             QVariantMap{{"$archiver", "NSKeyedArchiver"}, {"$objects", QVariantList{"$null"}}},
             pf::PropertyListFormat::Binary, error),
         "root", "$top"},
        {"$objects is a string",
         pf::PropertyList::write(QVariantMap{{"$archiver", "NSKeyedArchiver"},
                                             {"$top", QVariantMap()},
                                             {"$objects", "x"}},
                                 pf::PropertyListFormat::Binary, error),
         "root", "$objects"},
        {"dangling reference", handMadeArchive({{"root", uid(99)}}, {"$null"}), "root", "beyond"},
        {"number where an object is expected", handMadeArchive({{"root", qint64(5)}}, {"$null"}),
         "root", "object reference expected"},
        {"reference where data is expected", handMadeArchive({{"points", uid(1)}}, {"$null", "x"}),
         "points", "data expected"},
        {"string where a number is expected", handMadeArchive({{"count", "12"}}, {"$null"}),
         "count", "number expected"},
        {"class not on the list",
         handMadeArchive({{"root", uid(1)}},
                         {"$null", QVariantMap{{"$class", uid(2)}}, classRecord("Evil")}),
         "root", "\"Evil\""},
        {"object without $class",
         handMadeArchive({{"root", uid(1)}}, {"$null", QVariantMap{{"x", 1}}}), "root", "$class"},
        {"$class pointing at a string",
         handMadeArchive({{"root", uid(1)}},
                         {"$null", QVariantMap{{"$class", uid(2)}}, "TestNode"}),
         "root", "no class record"},
        {"array in $objects", handMadeArchive({{"root", uid(1)}}, {"$null", QVariantList{1}}),
         "root", "is an array"},
        {"dictionary with more keys than objects",
         handMadeArchive({{"root", uid(1)}}, {"$null",
                                              QVariantMap{{"$class", uid(2)},
                                                          {"NS.keys", QVariantList{uid(3), uid(3)}},
                                                          {"NS.objects", QVariantList{uid(3)}}},
                                              dictionaryClass, "k"}),
         "root", "2 keys and 1 objects"},
        {"dictionary key that is no string",
         handMadeArchive({{"root", uid(1)}}, {"$null",
                                              QVariantMap{{"$class", uid(2)},
                                                          {"NS.keys", QVariantList{uid(3)}},
                                                          {"NS.objects", QVariantList{uid(3)}}},
                                              dictionaryClass, qint64(1)}),
         "root", "not a string"},
        {"array element that is no reference",
         handMadeArchive({{"root", uid(1)}},
                         {"$null", QVariantMap{{"$class", uid(2)}, {"NS.objects", QVariantList{1}}},
                          arrayClass}),
         "root", "not an object reference"},
        {"array containing itself",
         handMadeArchive({{"root", uid(1)}},
                         {"$null",
                          QVariantMap{{"$class", uid(2)}, {"NS.objects", QVariantList{uid(1)}}},
                          arrayClass}),
         "root", "contains itself"},
        {"arrays nested too deeply", deepArrays(), "root", "nested deeper"},
        {"object of the wrong class",
         handMadeArchive({{"root", uid(1)}},
                         {"$null", QVariantMap{{"$class", uid(2)}}, classRecord("TestOther")}),
         "root", "TestOther"},
        {"damaged colour",
         handMadeArchive({{"root", uid(1)}}, {"$null",
                                              QVariantMap{{"$class", uid(2)},
                                                          {"NSColorSpace", 1},
                                                          {"NSRGB", QByteArray("1 0 x 1")}},
                                              classRecord("NSColor")}),
         "root", "colour"},
        {"index set beyond its data",
         handMadeArchive({{"root", uid(1)}}, {"$null",
                                              QVariantMap{{"$class", uid(2)},
                                                          {"NSRangeCount", 1000000},
                                                          {"NSRangeData", QByteArray(16, 0)}},
                                              classRecord("NSIndexSet")}),
         "root", "index set"},
        {"date of infinite time",
         handMadeArchive({{"root", uid(1)}},
                         {"$null", QVariantMap{{"$class", uid(2)}, {"NS.time", qInf()}},
                          classRecord("NSDate")}),
         "root", "date"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KeyedUnarchiver u(row.bytes, testClasses());
        // The key selects the decode call: "points" is read as data, "count" as a number and the
        // rest as a Node. The QByteArray is there for comparing text, as == on two C strings
        // compares their addresses.
        if (QByteArray(row.key) == "points")
            u.decodeBytes(row.key);
        else if (QByteArray(row.key) == "count")
            u.decodeInt32(row.key);
        else
            u.decodeObjectOfClass<Node>(row.key);
        EXPECT_TRUE(u.hasError());
        EXPECT_TRUE(u.errorString().contains(row.mentions)) << u.errorString().toStdString();
    }
}

// Every class check of decoded objects reads the same: the key, the class wanted, what was
// found. An element of a container the caller walks itself is checked the same way.
TEST(KeyedArchiverTest, wrongClassErrorsNameTheKeyAndTheClassWanted)
{
    KeyedArchiver archiver;
    archiver.encodeObject(std::make_shared<Other>(), QStringLiteral("root"));
    const QByteArray bytes = archiver.finishEncoding();
    {
        KeyedUnarchiver u(bytes, testClasses());
        EXPECT_FALSE(u.decodeObjectOfClass<Node>(QStringLiteral("root")));
        // The message must name all three: the key, the class wanted and the class found.
        for (const char* part : {"root", "TestNode", "TestOther"})
            EXPECT_TRUE(u.errorString().contains(QLatin1String(part)))
                << part << ": " << u.errorString().toStdString();
    }
    // A second reader, because the first one has its error already and would answer the next call
    // with nothing.
    KeyedUnarchiver u(bytes, testClasses());
    // The number 3 stands in for a list element that is no object. "list/2" isn't looked up in the
    // archive, it is the caller's own description of the place and is used for the message.
    EXPECT_FALSE(u.objectOfClass<Node>(QVariant(3), QStringLiteral("list/2")));
    EXPECT_TRUE(u.errorString().contains(QStringLiteral("list/2")));
    EXPECT_TRUE(u.errorString().contains(QStringLiteral("TestNode")));
}

TEST(KeyedArchiverTest, mangledArchivesNeverCrash)
{
    auto root = smallTree();
    // Adds a third level, so that damage can also strike a list inside a child.
    root->children[0]->children.push_back(std::make_shared<Node>("grandchild"));
    KeyedArchiver archiver;
    archiver.encodeObject(root, "root");
    archiver.encodeInt64(12, "count");
    // Brings in a colour, an index set and a date, which have contents of their own to be checked
    // while decoding.
    archiver.encodeObject(QVariantMap{{"colour", QVariant::fromValue(pf::Color::redColor())},
                                      {"rows", QVariant::fromValue(pf::IndexSet{1, 2, 9})},
                                      {"when", QDateTime::fromSecsSinceEpoch(0, Qt::UTC)}},
                          "values");
    const QByteArray bytes = archiver.finishEncoding();
    ASSERT_FALSE(bytes.isEmpty());

    bool failed = false;
    decodeAll(bytes, failed);
    EXPECT_FALSE(failed);

    // Cuts the archive at every length from 0 to one byte short of the whole. A binary property
    // list ends with a trailer that is needed to find its contents, so a shortened one can't be
    // read.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        decodeAll(bytes.left(length), failed);
        EXPECT_TRUE(failed) << "prefix of " << length << " bytes";
    }

    // The seed is fixed, and the standard defines the sequence of this generator, so a round that
    // fails will fail again on the next run.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        QByteArray mangled = bytes;
        const int flips = 1 + int(random() % 4);
        for (int f = 0; f < flips; ++f) {
            const qsizetype at = qsizetype(random() % quint32(mangled.size()));
            // Flips a single bit in a byte chosen at random. With up to four flips, two of them
            // may hit the same bit and cancel out.
            mangled[at] = char(mangled[at] ^ (1 << (random() % 8)));
        }
        // Nothing is expected of the result, because a flipped bit may just change a letter in a
        // name and leave the archive readable. What counts is that decoding returns, and that
        // decodeAll finds the reader consistent if it did fail.
        decodeAll(mangled, failed);
    }
    for (int round = 0; round < 300; ++round) {
        QByteArray noise(qsizetype(random() % 200), 0);
        for (char& c : noise)
            c = char(random());
        // Every second round starts with the signature of a binary property list, so the noise
        // gets past the check of the header and reaches the code behind it.
        if (round % 2 == 0)
            noise.prepend("bplist00");
        decodeAll(noise, failed);
        EXPECT_TRUE(failed);
    }
}

} // namespace

// The keys a writer always writes are required by name: a missing one (its key spelt otherwise
// included) marks the archive as bad, naming the object and the key, where a decode call alone
// would read it as 0 or false.
TEST(KeyedArchiverTest, aKeyAReaderRequiresIsThereOrTheArchiveIsBad)
{
    KeyedArchiver archiver;
    archiver.encodeBool(false, "closed");
    archiver.encodeInt32(3, "count");
    const QByteArray data = archiver.finishEncoding();

    KeyedUnarchiver whole(data, testClasses());
    // "closed" was stored as false and still counts as there: the call asks whether a key is
    // present, not what its value is.
    EXPECT_TRUE(whole.requireValuesForKeys(QStringLiteral("a list"), {"closed", "count"}));
    EXPECT_FALSE(whole.hasError());

    KeyedUnarchiver misspelt(data, testClasses());
    // "count" is present and the misspelt key is not; one missing key is enough to fail the call,
    // and the message names that one.
    EXPECT_FALSE(misspelt.requireValuesForKeys(QStringLiteral("a list"), {"count", "closedPath"}));
    EXPECT_EQ(misspelt.errorString(), QStringLiteral("a list has no \"closedPath\""));
    EXPECT_EQ(misspelt.decodeInt32("count"), 0) << "nothing is read after the error";
}
