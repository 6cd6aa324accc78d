/*
 * Checks that a point survives being archived to bytes and read back, and that unsuitable bytes
 * are refused. Reading returns an optional and fills an error text, so a failure shows in both.
 * One test looks inside the blob with the property list reader, which pins the stored form itself
 * and not just the round trip.
 */
#include "geometry/KRVPointArchiving.h"

#include "GeometryTestSupport.h"
#include "platform/PlainArchiver.h"
#include "platform/PropertyList.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(PointArchiving, BlobsKeepAllThreeCoordinatesExactly)
{
    // Thirds, very small and very large values would change if the coordinates passed through
    // shortened decimal text or single precision.
    for (const KRVPoint p : {KRVPoint{0, 0, 0}, KRVPoint{0.1, -2.5e-300, 1e300},
                             KRVPoint{1.0 / 3, 2.0 / 3, -7}, KRVNoPoint}) {
        SCOPED_TRACE(::testing::PrintToString(p));
        QString error;
        const std::optional<KRVPoint> back =
            KRVPointFromArchivedData(KRVArchivedDataWithPoint(p), error);
        // Stops the test on failure, because the next line reads the optional.
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_EQ(*back, p);
    }
}

TEST(PointArchiving, TheBlobIsAPlainArchiveOfTheTaggedBox)
{
    QString error;
    const QVariantMap top =
        pf::PropertyList::read(KRVArchivedDataWithPoint({1, 2, 3}), error).toMap();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The tag follows the Objective-C type encoding: a struct name and one d for each of its three
    // doubles.
    EXPECT_EQ(top.value(QStringLiteral("type")).toString(), QStringLiteral("{_KRVPoint=ddd}"));
    EXPECT_EQ(top.value(QStringLiteral("$plain")).toInt(), 1);
}

// A well-formed archive holding nothing reads as (0, 0, 0), whereas empty data is refused as no
// archive at all.
TEST(PointArchiving, AnArchiveOfNoValueGivesTheOrigin)
{
    QString error;
    const std::optional<KRVPoint> p =
        KRVPointFromArchivedData(pf::PlainArchiver::archivedData(QVariant()), error);
    ASSERT_TRUE(p) << error.toStdString();
    EXPECT_EQ(*p, KRVPoint());
}

TEST(PointArchiving, OtherDataIsRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        QByteArray data;
    };
    // The rows move from bytes that are no archive, through archives of the wrong type, to a box
    // of the right type whose NaN coordinate is refused.
    const std::vector<Row> rows = {
        {"no data", QByteArray()},
        {"no archive", QByteArray("{1, 2, 3}")},
        {"an archive of text", pf::PlainArchiver::archivedData(QStringLiteral("{1, 2, 3}"))},
        {"an archive of a size",
         pf::PlainArchiver::archivedData(QVariant::fromValue(KRVSize{1, 2}))},
        {"a coordinate that is no number", KRVArchivedDataWithPoint({nan, 0, 0})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_FALSE(KRVPointFromArchivedData(row.data, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
