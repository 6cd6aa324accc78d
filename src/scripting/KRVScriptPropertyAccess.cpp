#include "scripting/KRVScriptPropertyAccess.h"

#include "app/KRVApplication.h"
#include "app/KRVScriptingDocument.h"
#include "platform/Color.h"
#include "platform/KeyValueCoding.h"
#include "platform/StringTable.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptDefinition.h"
#include "scripting/KRVScriptErrorTexts.h"
#include "scripting/KRVScriptPrintSettings.h"
#include "shapes/KRVShape.h"

#include <cmath>

namespace {

constexpr int errorCodeOutOfRange = -10007;
constexpr int errorPropertiesInsufficient = -10008;
constexpr int errorNameIsTaken = -10024;

// The keys under which layers, sections and hatches are named: files keep them by name, so
// a name is never blank and never another's of the same document, as the panels keep them.
bool isNameKey(const QString& key)
{
    static const QStringList keys = {
        QStringLiteral("layerName"),   QStringLiteral("scriptingLayerName"),
        QStringLiteral("sectionName"), QStringLiteral("scriptingSectionName"),
        QStringLiteral("hatchName"),   QStringLiteral("scriptingHatchName")};
    return keys.contains(key);
}

// Whether another item of the object's list has the name already.
bool isNameOfAnother(const pf::KeyValueCoding& object, const QString& name)
{
    if (const auto* layer = dynamic_cast<const KRVLayerItem*>(&object)) {
        const auto manager = layer->manager();
        const auto named = manager ? manager->layerItemFromName(name) : nullptr;
        return named && named.get() != layer;
    }
    if (const auto* section = dynamic_cast<const KRVSectionItem*>(&object)) {
        const auto manager = section->manager();
        const auto named = manager ? manager->sectionItemFromName(name) : nullptr;
        return named && named.get() != section;
    }
    if (const auto* hatch = dynamic_cast<const KRVHatchItem*>(&object)) {
        const auto manager = hatch->manager();
        const auto named = manager ? manager->hatchItemFromName(name) : nullptr;
        return named && named.get() != hatch;
    }
    return false;
}

QVariantMap classesOfDefinition()
{
    return KRVScriptDefinition::shared().definition().value(QStringLiteral("classes")).toMap();
}

// The class a definition class derives from, as the definition names it ("inherits"): the
// definition is what scripts read, so what it says a class extends is what the class answers.
// A null string at the top.
QString baseClassName(const QString& className)
{
    return classesOfDefinition()
        .value(className)
        .toMap()
        .value(QStringLiteral("inherits"))
        .toString();
}

QString classNameOfObject(const pf::KeyValueCoding& object)
{
    if (const auto* shape = dynamic_cast<const KRVShape*>(&object))
        return shape->scriptClassName();
    if (dynamic_cast<const KRVSectionItem*>(&object))
        return QStringLiteral("section");
    if (dynamic_cast<const KRVLayerItem*>(&object))
        return QStringLiteral("layer");
    if (dynamic_cast<const KRVLineWidthItem*>(&object))
        return QStringLiteral("lineWidth");
    if (dynamic_cast<const KRVDashItem*>(&object))
        return QStringLiteral("dash");
    if (dynamic_cast<const KRVHatchItem*>(&object))
        return QStringLiteral("hatch");
    if (dynamic_cast<const KRVHatchPart*>(&object))
        return QStringLiteral("hatchPart");
    if (dynamic_cast<const KRVGradient*>(&object))
        return QStringLiteral("gradient");
    if (dynamic_cast<const KRVGradientValue*>(&object))
        return QStringLiteral("gradientValue");
    if (dynamic_cast<const KRVScriptingDocument*>(&object))
        return QStringLiteral("document");
    if (dynamic_cast<const KRVScriptPrintSettings*>(&object))
        return QStringLiteral("printSettings");
    if (dynamic_cast<const KRVApplication*>(&object))
        return QStringLiteral("application");
    return QString();
}

QVariantMap partOfClass(const QString& className, const QString& part)
{
    return classesOfDefinition().value(className).toMap().value(part).toMap();
}

std::optional<QVariantMap> propertyOfClasses(const QStringList& classes, const QString& key)
{
    for (const QString& className : classes) {
        const QVariantMap properties = partOfClass(className, QStringLiteral("properties"));
        if (auto it = properties.constFind(key); it != properties.cend())
            return it->toMap();
    }
    return std::nullopt;
}

bool isNumber(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return true;
    if (KRVIsNumberValue(value))
        return std::isfinite(value.toDouble());
    if (value.typeId() != QMetaType::QString)
        return false;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(number);
}

// The number of a value that isNumber answers true for.
double numberOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble()
                                                : value.toDouble();
}

// True and false; of numbers only 1 and 0 stand for them: 2.5 or 7 given for a switch is a
// mistake, not true.
std::optional<bool> booleanOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    if (!isNumber(value))
        return std::nullopt;
    const double number = numberOf(value);
    if (number == 1 || number == 0)
        return number == 1;
    return std::nullopt;
}

// Lists that scripts write hold numbers (coordinates, lengths, colour components), or
// objects (a group's members); a text among the numbers is a mistake, not a 0.
bool isListOfNumbersOrObjects(const QVariant& value)
{
    for (const QVariant& item : value.toList())
        if (!isNumber(item) && !pf::objectFromVariant(item))
            return false;
    return true;
}

bool fitsDefinitionType(const QString& type, const QVariant& value)
{
    if (!value.isValid())
        return true;
    if (type == QLatin1String("real"))
        return isNumber(value);
    if (type == QLatin1String("integer")) {
        if (!isNumber(value))
            return false;
        const double number = numberOf(value);
        return number == std::trunc(number);
    }
    if (type == QLatin1String("boolean"))
        return booleanOf(value).has_value();
    if (type == QLatin1String("text"))
        return value.typeId() == QMetaType::QString || isNumber(value);
    if (type == QLatin1String("list"))
        return KRVIsListValue(value) && isListOfNumbersOrObjects(value);
    return true;
}

// A code given for an enumeration that does not list it: the setter would read it as
// something else.
bool isCodeOutsideEnumeration(const QString& type, const KRVScriptDescriptor& descriptor)
{
    const QVariantMap enumerations =
        KRVScriptDefinition::shared().definition().value(QStringLiteral("enumerations")).toMap();
    const auto code = descriptor.enumCodeValue();
    return code && enumerations.contains(type) &&
           !enumerations.value(type).toMap().contains(KRVTextFromFourCharCode(*code));
}

// Whether a value may replace the current one: the key's setter would otherwise read "abc"
// as 0 or drop a list silently, and a script would never know.
bool fitsCurrentValue(const QVariant& current, const QVariant& value)
{
    if (!current.isValid() || !value.isValid())
        return true;
    if (current.metaType() == QMetaType::fromType<KRVScriptEnumerated>())
        return KRVEnumeratedCodeFromValue(value).has_value();
    if (current.typeId() == QMetaType::Bool)
        return booleanOf(value).has_value();
    if (KRVIsNumberValue(current))
        return (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool ||
                KRVIsNumberValue(value)) &&
               isNumber(value);
    if (current.typeId() == QMetaType::QString)
        return value.typeId() == QMetaType::QString || isNumber(value);
    if (KRVIsListValue(current))
        return KRVIsListValue(value);
    if (current.metaType() == QMetaType::fromType<pf::ObjectPointer>())
        return pf::objectFromVariant(value) != nullptr;
    if (current.metaType() == value.metaType())
        return true;
    return value.canConvert(current.metaType());
}

// Sizes and radii measure something: a negative one draws nothing sensible.
bool isNegativeSize(const QString& key, const QVariant& value)
{
    static const QStringList sizes = {
        QStringLiteral("widthOfRectangle"),     QStringLiteral("heightOfRectangle"),
        QStringLiteral("scriptingRadius"),      QStringLiteral("scriptingDiameter"),
        QStringLiteral("horizontalRadius"),     QStringLiteral("verticalRadius"),
        QStringLiteral("scriptingCornerRadius")};
    return sizes.contains(key) && isNumber(value) && numberOf(value) < 0;
}

} // namespace

QStringList KRVScriptClassesOfClassName(const QString& className)
{
    QStringList classes;
    for (QString name = className; !name.isEmpty() && !classes.contains(name);
         name = baseClassName(name))
        if (classesOfDefinition().contains(name))
            classes << name;
    return classes;
}

QStringList KRVScriptClassesOfObject(const pf::KeyValueCoding& object)
{
    return KRVScriptClassesOfClassName(classNameOfObject(object));
}

QStringList KRVScriptPropertyKeysOfClasses(const QStringList& classes)
{
    QStringList keys;
    for (const QString& className : classes)
        keys << partOfClass(className, QStringLiteral("properties")).keys();
    return keys;
}

QStringList KRVScriptKeysOfClasses(const QStringList& classes)
{
    QStringList keys = KRVScriptPropertyKeysOfClasses(classes);
    for (const QString& className : classes)
        keys << partOfClass(className, QStringLiteral("elements")).keys();
    return keys;
}

QString KRVScriptElementClassOfClasses(const QStringList& classes, const QString& key)
{
    for (const QString& className : classes) {
        const QVariantMap elements = partOfClass(className, QStringLiteral("elements"));
        if (auto it = elements.constFind(key); it != elements.cend())
            return it->toMap().value(QStringLiteral("class")).toString();
    }
    return QString();
}

bool KRVIsScriptKeyOfObject(const pf::KeyValueCoding& object, const QString& key)
{
    const QStringList classes = KRVScriptClassesOfObject(object);
    // Every path starts at the application and goes on through listed keys only, which lead
    // to listed classes: an object of another class is one a program made for itself.
    if (classes.isEmpty())
        return true;
    if (propertyOfClasses(classes, key))
        return true;
    for (const QString& className : classes)
        if (partOfClass(className, QStringLiteral("elements")).contains(key))
            return true;
    return false;
}

std::optional<QString> KRVScriptPropertyKeyForCode(const QStringList& classes, KRVFourCharCode code)
{
    if (classes.isEmpty())
        return KRVScriptDefinition::shared().keyForCode(code);
    const QString codeText = KRVTextFromFourCharCode(code);
    for (const QString& className : classes) {
        const QVariantMap properties = partOfClass(className, QStringLiteral("properties"));
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            if (it->toMap().value(QStringLiteral("code")).toString() == codeText)
                return it.key();
    }
    return std::nullopt;
}

std::optional<QVariant> KRVScriptPropertyValue(const QStringList& classes, const QString& key,
                                               const KRVScriptDescriptor& value,
                                               const QVariant& current,
                                               pf::KeyValueCoding& application, int& error,
                                               QString& errorText)
{
    const QString className = classes.value(0, QStringLiteral("object"));
    // An object the definition does not know: see KRVIsScriptKeyOfObject.
    const std::optional<QVariantMap> property =
        classes.isEmpty() ? QVariantMap{{QStringLiteral("access"), QStringLiteral("rw")}}
                          : propertyOfClasses(classes, key);
    if (!property) {
        error = KRVScriptCommand::errorNoSuchObject;
        errorText = KRVScriptNoSuchPropertyText(classes, key) + QLatin1Char('.');
        errorText[0] = errorText[0].toUpper();
        return std::nullopt;
    }
    if (!property->value(QStringLiteral("access")).toString().contains(QLatin1Char('w'))) {
        error = KRVScriptCommand::errorNotModifiable;
        errorText = QStringLiteral("The %1 of a %2 is read-only.").arg(key, className);
        return std::nullopt;
    }
    const QString type = property->value(QStringLiteral("type")).toString();
    error = 0;
    std::optional<QVariant> converted = KRVValueFromScriptDescriptor(value, application, error);
    const bool isColor =
        type == QLatin1String("color") || current.metaType() == QMetaType::fromType<pf::Color>();
    if (converted && isColor && converted->metaType() != QMetaType::fromType<pf::Color>())
        if (auto color = KRVScriptingRGBColorWithDescriptor(value))
            converted = QVariant::fromValue(*color);
    if (!converted || !fitsDefinitionType(type, *converted) ||
        !fitsCurrentValue(current, *converted)) {
        if (!error || error == KRVScriptCommand::errorCoercionFailed) {
            error = KRVScriptCommand::errorCoercionFailed;
            errorText =
                QStringLiteral("%1 takes %2, not %3.")
                    .arg(key, KRVScriptTypeInWords(type, current), KRVScriptValueInWords(value));
        } else {
            errorText =
                QStringLiteral("%1 takes %2, and %3 is not there.")
                    .arg(key, KRVScriptTypeInWords(type, current), KRVScriptValueInWords(value));
        }
        return std::nullopt;
    }
    // A switch is stored as the truth it stands for, whatever form it came in.
    if (type == QLatin1String("boolean") || current.typeId() == QMetaType::Bool)
        if (const auto truth = booleanOf(*converted))
            converted = QVariant(*truth);
    if (isCodeOutsideEnumeration(type, value)) {
        error = errorCodeOutOfRange;
        errorText =
            pf::StringTable::localizedString(QStringLiteral("code is out of range"),
                                             QStringLiteral("LocalizableAlertMessage")) +
            QStringLiteral(": %1 takes %2, not %3.")
                .arg(key, KRVScriptTypeInWords(type, current), KRVScriptValueInWords(value));
        return std::nullopt;
    }
    if (isNameKey(key) && converted->toString().trimmed().isEmpty()) {
        error = errorPropertiesInsufficient;
        errorText =
            pf::StringTable::localizedString(QStringLiteral("your properties is insufficiency"),
                                             QStringLiteral("LocalizableAlertMessage")) +
            QStringLiteral(": a name cannot be empty.");
        return std::nullopt;
    }
    if (isNegativeSize(key, *converted)) {
        error = errorPropertiesInsufficient;
        errorText =
            pf::StringTable::localizedString(QStringLiteral("your properties is insufficiency"),
                                             QStringLiteral("LocalizableAlertMessage")) +
            QStringLiteral(": %1 cannot be negative.").arg(key);
        return std::nullopt;
    }
    error = 0;
    return converted;
}

bool KRVIsScriptNameTaken(const pf::KeyValueCoding& object, const QString& key,
                          const QVariant& value, int& error, QString& errorText)
{
    if (!isNameKey(key) || !isNameOfAnother(object, value.toString()))
        return false;
    error = errorNameIsTaken;
    errorText = QStringLiteral("the name is existing: \"%1\"").arg(value.toString());
    return true;
}
