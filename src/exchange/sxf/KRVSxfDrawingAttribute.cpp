/*
 * Moves an SXF title block between its fixed record and the document's values by walking two
 * tables that pair a record field with a value key, so both directions use the same pairs. Writing
 * fills a zeroed record, gives none when every field stays empty or 0, and adds to the losses what
 * the document sets but the record cannot carry. Reading puts a value under every key of both
 * tables, empty ones included. The author and organization are compared with the header
 * separately, and their losses join the same count and name list.
 */
#include "exchange/sxf/KRVSxfDrawingAttribute.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentValueKeys.h"
#include "exchange/sxf/KRVSxfImportCodes.h"
#include "exchange/sxf/export/SXFExportFields.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "platform/NumberText.h"
#include "platform/PlistNumberKinds.h"
#include "platform/TextStorage.h"
#include "resources/KRVGeneralManager.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

using TextField = char[SXFTextFieldSize];

// The text fields in record order with the values they hold.
const std::pair<TextField Attribute_StructDF::*, const QString*> textFields[] = {
    {&Attribute_StructDF::p_name, &KRVContractNameKey},
    {&Attribute_StructDF::c_type, &KRVContractTypeKey},
    {&Attribute_StructDF::c_name, &KRVContractPurposeKey},
    {&Attribute_StructDF::d_name, &KRVDraughtingTitleKey},
    {&Attribute_StructDF::d_no, &KRVDraughtingNumberKey},
    {&Attribute_StructDF::d_type, &KRVDrawingTypeKey},
    {&Attribute_StructDF::d_scale, &KRVDrawingScaleKey},
    {&Attribute_StructDF::c_contractor, &KRVReceiverOrganizationKey},
    {&Attribute_StructDF::c_owner, &KRVOrdererOrganizationKey},
};

// The date's parts are int members, so they need a table apart from the texts. On writing, a part
// that is 0 counts as not given.
const std::pair<int Attribute_StructDF::*, const QString*> dateFields[] = {
    {&Attribute_StructDF::d_year, &KRVDateYearKey},
    {&Attribute_StructDF::d_month, &KRVDateMonthKey},
    {&Attribute_StructDF::d_day, &KRVDateDayKey},
};

// A value as the drawing shows it in a placeholder: a text as it is, a number in decimal.
QString textOfValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (pf::isPlistNumber(value))
        return QString::number(value.toLongLong());
    // Any other value, an unset one included, gives an empty text, which leaves the field empty
    // and so does not make the record given.
    return QString();
}

// A number as the date's parts are read wherever they stand for numbers: numbers truncated,
// text by its leading digits, anything else 0; kept within the record's field.
int integerOfValue(const QVariant& value)
{
    long number = 0;
    if (value.typeId() == QMetaType::QString)
        number = pf::integerValue(value.toString());
    else if (pf::isPlistReal(value) && std::isfinite(value.toDouble()))
        number = long(std::clamp(value.toDouble(), double(INT_MIN), double(INT_MAX)));
    else if (pf::isPlistNumber(value))
        number = long(std::clamp<qlonglong>(value.toLongLong(), INT_MIN, INT_MAX));
    // The branch for texts has no bound of its own, so the range of int is applied to its result
    // here.
    return int(std::clamp<long>(number, INT_MIN, INT_MAX));
}

// An empty text and the number 0 count as not set, so they are not reported as losses; a valid
// value of any other type counts as set.
bool isSet(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return !value.toString().isEmpty();
    if (pf::isPlistNumber(value))
        return value.toDouble() != 0;
    return value.isValid();
}

// A whole number written as one, and nothing else: "12" is 12, "12a" and " 12" stay texts.
QVariant valueOfText(const QString& text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Printing the number back keeps spellings a number would lose: "007" reads as 7, prints as
    // "7", differs from the text and so stays a text.
    if (ok && QString::number(number) == text)
        return number;
    return text;
}

// Adds to what earlier calls left. With "memo" already listed, the names "author" and
// "organization" raise the count by 2 and make the list "memo, author, organization".
void addUnkept(SXFExportLosses& losses, const QStringList& names)
{
    if (names.isEmpty())
        return;
    losses.documentValues += names.size();
    QStringList all;
    if (!losses.unkeptDocumentValues.isEmpty())
        all << losses.unkeptDocumentValues;
    losses.unkeptDocumentValues = (all + names).join(QStringLiteral(", "));
}

} // namespace

std::optional<Attribute_StructDF> SXFDrawingAttribute(const KRVGeneralManager& general,
                                                      SXFExportLosses& losses)
{
    const std::shared_ptr<KRVDocument> document = general.document();
    if (!document)
        return std::nullopt;
    const QVariantMap values = document->documentValuesDic().value_or(QVariantMap());
    Attribute_StructDF record{};
    bool given = false;
    for (const auto& [field, key] : textFields) {
        SXFCopyText(textOfValue(values.value(*key)), record.*field, losses);
        // The test looks at the copied field rather than at the value, so a value that leaves
        // nothing in the record does not make it given.
        given = given || (record.*field)[0] != '\0';
    }
    for (const auto& [field, key] : dateFields) {
        record.*field = integerOfValue(values.value(*key));
        given = given || record.*field != 0;
    }

    QStringList unkept;
    for (int i = 1; i <= KRVDocumentKeywordCount; ++i) {
        if (isSet(values.value(KRVDocumentKeywordKey(i))))
            unkept << QStringLiteral("keyword %1").arg(i);
    }
    if (isSet(values.value(KRVDraughtingNumberTotalKey)))
        unkept << QStringLiteral("number of drawings");
    if (const std::shared_ptr<pf::TextStorage> memo = KRVDocument::memoOf(values);
        memo && memo->length() > 0)
        unkept << QStringLiteral("memo");
    // Counted before the test below: a document that sets only keywords gives no record, yet its
    // keywords are still reported.
    addUnkept(losses, unkept);
    if (!given)
        return std::nullopt;
    return record;
}

void SXFCountUnkeptHeaderValues(const KRVGeneralManager& general, const sxf::Header& header,
                                SXFExportLosses& losses)
{
    const std::shared_ptr<KRVDocument> document = general.document();
    if (!document)
        return;
    QStringList unkept;
    // An absent or empty value loses nothing. Otherwise the comparison is exact, so a difference
    // in case or in a single space counts as unkept.
    const auto compare = [&](const std::optional<QString>& value, const std::string& written,
                             const char* name) {
        if (value && !value->isEmpty() && *value != QString::fromStdString(written))
            unkept << QString::fromLatin1(name);
    };
    compare(document->fileAuthor(), header.author, "author");
    compare(document->fileOrganization(), header.organization, "organization");
    addUnkept(losses, unkept);
}

void KRVSxfPutDrawingAttribute(const Attribute_StructDF& record, QVariantMap& values)
{
    for (const auto& [field, key] : textFields) {
        // Only keys listed as integer ones can become numbers; a text "12" under another key stays
        // a text.
        const QString text = KRVSxfTextOfField(record.*field);
        values.insert(*key, KRVIntegerDocumentValueKeys.contains(*key) ? valueOfText(text)
                                                                       : QVariant(text));
    }
    // A part the file leaves at 0 is stored as 0 and replaces what the values held under that key.
    for (const auto& [field, key] : dateFields)
        values.insert(*key, qint64(record.*field));
}
