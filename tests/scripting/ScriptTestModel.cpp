/*
 * Binds the test model's getters and setters to the keys scripts use, and fills the application
 * with plates. Each property table starts from the table of a base class and is built once, on
 * first use. addPlate puts a new plate into m_plates, newScriptingObjectOfClass goes through it
 * for scripts, and plates() answers the same objects wrapped as variants.
 */
#include "ScriptTestModel.h"

const pf::PropertyTable& ScriptTestPlate::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<ScriptTestPlate>(KRVScriptingObject::staticPropertyTable())
            .property(QStringLiteral("width"), &ScriptTestPlate::width, &ScriptTestPlate::setWidth)
            .property(QStringLiteral("label"), &ScriptTestPlate::label, &ScriptTestPlate::setLabel)
            .property(QStringLiteral("tint"), &ScriptTestPlate::tint, &ScriptTestPlate::setTint)
            .readOnly(QStringLiteral("area"), &ScriptTestPlate::area);
    return table;
}

QVariantList ScriptTestApplication::plates() const
{
    QVariantList list;
    for (const auto& plate : m_plates)
        list << pf::objectVariant(plate);
    return list;
}

std::shared_ptr<ScriptTestPlate> ScriptTestApplication::addPlate(const QString& name)
{
    auto plate = std::make_shared<ScriptTestPlate>();
    plate->setPropertyName(name);
    // Has to be the key under which the application's table lists its plates.
    plate->setContainerProperty(QStringLiteral("plates"));
    m_plates.push_back(plate);
    return plate;
}

std::shared_ptr<pf::KeyValueCoding>
ScriptTestApplication::newScriptingObjectOfClass(const QString& className, const QString& key,
                                                 const QVariant&, const QVariantMap& properties)
{
    // Class and key must both match; another pair gives null and adds no plate.
    if (className != QLatin1String("plate") || key != QLatin1String("plates"))
        return nullptr;
    // The plate is already in the list when its properties are set. The contents argument is not
    // used.
    auto plate = addPlate(QStringLiteral("new"));
    plate->setValuesForKeysWithDictionary(properties);
    return plate;
}

const pf::PropertyTable& ScriptTestApplication::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<ScriptTestApplication>(pf::KeyValueCoding::staticPropertyTable())
            .readOnly(QStringLiteral("name"), &ScriptTestApplication::name)
            .readOnly(QStringLiteral("plates"), &ScriptTestApplication::plates);
    return table;
}
