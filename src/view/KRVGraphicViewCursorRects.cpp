/*
 * Shows the resize cursor over the rectangles that a single selected shape supplies while the
 * select command is current. resetCursorRects rebuilds the rectangles, updateCursorAtPoint tests a
 * point against them and showCursor applies the outcome. m_inCursorRect remembers the last answer,
 * so a move that does not change it sets no cursor.
 */
#include "view/KRVGraphicView.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/CursorStack.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShape.h"
#include "view/KRVCursor.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QCursor>

#include <algorithm>

namespace {

// Three screen points in full-size millimetres (25.4 / 72 a point).
constexpr double cursorRectKnobPoints = 3;
constexpr double cursorRectPointInMillimetres = 0.35277777777778;

} // namespace

void KRVGraphicView::resetCursorRects()
{
    KRVCommandManager& commands = KRVAppDelegate::sharedAppDelegate().commandManager();
    const std::shared_ptr<KRVCommand> select = commands.commandFromName(QStringLiteral("select"));
    const std::shared_ptr<KRVCommand> current = commands.currentCommand();
    if (!select || current != select || m_editingShape ||
        !m_selectManager->isOnlyOneSelectedShapes()) {
        discardCursorRects();
        return;
    }
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    // Reciprocal zoom times section scale turns a fixed screen distance into section units: at a
    // reciprocal zoom of 0.5 and a scale of 50 the tolerance is 0.5 * 50 * 3 * 0.3528, about 26.5.
    const double tolerance = (m_tabViewItem ? m_tabViewItem->recipZoom() : 1.0) *
                             (section ? section->scaleFactor() : 1.0) * cursorRectKnobPoints *
                             cursorRectPointInMillimetres;
    // addCursorRects appends, so the rectangles of the former selection must go first.
    discardCursorRects();
    if (const std::shared_ptr<KRVShape> shape = m_selectManager->selectedFirstShape())
        addCursorRects(shape->addCursorRectWithReal(tolerance));
}

void KRVGraphicView::addCursorRects(const QList<NSRect>& rects)
{
    m_cursorRects.append(rects);
}

void KRVGraphicView::discardCursorRects()
{
    m_cursorRects.clear();
}

void KRVGraphicView::didChangeCursorRects()
{
    resetCursorRects();
    // The rectangles may have changed under a still mouse, so its position is tested at once; with
    // the mouse elsewhere the remembered answer goes back to outside.
    if (underMouse())
        updateCursorAtPoint(convertPointFromWindow(window()->mapFromGlobal(QCursor::pos())));
    else
        m_inCursorRect = false;
}

void KRVGraphicView::updateCursorAtPoint(NSPoint point)
{
    const bool inside = std::any_of(m_cursorRects.begin(), m_cursorRects.end(),
                                    [point](NSRect r) { return KRVNSPointInNSRect(point, r); });
    if (inside == m_inCursorRect)
        return;
    m_inCursorRect = inside;
    if (inside) {
        showCursor(KRVCursor::resizeCursor());
        return;
    }
    std::optional<QCursor> document;
    if (const KRVDrawWindowController* window = windowController())
        document = window->sectionTabView().documentCursor();
    showCursor(document);
}

void KRVGraphicView::showCursor(const std::optional<QCursor>& cursor)
{
    if (cursor)
        setCursor(*cursor);
    else
        unsetCursor();
    // The tool's cursor sits on the application's cursor stack, over every widget's own.
    if (cursor && pf::CursorStack::depth() > 0)
        pf::CursorStack::set(*cursor);
}
