#pragma once

#include "curves/KRVOutlineOwner.h"
#include "geometry/KRVPoint.h"
#include "platform/Coding.h"
#include "platform/Color.h"
#include "platform/IndexSet.h"
#include "platform/UndoManager.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <span>
#include <type_traits>

class KRVOutlineResources;
class KRVLineWidthItem;
class KRVDashItem;
class KRVShape;
class QObject;

// What the outlines of shapes (point lists, anchor lists) have in common: the owning shape,
// the stroke attributes of the one line, the selection of its points for editing, the
// rule by which edits register their inverse, and the stroke attributes in both stored
// forms.
//
// Ownership. An outline is held by std::shared_ptr; the owning shape (a KRVOutlineOwner)
// is referred to without owning it and must stay reachable while the outline is used.
//
// Undo. An undoable edit registers its inverse with the owner's undo manager, when there
// is one and registration is enabled, before it changes anything; while that manager undoes
// or redoes, a geometry edit ends with the owner's makeRealBounds and didChangeBounds and a
// stroke attribute setter with didChange. A forward edit refreshes nothing: the caller
// does.
class KRVOutline : public pf::Coding, public std::enable_shared_from_this<KRVOutline> {
    PF_KEY_VALUE_CODING
public:
    ~KRVOutline() override;

    // The owning shape. Callers in the shape layer read it as their own class:
    // shape<KRVPolygon>().
    template <class Shape = KRVShape> std::shared_ptr<Shape> shape() const
    {
        return std::dynamic_pointer_cast<Shape>(m_shape.lock());
    }
    std::shared_ptr<KRVOutlineOwner> owner() const { return m_shape.lock(); }
    void setShape(const std::shared_ptr<KRVOutlineOwner>& shape) { m_shape = shape; }
    // The owner's undo manager; nullptr without an owner.
    pf::UndoManager* undoManager() const;

    // Stroke attributes. The setters are undoable and refresh with the owner's didChange;
    // setting the value held (the same item object) does nothing. The line width and dash
    // items are the document's KRVLineWidthItem and KRVDashItem, shared, never copied; this
    // layer keeps them as archivable objects, and the shape layer reads them as their
    // classes: lineWidthItem(), dashItem() (or dashItem<KRVDashPattern>()).
    const std::optional<pf::Color>& strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const std::optional<pf::Color>& color);
    template <class Item = KRVLineWidthItem> std::shared_ptr<Item> lineWidthItem() const
    {
        return std::dynamic_pointer_cast<Item>(m_lineWidthItem);
    }
    template <class Item = KRVLineWidthItem>
    void setLineWidthItem(const std::type_identity_t<std::shared_ptr<Item>>& item)
    {
        setLineWidthItemObject(item);
    }
    template <class Item = KRVDashItem> std::shared_ptr<Item> dashItem() const
    {
        return std::dynamic_pointer_cast<Item>(m_dashItem);
    }
    template <class Item = KRVDashItem>
    void setDashItem(const std::type_identity_t<std::shared_ptr<Item>>& item)
    {
        setDashItemObject(item);
    }
    const std::shared_ptr<pf::Coding>& lineWidthItemObject() const { return m_lineWidthItem; }
    void setLineWidthItemObject(const std::shared_ptr<pf::Coding>& item);
    const std::shared_ptr<pf::Coding>& dashItemObject() const { return m_dashItem; }
    void setDashItemObject(const std::shared_ptr<pf::Coding>& item);
    bool canDrawStroke() const { return m_canDrawStroke; }
    void setCanDrawStroke(bool canDraw);

    // The selection of points for editing: the caller adds and removes indexes directly.
    pf::IndexSet& selectedIndexes() { return m_selectedIndexes; }
    const pf::IndexSet& selectedIndexes() const { return m_selectedIndexes; }
    void clearSelectedIndexes() { m_selectedIndexes.removeAllIndexes(); }

protected:
    KRVOutline();

    // Registers the inverse, a callable taking the outline as Derived&, when the owner's
    // undo manager takes registrations.
    template <class Derived, class Inverse>
    void registerInverse(const Derived& self, Inverse inverse) const
    {
        static_assert(std::is_base_of_v<KRVOutline, Derived>);
        pf::UndoManager* undo = undoManager();
        if (undo && undo->isUndoRegistrationEnabled())
            undo->registerUndo(const_cast<Derived&>(self), std::move(inverse));
    }
    // The owner's makeRealBounds and didChangeBounds, only while its manager undoes or
    // redoes.
    void refreshBoundsWhileUndoing() const;
    // The owner's didChange, only while its manager undoes or redoes.
    void refreshWhileUndoing() const;

    // Gives the copy this outline's stroke attributes (the same colour and item objects)
    // through its setters, with registration paused on this outline's undo manager: a copy
    // made while a shape is built must leave nothing to undo.
    void copyStrokeAttributesTo(KRVOutline& copy) const;

    // One square handle on each point in the current graphics context, in the look the
    // owner's section item gives for the view and the shape: a selected point is filled
    // with the stroke colour, the others with the fill colour, each framed in the stroke
    // colour. Nothing without an owner or a current context.
    void drawEditHandlesAtPoints(std::span<const KRVPoint> points, QObject* view,
                                 const KRVOutlineOwner* shape) const;

    // The general value form's colour position, line width code and dash code (each the
    // not-found marker when absent).
    QVariant strokeColorArchiveValue(const KRVOutlineResources& general) const;
    QVariant lineWidthArchiveValue(const KRVOutlineResources& general) const;
    QVariant dashArchiveValue(const KRVOutlineResources& general) const;
    // Takes the three stored values directly (no undo, no refresh); a value that reads as
    // the not-found marker leaves its attribute as it is. The caller has checked that they
    // are numbers.
    void takeStrokeArchiveValues(const QVariant& color, const QVariant& lineWidth,
                                 const QVariant& dash, const KRVOutlineResources& general);
    void takeCanDrawStroke(bool canDraw) { m_canDrawStroke = canDraw; }

    // The keyed form's "<prefix>strokeColor" (only with a colour), "<prefix>lineWidthCode"
    // and "<prefix>dashCode" (conditional references, only with an item) and
    // "<prefix>canStroke", in this order.
    void encodeStrokeAttributes(pf::KeyedArchiver& coder, const QString& prefix) const;
    // Reads them back: colour and items only where the archive has the key, the stroke
    // switch off when its key is missing. A colour that is no colour or an item of another
    // class fails the decoding with an error that names the outline (what).
    void decodeStrokeAttributes(pf::KeyedUnarchiver& coder, const QString& prefix,
                                const QString& what);
    // The state of a new outline before its keyed form is read: no owner, no colour, no
    // items, an empty selection.
    void resetForDecoding();

private:
    std::optional<pf::Color> m_strokeColor;
    std::shared_ptr<pf::Coding> m_lineWidthItem;
    std::shared_ptr<pf::Coding> m_dashItem;
    bool m_canDrawStroke = true;
    pf::IndexSet m_selectedIndexes;
    std::weak_ptr<KRVOutlineOwner> m_shape;
};
