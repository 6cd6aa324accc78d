/*
 * Runs the script commands that sort drawing files and that turn texts into records and lists. The
 * sorting tests write small drawings into a temporary directory, hand them to sortedFiles with a
 * four-character compareData code, and compare the order that comes back. The code chooses which
 * stored document value is compared; files that yield no such value go to the end. The text tests
 * parse property list texts and look values up in a record by key name. The runner's errorNumber
 * and errorText belong to the latest command, so they are checked before the next one runs.
 */
#include "DrawingFileSupport.h"
#include "ScriptingSupport.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/PropertyList.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVSortedFilesCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using D = KRVScriptDescriptor;

// A dated value is stored as a dictionary of a date and a style. The dates differ only in the day
// of January 2020, so day must lie between 1 and 31.
QVariantMap datedValue(int day)
{
    return {{KRVDatedValueDateKey, QDateTime(QDate(2020, 1, day), QTime(12, 0), Qt::UTC)},
            {KRVDatedValueStyleKey, 1}};
}

// The descriptor carries the URL in its encoded form, so blanks and other special characters in a
// path are percent-encoded.
D fileURL(const QString& path)
{
    return D::typedData(D::typeFileURL, QUrl::fromLocalFile(path).toEncoded());
}

// Drawings in a directory of their own, sorted by a script.
class SortedFiles : public ::testing::Test {
protected:
    // Gives back the full path for the command, while the tests compare the bare name that sorted
    // takes out of the answer.
    QString drawing(const QString& name, const QVariantMap& values)
    {
        const QString path = directory.filePath(name);
        writeFile(path, drawingWithValues(values));
        return path;
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = directory.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    // The names of the files in the order the command answers them.
    QStringList sorted(const QStringList& paths, const char* compareData)
    {
        D list = D::list();
        for (const QString& path : paths)
            list.appendItem(fileURL(path));
        const D answer =
            s.run(QStringLiteral("sortedFiles"), list,
                  {{QStringLiteral("compareData"),
                    D::enumerated(
                        KRVFourCharCodeFromText(QString::fromLatin1(compareData)).value_or(0))}});
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        QStringList names;
        // Items of a descriptor list count from one. Reading them as file URLs works because
        // sorted sends URLs and the command answers its items as they were given; toLocalFile
        // would be empty for a plain path.
        for (qsizetype i = 1; i <= answer.count(); ++i)
            names << QFileInfo(QUrl(*answer.itemAt(i).stringValue()).toLocalFile()).fileName();
        return names;
    }

    ScriptRunner s;
    QTemporaryDir directory;
};

// Letters and dots around the digits do not count: AB.9 compares as 9 and AB.12 as 12, so nine
// comes first, where a comparison as text would put 12 first. A1B2 has to come before 9, so its
// digits are not joined to 12. The number of huge is too long for a 64-bit integer and still has
// to sort last.
TEST_F(SortedFiles, DraughtingNumbersCompareByTheDigitsLeftAfterTrimming)
{
    const QString twelve = drawing("twelve", {{KRVDraughtingNumberKey, "AB.12"}});
    const QString nine = drawing("nine", {{KRVDraughtingNumberKey, "AB.9"}});
    const QString one = drawing("one", {{KRVDraughtingNumberKey, "A1B2"}});
    const QString huge = drawing("huge", {{KRVDraughtingNumberKey, "X99999999999999999999999"}});
    EXPECT_EQ(sorted({huge, twelve, nine, one}, "DWnb"),
              QStringList({"one", "nine", "twelve", "huge"}));
}

// Both files hold two dates so that the code's digit decides. For DAt2 the days are 20 and 3,
// which puts early first; for DAt1 they are 1 and 30, which turns the order round.
TEST_F(SortedFiles, DatesSortEarliestFirst)
{
    const QString late = drawing("late", {{KRVDocumentDatedValueKey(1), datedValue(1)},
                                          {KRVDocumentDatedValueKey(2), datedValue(20)}});
    const QString early = drawing("early", {{KRVDocumentDatedValueKey(1), datedValue(30)},
                                            {KRVDocumentDatedValueKey(2), datedValue(3)}});
    EXPECT_EQ(sorted({late, early}, "DAt2"), QStringList({"early", "late"}));
    EXPECT_EQ(sorted({early, late}, "DAt1"), QStringList({"late", "early"}));
}

TEST_F(SortedFiles, FilesWithoutAValueComeLastWhateverIsWrongWithThem)
{
    const QString nine = drawing("nine", {{KRVDraughtingNumberKey, "9"}});
    const QString two = drawing("two", {{KRVDraughtingNumberKey, "2"}});
    QDir(directory.path()).mkdir("folder");
    const QString large = directory.filePath("large");
    {
        // The inner block closes the file before the command looks at it.
        QFile sparse(large);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // Sparse: the limit is checked before a byte is read.
        ASSERT_TRUE(sparse.resize(KRVDocumentValueFileMaxBytes + 1));
    }
    struct Row {
        const char* name;
        QString middle;
    } rows[] = {
        {"missing", directory.filePath("missing")},
        {"not a property list", file("text", "plain text\n")},
        {"no array at the top", file("dictionary", binaryPlist(QVariantMap{{"a", 1}}))},
        {"no values dictionary first", file("numbers", binaryPlist(QVariantList{1, 2}))},
        {"a folder", directory.filePath("folder")},
        {"larger than the limit", large},
        {"without the value", drawing("blank", {{KRVDraughtingTitleKey, "Bridge"}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString middle = QFileInfo(row.middle).fileName();
        // The faulty file is given between 9 and 2. It has to move to the end without keeping the
        // two good files from being put in order, and it stays in the answer, even if it does not
        // exist; sorted also expects no error.
        EXPECT_EQ(sorted({nine, row.middle, two}, "DWnb"), QStringList({"two", "nine", middle}));
    }
}

// The kind decides before the value does: dictionaries come first, then texts, then numbers. So
// the number 1 stands after the text B.3, although 1 is less than 3.
TEST_F(SortedFiles, ValuesOfDifferentKindsOrderByKind)
{
    const QString text = drawing("text", {{KRVDraughtingNumberKey, "B.3"}});
    const QString number = drawing("number", {{KRVDraughtingNumberKey, 1}});
    const QString dict = drawing("dated", {{KRVDraughtingNumberKey, datedValue(5)}});
    EXPECT_EQ(sorted({number, text, dict}, "DWnb"), QStringList({"dated", "text", "number"}));
}

// The files are given as 2 and 1, so sorting by their numbers would turn them round. An unlisted
// code is no error, as sorted checks, and leaves the list alone.
TEST_F(SortedFiles, AnUnlistedCodeKeepsTheGivenOrder)
{
    const QString b = drawing("b", {{KRVDraughtingNumberKey, "2"}});
    const QString a = drawing("a", {{KRVDraughtingNumberKey, "1"}});
    EXPECT_EQ(sorted({b, a}, "XXXX"), QStringList({"b", "a"}));
}

TEST_F(SortedFiles, PathsAndURLsAreAnsweredAsGivenAndNothingIsWritten)
{
    const QString b = drawing("b", {{KRVDraughtingNumberKey, "2"}});
    const QString a = drawing("a", {{KRVDraughtingNumberKey, "1"}});
    QFile bFile(b);
    ASSERT_TRUE(bFile.open(QIODevice::ReadOnly));
    // Kept to show after the command that sorting has only read the file.
    const QByteArray bBytes = bFile.readAll();
    bFile.close();
    const D answer =
        s.run(QStringLiteral("sortedFiles"), D::list({D::text(b), fileURL(a)}),
              {{QStringLiteral("compareData"), D::enumerated(KRVMakeFourCharCode("DWnb"))}});
    // The path given as text comes back as text and the URL as a URL; only their places have
    // changed.
    EXPECT_EQ(answer, D::list({fileURL(a), D::text(b)}));
    ASSERT_TRUE(bFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(bFile.readAll(), bBytes);

    // The code may also come as its number.
    EXPECT_EQ(
        s.run(QStringLiteral("sortedFiles"), D::list({D::text(b), D::text(a)}),
              {{QStringLiteral("compareData"), D::integer(qint32(KRVMakeFourCharCode("DWnb")))}}),
        D::list({D::text(a), D::text(b)}));
    // Without files or a code there is nothing to answer, and the error says which is missing.
    EXPECT_TRUE(s.run(QStringLiteral("sortedFiles"), D::list({D::text(a)})).isNull());
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorParameterMissing);
    EXPECT_TRUE(s.errorText.startsWith(QStringLiteral("sortedFiles needs compareData: ")))
        << s.errorText.toStdString();
    EXPECT_TRUE(s.run(QStringLiteral("sortedFiles"), {},
                      {{QStringLiteral("compareData"), D::enumerated(KRVMakeFourCharCode("DWnb"))}})
                    .isNull());
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorParameterMissing);
}

// Negative means that the first file goes first. Swapping the files turns the sign, and a file
// without a value counts as the greater one, which is what sends it to the end of a sorted list.
TEST_F(SortedFiles, TheFileComparatorReadsBothFiles)
{
    const QString nine = drawing("nine", {{KRVDraughtingNumberKey, "B.9"}});
    const QString twelve = drawing("twelve", {{KRVDraughtingNumberKey, "B.12"}});
    EXPECT_LT(KRVCompareFilesByDocumentValue(nine, twelve, KRVDraughtingNumberKey), 0);
    EXPECT_GT(KRVCompareFilesByDocumentValue(twelve, nine, KRVDraughtingNumberKey), 0);
    EXPECT_LT(
        KRVCompareFilesByDocumentValue(nine, directory.filePath("missing"), KRVDraughtingNumberKey),
        0);
    // The value is returned as stored, with its letters; the trimming to 12 belongs to the
    // comparison.
    EXPECT_EQ(KRVDocumentValueFromFile(twelve, KRVDraughtingNumberKey), QVariant("B.12"));
}

TEST(TextCommands, TextsBecomeRecordsAndListsOrAnswerNotCorrect)
{
    ScriptRunner s;
    struct Row {
        const char* name;
        const char* command;
        QString text;
        std::optional<D> answer; // none: error -10009
    } rows[] = {
        {"a record", "recordFromText", "{pJnm = Bridge; aThr = Tanaka;}",
         D::record({{KRVMakeFourCharCode("aThr"), D::text("Tanaka")},
                    {KRVMakeFourCharCode("pJnm"), D::text("Bridge")}})},
        {"an XML record", "recordFromText",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>pJnm</key>"
         "<string>Bridge</string></dict></plist>",
         D::record({{KRVMakeFourCharCode("pJnm"), D::text("Bridge")}})},
        {"a list", "listFromText", "(a, (b, c))",
         D::list({D::text("a"), D::list({D::text("b"), D::text("c")})})},
        {"a record with a syntax error", "recordFromText", "{pJnm = Bridge", std::nullopt},
        {"a list with a syntax error", "listFromText", "(a, b", std::nullopt},
        {"an empty text", "listFromText", "", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const D answer = s.run(QString::fromLatin1(row.command), D::text(row.text));
        if (row.answer) {
            EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
            EXPECT_EQ(answer, *row.answer);
        } else {
            // Broken syntax and an empty text share this error. It stays apart from a text that
            // was not given at all and from a readable text whose keys fit no record.
            EXPECT_EQ(s.errorNumber, -10009);
            EXPECT_TRUE(answer.isNull());
        }
    }
    EXPECT_TRUE(s.run(QStringLiteral("recordFromText")).isNull());
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorParameterMissing);
    // A dictionary whose key no record keyword names has no record to answer.
    EXPECT_TRUE(
        s.run(QStringLiteral("recordFromText"), D::text("{\"no key here\" = 1;}")).isNull());
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCoercionFailed);
}

// The record holds four-character codes while forKey takes key names, so the command has to
// translate: contract__name finds pJnm, fileAuthor finds aThr and document_date_2 finds dAt2. A
// key that the record does not hold answers null without an error.
TEST(TextCommands, ARecordAnswersTheValueOfAnyKeyItHolds)
{
    ScriptRunner s;
    const QDateTime date(QDate(2021, 5, 6), QTime(7, 8, 9), Qt::UTC);
    const D record = D::record({{KRVMakeFourCharCode("aThr"), D::text("Tanaka")},
                                {KRVMakeFourCharCode("pJnm"), D::text("Bridge")},
                                {KRVMakeFourCharCode("dAt2"), KRVScriptingDateDescriptor(date)}});
    struct Row {
        const char* key;
        D answer;
    } rows[] = {
        {"contract__name", D::text("Bridge")},
        {"fileAuthor", D::text("Tanaka")},
        {"document_date_2", KRVScriptingDateDescriptor(date)},
        {"fileOrganization", D()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(s.run(QStringLiteral("valueOfRecord"), record,
                        {{QStringLiteral("forKey"), D::text(row.key)}}),
                  row.answer);
        EXPECT_EQ(s.errorNumber, 0);
    }
}

} // namespace
