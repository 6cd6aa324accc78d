#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <span>

// Conversion between Unicode text and the Japanese Windows code page 932
// (Shift-JIS with the NEC and IBM extensions), the encoding of the exchange
// files. Plain "SHIFT_JIS" differs in a few characters (backslash, the wave
// dash and fullwidth tilde, circled numbers), so CP932 is used throughout.
namespace pf {

// What stands for a character CP932 cannot encode.
inline constexpr char CP932Replacement = '?';

// The character Japanese drawings write for one CP932 has no form for (the diameter
// sign Ø as φ, the micro sign as μ), or 0 when there is none.
char32_t CP932StandIn(char32_t codePoint);

struct CP932Bytes {
    QByteArray bytes;
    qsizetype replaced = 0; // characters written as CP932Replacement
    QString unencodable;    // those characters, each once, in the order met
};

// A character CP932 cannot encode is written as its stand-in where it has one; every
// other (and every lone surrogate) becomes CP932Replacement and is counted.
CP932Bytes toCP932(QStringView text);

// Byte sequences that are not CP932 become U+FFFD, one per offending byte, and
// decoding goes on with the next byte.
QString fromCP932(QByteArrayView bytes);

struct CP932Copy {
    std::size_t length = 0; // bytes written before the terminating zero
    bool truncated = false; // not all of the text fitted
    qsizetype replaced = 0; // characters written as CP932Replacement
    QString unencodable;    // those characters, each once, in the order met
};

// Copies the text as CP932 into a fixed buffer of buffer.size() bytes, the
// terminating zero included: at most size - 1 bytes of text, cut between two
// characters, never inside a double-byte one. Characters CP932 cannot encode
// are replaced as by toCP932; so is U+0000, which would end the C string early.
// An empty buffer receives nothing.
CP932Copy copyToCP932(QStringView text, std::span<char> buffer);

} // namespace pf
