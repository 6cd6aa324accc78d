#include "ScriptedSection.h"
#include "shapes/KRVMarker.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using D = KRVScriptDescriptor;

std::shared_ptr<KRVMarker> makeMarker(ScriptedSection& s)
{
    return std::dynamic_pointer_cast<KRVMarker>(
        s.make(QStringLiteral("marker"), {{"xOrigin", 3.0}, {"yOrigin", 4.0}}));
}

} // namespace

TEST(MarkerScripting, AMarkerIsMadeAtItsCentreWhichChangesNothingLater)
{
    ScriptedSection s;
    const auto marker = makeMarker(s);
    ASSERT_TRUE(marker);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(marker->containerProperty(), QStringLiteral("markers"));
    expectPoint(marker->centerOPoint(), KRVMakePoint(3, 4));
    const QString path = ScriptedSection::pathOf(*marker);
    s.set(path + QStringLiteral("/xOrigin"), D::real(9));
    expectPoint(marker->centerOPoint(), KRVMakePoint(3, 4));
    EXPECT_EQ(s.get(path + QStringLiteral("/yOrigin")).doubleValue(), 4.0);

    s.set(path + QStringLiteral("/scriptingRotationAngle"), D::real(30));
    EXPECT_EQ(marker->rotatedAngle(), 30.0f);
    s.set(path + QStringLiteral("/scriptingType"), D::enumerated(KRVMakeFourCharCode("crOs")));
    EXPECT_EQ(marker->markerCode(), 7);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingType")).enumCodeValue(),
              KRVMakeFourCharCode("crOs"));
    s.set(path + QStringLiteral("/scriptingType"), D::enumerated(KRVMakeFourCharCode("none")));
    EXPECT_EQ(s.errorNumber, -10007);
    EXPECT_EQ(marker->markerCode(), 7) << "a code outside the types changes nothing";

    const auto partial = s.make(QStringLiteral("marker"), {{"xOrigin", 3.0}});
    EXPECT_EQ(s.errorNumber, -10008);
    EXPECT_FALSE(partial) << "a refused make adds nothing";
}

TEST(MarkerScripting, TypeCodeAndMagnificationRefuseValuesOutOfRange)
{
    struct Row {
        const char* name;
        const char* key;
        D value;
        qint32 error;
        const char* text;
        long code;
        float scale;
    } rows[] = {
        {"magnification 2", "scriptingMagnification", D::real(2), 0, "", 1, 2},
        {"magnification 0", "scriptingMagnification", D::real(0), -10007,
         "code is out of range: scriptingMagnification takes a number above 0, not 0.", 1, 1},
        {"magnification below 0", "scriptingMagnification", D::real(-1), -10007,
         "code is out of range: scriptingMagnification takes a number above 0, not -1.", 1, 1},
        {"magnification infinite", "scriptingMagnification", D::real(INFINITY), -1700, "", 1, 1},
        {"type code 7", "scriptingTypeCode", D::integer(7), 0, "", 7, 1},
        {"type code 8", "scriptingTypeCode", D::integer(8), -10007,
         "your index is out of bounds: scriptingTypeCode takes 1 to 7, not 8.", 1, 1},
        {"type code 0", "scriptingTypeCode", D::integer(0), -10007,
         "your index is out of bounds: scriptingTypeCode takes 1 to 7, not 0.", 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedSection s;
        const auto marker = makeMarker(s);
        ASSERT_TRUE(marker);
        s.set(ScriptedSection::pathOf(*marker) + QLatin1Char('/') + QLatin1String(row.key),
              row.value);
        EXPECT_EQ(s.errorNumber, row.error);
        if (*row.text)
            EXPECT_EQ(s.errorText, QLatin1String(row.text));
        EXPECT_EQ(marker->markerCode(), row.code);
        EXPECT_EQ(marker->markerScale(), row.scale);
    }
}
