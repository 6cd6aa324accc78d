#include "scripting/KRVScriptObjectResolution.h"

#include "platform/KeyValueCoding.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptSpecifier.h"
#include "shapes/KRVShape.h"

#include <cmath>

std::optional<KRVScriptObjects> KRVObjectFromValue(const KRVScriptDescriptor& value,
                                                   pf::KeyValueCoding& application, int& error)
{
    KRVScriptObjects result;
    result.isList = value.isList();
    const QList<KRVScriptDescriptor> items =
        result.isList ? value.listItems() : QList<KRVScriptDescriptor>{value};
    for (const KRVScriptDescriptor& item : items) {
        const auto specifier = item.specifierValue();
        if (!specifier) {
            error = KRVScriptCommand::errorCoercionFailed;
            return std::nullopt;
        }
        int resolution = 0;
        std::optional<QVariant> object = specifier->resolve(application, resolution);
        if (!object) {
            error = resolution ? resolution : KRVScriptCommand::errorNoSuchObject;
            return std::nullopt;
        }
        result.objects << *object;
    }
    return result;
}

std::optional<KRVScriptObjects> KRVShapesOfDirectParameter(KRVScriptCommand& command,
                                                           pf::KeyValueCoding& application,
                                                           bool quietWhenUnresolved)
{
    const KRVScriptDescriptor direct = command.directParameter();
    if (direct.isNull()) {
        command.setScriptError(KRVScriptCommand::errorParameterMissing,
                               QStringLiteral("The %1 command needs shapes.").arg(command.name()));
        return std::nullopt;
    }
    int error = 0;
    std::optional<KRVScriptObjects> objects = KRVObjectFromValue(direct, application, error);
    if (!objects) {
        const bool unresolved = error != KRVScriptCommand::errorCoercionFailed;
        if (!(quietWhenUnresolved && unresolved && !direct.isList()))
            command.setScriptError(
                error, unresolved ? QStringLiteral("Can't get an object to %1.").arg(command.name())
                                  : QStringLiteral("The %1 command needs object "
                                                   "specifiers.")
                                        .arg(command.name()));
        return std::nullopt;
    }
    for (const QVariant& object : objects->objects)
        if (!pf::objectFromVariant<KRVShape>(object)) {
            command.setScriptError(
                KRVScriptCommand::errorCoercionFailed,
                QStringLiteral("The %1 command is for shapes only.").arg(command.name()));
            return std::nullopt;
        }
    return objects;
}

std::vector<std::shared_ptr<KRVShape>> KRVShapesOfObjects(const KRVScriptObjects& objects)
{
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (const QVariant& object : objects.objects)
        if (auto shape = pf::objectFromVariant<KRVShape>(object))
            shapes.push_back(std::move(shape));
    return shapes;
}

std::optional<double> KRVScriptRealArgument(const KRVScriptCommand& command, const QString& key)
{
    const KRVScriptDescriptor value = command.argument(key);
    if (value.isNull())
        return std::nullopt;
    if (const auto number = value.doubleValue())
        return *number;
    return KRVShape::scriptingNumber(value.stringValue().value_or(QString()));
}

bool KRVAreFiniteScriptArguments(KRVScriptCommand& command, std::initializer_list<double> numbers)
{
    for (const double number : numbers)
        if (!std::isfinite(number)) {
            command.setScriptError(
                KRVScriptCommand::errorCoercionFailed,
                QStringLiteral("The %1 command needs finite numbers.").arg(command.name()));
            return false;
        }
    return true;
}
