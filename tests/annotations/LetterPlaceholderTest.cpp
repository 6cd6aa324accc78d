#include "AnnotationTestSupport.h"

#include "annotations/KRVDocumentValueLookup.h"
#include "platform/UserDefaults.h"
#include "resources/KRVSectionManager.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <map>

using annotationtest::LetterInSection;

namespace {

const QString showKeyDefault = QStringLiteral("showKeyWhenEntryIsBlank");

// The values of one test document, answered through the lookup letters use: placeholders map
// to texts, dated keys to dates. The lookup and the user default are put back afterwards.
struct DocumentValues : LetterInSection {
    std::map<QString, QString> texts;
    std::map<QString, QDateTime> dates;

    explicit DocumentValues(const QString& line) : LetterInSection(line)
    {
        KRVInstallDocumentValueLookup(
            {[this](const KRVDocument& asked,
                    const QString& placeholder) -> std::optional<QString> {
                 if (&asked != document.get())
                     return std::nullopt;
                 const auto found = texts.find(placeholder);
                 return found == texts.end() ? std::nullopt : std::optional(found->second);
             },
             [this](const KRVDocument& asked, const QString& key) -> std::optional<QDateTime> {
                 const auto found = dates.find(key);
                 if (&asked != document.get() || found == dates.end())
                     return std::nullopt;
                 return found->second;
             }});
        pf::UserDefaults::standardUserDefaults().setBool(false, showKeyDefault);
    }
    ~DocumentValues()
    {
        KRVInstallDocumentValueLookup({});
        pf::UserDefaults::standardUserDefaults().removeObjectForKey(showKeyDefault);
    }
};

} // namespace

TEST(LetterPlaceholder, ShowsTheDocumentsValue)
{
    struct Row {
        const char* name;
        QString line;
        QString shown;
    };
    const Row rows[] = {
        {"organization", QStringLiteral("$$Org"), QStringLiteral("Tralm Works")},
        {"a number as its digits", QStringLiteral("$$D_Num"), QStringLiteral("12")},
        {"a dated value", QStringLiteral("$$Date_3"), QStringLiteral("2026-12-13")},
        {"a placeholder the document does not know", QStringLiteral("$$Nothing"), QString()},
        {"a plain line", QStringLiteral("$Org"), QStringLiteral("$Org")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DocumentValues values(row.line);
        values.texts[QStringLiteral("$$Org")] = QStringLiteral("Tralm Works");
        values.texts[QStringLiteral("$$D_Num")] = QStringLiteral("12");
        values.texts[QStringLiteral("$$Date_3")] = QStringLiteral("2026-12-13");
        values.dates[QStringLiteral("document_date_3")] =
            QDateTime(QDate(2026, 12, 13), QTime(9, 0), QTimeZone::utc());
        EXPECT_EQ(values.letter->reference(), row.shown);
    }
}

TEST(LetterPlaceholder, DateNearTheEpochCountsAsBlank)
{
    DocumentValues values(QStringLiteral("$$Date_3"));
    values.texts[QStringLiteral("$$Date_3")] = QStringLiteral("1970-01-01");
    values.dates[QStringLiteral("document_date_3")] =
        QDateTime(QDate(1970, 1, 1), QTime(5, 0), QTimeZone::utc());
    EXPECT_EQ(values.letter->reference(), QString());
    values.dates[QStringLiteral("document_date_3")] =
        QDateTime(QDate(1970, 1, 1), QTime(10, 0), QTimeZone::utc());
    EXPECT_EQ(values.letter->reference(), QStringLiteral("1970-01-01"));
}

TEST(LetterPlaceholder, BlankValueShowsTheKeyOnlyWhenAskedAfterTheRefresh)
{
    DocumentValues values(QStringLiteral("$$Org"));
    values.texts[QStringLiteral("$$Org")] = QString();
    values.letter->clearCacheStringSize();
    values.letter->clearCacheStringRect();
    values.letter->makeRealBounds();
    EXPECT_EQ(values.letter->reference(), QString());
    EXPECT_EQ(values.letter->realBounds().size.width, 0.0);
    values.letter->setLayerItem(values.addLayers({QStringLiteral("notes")}).front());
    values.section->addShapes({values.letter});
    ASSERT_EQ(values.section->shapes().size(), 1u);

    pf::UserDefaults::standardUserDefaults().setBool(true, showKeyDefault);
    EXPECT_EQ(values.letter->reference(), QStringLiteral("$$Org"));
    EXPECT_EQ(values.letter->realBounds().size.width, 0.0) << "measured before the refresh";
    values.sections->refreshRefernceLetter();
    EXPECT_GT(values.letter->realBounds().size.width, 0.0);

    pf::UserDefaults::standardUserDefaults().setBool(false, showKeyDefault);
    values.sections->refreshRefernceLetter();
    EXPECT_EQ(values.letter->realBounds().size.width, 0.0);
}

TEST(LetterPlaceholder, LetterOutsideASectionAsksTheCurrentDocument)
{
    {
        KRVLetter loose;
        loose.setLine(QStringLiteral("$$Org"));
        EXPECT_EQ(loose.reference(), QStringLiteral("$$Org")) << "no document: the line";
    }
    DocumentValues values(QStringLiteral("$$Org"));
    values.texts[QStringLiteral("$$Org")] = QStringLiteral("Tralm Works");
    KRVLetter loose;
    loose.setLine(QStringLiteral("$$Org"));
    EXPECT_EQ(loose.reference(), QStringLiteral("Tralm Works"));
}
