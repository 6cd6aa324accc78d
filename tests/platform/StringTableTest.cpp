/*
 * Checks how a localized string is found across the language folders of a bundle, and how the
 * bytes of one table become entries. The fixture writes a small bundle into a temporary folder and
 * points pf::Bundle at it, and the lookups then go through StringTable. The bundle folder and the
 * current language are shared by the whole process, so they are put back after each test. Parsing
 * is tested separately on bytes in memory, without a bundle.
 */
#include "platform/StringTable.h"
#include "platform/Bundle.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using pf::StringTable;

namespace {

using tralm::test::utf16WithBom;

class StringTableTest : public ::testing::Test {
protected:
    // Spreads the keys so that each lookup step can be told apart by its value: "hello" differs
    // between ja, en, Base and fr, "both" has its own text in ja_JP, and "onlyEnglish" and
    // "onlyBase" exist in one folder each.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        writeFile("en.lproj/Alerts.strings", "/* English */\n"
                                             "\"hello\" = \"Hello\";\n"
                                             "\"onlyEnglish\" = \"English only\";\n"
                                             "\"both\" = \"from en\";\n"
                                             "\"Cancel\";\n");
        // This table is UTF-16 with a byte order mark while the others are 8-bit text, so both
        // encodings are read.
        writeFile(
            "ja.lproj/Alerts.strings",
            utf16WithBom(QStringLiteral("\"hello\" = \"こんにちは\";\n\"both\" = \"日本語\";\n")));
        // Holds one key only, so a ja_JP lookup of "hello" has to go on to ja. The key is
        // unquoted, which the format allows for plain words.
        writeFile("ja_JP.lproj/Alerts.strings", QStringLiteral("both = \"地域\";").toUtf8());
        writeFile("Base.lproj/Alerts.strings", "\"onlyBase\" = \"Base text\";\n"
                                               "\"hello\" = \"base hello\";\n");
        // The semicolon after "Bonjour" is missing, which makes the whole table unreadable: a
        // French lookup of "both" gives "from en", not "les deux".
        writeFile("fr.lproj/Alerts.strings", "\"hello\" = \"Bonjour\"\n\"both\" = \"les deux\";");
        // The value of "list" is an array, so that key has no string to give, while "text" beside
        // it still works.
        writeFile("en.lproj/Nested.strings", "\"list\" = (a, b);\n\"text\" = \"plain\";");
        pf::Bundle::setDirectory(m_dir.path());
    }

    void TearDown() override
    {
        pf::Bundle::setDirectory({});
        StringTable::setLanguage({});
    }

    void writeFile(const QString& relative, const QByteArray& contents)
    {
        const QString path = m_dir.filePath(relative);
        // QFile does not create missing folders, so the .lproj folder has to exist before the
        // open.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    // Googletest makes a new fixture for each test, so every test gets its own folder, removed
    // when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(StringTableTest, looksUpTheLanguageThenEnglishThenBase)
{
    struct Row {
        const char* name;
        const char* language;
        const char* table;
        const char* key;
        QString expected;
    } rows[] = {
        {"language table (UTF-16)", "ja", "Alerts", "hello", QStringLiteral("こんにちは")},
        {"region before language", "ja_JP", "Alerts", "both", QStringLiteral("地域")},
        {"language behind region", "ja_JP", "Alerts", "hello", QStringLiteral("こんにちは")},
        {"English fills a gap", "ja", "Alerts", "onlyEnglish", "English only"},
        {"Base fills a gap", "ja", "Alerts", "onlyBase", "Base text"},
        {"English itself", "en", "Alerts", "hello", "Hello"},
        {"key alone means key = key", "ja", "Alerts", "Cancel", "Cancel"},
        {"language without a folder", "de", "Alerts", "hello", "Hello"},
        {"broken table is skipped", "fr", "Alerts", "both", "from en"},
        {"missing key gives the key", "ja", "Alerts", "no such key", "no such key"},
        {"missing table gives the key", "ja", "NoSuchTable", "hello", "hello"},
        {"entry that is not a string gives the key", "en", "Nested", "list", "list"},
        {"other entries of that table", "en", "Nested", "text", "plain"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The language is passed in, so the rows do not depend on the current one.
        EXPECT_EQ(StringTable::localizedString(row.key, row.table, row.language), row.expected);
    }
}

// A single bad entry costs only itself: "list" is reported and "text" is kept. Data that cannot be
// parsed at all gives no entries and one problem; the byte 0xFF never occurs in valid UTF-8.
TEST(StringTableEntries, readsWhatItCanAndSaysWhatItCannot)
{
    const struct {
        const char* name;
        QByteArray data;
        QHash<QString, QString> entries;
        qsizetype problems;
    } rows[] = {
        {"entries", "\"a\" = \"1\";\n\"b\";", {{"a", "1"}, {"b", "b"}}, 0},
        {"an entry that is not a string", "list = (x);\ntext = plain;", {{"text", "plain"}}, 1},
        {"no strings file", "\"a\" = ", {}, 1},
        {"text that is no UTF-8", "\"\xff\" = x;", {}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList problems;
        EXPECT_EQ(StringTable::entriesFromData(row.data, problems), row.entries);
        EXPECT_EQ(problems.size(), row.problems) << problems.join('\n').toStdString();
    }
}

TEST_F(StringTableTest, usesTheCurrentLanguage)
{
    StringTable::setLanguage("ja");
    EXPECT_EQ(StringTable::language(), "ja");
    EXPECT_EQ(StringTable::localizedString("both", "Alerts"), QStringLiteral("日本語"));
    StringTable::setLanguage({});
    // An empty language returns to a default that may differ between machines, so only its
    // presence is checked.
    EXPECT_FALSE(StringTable::language().isEmpty());
}

TEST_F(StringTableTest, keepsTablesOnceReadAndFollowsTheBundleFolder)
{
    EXPECT_EQ(StringTable::localizedString("hello", "Alerts", "en"), "Hello");
    // The file changes after its table was read, and the old "Hello" is still expected because the
    // table is kept in memory.
    writeFile("en.lproj/Alerts.strings", "\"hello\" = \"Hi\";");
    EXPECT_EQ(StringTable::localizedString("hello", "Alerts", "en"), "Hello");

    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ASSERT_TRUE(QDir().mkpath(other.filePath("en.lproj")));
    QFile file(other.filePath("en.lproj/Alerts.strings"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\"hello\" = \"Hi there\";");
    // Closing flushes the buffered text, which must be on disk before the lookup reads it.
    file.close();
    // Language and table name are the same as before, so only the new folder can bring "Hi there";
    // a kept table must not outlive a change of folder.
    pf::Bundle::setDirectory(other.path());
    EXPECT_EQ(StringTable::localizedString("hello", "Alerts", "en"), "Hi there");
}

TEST_F(StringTableTest, environmentNamesTheBundleWhenNoneIsSet)
{
    // SetUp has set a folder, and the environment variable counts only when none is set.
    pf::Bundle::setDirectory({});
    qputenv("TRALM_BUNDLE_DIR", m_dir.path().toLocal8Bit());
    EXPECT_EQ(pf::Bundle::directory(), m_dir.path());
    EXPECT_EQ(StringTable::localizedString("hello", "Alerts", "ja"), QStringLiteral("こんにちは"));
    // The variable is still defined here, which shows that a folder set in code wins over it.
    pf::Bundle::setDirectory("/elsewhere");
    EXPECT_EQ(pf::Bundle::directory(), "/elsewhere");
    // The environment belongs to the process, so the variable would otherwise reach later tests.
    qunsetenv("TRALM_BUNDLE_DIR");
}

} // namespace
