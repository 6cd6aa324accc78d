/*
 * Checks the property list reader and writer in the binary, XML and OpenStep forms, by round
 * trips, by exact bytes and against Python's plistlib. Values pass through the write and read
 * helpers, which fail the test on any error, and are then compared by difference(), which is
 * strict about types; tests that expect a refusal call PropertyList directly and look for a part
 * of the message. Hand-made binary lists from binaryList() cover what the writer would not
 * produce, such as cycles, bad offsets and heavy sharing. Depth limits are tested on both sides of
 * PropertyList::maxDepth.
 */
#include "platform/PropertyList.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QPointF>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <tuple>

using pf::PropertyList;
using pf::PropertyListFormat;

namespace {

// The signed maximum is also where the type read back changes: an unsigned value up to int64Max
// returns as qint64, one above it as quint64.
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
constexpr quint64 uint64Max = std::numeric_limits<quint64>::max();

using tralm::test::uid;
using tralm::test::utf16WithBom;

// Fixed to UTC so that the expected instants don't depend on the time zone of the machine that
// runs the tests.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Serves failure messages only. The type name is included because two values that differ only in
// type, such as 1.5f and 1.5, would otherwise print alike; the text is cut at 60 characters to
// keep long strings readable.
std::string describe(const QVariant& v)
{
    return QStringLiteral("%1(%2)")
        .arg(QString::fromLatin1(v.metaType().name()), v.toString().left(60))
        .toStdString();
}

// Exact comparison, types included all the way down (QVariant's own == lets
// qint64 5 equal double 5.0); reals compare by bits so that NaN equals NaN.
// Values read from lists with shared references share their containers; each
// pair of containers is walked once (once its walk began it counts as equal,
// since the first difference ends the comparison), not at every reference.
class Comparison {
public:
    // Returns an empty string for equal values, otherwise the path to the first difference and
    // both sides. For {"a": [1, 2.5]} against the same map with 2.5f, the walk goes from "$" to
    // "$.a" to "$.a[1]" and reports double against float there.
    std::string difference(const QVariant& a, const QVariant& b, const std::string& path)
    {
        if (a.typeId() != b.typeId())
            return path + ": " + describe(a) + " vs " + describe(b);
        switch (a.typeId()) {
        case QMetaType::QVariantList: {
            // These copies share their storage with the lists inside a and b, so constData() below
            // gives the address of the shared array. They stay const because a detach would give
            // each copy an address of its own and hide the sharing.
            const QVariantList x = a.toList(), y = b.toList();
            if (x.size() != y.size())
                return path + ": lengths " + std::to_string(x.size()) + " vs " +
                       std::to_string(y.size());
            // A false answer means that there is nothing left to find here, so the pair counts as
            // equal. The lengths were compared first, so a reference to an already walked pair
            // costs one lookup and not a walk of its elements.
            if (!firstMeeting(x.constData(), y.constData(), x.size()))
                return {};
            for (qsizetype i = 0; i < x.size(); ++i) {
                const std::string d = difference(x[i], y[i], path + "[" + std::to_string(i) + "]");
                if (!d.empty())
                    return d;
            }
            return {};
        }
        case QMetaType::QVariantMap: {
            const QVariantMap x = a.toMap(), y = b.toMap();
            // QMap keeps its keys sorted, so this comparison doesn't depend on the order of
            // insertion, and afterwards each key of x is known to exist in y.
            if (x.keys() != y.keys())
                return path + ": keys " + x.keys().join(',').toStdString() + " vs " +
                       y.keys().join(',').toStdString();
            // A map has no constData(), so the address of its first value stands for the
            // container. The check for emptiness must come first, since cbegin() of an empty map
            // refers to no value.
            if (x.isEmpty() || !firstMeeting(&x.cbegin().value(), &y.cbegin().value(), x.size()))
                return {};
            for (auto it = x.cbegin(); it != x.cend(); ++it) {
                const std::string d =
                    difference(it.value(), y.value(it.key()), path + "." + it.key().toStdString());
                if (!d.empty())
                    return d;
            }
            return {};
        }
        case QMetaType::Double: {
            // Comparing bytes also tells 0.0 from -0.0, which == would call equal; a writer that
            // lost the sign of zero would go unnoticed otherwise.
            const double x = a.toDouble(), y = b.toDouble();
            return std::memcmp(&x, &y, sizeof x) == 0
                       ? std::string()
                       : path + ": " + describe(a) + " vs " + describe(b);
        }
        case QMetaType::Float: {
            const float x = a.toFloat(), y = b.toFloat();
            return std::memcmp(&x, &y, sizeof x) == 0
                       ? std::string()
                       : path + ": " + describe(a) + " vs " + describe(b);
        }
        // Strings, data, dates, integers, booleans and UIDs end up here, where both sides are
        // known to have the same type and == no longer converts between kinds.
        default:
            return a == b ? std::string() : path + ": " + describe(a) + " vs " + describe(b);
        }
    }

private:
    // Both values outlive the comparison, so no address is taken over by
    // another container while it runs.
    bool firstMeeting(const void* x, const void* y, qsizetype size)
    {
        // The same address on both sides is one container, equal to itself without a walk.
        // Otherwise insert() reports whether the pair is new. In a list with 1000 references to
        // one array of 1000 elements on each side, this takes 1000 element comparisons instead of
        // a million.
        return x != y && m_walked.insert({x, y, size}).second;
    }

    std::set<std::tuple<const void*, const void*, qsizetype>> m_walked;
};

std::string difference(const QVariant& a, const QVariant& b)
{
    // Every call gets a Comparison of its own. The remembered addresses are valid only while the
    // two values live, and a later value could be allocated at the address of one already freed.
    return Comparison().difference(a, b, "$");
}

// A value touching every kind the binary form stores.
QVariantMap richValue()
{
    QVariantMap nested{{QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), 3.5}},
                       {QStringLiteral("empty list"), QVariantList{}},
                       {QStringLiteral("empty dict"), QVariantMap{}}};
    // The integers are plain int, while the reader returns qint64, so difference() between this
    // map and its own round trip would report the types. The data has an explicit length because
    // its first byte is zero, where a C string would end. The Python text in
    // plistlibReadsOurOutput repeats this content and must change along with it.
    return {
        {QStringLiteral("bool"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("int"), 42},
        {QStringLiteral("negative"), -7},
        {QStringLiteral("min"), int64Min},
        {QStringLiteral("max"), int64Max},
        {QStringLiteral("unsigned"), QVariant::fromValue(uint64Max)},
        {QStringLiteral("float"), QVariant(1.25f)},
        {QStringLiteral("double"), 0.1},
        {QStringLiteral("ascii"), QStringLiteral("plain text")},
        {QStringLiteral("japanese"), QStringLiteral("図面の寸法線")},
        {QStringLiteral("日本語キー"), QStringLiteral("value")},
        {QStringLiteral("data"), QByteArray("\x00\x01\xfe\xff", 4)},
        {QStringLiteral("date"), utc(2024, 2, 29, 12, 34, 56)},
        {QStringLiteral("nested"), nested},
        {QStringLiteral("uid"), uid(300)},
    };
}

// For values the format is expected to take. The check is not fatal, so the calling test goes on
// with whatever came back; a test that expects a refusal has to call PropertyList::write itself.
QByteArray write(const QVariant& value, PropertyListFormat format)
{
    QString error;
    const QByteArray bytes = PropertyList::write(value, format, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return bytes;
}

// The counterpart of write(): the form is detected from the bytes and not reported. Tests that
// care about the detected form use the overload with a format argument.
QVariant read(const QByteArray& bytes)
{
    QString error;
    const QVariant value = PropertyList::read(bytes, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return value;
}

// Round trips through our own writer and reader.

struct RoundTripRow {
    const char* name;
    // May be of a type that the reader never returns, such as int, QStringList or QVariantHash,
    // which is why the expected results stand in columns of their own.
    QVariant value;
    QVariant binary; // what the binary form reads back
    QVariant xml;    // what the XML form reads back; invalid: XML refuses the value
};

std::vector<RoundTripRow> roundTripRows()
{
    // The inner empty list is wrapped in a QVariant to make it an element. Braces around a bare
    // QVariantList can be taken as a copy of it, and one level of nesting would be lost.
    const QVariantList nested{QVariantList{QVariant(QVariantList{})},
                              QVariantMap{{"k", QVariantList{1}}}};
    // 300 items don't fit the four-bit count inside a binary marker, so the count must be written
    // as a separate integer. Since i % 20 gives only 20 different strings, the row also covers
    // many references to the same object.
    QVariantList manyItems;
    for (int i = 0; i < 300; ++i)
        manyItems.append(QStringLiteral("item %1").arg(i % 20));
    // A hash has no order of its own and comes back as a sorted QVariantMap, with its int values
    // as qint64.
    QVariantHash hash{{"b", 2}, {"a", 1}};
    const QVariantMap hashAsMap{{"a", qint64(1)}, {"b", qint64(2)}};
    // Like the 300 items, 40 characters are too long for the length in the marker, so the length
    // takes an integer object's form after it.
    const QString longString(40, u'x');
    // The two result columns differ where XML holds less. A float is written as decimal text and
    // comes back as the double 0.1, not as the widened value of 0.1f; milliseconds are dropped; a
    // UID is refused. The date in another zone is 09:00 at nine hours east of UTC, so midnight UTC
    // is expected from both forms.
    return {
        {"true", true, true, true},
        {"false", false, false, false},
        {"int becomes qint64", 5, qint64(5), qint64(5)},
        {"negative int", -1, qint64(-1), qint64(-1)},
        {"INT64_MIN", int64Min, int64Min, int64Min},
        {"NSIntegerMax", int64Max, int64Max, int64Max},
        {"one byte boundary", 255, qint64(255), qint64(255)},
        {"two byte boundary", 65536, qint64(65536), qint64(65536)},
        {"four byte boundary", qint64(4294967296), qint64(4294967296), qint64(4294967296)},
        {"small unsigned reads as qint64", 7u, qint64(7), qint64(7)},
        {"unsigned INT64_MAX reads as qint64", QVariant::fromValue(quint64(int64Max)), int64Max,
         int64Max},
        {"unsigned 2^63", QVariant::fromValue(quint64(1) << 63),
         QVariant::fromValue(quint64(1) << 63), QVariant::fromValue(quint64(1) << 63)},
        {"UINT64_MAX", QVariant::fromValue(uint64Max), QVariant::fromValue(uint64Max),
         QVariant::fromValue(uint64Max)},
        {"float stays float in binary", QVariant(0.1f), QVariant(0.1f), QVariant(0.1)},
        {"double", 0.1, 0.1, 0.1},
        {"negative zero", -0.0, -0.0, -0.0},
        {"NaN", std::nan(""), std::nan(""), std::nan("")},
        {"infinity", -HUGE_VAL, -HUGE_VAL, -HUGE_VAL},
        {"empty string", QString(), QString(), QString()},
        {"string of 40 characters", longString, longString, longString},
        {"Japanese text", QStringLiteral("寸法線の矢印"), QStringLiteral("寸法線の矢印"),
         QStringLiteral("寸法線の矢印")},
        {"surrogate pair", QStringLiteral("a\U0001F600b"), QStringLiteral("a\U0001F600b"),
         QStringLiteral("a\U0001F600b")},
        {"markup characters", QStringLiteral("<a & b>\r\n"), QStringLiteral("<a & b>\r\n"),
         QStringLiteral("<a & b>\r\n")},
        {"data", QByteArray("\x00\x01\x02", 3), QByteArray("\x00\x01\x02", 3),
         QByteArray("\x00\x01\x02", 3)},
        {"empty data", QByteArray(), QByteArray(), QByteArray()},
        {"date with milliseconds", utc(2020, 1, 2, 3, 4, 5, 678), utc(2020, 1, 2, 3, 4, 5, 678),
         utc(2020, 1, 2, 3, 4, 5)},
        {"date before 2001", utc(1969, 7, 20, 20, 17, 40), utc(1969, 7, 20, 20, 17, 40),
         utc(1969, 7, 20, 20, 17, 40)},
        {"date in another zone",
         QDateTime(QDate(2022, 6, 1), QTime(9, 0), Qt::OffsetFromUTC, 9 * 3600),
         utc(2022, 6, 1, 0, 0, 0), utc(2022, 6, 1, 0, 0, 0)},
        {"empty array", QVariantList{}, QVariantList{}, QVariantList{}},
        {"empty dictionary", QVariantMap{}, QVariantMap{}, QVariantMap{}},
        {"nested containers", nested,
         QVariantList{QVariantList{QVariant(QVariantList{})},
                      QVariantMap{{"k", QVariantList{qint64(1)}}}},
         QVariantList{QVariantList{QVariant(QVariantList{})},
                      QVariantMap{{"k", QVariantList{qint64(1)}}}}},
        {"300 items with repeated strings", manyItems, manyItems, manyItems},
        {"string list", QStringList{"a", "b"}, QVariantList{"a", "b"}, QVariantList{"a", "b"}},
        {"hash", hash, hashAsMap, hashAsMap},
        {"uid", uid(7), uid(7), QVariant()},
        {"uid of eight bytes", uid(uint64Max), uid(uint64Max), QVariant()},
    };
}

TEST(PropertyListTest, roundTripsKeepValuesAndTypes)
{
    ASSERT_NE(difference(uid(7), uid(8)), ""); // the comparison sees into UIDs
    for (const RoundTripRow& row : roundTripRows()) {
        SCOPED_TRACE(row.name);
        const QVariant binary = read(write(row.value, PropertyListFormat::Binary));
        EXPECT_EQ(difference(binary, row.binary), "");

        QString error;
        // Calls the library and not the helper, because for the UID rows an error is the expected
        // result and the helper would fail the test on it.
        const QByteArray xml = PropertyList::write(row.value, PropertyListFormat::Xml, error);
        // An invalid expected value marks a row that XML can't hold. There are no bytes to read
        // back, so the row ends here.
        if (!row.xml.isValid()) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(difference(read(xml), row.xml), "");
    }
}

TEST(PropertyListTest, realWidthsStayApartInBinary)
{
    // The object right after the 8-byte header is the top object.
    const QByteArray single = write(QVariant(1.5f), PropertyListFormat::Binary);
    const QByteArray dbl = write(QVariant(1.5), PropertyListFormat::Binary);
    // In a real's marker the high four bits give the kind and the low four the width as a power of
    // two: 0x22 stands for 2^2 = 4 bytes, 0x23 for 2^3 = 8.
    EXPECT_EQ(uchar(single[8]), 0x22);
    EXPECT_EQ(uchar(dbl[8]), 0x23);
    // Each list holds one object, so header, offset table and trailer take the same space, and the
    // whole difference is the payload of eight bytes against four.
    EXPECT_EQ(single.size() + 4, dbl.size());

    // The two reals are equal as numbers. In one list they must still become two objects, or one
    // of them would come back with the other's width.
    const QVariantList both =
        read(write(QVariantList{1.5f, 1.5}, PropertyListFormat::Binary)).toList();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].typeId(), QMetaType::Float);
    EXPECT_EQ(both[1].typeId(), QMetaType::Double);
}

// The trailer of a binary list: the object count, and the widths of offsets
// and object references.
struct BinaryTrailer {
    quint64 objects;
    int offsetSize;
    int refSize;
};

BinaryTrailer binaryTrailer(const QByteArray& bytes)
{
    // The trailer is the last 32 bytes. Its byte 6 is the offset width, byte 7 the reference
    // width, and bytes 8 to 15 the object count, high byte first. The size is not checked, so only
    // a complete binary list may be passed in.
    const char* trailer = bytes.constData() + bytes.size() - 32;
    return {qFromBigEndian<quint64>(trailer + 8), trailer[6], trailer[7]};
}

TEST(PropertyListTest, binaryWriterStoresEqualValuesOnce)
{
    // Every dictionary is built anew in the loop, so the thousand share no storage. The writer can
    // only find them equal by their content, not by their address.
    QVariantList equalMaps;
    for (int i = 0; i < 1000; ++i)
        equalMaps.append(QVariantMap{{"name", "same"}, {"x", 1.5}});
    // Without the QVariant around it, append() would take the inner list as a list of elements to
    // add, and the result would be 600 flat items instead of 300 pairs.
    QVariantList manyDistinct;
    for (int i = 0; i < 300; ++i)
        manyDistinct.append(QVariant(QVariantList{qint64(i), QVariantMap{{"k", qint64(i % 2)}}}));

    struct Row {
        const char* name;
        QVariant value;
        // Counts every stored object, the top one included. For [[1, 2], [1, 2]] these are the top
        // array, one inner array, 1 and 2, so 4; for [[1, 2], [2, 1]] the second order needs an
        // array of its own, so 5.
        quint64 objects;
    } rows[] = {
        // One array, one dictionary, "name", "x", "same" and 1.5.
        {"equal dictionaries made apart", equalMaps, 6},
        {"equal arrays made apart",
         QVariantList{QVariantList{qint64(1), qint64(2)}, QVariantList{qint64(1), qint64(2)}}, 4},
        {"arrays in another order",
         QVariantList{QVariantList{qint64(1), qint64(2)}, QVariantList{qint64(2), qint64(1)}}, 5},
        {"equal data", QVariantList{QByteArray("abc"), QByteArray("abc")}, 2},
        {"equal strings in keys and values", QVariantMap{{"k", "k"}}, 2},
        // 300 integers, 300 pairs, the top, "k" and two dictionaries (0 is shared).
        {"much distinct, little shared", manyDistinct, 604},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = write(row.value, PropertyListFormat::Binary);
        EXPECT_EQ(binaryTrailer(bytes).objects, row.objects);
        // The integers in the rows are written as qint64 because that is the type read back; a
        // plain int would show up here as a difference.
        EXPECT_EQ(difference(read(bytes), row.value), "");
    }
    // One byte can number 256 objects and reach offsets up to 255. With 604 objects both limits
    // are passed, while two bytes still suffice for either.
    const BinaryTrailer trailer = binaryTrailer(write(manyDistinct, PropertyListFormat::Binary));
    EXPECT_EQ(trailer.offsetSize, 2); // offsets need two bytes
    EXPECT_EQ(trailer.refSize, 2);    // 604 objects need two-byte references
}

// Values that a careless uniquing would merge: equal as numbers or with equal
// bits, but of different kinds. Each keeps its own object and kind.
TEST(PropertyListTest, binaryWriterKeepsKindsApartWhenStoringOnce)
{
    // Binary dates are stored as a double counting seconds from the start of 2001 in UTC. This
    // date therefore has the same eight bytes as the real 1.0, and the next one the same as 0.0.
    const QDateTime oneSecondAfter2001 = utc(2001, 1, 1, 0, 0, 1);
    const QDateTime start2001 = utc(2001, 1, 1, 0, 0, 0);
    // The order matters: the type checks and the Python text below address the items by position.
    // Items 0 to 18 are the distinct values, items 19 to 23 repeat the first five.
    const QVariantList value{
        true,
        qint64(1),
        1.0,
        QVariant(1.0f),
        oneSecondAfter2001,
        uid(1),
        "1",
        QByteArray("1"),
        false,
        qint64(0),
        0.0,
        -0.0,
        QVariant(0.0f),
        start2001,
        uid(0),
        QVariantList{},
        QVariantMap{},
        QVariantList{"a", "b"},
        QVariantMap{{"a", "b"}},
        // Again, each equal to one before: stored once more as references only.
        true,
        qint64(1),
        1.0,
        QVariant(1.0f),
        oneSecondAfter2001,
    };
    const QByteArray bytes = write(value, PropertyListFormat::Binary);
    // The top array, the 19 distinct values and the strings "a" and "b".
    EXPECT_EQ(binaryTrailer(bytes).objects, 22u);
    const QVariant back = read(bytes);
    EXPECT_EQ(difference(back, value), "");
    const QVariantList list = back.toList();
    ASSERT_EQ(list.size(), value.size());
    EXPECT_EQ(list[3].typeId(), QMetaType::Float);
    EXPECT_EQ(list[2].typeId(), QMetaType::Double);

    // An outside reader confirms the kinds, since a mistake made alike in our writer and reader
    // would cancel out. Python has one float type, so both real widths appear as 'float'. The
    // zeros are compared as text because -0.0 == 0.0 holds in Python.
    EXPECT_TRUE(tralm::test::plistlibAccepts(bytes, QStringLiteral(R"(
kinds = [type(x).__name__ for x in a]
assert kinds[:19] == ['bool', 'int', 'float', 'float', 'datetime', 'UID', 'str', 'bytes',
                      'bool', 'int', 'float', 'float', 'float', 'datetime', 'UID',
                      'list', 'dict', 'list', 'dict'], kinds
assert kinds[19:] == kinds[:5], kinds
assert a[:5] == [True, 1, 1.0, 1.0, datetime.datetime(2001, 1, 1, 0, 0, 1)], a
assert str(a[11]) == '-0.0' and str(a[10]) == '0.0', a
assert a[17] == ['a', 'b'] and a[18] == {'a': 'b'}, a
)")));
}

// A list whose arrays are referred to a million times in all, read and written
// back: the writer refers to each array once more instead of writing it out at
// every reference (7 MB), so the copy stays about the size of the original.
TEST(PropertyListTest, sharedReferencesWriteBackAsSmallAsTheyCame)
{
    QFile file(tralm::test::sourcePath(QStringLiteral(
        "tests/fuzz/binary_plist/regressions/shared-arrays-expanded-at-each-reference.bplist")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    const QVariant value = read(original);
    // Guards the checks that follow: a file that read as some other, smaller value could meet the
    // size bound without showing anything about sharing.
    ASSERT_EQ(value.toList().size(), 1000);

    const QByteArray copy = write(value, PropertyListFormat::Binary);
    // The bound is loose because the copy may order its objects differently or choose other widths
    // than the original. Writing each reference out in full would exceed it by far.
    EXPECT_LE(copy.size(), 2 * original.size());
    const QVariant back = read(copy);
    EXPECT_EQ(difference(back, value), "");
    // Read back, the references share one array again.
    const QVariantList top = back.toList();
    ASSERT_EQ(top.size(), 1000);
    // toList() returns copies that share storage with the list they come from, so equal addresses
    // mean that both items are one array. Comparing the contents could not tell sharing from equal
    // copies.
    EXPECT_EQ(top.first().toList().constData(), top.last().toList().constData());

    EXPECT_TRUE(tralm::test::plistlibAccepts(copy, QStringLiteral(R"(
assert len(a) == 1000 and all(len(x) == 1000 and x == a[0] for x in a), len(a)
)")));
}

TEST(PropertyListTest, xmlOutputIsTheStandardForm)
{
    // The entries are given out of order, and the expected text has them sorted by key, as
    // QVariantMap keeps them. "YWJj" is the base64 of "abc".
    const QVariantMap value{{"name", "a<b"},
                            {"list", QVariantList{1, 2.5, true}},
                            {"empty", QVariantMap{}},
                            {"data", QByteArray("abc")},
                            {"date", utc(2001, 1, 1, 0, 0, 0)}};
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\">\n"
                                "<dict>\n"
                                "\t<key>data</key>\n"
                                "\t<data>\n"
                                "\tYWJj\n"
                                "\t</data>\n"
                                "\t<key>date</key>\n"
                                "\t<date>2001-01-01T00:00:00Z</date>\n"
                                "\t<key>empty</key>\n"
                                "\t<dict/>\n"
                                "\t<key>list</key>\n"
                                "\t<array>\n"
                                "\t\t<integer>1</integer>\n"
                                "\t\t<real>2.5</real>\n"
                                "\t\t<true/>\n"
                                "\t</array>\n"
                                "\t<key>name</key>\n"
                                "\t<string>a&lt;b</string>\n"
                                "</dict>\n"
                                "</plist>\n";
    // Compared as std::string so that a failure prints the text line by line and not as a byte
    // array.
    EXPECT_EQ(write(value, PropertyListFormat::Xml).toStdString(), expected.toStdString());
}

TEST(PropertyListTest, writeRefusesValuesNoFormStores)
{
    struct Row {
        const char* name;
        QVariant value;
        PropertyListFormat format;
        // A part of the expected message, not all of it. Rewording an error in the library can
        // therefore break a row, while adding detail around the words does not.
        const char* errorPart;
    } rows[] = {
        {"invalid value", QVariant(), PropertyListFormat::Binary, "invalid"},
        {"point inside a list", QVariantList{1, QPointF(1, 2)}, PropertyListFormat::Binary,
         "QPointF"},
        {"point inside a dictionary", QVariantMap{{"p", QPointF()}}, PropertyListFormat::Xml,
         "QPointF"},
        {"date without time", QDate(2020, 1, 1), PropertyListFormat::Binary, "QDate"},
        {"invalid date", QDateTime(), PropertyListFormat::Binary, "invalid date"},
        {"uid in XML", uid(1), PropertyListFormat::Xml, "UID"},
        {"control character in XML", QStringLiteral("a\x01"), PropertyListFormat::Xml, "U+0001"},
        {"unpaired surrogate in XML", QString(QChar(0xD800)), PropertyListFormat::Xml, "surrogate"},
        {"date in OpenStep", utc(2020, 1, 1, 0, 0, 0), PropertyListFormat::OpenStep, "date"},
        {"uid in OpenStep", uid(1), PropertyListFormat::OpenStep, "UID"},
        {"invalid in OpenStep", QVariantList{QVariant()}, PropertyListFormat::OpenStep, "invalid"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        // The offending value may sit deep inside a container, as the point in the list does after
        // a valid 1. Even then nothing written so far may be returned: the result is empty.
        EXPECT_TRUE(PropertyList::write(row.value, row.format, error).isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(row.errorPart))) << error.toStdString();
    }
}

TEST(PropertyListTest, nestingIsBoundedOnWriting)
{
    // The empty list is level 1 and the loop adds maxDepth - 1 more around it, so deep has exactly
    // maxDepth levels, the most that is allowed. Wrapping it once more below gives the first depth
    // that must be refused.
    QVariant deep = QVariantList{};
    for (int i = 1; i < PropertyList::maxDepth; ++i)
        deep = QVariantList{deep};
    for (PropertyListFormat format :
         {PropertyListFormat::Binary, PropertyListFormat::Xml, PropertyListFormat::OpenStep}) {
        SCOPED_TRACE(int(format));
        EXPECT_EQ(difference(read(write(deep, format)), deep), "");
        QString error;
        EXPECT_TRUE(PropertyList::write(QVariantList{deep}, format, error).isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String("nested"))) << error.toStdString();
    }

    // One list met twice: fits where it is first met, one level too deep where
    // it is met again (the binary writer does not walk it the second time).
    const QVariant lessDeep = deep.toList().first();
    // lessDeep has maxDepth - 1 levels. As a direct item it ends at level maxDepth and fits;
    // inside the second list it starts one level lower and ends at maxDepth + 1. A writer that
    // skips a list it knows must still add its height to the current depth.
    const QVariantList sharedTooDeep{lessDeep, QVariantList{lessDeep}};
    QString error;
    EXPECT_TRUE(PropertyList::write(sharedTooDeep, PropertyListFormat::Binary, error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("nested"))) << error.toStdString();
    // The counterpart: both references sit at the depth that fits, so sharing alone is no reason
    // for a refusal.
    EXPECT_EQ(difference(read(write(QVariantList{lessDeep, lessDeep}, PropertyListFormat::Binary)),
                         QVariantList{lessDeep, lessDeep}),
              "");
}

// An independent reader and writer: Python's plistlib.

TEST(PropertyListTest, plistlibReadsOurOutput)
{
    // Runs as Python after the list was parsed into a; the first argument names the form. Python's
    // == lets True equal 1 and 1 equal 1.0, so this checks values more than kinds.
    const QString expected = QStringLiteral(R"(
expected = {
    'bool': True, 'false': False, 'int': 42, 'negative': -7,
    'min': -2**63, 'max': 2**63 - 1, 'unsigned': 2**64 - 1,
    'float': 1.25, 'double': 0.1,
    'ascii': 'plain text', 'japanese': '図面の寸法線', '日本語キー': 'value',
    'data': b'\x00\x01\xfe\xff',
    'date': datetime.datetime(2024, 2, 29, 12, 34, 56),
    'nested': {'list': [1, 'two', 3.5], 'empty list': [], 'empty dict': {}},
    'uid': plistlib.UID(300),
}
if sys.argv[1] == 'xml':
    del expected['uid']
assert a == expected, a
)");
    for (PropertyListFormat format : {PropertyListFormat::Binary, PropertyListFormat::Xml}) {
        const bool binary = format == PropertyListFormat::Binary;
        SCOPED_TRACE(binary ? "binary" : "XML");
        QVariantMap value = richValue();
        // XML has no UID, and the helper would fail the test on the refusal. The Python text drops
        // the same key for the 'xml' argument, and the two removals must stay in step.
        if (!binary)
            value.remove("uid");
        EXPECT_TRUE(tralm::test::plistlibAccepts(write(value, format), expected,
                                                 {binary ? "binary" : "xml"}));
    }
}

TEST(PropertyListTest, readsWhatPlistlibWrites)
{
    // Writes to sys.stdout.buffer because the result is bytes, and text output could alter it. The
    // list named shared is put in twice, so that equal content at two places reads back as two
    // full items.
    const QString script = QStringLiteral(R"(
import datetime, plistlib, sys
shared = [1, 2]
value = {
    'int': 1, 'negative': -5, 'max': 2**63 - 1, 'big': 2**64 - 1, 'real': 0.5,
    'ascii': 'abc', 'japanese': '日本語のテキスト', 'data': b'\x00\x01\xff',
    'date': datetime.datetime(2024, 2, 29, 12, 34, 56),
    'list': [True, False, [], {}], 'nested': {'a': [1, {'b': 'c'}]},
    'shared': [shared, shared],
}
fmt = plistlib.FMT_BINARY if sys.argv[1] == 'binary' else plistlib.FMT_XML
if fmt == plistlib.FMT_BINARY:
    value['uid'] = plistlib.UID(70000)
sys.stdout.buffer.write(plistlib.dumps(value, fmt=fmt))
)");
    // Holds the types the reader is expected to return, qint64 for all that fits and quint64 only
    // for 2^64 - 1, because difference() does not let numbers of different types match.
    QVariantMap expected{
        {"int", qint64(1)},
        {"negative", qint64(-5)},
        {"max", int64Max},
        {"big", QVariant::fromValue(uint64Max)},
        {"real", 0.5},
        {"ascii", "abc"},
        {"japanese", QStringLiteral("日本語のテキスト")},
        {"data", QByteArray("\x00\x01\xff", 3)},
        {"date", utc(2024, 2, 29, 12, 34, 56)},
        {"list", QVariantList{true, false, QVariantList{}, QVariantMap{}}},
        {"nested", QVariantMap{{"a", QVariantList{qint64(1), QVariantMap{{"b", "c"}}}}}},
        {"shared",
         QVariantList{QVariantList{qint64(1), qint64(2)}, QVariantList{qint64(1), qint64(2)}}},
    };
    for (const char* form : {"binary", "xml"}) {
        SCOPED_TRACE(form);
        const auto result = tralm::test::runPython(script, {}, {QString::fromLatin1(form)});
        // Fatal, since without a successful run there is no list to read. The script's error
        // output is shown, as it names the cause.
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        PropertyListFormat format;
        QString error;
        const QVariant value = PropertyList::read(result.out, format, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(format, form == std::string("binary") ? PropertyListFormat::Binary
                                                        : PropertyListFormat::Xml);
        // A fresh copy for each form, because the UID is added for the binary one only and must
        // not be expected from XML.
        QVariantMap want = expected;
        if (format == PropertyListFormat::Binary)
            want.insert("uid", uid(70000));
        EXPECT_EQ(difference(value, want), "");
    }
}

// Format detection and the OpenStep text form.

TEST(PropertyListTest, readTellsTheFormatFromTheBytes)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        PropertyListFormat format;
        QVariant value;
    } rows[] = {
        {"binary", write(QVariantList{1}, PropertyListFormat::Binary), PropertyListFormat::Binary,
         QVariantList{qint64(1)}},
        {"XML with declaration", write(QVariantList{1}, PropertyListFormat::Xml),
         PropertyListFormat::Xml, QVariantList{qint64(1)}},
        {"XML with a byte-order mark and blanks",
         "\xef\xbb\xbf\n  <plist version=\"1.0\"><string>x</string></plist>",
         PropertyListFormat::Xml, "x"},
        {"OpenStep data is not XML", "<0a0b>", PropertyListFormat::OpenStep,
         QByteArray("\x0a\x0b")},
        {"OpenStep UTF-16 text", utf16WithBom(QStringLiteral("(\"日本\", b)")),
         PropertyListFormat::OpenStep, QVariantList{QStringLiteral("日本"), "b"}},
        {"OpenStep UTF-8 text", QStringLiteral("{ k = \"値\"; }").toUtf8(),
         PropertyListFormat::OpenStep, QVariantMap{{"k", QStringLiteral("値")}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PropertyListFormat format;
        QString error;
        const QVariant value = PropertyList::read(row.bytes, format, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(format, row.format);
        EXPECT_EQ(difference(value, row.value), "");
    }
}

TEST(PropertyListTest, readsOpenStepText)
{
    struct Row {
        const char* name;
        const char* text;
        QVariant value;
    } rows[] = {
        {"bare word", "abc_$+/:.-9", "abc_$+/:.-9"},
        {"numbers stay strings", "( 1, -2.5, 1e+10 )", QVariantList{"1", "-2.5", "1e+10"}},
        {"escapes", R"("q\"b\\n\n t\t r\r a\a b\b f\f v\v")",
         QStringLiteral("q\"b\\n\n t\t r\r a\a b\b f\f v\v")},
        {"octal and \\U escapes", R"("\101\0\U65e5\u00e9\x")",
         QStringLiteral("A") + QChar(0) + QStringLiteral("日u00e9x")},
        {"raw UTF-8 and newline in quotes", "\"日本\n語\"", QStringLiteral("日本\n語")},
        {"data with blanks", "< 0fBD 77\n77 >", QByteArray("\x0f\xbd\x77\x77")},
        {"empty data", "<>", QByteArray()},
        {"array with trailing comma", "(a, \"b c\", (), {},)",
         QVariantList{"a", "b c", QVariantList{}, QVariantMap{}}},
        {"dictionary", "{ k = v; \"quoted key\" = (1); nested = { x = <00>; }; }",
         QVariantMap{{"k", "v"},
                     {"quoted key", QVariantList{"1"}},
                     {"nested", QVariantMap{{"x", QByteArray(1, 0)}}}}},
        {"comments", "/* a */ { // line\n k /* in */ = v; } // end", QVariantMap{{"k", "v"}}},
        {"strings-file form", "\"a\" = \"b\";\n c = d ;\n\"same\";\n/* note */",
         QVariantMap{{"a", "b"}, {"c", "d"}, {"same", "same"}}},
        {"anchor text in any order and spacing",
         "isBreak=0;\n\tcontrol2 = \"{5.000000, 6.000000, 0.000000}\" ;curveP = "
         "\"{1.000000, 2.000000, 0.000000}\";\ncontrol1=\"{3, 4, 0}\";",
         QVariantMap{{"isBreak", "0"},
                     {"control1", "{3, 4, 0}"},
                     {"control2", "{5.000000, 6.000000, 0.000000}"},
                     {"curveP", "{1.000000, 2.000000, 0.000000}"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const QVariant value = PropertyList::fromOpenStepText(QString::fromUtf8(row.text), error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(difference(value, row.value), "");
    }
}

TEST(PropertyListTest, refusesBrokenOpenStepText)
{
    // The bracket row opens 100000 arrays and closes none, yet the expected message is about
    // nesting: the depth bound must stop the reader long before it reaches the end of the text.
    // The last row has its missing value on the third line, so lines are counted from 1.
    struct Row {
        const char* name;
        QString text;
        const char* errorPart;
    } rows[] = {
        {"empty", "  // nothing\n", "no value"},
        {"unterminated quote", "\"abc", "not closed"},
        {"unclosed array", "(a, b", "not closed"},
        {"missing comma", "(a b)", "','"},
        {"unclosed dictionary", "{ a = b;", "not closed"},
        {"missing semicolon", "{ a = b }", "';'"},
        {"missing equals", "{ a b; }", "'='"},
        {"key alone outside a strings file", "{ a; }", "'='"},
        {"key that is not a string", "{ (a) = b; }", "key"},
        {"odd hex digits", "<abc>", "odd"},
        {"bad hex", "<zz>", "unexpected character"},
        {"unterminated comment", "(a) /* b", "comment"},
        {"text after the value", "(a) b", "after the value"},
        {"\\U without digits", R"("\Uzz")", "\\U"},
        {"stray character", "a = #;", "unexpected character"},
        {"deep nesting", QString(100000, u'('), "nested deeper"},
        {"error names the line", "{\n a = b;\n c = ;\n}", "line 3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        // An invalid value is the sign of failure, so nothing of the part read before the mistake
        // may be returned.
        EXPECT_FALSE(PropertyList::fromOpenStepText(row.text, error).isValid());
        EXPECT_TRUE(error.contains(QLatin1String(row.errorPart))) << error.toStdString();
    }
}

TEST(PropertyListTest, writesOpenStepText)
{
    // Covers what decides between a bare word and quotes: a blank, an empty string, escapes and
    // characters outside ASCII all need quotes. The float 0.1f must be written as 0.1, not with
    // the digits it gains when widened to double.
    const QVariantMap value{
        {"bare", "word"},
        {"needs quotes", "two words"},
        {"empty", ""},
        {"escapes", QStringLiteral("a\"b\\c\nd\x01")},
        {"numbers", QVariantList{1, -2.5, QVariant(0.1f), QVariant::fromValue(uint64Max)}},
        {"flags", QVariantList{true, false}},
        {"data", QByteArray("\x01\x02\x03\x04\x05")},
        {"nested", QVariantMap{{"list", QVariantList{}}, {"dict", QVariantMap{}}}},
        {"日本", QStringLiteral("語")},
    };
    QString error;
    const QString text = PropertyList::toOpenStepText(value, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Pins the layout as well as the content: four spaces for each level, empty containers on one
    // line, data in groups of four bytes, booleans as 1 and 0, and keys in the map's order, which
    // puts the Japanese key last.
    EXPECT_EQ(text.toStdString(), "{\n"
                                  "    bare = word;\n"
                                  "    data = <01020304 05>;\n"
                                  "    empty = \"\";\n"
                                  "    escapes = \"a\\\"b\\\\c\\nd\\001\";\n"
                                  "    flags = (\n"
                                  "        1,\n"
                                  "        0\n"
                                  "    );\n"
                                  "    \"needs quotes\" = \"two words\";\n"
                                  "    nested = {\n"
                                  "        dict = {};\n"
                                  "        list = ();\n"
                                  "    };\n"
                                  "    numbers = (\n"
                                  "        1,\n"
                                  "        -2.5,\n"
                                  "        0.1,\n"
                                  "        18446744073709551615\n"
                                  "    );\n"
                                  "    \"日本\" = \"語\";\n"
                                  "}");
    // Reading gives the same structure with every scalar as a string.
    QVariantMap expected = value;
    // Only numbers and flags need replacing, because strings and data keep their type in this
    // form. The flags come back as "1" and "0", with nothing to tell them from numbers.
    expected["numbers"] = QVariantList{"1", "-2.5", "0.1", "18446744073709551615"};
    expected["flags"] = QVariantList{"1", "0"};
    EXPECT_EQ(difference(PropertyList::fromOpenStepText(text, error), expected), "");
}

// Text that scripts pass around inside their own double-quoted strings is written with single
// quotes; a quote inside a value must not end it early.
TEST(PropertyListTest, singleQuotedOpenStepTextKeepsQuotesInsideValues)
{
    // The second value holds both kinds of quotes and a backslash, so whichever quote encloses the
    // text, something inside it has to be escaped.
    const QVariantMap value{
        {"font", "O'Neil"}, {"said", "\"so\" 'it' \\ is"}, {"list", QVariantList{"a b", "it's"}}};
    QString error;
    const QString text = PropertyList::toOpenStepText(value, error, u'\'');
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Looks at the written text itself, since the round trip below would also succeed if the
    // writer had ignored the requested quote and used double ones.
    EXPECT_TRUE(text.contains(QStringLiteral("'O\\'Neil'"))) << text.toStdString();
    EXPECT_EQ(difference(PropertyList::fromOpenStepText(text, error), value), "");
    // The reader takes either quote, the other standing for itself.
    EXPECT_EQ(PropertyList::fromOpenStepText(QStringLiteral("('a\"b', \"c'd\")"), error),
              QVariant(QVariantList{"a\"b", "c'd"}));
    // A quote opened with ' needs a ' to close it; the closing bracket belongs to the unfinished
    // string.
    EXPECT_FALSE(PropertyList::fromOpenStepText(QStringLiteral("('open)"), error).isValid());
}

TEST(PropertyListTest, stringsFileRoundTrip)
{
    const QVariantMap anchor{{"curveP", "{1.000000, 2.000000, 0.000000}"},
                             {"control1", "{3.000000, 4.000000, 0.000000}"},
                             {"control2", "{5.000000, 6.000000, 0.000000}"},
                             {"isBreak", "0"}};
    QString error;
    // A strings file is a dictionary without its outer braces, with one entry to a line. Values
    // are quoted only where needed: the braces and blanks of the points need it, the 0 does not.
    const QString text = PropertyList::writeStringsFile(anchor, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(text.toStdString(), "control1 = \"{3.000000, 4.000000, 0.000000}\";\n"
                                  "control2 = \"{5.000000, 6.000000, 0.000000}\";\n"
                                  "curveP = \"{1.000000, 2.000000, 0.000000}\";\n"
                                  "isBreak = 0;\n");
    EXPECT_EQ(difference(PropertyList::readStringsFile(text, error), anchor), "");
    // The general reader must take the same text, though it isn't told that it is a strings file.
    EXPECT_EQ(difference(PropertyList::fromOpenStepText(text, error), anchor), "");
    // An empty text is an empty dictionary for this reader. The general one reports "no value" for
    // a text that holds nothing but blanks and comments.
    EXPECT_EQ(difference(PropertyList::readStringsFile(QString(), error), QVariantMap{}), "");

    // A value that can't be stored gives no text at all, just as with the other writers, and
    // leaves the reason in error.
    EXPECT_EQ(PropertyList::writeStringsFile({{"k", QVariant()}}, error), QString());
    EXPECT_FALSE(error.isEmpty());
}

// A string the reader could take for something else must come back as itself:
// "//" written bare would be read as a comment, and the value lost.
TEST(PropertyListTest, openStepStringsReadBackAsWritten)
{
    struct Row {
        const char* name;
        QString text;
        // True if the writer leaves the string as it is, without quotes. "a//b" may stay bare
        // because slashes open a comment only at the start of a word. "bplist00" may not, as the
        // text would then begin like a binary list. A lone surrogate has no valid encoding in
        // UTF-8 or UTF-16 and has to be escaped.
        bool bare;
    } rows[] = {
        {"line comment opener", "//", false},
        {"line comment with text", "//x", false},
        {"block comment opener", "/*", false},
        {"slashes inside a word", "a//b", true},
        {"single slash", "/", true},
        {"path", "/usr/share", true},
        {"empty", "", false},
        {"magic of the binary form", "bplist00", false},
        {"lone high surrogate", QString(QChar(0xD800)), false},
        {"lone low surrogate before a pair",
         QString(QChar(0xDC00)) + QString::fromUcs4(U"\U0001F600"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const QString text = PropertyList::toOpenStepText(row.text, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(text == row.text, row.bare) << text.toStdString();
        // Puts the string in each place where it meets other punctuation: as a key before the
        // equals sign, as an array item, and as a value before the semicolon.
        const QVariant value = QVariantMap{{row.text, QVariantList{row.text}}, {"k", row.text}};
        EXPECT_EQ(difference(read(write(value, PropertyListFormat::OpenStep)), value), "");
        // In a strings file the string stands at the very start of the text, with no brace before
        // it, where a misread opener would swallow the whole entry.
        const QVariantMap strings{{row.text, row.text}};
        EXPECT_EQ(difference(PropertyList::readStringsFile(
                                 PropertyList::writeStringsFile(strings, error), error),
                             strings),
                  "");
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

// Damaged and hostile input: always an error, never a crash.

// A binary list from raw objects (each a marker and its bytes, references one
// byte wide unless refSize says otherwise), with a correct offset table.
QByteArray binaryList(const QList<QByteArray>& objects, quint64 top = 0, int refSize = 1)
{
    // The header takes eight bytes, so the first object lies at offset 8. A single one-byte object
    // gives a table at 9, a trailer at 13 and 45 bytes in all. Neither top nor refSize is checked
    // against the objects, which lets a test pass values that the reader has to refuse.
    QByteArray out("bplist00");
    QList<quint64> offsets;
    for (const QByteArray& o : objects) {
        offsets.append(quint64(out.size()));
        out.append(o);
    }
    const quint64 table = quint64(out.size());
    for (quint64 offset : offsets) {
        // Offsets are always four bytes wide, whatever the size of the list, and must match the
        // width of 4 entered in the trailer below.
        char b[4];
        qToBigEndian(quint32(offset), b);
        out.append(b, 4);
    }
    // The trailer adds up to the 32 bytes that binaryTrailer() relies on: six zeros, two widths
    // and three numbers of eight bytes, in the order object count, top object, start of the table.
    out.append(6, '\0');
    out.append(char(4)).append(char(refSize));
    char b[8];
    for (quint64 v : {quint64(objects.size()), top, table}) {
        qToBigEndian(v, b);
        out.append(b, 8);
    }
    return out;
}

// Takes int so that values above 127 can stand in braces without a narrowing error where char is
// signed; the cast keeps the low eight bits, so -1 gives 0xff.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// obj i = [i + 1] for n objects, the last an empty array (refs four bytes wide).
QByteArray nestedBinaryArrays(int n)
{
    QList<QByteArray> objects;
    // 0xa1 marks an array with one reference. The result is n levels deep, and n = 1 leaves only
    // the empty array. References of four bytes are needed for the 200000 levels asked for below,
    // since two bytes number only 65536 objects.
    for (int i = 0; i < n - 1; ++i) {
        char ref[4];
        qToBigEndian(quint32(i + 1), ref);
        objects.append(QByteArray("\xa1") + QByteArray(ref, 4));
    }
    objects.append(QByteArray("\xa0"));
    return binaryList(objects, 0, 4);
}

TEST(PropertyListTest, hostileInputGivesAnError)
{
    const QByteArray valid = write(richValue(), PropertyListFormat::Binary);
    // obj i = [i + 1, i + 1]: 2^60 values from 61 objects.
    QList<QByteArray> doubling;
    // Indices go up to 60 and so fit the one-byte references. Object 60, a plain false, ends the
    // chain; without it the last array would refer to nothing.
    for (int i = 0; i < 60; ++i)
        doubling.append(bytes({0xa2, i + 1, i + 1}));
    doubling.append(bytes({0x08}));
    QByteArray badOffset = binaryList({bytes({0xa1, 0x01}), bytes({0x09})});
    badOffset[badOffset.size() - 32 - 1] = char(0x70); // the second offset points into the table

    // Several rows sit at an edge of the arithmetic. A string length of 2^63 - 1 overflows when an
    // offset is added, and a UTF-16 length of 2^32 - 1 passes 32 bits when doubled into bytes. The
    // XML integers are one above the unsigned and one below the signed 64-bit range. The entities
    // grow tenfold at each step, from 20 characters to 2,000,000 in the string.
    struct Row {
        const char* name;
        QByteArray bytes;
        // An empty part is found in every message, so those rows only ask for some error, whatever
        // its wording.
        const char* errorPart;
    } rows[] = {
        {"empty input", "", "no value"},
        {"header only", "bplist00", "truncated"},
        {"other version", "bplist15" + QByteArray(40, '\0'), "version"},
        {"truncated in the trailer", valid.left(valid.size() - 5), ""},
        {"truncated in the offset table", valid.left(valid.size() - 40), ""},
        {"truncated in the objects", valid.left(valid.size() / 2), ""},
        {"self-referencing array", binaryList({bytes({0xa1, 0x00})}), "contains itself"},
        {"two arrays in a cycle", binaryList({bytes({0xa1, 0x01}), bytes({0xa1, 0x00})}),
         "contains itself"},
        {"dictionary holding itself", binaryList({bytes({0xd1, 0x01, 0x00}), bytes({0x51, 'k'})}),
         "contains itself"},
        {"exponential sharing", binaryList(doubling), "expand"},
        {"nesting deeper than the limit", nestedBinaryArrays(PropertyList::maxDepth + 1),
         "nested deeper"},
        {"very deep nesting", nestedBinaryArrays(200000), "nested deeper"},
        {"huge array count", binaryList({bytes({0xaf, 0x13, 0x40, 0, 0, 0, 0, 0, 0, 0})}),
         "runs past"},
        {"huge string length", binaryList({bytes({0x5f, 0x13, 0x7f, -1, -1, -1, -1, -1, -1, -1})}),
         "runs past"},
        {"huge UTF-16 length", binaryList({bytes({0x6f, 0x12, -1, -1, -1, -1, 0x41})}),
         "runs past"},
        {"length of a bad size", binaryList({bytes({0x4f, 0x15, 0, 0})}), "bad length"},
        {"reference out of range", binaryList({bytes({0xa1, 0x07})}), "out of range"},
        {"offset into the table", badOffset, "bad offset"},
        {"top object out of range", binaryList({bytes({0x09})}, 5), "top object"},
        {"reference size zero", binaryList({bytes({0x09})}, 0, 0), "reference size"},
        {"key that is not a string", binaryList({bytes({0xd1, 0x01, 0x01}), bytes({0x10, 0x01})}),
         "key"},
        {"16-byte integer beyond 64 bits",
         binaryList({bytes({0x14, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}), "16-byte"},
        {"null object", binaryList({bytes({0x00})}), "marker"},
        {"set", binaryList({bytes({0xc0})}), "marker"},
        {"real of a bad width", binaryList({bytes({0x21, 0, 0})}), "marker"},
        {"date beyond range", binaryList({bytes({0x33, 0x7f, 0xf0, 0, 0, 0, 0, 0, 0})}), "date"},
        {"XML integer beyond 64 bits", "<plist><integer>18446744073709551616</integer></plist>",
         "integer"},
        {"XML negative beyond 64 bits", "<plist><integer>-9223372036854775809</integer></plist>",
         "integer"},
        {"XML integer with junk", "<plist><integer>12abc</integer></plist>", "integer"},
        {"XML bad real", "<plist><real>1.5.5</real></plist>", "real"},
        {"XML bad date", "<plist><date>yesterday</date></plist>", "date"},
        {"XML bad base64", "<plist><data>!!!</data></plist>", "base64"},
        {"XML unknown element", "<plist><vector/></plist>", "unknown"},
        {"XML key outside a dictionary", "<plist><key>a</key></plist>", "key"},
        {"XML key without a value", "<plist><dict><key>a</key></dict></plist>", "no value"},
        {"XML two values", "<plist><true/><false/></plist>", "more than one"},
        {"XML element inside a string", "<plist><string>a<b/></string></plist>", ""},
        {"XML not well formed", "<plist><array></plist>", ""},
        {"XML deep nesting", "<plist>" + QByteArray("<array>").repeated(100000), "nested deeper"},
        {"XML entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
         "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e "
         "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
         "<plist><string>&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;</string></plist>",
         ""},
        {"invalid UTF-8 text", "(\xff\xfe\xfd", "UTF-8"},
        {"odd UTF-16 text", QByteArray("\xff\xfe(\0a", 5), "UTF-16"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const QVariant value = PropertyList::read(row.bytes, error);
        EXPECT_FALSE(value.isValid()) << describe(value);
        // Needed beside the check below, which an empty message would pass in the rows with an
        // empty part.
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(row.errorPart))) << error.toStdString();
    }
}

// obj 0..n-1: each an array referring `fanOut` times to the next; the last
// refers to an empty array.
QByteArray fannedBinaryArrays(int n, int fanOut)
{
    QList<QByteArray> objects;
    for (int i = 0; i < n; ++i) {
        // 0xaf says that the count doesn't fit the marker and follows as an integer; 0x11 is such
        // an integer of two bytes. Count and references both take two bytes, so fanOut and n must
        // stay below 65536.
        QByteArray array("\xaf\x11");
        char b[2];
        qToBigEndian(quint16(fanOut), b);
        array.append(b, 2);
        qToBigEndian(quint16(i + 1), b);
        for (int k = 0; k < fanOut; ++k)
            array.append(b, 2);
        objects.append(array);
    }
    objects.append(QByteArray("\xa0"));
    return binaryList(objects, 0, 2);
}

// A list whose arrays are referred to many times is decoded once per array:
// the references share one value instead of a copy each.
TEST(PropertyListTest, sharedReferencesDecodeOnce)
{
    // The top array refers 1000 times to the second, which refers 1000 times to the empty one: a
    // million items from three objects. That is still within the bound on expansion.
    const QVariantList top = read(fannedBinaryArrays(2, 1000)).toList();
    ASSERT_EQ(top.size(), 1000);
    const QVariantList first = top.first().toList();
    const QVariantList last = top.last().toList();
    ASSERT_EQ(first.size(), 1000);
    // Equal addresses show that both items are the same decoded array; equal contents alone would
    // also fit two copies.
    EXPECT_EQ(first.constData(), last.constData());
    EXPECT_EQ(first.last(), QVariant(QVariantList()));

    // Sharing does not lift the bound on what the references stand for.
    QString error;
    // One more layer makes it 1000 * 1000 * 1000 items. Decoding once would keep the memory small,
    // yet the list must be refused, as anyone walking the value would meet every item.
    EXPECT_FALSE(PropertyList::read(fannedBinaryArrays(3, 1000), error).isValid());
    EXPECT_TRUE(error.contains("expand")) << error.toStdString();
}

// A shared array is checked at every depth it is referred from, as if it were
// copied there.
TEST(PropertyListTest, sharedReferenceNestingIsBoundedWhereItIsUsed)
{
    // obj 0 = [1, 3]; obj 1 = [2]; obj 2 = []; obj 3..: a chain of `links`
    // arrays ending in a second reference to obj 1, which then sits links + 1
    // levels down and spans two levels itself.
    auto list = [](int links) {
        auto refs = [](std::initializer_list<int> to) {
            // The count goes into the low four bits of the marker, which works here because no
            // array has more than two references.
            QByteArray array(1, char(0xa0 | int(to.size())));
            for (int ref : to) {
                char b[2];
                qToBigEndian(quint16(ref), b);
                array.append(b, 2);
            }
            return array;
        };
        QList<QByteArray> objects{refs({1, 3}), refs({2}), refs({})};
        // Object 3 + i refers to the next one, 4 + i, and the last refers back to object 1. With
        // links = 2, object 3 holds 4 and object 4 holds 1.
        for (int i = 0; i < links; ++i)
            objects.append(refs({i + 1 < links ? 4 + i : 1}));
        return binaryList(objects, 0, 2);
    };
    // Counting the top as level 1, the chain ends at level links + 1, object 1 follows at links +
    // 2 and the empty array at links + 3. So maxDepth - 3 links end exactly on the limit, and one
    // more must fail, although object 1 was already decoded near the top without trouble.
    const int deepest = PropertyList::maxDepth - 3;
    QString error;
    EXPECT_TRUE(PropertyList::read(list(deepest), error).isValid()) << error.toStdString();
    EXPECT_FALSE(PropertyList::read(list(deepest + 1), error).isValid());
    EXPECT_TRUE(error.contains("nested deeper")) << error.toStdString();
}

TEST(PropertyListTest, deepestAllowedNestingReads)
{
    QString error;
    // The other side of the limit from the row in hostileInputGivesAnError that has one level
    // more, so a bound that is off by one fails in one of the two tests.
    EXPECT_TRUE(PropertyList::read(nestedBinaryArrays(PropertyList::maxDepth), error).isValid())
        << error.toStdString();
}

// Mangled copies of valid lists in every form, from a fixed seed: each read
// either succeeds or gives an error, and never crashes or hangs.
TEST(PropertyListTest, mangledInputNeverCrashes)
{
    QVariantMap value = richValue();
    const QByteArray binary = write(value, PropertyListFormat::Binary);
    // The binary form is written first because it alone holds everything. The UID has to go for
    // XML and the date for OpenStep, or the helper would report the refusal and return no bytes to
    // mangle.
    value.remove("uid");
    value.remove("date");
    const QList<QByteArray> seeds{binary, write(value, PropertyListFormat::Xml),
                                  write(value, PropertyListFormat::OpenStep)};
    // The standard fixes the sequence of mt19937 for a given seed, so a failing round comes up
    // again in the next run.
    std::mt19937 random(20240229);
    for (const QByteArray& seed : seeds) {
        for (int round = 0; round < 3000; ++round) {
            QByteArray mangled = seed;
            switch (random() % 4) {
            case 0:
                // The remainder is below the seed's size, so at least one byte is cut off, and an
                // empty input can occur.
                mangled.truncate(qsizetype(random() % quint32(seed.size())));
                break;
            case 1:
                for (int k = 1 + int(random() % 4); k > 0; --k)
                    mangled[random() % quint32(seed.size())] = char(random());
                break;
            case 2:
                // Flips one to four single bits. Such small changes leave most of the structure
                // intact and reach further into the reader than random bytes do.
                for (int k = 1 + int(random() % 4); k > 0; --k)
                    mangled[random() % quint32(seed.size())] ^= char(1 << (random() % 8));
                break;
            default: // random bytes after the header
                // Keeping the first eight bytes leaves the binary header whole, so the binary seed
                // still goes to the binary reader with nonsense for its objects, offsets and
                // trailer.
                for (qsizetype i = 8; i < mangled.size(); ++i)
                    mangled[i] = char(random());
            }
            QString error;
            const QVariant read = PropertyList::read(mangled, error);
            // Demands exactly one of the two outcomes: a valid value with no error, or an error
            // with no value. It fails both when a failure gives no reason and when a value comes
            // with one.
            EXPECT_NE(read.isValid(), !error.isEmpty());
        }
    }
}

} // namespace
