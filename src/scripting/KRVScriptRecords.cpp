/*
 * Turns a script record into entries of a QVariantMap, and finds the keyword that belongs to a
 * document-value key. KRVScriptingRecordToDictionary walks the items in order and first asks
 * whether the keyword has a table family; if so the item goes to KRVTableForScriptWithType,
 * otherwise three constant tables give the dictionary key and the conversion.
 * KRVDocumentValueKeywordFromKey reads two of those tables the other way, so one row serves both
 * directions. The map belongs to the caller and is added to, not cleared.
 */
#include "scripting/KRVScriptRecords.h"

#include "platform/NumberText.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptConversions.h"

#include <QFont>
#include <QFontDatabase>
#include <QTimeZone>

#include <span>

namespace {

struct KeyRow {
    KRVFourCharCode keyword;
    const char* key;
};

// Items found here are stored as text, the year, month and day included. Keywords must be unique
// within the table: a second row with the same one would store a second entry for one item.
constexpr KeyRow documentValueKeys[] = {
    {KRVMakeFourCharCode("aThr"), "fileAuthor"},
    {KRVMakeFourCharCode("oGzn"), "fileOrganization"},
    {KRVMakeFourCharCode("pJnm"), "contract__name"},
    {KRVMakeFourCharCode("cTtl"), "contract__purpose"},
    {KRVMakeFourCharCode("cTtp"), "contract_type__description"},
    {KRVMakeFourCharCode("cTod"), "organization__name_order"},
    {KRVMakeFourCharCode("cTrv"), "organization__name_resiver"},
    {KRVMakeFourCharCode("dWnm"), "draughting_title__contents"},
    {KRVMakeFourCharCode("dWnb"), "draughting_number"},
    {KRVMakeFourCharCode("dWtn"), "draughting_number_total"},
    {KRVMakeFourCharCode("dWtp"), "drawing_definition__drawing_type"},
    {KRVMakeFourCharCode("dWsc"), "draughting_drawing_revision__intended__scale"},
    {KRVMakeFourCharCode("dWyr"), "calender_date__year_component"},
    {KRVMakeFourCharCode("dWmn"), "calender_date__month_in_year_number"},
    {KRVMakeFourCharCode("dWdy"), "calender_date__day_in_month_in_year_number"},
    {KRVMakeFourCharCode("kYw1"), "document_keyword_1"},
    {KRVMakeFourCharCode("kYw2"), "document_keyword_2"},
    {KRVMakeFourCharCode("kYw3"), "document_keyword_3"},
    {KRVMakeFourCharCode("kYw4"), "document_keyword_4"},
    {KRVMakeFourCharCode("kYw5"), "document_keyword_5"},
};

constexpr KeyRow documentDateKeys[] = {
    {KRVMakeFourCharCode("dAt1"), "document_date_1"},
    {KRVMakeFourCharCode("dAt2"), "document_date_2"},
    {KRVMakeFourCharCode("dAt3"), "document_date_3"},
    {KRVMakeFourCharCode("dAt4"), "document_date_4"},
    {KRVMakeFourCharCode("dAt5"), "document_date_5"},
};

// Chooses the conversion in attributeValue; a new kind needs a case there, or its items are
// dropped by the final return.
enum class AttributeValue { Font, Color, Integer, Real, Text };

struct AttributeRow {
    KRVFourCharCode keyword;
    const char* attribute;
    AttributeValue value;
};

constexpr AttributeRow textAttributeKeys[] = {
    {KRVMakeFourCharCode("ftNm"), "NSFont", AttributeValue::Font},
    {KRVMakeFourCharCode("fGcl"), "NSColor", AttributeValue::Color},
    {KRVMakeFourCharCode("bGcl"), "NSBackgroundColor", AttributeValue::Color},
    {KRVMakeFourCharCode("sRcl"), "NSStrokeColor", AttributeValue::Color},
    {KRVMakeFourCharCode("uLcl"), "NSUnderlineColor", AttributeValue::Color},
    {KRVMakeFourCharCode("sTcl"), "NSStrikethroughColor", AttributeValue::Color},
    {KRVMakeFourCharCode("uLsy"), "NSUnderline", AttributeValue::Integer},
    {KRVMakeFourCharCode("sTsl"), "NSStrikethrough", AttributeValue::Integer},
    {KRVMakeFourCharCode("lGtr"), "NSLigature", AttributeValue::Integer},
    {KRVMakeFourCharCode("bLos"), "NSBaselineOffset", AttributeValue::Real},
    {KRVMakeFourCharCode("kErn"), "NSKern", AttributeValue::Real},
    {KRVMakeFourCharCode("sRwh"), "NSStrokeWidth", AttributeValue::Real},
    {KRVMakeFourCharCode("oBqn"), "NSObliqueness", AttributeValue::Real},
    {KRVMakeFourCharCode("eXps"), "NSExpansion", AttributeValue::Real},
    {KRVMakeFourCharCode("lInk"), "NSLink", AttributeValue::Text},
};

// A font item's or colour item's value; none when it names no installed font or is no colour,
// and the item is then skipped.
std::optional<QVariant> attributeValue(AttributeValue kind, const KRVScriptDescriptor& item)
{
    const QString text = item.stringValue().value_or(QString());
    switch (kind) {
    case AttributeValue::Font: {
        // The size follows the last blank, since family names hold blanks themselves: "Times New
        // Roman 12" splits into "Times New Roman" and "12". Text without a blank gives no font.
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
        if (blank < 0)
            return std::nullopt;
        const QString family = text.left(blank);
        // QFont accepts an unknown family and quietly substitutes another, so the name is checked
        // first; the comparison is exact, case included.
        if (!QFontDatabase::families().contains(family))
            return std::nullopt;
        QFont font(family);
        const float size = pf::floatValue(QStringView(text).mid(blank + 1));
        // A size that is zero or negative keeps QFont's default, as setPointSizeF requires a value
        // above zero; the family still counts.
        if (size > 0)
            font.setPointSizeF(size);
        return QVariant::fromValue(font);
    }
    case AttributeValue::Color:
        if (auto color = KRVScriptingRGBColorWithDescriptor(item))
            return QVariant::fromValue(*color);
        return std::nullopt;
    case AttributeValue::Integer:
        return QVariant(qlonglong(pf::integerValue(text)));
    case AttributeValue::Real:
        return QVariant(pf::doubleValue(text));
    case AttributeValue::Text:
        return QVariant(text);
    }
    return std::nullopt;
}

} // namespace

std::optional<KRVFourCharCode> KRVDocumentValueKeywordFromKey(const QString& key)
{
    for (const auto& table :
         {std::span<const KeyRow>(documentValueKeys), std::span<const KeyRow>(documentDateKeys)})
        for (const KeyRow& row : table)
            if (key == QLatin1String(row.key))
                return row.keyword;
    return std::nullopt;
}

void KRVScriptingRecordToDictionary(const KRVScriptDescriptor& record, QVariantMap& dictionary)
{
    const auto coerced = record.coerced(KRVScriptDescriptor::typeRecord);
    if (!coerced)
        return;
    // i counts from 1 because it becomes the entry's key for table items. A skipped null item
    // still uses up its number: with a null second item of three, the entries are "1" and "3".
    for (qsizetype i = 1; i <= coerced->count(); ++i) {
        const auto& [keyword, item] = coerced->recordItems().at(i - 1);
        if (item.isNull())
            continue;
        // The family test comes before the fixed tables, so a keyword that has a family is never
        // looked up in them; -1 stands for no family.
        const int family = KRVScriptTableKeywordFamily(keyword);
        if (family != -1) {
            KRVTableForScriptWithType(family, keyword, item, i, dictionary);
            continue;
        }
        // Set once a table knows the keyword, even if the conversion fails, so that later tables
        // do not handle the item again.
        bool done = false;
        for (const KeyRow& row : documentValueKeys)
            if (row.keyword == keyword) {
                dictionary.insert(QString::fromLatin1(row.key),
                                  item.stringValue().value_or(QString()));
                done = true;
            }
        for (const KeyRow& row : documentDateKeys)
            if (!done && row.keyword == keyword) {
                // An item with no data is stored as 1970-01-01 00:00 UTC; one whose data gives no
                // date leaves the key as it was.
                const auto date = item.data().isEmpty()
                                      ? std::optional(QDateTime::fromSecsSinceEpoch(0, Qt::UTC))
                                      : KRVScriptingDateWithDescriptor(item);
                if (date)
                    dictionary.insert(QString::fromLatin1(row.key), *date);
                done = true;
            }
        for (const AttributeRow& row : textAttributeKeys)
            if (!done && row.keyword == keyword) {
                if (auto value = attributeValue(row.value, item))
                    dictionary.insert(QString::fromLatin1(row.attribute), *value);
                done = true;
            }
    }
}

void KRVTableForScriptWithType(int type, KRVFourCharCode keyword, const KRVScriptDescriptor& item,
                               qsizetype index, QVariantMap& dictionary)
{
    // Families 0, 1, 2 and 4 fall back to an empty text, false or an empty list and still add an
    // entry; a colour that cannot be read adds none.
    QVariant value;
    switch (type) {
    case 0:
    case 4:
        value = item.stringValue().value_or(QString());
        break;
    case 1:
        value = item.booleanValue().value_or(false);
        break;
    case 2:
        value = KRVScriptingListWithDescriptor(item).value_or(QVariantList());
        break;
    case 3: {
        const auto color = KRVScriptingRGBColorWithDescriptor(item);
        if (!color)
            return;
        value = QVariant::fromValue(*color);
        break;
    }
    default:
        return;
    }
    // The position is a text key, so the map orders "10" before "2"; a reader who needs the
    // record's order must sort by number. The keyword is kept as a signed 32-bit integer.
    dictionary.insert(QString::number(index),
                      QVariantMap{{QStringLiteral("key"), QVariant(qint32(keyword))},
                                  {QStringLiteral("value"), value}});
}
