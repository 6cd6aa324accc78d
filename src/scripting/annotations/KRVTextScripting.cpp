#include "annotations/KRVText.h"

#include "platform/UndoManager.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptDefinition.h"
#include "scripting/KRVScriptTextOperations.h"

#include <QFont>
#include <QFontInfo>

#include <cmath>

namespace {

const QString textAreaTextContentKey = QStringLiteral("scriptingTextContent");
const QString textAreaAttributesKey = QStringLiteral("scriptingAttributes");

// The text attributes a settings record may hold, each under the four-character code the
// scripting definition gives it ("NSFont" → "ftNm").
const QVariantMap& textAreaAttributeCodes()
{
    static const QVariantMap codes = KRVScriptDefinition::shared()
                                         .definition()
                                         .value(QStringLiteral("records"))
                                         .toMap()
                                         .value(QStringLiteral("textAttributes"))
                                         .toMap();
    return codes;
}

// The attribute a key of a settings record stands for: the key is the code itself, or the
// name of a property with that code (what a record read against the definition is keyed by).
QString textAreaAttributeOfSettingsKey(const QString& key)
{
    QString code = key;
    if (!KRVFourCharCodeFromText(key))
        if (const auto known = KRVScriptDefinition::shared().codeForKey(key))
            code = KRVTextFromFourCharCode(*known);
    const QVariantMap& codes = textAreaAttributeCodes();
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        if (it.value().toString() == code)
            return it.key();
    return QString();
}

void refuseTextAreaSettings(const QString& reason)
{
    KRVSetScriptError(KRVScriptCommand::errorCoercionFailed, reason);
}

// The script's form of the attributes: font "family size", the colours that are set, kern,
// slant in degrees and expansion.
QVariantMap textAreaSettingsOfAttributes(const pf::TextAttributes& attributes)
{
    QFont font = KRVTextAreaLayout::fontForAttributes(attributes);
    // The default font reads as the family the text is set in, which a script can name back.
    if (attributes.fontName.isEmpty())
        font.setFamily(QFontInfo(font).family());
    QVariantMap byAttribute{{QStringLiteral("NSFont"), QVariant::fromValue(font)},
                            {QStringLiteral("NSKern"), attributes.kern},
                            {QStringLiteral("NSObliqueness"), attributes.obliqueness},
                            {QStringLiteral("NSExpansion"), attributes.expansion}};
    if (attributes.foregroundColor)
        byAttribute.insert(QStringLiteral("NSColor"),
                           QVariant::fromValue(*attributes.foregroundColor));
    if (attributes.backgroundColor)
        byAttribute.insert(QStringLiteral("NSBackgroundColor"),
                           QVariant::fromValue(*attributes.backgroundColor));
    QVariantMap settings;
    for (auto it = byAttribute.cbegin(); it != byAttribute.cend(); ++it) {
        const QVariantMap one = KRVTextSettingsFromAttributesDictionary({{it.key(), it.value()}});
        const QString code = textAreaAttributeCodes().value(it.key()).toString();
        if (!one.isEmpty() && !code.isEmpty())
            settings.insert(code, one.first());
    }
    return settings;
}

// The attributes a settings record gives a run. What the record leaves out takes its default,
// as text given new attributes does; keys of other records are passed over. None, with -1700
// set, for a font that is not installed, a colour that is none, or a number that is no finite
// number.
std::optional<pf::TextAttributes> textAreaAttributesOfSettings(const QVariantMap& settings)
{
    QVariantMap byAttribute;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        if (const QString attribute = textAreaAttributeOfSettingsKey(it.key());
            !attribute.isEmpty())
            byAttribute.insert(attribute, it.value());
    const std::optional<QVariantMap> dictionary =
        KRVAttributesDictionaryFromTextSettings(byAttribute);
    if (!dictionary) {
        refuseTextAreaSettings(QStringLiteral("The font %1 is not installed.")
                                   .arg(byAttribute.value(QStringLiteral("NSFont")).toString()));
        return std::nullopt;
    }
    pf::TextAttributes attributes;
    for (auto it = dictionary->cbegin(); it != dictionary->cend(); ++it) {
        const QString& key = it.key();
        const QVariant& value = it.value();
        if (key == QLatin1String("NSFont")) {
            const QFont font = value.value<QFont>();
            attributes.fontName = font.family();
            attributes.fontSize = font.pointSizeF();
        } else if (key == QLatin1String("NSColor") || key == QLatin1String("NSBackgroundColor")) {
            if (value.metaType() != QMetaType::fromType<pf::Color>()) {
                refuseTextAreaSettings(
                    QStringLiteral("The %1 of text settings is no colour.").arg(key));
                return std::nullopt;
            }
            (key == QLatin1String("NSColor") ? attributes.foregroundColor
                                             : attributes.backgroundColor) =
                value.value<pf::Color>();
        } else if (key == QLatin1String("NSKern") || key == QLatin1String("NSObliqueness") ||
                   key == QLatin1String("NSExpansion")) {
            const double number = KRVShape::scriptingNumber(value);
            if (!std::isfinite(number)) {
                refuseTextAreaSettings(
                    QStringLiteral("The %1 of text settings is no finite number.").arg(key));
                return std::nullopt;
            }
            (key == QLatin1String("NSKern")          ? attributes.kern
             : key == QLatin1String("NSObliqueness") ? attributes.obliqueness
                                                     : attributes.expansion) = number;
        }
    }
    return attributes;
}

// A rich text with its attributes, or characters that take the attributes the text begins
// with; anything else is refused with -1700.
bool setTextAreaTextFromScript(KRVText& area, const QVariant& text)
{
    if (const auto storage = pf::objectFromVariant<pf::TextStorage>(text)) {
        area.setContents(*storage);
    } else if (text.typeId() == QMetaType::QString || KRVIsNumberValue(text)) {
        area.setContents(text.toString());
    } else {
        KRVSetScriptError(KRVScriptCommand::errorCoercionFailed,
                          QStringLiteral("The text of a text area is a text."));
        return false;
    }
    return true;
}

} // namespace

void KRVText::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVShape::setScriptingProperties(properties, key);
    const QStringList keys{textAreaTextContentKey, QStringLiteral("xOrigin"),
                           QStringLiteral("yOrigin"), QStringLiteral("widthOfRectangle"),
                           QStringLiteral("heightOfRectangle")};
    if (!hasRequiredScriptingKeys(properties, keys))
        return;
    const QVariantList frame{properties.value(keys[1]), properties.value(keys[2]),
                             properties.value(keys[3]), properties.value(keys[4])};
    if (!areFiniteScriptingNumbers(frame))
        return;
    std::optional<pf::TextAttributes> attributes;
    if (properties.contains(textAreaAttributesKey)) {
        attributes = textAreaAttributesOfSettings(properties.value(textAreaAttributesKey).toMap());
        if (!attributes)
            return;
    }
    setRectangle(KRVMakeRect(scriptingNumber(frame[0]), scriptingNumber(frame[1]),
                             scriptingNumber(frame[2]), scriptingNumber(frame[3])));
    if (!setTextAreaTextFromScript(*this, properties.value(textAreaTextContentKey)))
        return;
    // An empty text has nothing to take the settings.
    if (attributes && m_contents.length() > 0)
        applyScriptingAttributes(*attributes);
}

void KRVText::setScriptingTextContent(const QVariant& text)
{
    // A make sets the text after its frame.
    if (isCreating())
        return;
    if (setTextAreaTextFromScript(*this, text))
        refreshBoundsUnlessCreating();
}

void KRVText::setScriptingOrientation(long orientation)
{
    setOrientation(orientation);
    refreshUnlessCreating();
}

QVariantMap KRVText::scriptingAttributes() const
{
    if (m_contents.length() == 0) {
        KRVSetScriptError(KRVScriptCommand::errorInvalidIndex,
                          QStringLiteral("An empty text area has no text settings."));
        return {};
    }
    return textAreaSettingsOfAttributes(m_contents.attributesAtIndex(0));
}

void KRVText::setScriptingAttributes(const QVariantMap& settings)
{
    // A make applies them after its text.
    if (isCreating())
        return;
    if (m_contents.length() == 0) {
        KRVSetScriptError(KRVScriptCommand::errorInvalidIndex,
                          QStringLiteral("An empty text area has no text to take settings."));
        return;
    }
    const auto attributes = textAreaAttributesOfSettings(settings);
    if (!attributes)
        return;
    applyScriptingAttributes(*attributes);
    refreshBoundsUnlessCreating();
}

void KRVText::applyScriptingAttributes(const pf::TextAttributes& attributes)
{
    // The settings of the whole text are no step to undo, as a change of orientation is not.
    const pf::UndoRegistrationPause pause(undoManager());
    setAttributesContents(attributes, 0, m_contents.length());
}

std::optional<long> KRVText::searchCharactorsScriptCommand(KRVScriptCommand& command)
{
    return KRVSearchCharactorsAtString(m_contents.string(), command);
}

void KRVText::replaceCharactorsScriptCommand(KRVScriptCommand& command)
{
    const auto string = KRVScriptTextArgument(command, QStringLiteral("withString"));
    if (!string || !KRVHasScriptTextRange(command))
        return;
    const auto range = KRVScriptTextRangeArgument(command, m_contents.length());
    if (!range)
        return;
    const qsizetype from = range->location;
    // At the end of the text there is no character to replace: the last one lends its
    // attributes, as typing there does.
    const qsizetype lender = from < m_contents.length() ? from : from - 1;
    pf::TextStorage replacement(*string, m_contents.attributesAtIndex(lender));
    qsizetype at = 0;
    const pf::TextStorage replaced = m_contents.attributedSubstring(from, range->length);
    for (const pf::TextRun& run : replaced.runs()) {
        if (at >= replacement.length())
            break;
        replacement.setAttributes(run.attributes, at, run.length);
        at += run.length;
    }
    replaceContentsInRange(from, range->length, replacement);
    refreshScriptingCommand();
}

void KRVText::setAttributesScriptCommand(KRVScriptCommand& command, const QVariantMap& settings)
{
    if (!KRVHasScriptTextRange(command))
        return;
    const auto range = KRVScriptTextRangeArgument(command, m_contents.length());
    if (!range)
        return;
    const auto attributes = textAreaAttributesOfSettings(settings);
    if (!attributes)
        return;
    setAttributesContents(*attributes, range->location, range->length);
    refreshScriptingCommand();
}

std::optional<long> KRVText::replaceStringScriptCommand(KRVScriptCommand& command)
{
    const auto target = KRVScriptTextArgument(command, QStringLiteral("targetString"));
    const auto string = KRVScriptTextArgument(command, QStringLiteral("withString"));
    if (!target || !string)
        return std::nullopt;
    const QList<qsizetype> matches = KRVScriptTextOccurrences(m_contents.string(), *target);
    const qsizetype shift = string->size() - target->size();
    for (qsizetype k = 0; k < matches.size(); ++k)
        replaceContentsInRange(matches[k] + k * shift, target->size(), *string);
    refreshScriptingCommand();
    return long(matches.size());
}

pf::PropertyTableOf<KRVText>& KRVText::withScriptingProperties(pf::PropertyTableOf<KRVText>&& table)
{
    // The margins and the corner radius are lengths on the sheet: only finite numbers.
    const auto length = [](void (KRVText::*setter)(double)) {
        return [setter](KRVText& s, double value) {
            if (!areFiniteScriptingNumbers({value}))
                return;
            (s.*setter)(value);
            s.refreshBoundsUnlessCreating();
        };
    };
    table
        .property(
            "scriptingTextContent", [](const KRVText& s) { return s.contents().string(); },
            &KRVText::setScriptingTextContent)
        .property("scriptingOrientation", &KRVText::orientation, &KRVText::setScriptingOrientation)
        .property("scriptingAttributes", &KRVText::scriptingAttributes,
                  &KRVText::setScriptingAttributes)
        .property("scriptingVerticalMargin", &KRVText::insetHeight,
                  length(&KRVText::setInsetHeight))
        .property("scriptingHorizontalMargin", &KRVText::insetWidth,
                  length(&KRVText::setInsetWidth))
        .property("scriptingCornerRadius", &KRVText::radiusOfX, length(&KRVText::setRadiusOfX))
        // The frame is never turned, so a turn would move its bounds and leave its picture.
        .property(
            "scriptingRotationAngle", [](const KRVText& s) { return s.rotationAngle(); },
            [](KRVText&, double angle) {
                if (angle != 0)
                    KRVSetScriptOutOfRange(QStringLiteral("value is out of range"),
                                           QStringLiteral("scriptingRotationAngle"),
                                           QStringLiteral("only 0 on a text area, which stays "
                                                          "upright"),
                                           angle);
            })
        .readOnly("scriptingLength", [](const KRVText& s) { return long(s.contents().length()); });
    return table;
}
