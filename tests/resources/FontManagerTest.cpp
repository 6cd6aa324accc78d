/*
 * Checks the table that pairs Mac font names with Windows font names and SXF codes. On a write,
 * Mac names are added, the distinct Windows names are listed, and codes are then looked up by Mac
 * name. On a read, Windows names are added in file order and Mac names are looked up by code. Both
 * directions fill the same records, so the table is emptied before a write follows a read. Further
 * tests cover decoding name bytes and archiving, which keeps the manager and its owner but drops
 * the records.
 */
#include "resources/KRVFontManager.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVManagerClasses.h"

#include <gtest/gtest.h>

#include <string>

TEST(FontManager, WritingGivesEachDistinctWindowsNameOneCode)
{
    KRVFontManager fonts;
    for (const char* name : {"Osaka", "Hiragino", "Courier"})
        fonts.addMacFontName(QString::fromUtf8(name));
    // Codes count from 1 in the order of adding, so the third font, at index 2, has code 3.
    EXPECT_EQ(fonts.fontNameDics()[2].macFontSxfCode, 3);
    // The user gives two of the fonts one Windows name.
    fonts.fontNameDics()[0].windowsFontName = QStringLiteral("ＭＳ ゴシック");
    // Records 0 and 2 now share a name, so the three records yield a list of two.
    fonts.fontNameDics()[2].windowsFontName = QStringLiteral("ＭＳ ゴシック");
    QStringList names;
    fonts.windowsFontNameToArray(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Hiragino")}));
    // A font's code is the one-based place of its Windows name in that list, which is why Osaka
    // and Courier both answer 1.
    EXPECT_EQ(fonts.windowsFontSxfCodeFromMacFontName("Osaka"), 1);
    EXPECT_EQ(fonts.windowsFontSxfCodeFromMacFontName("Hiragino"), 2);
    EXPECT_EQ(fonts.windowsFontSxfCodeFromMacFontName("Courier"), 1);
    // Code 0 means that the table has no such font; an empty name is answered the same way.
    EXPECT_EQ(fonts.windowsFontSxfCodeFromMacFontName("Helvetica"), 0);
    EXPECT_EQ(fonts.windowsFontSxfCodeFromMacFontName(QString()), 0);
    EXPECT_TRUE(fonts.containsMacFontName("Courier"));
    EXPECT_FALSE(fonts.containsMacFontName(QString()));

    fonts.removeAllFontNameDics();
    EXPECT_TRUE(fonts.fontNameDics().empty());
    fonts.addMacFontName("Osaka");
    EXPECT_EQ(fonts.fontNameDics()[0].macFontSxfCode, 1) << "the counter starts again";
}

TEST(FontManager, ReadingCountsEveryRecordAndFindsMacNamesByCode)
{
    KRVFontManager fonts;
    // The first and third names are equal, yet each keeps its own record. Merging them would leave
    // code 3 without a record.
    for (const char* name : {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ 明朝"})
        fonts.addWindowsFontName(QString::fromUtf8(name));
    // An empty name adds no record.
    fonts.addWindowsFontName(QString());
    ASSERT_EQ(fonts.fontNameDics().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fonts.fontNameDics()[std::size_t(i)].windowsFontSxfCode, i + 1);
    EXPECT_TRUE(fonts.containsWindowsFontName(QStringLiteral("ＭＳ ゴシック")));

    // The record for a code sits at index code minus one, so this edit is what code 2 finds below.
    fonts.fontNameDics()[1].macFontName = QStringLiteral("Hiragino");
    fonts.fontNameDics()[2].macFontName.clear();
    EXPECT_EQ(fonts.macFontNameFromWindowsFontSxfCode(2), QStringLiteral("Hiragino"));
    EXPECT_EQ(fonts.macFontNameFromWindowsFontSxfCode(3), QStringLiteral("Osaka"))
        << "a cleared name reads as the default";
    // A code past the last record gives no value instead of the default font, so a caller can tell
    // an unknown code from a cleared name.
    EXPECT_EQ(fonts.macFontNameFromWindowsFontSxfCode(4), std::nullopt);
}

// The fault: every font read went to the default Mac font, and a save gave every font the
// default Windows name, so that a drawing saved and opened again had all its texts in that
// one font. A file's font stands for itself until the user maps it, and a write gives each
// font, the file's and this computer's alike, its own name.
TEST(FontManager, EveryFontGoesOutAndComesBackUnderItsOwnName)
{
    KRVFontManager fonts;
    fonts.addWindowsFontName(QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(fonts.macFontNameFromWindowsFontSxfCode(1), QStringLiteral("ＭＳ ゴシック"));

    // A write rebuilds the mapping from the fonts the texts use.
    fonts.removeAllFontNameDics();
    // A name that came from a file is added like any Mac font, and its Windows name starts out
    // equal to it.
    fonts.addMacFontName(QStringLiteral("ＭＳ ゴシック"));
    fonts.addMacFontName(QStringLiteral("Osaka"));
    QStringList names;
    fonts.windowsFontNameToArray(names);
    EXPECT_EQ(names, QStringList({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Osaka")}));
}

TEST(FontManager, NamesFromAFileAlwaysDecode)
{
    struct Row {
        const char* name;
        std::string bytes;
        QString expected;
    };
    // The NUL row passes its length, 5 + 1 + 4 = 10, because a plain literal would stop at the
    // NUL. The literal "A\xa0" is split from "B" since B is a hex digit and would join the escape.
    // Of 300 bytes, 256 are kept and one replacement character marks the cut.
    const Row rows[] = {
        {"CP932", std::string("\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"), QStringLiteral("ＭＳ 明朝")},
        {"ends at NUL", std::string("Arial\0junk", 10), QStringLiteral("Arial")},
        {"a byte that is no character",
         std::string("A\xa0"
                     "B"),
         QStringLiteral("A") + QChar::ReplacementCharacter + "B"},
        {"a lead byte at the end", std::string("A\x82"),
         QStringLiteral("A") + QChar::ReplacementCharacter},
        {"longer than a record holds", std::string(300, 'x'),
         QString(256, 'x') + QChar::ReplacementCharacter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVFontManager::windowsFontNameFromSxfText(row.bytes), row.expected);
    }
}

TEST(FontManager, ArchivesHoldOnlyTheClassName)
{
    const auto general = KRVGeneralManager::make();
    auto fonts = std::make_shared<KRVFontManager>();
    // The link is made from both sides: the manager knows its general manager, which in turn holds
    // the manager.
    fonts->setGeneral(general);
    general->setManager(fonts);
    fonts->addMacFontName("Osaka");
    EXPECT_EQ(fonts->arrayOfArchiveManager(), QVariantList{"KRVFontManager"});

    const auto reader = KRVManagerReaderForClassName("KRVFontManager");
    ASSERT_TRUE(reader);
    const auto other = KRVGeneralManager::make();
    QString error;
    // The reader also installs the new manager in the general manager it is given, as the next
    // checks show.
    const auto read = reader(fonts->arrayOfArchiveManager(), other, error);
    ASSERT_TRUE(read);
    EXPECT_EQ(other->fontManager(), read);
    EXPECT_EQ(read->general(), other);
    EXPECT_TRUE(other->fontManager()->fontNameDics().empty());

    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(general),
                          QStringLiteral("root"));
    const QByteArray data = archiver.finishEncoding();
    ASSERT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    pf::CodingClasses classes;
    // The classes are registered before decoding, since the unarchiver creates objects from this
    // set.
    KRVGeneralManager::addCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    const auto decoded = unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("root"));
    ASSERT_TRUE(decoded) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(decoded->fontManager());
    // Decoding has to restore the link back to the owner as well as the manager itself.
    EXPECT_EQ(decoded->fontManager()->general(), decoded);
    EXPECT_TRUE(decoded->fontManager()->fontNameDics().empty());
}
