/*
 * Gives scripts access to the text settings of a shape that carries a string, from its font and
 * placement to its slant and spacing. withScriptingProperties() binds the property names to
 * getters and setters, while the command methods change several settings or the characters at
 * once. Setters that take a real number pass it through isFiniteSetting() before they touch the
 * shape. Where cached text measures are dropped, this comes before the refresh, which could
 * otherwise work with stale ones.
 */
#include "annotations/KRVShapeWithString.h"

#include "platform/NumberText.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptDescriptor.h"
#include "scripting/KRVScriptTextOperations.h"

#include <QFont>

#include <cmath>
#include <numbers>

namespace {

// A text setting a script gives must be a finite number, also once stored in the single
// precision some settings keep: otherwise -1700 and false, so that the caller changes nothing.
bool isFiniteSetting(double value)
{
    // Both tests are needed: 1e39 is finite as a double but lies beyond the largest float, about
    // 3.4e38, so it is refused.
    if (std::isfinite(value) && std::isfinite(float(value)))
        return true;
    KRVSetScriptError(KRVScriptCommand::errorCoercionFailed,
                      QStringLiteral("A text setting is no finite number."));
    return false;
}

// Scripts give the slant in degrees while setStringSlant() takes radians: 90 becomes 90 / 180 *
// pi, about 1.5708.
double radiansFromDegrees(double degrees)
{
    return degrees / 180.0 * std::numbers::pi;
}

} // namespace

// Gives the form that setScriptingFont() takes apart again, such as "My Font 12".
QString KRVShapeWithString::scriptingFont() const
{
    return fontName() + QLatin1Char(' ') + pf::formatGeneral(fontSize());
}

void KRVShapeWithString::setScriptingFont(const QString& font)
{
    // The last blank divides the two, so that a name with blanks in it keeps them.
    const qsizetype blank = font.lastIndexOf(QLatin1Char(' '));
    if (blank < 0) {
        KRVSetScriptError(KRVScriptCommand::errorCoercionFailed,
                          QStringLiteral("A font is its name, a blank and its size."));
        return;
    }
    // For "My Font 12" the last blank is at index 7: left(7) is "My Font" and mid(8) is "12". The
    // size is checked before either setter runs, so a refused size keeps the old name too.
    const double size = pf::doubleValue(QStringView(font).mid(blank + 1));
    if (!isFiniteSetting(size))
        return;
    setFontName(font.left(blank));
    setFontSize(size);
    refreshTextUnlessCreating();
}

void KRVShapeWithString::setScriptingIsDisplay(bool on)
{
    // Unlike the settings that go through refreshTextUnlessCreating(), this one leaves the text
    // caches alone.
    setIsDisplayString(on);
    refreshUnlessCreating();
}

void KRVShapeWithString::setScriptingInterval(double interval)
{
    if (!isFiniteSetting(interval))
        return;
    setStringInterval(interval);
    refreshTextUnlessCreating();
}

void KRVShapeWithString::setScriptingStringAngle(double degrees)
{
    if (!isFiniteSetting(degrees))
        return;
    // The angle is handed on in degrees as given, with no turn into radians as the slant has.
    setStringAngle(degrees);
    clearCacheValue();
    refreshBoundsUnlessCreating();
}

QVariant KRVShapeWithString::scriptingPlacement() const
{
    return QVariant::fromValue(
        KRVScriptEnumerated{KRVScriptCodeFromStringPlacement(long(stringPlacement()))});
}

void KRVShapeWithString::setScriptingPlacement(const QVariant& value)
{
    const auto code = KRVEnumeratedCodeFromValue(value);
    // A value that yields no code is not refused here: it selects placement 1.
    setStringPlacement(
        static_cast<unsigned long>(code ? KRVStringPlacementFromScriptCode(*code) : 1));
    clearCacheStringRect();
    clearCacheValue();
    refreshBoundsUnlessCreating();
}

void KRVShapeWithString::setScriptingDirect(long direct)
{
    // The direction has two bits: a larger number would be stored as another direction.
    if (direct < 0 || direct > 3) {
        // Example: 5 is binary 101, whose low two bits are 01, so it would turn into direction 1.
        KRVSetScriptOutOfRange(QStringLiteral("code is out of range"),
                               QStringLiteral("scriptingDirect"), QStringLiteral("0 to 3"),
                               double(direct));
        return;
    }
    setStringDirect(static_cast<unsigned long>(direct));
    clearCacheStringRect();
    clearCacheValue();
    refreshBoundsUnlessCreating();
}

double KRVShapeWithString::scriptingSlant() const
{
    // The slant is kept in radians: back in degrees to 15 significant digits, so that the
    // turn through radians leaves no trace in a slant typed in degrees (17.3, not
    // 17.300000000000004).
    return pf::doubleValue(pf::formatGeneral(stringSlant() * 180.0 / std::numbers::pi, 15));
}

void KRVShapeWithString::setScriptingSlant(double degrees)
{
    if (!isFiniteSetting(degrees))
        return;
    setStringSlant(radiansFromDegrees(degrees));
    refreshTextUnlessCreating();
}

void KRVShapeWithString::setScriptingKerning(double kerning)
{
    if (!isFiniteSetting(kerning))
        return;
    // The cast rounds to single precision: 0.1 becomes about 0.1000000015, which shows once it is
    // widened to double again.
    setKerning(float(kerning));
    refreshTextUnlessCreating();
}

void KRVShapeWithString::setScriptingExpansion(double expansion)
{
    if (!isFiniteSetting(expansion))
        return;
    setExpansion(float(expansion));
    refreshTextUnlessCreating();
}

// Applies a record of several settings in one step. Without the argument there is nothing to do
// and no error; an argument that is no record sets the error on the command and leaves the shape
// unchanged.
void KRVShapeWithString::setAttributesScriptCommand(KRVScriptCommand& command)
{
    const QString key = QStringLiteral("TextSettings");
    if (!command.hasArgument(key))
        return;
    const auto attributes = KRVScriptingRecordWithDescriptor(command.argument(key));
    if (!attributes) {
        command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                               QStringLiteral("The text settings are a record."));
        return;
    }
    // The record keeps the obliqueness as the script gives it, in degrees.
    const auto number = [&](const char* name) -> std::optional<double> {
        const QVariant value = attributes->value(QLatin1String(name));
        if (!value.isValid())
            return std::nullopt;
        return value.toDouble();
    };
    const auto kern = number("NSKern"), expansion = number("NSExpansion"),
               obliqueness = number("NSObliqueness");
    // The numbers are checked before the first setter runs: with a good NSFont and an infinite
    // NSKern the font stays as it was as well. An absent number is skipped, not taken as zero.
    for (const auto& value : {kern, expansion, obliqueness})
        if (value && !isFiniteSetting(*value))
            return;

    const QVariant font = attributes->value(QStringLiteral("NSFont"));
    // A missing entry is an invalid QVariant and fails the type test just as a value of another
    // type does, so the present font stays. The two colours below work alike.
    if (font.metaType() == QMetaType::fromType<QFont>()) {
        setFontName(font.value<QFont>().family());
        setFontPoint(font.value<QFont>().pointSizeF());
    }
    const QVariant foreground = attributes->value(QStringLiteral("NSColor"));
    if (foreground.metaType() == QMetaType::fromType<pf::Color>())
        setStrokeColor(foreground.value<pf::Color>());
    // The background of the text becomes the fill of the shape, as its foreground becomes the
    // stroke colour.
    const QVariant background = attributes->value(QStringLiteral("NSBackgroundColor"));
    if (background.metaType() == QMetaType::fromType<pf::Color>())
        setFillColor(KRVFill{background.value<pf::Color>()});
    if (kern)
        setKerning(float(*kern));
    if (expansion)
        setExpansion(float(*expansion));
    if (obliqueness)
        setStringSlant(radiansFromDegrees(*obliqueness));
    // Made again even while the shape is being made: its measures follow the new font.
    clearCacheValue();
    clearCacheStringRect();
    clearCacheStringSize();
    refreshScriptingCommand();
}

void KRVShapeWithString::refreshTextUnlessCreating()
{
    // The caches go even while the shape is being made, so that the bounds its container
    // makes at the end measure the text as set.
    clearCacheStringRect();
    clearCacheStringSize();
    clearCacheValue();
    refreshBoundsUnlessCreating();
}

pf::PropertyTableOf<KRVShapeWithString>&
KRVShapeWithString::withScriptingProperties(pf::PropertyTableOf<KRVShapeWithString>&& table)
{
    // The lambdas convert to the type the matching setter takes: the direction to long, kerning
    // and expansion to double.
    table
        .property("scriptingFont", &KRVShapeWithString::scriptingFont,
                  &KRVShapeWithString::setScriptingFont)
        .property("scriptingIsDisplay", &KRVShapeWithString::isDisplayString,
                  &KRVShapeWithString::setScriptingIsDisplay)
        .property("scriptingInterval", &KRVShapeWithString::stringInterval,
                  &KRVShapeWithString::setScriptingInterval)
        .property("scriptingStringAngle", &KRVShapeWithString::stringAngle,
                  &KRVShapeWithString::setScriptingStringAngle)
        .property("scriptingPlacement", &KRVShapeWithString::scriptingPlacement,
                  &KRVShapeWithString::setScriptingPlacement)
        .property(
            "scriptingDirect", [](const KRVShapeWithString& s) { return long(s.stringDirect()); },
            &KRVShapeWithString::setScriptingDirect)
        .property("scriptingSlant", &KRVShapeWithString::scriptingSlant,
                  &KRVShapeWithString::setScriptingSlant)
        .property(
            "scriptingKerning", [](const KRVShapeWithString& s) { return double(s.kerning()); },
            &KRVShapeWithString::setScriptingKerning)
        .property(
            "scriptingExpansion", [](const KRVShapeWithString& s) { return double(s.expansion()); },
            &KRVShapeWithString::setScriptingExpansion);
    return table;
}

std::optional<long> KRVShapeWithString::searchCharactorsScriptCommand(KRVScriptCommand& command)
{
    return KRVSearchCharactorsAtString(scriptText(), command);
}

void KRVShapeWithString::replaceCharactorsScriptCommand(KRVScriptCommand& command)
{
    // Without a result the text stays, yet the caches are still dropped and the refresh still
    // runs.
    if (const auto replaced = KRVReplaceCharactorsAtString(scriptText(), command))
        setScriptText(*replaced);
    clearCacheStringRect();
    clearCacheStringSize();
    refreshBoundsUnlessCreating();
}

// The operation yields the new text and the number of replacements. A count of 0 on an existing
// text skips setScriptText() and is returned as 0; nullopt means that the operation gave no
// result, and then neither caches nor bounds are touched.
std::optional<long> KRVShapeWithString::replaceStringScriptCommand(KRVScriptCommand& command)
{
    const QString text = scriptText();
    const auto replaced = KRVReplaceStringAtString(text, command);
    if (!replaced)
        return std::nullopt;
    // Nothing replaced is no step to undo; a shape without a text is left with the empty one.
    if (replaced->second > 0 || text.isNull())
        setScriptText(replaced->first.isNull() ? QStringLiteral("") : replaced->first);
    clearCacheStringRect();
    clearCacheStringSize();
    refreshBoundsUnlessCreating();
    return replaced->second;
}
