/*
 * Checks how a document's dictionary of values is loaded, kept and turned into text. A stored
 * dictionary goes through documentValueUnarchivedFromDictionary, which puts in the user's
 * defaults, missing dates and an editable memo, and reports trouble through its error string. A
 * document given such values answers placeholders such as $$Org with text or with nothing, and
 * works out the document date from separate year, month and day values. Several cases hand the
 * document a dictionary directly, without the loading step.
 */
#include "app/KRVDocument.h"

#include "app/KRVDocumentValueKeys.h"
#include "platform/TextStorage.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

namespace {

QVariantMap datedValue(const QDateTime& date, const QVariant& style)
{
    return {{KRVDatedValueDateKey, date}, {KRVDatedValueStyleKey, style}};
}

// A document holding the values.
std::shared_ptr<KRVDocument> documentWith(const QVariantMap& values)
{
    auto document = std::make_shared<KRVDocument>();
    document->setDocumentValuesDic(values);
    return document;
}

TEST(DocumentValues, PlaceholdersShowNumbersInDecimalAndTextAsItIs)
{
    // Dated values 2 and 3 share this date and differ only in style, so the missing text for
    // $$Date_2 comes from style 7 and not from the date.
    const QDateTime dec5(QDate(2014, 12, 5), QTime(9, 0));
    const auto document = documentWith({
        {KRVDraughtingNumberKey, 12},
        {KRVDraughtingNumberTotalKey, QStringLiteral("12 of them")},
        {KRVDrawingScaleKey, -50.7},
        {KRVFileOrganizationKey, QStringLiteral("Ishikawa Works")},
        {KRVContractNameKey, QStringLiteral("the project")},
        {KRVContractPurposeKey, QStringLiteral("the purpose")},
        {KRVDocumentKeywordKey(5), QStringLiteral("fifth")},
        {KRVDocumentDatedValueKey(3), datedValue(dec5, 3)},
        {KRVDocumentDatedValueKey(2), datedValue(dec5, 7)},
    });
    struct Row {
        const char* placeholder;
        std::optional<QString> text;
    };
    const Row rows[] = {
        {"$$D_Num", QStringLiteral("12")},
        {"$$D_Total_Num", QStringLiteral("12 of them")},
        {"$$D_Scale", QStringLiteral("-50")},
        {"$$Org", QStringLiteral("Ishikawa Works")},
        {"$$P_Name", QStringLiteral("the project")},
        {"$$C_Title", QStringLiteral("the purpose")},
        {"$$Keyword_5", QStringLiteral("fifth")},
        {"$$Date_3", QString::fromUtf8("2014年12月5日")},
        {"$$Date_2", std::nullopt}, // a style without text
        {"$$Date_1", std::nullopt}, // no such dated value
        {"$$Date", std::nullopt},   // the document date is not a placeholder
        {"$$Date_6", std::nullopt},
        {"$$Author", std::nullopt}, // no value
        {"$$Nothing", std::nullopt},
        {"D_Num", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.placeholder);
        // Numbers lose their fraction toward zero: -50.7 shows as -50, where rounding would give
        // -51. Text under a number's key is not parsed, so "12 of them" stays whole.
        EXPECT_EQ(document->documentValueForKey(QString::fromUtf8(row.placeholder)), row.text);
    }
    EXPECT_FALSE(std::make_shared<KRVDocument>()->documentValueForKey(QStringLiteral("$$D_Num")))
        << "a document without values shows nothing";
}

TEST(DocumentValues, TheTableHasTwentyFivePlaceholdersEachForOneKey)
{
    const auto& table = KRVDocument::documentValuePlaceholders();
    ASSERT_EQ(table.size(), 25u);
    EXPECT_EQ(table.front(), std::make_pair(QStringLiteral("$$Org"), KRVFileOrganizationKey));
    EXPECT_EQ(table.back(),
              std::make_pair(QStringLiteral("$$Date_5"), QStringLiteral("document_date_5")));
    // A set drops repeats, so 25 entries here as in the table mean that no placeholder is listed
    // twice.
    QSet<QString> placeholders;
    for (const auto& [placeholder, key] : table)
        placeholders.insert(placeholder);
    EXPECT_EQ(placeholders.size(), 25);
}

TEST(DocumentValues, StoredNoneStandsForTheUsersDefault)
{
    // Author and organization get different names, so that a default read from the wrong key would
    // show.
    pf::UserDefaults::standardUserDefaults().registerDefaults(
        {{KRVAuthorNameForSXFDefaultKey, QStringLiteral("Sato Hanako")},
         {KRVOrganizationForSXFDefaultKey, QStringLiteral("Sato Design")}});
    struct Row {
        const char* name;
        // An invalid variant stands for a key that is not stored; the loop then leaves it out of
        // the dictionary.
        QVariant stored;
        QVariant loaded;
    };
    const Row rows[] = {
        {"none", QStringLiteral("none"), QStringLiteral("Sato Hanako")},
        {"empty stays empty", QStringLiteral(""), QStringLiteral("")},
        {"a name stays", QStringLiteral("Kato"), QStringLiteral("Kato")},
        {"missing stays missing", QVariant(), QVariant()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVariantMap stored;
        if (row.stored.isValid()) {
            stored.insert(KRVFileAuthorKey, row.stored);
            stored.insert(KRVFileOrganizationKey, row.stored);
        }
        QString error;
        const QVariantMap values =
            KRVDocument::documentValueUnarchivedFromDictionary(stored, error);
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(values.value(KRVFileAuthorKey), row.loaded);
        // A lookup gives an invalid variant both for a missing key and for one stored without a
        // value, so presence is checked separately.
        EXPECT_EQ(values.contains(KRVFileAuthorKey), row.stored.isValid());
        if (row.stored == QStringLiteral("none")) {
            EXPECT_EQ(values.value(KRVFileOrganizationKey), QStringLiteral("Sato Design"));
        }
    }
}

TEST(DocumentValues, DatedValuesAreAddedOnlyWhenTheFirstIsMissing)
{
    QString error;
    const QDateTime before = QDateTime::currentDateTime();
    const QVariantMap fresh = KRVDocument::documentValueUnarchivedFromDictionary({}, error);
    // With nothing stored, all five dated values are made with style 1 and the time of loading,
    // which must lie between the moment taken before the call and now.
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap dated = fresh.value(KRVDocumentDatedValueKey(i)).toMap();
        EXPECT_EQ(dated.value(KRVDatedValueStyleKey).toInt(), 1);
        const QDateTime date = dated.value(KRVDatedValueDateKey).toDateTime();
        EXPECT_GE(date, before);
        EXPECT_LE(date, QDateTime::currentDateTime());
    }

    // The first dated value is present, so missing ones are not filled in and $$Date_4 has no
    // text. Style 2 writes 3 February 2001 as 01/2/3, with a two-digit year and no leading zeros.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5));
    const QVariantMap stored{{KRVDocumentDatedValueKey(1), datedValue(old, 2)},
                             {KRVDocumentDatedValueKey(2), datedValue(old, 3)}};
    const auto document =
        documentWith(KRVDocument::documentValueUnarchivedFromDictionary(stored, error));
    EXPECT_EQ(document->documentValueForKey(QStringLiteral("$$Date_1")), QStringLiteral("01/2/3"));
    EXPECT_FALSE(document->documentValueForKey(QStringLiteral("$$Date_4")));
}

TEST(DocumentValues, MemoBecomesAnEditableTextAndABrokenOneIsReported)
{
    pf::TextAttributes bold;
    bold.fontName = QStringLiteral("Osaka-Bold");
    bold.fontSize = 18;
    pf::TextStorage memo(QStringLiteral("Check the doors"));
    // Covers characters 10 to 14, the word "doors", so the memo has two runs of attributes to
    // keep.
    memo.setAttributes(bold, 10, 5);

    struct Row {
        const char* name;
        QVariant stored;
        QString text;
        bool reported;
    };
    // Empty data counts as an empty memo, while garbage and a number are reported. Either way
    // loading goes on and gives an empty text that can be edited.
    const Row rows[] = {
        {"archived memo", memo.plainArchivedData(), memo.string(), false},
        {"missing memo", QVariant(), QString(), false},
        {"empty data", QByteArray(), QString(), false},
        {"data that is no memo", QByteArray("garbage"), QString(), true},
        {"a number", 5, QString(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVariantMap stored;
        if (row.stored.isValid())
            stored.insert(KRVDocumentMemoKey, row.stored);
        QString error;
        const QVariantMap values =
            KRVDocument::documentValueUnarchivedFromDictionary(stored, error);
        const std::shared_ptr<pf::TextStorage> loaded = KRVDocument::memoOf(values);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->string(), row.text);
        EXPECT_EQ(!error.isEmpty(), row.reported) << error.toStdString();
    }
    QString error;
    const QVariantMap values = KRVDocument::documentValueUnarchivedFromDictionary(
        {{KRVDocumentMemoKey, memo.plainArchivedData()}}, error);
    EXPECT_EQ(*KRVDocument::memoOf(values), memo) << "fonts and sizes read back too";
}

TEST(DocumentValues, DocumentDateIsKeptUntilCleared)
{
    // Year, month and day may be text, a whole number or a floating one. Style 4 counts in
    // Japanese eras: Heisei 1 is 1989, so 2014 is 2014 - 1988 = 26.
    const auto document = documentWith({{KRVDateStyleKey, 4},
                                        {KRVDateYearKey, QStringLiteral("2014")},
                                        {KRVDateMonthKey, 12},
                                        {KRVDateDayKey, 5.0}});
    EXPECT_EQ(document->dateOfDocument(), QString::fromUtf8("平成26年12月5日"));

    QVariantMap values = *document->documentValuesDic();
    values.insert(KRVDateYearKey, 2019);
    values.insert(KRVDateMonthKey, 5);
    values.insert(KRVDateDayKey, 1);
    document->setDocumentValuesDic(values);
    EXPECT_EQ(document->dateOfDocument(), QString::fromUtf8("平成26年12月5日"));

    // The first reading was kept, so new values alone did not change it. Clearing it makes the
    // next reading use the current values: 1 May 2019 is the first day of Reiwa, hence year 1.
    document->setDateOfDocument(std::nullopt);
    EXPECT_EQ(document->dateOfDocument(), QString::fromUtf8("令和1年5月1日"));
}

TEST(DocumentValues, DocumentDateOfMissingValuesIsThatOfYearMonthAndDayZero)
{
    // Zeros roll back instead of failing. Month 0 of year 0 is December of the year before, and
    // its day 0 is the last day of November, the 30th. Year 0 is 1 BC, so the year before is 2 BC,
    // written 02.
    EXPECT_EQ(std::make_shared<KRVDocument>()->dateOfDocument(), QStringLiteral("11/30/02"));
}

TEST(DocumentValues, FileSettersMakeTheValuesWhenThereAreNone)
{
    const auto document = std::make_shared<KRVDocument>();
    EXPECT_FALSE(document->fileAuthor());
    document->setFileVersion(QStringLiteral("3.1"));
    ASSERT_TRUE(document->documentValuesDic());
    EXPECT_EQ(document->fileVersion(), QStringLiteral("3.1"));
    // Making the dictionary for the version adds no author: a missing value stays missing.
    EXPECT_FALSE(document->fileAuthor());
    document->setFileAuthor(QStringLiteral("Kato"));
    document->setFileOrganization(QStringLiteral("Works"));
    document->setFileTranslatorName(QStringLiteral("converter"));
    EXPECT_EQ(document->documentValueForKey(QStringLiteral("$$Author")), QStringLiteral("Kato"));
    EXPECT_EQ(document->documentValueForKey(QStringLiteral("$$Org")), QStringLiteral("Works"));
    EXPECT_EQ(document->fileTranslatorName(), QStringLiteral("converter"));
    // None of the four setters leaves an undo step.
    EXPECT_FALSE(document->undoManager()->canUndo());
}

} // namespace
