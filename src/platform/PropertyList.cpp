/*
 * Finds out which of three property-list forms some bytes hold and passes them to the reader for
 * that form; writing picks the writer from the format asked for. The tests run from the most
 * distinctive form to the least: the binary signature, then an XML opening, then OpenStep text as
 * the fallback for everything else. No state is kept between calls, and failures travel in the
 * error string.
 */
#include "platform/PropertyList.h"

#include "platform/BinaryPropertyList.h"
#include "platform/OpenStepPropertyList.h"
#include "platform/XmlPropertyList.h"

#include <QStringDecoder>

namespace pf {

namespace {

// An XML document starts (after a byte-order mark and blanks) with a
// declaration, a comment or DOCTYPE, or the <plist> element; OpenStep text
// never does (its '<' opens hex data).
bool looksLikeXml(const QByteArray& bytes)
{
    // The opening is enough to decide, and the minimum keeps first() within a shorter input.
    const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 256));
    // Naming '<' as the expected first character lets UTF-16 and UTF-32 be recognised without a
    // byte-order mark.
    const auto encoding =
        QStringConverter::encodingForData(head, u'<').value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding);
    const QString text = QString(decoder(head)).trimmed();
    // Hex data such as "<3c3f>" has a digit after its '<', matches none of these and goes on to
    // the OpenStep reader.
    return text.startsWith(u"<?") || text.startsWith(u"<!") || text.startsWith(u"<plist");
}

} // namespace

QVariant PropertyList::read(const QByteArray& bytes, QString& error)
{
    PropertyListFormat format;
    return read(bytes, format, error);
}

QVariant PropertyList::read(const QByteArray& bytes, PropertyListFormat& format, QString& error)
{
    if (bytes.startsWith("bplist")) {
        // The format is set before parsing, here and below, so the caller learns it even when the
        // read fails.
        format = PropertyListFormat::Binary;
        return BinaryPropertyList::read(bytes, error);
    }
    if (looksLikeXml(bytes)) {
        format = PropertyListFormat::Xml;
        return XmlPropertyList::read(bytes, error);
    }
    format = PropertyListFormat::OpenStep;
    const QString text = decodeText(bytes, error);
    // This test relies on decodeText() clearing the error on success; otherwise an old message in
    // the caller's string would stop the read.
    if (!error.isEmpty())
        return {};
    return OpenStepPropertyList::read(text, error);
}

QByteArray PropertyList::write(const QVariant& value, PropertyListFormat format, QString& error)
{
    switch (format) {
    case PropertyListFormat::Binary:
        return BinaryPropertyList::write(value, error);
    case PropertyListFormat::Xml:
        return XmlPropertyList::write(value, error);
    case PropertyListFormat::OpenStep:
        return OpenStepPropertyList::write(value, error).toUtf8();
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    error = QStringLiteral("unknown property list format");
    return {};
}

QVariant PropertyList::fromOpenStepText(const QString& text, QString& error)
{
    return OpenStepPropertyList::read(text, error);
}

QString PropertyList::toOpenStepText(const QVariant& value, QString& error, char16_t quote)
{
    return OpenStepPropertyList::write(value, error, quote);
}

QVariantMap PropertyList::readStringsFile(const QString& text, QString& error)
{
    return OpenStepPropertyList::readStringsFile(text, error);
}

QString PropertyList::writeStringsFile(const QVariantMap& entries, QString& error)
{
    return OpenStepPropertyList::writeStringsFile(entries, error);
}

QString PropertyList::decodeText(const QByteArray& bytes, QString& error)
{
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    const QString name = QString::fromLatin1(QStringConverter::nameForEncoding(encoding));
    // The decoder turns a dangling last byte into U+FFFD without an error.
    const int unit = name.startsWith(u"UTF-32") ? 4 : name.startsWith(u"UTF-16") ? 2 : 1;
    // Stateless makes the decoder take the bytes as a complete text instead of holding back a cut
    // character for a next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // Assigning to a QString is what runs the conversion, so hasError() has a meaning only after
    // this line.
    QString text = decoder(bytes);
    // Five bytes of UTF-16 leave 5 % 2 = 1 over and are refused.
    if (decoder.hasError() || bytes.size() % unit != 0) {
        error = QStringLiteral("the text is not valid %1").arg(name);
        return {};
    }
    error.clear();
    return text;
}

} // namespace pf
