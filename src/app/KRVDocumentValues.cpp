#include "app/KRVDocument.h"

#include "app/KRVDateTranslator.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/NumberText.h"
#include "platform/PlistNumberKinds.h"
#include "platform/TextStorage.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionManager.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace {

const QString datePlaceholderPrefix = QStringLiteral("$$Date");
const QString storedNoneText = QStringLiteral("none");

// A document value as a whole number, as the values are read wherever they stand for
// numbers: numbers truncated, text read by its leading digits, anything else 0.
long documentIntegerValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return pf::integerValue(value.toString());
    if (pf::isPlistReal(value)) {
        const double real = value.toDouble();
        if (std::isnan(real))
            return 0;
        if (real >= double(std::numeric_limits<long>::max()))
            return std::numeric_limits<long>::max();
        if (real <= double(std::numeric_limits<long>::min()))
            return std::numeric_limits<long>::min();
        return long(real);
    }
    if (pf::isPlistNumber(value))
        return long(value.toLongLong());
    return 0;
}

const QHash<QString, QString>& placeholderKeys()
{
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> map;
        for (const auto& [placeholder, key] : KRVDocument::documentValuePlaceholders())
            map.insert(placeholder, key);
        return map;
    }();
    return keys;
}

void replaceStoredNone(QVariantMap& values, const QString& key, const QString& defaultKey)
{
    const auto it = values.find(key);
    if (it != values.end() && it->typeId() == QMetaType::QString &&
        it->toString() == storedNoneText)
        *it = pf::UserDefaults::standardUserDefaults().stringForKey(defaultKey);
}

std::shared_ptr<pf::TextStorage> memoFromStored(const QVariant& stored, QString& error)
{
    if (const auto object = pf::objectFromVariant<pf::TextStorage>(stored))
        return std::make_shared<pf::TextStorage>(*object);
    if (!stored.isValid() ||
        (stored.typeId() == QMetaType::QByteArray && stored.toByteArray().isEmpty()))
        return std::make_shared<pf::TextStorage>();
    if (stored.typeId() != QMetaType::QByteArray) {
        error = QStringLiteral("The memo is not stored as data.");
        return std::make_shared<pf::TextStorage>();
    }
    QString readError;
    std::optional<pf::TextStorage> memo =
        pf::TextStorage::fromPlainArchivedData(stored.toByteArray(), readError);
    if (!memo) {
        error = QStringLiteral("The memo cannot be read: %1").arg(readError);
        return std::make_shared<pf::TextStorage>();
    }
    return std::make_shared<pf::TextStorage>(std::move(*memo));
}

} // namespace

const std::vector<std::pair<QString, QString>>& KRVDocument::documentValuePlaceholders()
{
    static const std::vector<std::pair<QString, QString>> placeholders = [] {
        std::vector<std::pair<QString, QString>> table{
            {QStringLiteral("$$Org"), KRVFileOrganizationKey},
            {QStringLiteral("$$Author"), KRVFileAuthorKey},
            {QStringLiteral("$$C_Title"), KRVContractPurposeKey},
            {QStringLiteral("$$P_Name"), KRVContractNameKey},
            {QStringLiteral("$$C_Type"), KRVContractTypeKey},
            {QStringLiteral("$$D_Name"), KRVDraughtingTitleKey},
            {QStringLiteral("$$D_Num"), KRVDraughtingNumberKey},
            {QStringLiteral("$$D_Total_Num"), KRVDraughtingNumberTotalKey},
            {QStringLiteral("$$D_Type"), KRVDrawingTypeKey},
            {QStringLiteral("$$D_Scale"), KRVDrawingScaleKey},
            {QStringLiteral("$$D_Year"), KRVDateYearKey},
            {QStringLiteral("$$D_Month"), KRVDateMonthKey},
            {QStringLiteral("$$D_Day"), KRVDateDayKey},
            {QStringLiteral("$$C_OrdererOrg"), KRVOrdererOrganizationKey},
            {QStringLiteral("$$C_ReciverOrg"), KRVReceiverOrganizationKey},
        };
        for (int i = 1; i <= KRVDocumentKeywordCount; ++i)
            table.emplace_back(QStringLiteral("$$Keyword_%1").arg(i), KRVDocumentKeywordKey(i));
        for (int i = 1; i <= KRVDocumentDatedValueCount; ++i)
            table.emplace_back(QStringLiteral("$$Date_%1").arg(i), KRVDocumentDatedValueKey(i));
        return table;
    }();
    return placeholders;
}

void KRVDocument::setDocumentValuesDic(std::optional<QVariantMap> values)
{
    m_documentValuesDic = std::move(values);
    documentValuesDidChange();
}

void KRVDocument::documentValuesDidChange() const
{
    if (m_generalManager)
        if (const std::shared_ptr<KRVSectionManager> sections = m_generalManager->sectionManager())
            sections->refreshRefernceLetter();
}

QVariantMap KRVDocument::documentValueUnarchivedFromDictionary(const QVariantMap& stored,
                                                               QString& error)
{
    QVariantMap values = stored;
    replaceStoredNone(values, KRVFileAuthorKey, KRVAuthorNameForSXFDefaultKey);
    replaceStoredNone(values, KRVFileOrganizationKey, KRVOrganizationForSXFDefaultKey);
    values.insert(KRVDocumentMemoKey,
                  pf::objectVariant(memoFromStored(values.value(KRVDocumentMemoKey), error)));
    if (!values.contains(KRVDocumentDatedValueKey(1)))
        addNewDatesToDocumentDic(values);
    return values;
}

void KRVDocument::addNewDatesToDocumentDic(QVariantMap& values)
{
    for (int i = 1; i <= KRVDocumentDatedValueCount; ++i) {
        values.insert(KRVDocumentDatedValueKey(i),
                      QVariantMap{{KRVDatedValueDateKey, QDateTime::currentDateTime()},
                                  {KRVDatedValueStyleKey, qint64(1)}});
    }
}

std::shared_ptr<pf::TextStorage> KRVDocument::memoOf(const QVariantMap& values)
{
    return pf::objectFromVariant<pf::TextStorage>(values.value(KRVDocumentMemoKey));
}

std::optional<QString> KRVDocument::documentValueForKey(const QString& placeholder) const
{
    const auto key = placeholderKeys().constFind(placeholder);
    if (key == placeholderKeys().constEnd() || !m_documentValuesDic)
        return std::nullopt;
    const QVariant value = m_documentValuesDic->value(*key);
    if (placeholder.startsWith(datePlaceholderPrefix)) {
        if (value.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap dated = value.toMap();
        const long style = documentIntegerValue(dated.value(KRVDatedValueStyleKey));
        if (style < 0)
            return std::nullopt;
        return KRVDateTranslator::dateStringWithStyle(
            (unsigned long)style, dated.value(KRVDatedValueDateKey).toDateTime());
    }
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (pf::isPlistNumber(value))
        return QString::number(documentIntegerValue(value));
    return std::nullopt;
}

std::optional<QDateTime> KRVDocument::dateOfDatedValue(const QString& key) const
{
    const QVariant value = m_documentValuesDic ? m_documentValuesDic->value(key) : QVariant();
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant date = value.toMap().value(KRVDatedValueDateKey);
    if (date.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return date.toDateTime();
}

std::optional<QString> KRVDocument::dateOfDocument()
{
    if (m_dateOfDocument)
        return m_dateOfDocument;
    const QVariantMap values = m_documentValuesDic.value_or(QVariantMap());
    const long style = documentIntegerValue(values.value(KRVDateStyleKey));
    const long year = documentIntegerValue(values.value(KRVDateYearKey));
    const long month = documentIntegerValue(values.value(KRVDateMonthKey));
    const long day = documentIntegerValue(values.value(KRVDateDayKey));
    if (style < 0)
        return std::nullopt;
    const QDateTime date = KRVDateTranslator::dateFromComponents(year, month, day);
    setDateOfDocument(KRVDateTranslator::dateStringWithStyle((unsigned long)style, date));
    return m_dateOfDocument;
}

std::optional<QString> KRVDocument::stringValue(const QString& key) const
{
    if (!m_documentValuesDic || !m_documentValuesDic->contains(key))
        return std::nullopt;
    return m_documentValuesDic->value(key).toString();
}

void KRVDocument::setStringValue(const QString& key, const QString& value)
{
    if (!m_documentValuesDic)
        m_documentValuesDic.emplace();
    m_documentValuesDic->insert(key, value);
    documentValuesDidChange();
}

std::optional<QString> KRVDocument::fileAuthor() const
{
    return stringValue(KRVFileAuthorKey);
}

void KRVDocument::setFileAuthor(const QString& author)
{
    setStringValue(KRVFileAuthorKey, author);
}

std::optional<QString> KRVDocument::fileOrganization() const
{
    return stringValue(KRVFileOrganizationKey);
}

void KRVDocument::setFileOrganization(const QString& organization)
{
    setStringValue(KRVFileOrganizationKey, organization);
}

std::optional<QString> KRVDocument::fileTranslatorName() const
{
    return stringValue(KRVFileTranslatorNameKey);
}

void KRVDocument::setFileTranslatorName(const QString& name)
{
    setStringValue(KRVFileTranslatorNameKey, name);
}

std::optional<QString> KRVDocument::fileVersion() const
{
    return stringValue(KRVFileVersionKey);
}

void KRVDocument::setFileVersion(const QString& version)
{
    setStringValue(KRVFileVersionKey, version);
}
