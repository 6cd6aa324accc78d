#pragma once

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

class KRVDashItem;
class KRVDrawingView;
class KRVGeneralManager;
class KRVLineWidthItem;
class KRVShape;

// What the outlines of shapes (point lists, anchor lists) have in common: the owning shape,
// the stroke attributes of the one line, the selection of its points for editing, the
// rule by which edits register their inverse, and the stroke attributes in both stored
// forms.
//
// Ownership. An outline is held by std::shared_ptr; the owning shape is referred to without
// owning it and must stay reachable while the outline is used. The document (undo manager,
// section, general manager) is reached through the shape.
//
// Undo. An undoable edit registers its inverse with the shape's undo manager, when there is
// one and registration is enabled, before it changes anything; while that manager undoes or
// redoes, a geometry edit ends with the shape's makeRealBounds and didChangeBounds and a
// stroke attribute setter with didChange. A forward edit refreshes nothing: the caller
// does. The shape drops its outlines' cached paths (their clearCacheValue) when it measures
// itself.
class KRVOutline : public pf::Coding, public std::enable_shared_from_this<KRVOutline> {
    PF_KEY_VALUE_CODING
public:
    ~KRVOutline() override;

    // The owning shape; nullptr without one.
    std::shared_ptr<KRVShape> shape() const { return m_shape.lock(); }
    void setShape(const std::shared_ptr<KRVShape>& shape) { m_shape = shape; }
    // The shape's undo manager; nullptr without a shape or outside a document.
    pf::UndoManager* undoManager() const;

    // Stroke attributes. The setters are undoable and refresh with the shape's didChange;
    // setting the value held (the same item object) does nothing. The line width and dash
    // items are the document's, shared, never copied.
    const std::optional<pf::Color>& strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const std::optional<pf::Color>& color);
    const std::shared_ptr<KRVLineWidthItem>& lineWidthItem() const { return m_lineWidthItem; }
    void setLineWidthItem(const std::shared_ptr<KRVLineWidthItem>& item);
    const std::shared_ptr<KRVDashItem>& dashItem() const { return m_dashItem; }
    void setDashItem(const std::shared_ptr<KRVDashItem>& item);
    bool canDrawStroke() const { return m_canDrawStroke; }
    void setCanDrawStroke(bool canDraw);

    // The selection of points for editing: the caller adds and removes indexes directly.
    pf::IndexSet& selectedIndexes() { return m_selectedIndexes; }
    const pf::IndexSet& selectedIndexes() const { return m_selectedIndexes; }
    void clearSelectedIndexes() { m_selectedIndexes.removeAllIndexes(); }

protected:
    KRVOutline();

    // Registers the inverse, a callable taking the outline as Derived&, when the shape's
    // undo manager takes registrations.
    template <class Derived, class Inverse>
    void registerInverse(const Derived& self, Inverse inverse) const
    {
        static_assert(std::is_base_of_v<KRVOutline, Derived>);
        pf::UndoManager* undo = undoManager();
        if (undo && undo->isUndoRegistrationEnabled())
            undo->registerUndo(const_cast<Derived&>(self), std::move(inverse));
    }
    // The shape's makeRealBounds and didChangeBounds, only while its manager undoes or
    // redoes.
    void refreshBoundsWhileUndoing() const;
    // The shape's didChange, only while its manager undoes or redoes.
    void refreshWhileUndoing() const;

    // Gives the copy this outline's stroke attributes (the same colour and item objects)
    // through its setters, with registration paused on this outline's undo manager: a copy
    // made while a shape is built must leave nothing to undo.
    void copyStrokeAttributesTo(KRVOutline& copy) const;

    // One square handle on each point in the current graphics context, in the look the
    // owning shape's section item gives for the view and the shape: a selected point is
    // filled with the stroke colour, the others with the fill colour, each framed in the
    // stroke colour. Nothing without a shape in a section or a current context.
    void drawEditHandlesAtPoints(std::span<const KRVPoint> points, const KRVDrawingView* view,
                                 const KRVShape* shape) const;

    // The general value form's colour position in the general manager's colour list (an
    // unsigned 16-bit number, 65535 for a colour the list does not hold), the line width and
    // dash codes (signed 8-bit numbers), each the not-found marker when absent.
    QVariant strokeColorArchiveValue(const KRVGeneralManager& general) const;
    QVariant lineWidthArchiveValue() const;
    QVariant dashArchiveValue() const;
    // Takes the three stored values directly (no undo, no refresh): the colour by the low
    // 16 bits, the items by the low 8 bits taken as a signed code, through the general
    // manager's lists; a value that reads as the not-found marker leaves its attribute as it
    // is. The caller has checked that they are integers.
    void takeStrokeArchiveValues(const QVariant& color, const QVariant& lineWidth,
                                 const QVariant& dash, const KRVGeneralManager& general);
    void takeCanDrawStroke(bool canDraw) { m_canDrawStroke = canDraw; }

    // The keyed form's "<prefix>strokeColor" (only with a colour), "<prefix>lineWidthCode"
    // and "<prefix>dashCode" (conditional references, only with an item) and
    // "<prefix>canStroke", in this order.
    void encodeStrokeAttributes(pf::KeyedArchiver& coder, const QString& prefix) const;
    // Reads them back: colour and items only where the archive has the key. The stroke
    // switch is always written: the reader of the list needs its key (canStrokeKey). A colour that
    // is no colour fails the decoding with an error that names the outline (what); an item of
    // another class, with one that names the key and the class wanted.
    void decodeStrokeAttributes(pf::KeyedUnarchiver& coder, const QString& prefix,
                                const QString& what);
    static QString canStrokeKey(const QString& prefix);
    // The state of a new outline before its keyed form is read: no shape, no colour, no
    // items, an empty selection.
    void resetForDecoding();

private:
    std::optional<pf::Color> m_strokeColor;
    std::shared_ptr<KRVLineWidthItem> m_lineWidthItem;
    std::shared_ptr<KRVDashItem> m_dashItem;
    bool m_canDrawStroke = true;
    pf::IndexSet m_selectedIndexes;
    std::weak_ptr<KRVShape> m_shape;
};
