#include "platform/OpenStepPropertyList.h"

#include "platform/NumberText.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"

#include <charconv>

namespace pf {

namespace {

bool isBareChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'$' || c == u'+' || c == u'/' || c == u':' || c == u'.' || c == u'-';
}

// Strings are quoted with either quote; the other stands for itself inside.
bool isQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

int hexValue(char16_t c)
{
    return hexDigitValue(QChar(c)).value_or(-1);
}

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' ||
           QChar::isSpace(c);
}

class Parser {
public:
    explicit Parser(const QString& text)
        : m_begin(reinterpret_cast<const char16_t*>(text.constData())), m_p(m_begin),
          m_end(m_begin + text.size())
    {
    }

    bool parseDocument(QVariant& out)
    {
        if (!skipSpace())
            return false;
        if (atEnd())
            return fail(QStringLiteral("the text holds no value"));
        const char16_t* start = m_p;
        const bool startsWithString = isQuote(*m_p) || isBareChar(*m_p);
        if (!parseValue(0, out) || !skipSpace())
            return false;
        if (atEnd())
            return true;
        if (startsWithString && (*m_p == u'=' || *m_p == u';')) {
            m_p = start;
            QVariantMap map;
            if (!parseDictBody(0, map, false))
                return false;
            out = QVariant(std::move(map));
            return true;
        }
        return fail(QStringLiteral("unexpected text after the value"));
    }

    bool parseStringsFile(QVariantMap& out) { return parseDictBody(0, out, false); }

    QString error() const
    {
        const qsizetype line = std::count(m_begin, m_errorAt, u'\n') + 1;
        return QStringLiteral("OpenStep property list, line %1: %2").arg(line).arg(m_message);
    }

private:
    bool atEnd() const { return m_p >= m_end; }

    bool fail(const QString& message, const char16_t* at = nullptr)
    {
        m_message = message;
        m_errorAt = at ? at : std::min(m_p, m_end);
        return false;
    }

    // Skips white space and comments.
    bool skipSpace()
    {
        while (m_p < m_end) {
            if (isSpace(*m_p)) {
                ++m_p;
            } else if (*m_p == u'/' && m_p + 1 < m_end && m_p[1] == u'/') {
                while (m_p < m_end && *m_p != u'\n')
                    ++m_p;
            } else if (*m_p == u'/' && m_p + 1 < m_end && m_p[1] == u'*') {
                const char16_t* start = m_p;
                m_p += 2;
                while (m_p + 1 < m_end && !(m_p[0] == u'*' && m_p[1] == u'/'))
                    ++m_p;
                if (m_p + 1 >= m_end)
                    return fail(QStringLiteral("a /* comment is not closed"), start);
                m_p += 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool checkDepth(int depth)
    {
        return depth < PropertyList::maxDepth || fail(plistNestingError());
    }

    bool parseValue(int depth, QVariant& out)
    {
        if (!skipSpace())
            return false;
        if (atEnd())
            return fail(QStringLiteral("the text ends where a value belongs"));
        switch (*m_p) {
        case u'{': {
            if (!checkDepth(depth))
                return false;
            ++m_p;
            QVariantMap map;
            if (!parseDictBody(depth, map, true))
                return false;
            out = QVariant(std::move(map));
            return true;
        }
        case u'(':
            return checkDepth(depth) && parseArray(depth, out);
        case u'<': {
            QByteArray data;
            if (!parseData(data))
                return false;
            out = QVariant(std::move(data));
            return true;
        }
        default: {
            QString s;
            if (!parseString(s))
                return false;
            out = QVariant(std::move(s));
            return true;
        }
        }
    }

    bool parseString(QString& out)
    {
        if (!atEnd() && isQuote(*m_p))
            return parseQuoted(out);
        const char16_t* start = m_p;
        while (m_p < m_end && isBareChar(*m_p))
            ++m_p;
        if (m_p == start) {
            if (atEnd())
                return fail(QStringLiteral("the text ends where a string belongs"));
            return fail(QStringLiteral("unexpected character '%1'").arg(QChar(*m_p)));
        }
        out = QString(reinterpret_cast<const QChar*>(start), m_p - start);
        return true;
    }

    bool parseQuoted(QString& out)
    {
        const char16_t* quote = m_p++;
        QString s;
        const char16_t* run = m_p;
        auto flush = [&] { s.append(reinterpret_cast<const QChar*>(run), m_p - run); };
        while (m_p < m_end) {
            if (*m_p == *quote) {
                flush();
                ++m_p;
                out = std::move(s);
                return true;
            }
            if (*m_p != u'\\') {
                ++m_p;
                continue;
            }
            flush();
            if (++m_p >= m_end)
                break;
            const char16_t e = *m_p++;
            switch (e) {
            case u'a':
                s.append(QChar(7));
                break;
            case u'b':
                s.append(QChar(8));
                break;
            case u'f':
                s.append(QChar(12));
                break;
            case u'n':
                s.append(QChar(10));
                break;
            case u'r':
                s.append(QChar(13));
                break;
            case u't':
                s.append(QChar(9));
                break;
            case u'v':
                s.append(QChar(11));
                break;
            case u'U': {
                uint code = 0;
                int digits = 0;
                while (digits < 4 && m_p < m_end && hexValue(*m_p) >= 0) {
                    code = code * 16 + uint(hexValue(*m_p++));
                    ++digits;
                }
                if (digits == 0)
                    return fail(QStringLiteral("\\U without hex digits"));
                s.append(QChar(char16_t(code)));
                break;
            }
            default:
                if (e >= u'0' && e <= u'7') {
                    // Up to three octal digits: a character code up to 0377.
                    uint code = e - u'0';
                    for (int digits = 1; digits < 3 && m_p < m_end && *m_p >= u'0' && *m_p <= u'7';
                         ++digits)
                        code = code * 8 + (*m_p++ - u'0');
                    s.append(QChar(char16_t(code)));
                } else {
                    s.append(QChar(e)); // \" \' \\ and any other character stand for themselves
                }
            }
            run = m_p;
        }
        return fail(QStringLiteral("a quoted string is not closed"), quote);
    }

    bool parseData(QByteArray& out)
    {
        const char16_t* start = m_p++;
        int high = -1;
        while (m_p < m_end && *m_p != u'>') {
            const char16_t c = *m_p;
            if (isSpace(c)) {
                ++m_p;
                continue;
            }
            const int v = hexValue(c);
            if (v < 0)
                return fail(QStringLiteral("unexpected character '%1' in <data>").arg(QChar(c)));
            if (high < 0) {
                high = v;
            } else {
                out.append(char(high * 16 + v));
                high = -1;
            }
            ++m_p;
        }
        if (atEnd())
            return fail(QStringLiteral("<data> is not closed with '>'"), start);
        if (high >= 0)
            return fail(QStringLiteral("<data> holds an odd number of hex digits"));
        ++m_p;
        return true;
    }

    bool parseArray(int depth, QVariant& out)
    {
        const char16_t* start = m_p++;
        QVariantList list;
        if (!skipSpace())
            return false;
        while (atEnd() || *m_p != u')') {
            QVariant item;
            if (!parseValue(depth + 1, item) || !skipSpace())
                return false;
            list.append(std::move(item));
            if (atEnd())
                return fail(QStringLiteral("an array is not closed with ')'"), start);
            if (*m_p == u')')
                break;
            if (*m_p != u',')
                return fail(QStringLiteral("',' or ')' expected in an array"));
            ++m_p;
            if (!skipSpace())
                return false;
            if (atEnd())
                return fail(QStringLiteral("an array is not closed with ')'"), start);
        }
        ++m_p;
        out = QVariant(std::move(list));
        return true;
    }

    // Entries up to '}' (braces) or to the end of the text (a strings file,
    // where `key;` means key = key).
    bool parseDictBody(int depth, QVariantMap& out, bool braces)
    {
        const char16_t* start = m_p - (braces ? 1 : 0);
        for (;;) {
            if (!skipSpace())
                return false;
            if (atEnd()) {
                if (braces)
                    return fail(QStringLiteral("a dictionary is not closed with '}'"), start);
                return true;
            }
            if (braces && *m_p == u'}') {
                ++m_p;
                return true;
            }
            if (!isQuote(*m_p) && !isBareChar(*m_p))
                return fail(QStringLiteral("a dictionary key must be a string"));
            QString key;
            if (!parseString(key) || !skipSpace())
                return false;
            if (!braces && !atEnd() && *m_p == u';') {
                ++m_p;
                out.insert(key, key);
                continue;
            }
            if (atEnd() || *m_p != u'=')
                return fail(QStringLiteral("'=' expected after the key \"%1\"").arg(key));
            ++m_p;
            QVariant value;
            if (!parseValue(depth + 1, value) || !skipSpace())
                return false;
            if (atEnd() || *m_p != u';')
                return fail(QStringLiteral("';' expected after the value of \"%1\"").arg(key));
            ++m_p;
            out.insert(key, std::move(value));
        }
    }

    const char16_t* m_begin;
    const char16_t* m_p;
    const char16_t* m_end;
    QString m_message;
    const char16_t* m_errorAt = nullptr;
};

template <typename T> QString numberText(T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

class OpenStepWriter {
public:
    explicit OpenStepWriter(char16_t quote = u'"') : m_quote(quote) {}

    bool write(const QVariant& value, int level, QString& out)
    {
        switch (plistValueKind(value)) {
        case PlistValueKind::Boolean:
            out.append(value.toBool() ? u'1' : u'0');
            return true;
        case PlistValueKind::SignedInteger:
            out.append(numberText(value.toLongLong()));
            return true;
        case PlistValueKind::UnsignedInteger:
            out.append(numberText(value.toULongLong()));
            return true;
        case PlistValueKind::Float:
            out.append(numberText(value.toFloat()));
            return true;
        case PlistValueKind::Double:
            out.append(numberText(value.toDouble()));
            return true;
        case PlistValueKind::String:
            appendString(value.toString(), out);
            return true;
        case PlistValueKind::Data:
            appendData(value.toByteArray(), out);
            return true;
        case PlistValueKind::Array:
            return writeArray(plistArray(value), level, out);
        case PlistValueKind::Dictionary:
            return writeDict(plistDictionary(value), level, out);
        case PlistValueKind::Date:
            return fail(QStringLiteral("dates have no OpenStep text form"));
        case PlistValueKind::Uid:
            return fail(QStringLiteral("UIDs have no OpenStep text form"));
        case PlistValueKind::Unsupported:
            break;
        }
        return fail(plistUnsupportedValueError(value));
    }

    bool writeEntries(const QVariantMap& map, int level, QString& out)
    {
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            indent(level, out);
            appendString(it.key(), out);
            out.append(u" = ");
            if (!write(it.value(), level, out))
                return false;
            out.append(u";\n");
        }
        return true;
    }

    QString error() const { return m_error; }

private:
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }

    static void indent(int level, QString& out) { out.append(QString(4 * level, u' ')); }

    static bool pairedSurrogate(const QString& s, qsizetype i)
    {
        if (s[i].isHighSurrogate())
            return i + 1 < s.size() && s[i + 1].isLowSurrogate();
        return i > 0 && s[i - 1].isHighSurrogate();
    }

    // A bare word reads back as itself unless it is empty, opens with what
    // the reader skips as a comment ("//x" would vanish, and with it the
    // value), or, as a whole document, would be taken for the binary form.
    static bool readsBackBare(const QString& s)
    {
        return !s.isEmpty() && !s.startsWith(u"//") && !s.startsWith(u"/*") &&
               !s.startsWith(u"bplist") &&
               std::all_of(s.cbegin(), s.cend(), [](QChar c) { return isBareChar(c.unicode()); });
    }

    void appendString(const QString& s, QString& out) const
    {
        if (readsBackBare(s)) {
            out.append(s);
            return;
        }
        out.append(m_quote);
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c.unicode() == m_quote) {
                out.append(u'\\').append(c);
                continue;
            }
            switch (c.unicode()) {
            case u'\\':
                out.append(u"\\\\");
                break;
            case u'\n':
                out.append(u"\\n");
                break;
            case u'\t':
                out.append(u"\\t");
                break;
            case u'\r':
                out.append(u"\\r");
                break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                    out.append(QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0')));
                else if (c.isSurrogate() && !pairedSurrogate(s, i))
                    // UTF-8 has no form for half a pair: the escape keeps it.
                    out.append(QStringLiteral("\\U%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
                else
                    out.append(c);
            }
        }
        out.append(m_quote);
    }

    static void appendData(const QByteArray& data, QString& out)
    {
        static const char digits[] = "0123456789abcdef";
        out.append(u'<');
        for (qsizetype i = 0; i < data.size(); ++i) {
            if (i > 0 && i % 4 == 0)
                out.append(u' ');
            const uchar b = uchar(data[i]);
            out.append(QLatin1Char(digits[b >> 4])).append(QLatin1Char(digits[b & 15]));
        }
        out.append(u'>');
    }

    bool writeArray(const QVariantList& list, int level, QString& out)
    {
        if (level >= PropertyList::maxDepth)
            return fail(plistNestingError());
        if (list.isEmpty()) {
            out.append(u"()");
            return true;
        }
        out.append(u"(\n");
        for (qsizetype i = 0; i < list.size(); ++i) {
            indent(level + 1, out);
            if (!write(list[i], level + 1, out))
                return false;
            out.append(i + 1 < list.size() ? u",\n" : u"\n");
        }
        indent(level, out);
        out.append(u')');
        return true;
    }

    bool writeDict(const QVariantMap& map, int level, QString& out)
    {
        if (level >= PropertyList::maxDepth)
            return fail(plistNestingError());
        if (map.isEmpty()) {
            out.append(u"{}");
            return true;
        }
        out.append(u"{\n");
        if (!writeEntries(map, level + 1, out))
            return false;
        indent(level, out);
        out.append(u'}');
        return true;
    }

    char16_t m_quote;
    QString m_error;
};

} // namespace

QVariant OpenStepPropertyList::read(const QString& text, QString& error)
{
    Parser parser(text);
    QVariant value;
    if (!parser.parseDocument(value)) {
        error = parser.error();
        return {};
    }
    error.clear();
    return value;
}

QVariantMap OpenStepPropertyList::readStringsFile(const QString& text, QString& error)
{
    Parser parser(text);
    QVariantMap map;
    if (!parser.parseStringsFile(map)) {
        error = parser.error();
        return {};
    }
    error.clear();
    return map;
}

QString OpenStepPropertyList::write(const QVariant& value, QString& error, char16_t quote)
{
    OpenStepWriter writer(quote);
    QString out;
    if (!writer.write(value, 0, out)) {
        error = writer.error();
        return {};
    }
    error.clear();
    return out;
}

QString OpenStepPropertyList::writeStringsFile(const QVariantMap& entries, QString& error)
{
    OpenStepWriter writer;
    QString out;
    if (!writer.writeEntries(entries, 0, out)) {
        error = writer.error();
        return {};
    }
    error.clear();
    return out;
}

} // namespace pf
