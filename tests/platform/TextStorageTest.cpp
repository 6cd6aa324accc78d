/*
 * Checks a text whose attributes are held as runs, each a length with one set of attributes, that
 * together cover the string. One test edits the text and follows how the runs split, merge and
 * clip. Others send it through its plain and keyed archives and compare the result with the
 * original. The rest feed in malformed property lists and a forged archive, where a bad run must
 * be either cut to fit or refused with an error.
 */
#include "platform/TextStorage.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PlainArchiver.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using pf::TextAttributes;
using pf::TextRun;
using pf::TextStorage;

// Attributes other than the font name and size keep their defaults.
TextAttributes fontOf(const char* name, double size)
{
    TextAttributes attributes;
    attributes.fontName = QString::fromUtf8(name);
    attributes.fontSize = size;
    return attributes;
}

// "Hello world" with "world" bold, red on yellow, kerned, slanted and widened.
TextStorage styledText()
{
    TextAttributes bold = fontOf("Osaka-Bold", 18);
    bold.foregroundColor = pf::Color(1, 0, 0);
    bold.backgroundColor = pf::Color(1, 1, 0, 0.5);
    bold.kern = 1.5;
    bold.obliqueness = 0.2;
    bold.expansion = 0.1;
    TextStorage text(QStringLiteral("Hello world"), fontOf("Osaka", 12));
    // Characters 6 to 10 are "world", so the text splits into a run of 6 and a run of 5.
    text.setAttributes(bold, 6, 5);
    return text;
}

TEST(TextStorage, EditsKeepRunsCoveringTheTextMerged)
{
    TextStorage text = styledText();
    // Asserted, since the next line indexes into the runs.
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[0].length, 6);
    EXPECT_EQ(text.attributesAtIndex(7).fontName, QStringLiteral("Osaka-Bold"));

    // Index 6 is the border between the runs. The character before it is the plain space, so "big
    // " joins the first run and the bold one now starts at 10.
    text.replaceCharactersInRange(6, 0, QStringLiteral("big "));
    EXPECT_EQ(text.string(), QStringLiteral("Hello big world"));
    EXPECT_EQ(text.attributesAtIndex(6).fontName, QStringLiteral("Osaka"))
        << "an insertion takes the attributes of the character before";

    // Replaces the five letters of "world" with four, which leaves 14 characters.
    text.replaceCharactersInRange(10, 5, QStringLiteral("moon"));
    EXPECT_EQ(text.string(), QStringLiteral("Hello big moon"));
    EXPECT_EQ(text.attributesAtIndex(10).fontName, QStringLiteral("Osaka-Bold"))
        << "a replacement takes the attributes of the first replaced character";

    // The range is cut from 100 to the 14 characters there are. Both runs then have equal
    // attributes and must become one.
    text.setAttributes(fontOf("Osaka", 12), 0, 100);
    EXPECT_EQ(text.runs(), (std::vector<TextRun>{{14, fontOf("Osaka", 12)}}))
        << "alike neighbours merge, a range past the end is clipped";

    // The range reaches past both ends and is clipped to the whole text. An empty text has no
    // runs, not one run of length 0.
    text.replaceCharactersInRange(-5, 1000, QString());
    EXPECT_TRUE(text.runs().empty());
    EXPECT_EQ(text.length(), 0);
    // With no character before or under the insertion, the new text gets default attributes.
    text.replaceCharactersInRange(0, 0, QStringLiteral("again"));
    EXPECT_EQ(text.runs(), (std::vector<TextRun>{{5, TextAttributes()}}));
}

TEST(TextStorage, BothStoredFormsReadBackTheSameText)
{
    const TextStorage text = styledText();
    QString error;
    EXPECT_EQ(TextStorage::fromPlainArchivedData(text.plainArchivedData(), error), text)
        << error.toStdString();

    pf::KeyedArchiver archiver;
    // The archiver takes a shared object, so a copy of the text is handed over and the original
    // stays for the comparison.
    archiver.encodeObject(std::make_shared<TextStorage>(text), QStringLiteral("text"));
    const QByteArray archive = archiver.finishEncoding();
    ASSERT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    pf::CodingClasses classes;
    // The unarchiver finds the type to build by the class name stored in the archive, so it has to
    // be registered under that name.
    classes.add<TextStorage>(TextStorage::className());
    pf::KeyedUnarchiver unarchiver(archive, classes);
    const auto read = unarchiver.decodeObjectOfClass<TextStorage>(QStringLiteral("text"));
    ASSERT_TRUE(read) << unarchiver.errorString().toStdString();
    EXPECT_EQ(*read, text);

    // The empty text is a case of its own, having no runs to store.
    EXPECT_EQ(TextStorage::fromPlainArchivedData(TextStorage().plainArchivedData(), error),
              TextStorage());
}

// The length is a QVariant so that rows can pass values of the wrong type. The font sets these
// runs apart from default text; without it the run of 2 would merge with the 4 uncovered
// characters, and {2, 4} could not be told from {6}.
QVariantMap runOf(const QVariant& length)
{
    return {{QStringLiteral("length"), length}, {QStringLiteral("font"), QStringLiteral("F")}};
}

TEST(TextStorage, MalformedRunsAreRefusedOrClipped)
{
    const QString text = QStringLiteral("abcdef");
    struct Row {
        const char* name;
        QVariantList runs;
        std::optional<std::vector<qsizetype>> lengths; // none: refused
    };
    // In the first row the text has 6 characters: the first run takes 4, the second is cut from
    // 100 to 2, and nothing is left for the third. The two that remain have the same font and
    // merge into one run of 6. The largest unsigned length would become -1 as a signed number, so
    // it is refused, not clipped.
    const Row rows[] = {
        {"runs past the text are cut at its end", {runOf(4), runOf(100), runOf(3)}, {{6}}},
        {"uncovered text takes the default attributes", {runOf(2)}, {{2, 4}}},
        {"a huge length", {runOf(std::numeric_limits<qint64>::max())}, {{6}}},
        {"a negative length", {runOf(-1)}, std::nullopt},
        {"a real length", {runOf(2.5)}, std::nullopt},
        {"a text length", {runOf(QStringLiteral("2"))}, std::nullopt},
        {"an unsigned length beyond the signed range",
         {runOf(std::numeric_limits<quint64>::max())},
         std::nullopt},
        {"a run that is no dictionary", {QVariant(3)}, std::nullopt},
        {"a size that is not finite",
         {QVariantMap{{QStringLiteral("length"), 1},
                      {QStringLiteral("size"), std::numeric_limits<double>::infinity()}}},
         std::nullopt},
        {"a colour that is no colour",
         {QVariantMap{{QStringLiteral("length"), 1},
                      {QStringLiteral("color"), QStringLiteral("red")}}},
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const std::optional<TextStorage> read = TextStorage::fromPropertyList(
            QVariantMap{{QStringLiteral("string"), text}, {QStringLiteral("runs"), row.runs}},
            error);
        // Asserting that both are present or both absent makes it valid to dereference row.lengths
        // further down.
        ASSERT_EQ(read.has_value(), row.lengths.has_value()) << error.toStdString();
        if (!read) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        // Runs that are too long or too short never change the string itself.
        EXPECT_EQ(read->string(), text);
        std::vector<qsizetype> lengths;
        for (const TextRun& run : read->runs())
            lengths.push_back(run.length);
        EXPECT_EQ(lengths, *row.lengths);
    }
    QString error;
    // The three refusals are a property list that is no dictionary, a string entry that holds a
    // number, and bytes that are no archive.
    EXPECT_FALSE(TextStorage::fromPropertyList(QStringLiteral("abc"), error));
    EXPECT_FALSE(TextStorage::fromPropertyList(QVariantMap{{QStringLiteral("string"), 5}}, error));
    EXPECT_FALSE(TextStorage::fromPlainArchivedData(QByteArray("not an archive"), error));
}

// A keyed archive whose runs were tampered with: the reader reports it and keeps no text.
TEST(TextStorage, KeyedReaderRefusesBrokenRuns)
{
    // Writes an archive under TextStorage's class name but with contents of its own choosing. The
    // unarchiver therefore builds a real TextStorage, which then has to deal with the bad run.
    class ForgedText : public pf::Coding {
    public:
        QString classNameForCoder() const override { return TextStorage::className(); }
        void encodeWithCoder(pf::KeyedArchiver& coder) const override
        {
            coder.encodeObject(QStringLiteral("abc"), QStringLiteral("TS_string"));
            // The run claims a length of -3 for a text of 3 characters.
            coder.encodeObject(QVariantList{runOf(-3)}, QStringLiteral("TS_runs"));
        }
        // Stays empty because only TextStorage is registered for reading, so no ForgedText is ever
        // decoded.
        void initWithCoder(pf::KeyedUnarchiver&) override {}
        const pf::PropertyTable& propertyTable() const override
        {
            return KeyValueCoding::staticPropertyTable();
        }
    };
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::make_shared<ForgedText>(), QStringLiteral("text"));
    pf::CodingClasses classes;
    classes.add<TextStorage>(TextStorage::className());
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    // The returned object is ignored, as the outcome is judged by the unarchiver's error state.
    unarchiver.decodeObject(QStringLiteral("text"));
    EXPECT_TRUE(unarchiver.hasError());
    // Naming "length" shows that the run itself was refused, and that decoding did not fail
    // earlier for some other reason, such as an unknown class.
    EXPECT_TRUE(unarchiver.errorString().contains(QStringLiteral("length")))
        << unarchiver.errorString().toStdString();
}

} // namespace
