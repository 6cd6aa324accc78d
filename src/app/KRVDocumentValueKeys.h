#pragma once

#include <QString>
#include <QStringList>

// The keys of a document's values, spelled as stored files and scripts spell them
// ("calender", "resiver" included).
inline const QString KRVFileAuthorKey = QStringLiteral("fileAuthor");
inline const QString KRVFileOrganizationKey = QStringLiteral("fileOrganization");
inline const QString KRVFileTranslatorNameKey = QStringLiteral("fileTranslatorName");
inline const QString KRVFileVersionKey = QStringLiteral("fileVersion");
inline const QString KRVApplicationVersionKey = QStringLiteral("applicationVersion");
inline const QString KRVContractNameKey = QStringLiteral("contract__name");
inline const QString KRVContractPurposeKey = QStringLiteral("contract__purpose");
inline const QString KRVContractTypeKey = QStringLiteral("contract_type__description");
inline const QString KRVDraughtingTitleKey = QStringLiteral("draughting_title__contents");
inline const QString KRVDraughtingNumberKey = QStringLiteral("draughting_number");
inline const QString KRVDraughtingNumberTotalKey = QStringLiteral("draughting_number_total");
inline const QString KRVDrawingTypeKey = QStringLiteral("drawing_definition__drawing_type");
inline const QString KRVDrawingScaleKey =
    QStringLiteral("draughting_drawing_revision__intended__scale");
inline const QString KRVDateStyleKey = QStringLiteral("calender_date__style");
inline const QString KRVDateYearKey = QStringLiteral("calender_date__year_component");
inline const QString KRVDateMonthKey = QStringLiteral("calender_date__month_in_year_number");
inline const QString KRVDateDayKey = QStringLiteral("calender_date__day_in_month_in_year_number");
inline const QString KRVOrdererOrganizationKey = QStringLiteral("organization__name_order");
inline const QString KRVReceiverOrganizationKey = QStringLiteral("organization__name_resiver");
// "document_keyword_1" to "document_keyword_5".
inline QString KRVDocumentKeywordKey(int number)
{
    return QStringLiteral("document_keyword_%1").arg(number);
}
// Reserved for the scripting commands.
inline const QString KRVDocumentDateKey = QStringLiteral("document_date");
// "document_date_1" to "document_date_5": dictionaries of a date and a date style.
inline QString KRVDocumentDatedValueKey(int number)
{
    return QStringLiteral("document_date_%1").arg(number);
}
inline const QString KRVDatedValueDateKey = QStringLiteral("date");
inline const QString KRVDatedValueStyleKey = QStringLiteral("style");
inline const QString KRVDocumentMemoKey = QStringLiteral("document_memo");
inline constexpr int KRVDocumentKeywordCount = 5;
inline constexpr int KRVDocumentDatedValueCount = 5;

// The values held as integer numbers; scripts send them as texts.
inline const QStringList KRVIntegerDocumentValueKeys{
    KRVDraughtingNumberKey, KRVDraughtingNumberTotalKey, KRVDrawingScaleKey};

// The user defaults that a stored author or organization of "none" stands for.
inline const QString KRVAuthorNameForSXFDefaultKey = QStringLiteral("authorNameForSXF");
inline const QString KRVOrganizationForSXFDefaultKey = QStringLiteral("organizationForSXF");
