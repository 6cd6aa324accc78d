/*
 * Supplies named conversions between stored values and what controls show. conversionOfClass looks
 * the name up in a cache and on a miss has makeConversion build the object from a forward function
 * and, for some names, a backward one. Most of the functions read their input through numberOf,
 * floatOf, integerOf or boolOf, which accept null, text and numbers alike, so a binding may hand
 * over any of these. A null result stands for a value of the wrong kind or a direction the
 * conversion lacks.
 */
#include "ui/controls/KRVValueConversion.h"

#include "annotations/KRVNumberFormatter.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPoint.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/Bundle.h"
#include "platform/Color.h"
#include "platform/NumberText.h"
#include "platform/PlainArchiver.h"
#include "platform/StringTable.h"
#include "platform/TextStorage.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

using ValueClass = KRVValueConversion::ValueClass;

// Points to millimetres and centimetres, with the digits the stored values were made with.
constexpr double millimetresPerPoint = 0.35277777777778;
constexpr double pointsPerMillimetre = 2.83464566929132;
constexpr double centimetresPerPoint = 0.03527777777777;
constexpr double pointsPerCentimetre = 28.3464566929132;
constexpr double pi = 3.141592653589793;
// The paper type of a user-defined sheet size.
constexpr long userDefinedPaper = 9;
// What the colour picture keeps of the colour it shows, for the way back.
const char* const backgroundColorKey = "backgroundColor";

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// Null and values that cannot be read as a number give 0, so callers need no check of their own.
double numberOf(const QVariant& value)
{
    if (!value.isValid())
        return 0;
    if (isText(value))
        return pf::doubleValue(value.toString());
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
}

// Narrowing here makes a conversion start from single precision, even when the value came in as a
// double or as text.
float floatOf(const QVariant& value)
{
    return static_cast<float>(numberOf(value));
}

// Numbers are cut and limited to the range of long: 2.9 gives 2, -2.9 gives -2. NaN and the
// infinities give 0, not a limit. Text takes its own path and skips these steps.
long integerOf(const QVariant& value)
{
    if (isText(value))
        return pf::integerValue(value.toString());
    const double number = numberOf(value);
    if (!std::isfinite(number))
        return 0;
    // Where long has 64 bits, its maximum rounds up to 2^63 as a double, one past the range.
    // Comparing with >= therefore also catches that value, whose cast would be undefined.
    if (number >= double(std::numeric_limits<long>::max()))
        return std::numeric_limits<long>::max();
    if (number <= double(std::numeric_limits<long>::min()))
        return std::numeric_limits<long>::min();
    return static_cast<long>(number); // toward zero, as an integer reading does
}

// Numbers are compared uncut, so 0.5 counts as true although integerOf would read it as 0.
bool boolOf(const QVariant& value)
{
    if (isText(value))
        return pf::boolValue(value.toString());
    return numberOf(value) != 0;
}

QVariant floatNumber(double value)
{
    return QVariant(static_cast<float>(value));
}

// QVariant has no constructor for long, so the number is widened to a type it does take.
QVariant integerNumber(long value)
{
    return QVariant(qlonglong(value));
}

// Reads the size types that may arrive here; a value of another type, null included, gives a size
// of zero by zero.
KRVSize sizeOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<KRVSize>())
        return value.value<KRVSize>();
    if (value.userType() == qMetaTypeId<NSSize>()) {
        const NSSize size = value.value<NSSize>();
        return {size.width, size.height};
    }
    if (value.typeId() == QMetaType::QSizeF || value.typeId() == QMetaType::QSize) {
        const QSizeF size = value.toSizeF();
        return {size.width(), size.height()};
    }
    return {};
}

// An empty or null key gives an empty string without asking the table.
QString localized(const QVariant& key, const QString& table = QStringLiteral("Localizable"))
{
    const QString text = key.toString();
    return text.isEmpty() ? QString() : pf::StringTable::localizedString(text, table);
}

QImage emptyFlagImage()
{
    // A new QImage holds uninitialised pixels, so it must be filled before use.
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The image of a flag and the empty one are made once per conversion: every control bound
// to it shows the same two images.
KRVValueConversion::Function flagImage(const QString& name)
{
    // Both images are captured by value; QImage shares its pixels, so handing them out copies no
    // picture.
    const QImage shown = pf::Bundle::image(name);
    const QImage empty = emptyFlagImage();
    return
        [shown, empty](const QVariant& value) { return QVariant(boolOf(value) ? shown : empty); };
}

// Gives the colour only when the bytes decode to a pf::Color; other content, like a value that is
// no byte array, gives null. The error text is dropped.
QVariant colorOfData(const QVariant& value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return {};
    QString error;
    const QVariant color = pf::PlainArchiver::unarchive(value.toByteArray(), error);
    return color.userType() == qMetaTypeId<pf::Color>() ? color : QVariant();
}

// Paints a 25 by 5 swatch and attaches the archived colour as image text. colorOfImage reads that
// text, not the pixels, so the way back does not depend on what 8-bit premultiplied pixels can
// hold.
QVariant colorImage(const QVariant& value)
{
    if (value.userType() != qMetaTypeId<pf::Color>())
        return {};
    const pf::Color color = value.value<pf::Color>();
    QImage image(25, 5, QImage::Format_ARGB32_Premultiplied);
    // A translucent colour is blended over what is already there, so the ground has to be clear
    // first.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is given its text and returned.
        QPainter painter(&image);
        painter.fillRect(QRectF(0, 0, 25, 5), color.toQColor());
    }
    // Base64 turns the archive's bytes into plain characters that survive the trip through a
    // string.
    image.setText(QString::fromLatin1(backgroundColorKey),
                  QString::fromLatin1(pf::PlainArchiver::archivedData(value).toBase64()));
    return image;
}

QVariant colorOfImage(const QVariant& value)
{
    if (value.typeId() != QMetaType::QImage)
        return {};
    const QString text = value.value<QImage>().text(QString::fromLatin1(backgroundColorKey));
    return colorOfData(QByteArray::fromBase64(text.toLatin1()));
}

// Only the positive format crosses over. The way back, formatterOfFormat, starts from a new
// formatter, so other settings of the original are not carried along.
QVariant formatOfFormatter(const QVariant& value)
{
    if (value.userType() != qMetaTypeId<KRVNumberFormatter>())
        return {};
    return value.value<KRVNumberFormatter>().positiveFormat();
}

QVariant formatterOfFormat(const QVariant& value)
{
    if (!value.isValid())
        return {};
    KRVNumberFormatter formatter;
    formatter.setPositiveFormat(value.toString());
    return QVariant::fromValue(formatter);
}

QVariant dataOfColor(const QVariant& value)
{
    if (value.userType() != qMetaTypeId<pf::Color>())
        return {};
    return pf::PlainArchiver::archivedData(value);
}

// Serves as its own inverse, since 450 - (450 - a) is a again: 30 gives 420, a full turn above 60,
// and 60 gives 390, a full turn above 30.
QVariant shadowAngle(const QVariant& value)
{
    return floatNumber(KRVNormalizeAngle(450.0 - double(floatOf(value))));
}

// The test sees the value through integerOf, so null is tested as 0: it enables a control under i
// == 0 or i <= 2 and disables it under i > 9.
template <class Test> KRVValueConversion::Function enableWhen(Test test)
{
    return [test](const QVariant& value) { return QVariant(bool(test(integerOf(value)))); };
}

// fill runs anew for each null value; any valid value passes unchanged, an empty string or a zero
// included.
template <class Fill> KRVValueConversion::Function nilBecomes(Fill fill)
{
    return [fill](const QVariant& value) { return value.isValid() ? value : fill(); };
}

// Compares the name with each known one in turn and gives null for a name that matches none.
std::shared_ptr<const KRVValueConversion> makeConversion(const QString& className)
{
    using C = KRVValueConversion;
    // Leaving out the backward function makes a one-way conversion, whose reverse gives null.
    auto make = [&className](ValueClass valueClass, C::Function forward,
                             C::Function backward = {}) {
        return std::make_shared<const C>(className, valueClass, std::move(forward),
                                         std::move(backward));
    };
    const QString name = className;
    // 72 points give 25.4 mm, and 25.4 mm give 72 points again. The arithmetic is done in double,
    // but the value is single precision on the way in and out.
    if (name == u"KRVDotToMMValueTransformer")
        return make(
            ValueClass::Number,
            [](const QVariant& v) { return floatNumber(double(floatOf(v)) * millimetresPerPoint); },
            [](const QVariant& v) {
                return floatNumber(double(floatOf(v)) * pointsPerMillimetre);
            });
    if (name == u"KRVDotToCMValueTransformer")
        return make(
            ValueClass::Number,
            [](const QVariant& v) { return floatNumber(double(floatOf(v)) * centimetresPerPoint); },
            [](const QVariant& v) {
                return floatNumber(double(floatOf(v)) * pointsPerCentimetre);
            });
    if (name == u"KRVSizeToStringValueTransformer")
        return make(ValueClass::String, [](const QVariant& v) {
            const KRVSize size = sizeOf(v);
            return QVariant(
                pf::formatGeneral(size.width * millimetresPerPoint) + QStringLiteral(" mm * ") +
                pf::formatGeneral(size.height * millimetresPerPoint) + QStringLiteral(" mm"));
        });
    // Any number but 0 reads as Landscape; null counts as 0 and reads as Portrait.
    if (name == u"KRVNSOrientationToStringValueTransformer")
        return make(ValueClass::String, [](const QVariant& v) {
            return QVariant(localized(integerOf(v) != 0 ? QStringLiteral("Landscape")
                                                        : QStringLiteral("Portrait")));
        });
    // True for 9 alone. KRVFormatItemOrientationEnableTransformer tests the opposite, so for a
    // given value exactly one of the two enables its control.
    if (name == u"KRVFormItemIntToEnableBoolTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i == userDefinedPaper; }));
    if (name == u"KRVBoolToVisibleImageValueTransformer")
        return make(ValueClass::Image, flagImage(QStringLiteral("eye")));
    if (name == u"KRVBoolToSnapImageValueTransformer")
        return make(ValueClass::Image, flagImage(QStringLiteral("snap")));
    if (name == u"KRVBoolToEditableImageValueTransformer")
        return make(ValueClass::Image, flagImage(QStringLiteral("lock")));
    if (name == u"KRVColorToImageValueTransformer")
        return make(ValueClass::Image, colorImage, colorOfImage);
    if (name == u"KRVNumberFormatterToStringValueTransformer")
        return make(ValueClass::String, formatOfFormatter, formatterOfFormat);
    if (name == u"KRVLocalizedStringTransformer" ||
        name == u"KRVLocalizedFontCollectionNameTransformer")
        return make(ValueClass::String, [](const QVariant& v) { return QVariant(localized(v)); });
    // Radians to degrees and back: 0.7854 shows as about 45. Null stays null here instead of
    // turning into 0.
    if (name == u"KRVSlantRatioTransformer")
        return make(
            ValueClass::Number,
            [](const QVariant& v) { return v.isValid() ? QVariant(numberOf(v) * 180 / pi) : v; },
            [](const QVariant& v) { return v.isValid() ? QVariant(numberOf(v) / 180 * pi) : v; });
    // The limit itself is excluded: 15 disables, 16 enables.
    if (name == u"KRVDecideEnableFromDashCodeTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i > 15; }));
    if (name == u"KRVDecideEnableFromLineWidthCodeTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i > 9; }));
    if (name == u"KRVLocalizedFontNameFromPostscriptNameTransformer")
        // The family names the fonts are installed under are the names shown.
        return make(ValueClass::String, [](const QVariant& v) { return QVariant(v.toString()); });
    if (name == u"KRVLocalizedCommandNameTransformer")
        return make(ValueClass::String, [](const QVariant& v) {
            return QVariant(localized(v, QStringLiteral("LocalizableCommandName")));
        });
    if (name == u"KRVColorToArchiverTransformer")
        return make(ValueClass::Color, colorOfData, dataOfColor);
    // Hundredfold as a whole number: 0.25 gives 25, and 25 gives 0.25. The product is cut, not
    // rounded, so 0.29, whose double product falls just below 29, gives 28.
    if (name == u"KRVMenuTagToDoubleTransformer")
        return make(
            ValueClass::Number,
            [](const QVariant& v) { return integerNumber(integerOf(numberOf(v) * 100)); },
            [](const QVariant& v) { return QVariant(double(integerOf(v)) * 0.01); });
    if (name == u"KRVMenuTagToFloatTransformer")
        return make(
            ValueClass::Number,
            [](const QVariant& v) {
                // The product is rounded to single precision before it is cut.
                const double product = KRVWidenedFloat(floatOf(v) * 100.0f);
                // Single precision changes the outcome of the cut: 0.29 times 100 rounds to 29 as
                // a float and stays 29, where the double conversion gives 28.
                return integerNumber(integerOf(product));
            },
            [](const QVariant& v) { return floatNumber(double(integerOf(v)) * 0.01); });
    // Together with the next conversion this splits the tags at 2: up to 2 this one is true, from
    // 3 on the other.
    if (name == u"KRVEdgeTypeTagToDistance2EnableTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i <= 2; }));
    if (name == u"KRVEdgeTypeTagToFlatnessEnableTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i > 2; }));
    if (name == u"KRVGLOperationTypeTagToFlatnessEnableTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i == 0; }));
    // The text is formatted with 3 as its digit count, so a value read back from it has only the
    // digits shown.
    if (name == u"KRVNumberToStringTransformer")
        return make(
            ValueClass::String,
            [](const QVariant& v) { return QVariant(pf::formatFixed(numberOf(v), 3)); },
            [](const QVariant& v) { return QVariant(numberOf(v)); });
    // The picture is fetched at each call, unlike the flag images, which are fetched once when the
    // conversion is made.
    if (name == u"KRVPrintOrderToImageTransformer")
        return make(ValueClass::Image, [](const QVariant& v) {
            return QVariant(pf::Bundle::image(integerOf(v) != 0
                                                  ? QStringLiteral("printOrder_horizontal")
                                                  : QStringLiteral("printOrder_vertical")));
        });
    // False for 4, 5 and 6.
    if (name == u"KRVDimensionStringHeightOffsetEnableTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i < 4 || i > 6; }));
    // False for 2, 5, 8 and so on; 5 therefore disables both this control and the one for the
    // height offset.
    if (name == u"KRVDimensionStringWidthOffsetEnableTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i % 3 != 2; }));
    if (name == u"KRVOpaqueToolTipTransformer")
        return make(ValueClass::String, [](const QVariant& v) {
            return QVariant(pf::formatFixed(double(floatOf(v)), 2));
        });
    // Read with the width test below: 0 enables neither, 1 the width alone, 2 and 3 the length
    // alone, 4 and above both.
    if (name == u"KRVLengthEnableByGraphicArrowTypeTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i > 1; }));
    if (name == u"KRVWidthEnableByGraphicArrowTypeTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i == 1 || i >= 4; }));
    // 0 enables the angle and 1 the relative point; other numbers enable neither.
    if (name == u"KRVGradientAngleEnableTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i == 0; }));
    if (name == u"KRVGradientRelativePointEnableTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i == 1; }));
    // 0 and 1 share tab 0, and everything from 2 up selects tab 1.
    if (name == u"KRVGradientTabViewIdentifierTransformer")
        // A tab index, not a flag.
        return make(ValueClass::Number,
                    [](const QVariant& v) { return integerNumber(integerOf(v) > 1 ? 1 : 0); });
    if (name == u"KRVGroupDrawModeEnableTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i == 3; }));
    if (name == u"KRVFormatItemOrientationEnableTransformer")
        return make(ValueClass::Number, enableWhen([](long i) { return i != userDefinedPaper; }));
    if (name == u"KRVShadowAngleTransformer")
        return make(ValueClass::Number, shadowAngle, shadowAngle);
    // Only the way back fills in: null becomes 1, and other values pass unchanged in both
    // directions.
    if (name == u"KRVPositiveIntegerTransformer")
        return make(
            ValueClass::Number, [](const QVariant& v) { return v; },
            nilBecomes([] { return integerNumber(1); }));
    if (name == u"KRVNillValueToStringTransformer") {
        const auto fill = nilBecomes([] { return QVariant(QStringLiteral("")); });
        return make(ValueClass::String, fill, fill);
    }
    if (name == u"KRVNillValueToIntegerTransformer") {
        const auto fill = nilBecomes([] { return integerNumber(0); });
        return make(ValueClass::Number, fill, fill);
    }
    if (name == u"KRVNillValueToTextTransformer") {
        // Each null gets a text storage of its own, so two controls without text do not end up
        // editing the same one.
        const auto fill =
            nilBecomes([] { return pf::objectVariant(std::make_shared<pf::TextStorage>()); });
        return make(ValueClass::Text, fill, fill);
    }
    return nullptr;
}

} // namespace

KRVValueConversion::KRVValueConversion(QString className, ValueClass valueClass, Function forward,
                                       Function backward)
    : m_className(std::move(className)), m_valueClass(valueClass), m_forward(std::move(forward)),
      m_backward(std::move(backward))
{
}

QVariant KRVValueConversion::transformedValue(const QVariant& value) const
{
    return m_forward ? m_forward(value) : QVariant();
}

QVariant KRVValueConversion::reverseTransformedValue(const QVariant& value) const
{
    return m_backward ? m_backward(value) : QVariant();
}

// The same name gives the same shared object at each call, so conversions, and the images they
// hold, are built once.
std::shared_ptr<const KRVValueConversion>
KRVValueConversion::conversionOfClass(const QString& className)
{
    // Main thread only, as the bindings that ask.
    static QHash<QString, std::shared_ptr<const KRVValueConversion>> made;
    const auto found = made.constFind(className);
    if (found != made.constEnd())
        return *found;
    auto conversion = makeConversion(className);
    // An unknown name is not stored; asking for it again runs through makeConversion again and
    // gives null again.
    if (conversion)
        made.insert(className, conversion);
    return conversion;
}
