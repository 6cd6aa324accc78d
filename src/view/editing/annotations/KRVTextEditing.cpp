#include "annotations/KRVText.h"

#include "platform/EventPump.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVSectionItem.h"
#include "ui/palettes/KRVEditPaletteController.h"
#include "view/KRVClipView.h"
#include "view/KRVFlippedView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"
#include "view/editing/annotations/KRVTextView.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// Display points kept free beyond the largest size of a text area.
constexpr double textAreaMaxSizeMargin = 36;

KRVGraphicView* textEditingGraphicView(const KRVFlippedView* holder)
{
    return holder ? qobject_cast<KRVGraphicView*>(holder->parentWidget()) : nullptr;
}

// The editor is a widget the sheet's turn does not turn: it takes the text container's own
// size in display points, where the container's origin lies, so that it breaks the lines as
// the drawing does.
NSRect textEditingFrame(const KRVSectionItem& section, KRVRect container)
{
    return {section.convertPointToDisplayFromInner(container.origin),
            section.convertSizeToDisplayFromInner(container.size)};
}

} // namespace

KRVFlippedView* KRVText::flippedView() const
{
    return m_flippedView;
}

KRVTextView* KRVText::textView() const
{
    return m_flippedView ? qobject_cast<KRVTextView*>(m_flippedView->documentView()) : nullptr;
}

KRVFlippedView* KRVText::editingViewWithFrame(NSRect frame, double zoom)
{
    auto* holder = new KRVFlippedView(frame);
    // One display point, a point of the text's layout, is zoom pixels.
    auto* editor = new KRVTextView(std::static_pointer_cast<KRVText>(sharedShape()), zoom);
    editor->setFlippedView(holder);
    holder->setDocumentView(editor);
    editor->selectAll();
    m_flippedView = holder;
    return holder;
}

void KRVText::deleteEditingView()
{
    if (m_flippedView)
        m_flippedView->deleteLater();
}

// An open editor shows the storage: a change it did not make itself (an undo) reaches it.
void KRVText::reloadEditorFromStorage()
{
    if (KRVTextView* editor = textView(); editor && !editor->isApplyingEdit())
        editor->reloadFromStorage();
}

// Text written out (a record, a copy, an archive) ends the typing in progress, so that what
// was written is one undo step away, never in the middle of one.
void KRVText::endTypingBatch() const
{
    if (KRVTextView* editor = textView())
        editor->breakUndoCoalescing();
}

void KRVText::releaseEditingView()
{
    if (KRVTextView* editor = textView())
        editor->detachFromTextArea();
    m_flippedView = nullptr;
}

void KRVText::startEditingWithEvent(const pf::Event* event, KRVGraphicView& view)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return;
    setShapeCondition(KRVShapeConditionEditing);
    view.setEditingShape(sharedShape());
    KRVFlippedView* holder =
        editingViewWithFrame(textEditingFrame(*section, textContainerRect()), view.zoomFactor());
    holder->setParent(&view);
    holder->show();
    showRulerWithView(view);
    view.scrollForUsesInspectorBar(true);
    if (isVertical())
        view.scrollForVerticalRuler(true);
    KRVTextView* editor = textView();
    editor->setFocus();
    if (event) {
        // The click that started the editing ends in the text, as its mouse-up.
        const QPointF local = editor->viewport()->mapFrom(view.window(), event->locationInWindow);
        QMouseEvent up(QEvent::MouseButtonRelease, local, editor->viewport()->mapToGlobal(local),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->viewport(), &up);
    }
    didChange();
}

void KRVText::startEditingSelectionWithEvent(const pf::Event*, KRVGraphicView&) {}

void KRVText::startEditingWithEventWithModifierFlags(const pf::Event* event, KRVGraphicView& view)
{
    if (!event)
        return;
    const KRVSelectManager* selection = view.selectManager();
    if (!selection || !selection->selectedShapes())
        return;
    if (!(event->modifierFlags & pf::CommandKeyMask)) {
        // Shift: the frame's palette, on this area alone or on the first of several.
        if (!(event->modifierFlags & pf::ShiftKeyMask))
            return;
        if (selection->selectedShapes()->size() > 1) {
            KRVEditPaletteController::startEditingSelection(view);
        } else {
            view.setEditingShape(sharedShape());
            KRVEditPaletteController::startEditingShape(sharedShape(), view);
        }
        return;
    }
    for (const std::shared_ptr<KRVShape>& shape : *selection->selectedShapes()) {
        if (auto* text = dynamic_cast<KRVText*>(shape.get())) {
            text->makeNaturalRectangle();
            text->makeRealBounds();
            text->didChangeBounds();
        }
    }
}

void KRVText::endEditingInView(KRVGraphicView& view)
{
    if (view.editingShape().get() == this) {
        if (KRVTextView* editor = textView()) {
            editor->setIncrementalSearchingEnabled(false);
            editor->hideFindBar();
        }
        if (KRVScrollView* scroll = view.scrollView())
            scroll->setRulersVisible(false);
        view.scrollForUsesInspectorBar(false);
        if (isVertical())
            view.scrollForVerticalRuler(false);
        if (m_flippedView) {
            m_flippedView->hide();
            m_flippedView->deleteLater();
        }
        view.setFocus();
        releaseEditingView();
    }
    KRVRectangle::endEditingInView(view);
}

void KRVText::refreshTextView()
{
    KRVTextView* old = textView();
    KRVGraphicView* view = textEditingGraphicView(m_flippedView);
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!old || !view || !section)
        return;
    view->setIgnoreDragging(true);
    const QTextCursor kept = old->textCursor();
    const int anchor = kept.anchor();
    const int position = kept.position();
    KRVFlippedView* previous = m_flippedView;
    releaseEditingView();
    previous->hide();
    // The old editor may be the one whose menu asked for the change.
    previous->deleteLater();

    KRVFlippedView* holder =
        editingViewWithFrame(textEditingFrame(*section, textContainerRect()), view->zoomFactor());
    KRVTextView* editor = textView();
    QTextCursor cursor(editor->document());
    const int end = editor->document()->characterCount() - 1;
    cursor.setPosition(std::min(anchor, end));
    cursor.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    holder->setParent(view);
    holder->show();
    showRulerWithView(*view);
    editor->setFocus();
}

void KRVText::showRulerWithView(KRVGraphicView& view) const
{
    KRVScrollView* scroll = view.scrollView();
    if (!scroll)
        return;
    scroll->setHasVerticalRuler(isVertical());
    scroll->setHasHorizontalRuler(true);
    scroll->setRulersVisible(true);
}

void KRVText::textDidChange()
{
    if (!m_flippedView)
        return;
    const double k = KRVMillimetresPerPoint;
    const double s = scaleFactor();
    const NSSize frame = m_flippedView->frame().size;
    const KRVSize natural = naturalSize();
    if (!isVertical() && natural.height > frame.height * k * s) {
        setRectangle(naturalRectangleFromTextSize(natural));
        m_flippedView->setNewFrameSize({frame.width, natural.height / k / s});
    } else if (isVertical() && natural.width > frame.width * k * s) {
        setRectangle(naturalRectangleFromTextSize(natural));
        m_flippedView->setNewFrameSize({natural.width / k / s, frame.height});
    }
}

// Every section's graphic view is the document view of its scroll view, a square of
// KRVClipView::documentSide points whatever the zoom.
NSSize KRVText::maxSize() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section || !section->graphicView())
        return {};
    const NSRect r = bounds();
    return {KRVClipView::documentSide - r.origin.x - textAreaMaxSizeMargin,
            KRVClipView::documentSide - r.origin.y - textAreaMaxSizeMargin};
}
