/*
 * Decodes the bytes of a font name into text, ending at the first NUL or after 256 bytes, and puts
 * replacement characters where text is unreadable or cut.
 */
#include "resources/KRVFontManager.h"

#include "exchange/sxf/lib/CP932.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <algorithm>

namespace {

// The longest name a text-font record holds.
constexpr std::size_t sxfNameBytes = 256;

} // namespace

QString KRVFontManager::windowsFontNameFromSxfText(std::string_view bytes)
{
    // A search without a NUL gives npos, which also passes this test: 300 bytes without one are
    // cut, 300 with one at 10 are not.
    const bool cut = bytes.size() > sxfNameBytes && bytes.find('\0') >= sxfNameBytes;
    bytes = bytes.substr(0, std::min(bytes.find('\0'), sxfNameBytes));
    QString name;
    if (const auto utf8 = sxf::cp932::toUtf8(bytes)) {
        name = QString::fromStdString(*utf8);
    } else {
        // Character by character, so that the readable part still shows.
        for (std::size_t i = 0; i < bytes.size();) {
            // A lead byte at the very end has no partner and is taken alone.
            const std::size_t length =
                sxf::sfc::isLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size()
                    ? 2
                    : 1;
            const auto character = sxf::cp932::toUtf8(bytes.substr(i, length));
            name += character ? QString::fromStdString(*character)
                              : QString(QChar::ReplacementCharacter);
            i += length;
        }
    }
    if (cut)
        name += QChar::ReplacementCharacter;
    return name;
}
