#include "AnnotationTestSupport.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/UserDefaults.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <map>

using annotationtest::LetterInSection;

namespace {

const QString showKeyDefault = QStringLiteral("showKeyWhenEntryIsBlank");

// A letter in a document whose values the test sets; the user default is put back
// afterwards.
struct DocumentValues : LetterInSection {
    QVariantMap values;

    explicit DocumentValues(const QString& line) : LetterInSection(line)
    {
        pf::UserDefaults::standardUserDefaults().setBool(false, showKeyDefault);
    }
    ~DocumentValues()
    {
        pf::UserDefaults::standardUserDefaults().removeObjectForKey(showKeyDefault);
    }

    void set(const QString& key, const QVariant& value)
    {
        values.insert(key, value);
        document->setDocumentValuesDic(values);
    }
    // The third dated value, shown in style 2 (yy/m/d).
    void setThirdDate(const QDateTime& date)
    {
        set(KRVDocumentDatedValueKey(3),
            QVariantMap{{KRVDatedValueDateKey, date}, {KRVDatedValueStyleKey, 2}});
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
        {"a dated value in its style", QStringLiteral("$$Date_3"), QStringLiteral("26/12/13")},
        {"a placeholder the document does not know", QStringLiteral("$$Nothing"), QString()},
        {"a plain line", QStringLiteral("$Org"), QStringLiteral("$Org")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DocumentValues values(row.line);
        values.set(KRVFileOrganizationKey, QStringLiteral("Tralm Works"));
        values.set(KRVDraughtingNumberKey, 12);
        values.setThirdDate(QDateTime(QDate(2026, 12, 13), QTime(9, 0), QTimeZone::utc()));
        EXPECT_EQ(values.letter->reference(), row.shown);
    }
}

TEST(LetterPlaceholder, DateNearTheEpochCountsAsBlank)
{
    DocumentValues values(QStringLiteral("$$Date_3"));
    values.setThirdDate(QDateTime(QDate(1970, 1, 1), QTime(5, 0), QTimeZone::utc()));
    EXPECT_EQ(values.letter->reference(), QString());
    values.setThirdDate(QDateTime(QDate(1970, 1, 2), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(values.letter->reference(), QStringLiteral("70/1/2"));
}

TEST(LetterPlaceholder, BlankValueShowsTheKeyOnlyWhenAskedAfterTheRefresh)
{
    DocumentValues values(QStringLiteral("$$Org"));
    values.set(KRVFileOrganizationKey, QString());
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

// Regression: only the letters standing on a sheet were measured again when the document's
// values changed, and only when the editor asked; one in a group or a placed part item kept the
// old value's size, and so did the shape holding it.
TEST(LetterPlaceholder, ANewValueIsMeasuredWhereverTheLetterStands)
{
    const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const struct {
        const char* name;
        // The shape of the sheet that holds the letter.
        std::function<std::shared_ptr<KRVShape>(DocumentValues&)> holder;
    } rows[] = {
        {"on the sheet", [](DocumentValues& values) { return values.letter; }},
        {"in a group in a group",
         [](DocumentValues& values) {
             auto inner = std::make_shared<KRVGroup>();
             inner->addChild(values.letter);
             auto outer = std::make_shared<KRVGroup>();
             outer->addChild(inner);
             return outer;
         }},
        {"in a part item a part places",
         [](DocumentValues& values) {
             auto parts = KRVPartItemManager::make();
             parts->setGeneral(values.general);
             values.general->setManager(parts);
             auto item = std::make_shared<KRVPartItem>();
             item->setManager(parts);
             parts->addPartItem(item);
             values.letter->setIsChild(true);
             item->addShape(values.letter);
             auto part = std::make_shared<KRVPart>();
             part->setPartItem(item);
             return part;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DocumentValues values(QStringLiteral("$$Org"));
        // A letter of a part item finds its document as the current one.
        KRVDocumentController::sharedDocumentController().setCreatingDocument(values.document);
        const std::shared_ptr<KRVShape> holder = row.holder(values);
        holder->setLayerItem(values.addLayers({QStringLiteral("notes")}).front());
        holder->setSectionItem(values.section);
        holder->makeRealBounds();
        values.section->addShapes({holder});
        values.set(KRVFileOrganizationKey, QStringLiteral("A"));
        const double narrow = values.letter->realBounds().size.width;
        ASSERT_GT(narrow, 0);

        values.set(KRVFileOrganizationKey, longName);
        EXPECT_EQ(values.letter->reference(), longName);
        EXPECT_GT(values.letter->realBounds().size.width, 10 * narrow);
        EXPECT_DOUBLE_EQ(holder->realBounds().size.width, values.letter->realBounds().size.width);
        KRVDocumentController::sharedDocumentController().setCreatingDocument(nullptr);
    }
}

TEST(LetterPlaceholder, LetterOutsideASectionAsksTheCurrentDocument)
{
    {
        KRVLetter loose;
        loose.setLine(QStringLiteral("$$Org"));
        EXPECT_EQ(loose.reference(), QStringLiteral("$$Org")) << "no document: the line";
    }
    DocumentValues values(QStringLiteral("$$Org"));
    values.set(KRVFileOrganizationKey, QStringLiteral("Tralm Works"));
    KRVDocumentController& documents = KRVDocumentController::sharedDocumentController();
    documents.setCreatingDocument(values.document);
    KRVLetter loose;
    loose.setLine(QStringLiteral("$$Org"));
    EXPECT_EQ(loose.reference(), QStringLiteral("Tralm Works"));
    documents.setCreatingDocument(nullptr);
}
