/*
 * Turns XML property lists into QVariant trees and back. The reader walks the document once with a
 * pull parser, going down one call per nested element, and keeps its error state in the parser
 * itself. The writer walks the tree the same way, picks a form by the kind of each value and
 * appends to one byte buffer. Both pass failure up as false and turn it into an error text and an
 * empty result at the top, so a caller never gets half a tree or half a document.
 */
#include "platform/XmlPropertyList.h"

#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>

namespace pf {

namespace {

// Reads one document and is then used up, since the parser cannot go back. Each value method is
// entered with the parser on the element's start tag and, on success, leaves it on the matching
// end tag; nextChild() relies on this to find the next sibling. A method that stopped short would
// make its caller take inner elements for siblings.
class XmlReader {
public:
    explicit XmlReader(const QByteArray& bytes) : m_xml(bytes) {}

    QVariant read(QString& error)
    {
        QVariant value;
        if (!readDocument(value) || m_xml.hasError()) {
            error = QStringLiteral("XML property list, line %1: %2")
                        .arg(m_xml.lineNumber())
                        .arg(m_xml.errorString());
            return {};
        }
        error.clear();
        return value;
    }

private:
    bool fail(const QString& message)
    {
        // The first error wins. On malformed XML nextChild() also returns false, and the caller
        // then reports, say, a missing value; the parser's own message is the more exact one and
        // must not be replaced.
        if (!m_xml.hasError())
            m_xml.raiseError(message);
        return false;
    }

    // Moves to the next child element of the current one; false at its end
    // (or on an error, which hasError() then tells).
    bool nextChild() { return m_xml.readNextStartElement(); }

    // Accepts a value inside <plist> as well as a bare value element as the root. Either way
    // exactly one value is read, at depth 0.
    bool readDocument(QVariant& value)
    {
        if (!nextChild())
            return fail(QStringLiteral("the document holds no element"));
        if (m_xml.name() == u"plist") {
            if (!nextChild())
                return fail(QStringLiteral("<plist> holds no value"));
            if (!readValue(0, value))
                return false;
            if (nextChild())
                return fail(QStringLiteral("<plist> holds more than one value"));
            // nextChild() returned false above, which means either the end of <plist> or broken
            // XML; this tells them apart.
            if (m_xml.hasError())
                return false;
        } else if (!readValue(0, value)) {
            return false;
        }
        // The rest must be well formed and hold no other element.
        while (!m_xml.atEnd())
            m_xml.readNext();
        return !m_xml.hasError();
    }

    // Reads up to the element's end tag. A child element inside the text is an error, so
    // <string>a<b/></string> is refused.
    bool text(QString& out)
    {
        out = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        return !m_xml.hasError();
    }

    bool readValue(int depth, QVariant& out)
    {
        const QStringView name = m_xml.name();
        if (name == u"dict" || name == u"array") {
            // The outermost container has depth 0, so maxDepth containers may be nested and one
            // more is refused. This bounds the recursion, whatever the input. Plain values inside
            // the deepest container are not counted.
            if (depth >= PropertyList::maxDepth)
                return fail(plistNestingError());
            return name == u"dict" ? readDict(depth, out) : readArray(depth, out);
        }
        if (name == u"string") {
            QString s;
            if (!text(s))
                return false;
            out = QVariant(std::move(s));
            return true;
        }
        if (name == u"integer")
            return readInteger(out);
        if (name == u"real")
            return readReal(out);
        if (name == u"true" || name == u"false") {
            // Decided before text() is called: the name is a view into the parser's data and does
            // not hold once the parser moves on. What stands between the tags is dropped, though a
            // child element there is still an error.
            const bool value = name == u"true";
            QString ignored;
            if (!text(ignored))
                return false;
            out = QVariant(value);
            return true;
        }
        if (name == u"date")
            return readDate(out);
        if (name == u"data")
            return readData(out);
        if (name == u"key")
            return fail(QStringLiteral("<key> outside a <dict>"));
        return fail(QStringLiteral("unknown element <%1>").arg(name));
    }

    // Each round takes a <key> and the element after it. A key that comes twice keeps its last
    // value, and the map sorts by key, so the order of the document is lost.
    bool readDict(int depth, QVariant& out)
    {
        QVariantMap map;
        while (nextChild()) {
            if (m_xml.name() != u"key")
                return fail(QStringLiteral("<%1> where a <key> belongs").arg(m_xml.name()));
            QString key;
            if (!text(key))
                return false;
            if (!nextChild())
                return fail(QStringLiteral("the key \"%1\" has no value").arg(key));
            QVariant value;
            if (!readValue(depth + 1, value))
                return false;
            map.insert(key, std::move(value));
        }
        // The loop also ends on a parse error; without this test a cut-off document would pass as
        // a shorter dictionary.
        if (m_xml.hasError())
            return false;
        out = QVariant(std::move(map));
        return true;
    }

    bool readArray(int depth, QVariant& out)
    {
        QVariantList list;
        while (nextChild()) {
            QVariant value;
            if (!readValue(depth + 1, value))
                return false;
            list.append(std::move(value));
        }
        if (m_xml.hasError())
            return false;
        out = QVariant(std::move(list));
        return true;
    }

    bool readInteger(QVariant& out)
    {
        QString s;
        if (!text(s))
            return false;
        s = s.trimmed();
        bool ok = false;
        // Signed comes first, so the unsigned type is used just for numbers past its range:
        // 9223372036854775807 becomes a qint64, 9223372036854775808 a quint64. Base 10 is fixed,
        // so "0x1F" is refused, as is an empty element.
        const qint64 v = s.toLongLong(&ok, 10);
        if (ok) {
            out = QVariant(v);
            return true;
        }
        const quint64 u = s.toULongLong(&ok, 10);
        // A text with a minus sign that did not fit the signed type is too low and must not come
        // back as a large positive number.
        if (ok && !s.startsWith(QLatin1Char('-'))) {
            out = QVariant(u);
            return true;
        }
        return fail(QStringLiteral("\"%1\" is not a 64-bit integer").arg(s.left(40)));
    }

    bool readReal(QVariant& out)
    {
        QString s;
        if (!text(s))
            return false;
        // Lower case lets the comparisons below match in whatever case the document uses. They
        // include the three spellings appendReal() writes: "nan", "+infinity" and "-infinity".
        s = s.trimmed().toLower();
        double d = 0;
        bool ok = true;
        if (s == u"nan")
            d = std::nan("");
        else if (s == u"inf" || s == u"+inf" || s == u"infinity" || s == u"+infinity")
            d = HUGE_VAL;
        else if (s == u"-inf" || s == u"-infinity")
            d = -HUGE_VAL;
        else
            d = s.toDouble(&ok);
        if (!ok)
            return fail(QStringLiteral("\"%1\" is not a real number").arg(s.left(40)));
        out = QVariant(d);
        return true;
    }

    bool readDate(QVariant& out)
    {
        QString s;
        if (!text(s))
            return false;
        s = s.trimmed();
        QDateTime date = QDateTime::fromString(s, Qt::ISODate);
        if (!date.isValid())
            return fail(QStringLiteral("\"%1\" is not an ISO 8601 date").arg(s.left(40)));
        // Property-list dates are UTC; one written without a zone is taken as UTC.
        if (date.timeSpec() == Qt::LocalTime)
            date.setTimeSpec(Qt::UTC);
        // A date with an offset is shifted here: 12:00:00+02:00 becomes 10:00:00 UTC.
        out = QVariant(date.toUTC());
        return true;
    }

    bool readData(QVariant& out)
    {
        QString s;
        if (!text(s))
            return false;
        QByteArray base64;
        base64.reserve(s.size());
        for (QChar c : std::as_const(s)) {
            if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
                continue;
            // A character outside ASCII becomes '?', which is not a base64 digit, so the strict
            // decoding below refuses it. Cut to its low byte instead, U+0141 would pass as 'A'.
            base64.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
        }
        auto decoded =
            QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("<data> holds malformed base64"));
        out = QVariant(std::move(decoded.decoded));
        return true;
    }

    QXmlStreamReader m_xml;
};

// Leaves <plist> open; write() closes it after the one value.
const char header[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";

// std::to_chars ignores the locale and gives reals the shortest digits that read back as the same
// value of type T. It writes no terminating zero, so the length comes from result.ptr. The longest
// results, some 20 characters for 64-bit integers and a few more for doubles, fit the buffer well.
template <typename T> void appendNumber(QByteArray& out, T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

template <typename T> void appendReal(QByteArray& out, T value)
{
    if (std::isnan(value))
        out.append("nan");
    else if (std::isinf(value))
        out.append(value > 0 ? "+infinity" : "-infinity");
    else
        appendNumber(out, value);
}

// Builds one document and is then used up: the buffer is not cleared between calls. A failing
// method may leave an open tag behind in the buffer, which does no harm because write() then
// returns an empty array instead.
class XmlWriter {
public:
    QByteArray write(const QVariant& value, QString& error)
    {
        m_out.append(header);
        if (!add(value, 0)) {
            error = m_error;
            return {};
        }
        m_out.append("</plist>\n");
        error.clear();
        return m_out;
    }

private:
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }

    void indent(int level) { m_out.append(level, '\t'); }

    // Text content: XML 1.0 holds no control characters but tab, line feed and
    // carriage return (written as a reference, which line-end handling keeps),
    // nor U+FFFE, U+FFFF or unpaired surrogates.
    bool appendText(const QString& s)
    {
        const qsizetype n = s.size();
        const QChar* c = s.constData();
        // The first pass refuses what XML cannot hold and notes whether anything needs escaping.
        // Nothing is appended until the whole string has passed, and a string without special
        // characters skips the second pass.
        bool plain = true;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = c[i].unicode();
            if (u == u'&' || u == u'<' || u == u'>' || u == u'\r') {
                plain = false;
            } else if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF) {
                return fail(QStringLiteral("a string holds the character U+%1, which XML cannot "
                                           "carry")
                                .arg(uint(u), 4, 16, QLatin1Char('0')));
            } else if (QChar::isHighSurrogate(u) && i + 1 < n && c[i + 1].isLowSurrogate()) {
                // Steps over the low half of a valid pair, which the next test would otherwise
                // report as unpaired. A high half at the very end of the string has no partner and
                // is refused there.
                ++i;
            } else if (QChar::isSurrogate(u)) {
                return fail(QStringLiteral("a string holds an unpaired UTF-16 surrogate"));
            }
        }
        if (plain) {
            m_out.append(s.toUtf8());
            return true;
        }
        QString escaped;
        escaped.reserve(n + 16);
        for (qsizetype i = 0; i < n; ++i) {
            switch (c[i].unicode()) {
            case u'&':
                escaped.append(u"&amp;");
                break;
            case u'<':
                escaped.append(u"&lt;");
                break;
            case u'>':
                escaped.append(u"&gt;");
                break;
            case u'\r':
                escaped.append(u"&#13;");
                break;
            default:
                escaped.append(c[i]);
            }
        }
        m_out.append(escaped.toUtf8());
        return true;
    }

    bool addString(const char* tag, const QString& s, int level)
    {
        indent(level);
        m_out.append('<').append(tag).append('>');
        if (!appendText(s))
            return false;
        m_out.append("</").append(tag).append(">\n");
        return true;
    }

    template <typename T> void addInteger(T v, int level)
    {
        indent(level);
        m_out.append("<integer>");
        appendNumber(m_out, v);
        m_out.append("</integer>\n");
    }

    template <typename T> void addReal(T v, int level)
    {
        indent(level);
        m_out.append("<real>");
        appendReal(m_out, v);
        m_out.append("</real>\n");
    }

    // Writes whole seconds in UTC; milliseconds are dropped. Month, day and time are padded to two
    // digits and the year to four, so year 33 is written as 0033.
    bool addDate(const QDateTime& date, int level)
    {
        if (!date.isValid())
            return fail(QStringLiteral("cannot store an invalid date in a property list"));
        const QDateTime utc = date.toUTC();
        const QDate d = utc.date();
        const QTime t = utc.time();
        // Tested after the change to UTC, since that can cross a year's end: 23:30 on the last day
        // of 9999, one hour behind UTC, falls in the year 10000.
        if (d.year() < 1 || d.year() > 9999)
            return fail(QStringLiteral("the XML form holds dates of the years 1 to 9999 only"));
        indent(level);
        m_out.append(QStringLiteral("<date>%1-%2-%3T%4:%5:%6Z</date>\n")
                         .arg(d.year(), 4, 10, QLatin1Char('0'))
                         .arg(d.month(), 2, 10, QLatin1Char('0'))
                         .arg(d.day(), 2, 10, QLatin1Char('0'))
                         .arg(t.hour(), 2, 10, QLatin1Char('0'))
                         .arg(t.minute(), 2, 10, QLatin1Char('0'))
                         .arg(t.second(), 2, 10, QLatin1Char('0'))
                         .toLatin1());
        return true;
    }

    void addData(const QByteArray& data, int level)
    {
        indent(level);
        if (data.isEmpty()) {
            m_out.append("<data></data>\n");
            return;
        }
        m_out.append("<data>\n");
        const QByteArray base64 = data.toBase64();
        // Breaking the lines and indenting them is harmless, since readData() skips white space.
        // 100 bytes give 136 base64 characters, written as one line of 76 and one of 60.
        constexpr qsizetype lineLength = 76;
        for (qsizetype i = 0; i < base64.size(); i += lineLength) {
            indent(level);
            m_out.append(base64.constData() + i, std::min(lineLength, base64.size() - i));
            m_out.append('\n');
        }
        indent(level);
        m_out.append("</data>\n");
    }

    // The level is both the indentation and the nesting depth. The test matches the one in
    // readValue(), so a tree that is written is not too deep to be read again. An empty container
    // becomes a single tag such as <array/>, and closeContainer() must get the same count to know
    // that no end tag is due.
    bool openContainer(const char* tag, qsizetype count, int level)
    {
        if (level >= PropertyList::maxDepth)
            return fail(plistNestingError());
        indent(level);
        m_out.append('<').append(tag).append(count == 0 ? "/>\n" : ">\n");
        return true;
    }

    void closeContainer(const char* tag, qsizetype count, int level)
    {
        if (count == 0)
            return;
        indent(level);
        m_out.append("</").append(tag).append(">\n");
    }

    // Appends one value and, for containers, everything below it. Children get level + 1, and the
    // first failure ends the whole walk.
    bool add(const QVariant& value, int level)
    {
        switch (plistValueKind(value)) {
        case PlistValueKind::Boolean:
            indent(level);
            m_out.append(value.toBool() ? "<true/>\n" : "<false/>\n");
            return true;
        case PlistValueKind::SignedInteger:
            addInteger(value.toLongLong(), level);
            return true;
        case PlistValueKind::UnsignedInteger:
            addInteger(value.toULongLong(), level);
            return true;
        case PlistValueKind::Float:
            // Kept as a float rather than widened, because the shortest digits depend on the type:
            // 0.1f is written as 0.1, but as a double it would become 0.10000000149011612.
            addReal(value.toFloat(), level);
            return true;
        case PlistValueKind::Double:
            addReal(value.toDouble(), level);
            return true;
        case PlistValueKind::String:
            return addString("string", value.toString(), level);
        case PlistValueKind::Data:
            addData(value.toByteArray(), level);
            return true;
        case PlistValueKind::Date:
            return addDate(value.toDateTime(), level);
        case PlistValueKind::Array: {
            const QVariantList list = plistArray(value);
            if (!openContainer("array", list.size(), level))
                return false;
            for (const QVariant& item : list) {
                if (!add(item, level + 1))
                    return false;
            }
            closeContainer("array", list.size(), level);
            return true;
        }
        case PlistValueKind::Dictionary: {
            const QVariantMap map = plistDictionary(value);
            if (!openContainer("dict", map.size(), level))
                return false;
            // A key and its value are siblings at the same level. The map runs in key order, so
            // equal dictionaries give equal text.
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (!addString("key", it.key(), level + 1) || !add(it.value(), level + 1))
                    return false;
            }
            closeContainer("dict", map.size(), level);
            return true;
        }
        case PlistValueKind::Uid:
            return fail(QStringLiteral("UIDs have no XML form; write a binary property list"));
        case PlistValueKind::Unsupported:
            break;
        }
        // Reached for unsupported kinds; the other cases return on their own.
        return fail(plistUnsupportedValueError(value));
    }

    QByteArray m_out;
    QString m_error;
};

} // namespace

QVariant XmlPropertyList::read(const QByteArray& bytes, QString& error)
{
    return XmlReader(bytes).read(error);
}

QByteArray XmlPropertyList::write(const QVariant& value, QString& error)
{
    return XmlWriter().write(value, error);
}

} // namespace pf
