#pragma once

#include "platform/Color.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QSettings;

namespace pf {

// The user's preferences: persistent values in a QSettings file over a
// registration domain of defaults that the application registers at start-up
// and never stores. A persistent value, when present, wins.
//
// Each persistent value is stored as PlainArchiver data, so it reads back with
// its type (a float stays a float, a dictionary a dictionary, data data),
// which a plain INI entry would lose. An entry that is no such data (one typed
// into the file by hand) reads as the string QSettings gives.
//
// The typed getters are lenient as the platform's are: boolForKey of the
// string "YES" or "1" is true, integerForKey of "12" is 12, floatForKey of a
// double narrows; a missing key or a value of a kind that does not convert
// gives 0, false or an empty value.
//
// Setting or removing a value posts didChangeNotification (object: this) on
// NotificationCenter::defaultCenter(), so the object is for the main thread.
class UserDefaults {
public:
    static inline const QString didChangeNotification =
        QStringLiteral("NSUserDefaultsDidChangeNotification");

    // The application's preferences: QSettings in its native format with the
    // application's organisation and name (on Linux an INI file under
    // ~/.config), which must be set before the first call.
    static UserDefaults& standardUserDefaults();
    // Preferences in the INI file at the path.
    explicit UserDefaults(const QString& settingsFilePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Adds the entries to the registration domain, replacing those of the
    // same keys.
    void registerDefaults(const QVariantMap& defaults);

    // The persistent value, else the registered value, else an invalid QVariant.
    QVariant objectForKey(const QString& key) const;
    // The registered value alone, whatever the persistent one; invalid for a key never
    // registered.
    QVariant registeredObjectForKey(const QString& key) const { return m_registered.value(key); }
    bool boolForKey(const QString& key) const;
    long integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    float floatForKey(const QString& key) const;
    // A string, or a number as text; a null QString for anything else.
    QString stringForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    // The colour archived with PlainArchiver under the key (the form colours
    // take in the preferences); nullopt when there is none.
    std::optional<Color> colorForKey(const QString& key) const;

    // Nil (an invalid QVariant) removes the value. A value PlainArchiver
    // cannot archive is refused with a warning.
    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key) { setObject(value, key); }
    void setInteger(long value, const QString& key) { setObject(qint64(value), key); }
    void setDouble(double value, const QString& key) { setObject(value, key); }
    void setFloat(float value, const QString& key) { setObject(value, key); }
    // Stores the colour as PlainArchiver data.
    void setColor(const Color& color, const QString& key);
    // Afterwards the key answers its registered value, if any.
    void removeObjectForKey(const QString& key);

    // The registered values overlaid by the persistent ones.
    QVariantMap dictionaryRepresentation() const;
    // Writes pending changes and reloads changes made by others; false when
    // the file cannot be written or read.
    bool synchronize();

    // The registration domain and the stored values as they are kept: what code that must
    // leave the preferences as it found them (a test) takes before and puts back after.
    struct State {
        QVariantMap registered;
        QVariantMap stored;
    };
    State state() const;
    // Replaces the registration domain, sets the stored values that differ and removes those
    // the state does not hold; posts the change notification when anything changed.
    void restoreState(const State& state);

private:
    explicit UserDefaults(std::unique_ptr<QSettings> settings);
    QVariant persistentValue(const QString& key) const;
    void postDidChange();

    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registered;
};

} // namespace pf
