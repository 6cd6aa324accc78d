/*
 * Checks that a one-line text and a text area keep their values when written to a flat list and
 * read back, and that damaged lists are skipped. Two helpers build the shapes, a RecordDocument
 * writes them and supplies the document that reading needs, and each damaged list is a copy of a
 * good one with one thing changed. The index numbers used in the tests tie them to the present
 * order and length of the records.
 */
#include "ShapeRecordTestSupport.h"

#include "annotations/KRVLetter.h"
#include "annotations/KRVText.h"
#include "geometry/KRVTextForms.h"
#include "platform/TextStorage.h"

#include <gtest/gtest.h>

using recordtest::RecordDocument;

namespace {

std::shared_ptr<KRVLetter> sampleLetter()
{
    auto letter = std::make_shared<KRVLetter>();
    letter->setLine(QStringLiteral("$$Author"));
    letter->setOrigin({12.5, -3.25, 0});
    letter->setStringAngle(30);
    letter->setFontName(QStringLiteral("Osaka"));
    letter->setFontSize(7.5);
    letter->setKerning(-1.0f);
    return letter;
}

std::shared_ptr<KRVText> sampleTextArea()
{
    pf::TextStorage contents(QStringLiteral("two fonts\nand colours"));
    auto text = std::make_shared<KRVText>();
    text->setRectangle({{5, 6, 0}, {40, 20}});
    text->setContents(contents);
    text->setInsetWidth(1.5);
    text->setInsetHeight(2.5);
    text->setOrientation(1);
    return text;
}

} // namespace

TEST(AnnotationRecord, LetterAndTextAreaRoundTripAtTheirLengths)
{
    RecordDocument document;
    {
        SCOPED_TRACE("one-line text");
        const auto letter = sampleLetter();
        const QVariantList record = document.write(letter);
        // Fatal on purpose: the lines below read elements 0 and 17, and indexing a QList past its
        // end is undefined.
        ASSERT_EQ(record.size(), 19);
        EXPECT_EQ(record[0].toString(), QStringLiteral("KRVLetter"));
        EXPECT_EQ(record[17].toString(), QStringLiteral("$$Author"));
        const auto read = document.readAs<KRVLetter>(record);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->line(), letter->line());
        EXPECT_EQ(read->origin(), letter->origin());
        EXPECT_DOUBLE_EQ(read->stringAngle(), 30);
        EXPECT_DOUBLE_EQ(read->fontSize(), 7.5);
        EXPECT_EQ(read->fontName(), QStringLiteral("Osaka"));
        EXPECT_FLOAT_EQ(read->kerning(), -1.0f) << "a kerning of -1 is a value, not the marker";
    }
    {
        SCOPED_TRACE("text area");
        const auto text = sampleTextArea();
        const QVariantList record = document.write(text);
        ASSERT_EQ(record.size(), 18);
        EXPECT_EQ(record[0].toString(), QStringLiteral("KRVText"));
        const auto read = document.readAs<KRVText>(record);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->contents().string(), text->contents().string());
        EXPECT_DOUBLE_EQ(read->insetWidth(), 1.5);
        EXPECT_DOUBLE_EQ(read->insetHeight(), 2.5);
        EXPECT_EQ(read->orientation(), 1);
        EXPECT_EQ(read->rectangle().size.width, 40);
    }
}

TEST(AnnotationRecord, MalformedRecordsAreSkipped)
{
    RecordDocument document;
    const QVariantList letter = document.write(sampleLetter());
    struct Row {
        const char* name;
        QVariantList record;
    };
    // Each copy shares its data with letter until it is changed, then gets its own, so letter
    // stays intact for the next row.
    QVariantList shorter = letter;
    shorter.removeLast();
    QVariantList longer = letter;
    longer.append(1);
    QVariantList numberAsLine = letter;
    numberAsLine[17] = 5;
    QVariantList infiniteOrigin = letter;
    // The largest double is about 1.8e308, so 1e999 has no finite value; the text is well formed
    // otherwise.
    infiniteOrigin[18] = QStringLiteral("{1e999, 0, 0}");
    QVariantList textAreaWithoutData = document.write(sampleTextArea());
    textAreaWithoutData[14] = QStringLiteral("text");
    const Row rows[] = {
        {"one element short", shorter},
        {"one element more", longer},
        {"a number for the line", numberAsLine},
        {"an origin that is not finite", infiniteOrigin},
        {"a text area's contents as text", textAreaWithoutData},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList skipped;
        QString error;
        EXPECT_FALSE(
            KRVUnArchiveShapeFromArray(QVariant(row.record), document.general, skipped, error));
        // Skipping is not an error: the call returns false, leaves error empty and adds one entry
        // to skipped. Both are declared inside the loop, so the count of 1 belongs to this row
        // alone.
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(skipped.size(), 1);
    }
}
