#include "platform/PlainArchiver.h"

#include "platform/Color.h"
#include "platform/IndexSet.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QPointF>

#include <gtest/gtest.h>

#include <limits>
#include <random>

using pf::PlainArchiver;

namespace {

struct Margins {
    double left = 0;
    double top = 0;
    friend bool operator==(const Margins&, const Margins&) = default;
};

} // namespace

Q_DECLARE_METATYPE(Margins)

namespace {

QVariant roundTrip(const QVariant& value)
{
    QString error;
    const QByteArray data = PlainArchiver::archivedData(value, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_FALSE(data.isEmpty());
    const QVariant back = PlainArchiver::unarchive(data, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return back;
}

QByteArray plist(const QVariant& value)
{
    QString error;
    return pf::PropertyList::write(value, pf::PropertyListFormat::Binary, error);
}

TEST(PlainArchiverTest, valuesRoundTripWithTheirTypes)
{
    pf::IndexSet rows{3, 4, 5, 9};
    rows.addIndexesInRange(1000, 1000000);
    const pf::Color color(0.25, 0.1, 1.0 / 3.0, 0.5);
    const struct {
        const char* name;
        QVariant value;
    } cases[] = {
        {"colour", QVariant::fromValue(color)},
        {"index set", QVariant::fromValue(rows)},
        {"empty index set", QVariant::fromValue(pf::IndexSet())},
        {"index set of every valid index",
         QVariant::fromValue(pf::IndexSet::fromRange(0, std::numeric_limits<long>::max()))},
        {"string", QString::fromUtf8("図面 1")},
        {"signed integer", qint64(std::numeric_limits<qint64>::min())},
        {"unsigned integer", std::numeric_limits<quint64>::max()},
        {"small unsigned integer", quint64(3)},
        {"float", 8.3f},
        {"double", 0.1},
        {"boolean", false},
        {"data", QByteArray("\x00\xff", 2)},
        {"date", QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC)},
        {"nil", QVariant()},
        {"list", QVariantList{QVariant::fromValue(color), QVariant(), 2.5f}},
        {"map", QVariantMap{{"colour", QVariant::fromValue(color)}, {"n", qint64(1)}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QVariant back = roundTrip(row.value);
        EXPECT_EQ(back.typeId(), row.value.typeId());
        if (row.value.typeId() == qMetaTypeId<pf::Color>())
            EXPECT_EQ(back.value<pf::Color>(), color);
        else if (row.value.typeId() == qMetaTypeId<pf::IndexSet>())
            EXPECT_TRUE(back.value<pf::IndexSet>() == row.value.value<pf::IndexSet>());
        else if (row.name == std::string("list"))
            EXPECT_EQ(back.toList().at(0).value<pf::Color>(), color);
        else if (row.name == std::string("map"))
            EXPECT_EQ(back.toMap().value("colour").value<pf::Color>(), color);
        else
            EXPECT_EQ(back, row.value);
    }
    // Narrower integer types come back as the 64-bit ones.
    EXPECT_EQ(roundTrip(12).typeId(), QMetaType::LongLong);
    EXPECT_EQ(roundTrip(12u).typeId(), QMetaType::ULongLong);
    EXPECT_EQ(roundTrip(QStringList{"a"}).toList(), QVariantList{"a"});
}

// Sets are written range by range, whatever their count: a set of billions
// read from a small file must write back at once.
TEST(PlainArchiverTest, indexSetsAreStoredAsRanges)
{
    const QByteArray huge =
        plist(QVariantMap{{"$plain", 1},
                          {"type", "indexSet"},
                          {"value", QVariantList{QVariant(QVariantList{3, 1939999492}),
                                                 QVariant(QVariantList{9, 1})}}});
    QString error;
    const QVariant read = PlainArchiver::unarchive(huge, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(read.value<pf::IndexSet>(), pf::IndexSet::fromRange(3, 1939999492));

    const struct {
        const char* name;
        pf::IndexSet set;
        QVariantList ranges;
    } cases[] = {
        {"one huge range",
         pf::IndexSet::fromRange(3, 1939999492),
         {QVariant(QVariantList{3, 1939999492})}},
        {"single indexes and a run",
         pf::IndexSet{3, 4, 5, 9},
         {QVariant(QVariantList{3, 3}), QVariant(QVariantList{9, 1})}},
        {"empty", pf::IndexSet(), {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QByteArray data = PlainArchiver::archivedData(QVariant::fromValue(row.set), error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QVariantMap top = pf::PropertyList::read(data, error).toMap();
        EXPECT_EQ(top.value("type"), "indexSet");
        EXPECT_EQ(top.value("value").toList(), row.ranges);
    }
}

TEST(PlainArchiverTest, badDataGivesAnError)
{
    QString error;
    const QByteArray good = PlainArchiver::archivedData(QVariantList{
        QVariant::fromValue(pf::Color::redColor()), QVariant::fromValue(pf::IndexSet{1})});
    auto tagged = [](const QVariant& type, const QVariant& value) {
        return plist(QVariantMap{{"$plain", 1}, {"type", type}, {"value", value}});
    };
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("red")},
        {"a property list of another kind", plist(QVariantMap{{"type", "color"}})},
        {"a later version", plist(QVariantMap{{"$plain", 2}, {"type", "nil"}})},
        {"no type", plist(QVariantMap{{"$plain", 1}})},
        {"unknown type", tagged("spline", 1)},
        {"colour of three channels", tagged("color", QVariantList{1.0, 0.0, 0.0})},
        {"colour of strings", tagged("color", QVariantList{"1", "0", "0", "1"})},
        {"colour with infinity", tagged("color", QVariantList{qInf(), 0.0, 0.0, 1.0})},
        {"index set with a negative index",
         tagged("indexSet", QVariantList{QVariant(QVariantList{-1, 2})})},
        {"index set with an empty range",
         tagged("indexSet", QVariantList{QVariant(QVariantList{1, 0})})},
        {"index set reaching past the largest index",
         tagged("indexSet", QVariantList{QVariant(
                                QVariantList{qint64(1), std::numeric_limits<qint64>::max()})})},
        {"negative unsigned", tagged("uint", -1)},
        {"string holding a number", tagged("string", 1)},
        {"array element without a tag", tagged("array", QVariantList{1})},
        {"half of an archive", good.left(good.size() / 2)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(PlainArchiver::unarchive(row.data, error).isValid());
        EXPECT_FALSE(error.isEmpty());
    }

    // Damage anywhere never crashes.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        QByteArray mangled = good;
        mangled[qsizetype(random() % quint32(mangled.size()))] ^= char(1 << (random() % 8));
        PlainArchiver::unarchive(mangled, error);
    }

    EXPECT_TRUE(PlainArchiver::archivedData(QPointF(1, 2), error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(PlainArchiverTest, registeredTypesRoundTrip)
{
    const bool registered = PlainArchiver::registerType(
        QMetaType::fromType<Margins>(), "testMargins",
        [](const QVariant& value) {
            const Margins m = value.value<Margins>();
            return QVariant(QVariantMap{{"left", m.left}, {"top", m.top}});
        },
        [](const QVariant& archived, QString& error) {
            const QVariantMap map = archived.toMap();
            if (!map.contains("left") || !map.contains("top")) {
                error = "damaged margins";
                return QVariant();
            }
            return QVariant::fromValue(
                Margins{map.value("left").toDouble(), map.value("top").toDouble()});
        });
    ASSERT_TRUE(registered);
    EXPECT_FALSE(PlainArchiver::registerType(
        QMetaType::fromType<Margins>(), "otherTag", [](const QVariant& v) { return v; },
        [](const QVariant& v, QString&) { return v; }));
    EXPECT_FALSE(PlainArchiver::registerType(
        QMetaType::fromType<QPointF>(), "color", [](const QVariant& v) { return v; },
        [](const QVariant& v, QString&) { return v; }));
    EXPECT_FALSE(PlainArchiver::registerType(
        QMetaType::fromType<pf::Color>(), "myColor", [](const QVariant& v) { return v; },
        [](const QVariant& v, QString&) { return v; }));

    const Margins margins{12.5, 3};
    const QVariant back = roundTrip(QVariantList{QVariant::fromValue(margins)});
    EXPECT_EQ(back.toList().value(0).value<Margins>(), margins);

    QString error;
    const QByteArray bad = plist(
        QVariantMap{{"$plain", 1},
                    {"type", "testMargins"},
                    {"value", QVariantMap{{"type", "dictionary"}, {"value", QVariantMap()}}}});
    EXPECT_FALSE(PlainArchiver::unarchive(bad, error).isValid());
    EXPECT_EQ(error, "damaged margins");
}

} // namespace
