#include "commands/core/KRVCommandViewController.h"

#include <cmath>

namespace {

QString selectionKeyPath(const QString& key)
{
    return QStringLiteral("selection.%1").arg(key);
}

// Numbers as the panel's fields store them; a real number asked for as an integer is cut
// toward zero, and anything that is no number reads 0.
double numberOf(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

} // namespace

KRVCommandViewController& KRVCommandViewController::sharedCommandViewController()
{
    static KRVCommandViewController controller;
    return controller;
}

KRVCommandViewController::KRVCommandViewController()
{
    resetValues();
}

QVariantMap KRVCommandViewController::initialValues()
{
    struct DoubleSetting {
        const char* key;
        double value;
    };
    static constexpr DoubleSetting doubles[] = {
        {"angleA", 90},
        {"width", 0},
        {"height", 0},
        {"offsetY", 0},
        {"offsetX", 0},
        {"lineWidth", 20},
        {"pitchX", 0},
        {"pitchY", 0},
        {"deltaX", 0},
        {"deltaY", 0},
        {"distance", 0},
        {"offsetDistance", 10},
        {"radius", 0},
        {"length", 0},
        {"angleB", 0},
        {"edgeDistance1", 0},
        {"edgeDistance2", 0},
        {"edgeFlatness", 0.1},
        {"insHeight", 50},
        {"insPitch", 10},
        {"insRadius", 8},
        {"ratioOfLength", 0.38},
        {"wF", 0},
        {"hF", 0},
        {"rF", 0},
    };
    struct IntegerSetting {
        const char* key;
        long value;
    };
    // "lineJoinStyle" is the corner type of offsets: 0 miter, 1 round, 2 bevel.
    static constexpr IntegerSetting integers[] = {
        {"isPolygon", 0}, {"doubleLineIndex", 1}, {"copyNumber", 1},     {"copyTheLast", 1},
        {"edgeType", 1},  {"lineJoinStyle", 0},   {"insulatorIndex", 1}, {"numberOfPoints", 5},
    };
    QVariantMap values;
    for (const auto& setting : doubles)
        values.insert(selectionKeyPath(QLatin1String(setting.key)), QVariant(setting.value));
    for (const auto& setting : integers)
        values.insert(selectionKeyPath(QLatin1String(setting.key)),
                      QVariant::fromValue<qlonglong>(setting.value));
    return values;
}

void KRVCommandViewController::initValuesControllerWithDict(const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValueForKeyPath(it.value(), it.key());
}

void KRVCommandViewController::resetValues()
{
    initValuesControllerWithDict(initialValues());
}

double KRVCommandViewController::doubleForKey(const QString& key) const
{
    return numberOf(valueForKeyPath(selectionKeyPath(key)));
}

void KRVCommandViewController::setDouble(double value, const QString& key)
{
    setValueForKeyPath(QVariant(value), selectionKeyPath(key));
}

long KRVCommandViewController::integerForKey(const QString& key) const
{
    const QVariant value = valueForKeyPath(selectionKeyPath(key));
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return static_cast<long>(value.toLongLong());
    const double number = numberOf(value);
    return std::abs(number) < 9.2e18 ? static_cast<long>(number) : 0;
}

void KRVCommandViewController::setInteger(long value, const QString& key)
{
    setValueForKeyPath(QVariant::fromValue<qlonglong>(value), selectionKeyPath(key));
}

QVariant KRVCommandViewController::valueForKeyPath(const QString& keyPath) const
{
    return m_values.value(keyPath);
}

void KRVCommandViewController::setValueForKeyPath(const QVariant& value, const QString& keyPath)
{
    m_values.insert(keyPath, value);
}
