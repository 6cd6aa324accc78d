/*
 * Keeps all preset lists in one map, where a type number from 0 to 4 selects two keys: the plain
 * one for the application's list and the same key with "_user" for the document's. Construction
 * and the defaults notification refresh only the plain keys, while appending, clearing and
 * archiving work on the "_user" keys. Fields are offered both lists joined. An absent document
 * list and an empty one are different states, and both archive forms preserve the difference.
 */
#include "resources/KRVValuesInAdvanceManager.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PlistNumberKinds.h"
#include "platform/PropertyListValues.h"
#include "platform/UserDefaults.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"

#include <algorithm>
#include <array>

namespace {

// Also fixes the archive array's length at 1 + 5 = 6 elements, so changing it makes arrays of the
// present length unreadable.
constexpr long valueTypeCount = 5;

// The position is the type number, and the same text names both the user-defaults array and the
// storage entry. Reordering would attach stored values to the wrong kind of field.
const std::array<QString, valueTypeCount>& presetListKeys()
{
    static const std::array<QString, valueTypeCount> keys = {
        QStringLiteral("letterStr"), QStringLiteral("leaderNoteStr"), QStringLiteral("balloonStr"),
        QStringLiteral("moveValue"), QStringLiteral("createRect"),
    };
    return keys;
}

// The keyed form's names of the document lists, by type.
const std::array<QString, valueTypeCount>& presetCoderKeys()
{
    static const std::array<QString, valueTypeCount> keys = {
        QStringLiteral("valuesAdv_letter_user"),  QStringLiteral("valuesAdv_leader_user"),
        QStringLiteral("valuesAdv_balloon_user"), QStringLiteral("valuesAdv_move_user"),
        QStringLiteral("valuesAdv_rect_user"),
    };
    return keys;
}

// Guards the array lookups, which do no range check of their own.
bool isPresetValueType(long type)
{
    return type >= 0 && type < valueTypeCount;
}

bool listHoldsPresetValue(const QVariantList& list, const QVariant& value)
{
    return std::any_of(list.cbegin(), list.cend(), [&](const QVariant& held) {
        return KRVValuesInAdvanceManager::isSameValue(held, value);
    });
}

} // namespace

KRVValuesInAdvanceManager::KRVValuesInAdvanceManager()
{
    upDateStrageDic();
    // The callback captures this, so the token is held as a member and must not outlive the
    // manager.
    m_defaultsObserver = pf::NotificationCenter::defaultCenter().observe(
        userDefaultsDidChangeNotification(), {},
        [this](const pf::Notification&) { upDateStrageDic(); });
}

KRVValuesInAdvanceManager::~KRVValuesInAdvanceManager() = default;

QString KRVValuesInAdvanceManager::keyOfValueType(long type)
{
    return isPresetValueType(type) ? presetListKeys()[size_t(type)] : QString();
}

QString KRVValuesInAdvanceManager::userKeyOfValueType(long type)
{
    // Type 3 gives "moveValue_user". Without the range check a bad type would give the key "_user"
    // instead of a null string.
    return isPresetValueType(type) ? keyOfValueType(type) + QStringLiteral("_user") : QString();
}

void KRVValuesInAdvanceManager::upDateStrageDic()
{
    const pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    // Only the plain keys are overwritten, so a change of preferences during editing cannot
    // disturb the document's lists.
    for (const QString& key : presetListKeys())
        m_strageDic.insert(key, defaults.arrayForKey(key));
}

bool KRVValuesInAdvanceManager::isSameValue(const QVariant& a, const QVariant& b)
{
    // One number is enough to enter this branch, and then both must be numbers: integer 5 equals
    // 5.0, but not the string "5".
    if (pf::isPlistNumber(a) || pf::isPlistNumber(b))
        return pf::isPlistNumber(a) && pf::isPlistNumber(b) &&
               KRVArchiveDoubleValue(a) == KRVArchiveDoubleValue(b);
    return a.metaType() == b.metaType() && a == b;
}

bool KRVValuesInAdvanceManager::valueTypeIsEqualToValue(long type, const QVariant& value) const
{
    if (!value.isValid() || !isPresetValueType(type))
        return false;
    return listHoldsPresetValue(m_strageDic.value(keyOfValueType(type)), value) ||
           listHoldsPresetValue(m_strageDic.value(userKeyOfValueType(type)), value);
}

bool KRVValuesInAdvanceManager::valueTypeAppendNewValue(long type, const QVariant& value)
{
    // Both lists are searched, so a value the application already offers is not copied into the
    // document's list.
    if (valueTypeIsEqualToValue(type, value))
        return false;
    if (isPresetValueType(type)) {
        const QString key = userKeyOfValueType(type);
        if (!m_strageDic.contains(key)) {
            QVariantList list;
            // Reserves capacity only; the list is still empty.
            list.reserve(20);
            m_strageDic.insert(key, list);
        }
        addObjectForKey(value, key);
    }
    return true;
}

void KRVValuesInAdvanceManager::addObjectForKey(const QVariant& value, const QString& key)
{
    // The reference points into the map, so the edits below change the stored list itself. An
    // absent key gets an empty list first.
    QVariantList& list = m_strageDic[key];
    // Exactly the limit, not the limit or more: a longer list written by the preset value
    // editor keeps all its values.
    if (list.size() == documentListLimit)
        list.removeLast();
    // With 21 values held, the oldest has just gone and this makes 21 again; a list of 25 grows to
    // 26.
    list.prepend(value);
}

void KRVValuesInAdvanceManager::clearAllValuesAtValueType(long type)
{
    // Removes the key rather than emptying the list, so the archives treat the list as absent.
    if (isPresetValueType(type))
        m_strageDic.remove(userKeyOfValueType(type));
}

QVariantList KRVValuesInAdvanceManager::arrayForValuesType(long type) const
{
    if (!isPresetValueType(type))
        return {};
    // This is a copy, so appending and sorting leave the stored lists as they were.
    QVariantList offered = m_strageDic.value(userKeyOfValueType(type));
    offered.append(m_strageDic.value(keyOfValueType(type)));
    // Sorting mixes the two lists: document values 50, 10 and application value 20 come out as 10,
    // 20, 50. The text types keep the document's newest values first.
    if (type == 3 || type == 4)
        sortArray(offered, 0);
    return offered;
}

void KRVValuesInAdvanceManager::sortArray(QVariantList& values, long order)
{
    std::stable_sort(values.begin(), values.end(), [order](const QVariant& a, const QVariant& b) {
        // Both directions use a strict comparison, as the sort requires. Negating the ascending
        // test for descending order would break that for equal values.
        const double x = KRVArchiveDoubleValue(a), y = KRVArchiveDoubleValue(b);
        return order == 0 ? x < y : y < x;
    });
}

QVariantList KRVValuesInAdvanceManager::arrayOfArchiveManager()
{
    QVariantList array{className()};
    for (long type = 0; type < valueTypeCount; ++type) {
        const auto it = m_strageDic.constFind(userKeyOfValueType(type));
        // The marker holds the place of an absent list, because the reader knows a list's type
        // only by its position.
        array.append(it == m_strageDic.constEnd() ? KRVArchiveNotFoundMarker() : QVariant(*it));
    }
    return array;
}

std::shared_ptr<KRVValuesInAdvanceManager> KRVValuesInAdvanceManager::unArchiveManagerFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    if (array.size() != 1 + valueTypeCount) {
        error = QStringLiteral("The preset values hold %1 elements, not %2.")
                    .arg(array.size())
                    .arg(1 + valueTypeCount);
        return nullptr;
    }
    // All elements are checked before a manager is made, so a refused array leaves nothing
    // registered with the general manager.
    for (long type = 0; type < valueTypeCount; ++type) {
        const QVariant& element = array[type + 1];
        if (!KRVArchiveIsNotFound(element) && !KRVArchiveIsArray(element)) {
            error = QStringLiteral("Preset value list %1 is neither a list nor the marker.")
                        .arg(type + 1);
            return nullptr;
        }
    }
    // The constructor has already loaded the application lists, so only document lists are filled
    // in below. A marker leaves its key absent.
    auto manager = std::make_shared<KRVValuesInAdvanceManager>();
    manager->registerWithGeneral(general);
    for (long type = 0; type < valueTypeCount; ++type) {
        const QVariant& element = array[type + 1];
        if (KRVArchiveIsArray(element))
            manager->m_strageDic.insert(userKeyOfValueType(type), pf::plistArray(element));
    }
    return manager;
}

void KRVValuesInAdvanceManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), QStringLiteral("valuesAdv_general"));
    for (long type = 0; type < valueTypeCount; ++type) {
        const auto it = m_strageDic.constFind(userKeyOfValueType(type));
        // An empty list is still written; only an absent one is skipped.
        if (it != m_strageDic.constEnd())
            coder.encodeObject(QVariant(*it), presetCoderKeys()[size_t(type)]);
    }
}

void KRVValuesInAdvanceManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("valuesAdv_general")));
    // Drops document lists held before decoding. It also drops the application lists, so the
    // reload must come after it.
    m_strageDic.clear();
    upDateStrageDic();
    for (long type = 0; type < valueTypeCount; ++type) {
        const QString& key = presetCoderKeys()[size_t(type)];
        // A missing key is normal and means the document had no list of that type.
        if (!coder.containsValueForKey(key))
            continue;
        const QVariant list = coder.decodeObject(key);
        if (!KRVArchiveIsArray(list)) {
            coder.failWithError(QStringLiteral("The preset values under %1 are no list.").arg(key));
            // Lists decoded before the failing one stay in the map.
            return;
        }
        m_strageDic.insert(userKeyOfValueType(type), pf::plistArray(list));
    }
}

const pf::PropertyTable& KRVValuesInAdvanceManager::staticPropertyTable()
{
    // Created on the first call and extends the base manager's table.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVValuesInAdvanceManager>(KRVManager::staticPropertyTable());
    return table;
}
