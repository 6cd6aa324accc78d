/*
 * Checks the named conversions that stand between stored values and the controls showing them, in
 * both directions where a conversion can be reversed. Simple values go through one table: each row
 * names a conversion, a direction, an input and the exact answer, and one loop runs them all.
 * Images, colours, archives, formatters and text storages are compared by hand in separate tests,
 * since a plain variant comparison would say too little about them. Conversions are found either
 * by name through the registry or directly by class name, and a recurring question is what an
 * empty variant turns into.
 */
#include "annotations/KRVNumberFormatter.h"
#include "geometry/KRVPoint.h"
#include "platform/Color.h"
#include "platform/KeyValueCoding.h"
#include "platform/TextStorage.h"
#include "ui/controls/KRVValueConversion.h"
#include "ui/controls/KRVValueTransformer.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Forward turns the stored value into the one a control shows; Backward turns a shown value into
// the one to store.
enum class Way { Forward, Backward };

// One line of the conversion table. The expected variant fixes the type of the answer as well as
// its value, which is why the literals differ between 25.4f, 180.0 and 50LL.
struct ConversionRow {
    const char* name;
    const char* transformer;
    Way way;
    QVariant value;
    QVariant expected;
};

// Spells out a variant holding a bool, so that a row's expected type is bool and not int.
QVariant yes()
{
    return QVariant(true);
}
QVariant no()
{
    return QVariant(false);
}

// Looks the conversion up by name and applies it in the row's direction. A name that is not found
// gives a text instead of a null access, so the row fails with a readable message and the
// remaining rows still run.
QVariant run(const ConversionRow& row)
{
    const auto conversion =
        KRVValueTransformer::valueTransformerForName(QString::fromLatin1(row.transformer));
    if (!conversion)
        return QStringLiteral("no conversion");
    return row.way == Way::Forward ? conversion->transformedValue(row.value)
                                   : conversion->reverseTransformedValue(row.value);
}

TEST(ValueTransformersTest, ConvertEachValueAsItsBindingShowsIt)
{
    // Built before the lookups by name that run() makes; the tests that ask for a conversion by
    // class name construct no such object.
    KRVValueTransformer registry;
    // Lengths use 25.4 mm to 72 points: 595 points are 209.903 mm. As a double, 0.29 * 100 is just
    // below 29 and is cut to 28, while the float product rounds to 29. The shadow rows fit 90
    // minus the angle, brought into the range from 0 up to 360, in both directions: 450 gives -360
    // and so 0, 180 gives -90 and so 270. An empty variant has no common answer: depending on the
    // conversion it becomes zero, 1, an empty text, true, false or stays empty.
    const ConversionRow rows[] = {
        {"72 points are 25.4 mm as a float", "KRVDotToMM", Way::Forward, 72.0, 25.4f},
        {"25.4 mm are 72 points", "KRVDotToMM", Way::Backward, 25.4f, 72.0f},
        {"a text of points reads as its number", "KRVDotToMM", Way::Forward, QStringLiteral("72pt"),
         25.4f},
        {"no points are 0 mm", "KRVDotToMM", Way::Forward, QVariant(), 0.0f},
        {"centimetres use their own digits", "KRVDotToCM", Way::Forward, 100.0,
         float(100.0f * 0.03527777777777)},
        {"a page size as millimetres", "KRVSizeToString", Way::Forward,
         QVariant::fromValue(KRVSize{595, 842}), QStringLiteral("209.903 mm * 297.039 mm")},
        {"no size is zero by zero", "KRVSizeToString", Way::Forward, QVariant(),
         QStringLiteral("0 mm * 0 mm")},
        {"0.5 is menu tag 50", "KRVMenuTagToDoubleTransformer", Way::Forward, 0.5, 50LL},
        {"0.29 is cut to tag 28", "KRVMenuTagToDoubleTransformer", Way::Forward, 0.29, 28LL},
        {"tag 57 is 0.57", "KRVMenuTagToDoubleTransformer", Way::Backward, 57, 57 * 0.01},
        {"the float tag rounds its product first", "KRVMenuTagToFloatTransformer", Way::Forward,
         0.29f, 29LL},
        {"float tag 57 is a float", "KRVMenuTagToFloatTransformer", Way::Backward, 57, 0.57f},
        {"width offset off for 2", "KRVDimensionStringWidthOffsetEnableTransformer", Way::Forward,
         2, no()},
        {"width offset off for 5", "KRVDimensionStringWidthOffsetEnableTransformer", Way::Forward,
         5, no()},
        {"width offset off for 8", "KRVDimensionStringWidthOffsetEnableTransformer", Way::Forward,
         8, no()},
        {"width offset on for 0", "KRVDimensionStringWidthOffsetEnableTransformer", Way::Forward, 0,
         yes()},
        {"width offset on for 1", "KRVDimensionStringWidthOffsetEnableTransformer", Way::Forward, 1,
         yes()},
        {"width offset on for 3", "KRVDimensionStringWidthOffsetEnableTransformer", Way::Forward, 3,
         yes()},
        {"width offset on for 4", "KRVDimensionStringWidthOffsetEnableTransformer", Way::Forward, 4,
         yes()},
        {"width offset on for -1", "KRVDimensionStringWidthOffsetEnableTransformer", Way::Forward,
         -1, yes()},
        {"shadow angle 450 is 0", "KRVShadowAngleTransformer", Way::Forward, 450, 0.0f},
        {"shadow angle -90 is 180", "KRVShadowAngleTransformer", Way::Forward, -90, 180.0f},
        {"shadow angle 0 shows as 90", "KRVShadowAngleTransformer", Way::Forward, 0, 90.0f},
        {"shadow angle 90 stores as 0", "KRVShadowAngleTransformer", Way::Backward, 90, 0.0f},
        {"shadow angle 180 shows as 270", "KRVShadowAngleTransformer", Way::Forward, 180, 270.0f},
        {"shadow angle 270 stores as 180", "KRVShadowAngleTransformer", Way::Backward, 270, 180.0f},
        {"no shadow angle shows as 90", "KRVShadowAngleTransformer", Way::Forward, QVariant(),
         90.0f},
        {"nothing shows as an empty text", "KRVNillValueToStringTransformer", Way::Forward,
         QVariant(), QStringLiteral("")},
        {"nothing stores as an empty text", "KRVNillValueToStringTransformer", Way::Backward,
         QVariant(), QStringLiteral("")},
        {"a text passes unchanged", "KRVNillValueToStringTransformer", Way::Forward,
         QStringLiteral("a"), QStringLiteral("a")},
        {"nothing stores as 0", "KRVNillValueToIntegerTransformer", Way::Backward, QVariant(), 0LL},
        {"a missing key answers the key", "KRVLocalizedString", Way::Forward,
         QStringLiteral("no such key here"), QStringLiteral("no such key here")},
        {"slant of nothing is nothing", "KRVSlantRatioTransformer", Way::Forward, QVariant(),
         QVariant()},
        {"slant of pi is 180 degrees", "KRVSlantRatioTransformer", Way::Forward, 3.141592653589793,
         180.0},
        {"nothing comes back as 1", "KRVPositiveIntegerTransformer", Way::Backward, QVariant(),
         1LL},
        {"no number shows as 0.000", "KRVNumberToStringTransformer", Way::Forward, QVariant(),
         QStringLiteral("0.000")},
        {"a tool tip of a boolean", "KRVOpaqueToolTipTransformer", Way::Forward, true,
         QStringLiteral("1.00")},
        {"the pattern gradient is tab 1", "KRVGradientTabViewIdentifierTransformer", Way::Forward,
         2, 1LL},
        {"a flatness enable of nothing is on", "KRVGLOperationTypeTagToFlatnessEnableTransformer",
         Way::Forward, QVariant(), yes()},
        {"an arrow width enable reads a text", "KRVWidthEnableByGraphicArrowTypeTransformer",
         Way::Forward, QStringLiteral("4"), yes()},
        {"a size enable of nothing is off", "KRVFormItemIntToEnableBoolTransformer", Way::Forward,
         QVariant(), no()},
        {"not reversible answers nothing", "KRVSizeToString", Way::Backward,
         QVariant::fromValue(KRVSize{1, 1}), QVariant()},
    };
    for (const ConversionRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QVariant result = run(row);
        // The type is compared separately because variants holding different number types can
        // still be equal: 50LL and 50.0 would pass the value check alone.
        EXPECT_EQ(result.typeId(), row.expected.typeId()) << result.typeName();
        // For a row that expects nothing, both sides are invalid variants, so an answer of 0 or an
        // empty text would not pass.
        EXPECT_EQ(result, row.expected) << result.toString().toStdString();
    }
}

TEST(ValueTransformersTest, TheTenRegisteredNamesAnswerTheirClasses)
{
    // Each conversion must answer to two names, the short one used by bindings and its class name.
    KRVValueTransformer registry;
    const std::pair<const char*, const char*> names[] = {
        {"KRVDotToMM", "KRVDotToMMValueTransformer"},
        {"KRVDotToCM", "KRVDotToCMValueTransformer"},
        {"KRVSizeToString", "KRVSizeToStringValueTransformer"},
        {"KRVNSOrientationToString", "KRVNSOrientationToStringValueTransformer"},
        {"KRVBoolToVisibleImage", "KRVBoolToVisibleImageValueTransformer"},
        {"KRVBoolToSnapImage", "KRVBoolToSnapImageValueTransformer"},
        {"KRVBoolToEditableImage", "KRVBoolToEditableImageValueTransformer"},
        {"KRVColorToImage", "KRVColorToImageValueTransformer"},
        {"KRVNumberFormatterToString", "KRVNumberFormatterToStringValueTransformer"},
        {"KRVLocalizedString", "KRVLocalizedStringTransformer"},
    };
    for (const auto& [name, className] : names) {
        SCOPED_TRACE(name);
        const auto conversion = KRVValueTransformer::valueTransformerForName(name);
        // Fatal, because the class name is read through the pointer on the next line.
        ASSERT_NE(conversion, nullptr);
        EXPECT_EQ(conversion->className(), QString::fromLatin1(className));
        // Compares the pointers: both names must lead to one shared object, not to two equal ones.
        EXPECT_EQ(conversion, KRVValueTransformer::valueTransformerForName(className));
    }
    // An unknown name answers null rather than some default conversion; run() depends on this to
    // report a misspelt row.
    EXPECT_EQ(KRVValueTransformer::valueTransformerForName(QStringLiteral("KRVNoSuchTransformer")),
              nullptr);
}

TEST(ValueTransformersTest, FlagsShowTheirOwnImageOrTheEmptyOne)
{
    const auto eye = KRVValueConversion::conversionOfClass(
        QStringLiteral("KRVBoolToVisibleImageValueTransformer"));
    ASSERT_NE(eye, nullptr);
    const QImage shown = eye->transformedValue(true).value<QImage>();
    // No value counts as false. The answer is then a real 12 by 12 image, not a null one, so a
    // control keeps its layout when the flag is off.
    const QImage hidden = eye->transformedValue(QVariant()).value<QImage>();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(hidden.size(), QSize(12, 12));
    // Samples the middle of the 12 by 12 image; an alpha of 0 there shows that it is transparent
    // and not merely white.
    EXPECT_EQ(hidden.pixelColor(6, 6).alpha(), 0);
    // Every bound control shares the one image.
    EXPECT_EQ(eye->transformedValue(1).value<QImage>().cacheKey(), shown.cacheKey());
    for (const char* name :
         {"KRVBoolToSnapImageValueTransformer", "KRVBoolToEditableImageValueTransformer"}) {
        SCOPED_TRACE(name);
        const auto flag = KRVValueConversion::conversionOfClass(QString::fromLatin1(name));
        ASSERT_NE(flag, nullptr);
        EXPECT_FALSE(flag->transformedValue(true).value<QImage>().isNull());
    }
    const auto order =
        KRVValueConversion::conversionOfClass(QStringLiteral("KRVPrintOrderToImageTransformer"));
    // Unlike the flags, this conversion is only asked for some image: both a code and no value at
    // all must give one.
    EXPECT_FALSE(order->transformedValue(1).value<QImage>().isNull());
    EXPECT_FALSE(order->transformedValue(QVariant()).value<QImage>().isNull());
}

TEST(ValueTransformersTest, ObjectsRoundTripAndNothingStaysNothing)
{
    const auto colorImage =
        KRVValueConversion::conversionOfClass(QStringLiteral("KRVColorToImageValueTransformer"));
    const pf::Color color(0.1, 0.2, 0.3, 0.4);
    // The colour has four different components, so a swapped channel or a lost alpha would show up
    // in the round trip.
    const QVariant image = colorImage->transformedValue(QVariant::fromValue(color));
    EXPECT_EQ(image.value<QImage>().size(), QSize(25, 5));
    EXPECT_EQ(colorImage->reverseTransformedValue(image).value<pf::Color>(), color);
    EXPECT_FALSE(colorImage->transformedValue(QVariant()).isValid());
    // An image that the conversion did not make has no colour to give back; the answer is an
    // invalid variant, not a colour taken from its pixels.
    EXPECT_FALSE(colorImage->reverseTransformedValue(QImage(2, 2, QImage::Format_RGB32)).isValid());

    const auto archived =
        KRVValueConversion::conversionOfClass(QStringLiteral("KRVColorToArchiverTransformer"));
    // The directions are swapped compared with the image conversion above: reverse writes the
    // archive from the colour, forward reads the colour out of it.
    const QVariant data = archived->reverseTransformedValue(QVariant::fromValue(color));
    EXPECT_EQ(archived->transformedValue(data).value<pf::Color>(), color);
    // Bytes that cannot be read as an archive answer nothing, the same as no data at all.
    EXPECT_FALSE(archived->transformedValue(QByteArray("not an archive")).isValid());
    EXPECT_FALSE(archived->transformedValue(QVariant()).isValid());

    const auto formatter = KRVValueConversion::conversionOfClass(
        QStringLiteral("KRVNumberFormatterToStringValueTransformer"));
    // Reverse builds a formatter from its pattern text and forward gives the pattern back, so the
    // text must survive the trip through the object unchanged.
    const QVariant made = formatter->reverseTransformedValue(QStringLiteral("0.00 mm"));
    EXPECT_EQ(formatter->transformedValue(made), QVariant(QStringLiteral("0.00 mm")));
    EXPECT_FALSE(formatter->transformedValue(QVariant()).isValid());

    const auto text =
        KRVValueConversion::conversionOfClass(QStringLiteral("KRVNillValueToTextTransformer"));
    // The exception to nothing staying nothing: an empty variant becomes an empty text storage, so
    // whoever receives it has an object to work with.
    const auto storage = pf::objectFromVariant<pf::TextStorage>(text->transformedValue(QVariant()));
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(storage->string().isEmpty());
}

} // namespace
