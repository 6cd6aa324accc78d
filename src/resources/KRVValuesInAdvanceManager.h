#pragma once

#include "platform/NotificationCenter.h"
#include "resources/KRVManager.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

// The preset values value fields offer in their pop-ups, per kind of field:
//
//   type 0 "letterStr"      texts for string shapes
//   type 1 "leaderNoteStr"  texts for leader notes
//   type 2 "balloonStr"     texts for balloons
//   type 3 "moveValue"      distances for moving shapes
//   type 4 "createRect"     sizes for creating rectangles
//
// Each kind has two lists: the application's, the user-defaults array under the key (the
// same for every document, edited in the preferences, never written into a document), and
// the document's, under the key followed by "_user": the values the user confirmed in this
// document, newest first, absent until the first one. Values are kept as they are given
// (strings, numbers or numeric strings); two are the same when they are equal values of one
// kind, numbers comparing by value (a number and a string are never the same).
//
// The manager follows "userDefaultsDidChange" for as long as it lives. It posts nothing and
// registers no undo.
class KRVValuesInAdvanceManager : public KRVManager {
    PF_KEY_VALUE_CODING
public:
    using Storage = QMap<QString, QVariantList>;

    // The name the command showing the preferences posts after writing the defaults.
    static QString userDefaultsDidChangeNotification()
    {
        return QStringLiteral("userDefaultsDidChange");
    }
    // The most values a document list keeps when it grows by appendNewValue.
    static constexpr long documentListLimit = 21;

    // The application lists loaded, no document lists, no owner.
    KRVValuesInAdvanceManager();
    ~KRVValuesInAdvanceManager() override;

    static QString className() { return QStringLiteral("KRVValuesInAdvanceManager"); }
    QString managerClassName() const override { return className(); }

    // The storage key of a type, 0 to 4; a null string for any other type.
    static QString keyOfValueType(long type);
    static QString userKeyOfValueType(long type);
    // Whether two values are the same preset value: numbers by value, anything else of one
    // kind by value; a number and a string never are.
    static bool isSameValue(const QVariant& a, const QVariant& b);

    // Every list under its storage key. The preset value editor reads the lists from it and
    // writes document lists (of any length) back into it.
    const Storage& storageDic() const { return m_strageDic; }
    void setStrageDic(Storage storage) { m_strageDic = std::move(storage); }

    // Replaces the five application lists by the user defaults' arrays (empty when absent);
    // the document lists stay.
    void upDateStrageDic();

    // The application list or the document list of the type holds the value; false for no
    // value and for a type outside 0 to 4.
    bool valueTypeIsEqualToValue(long type, const QVariant& value) const;
    // Adds the value to the front of the document list of its type, making the list when it
    // is absent; false when a list of the type already held it. A type outside 0 to 4 stores
    // nothing and answers true.
    bool valueTypeAppendNewValue(long type, const QVariant& value);
    // Inserts the value at the front of the list under the key; a list holding exactly 21
    // values first loses its last one.
    void addObjectForKey(const QVariant& value, const QString& key);
    // Removes the document list of the type.
    void clearAllValuesAtValueType(long type);
    // What a field of the type offers: the document list, then the application list; the
    // distances and sizes sorted ascending by numeric value. Empty for another type.
    QVariantList arrayForValuesType(long type) const;
    // Sorts by numeric value (the lenient number of a string): ascending for order 0,
    // descending for any other; equal values keep their order.
    static void sortArray(QVariantList& values, long order);

    // ["KRVValuesInAdvanceManager", then the five document lists, each the not-found marker
    // when absent]. The application lists are never written.
    QVariantList arrayOfArchiveManager() override;
    // Refuses an array of another length, or an element that is neither a list nor the
    // marker.
    static std::shared_ptr<KRVValuesInAdvanceManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);
    // The owner (conditional) and the document lists that are present.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    Storage m_strageDic;
    pf::ObserverToken m_defaultsObserver;
};
