#include "scripting/KRVScriptErrorTexts.h"

#include "geometry/KRVNumberValue.h"
#include "platform/KeyValueCoding.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptDefinition.h"
#include "scripting/KRVScriptPropertyAccess.h"
#include "scripting/KRVScriptSpecifier.h"
#include "scripting/KRVScriptValueText.h"
#include "scripting/KRVStandardScriptCommands.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The definition's class names that are written as one word.
QString classInWords(const QString& className)
{
    static const QHash<QString, QString> words = {
        {QStringLiteral("lineWidth"), QStringLiteral("line width")},
        {QStringLiteral("gradientValue"), QStringLiteral("gradient stop")},
        {QStringLiteral("hatchPart"), QStringLiteral("hatch part")},
        {QStringLiteral("printSettings"), QStringLiteral("print settings")},
    };
    return words.value(className, className);
}

QString withArticle(const QString& noun)
{
    const bool vowel = !noun.isEmpty() && QStringLiteral("aeiou").contains(noun.front().toLower());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + noun;
}

QString plural(const QString& noun)
{
    for (const char* ending : {"s", "sh", "ch", "x"})
        if (noun.endsWith(QLatin1String(ending)))
            return noun + QStringLiteral("es");
    return noun + QLatin1Char('s');
}

// The typing changes (insert, delete, replace a character) from a to b, case ignored.
qsizetype editDistance(const QString& a, const QString& b)
{
    const QString x = a.toLower(), y = b.toLower();
    std::vector<qsizetype> row(std::size_t(y.size()) + 1);
    for (qsizetype j = 0; j <= y.size(); ++j)
        row[std::size_t(j)] = j;
    for (qsizetype i = 1; i <= x.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const qsizetype above = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({above + 1, row[std::size_t(j - 1)] + 1,
                                            diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

QString nearestOf(const QStringList& names, const QString& key)
{
    QString nearest;
    qsizetype best = 0;
    for (const QString& name : names) {
        const qsizetype distance = editDistance(key, name);
        if (nearest.isNull() || distance < best) {
            nearest = name;
            best = distance;
        }
    }
    return nearest;
}

QString noSuchKeyText(const QString& subject, const QStringList& names, const QString& key,
                      const QString& what)
{
    QString text = QStringLiteral("%1 has no %2 \"%3\"").arg(subject, what, key);
    const QString nearest = nearestOf(names, key);
    if (!nearest.isEmpty())
        text += QStringLiteral("; the nearest it has is \"%1\"").arg(nearest);
    return text;
}

QString shortened(const QString& text)
{
    if (text.size() <= KRVScriptDescriptor::maxMessageCharacters)
        return text;
    return text.left(KRVScriptDescriptor::maxMessageCharacters) + QStringLiteral("…");
}

QString numberInWords(double number)
{
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QString KRVScriptObjectInWords(const pf::KeyValueCoding& object)
{
    const QString className = KRVScriptClassesOfObject(object).value(0);
    if (className.isEmpty())
        return QStringLiteral("the object");
    if (className == QLatin1String("application"))
        return QStringLiteral("the application");
    return withArticle(classInWords(className));
}

QString KRVScriptMadeObjectInWords(const pf::KeyValueCoding& object)
{
    const KRVScriptCommand* command = KRVScriptCommand::currentCommand();
    const QString className = command && command->name() == QLatin1String("make")
                                  ? KRVStandardScriptCommands::classNameOfMake(*command)
                                  : QString();
    if (KRVScriptClassesOfClassName(className).isEmpty())
        return KRVScriptObjectInWords(object);
    return withArticle(classInWords(className));
}

QString KRVScriptNoSuchKeyText(const pf::KeyValueCoding& object, const QString& key)
{
    QStringList names;
    for (const QString& name : KRVScriptKeysOfClasses(KRVScriptClassesOfObject(object)))
        if (object.propertyTable().containsKey(name))
            names << name;
    return noSuchKeyText(KRVScriptObjectInWords(object), names, key,
                         QStringLiteral("property or list"));
}

QString KRVScriptNoSuchPropertyText(const QStringList& classes, const QString& key)
{
    const QString className = classes.value(0);
    const QString subject =
        className.isEmpty() ? QStringLiteral("the object") : withArticle(classInWords(className));
    return noSuchKeyText(subject, KRVScriptPropertyKeysOfClasses(classes), key,
                         QStringLiteral("property"));
}

QString KRVScriptListInWords(const QStringList& words)
{
    if (words.size() < 2)
        return words.value(0);
    return words.first(words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           words.last();
}

bool KRVScriptRecordHoldsKeys(const pf::KeyValueCoding& object, const QVariantMap& properties,
                              const QStringList& keys, const QString& subject)
{
    QStringList missing;
    for (const QString& key : keys)
        if (!properties.contains(key))
            missing << key;
    if (missing.isEmpty())
        return true;
    KRVSetScriptPropertiesInsufficient(
        QStringLiteral("%1 needs %2.")
            .arg(subject.isEmpty() ? KRVScriptMadeObjectInWords(object) : subject,
                 KRVScriptListInWords(missing)));
    return false;
}

QString KRVScriptElementsInWords(const pf::KeyValueCoding& container, const QString& key,
                                 long count)
{
    const QString className =
        KRVScriptElementClassOfClasses(KRVScriptClassesOfObject(container), key);
    if (className.isEmpty())
        return key;
    const QString noun = classInWords(className);
    return count == 1 ? noun : plural(noun);
}

QString KRVScriptTypeInWords(const QString& type, const QVariant& current)
{
    static const QHash<QString, QString> words = {
        {QStringLiteral("boolean"), QStringLiteral("true or false")},
        {QStringLiteral("integer"), QStringLiteral("a whole number")},
        {QStringLiteral("real"), QStringLiteral("a number")},
        {QStringLiteral("text"), QStringLiteral("a text")},
        {QStringLiteral("list"), QStringLiteral("a list of numbers")},
        {QStringLiteral("color"),
         QStringLiteral("a colour, rgb(red, green, blue) of 0 to 65535 each")},
        {QStringLiteral("date"), QStringLiteral("a date")},
        {QStringLiteral("file"), QStringLiteral("a file")},
        {QStringLiteral("textAttributes"), QStringLiteral("a record of text settings")},
        {QStringLiteral("printSettings"), QStringLiteral("a record of print settings")},
        {QStringLiteral("documentValues"), QStringLiteral("a record of document values")},
        {QStringLiteral("record"), QStringLiteral("a record")},
        {QStringLiteral("specifier"), QStringLiteral("an object")},
        {QStringLiteral("list of files"), QStringLiteral("a list of files")},
        {QStringLiteral("file or list of files"), QStringLiteral("a file or a list of files")},
    };
    if (auto it = words.constFind(type); it != words.cend()) {
        // A group's members are the one list of objects.
        if (type == QLatin1String("list") && !current.toList().isEmpty() &&
            pf::objectFromVariant(current.toList().constFirst()))
            return QStringLiteral("a list of objects");
        return *it;
    }
    const QVariantMap enumerations =
        KRVScriptDefinition::shared().definition().value(QStringLiteral("enumerations")).toMap();
    if (enumerations.contains(type)) {
        QStringList codes = enumerations.value(type).toMap().keys();
        for (QString& code : codes)
            code = code.trimmed();
        return QStringLiteral("one of the codes ") + codes.join(QStringLiteral(", "));
    }
    const QVariantMap classes =
        KRVScriptDefinition::shared().definition().value(QStringLiteral("classes")).toMap();
    if (classes.contains(type))
        return withArticle(classInWords(type));
    // The definition says nothing more ("any"): what the property holds now.
    if (current.typeId() == QMetaType::Bool)
        return words.value(QStringLiteral("boolean"));
    if (KRVIsNumberValue(current))
        return words.value(QStringLiteral("real"));
    if (current.typeId() == QMetaType::QString)
        return words.value(QStringLiteral("text"));
    if (current.typeId() == QMetaType::QByteArray)
        return QStringLiteral("data");
    if (KRVIsListValue(current))
        return QStringLiteral("a list");
    if (pf::objectFromVariant(current))
        return QStringLiteral("an object");
    return QStringLiteral("a value of another kind");
}

QString KRVScriptValueInWords(const KRVScriptDescriptor& value)
{
    switch (value.descriptorType()) {
    case KRVScriptDescriptor::typeNull:
        return QStringLiteral("no value");
    case KRVScriptDescriptor::typeBoolean:
        return *value.booleanValue() ? QStringLiteral("true") : QStringLiteral("false");
    case KRVScriptDescriptor::typeInteger:
    case KRVScriptDescriptor::typeInteger64:
    case KRVScriptDescriptor::typeSingle:
    case KRVScriptDescriptor::typeDouble:
        if (const auto number = value.doubleValue(); number && std::isfinite(*number))
            return QStringLiteral("the number ") + numberInWords(*number);
        return QStringLiteral("a number that is not finite");
    case KRVScriptDescriptor::typeText: {
        // The command line sends numbers as texts: one that reads wholly as a number is one.
        const QString text = *value.stringValue();
        bool isNumber = false;
        const double number = text.trimmed().toDouble(&isNumber);
        if (isNumber && std::isfinite(number))
            return QStringLiteral("the number ") + numberInWords(number);
        return QStringLiteral("the text \"%1\"").arg(shortened(text));
    }
    case KRVScriptDescriptor::typeList:
        return QStringLiteral("the list ") + shortened(KRVScriptValueText::format(value));
    case KRVScriptDescriptor::typeRecord:
        return QStringLiteral("a record");
    case KRVScriptDescriptor::typeObjectSpecifier:
        return QStringLiteral("the object ") + shortened(value.specifierValue()->path());
    case KRVScriptDescriptor::typeRGBColor:
        return QStringLiteral("a colour");
    case KRVScriptDescriptor::typeLongDateTime:
        return QStringLiteral("a date");
    case KRVScriptDescriptor::typeEnumerated:
        if (const auto code = value.enumCodeValue())
            return QStringLiteral("the code ") + KRVTextFromFourCharCode(*code).trimmed();
        break;
    case KRVScriptDescriptor::typeFileURL:
        return QStringLiteral("a file");
    default:
        break;
    }
    return QStringLiteral("data of %1 bytes").arg(value.data().size());
}

namespace {

QVariantMap commandOfDefinition(const QString& command)
{
    return KRVScriptDefinition::shared()
        .definition()
        .value(QStringLiteral("commands"))
        .toMap()
        .value(command)
        .toMap();
}

} // namespace

QString KRVScriptParameterInWords(const QString& command, const QString& parameter)
{
    const QVariantMap definition = commandOfDefinition(command)
                                       .value(QStringLiteral("parameters"))
                                       .toMap()
                                       .value(parameter)
                                       .toMap();
    if (definition.isEmpty())
        return QString();
    const QString description = definition.value(QStringLiteral("description")).toString();
    if (!description.isEmpty())
        return description;
    return KRVScriptTypeInWords(definition.value(QStringLiteral("type")).toString(), QVariant());
}

std::optional<QString> KRVScriptMissingParameterText(const KRVScriptCommand& command)
{
    const QVariantMap definition = commandOfDefinition(command.name());
    if (definition.isEmpty())
        return std::nullopt;
    const QString directType = definition.value(QStringLiteral("directParameter")).toString();
    if (command.directParameter().isNull() && directType != QLatin1String("none") &&
        !definition.value(QStringLiteral("directParameterOptional")).toBool())
        return QStringLiteral("%1 needs its direct parameter: %2.")
            .arg(command.name(), KRVScriptTypeInWords(directType, QVariant()));
    const QVariantMap parameters = definition.value(QStringLiteral("parameters")).toMap();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        if (!it.value().toMap().value(QStringLiteral("optional")).toBool() &&
            !command.hasArgument(it.key()))
            return QStringLiteral("%1 needs %2: %3.")
                .arg(command.name(), it.key(), KRVScriptParameterInWords(command.name(), it.key()));
    return std::nullopt;
}
