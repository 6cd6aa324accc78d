/*
 * Keeps a layer's name, colour, line width, dash and flags, and carries them through two stored
 * forms. The positional array holds the line width and dash as codes, looked up in the managers of
 * the owner's general manager, while the keyed archive holds them as object references. Setters
 * that notify first compare, then store, then post, and a rename also reaches the shapes. copy()
 * works by property names, so it depends on the property table, and copyWithGeneral() writes the
 * array and reads it back against another document.
 */
#include "resources/KRVLayerItem.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVResourceUsers.h"

namespace {

// The owner is the only way from a layer to its general manager, so a layer without one has no
// access to line widths or dashes by code.
std::shared_ptr<KRVGeneralManager> generalOf(const std::shared_ptr<KRVLayerManager>& manager)
{
    return manager ? manager->general() : nullptr;
}

// A missing general manager or line width manager gives nullptr, so a layer read without an owner
// gets no line width and the reading still succeeds.
std::shared_ptr<KRVLineWidthItem>
lineWidthItemOfCode(const std::shared_ptr<KRVGeneralManager>& general, long code)
{
    const auto widths = general ? general->lineWidthManager() : nullptr;
    return widths ? widths->lineWidthItemForReadingCode(code) : nullptr;
}

std::shared_ptr<KRVDashItem> dashItemOfCode(const std::shared_ptr<KRVGeneralManager>& general,
                                            long code)
{
    const auto dashes = general ? general->dashManager() : nullptr;
    return dashes ? dashes->dashItemForReadingCode(code) : nullptr;
}

} // namespace

KRVLayerItem::KRVLayerItem() = default;

KRVLayerItem::~KRVLayerItem() = default;

std::shared_ptr<KRVLayerItem>
KRVLayerItem::makeWithName(const std::optional<QString>& name,
                           const std::shared_ptr<KRVLayerManager>& manager)
{
    auto item = std::make_shared<KRVLayerItem>();
    // Without a name the member's initial "untitled" stays; an empty name that is given does
    // replace it.
    if (name)
        item->m_name = *name;
    if (manager) {
        item->setManager(manager);
        const std::shared_ptr<KRVGeneralManager> general = generalOf(manager);
        item->setLineWidthItem(lineWidthItemOfCode(general, 1));
        item->setDashItem(dashItemOfCode(general, 1));
    }
    return item;
}

QStringList KRVLayerItem::keysForCopyProperties()
{
    // The flag word is not among these keys, so the copy of a hidden layer is visible.
    return {QStringLiteral("layerNameValue"), QStringLiteral("layerColorValue"),
            QStringLiteral("dashItem"), QStringLiteral("lineWidthItem"), QStringLiteral("manager")};
}

QStringList KRVLayerItem::keysForStoreProperties()
{
    // Unlike the copy keys, these include the flag word and leave out the owner.
    return {QStringLiteral("layerNameValue"), QStringLiteral("layerColorValue"),
            QStringLiteral("dashItem"), QStringLiteral("lineWidthItem"),
            QStringLiteral("gvFlagsValue")};
}

QStringList KRVLayerItem::keysForEditProperties()
{
    return {QStringLiteral("layerNameValue"), QStringLiteral("layerColorValue"),
            QStringLiteral("dashItem"), QStringLiteral("lineWidthItem")};
}

std::shared_ptr<KRVLayerItem> KRVLayerItem::copy() const
{
    // Held until the function returns, so that it covers all the writes by key below.
    const pf::UndoRegistrationPause pause(manager() ? manager()->undoManager() : nullptr);
    auto item = std::make_shared<KRVLayerItem>();
    // The name is written silently, but layerColorValue goes through setLayerColor, so copying a
    // layer that is not black posts a value notification for the new item.
    for (const QString& key : keysForCopyProperties())
        item->setValueForKey(valueForKey(key), key);
    return item;
}

std::shared_ptr<KRVLayerItem>
KRVLayerItem::copyWithGeneral(const std::shared_ptr<KRVGeneralManager>& general) const
{
    // The error text stays local, so a failed reading shows only as nullptr. Without a general
    // manager the new layer has no owner, and neither code finds an item.
    QString error;
    return unArchiveLayerItemFromArray(QVariant(arrayOfArchiveLayerItem()),
                                       general ? general->layerManager() : nullptr, error);
}

void KRVLayerItem::setLayerName(const QString& name)
{
    if (name == m_name)
        return;
    // Saved before m_name is overwritten, because the notification and the renaming of shapes both
    // need it.
    const QString oldName = m_name;
    m_name = name;
    postValueDidChange();
    pf::NotificationCenter::defaultCenter().post(
        KRVLayerItemNameDidChangeNotification, pf::ObjectId(this),
        {{KRVOldLayerNameKey, oldName}, {KRVNewLayerNameKey, name}});
    // The shapes that keep the old name, members of groups above all, follow the layer.
    const std::shared_ptr<KRVLayerManager> layers = manager();
    // The test of general also guards the call on layers, since a null manager gives a null
    // general manager. Only a layer listed in its manager renames shapes: one from copyWithGeneral
    // has an owner but no place in the list, and renaming it must not touch the shapes of the
    // listed layer with the same name.
    if (const auto general = generalOf(layers);
        general && layers->indexOfLayerItem(this) != KRVNotFound && !oldName.isEmpty())
        KRVRenameLayerOfShapes(*general, oldName, name);
}

void KRVLayerItem::setLayerColor(const pf::Color& color)
{
    if (color == m_layerColor)
        return;
    m_layerColor = color;
    postValueDidChange();
}

QString KRVLayerItem::layerColorValue() const
{
    return m_layerColor.colorString();
}

void KRVLayerItem::setLayerColorValue(const QString& text)
{
    setLayerColor(pf::Color::colorFromString(text));
}

void KRVLayerItem::setFlag(quint32 flag, bool on)
{
    // With all flags set the word is 0xE0000000; turning visible off clears 0x40000000 and leaves
    // 0xA0000000. Turning it off again gives the same word, so nothing is posted.
    const quint32 flags = on ? m_gvFlags | flag : m_gvFlags & ~flag;
    if (flags == m_gvFlags)
        return;
    m_gvFlags = flags;
    postValueDidChange();
}

void KRVLayerItem::postValueDidChange() const
{
    pf::NotificationCenter::defaultCenter().post(KRVLayerItemValueDidChangeNotification,
                                                 pf::ObjectId(this));
}

QVariantList KRVLayerItem::arrayOfArchiveLayerItem() const
{
    // The order must match the indexes 0 to 4 read by unArchiveLayerItemFromArray, where the dash
    // comes before the line width.
    return {m_name, layerColorValue(),
            KRVArchiveCharNumber(m_dashItem ? m_dashItem->dashCode() : 0),
            KRVArchiveCharNumber(m_lineWidthItem ? m_lineWidthItem->lineWidthCode() : 0),
            QVariant(gvFlagsValue())};
}

std::shared_ptr<KRVLayerItem> KRVLayerItem::unArchiveLayerItemFromArray(
    const QVariant& entry, const std::shared_ptr<KRVLayerManager>& manager, QString& error)
{
    if (!KRVArchiveIsArray(entry)) {
        error = QStringLiteral("a layer is not an array");
        return nullptr;
    }
    const QVariantList array = entry.toList();
    // Five elements are the minimum; further ones are ignored.
    if (array.size() < 5) {
        error = QStringLiteral("a layer has %1 of its 5 elements").arg(array.size());
        return nullptr;
    }
    if (!KRVArchiveIsString(array[0]) || !KRVArchiveIsString(array[1])) {
        error = QStringLiteral("the name or colour of a layer is not text");
        return nullptr;
    }
    auto item = std::make_shared<KRVLayerItem>();
    // The layer holds its manager weakly, because the manager's list owns the layer and a strong
    // pointer back would keep both alive for good.
    item->setManager(manager);
    // The silent setter is used because setLayerName would announce a rename from "untitled" for
    // each layer read.
    item->setLayerNameValue(array[0].toString());
    item->setLayerColorValue(array[1].toString());
    const std::shared_ptr<KRVGeneralManager> general = generalOf(manager);
    item->setDashItem(dashItemOfCode(general, KRVArchiveCharValue(array[2])));
    item->setLineWidthItem(lineWidthItemOfCode(general, KRVArchiveCharValue(array[3])));
    item->setGvFlagsValue(static_cast<quint32>(KRVArchiveIntValue(array[4])));
    return item;
}

const pf::PropertyTable& KRVLayerItem::staticPropertyTable()
{
    // Built once, on the first call, on top of the base class's properties. The names are the keys
    // returned by the keysFor methods above, so a property renamed here must be renamed there too,
    // or copy() could not find it.
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVLayerItem>(KRVScriptingObject::staticPropertyTable()))
            .property("manager", &KRVLayerItem::manager, &KRVLayerItem::setManager)
            .property("layerName", &KRVLayerItem::layerName, &KRVLayerItem::setLayerName)
            .property("layerNameValue", &KRVLayerItem::layerNameValue,
                      &KRVLayerItem::setLayerNameValue)
            .property("layerColor", &KRVLayerItem::layerColor, &KRVLayerItem::setLayerColor)
            .property("layerColorValue", &KRVLayerItem::layerColorValue,
                      &KRVLayerItem::setLayerColorValue)
            .property("lineWidthItem", &KRVLayerItem::lineWidthItem,
                      &KRVLayerItem::setLineWidthItem)
            .property("dashItem", &KRVLayerItem::dashItem, &KRVLayerItem::setDashItem)
            .property("isSnap", &KRVLayerItem::isSnap, &KRVLayerItem::setIsSnap)
            .property("isVisible", &KRVLayerItem::isVisible, &KRVLayerItem::setIsVisible)
            .property("isEditable", &KRVLayerItem::isEditable, &KRVLayerItem::setIsEditable)
            .property("gvFlagsValue", &KRVLayerItem::gvFlagsValue, &KRVLayerItem::setGvFlagsValue);
    return table;
}

QString KRVLayerItem::classNameForCoder() const
{
    return QStringLiteral("KRVLayerItem");
}

QStringList KRVLayerItem::classHierarchyForCoder() const
{
    return {classNameForCoder(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

void KRVLayerItem::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    // This key begins with a capital letter, unlike the others; the reader uses the same spelling,
    // and stored documents depend on it.
    coder.encodeConditionalObject(manager(), QStringLiteral("LayerItem_manager"));
    coder.encodeObject(m_name, QStringLiteral("layerItem_name"));
    coder.encodeObject(QVariant::fromValue(m_layerColor), QStringLiteral("layerItem_color"));
    coder.encodeConditionalObject(m_lineWidthItem, QStringLiteral("layerItem_lineWidthItem"));
    // The dash key is left out when there is no dash, while the line width key is written in
    // either case.
    if (m_dashItem)
        coder.encodeConditionalObject(m_dashItem, QStringLiteral("layerItem_dashItem"));
    // The word is stored as a signed number: 0xE0000000 becomes -536870912, and the cast back to
    // quint32 in initWithCoder restores the same bits.
    coder.encodeInt32(static_cast<qint32>(m_gvFlags), QStringLiteral("layerItem_gvFlags"));
}

// Exactly what the archive holds, without notifications: no default name or items.
void KRVLayerItem::initWithCoder(pf::KeyedUnarchiver& coder)
{
    m_manager = coder.decodeObjectOfClass<KRVLayerManager>(QStringLiteral("LayerItem_manager"));
    m_name = KRVDecodeString(coder, QStringLiteral("layerItem_name"),
                             QStringLiteral("the name of a layer"))
                 .value_or(QString());
    m_layerColor = KRVDecodeColor(coder, QStringLiteral("layerItem_color"),
                                  QStringLiteral("the colour of a layer"))
                       .value_or(pf::Color::blackColor());
    m_lineWidthItem =
        coder.decodeObjectOfClass<KRVLineWidthItem>(QStringLiteral("layerItem_lineWidthItem"));
    // A missing key is the normal form of a layer without a dash, so the member is cleared and the
    // key is decoded only if present.
    m_dashItem = nullptr;
    if (coder.containsValueForKey(QStringLiteral("layerItem_dashItem")))
        m_dashItem = coder.decodeObjectOfClass<KRVDashItem>(QStringLiteral("layerItem_dashItem"));
    m_gvFlags = static_cast<quint32>(coder.decodeInt32(QStringLiteral("layerItem_gvFlags")));
}
