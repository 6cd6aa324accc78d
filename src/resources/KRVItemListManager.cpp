/*
 * Gives each kind of list manager its keyed form: codingKey joins the manager's prefix and a field
 * name, and writing and reading use the same three keys. A changed prefix or field name would no
 * longer match existing archives.
 */
#include "resources/KRVItemListManager.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLineWidthItem.h"

template <class Item> QString KRVItemListManager<Item>::codingKey(const char* name) const
{
    return QStringLiteral("%1_%2").arg(QLatin1String(m_keyPrefix), QLatin1String(name));
}

template <class Item> void KRVItemListManager<Item>::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), codingKey("general"));
    coder.encodeObject(items(), codingKey("items"));
    coder.encodeInt32(static_cast<qint32>(currentIndex()), codingKey("currentIndex"));
}

template <class Item> void KRVItemListManager<Item>::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(coder.decodeObjectOfClass<KRVGeneralManager>(codingKey("general")));
    items() = coder.decodeArrayOfObjectsOfClass<Item>(codingKey("items"));
    m_list.setStoredCurrentIndex(coder.decodeInt32(codingKey("currentIndex")));
}

// The member templates are defined in this file, so an item kind needs its instantiation here and
// its extern declaration in the header.
template class KRVItemListManager<KRVDashItem>;
template class KRVItemListManager<KRVHatchItem>;
template class KRVItemListManager<KRVLineWidthItem>;
