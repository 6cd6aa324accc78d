#include "DimensionTestSupport.h"

#include "annotations/KRVDimensionStyleRecord.h"
#include "geometry/KRVTextForms.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVArchiveValues.h"
#include "shapes/KRVStoreRecord.h"

#include <gtest/gtest.h>

using annotationtest::DimensionInSection;
using annotationtest::LineDimension;

TEST(DimensionStyleRecord, RoundTripsTheTwelveElements)
{
    DimensionInSection fixture;
    KRVDimensionStyle& style = *fixture.style;
    style.setStyleName(QStringLiteral("walls"));
    style.setDsFlags(49152);
    style.setSpace1(1.25f);
    style.setExtra2(-3.5f);
    style.setArrow2Scale(0.5f);
    const QVariantList record = KRVArrayOfArchiveDimensionStyle(style);
    ASSERT_EQ(record.size(), 12);
    EXPECT_EQ(record[0].toString(), QStringLiteral("KRVDimensionStyle"));
    EXPECT_EQ(record[3].toLongLong(), 49152);

    QString problem;
    const auto read = std::dynamic_pointer_cast<KRVDimensionStyle>(
        KRVUnArchiveDimensionStyleFromArray(QVariant(record), problem));
    ASSERT_TRUE(read) << problem.toStdString();
    EXPECT_EQ(read->dsFlags(), 49152) << "both support-line bits, codes and positions 0";
    EXPECT_EQ(read->styleName(), QStringLiteral("walls"));
    EXPECT_FLOAT_EQ(read->space1(), 1.25f);
    EXPECT_FLOAT_EQ(read->extra2(), -3.5f);
    EXPECT_FLOAT_EQ(read->arrow2Scale(), 0.5f);
    EXPECT_EQ(read->positiveNumberFormat(), style.positiveNumberFormat());
}

TEST(DimensionStyleRecord, RefusesWhatIsNoStyleRecord)
{
    DimensionInSection fixture;
    const QVariantList good = KRVArrayOfArchiveDimensionStyle(*fixture.style);
    QVariantList unknownClass = good;
    unknownClass[0] = QStringLiteral("QObject");
    QVariantList shorter = good;
    shorter.removeLast();
    QVariantList textFlags = good;
    textFlags[3] = QStringLiteral("49152");
    QVariantList infiniteSpace = good;
    infiniteSpace[4] = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        QVariant record;
    } rows[] = {
        {"a class outside the style classes", unknownClass},
        {"one element short", shorter},
        {"the flag word as text", textFlags},
        {"an infinite length", infiniteSpace},
        {"no array", QStringLiteral("KRVDimensionStyle")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString problem;
        EXPECT_FALSE(KRVUnArchiveDimensionStyleFromArray(row.record, problem));
        EXPECT_FALSE(problem.isEmpty());
    }
}

TEST(DimensionRecord, DimensionLevelWritesStyleTextAndSpacing)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    QVariantList values;
    KRVAppendStoreValues(dimension, KRVDimension::keysForStoreProperties(), values);
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(pf::plistArray(values[0]).size(), 12);
    EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(values[1])) << "no number string: the marker";
    EXPECT_EQ(KRVPointFromString(values[2].toString()), KRVNoPoint)
        << "the unset origin is written as it is";

    auto read = std::make_shared<LineDimension>();
    qsizetype position = 0;
    QString error;
    ASSERT_TRUE(
        KRVReadStoreValues(*read, KRVDimension::keysForStoreProperties(), values, position, error));
    EXPECT_EQ(read->numOrigin(), KRVNoPoint) << "and reads back unset";
    EXPECT_TRUE(read->numberString().isNull());
    ASSERT_TRUE(read->dimensionStyle());
    EXPECT_NE(read->dimensionStyle(), fixture.style) << "a style of its own";
    EXPECT_EQ(read->dimensionStyle()->dimension(), read);
    EXPECT_EQ(read->styleAs<KRVDimensionStyle>()->dsFlags(), fixture.style->dsFlags());

    read->setDimensionStyleValue(QVariant(QVariantList{QStringLiteral("QObject")}));
    EXPECT_FALSE(read->dimensionStyle()) << "a style no record makes leaves none";
}
