/*
 * Reads and writes preferences in two layers: QSettings entries on top, an in-memory map of
 * registered defaults beneath. Writes go through setObject, which archives the value to bytes
 * before QSettings sees it, and persistentValue reverses that on reading. The typed getters fetch
 * through objectForKey and then convert by the type found, so a stored value of an unsuitable kind
 * yields the empty result and does not fall back to the registered one. Changes to stored values
 * end in postDidChange.
 */
#include "platform/UserDefaults.h"

#include "platform/NotificationCenter.h"
#include "platform/NumberText.h"
#include "platform/PlainArchiver.h"
#include "platform/PlistNumberKinds.h"
#include "platform/PropertyListValues.h"

#include <QSettings>

#include <charconv>
#include <climits>
#include <cmath>

namespace pf {

namespace {

// Instantiated per type because the shortest digits depend on it: 8.3f gives "8.3", but widened to
// double first it would give "8.300000190734863".
template <class Real> QString shortestText(Real value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

UserDefaults& UserDefaults::standardUserDefaults()
{
    static UserDefaults defaults(std::make_unique<QSettings>());
    return defaults;
}

UserDefaults::UserDefaults(const QString& settingsFilePath)
    : UserDefaults(std::make_unique<QSettings>(settingsFilePath, QSettings::IniFormat))
{
}

UserDefaults::UserDefaults(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
UserDefaults::~UserDefaults() = default;

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    // Merges into earlier registrations and posts no notification.
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariant UserDefaults::persistentValue(const QString& key) const
{
    const QVariant stored = m_settings->value(key);
    // Bytes that fail to unarchive are returned as they were stored.
    if (stored.typeId() == QMetaType::QByteArray) {
        QString error;
        QVariant value = PlainArchiver::unarchive(stored.toByteArray(), error);
        if (error.isEmpty())
            return value;
    }
    return stored;
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    if (m_settings->contains(key))
        return persistentValue(key);
    return m_registered.value(key);
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return boolValue(value.toString());
    // Compared as a real, so 0.5 is true and not truncated to 0 first.
    if (isPlistReal(value))
        return value.toDouble() != 0.0;
    return isPlistNumber(value) && value.toBool();
}

long UserDefaults::integerForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return integerValue(value.toString());
    if (isPlistReal(value)) {
        // Truncated toward zero, saturating, NaN as 0.
        const double number = value.toDouble();
        if (std::isnan(number))
            return 0;
        // As a double the literal is 2^63, one more than a 64-bit LONG_MAX, hence >=. The bounds
        // come before the cast because converting an out-of-range double is undefined.
        if (number >= 9.223372036854775807e18)
            return LONG_MAX;
        if (number <= -9.223372036854775808e18)
            return LONG_MIN;
        return long(number);
    }
    // Handled apart from signed numbers so that 2^63 saturates to LONG_MAX instead of wrapping
    // negative.
    if (plistValueKind(value) == PlistValueKind::UnsignedInteger)
        return value.toULongLong() > quint64(LONG_MAX) ? LONG_MAX : long(value.toULongLong());
    return isPlistNumber(value) ? long(value.toLongLong()) : 0;
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return doubleValue(value.toString());
    return isPlistNumber(value) ? value.toDouble() : 0.0;
}

float UserDefaults::floatForKey(const QString& key) const
{
    // A stored float survives the detour: widening to double is exact, so narrowing gives the same
    // float back.
    return float(doubleForKey(key));
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    const int type = value.typeId();
    if (type == QMetaType::QString)
        return value.toString();
    // Tested before the general number case, where QVariant would spell it "true" or "false".
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // The shortest text that reads back as the same number: "8.3" for 8.3f.
    if (type == QMetaType::Float)
        return shortestText(value.toFloat());
    if (type == QMetaType::Double)
        return shortestText(value.toDouble());
    if (isPlistNumber(value))
        return value.toString();
    return {};
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return value.toList();
    return {};
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash)
        return value.toMap();
    return {};
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

std::optional<Color> UserDefaults::colorForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    // A registered default may hold the Color itself, with no archive around it.
    if (value.typeId() == qMetaTypeId<Color>())
        return value.value<Color>();
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    QString error;
    const QVariant color = PlainArchiver::unarchive(value.toByteArray(), error);
    // Data that unarchives well may still hold something other than a colour.
    if (!error.isEmpty() || color.typeId() != qMetaTypeId<Color>())
        return std::nullopt;
    return color.value<Color>();
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    if (key.isEmpty()) {
        qWarning("UserDefaults: a value for the empty key is not set");
        return;
    }
    // Returns here because the removal posts its own notification.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    QString error;
    const QByteArray data = PlainArchiver::archivedData(value, error);
    // On failure the previous value stays and nothing is posted.
    if (!error.isEmpty()) {
        qWarning("UserDefaults: \"%s\" not set: %s", qUtf8Printable(key), qUtf8Printable(error));
        return;
    }
    m_settings->setValue(key, data);
    postDidChange();
}

void UserDefaults::setColor(const Color& color, const QString& key)
{
    // The colour ends up archived twice: here, and again as plain bytes in setObject.
    // persistentValue undoes the outer layer and colorForKey the inner one, so dataForKey on this
    // key gives the colour's archive.
    setObject(PlainArchiver::archivedData(QVariant::fromValue(color)), key);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    // QSettings reads the empty key as "every key".
    if (key.isEmpty())
        return;
    // QSettings also removes entries below the key: "window" takes "window/width" with it. The
    // notification follows even if there was nothing to remove.
    m_settings->remove(key);
    postDidChange();
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QVariantMap values = m_registered;
    // Inserted over the copied defaults, so a stored value replaces the registered one of the same
    // key.
    for (const QString& key : m_settings->allKeys())
        values.insert(key, persistentValue(key));
    return values;
}

bool UserDefaults::synchronize()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

UserDefaults::State UserDefaults::state() const
{
    State state{m_registered, {}};
    // Takes the raw archived bytes, which restoreState writes straight to QSettings; going through
    // setObject would archive them a second time.
    for (const QString& key : m_settings->allKeys())
        state.stored.insert(key, m_settings->value(key));
    return state;
}

void UserDefaults::restoreState(const State& state)
{
    // Compared before the assignment below makes the two equal.
    bool changed = m_registered != state.registered;
    m_registered = state.registered;
    for (const QString& key : m_settings->allKeys()) {
        if (!state.stored.contains(key)) {
            m_settings->remove(key);
            changed = true;
        }
    }
    // Must follow the removals: removing "a" also drops "a/b", and this loop puts it back if the
    // state holds it.
    for (auto it = state.stored.cbegin(); it != state.stored.cend(); ++it) {
        if (m_settings->value(it.key()) != it.value()) {
            m_settings->setValue(it.key(), it.value());
            changed = true;
        }
    }
    // One notification covers the whole restore, and none is sent if nothing differed.
    if (changed)
        postDidChange();
}

void UserDefaults::postDidChange()
{
    NotificationCenter::defaultCenter().post(didChangeNotification, ObjectId(this));
}

} // namespace pf
