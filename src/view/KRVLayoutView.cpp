/*
 * Draws the paper with the sections placed on it, and turns mouse presses into shape edits,
 * section drags, tab changes or actions of the current command. A left press goes from
 * mousePressEvent to mouseDown, which acts on the road chosen by mouseDownRoad. Painting starts in
 * drawRect, which takes the sheet either fresh from drawSheetInRect or from the buffer image and
 * then puts the overlays on top. Both paths depend on the graphic view's state for editing and
 * dragging, and both reach the document's sections through the view's section item.
 */
#include "view/KRVLayoutView.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVScrollView.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"
#include "view/KRVTabViewItem.h"

#include <QMouseEvent>

#include <typeinfo>

namespace {

// Compared as text with the current command's commandClassName(), so it has to stay equal to what
// the select command reports.
const QString layoutViewSelectCommandClass = QStringLiteral("KRVSelectCommand");

QRectF layoutViewQRect(NSRect r)
{
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

// Converts a rect from view coordinates to the section's inner coordinates. drawRect needs both
// forms, because some overlays take the inner rect and others the view rect.
KRVRect layoutViewInner(const KRVSectionItem& section, NSRect r)
{
    return section.convertRectToInnerFromDisplay(
        {{r.origin.x, r.origin.y, 0}, {r.size.width, r.size.height}});
}

} // namespace

KRVLayoutView::KRVLayoutView(QWidget* parent) : KRVGraphicView(parent)
{
    createPaperShadow();
    // Any section manager may post; only this view's document's selection is drawn here.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, KRVSelectedSectionsDidChangeNotification, nullptr,
        [this](const pf::Notification& notification) {
            // Looked up when the notification arrives rather than captured at construction, so it
            // belongs to the section the view has at that moment. Without a section the
            // notification is ignored.
            const std::shared_ptr<KRVSectionManager> manager = sectionManager();
            if (manager && notification.object == pf::ObjectId(manager.get()))
                receiveSelectedSectionsDidChange(*manager);
        });
}

KRVLayoutView::~KRVLayoutView()
{
    // The observer's lambda holds a bare this, so it has to be gone before the view is.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

void KRVLayoutView::createPaperShadow()
{
    m_paperShadow.offset = QPointF(20, -20);
    m_paperShadow.blurRadius = 40;
    m_paperShadow.color = QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.75f);
}

// Walks from the view's section to its manager at each call and stores nothing here. Callers have
// to test the result, which is null without a section.
std::shared_ptr<KRVSectionManager> KRVLayoutView::sectionManager() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    return section ? section->manager() : nullptr;
}

void KRVLayoutView::receiveSelectedSectionsDidChange(const KRVSectionManager& manager)
{
    setNeedsDisplayInRect(manager.refreshBounds());
    didChangeCursorRects();
}

// The scale handed to the selection for hit tests and knob drawing: a scale factor of 100 with a
// recipZoom of 0.5 gives 50. A missing section or tab counts as 1.
double KRVLayoutView::layoutReal() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const KRVTabViewItem* tab = tabViewItem();
    return (section ? section->scaleFactor() : 1.0) * (tab ? tab->recipZoom() : 1.0);
}

// The class name is compared instead of the type being cast, so a command derived from the select
// command that reports its own name does not count. No current command gives false.
bool KRVLayoutView::isExactlySelectCommand() const
{
    const std::shared_ptr<KRVCommand> current =
        KRVAppDelegate::sharedAppDelegate().commandManager().currentCommand();
    return current && current->commandClassName() == layoutViewSelectCommandClass;
}

// The tests run in order of precedence and the first match wins, so moving one changes what a
// click does where targets overlap. It only decides; mouseDown carries the road out.
KRVLayoutView::MouseRoad KRVLayoutView::mouseDownRoad(const pf::Event& event) const
{
    // A running edit takes the click before anything else, even before the section is looked up.
    if (editingShape())
        return MouseRoad::ContinueEditing;
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return MouseRoad::None;
    const NSPoint p = convertPointFromWindow(event.locationInWindow);
    // The same point in two systems: shapes are tested with the inner point, knobs and sections
    // with the view point p.
    const KRVPoint inner = section->convertPointToInnerFromDisplay(KRVMakePoint(p.x, p.y));
    const double real = layoutReal();
    const KRVSelectManager* selection = selectManager();
    const std::shared_ptr<KRVSectionManager> sections = sectionManager();
    // Double clicks are settled before the command test, so editing and jumping do not depend on
    // the current command. Selected shapes take precedence: a double click beside them does
    // nothing, even with a section selected. With neither shapes nor a single section selected, it
    // goes on through the single-click tests below.
    if (event.clickCount >= 2) {
        if (selection->isSelectedShapes())
            return selection->isSelectedShapesUnderPoint(inner, real) ? MouseRoad::StartEditing
                                                                      : MouseRoad::None;
        if (sections && sections->hasASelectedSection())
            return MouseRoad::JumpToSection;
    }
    if (!isExactlySelectCommand())
        return MouseRoad::CurrentCommand;
    // Tried before the move test, so a point lying both on a knob and on the shape resizes. Knobs
    // count only with a single selected shape.
    if (selection->isOnlyOneSelectedShapes() && selectedShapeKnobOnMousePoint(p) != 0)
        return MouseRoad::ResizeByKnob;
    if (selection->isSelectedShapesUnderPoint(inner, real))
        return MouseRoad::MoveShapes;
    // Only sections that are already selected can be dragged; a click on an unselected one falls
    // through to the current command.
    if (sections && sections->isSelectedSectionsUnderPoint(p, this))
        return MouseRoad::DragSections;
    return MouseRoad::CurrentCommand;
}

void KRVLayoutView::mouseDown(const pf::Event& event)
{
    const MouseRoad road = mouseDownRoad(event);
    switch (road) {
    case MouseRoad::None:
        break;
    case MouseRoad::JumpToSection:
        jumpToSelectedSection(&event);
        break;
    case MouseRoad::DragSections:
        selectedSectionMoveByMouseDragged(event);
        break;
    case MouseRoad::CurrentCommand:
        // The command gets the view along with the event, as the target it acts on.
        KRVAppDelegate::sharedAppDelegate().commandManager().actionCurrentCommandWithEvent(&event,
                                                                                           this);
        break;
    // The shape roads are the graphic view's own handlers, so that the layout sheet's shapes
    // move, resize and edit as on any sheet, with the same undo steps. The sheet's modifier
    // roads are not taken here: a Shift double click edits as a plain one, and an Option click
    // that does not move leaves the selection as it was.
    case MouseRoad::ContinueEditing:
        // When the edit does not take the click, the edit ends and the click is used up; it does
        // not go on to select or drag.
        if (!continueEditingWithEvent(event))
            endEditing();
        break;
    case MouseRoad::StartEditing:
        startEditingWithEvent(event);
        break;
    case MouseRoad::ResizeByKnob:
        // The road carries no knob number, so the knob is looked up again from the same event
        // location that mouseDownRoad tested.
        selectedShapesResizeBymouseDragged(
            event, selectedShapeKnobOnMousePoint(convertPointFromWindow(event.locationInWindow)));
        break;
    case MouseRoad::MoveShapes:
        selectedShapesMoveBymouseDragged(event);
        break;
    }
}

void KRVLayoutView::mousePressEvent(QMouseEvent* event)
{
    // Only left presses take the roads. Other buttons, and events that cannot be converted, go on
    // to the base class.
    if (const std::optional<pf::Event> converted = pf::EventPump::eventFromQEvent(*event, this)) {
        if (converted->type == pf::EventType::LeftMouseDown) {
            event->accept();
            mouseDown(*converted);
            return;
        }
    }
    KRVGraphicView::mousePressEvent(event);
}

void KRVLayoutView::jumpToSelectedSection(const pf::Event*)
{
    const std::shared_ptr<KRVSectionManager> sections = sectionManager();
    if (!sections || !sections->hasASelectedSection())
        return;
    // front() relies on the check above, which returns early unless a section is selected.
    const std::shared_ptr<KRVSectionItem>& chosen = sections->selectedSections().front();
    KRVDrawWindowController* window = windowController();
    if (chosen && window)
        window->sectionTabView().selectTabViewItem(chosen->tabViewItem());
}

// Runs its own event loop and returns only when the button is released or no further event comes.
// Each event moves the sections by the distance since the previous one, so pointer positions 10,
// 14 and 20 give steps of 4 and 6, together 10.
void KRVLayoutView::selectedSectionMoveByMouseDragged(const pf::Event& event)
{
    const std::shared_ptr<KRVSectionManager> sections = sectionManager();
    const std::shared_ptr<KRVSectionItem> layout = sectionItem();
    if (!sections || !layout || !sections->isSelectedSections())
        return;
    // A copy: moving may not change which sections are selected, but the list is not ours.
    const std::vector<std::shared_ptr<KRVSectionItem>> moved = sections->selectedSections();
    // Taken before the first move, because the area the sections leave has to be redrawn too.
    const NSRect before = KRVGeneralManager::drawingBoundsForShapes(moved);
    NSPoint previous = convertPointFromWindow(event.locationInWindow);
    // FlagsChanged is in the mask so that modifier changes are taken from the queue here; the loop
    // then drops them.
    const pf::EventMask mask = pf::eventMask(pf::EventType::LeftMouseUp) |
                               pf::eventMask(pf::EventType::LeftMouseDragged) |
                               pf::eventMask(pf::EventType::FlagsChanged);
    for (;;) {
        const std::optional<pf::Event> next = pf::EventPump::shared().nextEventMatchingMask(mask);
        if (!next)
            break;
        if (next->type != pf::EventType::LeftMouseDragged &&
            next->type != pf::EventType::LeftMouseUp)
            continue;
        const NSPoint current = convertPointFromWindow(next->locationInWindow);
        // Both ends are converted before subtracting, so the step is in the layout's inner units
        // whatever the zoom.
        const KRVPoint from =
            layout->convertPointToInnerFromDisplay(KRVMakePoint(previous.x, previous.y));
        const KRVPoint to =
            layout->convertPointToInnerFromDisplay(KRVMakePoint(current.x, current.y));
        const KRVSize step = KRVSizeFromPoints(from, to);
        for (const std::shared_ptr<KRVSectionItem>& section : moved)
            if (section)
                section->moveBySize({step.width, step.height});
        previous = current;
        // Tested after the move, so the stretch up to the release point is still applied.
        if (next->type == pf::EventType::LeftMouseUp)
            break;
    }
    const NSRect after = KRVGeneralManager::drawingBoundsForShapes(moved);
    setNeedsDisplayInRect(KRVUnionOfDisplayRects(before, after));
}

std::shared_ptr<KRVSectionItem> KRVLayoutView::selectSectionByPoint(NSPoint point,
                                                                    const pf::Event*) const
{
    const std::shared_ptr<KRVSectionManager> sections = sectionManager();
    if (!sections)
        return nullptr;
    // The order of items() decides where sections overlap: the first hit wins. The typeid test
    // skips only items whose class is exactly KRVLayoutSectionItem, not classes derived from it.
    for (const std::shared_ptr<KRVSectionItem>& section : sections->items()) {
        if (!section || typeid(*section) == typeid(KRVLayoutSectionItem))
            continue;
        if (section->sectionItemIsUnderPoint(point, this))
            return section;
    }
    return nullptr;
}

void KRVLayoutView::moveSelectedSectionBySize(KRVSize size)
{
    const std::shared_ptr<KRVSectionManager> sections = sectionManager();
    if (!sections)
        return;
    // Copied for the same reason as in the drag above: the loop must not depend on the manager's
    // own list while sections move.
    const std::vector<std::shared_ptr<KRVSectionItem>> moved = sections->selectedSections();
    for (const std::shared_ptr<KRVSectionItem>& section : moved)
        if (section)
            section->moveBySize({size.width, size.height});
}

void KRVLayoutView::drawRect(NSRect rect)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!context || !section)
        return;
    const KRVRect innerRect = layoutViewInner(*section, rect);
    // The buffer image stands in for the sheet only during a drag, once an image exists and no
    // full draw was asked for through ignoreDragging. Otherwise the sheet is drawn anew.
    if (!isDragging() || ignoreDragging() || bufferImage().isNull()) {
        drawSheetInRect(rect);
    } else {
        context->setShouldAntialias(true);
        fillAroundPaper(*context, rect);
        // The image is placed over the whole visible rect, not the dirty rect, so it keeps its
        // scale and position on a partial redraw.
        context->drawImage(bufferImage(), layoutViewQRect(visibleRect()));
    }
    drawLayoutOverlays(*context, rect, innerRect);
    // Comes after the overlays, since they read the flag to leave the moving picture out. Clearing
    // it lets the next draws of the drag use the image made here.
    if (ignoreDragging()) {
        setIgnoreDragging(false);
        setBufferImage(createBufferImage());
    }
}

void KRVLayoutView::fillAroundPaper(pf::GraphicsContext& context, NSRect rect) const
{
    // Off the paper the view shows the scroll view's background, as the sheets' clip does.
    const std::optional<pf::Color> around =
        scrollView() ? scrollView()->backgroundColor() : std::nullopt;
    context.painter().fillRect(layoutViewQRect(rect),
                               around ? around->toQColor() : QColor(Qt::lightGray));
}

void KRVLayoutView::drawSheetInRect(NSRect rect)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!context || !section)
        return;
    const std::shared_ptr<KRVGeneralManager> general = section->generalManager();
    const std::shared_ptr<KRVFormItem> form = general ? general->formItem() : nullptr;
    // Without a form the paper is an empty rect: no shadow is drawn and the method returns after
    // filling the surroundings.
    const NSRect paper = form ? form->paperRectInDisplay() : NSRect();
    context->setShouldAntialias(true);
    fillAroundPaper(*context, rect);
    const NSRect onPaper = KRVIntersectionOfDisplayRects(rect, paper);
    // The shadow is needed only when part of the rect lies off the paper; a redraw wholly inside
    // the paper skips it.
    if (!KRVDisplayRectContainsRect(paper, rect) && !KRVDisplayRectIsEmpty(paper)) {
        // Only the shadow of this fill stays in sight: the paper is painted over it next.
        context->saveGraphicsState();
        // Keeps the fill and its blurred shadow inside the rect being redrawn. The restore below
        // drops both clip and shadow, so the form and shapes are drawn without them.
        context->painter().setClipRect(layoutViewQRect(rect), Qt::IntersectClip);
        context->setShadow(m_paperShadow);
        QPainterPath sheet;
        sheet.addRect(layoutViewQRect(paper));
        context->fillPath(sheet, QBrush(Qt::white));
        context->restoreGraphicsState();
    }
    if (KRVDisplayRectIsEmpty(onPaper))
        return;
    context->painter().fillRect(layoutViewQRect(onPaper), Qt::white);
    if (form)
        form->drawFormRectInRect(onPaper, this);
    // Order sets what covers what: white paper, form, placed sections, then the sheet's own shapes
    // on top.
    if (const auto* layout = dynamic_cast<const KRVLayoutSectionItem*>(section.get()))
        layout->drawSectionInRect(onPaper, this);
    section->drawShapesInRect(onPaper, this);
}

void KRVLayoutView::drawLayoutOverlays(pf::GraphicsContext& context, NSRect rect, KRVRect innerRect)
{
    drawCreatingShapesInRect(innerRect);
    // A full draw in the dragging state leaves the moving picture out: it is drawn over the
    // buffer image taken after it.
    if (!ignoreDragging())
        drawDraggingShapesImageInRect(rect);
    drawEditingShapeInRect(innerRect);
    // Knobs of shapes and sections are left out while the selection is moving.
    if (!isMoving()) {
        selectManager()->drawNobOfSelectedShapesInRect(innerRect, layoutReal());
        if (const std::shared_ptr<KRVSectionManager> sections = sectionManager())
            sections->drawNobOfSelectedSectionsInRect(rect);
    }
    if (const std::optional<pf::BezierPath>& path = highlightPath()) {
        const std::optional<pf::Color> stored =
            pf::UserDefaults::standardUserDefaults().colorForKey(QStringLiteral("highlightColor"));
        const QColor color = stored ? stored->toQColor() : QColor(Qt::red);
        const KRVDrawWindowController* window = windowController();
        pf::Shadow glow;
        glow.color = color;
        // The blur is 3 when the window antialiases, and 2 when it does not or there is no window.
        glow.blurRadius = window && window->shouldAntialias() ? 3 : 2;
        context.setShadow(glow);
        QPen pen(color, path->lineWidth());
        context.strokePath(path->toQPainterPath(), pen);
        // The second stroke lays another glow over the first, which makes the halo denser.
        context.strokePath(path->toQPainterPath(), pen);
    }
    drawRubberBandInRect(context, rect);
    snapMark()->drawRect(context, rect, *this);
}
