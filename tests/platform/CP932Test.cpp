/*
 * Pins down the conversion between Unicode text and CP932 bytes. toCP932 returns the bytes with a
 * count of replaced characters and a list of those it could not write, fromCP932 reads bytes back,
 * and copyToCP932 writes into a caller's buffer of fixed size. The cases are mostly tables whose
 * row name appears in the trace of a failure. Later tests also use the decoder to read what the
 * encoder wrote, so a fault in the decoder can show up there too.
 */
#include "platform/CP932.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

namespace {

// Two digits make one byte, so "93FA" gives the bytes 0x93 and 0xFA.
QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

TEST(CP932Test, encodesAndDecodes)
{
    struct Row {
        const char* name;
        QString text;
        const char* bytes;
    };
    // Each row has to hold in both directions, so a character written with another's code has no
    // place here.
    const Row rows[] = {
        {"ASCII", QStringLiteral("abc~"), "6162637E"},
        {"kanji", QStringLiteral("日本語"), "93FA967B8CEA"},
        {"half-width katakana are single bytes", QStringLiteral("ｱｲ"), "B1B2"},
        {"backslash stays a backslash", QStringLiteral("\\"), "5C"},
        {"fullwidth tilde", QStringLiteral("～"), "8160"},
        {"circled digit (NEC extension)", QStringLiteral("①"), "8740"},
        {"fullwidth hyphen-minus", QStringLiteral("－"), "817C"},
        {"empty", QString(), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const pf::CP932Bytes encoded = pf::toCP932(row.text);
        EXPECT_EQ(encoded.bytes, hex(row.bytes));
        EXPECT_EQ(encoded.replaced, 0);
        EXPECT_EQ(pf::fromCP932(hex(row.bytes)), row.text);
    }
    // The wave dash has no code of its own: it is written as the tilde's.
    EXPECT_EQ(pf::toCP932(u"\u301C").bytes, hex("8160"));
}

TEST(CP932Test, unencodableCharactersAreReplacedAndCounted)
{
    struct Row {
        const char* name;
        QString text;
        const char* written;
        // Counts characters, not UTF-16 units: the emoji is two QChars and adds 1.
        qsizetype replaced;
    };
    // In the last row the kanji keeps its two bytes between two replaced signs, so the output is
    // four bytes long while the count is 2.
    const Row rows[] = {
        {"euro sign", QStringLiteral("a€b"), "a?b", 1},
        {"a surrogate pair is one character", QStringLiteral("x😀y"), "x?y", 1},
        {"lone surrogate", QString(QChar(0xD800)) + QLatin1Char('z'), "?z", 1},
        {"several", QStringLiteral("€日€"), "?\x93\xFA?", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const pf::CP932Bytes encoded = pf::toCP932(row.text);
        // Built from a C string, so an expected value with a zero byte in it would be cut short
        // here.
        EXPECT_EQ(encoded.bytes, QByteArray(row.written));
        EXPECT_EQ(encoded.replaced, row.replaced);
    }
}

// The fault: "Ø60" and "4× Ø12 THRU" went into drawings as "?60" and "4× ?12 THRU". A character
// CP932 lacks goes as the one Japanese drawings write for it; only one without such a form is
// a "?", and is listed once.
TEST(CP932Test, charactersWithoutAFormAreWrittenAsTheirStandInOrListed)
{
    struct Row {
        const char* name;
        QString text;
        QString written; // as read back from the bytes
        qsizetype replaced;
        // Holds each such character once, in order of first appearance, while replaced counts each
        // occurrence: "R²·€ €" has 3 replacements but lists two characters.
        QString unencodable;
    };
    const Row rows[] = {
        {"diameter as capital O with stroke", QStringLiteral("Ø60"), QStringLiteral("φ60"), 0, {}},
        {"small o with stroke", QStringLiteral("ø12"), QStringLiteral("φ12"), 0, {}},
        {"diameter sign", QStringLiteral("⌀8"), QStringLiteral("φ8"), 0, {}},
        {"empty set typed for a diameter", QStringLiteral("∅8"), QStringLiteral("φ8"), 0, {}},
        {"the multiplication sign is CP932's own",
         QStringLiteral("4× Ø12 THRU"),
         QStringLiteral("4× φ12 THRU"),
         0,
         {}},
        {"micro sign", QStringLiteral("5µm"), QStringLiteral("5μm"), 0, {}},
        {"no-break space", QStringLiteral("a\u00A0b"), QStringLiteral("a b"), 0, {}},
        {"middle dot and bullet", QStringLiteral("a·b•c"), QStringLiteral("a・b・c"), 0, {}},
        {"en dash", QStringLiteral("1–2"), QStringLiteral("1―2"), 0, {}},
        {"almost equal", QStringLiteral("≈3"), QStringLiteral("≒3"), 0, {}},
        {"fraction slash", QStringLiteral("1⁄2"), QStringLiteral("1／2"), 0, {}},
        {"no form: each listed once", QStringLiteral("R²·€ €"), QStringLiteral("R?・? ?"), 3,
         QStringLiteral("²€")},
        {"a surrogate pair is listed whole", QStringLiteral("x😀y"), QStringLiteral("x?y"), 1,
         QStringLiteral("😀")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const pf::CP932Bytes encoded = pf::toCP932(row.text);
        EXPECT_EQ(pf::fromCP932(encoded.bytes), row.written);
        EXPECT_EQ(encoded.replaced, row.replaced);
        EXPECT_EQ(encoded.unencodable, row.unencodable);
        // Longer than any row needs, so nothing is cut and the copy has to agree with toCP932 on
        // both text and list.
        std::array<char, 64> field{};
        const pf::CP932Copy copy = pf::copyToCP932(row.text, field);
        // The length leaves out the terminating zero, so the view ends with the text.
        EXPECT_EQ(pf::fromCP932(QByteArrayView(field.data(), qsizetype(copy.length))), row.written);
        EXPECT_EQ(copy.unencodable, row.unencodable);
    }
}

TEST(CP932Test, invalidBytesDecodeToReplacementCharacters)
{
    struct Row {
        const char* name;
        const char* bytes;
        QString text;
    };
    const QChar bad = QChar::ReplacementCharacter;
    // A byte that cannot be decoded gives one U+FFFD and reading goes on with the next byte. In 81
    // 20 the lead byte fails but 20 is still a space; 41 80 42 A0 FD gives A, U+FFFD, B and two
    // more U+FFFD.
    const Row rows[] = {
        {"lead byte at the end", "4181", QStringLiteral("A") + bad},
        {"lead byte before a byte that cannot follow it", "8120", QString(bad) + u' '},
        {"bytes that are never valid", "418042A0FD", QStringLiteral("A%1B%1%1").arg(bad)},
        {"NUL decodes as U+0000", "410042", QStringLiteral("A") + QChar(0) + u'B'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pf::fromCP932(hex(row.bytes)), row.text);
    }

    // Random bytes: no crash, never more characters than bytes.
    std::mt19937 random(932);
    // The seed is fixed, so a failure comes back with the same bytes on the next run. Lengths run
    // from 0 to 15, which lets empty input and a lead byte at the very end come up.
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes(int(random() % 16), Qt::Uninitialized);
        for (char& c : bytes)
            c = char(random());
        EXPECT_LE(pf::fromCP932(bytes).size(), bytes.size());
    }
}

TEST(CP932Test, copyIntoAFixedBufferCutsBetweenCharacters)
{
    struct Row {
        const char* name;
        QString text;
        std::size_t size; // buffer bytes, the terminating zero included
        const char* written;
        bool truncated;
        qsizetype replaced;
    };
    // A buffer of n bytes holds at most n - 1 bytes of text. "日本" needs four: size 5 fits, while
    // size 4 leaves room for three, so the first character takes two and the last free byte is
    // left rather than given half a character.
    const Row rows[] = {
        {"fits exactly", QStringLiteral("abc"), 4, "abc", false, 0},
        {"one byte short", QStringLiteral("abc"), 3, "ab", true, 0},
        {"double-byte character fits", QStringLiteral("日本"), 5, "\x93\xFA\x96\x7B", false, 0},
        {"never half a double-byte character", QStringLiteral("日本"), 4, "\x93\xFA", true, 0},
        {"after a single byte", QStringLiteral("a日"), 3, "a", true, 0},
        {"room for the zero only", QStringLiteral("a"), 1, "", true, 0},
        {"empty text", QString(), 4, "", false, 0},
        {"unencodable replaced", QStringLiteral("€x"), 8, "?x", false, 1},
        {"replacements beyond the cut are not counted", QStringLiteral("ab€"), 3, "ab", true, 0},
        {"NUL would end the string early", QStringLiteral("a") + QChar(0) + u'b', 8, "a?b", false,
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::array<char, 16> storage;
        // A marker in all 16 bytes makes a write beyond row.size visible; the call is handed just
        // the first row.size of them.
        storage.fill('X');
        const pf::CP932Copy copy = pf::copyToCP932(row.text, std::span(storage).first(row.size));
        EXPECT_STREQ(storage.data(), row.written);
        // Comparing with strlen also proves that the zero stands right after the text, because the
        // markers would lengthen it otherwise.
        EXPECT_EQ(copy.length, std::strlen(row.written));
        EXPECT_EQ(copy.truncated, row.truncated);
        EXPECT_EQ(copy.replaced, row.replaced);
        for (std::size_t i = row.size; i < storage.size(); ++i)
            ASSERT_EQ(storage[i], 'X') << "written past the buffer at " << i;
    }

    // With no bytes at all there is no room even for the terminating zero: the call reports
    // truncation and must not touch the memory.
    std::array<char, 4> untouched{'X', 'X', 'X', 'X'};
    const pf::CP932Copy none = pf::copyToCP932(u"abc", std::span(untouched).first(0));
    EXPECT_TRUE(none.truncated);
    EXPECT_EQ(untouched[0], 'X');

    // Three kanji take six bytes and the zero a seventh, so this plain array is big enough.
    char buffer[8];
    EXPECT_FALSE(pf::copyToCP932(u"日本語", buffer).truncated);
    // qstrnlen stops at the zero or at the end of the array, so a lost terminator could not make
    // the read run on.
    EXPECT_EQ(pf::fromCP932(QByteArrayView(buffer, qstrnlen(buffer, sizeof buffer))),
              QStringLiteral("日本語"));
}

} // namespace
