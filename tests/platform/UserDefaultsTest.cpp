/*
 * Exercises a preferences store kept in an ini file: fallback values, typed reads, the types that
 * survive a reopen, and change notices. The fixture gives each test a temporary directory of its
 * own, and stores opened within one test go to the same file. The persistence test therefore
 * writes through one store, synchronizes, lets it go and reads through a second. The other tests
 * mostly stay in memory with a single store, and one plants its file through QSettings first.
 */
#include "platform/UserDefaults.h"

#include "platform/NotificationCenter.h"
#include "platform/PlainArchiver.h"

#include <QPointF>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using pf::UserDefaults;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath("Tralm.conf"); }
    std::unique_ptr<UserDefaults> open() const { return std::make_unique<UserDefaults>(path()); }

private:
    // Deletes the directory with the preferences file when the fixture is destroyed, which happens
    // after the stores local to a test body are gone.
    QTemporaryDir m_dir;
};

TEST_F(UserDefaultsTest, persistentValuesWinOverRegisteredOnes)
{
    auto defaults = open();
    defaults->registerDefaults({{"snapMarkSize", 12.0f}, {"modulMan", true}});
    EXPECT_EQ(defaults->floatForKey("snapMarkSize"), 12.0f);

    defaults->setFloat(14.5f, "snapMarkSize");
    EXPECT_EQ(defaults->floatForKey("snapMarkSize"), 14.5f);
    // Registering again does not hide the stored value.
    defaults->registerDefaults({{"snapMarkSize", 10.0f}});
    EXPECT_EQ(defaults->floatForKey("snapMarkSize"), 14.5f);
    // The merged view shows the stored 14.5 and not the registered 10. It also still holds
    // modulMan from the first registration, so a second registration adds to the earlier one
    // instead of replacing it.
    EXPECT_EQ(defaults->dictionaryRepresentation(),
              (QVariantMap{{"snapMarkSize", 14.5f}, {"modulMan", true}}));

    // Removing the stored value uncovers the registered one, and the later registration counts:
    // 10, not the 12 registered first.
    defaults->removeObjectForKey("snapMarkSize");
    EXPECT_EQ(defaults->floatForKey("snapMarkSize"), 10.0f);
    // An invalid variant stores nothing that could hide a registered value, so the registered true
    // still answers.
    defaults->setObject(QVariant(), "modulMan");
    EXPECT_TRUE(defaults->boolForKey("modulMan"));
    EXPECT_FALSE(defaults->objectForKey("neverSet").isValid());
}

TEST_F(UserDefaultsTest, typedGettersAreLenient)
{
    auto defaults = open();
    // Each row gives one stored value and what the getters make of it. Text is read as far as it
    // is a number, so "12.7abc" gives 12.7 and, truncated, 12. "YES" is true as a flag yet 0 as a
    // number. A double beyond the integer range saturates at LONG_MAX, and a float prints in its
    // own short form, "8.3", not with the digits that widening to double would show. Lists and
    // byte data are not converted at all, not even the bytes "12".
    const struct {
        const char* name;
        QVariant value;
        bool asBool;
        long asInteger;
        double asDouble;
        const char* asString;
    } rows[] = {
        {"string YES", "YES", true, 0, 0.0, "YES"},
        {"string 1", "1", true, 1, 1.0, "1"},
        {"string 12", "12", true, 12, 12.0, "12"},
        {"string 12.7abc", "12.7abc", true, 12, 12.7, "12.7abc"},
        {"string no", "no", false, 0, 0.0, "no"},
        {"double 2.75", 2.75, true, 2, 2.75, "2.75"},
        {"double -0.5", -0.5, true, 0, -0.5, "-0.5"},
        {"float 8.3", 8.3f, true, 8, double(8.3f), "8.3"},
        {"integer -3", qint64(-3), true, -3, -3.0, "-3"},
        {"bool true", true, true, 1, 1.0, "1"},
        {"huge double", 1e300, true, LONG_MAX, 1e300, "1e+300"},
        {"array", QVariantList{1}, false, 0, 0.0, nullptr},
        {"data", QByteArray("12"), false, 0, 0.0, nullptr},
        {"missing", QVariant(), false, 0, 0.0, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // One key is reused for all rows. In the last row the invalid variant has to clear the
        // byte data of the row before it.
        defaults->setObject(row.value, "key");
        EXPECT_EQ(defaults->boolForKey("key"), row.asBool);
        EXPECT_EQ(defaults->integerForKey("key"), row.asInteger);
        EXPECT_EQ(defaults->doubleForKey("key"), row.asDouble);
        EXPECT_EQ(defaults->floatForKey("key"), float(row.asDouble));
        // A null asString means that no text is expected. QString compares null and empty as
        // equal, so either result passes.
        EXPECT_EQ(defaults->stringForKey("key"), row.asString ? QString(row.asString) : QString());
    }
    // A value of the wrong kind reads as empty through the other container getters, while its own
    // getter returns it unchanged.
    defaults->setObject(QVariantList{1}, "list");
    EXPECT_TRUE(defaults->dictionaryForKey("list").isEmpty());
    EXPECT_TRUE(defaults->dataForKey("list").isEmpty());
    EXPECT_FALSE(defaults->colorForKey("list"));
    EXPECT_EQ(defaults->arrayForKey("list"), QVariantList{1});
}

TEST_F(UserDefaultsTest, valuesKeepTheirTypesInTheFile)
{
    const pf::Color grid(0.25, 0, 0, 1);
    // The bytes hold a zero, a line break and characters with a meaning in ini syntax. The length
    // 6 has to be given, as otherwise the array would end at the leading zero byte.
    const QVariantMap nested{{"data", QByteArray("\x00\x01\n=[]", 6)},
                             {"list", QVariantList{1.5f, "two", QVariantMap{{"three", 3}}}}};
    {
        auto defaults = open();
        defaults->setFloat(2.0f, "snapMarkStrokeWidth");
        defaults->setDouble(0.1, "flatness");
        defaults->setInteger(LONG_MIN, "smallest");
        defaults->setBool(false, "speedyLiveMagnify");
        defaults->setObject(nested, "nested");
        defaults->setObject(QByteArray(), "emptyData");
        defaults->setObject(QString("a=b; c/d"), "text");
        defaults->setColor(grid, "gridColor");
        // The store is written out here and destroyed at the end of the block, so what follows can
        // come only from the file.
        EXPECT_TRUE(defaults->synchronize());
    }
    auto reopened = open();
    // An integer comes back as a 64-bit LongLong, and a colour as the byte array it is archived
    // into. Empty data must still be a byte array and not turn into a missing value.
    const struct {
        const char* key;
        int type;
    } rows[] = {
        {"snapMarkStrokeWidth", QMetaType::Float},
        {"flatness", QMetaType::Double},
        {"smallest", QMetaType::LongLong},
        {"speedyLiveMagnify", QMetaType::Bool},
        {"nested", QMetaType::QVariantMap},
        {"emptyData", QMetaType::QByteArray},
        {"text", QMetaType::QString},
        {"gridColor", QMetaType::QByteArray},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(reopened->objectForKey(row.key).typeId(), row.type);
    }
    EXPECT_EQ(reopened->floatForKey("snapMarkStrokeWidth"), 2.0f);
    EXPECT_EQ(reopened->doubleForKey("flatness"), 0.1);
    EXPECT_EQ(reopened->integerForKey("smallest"), LONG_MIN);
    EXPECT_EQ(reopened->dictionaryForKey("nested").value("data").toByteArray(),
              nested.value("data").toByteArray());
    const QVariantList list = reopened->dictionaryForKey("nested").value("list").toList();
    // This has to stop the test on a wrong size, since at() below must not be called with an index
    // out of range.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0).typeId(), QMetaType::Float);
    EXPECT_EQ(list.at(2).toMap().value("three").toLongLong(), 3);
    EXPECT_EQ(reopened->stringForKey("text"), "a=b; c/d");
    EXPECT_EQ(reopened->colorForKey("gridColor"), grid);
    // The colour is stored as archived data, as readers of the data expect.
    QString error;
    EXPECT_EQ(
        pf::PlainArchiver::unarchive(reopened->dataForKey("gridColor"), error).value<pf::Color>(),
        grid);
}

TEST_F(UserDefaultsTest, entriesWrittenByHandReadAsText)
{
    {
        // The QSettings object writes its entries out when it is destroyed at the end of the
        // block, before the store opens the same file.
        QSettings settings(path(), QSettings::IniFormat);
        settings.setValue("snapMarkSize", "14");
        settings.setValue("highlightColor", QByteArray("not an archive"));
    }
    auto defaults = open();
    EXPECT_EQ(defaults->integerForKey("snapMarkSize"), 14);
    EXPECT_EQ(defaults->floatForKey("snapMarkSize"), 14.0f);
    EXPECT_FALSE(defaults->colorForKey("highlightColor"));
}

TEST_F(UserDefaultsTest, changesArePosted)
{
    auto defaults = open();
    int posted = 0;
    // The callback holds posted by reference. The counter is declared before the token and so
    // outlives it.
    const pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        UserDefaults::didChangeNotification, defaults.get(),
        [&](const pf::Notification&) { ++posted; });
    defaults->setBool(true, "a");
    defaults->removeObjectForKey("a");
    defaults->registerDefaults({{"b", 1}});
    // Setting and removing post once each; registering fallback values posts nothing, which leaves
    // the count at 2.
    EXPECT_EQ(posted, 2);
    // A value that cannot be stored changes nothing.
    defaults->setObject(QVariant::fromValue(QPointF(1, 2)), "c");
    EXPECT_EQ(posted, 2);
    EXPECT_FALSE(defaults->objectForKey("c").isValid());
}

} // namespace
