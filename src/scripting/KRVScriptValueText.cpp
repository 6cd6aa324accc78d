/*
 * Translates between script descriptors and their written form. Parsing tries the special forms
 * rgb, date, code and ref first, then lists and records that contain such forms, and leaves
 * everything else to the property-list reader. Lists and records with forms are split here and
 * their parts go back through parseValue, with a depth count limiting the recursion. Formatting is
 * a recursive switch over the descriptor type that falls back to the raw bytes in hexadecimal.
 * Parse failures return nothing and leave a message in the error argument.
 */
#include "scripting/KRVScriptValueText.h"

#include "platform/OpenStepPropertyList.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptSpecifier.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cstring>

namespace {

// Components are 16-bit, so "65535, 0, 0" is full red. Three of them are coerced to a colour
// descriptor, while four stay a plain list, so the alpha value is kept.
std::optional<KRVScriptDescriptor> colorFromText(const QString& inside, QString& error)
{
    const QStringList parts = inside.split(QLatin1Char(','));
    if (parts.size() != 3 && parts.size() != 4) {
        error = QStringLiteral("rgb() takes three components (or four with alpha)");
        return std::nullopt;
    }
    KRVScriptDescriptor list = KRVScriptDescriptor::list();
    for (const QString& part : parts) {
        bool ok = false;
        const int component = part.trimmed().toInt(&ok);
        if (!ok || component < 0 || component > 65535) {
            error = QStringLiteral("an rgb() component must be a whole number 0 to 65535: \"%1\"")
                        .arg(part.trimmed());
            return std::nullopt;
        }
        list.appendItem(KRVScriptDescriptor::integer(component));
    }
    if (parts.size() == 4)
        return list;
    return list.coerced(KRVScriptDescriptor::typeRGBColor);
}

// A whole number is tried first and taken as seconds, so "2024" means 2024 seconds after the start
// of 1904, not a year. Only text that is no whole number is tried as a date, in ISO form and then
// with a space between date and time.
std::optional<KRVScriptDescriptor> dateFromText(const QString& inside, QString& error)
{
    const QString text = inside.trimmed();
    bool ok = false;
    const qlonglong seconds = text.toLongLong(&ok);
    if (ok)
        return KRVScriptDescriptor::integer64(seconds).coerced(
            KRVScriptDescriptor::typeLongDateTime);
    QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!date.isValid()) {
        error = QStringLiteral("date() takes yyyy-MM-dd HH:mm:ss or seconds from 1904: \"%1\"")
                    .arg(text);
        return std::nullopt;
    }
    // No time zone: the clock time as it is written.
    date.setTimeSpec(Qt::UTC);
    return KRVScriptingDateDescriptor(date);
}

QString quoted(const QString& text)
{
    QString error;
    const QString written = pf::OpenStepPropertyList::write(text, error);
    return written.trimmed();
}

// Writes the fewest digits that still read back as the same double, so 0.1 prints as 0.1 and not
// with a tail of rounding digits.
QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Both holdsAForm and parseValue go through this table. parseValue tests for the first three by
// name and takes whatever remains as ref, so a new entry needs its own branch there, or its inside
// would be read as an object path.
const char* const forms[] = {"rgb(", "date(", "code(", "ref("};

// Lists and records holding these forms nest no deeper than the property-list reader reads.
constexpr int deepestList = 64;

// A plain substring search, so a quoted text containing "rgb(" counts as well. That only sends the
// list or record down the splitting path, where the quoted item is still read as a text.
bool holdsAForm(const QString& text)
{
    for (const char* form : forms)
        if (text.contains(QLatin1StringView(form)))
            return true;
    return false;
}

// The parts of a list's or a record's inside, split at the separators outside brackets,
// braces, data and quoted texts; a separator after the last part is allowed. None when they
// do not pair up.
std::optional<QStringList> partsOutside(const QString& inside, QChar separator)
{
    QStringList items;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        const QChar c = inside[i];
        // The character is added before it is judged; a separator is therefore chopped off again
        // below.
        current += c;
        if (quoted) {
            // A backslash takes the next character along unexamined, so an escaped quote does not
            // end the quoted text.
            if (c == QLatin1Char('\\') && i + 1 < inside.size())
                current += inside[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('<')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char('>')) {
            if (--depth < 0)
                return std::nullopt;
        } else if (c == separator && depth == 0) {
            current.chop(1);
            items << current;
            current.clear();
        }
    }
    if (quoted || depth != 0)
        return std::nullopt;
    // "a, b," ends with a blank remainder after a non-blank part and gives two parts. "a,," leaves
    // a blank part last and is refused. A wholly blank inside gives no parts, which is an empty
    // list or record.
    if (!current.trimmed().isEmpty())
        items << current;
    else if (!items.isEmpty() && items.last().trimmed().isEmpty())
        return std::nullopt;
    return items;
}

// Declared ahead because the list and record parsers below call it for their parts, and it calls
// them in turn.
std::optional<KRVScriptDescriptor> parseValue(const QString& text, QString& error, int depth);

// A list whose items use the forms above: each item is read on its own.
std::optional<KRVScriptDescriptor> parseListOfForms(const QString& trimmed, QString& error,
                                                    int depth)
{
    // Lists and records share this count, and the outermost has depth 0. Depths 0 to 63 are read,
    // so a 65th nested level is refused before the recursion goes further.
    if (depth >= deepestList) {
        error = QStringLiteral("the lists are nested too deeply");
        return std::nullopt;
    }
    const auto items = partsOutside(trimmed.mid(1, trimmed.size() - 2), QLatin1Char(','));
    if (!items) {
        error = QStringLiteral("the brackets or quotes of the list do not pair up");
        return std::nullopt;
    }
    KRVScriptDescriptor list = KRVScriptDescriptor::list();
    for (const QString& item : *items) {
        auto value = parseValue(item, error, depth + 1);
        if (!value)
            return std::nullopt;
        list.appendItem(*value);
    }
    return list;
}

// A record whose values use the forms above: "key = value;" entries, each value read on its
// own, keys read as the property-list reader reads them.
std::optional<KRVScriptDescriptor> parseRecordOfForms(const QString& trimmed, QString& error,
                                                      int depth)
{
    if (depth >= deepestList) {
        error = QStringLiteral("the records are nested too deeply");
        return std::nullopt;
    }
    const auto entries = partsOutside(trimmed.mid(1, trimmed.size() - 2), QLatin1Char(';'));
    if (!entries) {
        error = QStringLiteral("the brackets or quotes of the record do not pair up");
        return std::nullopt;
    }
    KRVScriptDescriptor record = KRVScriptDescriptor::record();
    for (const QString& entry : *entries) {
        // An equals sign inside quotes or brackets does not split, so d = ref(layers["a=b"]) still
        // gives two halves. An entry with nothing after its sign gives only one and is refused.
        const auto halves = partsOutside(entry, QLatin1Char('='));
        if (!halves || halves->size() != 2) {
            error = QStringLiteral("a record entry must be key = value: \"%1\"")
                        .arg(entry.trimmed().left(80));
            return std::nullopt;
        }
        // The reader's own message is kept apart in keyError, since a bad key is reported with the
        // message below, which quotes the key.
        QString keyError;
        const QVariant key = pf::OpenStepPropertyList::read(halves->first().trimmed(), keyError);
        const auto keyword = key.typeId() == QMetaType::QString && keyError.isEmpty()
                                 ? KRVRecordKeywordOfKey(key.toString())
                                 : std::nullopt;
        if (!keyword) {
            error = QStringLiteral("a record key is neither a property nor a code of four "
                                   "characters: \"%1\"")
                        .arg(halves->first().trimmed().left(80));
            return std::nullopt;
        }
        auto value = parseValue(halves->last(), error, depth + 1);
        // The nested call has already set the error, so it is passed on as it stands.
        if (!value)
            return std::nullopt;
        record.setItemForKeyword(*keyword, *value);
    }
    return record;
}

std::optional<KRVScriptDescriptor> parseValue(const QString& text, QString& error, int depth)
{
    const QString trimmed = text.trimmed();
    for (const char* form : forms) {
        const QLatin1StringView start(form);
        // Both ends must match; an unfinished "rgb(1, 2" is not taken as a form and goes on to the
        // checks after the loop.
        if (!trimmed.startsWith(start) || !trimmed.endsWith(QLatin1Char(')')))
            continue;
        // Drops the opening text and the closing bracket: "rgb(1, 2, 3)" has 12 characters, less 4
        // and 1 leaves the 7 of "1, 2, 3".
        const QString inside = trimmed.mid(start.size(), trimmed.size() - start.size() - 1);
        if (start == QLatin1String("rgb("))
            return colorFromText(inside, error);
        if (start == QLatin1String("date("))
            return dateFromText(inside, error);
        if (start == QLatin1String("code(")) {
            // The inside is passed untrimmed, unlike that of ref, because a space can be one of
            // the four characters of a code.
            const auto code = KRVFourCharCodeFromText(inside);
            if (!code) {
                error = QStringLiteral("code() takes four characters: \"%1\"").arg(inside);
                return std::nullopt;
            }
            return KRVScriptDescriptor::enumerated(*code);
        }
        auto specifier = KRVScriptSpecifier::fromPath(inside.trimmed(), error);
        if (!specifier)
            return std::nullopt;
        return KRVScriptDescriptor::specifier(specifier);
    }
    // Blank input is an empty text, not an error; a blank item between two commas of a list split
    // above ends up here too.
    if (trimmed.isEmpty())
        return KRVScriptDescriptor::text(QString());
    // Only a list with a form in it is split here; a plain one is handed to the property-list
    // reader whole.
    if (trimmed.startsWith(QLatin1Char('(')) && trimmed.endsWith(QLatin1Char(')')) &&
        holdsAForm(trimmed))
        return parseListOfForms(trimmed, error, depth);
    if (trimmed.startsWith(QLatin1Char('{')) && trimmed.endsWith(QLatin1Char('}')) &&
        holdsAForm(trimmed))
        return parseRecordOfForms(trimmed, error, depth);
    QString readError;
    const QVariant value = pf::OpenStepPropertyList::read(trimmed, readError);
    // Success needs both an empty message and a valid value; an invalid value without a message
    // gets one here, so that the caller is told something on failure.
    if (!readError.isEmpty() || !value.isValid()) {
        error = readError.isEmpty() ? QStringLiteral("no value") : readError;
        return std::nullopt;
    }
    // Texts, lists, data and records keyed by property names or codes, as any value converts.
    if (auto descriptor = KRVScriptDescriptorFromValue(value))
        return descriptor;
    error = QStringLiteral("a record key is neither a property nor a code of four characters");
    return std::nullopt;
}

} // namespace

std::optional<KRVScriptDescriptor> KRVScriptValueText::parse(const QString& text, QString& error)
{
    return parseValue(text, error, 0);
}

// Nested lists and records are written by calling this again for each item. Types with no case
// here, and those that leave the switch by break, end at the hexadecimal form on the last line.
QString KRVScriptValueText::format(const KRVScriptDescriptor& descriptor)
{
    switch (descriptor.descriptorType()) {
    case KRVScriptDescriptor::typeNull:
        return QStringLiteral("null");
    case KRVScriptDescriptor::typeBoolean:
        return *descriptor.booleanValue() ? QStringLiteral("true") : QStringLiteral("false");
    case KRVScriptDescriptor::typeInteger:
    case KRVScriptDescriptor::typeInteger64:
        return QString::number(*descriptor.int64Value());
    case KRVScriptDescriptor::typeSingle:
    case KRVScriptDescriptor::typeDouble:
        // A descriptor that yields no double is written as nan, so the empty optional is not
        // dereferenced.
        return descriptor.doubleValue() ? number(*descriptor.doubleValue()) : QStringLiteral("nan");
    case KRVScriptDescriptor::typeText:
    case KRVScriptDescriptor::typeCFString:
    case KRVScriptDescriptor::typeFileURL:
        return quoted(*descriptor.stringValue());
    case KRVScriptDescriptor::typeList: {
        QStringList items;
        for (const KRVScriptDescriptor& item : descriptor.listItems())
            items << format(item);
        return QLatin1Char('(') + items.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    case KRVScriptDescriptor::typeRecord: {
        QString text = QStringLiteral("{");
        // Keys are written as the text of their four-character code, not as property names;
        // parsing accepts either kind.
        for (const auto& [keyword, item] : descriptor.recordItems())
            text += QLatin1Char(' ') + quoted(KRVTextFromFourCharCode(keyword)) +
                    QStringLiteral(" = ") + format(item) + QLatin1Char(';');
        return text + QStringLiteral(" }");
    }
    case KRVScriptDescriptor::typeObjectSpecifier:
        return QStringLiteral("ref(") + descriptor.specifierValue()->path() + QLatin1Char(')');
    case KRVScriptDescriptor::typeRGBColor: {
        const QByteArray bytes = descriptor.data();
        // Three 16-bit components take six bytes. Any other size would make the copy below read
        // past the data or miss part of it, so it is written as hexadecimal instead.
        if (bytes.size() != 6)
            break;
        quint16 c[3];
        std::memcpy(c, bytes.constData(), sizeof c);
        return QStringLiteral("rgb(%1, %2, %3)").arg(c[0]).arg(c[1]).arg(c[2]);
    }
    case KRVScriptDescriptor::typeLongDateTime:
        if (auto date = KRVScriptingDateWithDescriptor(descriptor)) {
            // Converted to UTC because dateFromText reads the written clock time as UTC; local
            // time would shift the value on its way back.
            const QDateTime utc = date->toUTC();
            // The clock time reads back with a year of four digits; other years print as the
            // seconds from 1904, which read back too.
            if (utc.date().year() >= 1 && utc.date().year() <= 9999)
                return QStringLiteral("date(") +
                       utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(')');
            // The count is copied from the descriptor's own bytes, without going through the
            // calendar date.
            qint64 seconds;
            std::memcpy(&seconds, descriptor.data().constData(), sizeof seconds);
            return QStringLiteral("date(%1)").arg(seconds);
        }
        break;
    case KRVScriptDescriptor::typeEnumerated:
        if (auto code = descriptor.enumCodeValue())
            return QStringLiteral("code(") + KRVTextFromFourCharCode(*code) + QLatin1Char(')');
        break;
    default:
        break;
    }
    // Whatever has no written form of its own appears as its bytes, two digits each: the bytes 10
    // and 255 give <0aff>.
    return QLatin1Char('<') + QString::fromLatin1(descriptor.data().toHex()) + QLatin1Char('>');
}
