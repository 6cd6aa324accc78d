#include "platform/CP932.h"

#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <string_view>

Q_LOGGING_CATEGORY(lcCP932, "tralm.platform.cp932")

namespace pf {

namespace {

constexpr const char* ucs4Name = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-32LE" : "UTF-32BE";

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (!isValid())
            qCCritical(lcCP932) << "iconv cannot convert from" << from << "to" << to;
    }
    ~Converter()
    {
        if (isValid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool isValid() const { return m_cd != iconv_t(-1); }

    // Converts as much of in as it can into out; both advance. Returns 0 or errno.
    int convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft)
    {
        char* inPtr = const_cast<char*>(in);
        const std::size_t result = iconv(m_cd, &inPtr, &inLeft, &out, &outLeft);
        in = inPtr;
        return result == std::size_t(-1) ? errno : 0;
    }

private:
    iconv_t m_cd;
};

// The bytes of one character, none when CP932 has no form for it. Without iconv
// support only ASCII is kept.
std::size_t encodeCharacter(Converter& converter, uint codePoint, char (&bytes)[8])
{
    if (converter.isValid()) {
        const char* in = reinterpret_cast<const char*>(&codePoint);
        std::size_t inLeft = sizeof codePoint;
        char* out = bytes;
        std::size_t outLeft = sizeof bytes;
        return converter.convert(in, inLeft, out, outLeft) == 0 ? std::size_t(out - bytes) : 0;
    }
    if (codePoint < 0x80) {
        bytes[0] = char(codePoint);
        return 1;
    }
    return 0;
}

// Encodes the text character by character and hands each character's bytes to
// sink(bytes, length, replaced, codePoint), which returns false to stop.
template <typename Sink> void encodeCharacters(QStringView text, Sink&& sink)
{
    Converter converter("CP932", ucs4Name);
    // toUcs4 turns lone surrogates into U+FFFD, which CP932 lacks.
    const QList<uint> codePoints = text.toUcs4();
    for (const uint codePoint : codePoints) {
        char bytes[8];
        std::size_t length = encodeCharacter(converter, codePoint, bytes);
        if (length == 0) {
            if (const char32_t standIn = CP932StandIn(codePoint))
                length = encodeCharacter(converter, uint(standIn), bytes);
        }
        const bool replaced = length == 0;
        if (replaced) {
            bytes[0] = CP932Replacement;
            length = 1;
        }
        if (!sink(bytes, length, replaced, char32_t(codePoint)))
            return;
    }
}

void noteUnencodable(QString& list, char32_t codePoint)
{
    if (codePoint < 0x20) // a control character shows as nothing in a list
        return;
    const QString character = QString::fromUcs4(&codePoint, 1);
    if (!list.contains(character))
        list += character;
}

} // namespace

char32_t CP932StandIn(char32_t codePoint)
{
    switch (codePoint) {
    case U'\u00D8':       // Ø, the diameter sign as typed on Western keyboards
    case U'\u00F8':       // ø
    case U'\u2300':       // ⌀ diameter sign
    case U'\u2205':       // ∅ empty set, often typed for a diameter
        return U'\u03C6'; // φ
    case U'\u00B5':       // µ micro sign
        return U'\u03BC'; // μ
    case U'\u00A0':       // no-break space
        return U' ';
    case U'\u00B7':       // · middle dot
    case U'\u2022':       // • bullet
        return U'\u30FB'; // ・
    case U'\u2013':       // – en dash
        return U'\u2015'; // ―
    case U'\u2248':       // ≈
        return U'\u2252'; // ≒
    case U'\u223C':       // ∼ tilde operator
        return U'\uFF5E'; // ～
    case U'\u2044':       // ⁄ fraction slash
    case U'\u2215':       // ∕ division slash
        return U'\uFF0F'; // ／
    default:
        return 0;
    }
}

CP932Bytes toCP932(QStringView text)
{
    CP932Bytes result;
    result.bytes.reserve(text.size() * 2);
    encodeCharacters(
        text, [&result](const char* bytes, std::size_t length, bool replaced, char32_t codePoint) {
            result.bytes.append(bytes, qsizetype(length));
            result.replaced += replaced;
            if (replaced)
                noteUnencodable(result.unencodable, codePoint);
            return true;
        });
    return result;
}

QString fromCP932(QByteArrayView bytes)
{
    static constexpr char replacementUtf8[] = "\xEF\xBF\xBD"; // U+FFFD
    Converter converter("UTF-8", "CP932");
    // A CP932 byte or byte pair never needs more than three UTF-8 bytes.
    QByteArray utf8(bytes.size() * 3 + 3, Qt::Uninitialized);
    char* out = utf8.data();
    std::size_t outLeft = std::size_t(utf8.size());
    const char* in = bytes.data();
    std::size_t inLeft = std::size_t(bytes.size());
    while (inLeft > 0) {
        int error = 0;
        if (converter.isValid()) {
            error = converter.convert(in, inLeft, out, outLeft);
        } else {
            error = static_cast<unsigned char>(*in) < 0x80 ? 0 : EILSEQ;
            if (error == 0) {
                *out++ = *in++;
                --outLeft;
                --inLeft;
                continue;
            }
        }
        if (error == 0)
            break;
        if (error == E2BIG || outLeft < 3) {
            qCWarning(lcCP932) << "CP932 text decoded past its expected length; cut short";
            break;
        }
        // EILSEQ (no such character) or EINVAL (a lead byte at the end): one
        // replacement for the offending byte, then on with the next.
        for (char c : std::string_view(replacementUtf8, 3))
            *out++ = c;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    utf8.truncate(out - utf8.data());
    return QString::fromUtf8(utf8);
}

CP932Copy copyToCP932(QStringView text, std::span<char> buffer)
{
    CP932Copy result;
    if (buffer.empty()) {
        result.truncated = !text.isEmpty();
        return result;
    }
    const std::size_t capacity = buffer.size() - 1;
    encodeCharacters(text,
                     [&](const char* bytes, std::size_t length, bool replaced, char32_t codePoint) {
                         if (length == 1 && bytes[0] == '\0') {
                             static constexpr char replacement[] = {CP932Replacement};
                             bytes = replacement;
                             replaced = true;
                         }
                         if (result.length + length > capacity) {
                             result.truncated = true;
                             return false;
                         }
                         std::copy(bytes, bytes + length, buffer.begin() + result.length);
                         result.length += length;
                         result.replaced += replaced;
                         if (replaced)
                             noteUnencodable(result.unencodable, codePoint);
                         return true;
                     });
    buffer[result.length] = '\0';
    return result;
}

} // namespace pf
