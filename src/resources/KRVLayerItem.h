#pragma once

#include "platform/Color.h"
#include "shapes/KRVScriptingObject.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

class KRVDashItem;
class KRVGeneralManager;
class KRVLayerManager;
class KRVLineWidthItem;

// Posted with the layer item as object when its name, colour or a flag changes.
inline const QString KRVLayerItemValueDidChangeNotification =
    QStringLiteral("layerItemValueDidChange");
// Posted after the value notification when a layer is renamed, with the user info keys below.
inline const QString KRVLayerItemNameDidChangeNotification =
    QStringLiteral("layerItemNameDidChange");
inline const QString KRVOldLayerNameKey = QStringLiteral("oldLayerName");
inline const QString KRVNewLayerNameKey = QStringLiteral("newLayerName");

// One layer of a document: a named class of shapes with the colour, line width and dash that
// shapes drawn "by layer" take, and three flags: visible (its shapes are drawn), editable
// (they can be picked and changed) and snappable (snapping finds their points).
//
// The flags live in one 32-bit word as documents store it: 0x80000000 snappable, 0x40000000
// visible, 0x20000000 editable, the other bits 0. The line width and dash items belong to
// their own managers; a layer only refers to them.
class KRVLayerItem : public KRVScriptingObject {
    PF_KEY_VALUE_CODING
public:
    static constexpr quint32 snapFlag = 0x80000000u;
    static constexpr quint32 visibleFlag = 0x40000000u;
    static constexpr quint32 editableFlag = 0x20000000u;

    // "untitled", black, all three flags, no line width, dash or owner.
    KRVLayerItem();
    // The name (none: "untitled"), black, all three flags. With a manager: its owner, and
    // through the owner's general manager the line width item of stored code 1 and the dash
    // item of code 1, when there are such.
    static std::shared_ptr<KRVLayerItem>
    makeWithName(const std::optional<QString>& name,
                 const std::shared_ptr<KRVLayerManager>& manager);
    ~KRVLayerItem() override;

    static QStringList keysForCopyProperties();
    static QStringList keysForStoreProperties();
    static QStringList keysForEditProperties();

    // A new layer given the copy keys of this one (name and colour through their text forms,
    // dash, line width and owner); its flags are those of a new layer.
    std::shared_ptr<KRVLayerItem> copy() const;
    // This layer as the given document has it: read back from its positional array with the
    // general manager's layer manager as owner, so that its line width and dash are the items
    // of the same stored codes in that document. Not added to any list.
    std::shared_ptr<KRVLayerItem>
    copyWithGeneral(const std::shared_ptr<KRVGeneralManager>& general) const;

    std::shared_ptr<KRVLayerManager> manager() const { return m_manager.lock(); }
    void setManager(const std::shared_ptr<KRVLayerManager>& manager) { m_manager = manager; }

    const QString& layerName() const { return m_name; }
    // A different name posts the value notification, then the name notification with the old
    // and the new name; the same name does nothing.
    void setLayerName(const QString& name);
    // The name without notification.
    const QString& layerNameValue() const { return m_name; }
    void setLayerNameValue(const QString& name) { m_name = name; }

    const pf::Color& layerColor() const { return m_layerColor; }
    // A colour that differs in any channel posts the value notification.
    void setLayerColor(const pf::Color& color);
    // The colour in its text form "( r, g, b, a )"; the setter goes through setLayerColor.
    QString layerColorValue() const;
    void setLayerColorValue(const QString& text);

    const std::shared_ptr<KRVLineWidthItem>& lineWidthItem() const { return m_lineWidthItem; }
    void setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item)
    {
        m_lineWidthItem = std::move(item);
    }
    const std::shared_ptr<KRVDashItem>& dashItem() const { return m_dashItem; }
    void setDashItem(std::shared_ptr<KRVDashItem> item) { m_dashItem = std::move(item); }

    // A change of a flag posts the value notification.
    bool isSnap() const { return m_gvFlags & snapFlag; }
    void setIsSnap(bool on) { setFlag(snapFlag, on); }
    bool isVisible() const { return m_gvFlags & visibleFlag; }
    void setIsVisible(bool on) { setFlag(visibleFlag, on); }
    bool isEditable() const { return m_gvFlags & editableFlag; }
    void setIsEditable(bool on) { setFlag(editableFlag, on); }

    // The flag word, raw and without notification.
    quint32 gvFlags() const { return m_gvFlags; }
    void setGvFlags(quint32 flags) { m_gvFlags = flags; }
    // As a number (3758096384 with all flags set); the setter keeps the low 32 bits.
    qint64 gvFlagsValue() const { return m_gvFlags; }
    void setGvFlagsValue(qint64 value) { m_gvFlags = static_cast<quint32>(value); }

    // [name, colour text, dash code, line width code (both signed 8-bit numbers, 0 for none),
    // flag word].
    QVariantList arrayOfArchiveLayerItem() const;
    // nullptr and an error when the entry is not such an array. The line width and dash come
    // by stored code from the managers of the owner's general manager, which must have been
    // read before.
    static std::shared_ptr<KRVLayerItem>
    unArchiveLayerItemFromArray(const QVariant& entry,
                                const std::shared_ptr<KRVLayerManager>& manager, QString& error);

    // Scripting (KRVLayerItemScripting.cpp). A layer is listed by its document under "layers".
    // The writes register no undo; each is a change of the document.
    KRVScriptReference objectSpecifier() const override;
    QString containerProperty() const override { return QStringLiteral("layers"); }
    void setScriptingLayerName(const QString& name);
    void setScriptingLayerColor(const pf::Color& color);
    // SXF codes of the layer's dash and line width; 0 without one. A code that no item of the
    // document carries (a dash code outside 1 to 15 and 17 to 32, a line width code outside 1
    // to 9 and 11 to 16) sets -10007 and keeps the layer as it is.
    long scriptingDashCode() const;
    void setScriptingDashCode(long code);
    long scriptingLineWidthCode() const;
    void setScriptingLineWidthCode(long code);
    void setScriptingSnappable(bool on);
    void setScriptingVisible(bool on);
    void setScriptingEditable(bool on);
    // The shapes filed under the layer in every section of the document, the layout sheet
    // included.
    long scriptingCountOfShapes() const;

    QString classNameForCoder() const override;
    QStringList classHierarchyForCoder() const override;
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    static pf::PropertyTableOf<KRVLayerItem>&
    withScriptingProperties(pf::PropertyTableOf<KRVLayerItem>&& table);
    std::shared_ptr<KRVGeneralManager> general() const;
    void setFlag(quint32 flag, bool on);
    void postValueDidChange() const;

    std::weak_ptr<KRVLayerManager> m_manager;
    QString m_name = QStringLiteral("untitled");
    pf::Color m_layerColor = pf::Color::blackColor();
    std::shared_ptr<KRVLineWidthItem> m_lineWidthItem;
    std::shared_ptr<KRVDashItem> m_dashItem;
    quint32 m_gvFlags = snapFlag | visibleFlag | editableFlag;
};
