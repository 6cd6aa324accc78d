/*
 * Connects a section's sheet with the widget that shows it. The tab item supplies the section, the
 * zoom and the redraw requests, and the scroll view's clip view maps display coordinates to
 * viewport pixels and back. Changed rects are gathered as pixels in m_sheetDirty and passed to
 * Qt's update(). Until a scroll view is set there is no clip view, and fitting, zooming and
 * redrawing a single rect do nothing. Touch events and the gesture calls share one flag that tells
 * whether a gesture is running.
 */
#include "view/KRVGraphicView.h"

#include "view/KRVClipView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVModuleMan.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"
#include "view/KRVTabViewItem.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/EventPump.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShape.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTouchEvent>

#include <array>
#include <cmath>
#include <typeinfo>

namespace {

// Two absent paths are the same, an absent and a present one are not. Comparing the element counts
// first also keeps the index valid for both paths in the loop.
bool graphicViewSamePath(const std::optional<pf::BezierPath>& a,
                         const std::optional<pf::BezierPath>& b)
{
    if (!a || !b)
        return !a && !b;
    if (a->elementCount() != b->elementCount() || a->lineWidth() != b->lineWidth())
        return false;
    std::array<QPointF, 3> pa, pb;
    for (long i = 0; i < a->elementCount(); ++i) {
        // An element may fill fewer than three points; the cleared slots then compare equal.
        pa.fill({});
        pb.fill({});
        if (a->elementAtIndex(i, pa) != b->elementAtIndex(i, pb) || pa != pb)
            return false;
    }
    return true;
}

NSRect graphicViewBounds(const pf::BezierPath& path)
{
    const QRectF bounds = path.bounds();
    return {{bounds.x(), bounds.y()}, {bounds.width(), bounds.height()}};
}

} // namespace

KRVGraphicView::KRVGraphicView(QWidget* parent)
    : QWidget(parent), m_snapMark(std::make_unique<KRVSnapMark>(this)),
      m_selectManager(std::make_unique<KRVSelectManager>(this))
{
    m_highlightShadow.blurRadius = 6.0;
    setAcceptDrops(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt no longer clears the background before a paint, so painting has to cover every pixel of
    // the region asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button reach the view for its cursor rects; the tools hear of them only
    // while the window takes them.
    setMouseTracking(true);

    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    for (const QString& name :
         {QStringLiteral("currentCommandDidChange"), KRVResizeBoundsDidChangeNotification,
          QStringLiteral("selectedShapeMoveingDidChange")})
        center.addObserver(this, name, nullptr, [this](const auto&) { didChangeCursorRects(); });

    // The magnify and settle timers fire once for each start, while the rubber band timer repeats
    // until it is stopped.
    m_liveMagnifyEnd.setSingleShot(true);
    m_liveMagnifyEnd.setInterval(liveMagnifyEndDelayMs);
    connect(&m_liveMagnifyEnd, &QTimer::timeout, this, &KRVGraphicView::doEndLiveMagnify);
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &KRVGraphicView::renderSettledSheet);
    connect(&m_rubberBandTimer, &QTimer::timeout, this,
            &KRVGraphicView::requestDrawingRubberBandRect);
}

KRVGraphicView::~KRVGraphicView()
{
    // The window may delete the scroll view before the tab that built it.
    if (m_tabViewItem && m_tabViewItem->graphicView() == this)
        m_tabViewItem->setGraphicView(nullptr);
    // The observers' lambdas hold this view, so they must be gone before it is.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<KRVSectionItem> KRVGraphicView::sectionItem() const
{
    return m_tabViewItem ? m_tabViewItem->sectionItem() : nullptr;
}

double KRVGraphicView::zoomFactor() const
{
    return m_tabViewItem ? m_tabViewItem->zoomFactor() : 1.0;
}

void KRVGraphicView::setTabViewItem(KRVTabViewItem* item)
{
    // The former tab is cut off first, or its changes would go on redrawing a view that now shows
    // another tab. A null item just detaches the view.
    disconnect(m_tabRedraws);
    disconnect(m_tabBackground);
    m_tabViewItem = item;
    if (item) {
        m_tabRedraws = connect(item, &KRVTabViewItem::needsDisplayInRect, this,
                               [this](NSRect rect) { setNeedsDisplayInRect(rect); });
        m_tabBackground = connect(item, &KRVTabViewItem::backgroundColorDidChange, this,
                                  [this] { setNeedsDisplay(); });
    }
}

KRVScrollView* KRVGraphicView::scrollView() const
{
    return m_scrollView;
}

void KRVGraphicView::setScrollView(KRVScrollView* scrollView)
{
    m_scrollView = scrollView;
}

KRVClipView* KRVGraphicView::clipView() const
{
    return m_scrollView ? &m_scrollView->clipView() : nullptr;
}

NSRect KRVGraphicView::visibleRect() const
{
    const KRVClipView* clip = clipView();
    return clip ? clip->documentVisibleRect() : NSRect();
}

NSPoint KRVGraphicView::convertPointFromWindow(QPointF windowPoint) const
{
    const QPointF pixel = mapFrom(window(), windowPoint);
    const KRVClipView* clip = clipView();
    // Widget pixels count down from the top and display coordinates up from the bottom: without a
    // clip view, pixel y 30 in a view 100 high becomes 70.
    return clip ? clip->viewPointFromViewport(pixel) : NSPoint{pixel.x(), height() - pixel.y()};
}

void KRVGraphicView::setNeedsDisplayInRect(NSRect rect)
{
    const KRVClipView* clip = clipView();
    // Written as "not greater than zero", the test turns away NaN sizes as well as empty and
    // negative ones.
    if (!clip || !(rect.size.width > 0) || !(rect.size.height > 0))
        return;
    // Cut to the viewport before rounding: at a high zoom the rect's pixels overflow an int.
    const QRectF pixels = clip->viewportRectFromView(rect).intersected(QRectF(this->rect()));
    if (pixels.isEmpty())
        return;
    // The sheet first follows a scroll that came before, so that the rect marks its pixels.
    syncSheet();
    // The region grows with each call, so several changes before the next paint are all kept.
    m_sheetDirty += pixels.toAlignedRect();
    update(pixels.toAlignedRect());
}

void KRVGraphicView::setNeedsDisplay()
{
    m_sheetDirty = QRegion(rect());
    update();
}

QStringList KRVGraphicView::dragTypes()
{
    QStringList types{QStringLiteral("application/x-color"), KRVGradient::dragType(),
                      QStringLiteral("text/uri-list")};
    for (const QByteArray& type : QImageReader::supportedMimeTypes())
        types.append(QString::fromLatin1(type));
    return types;
}

bool KRVGraphicView::hasDiffAboutClassInShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    if (shapes.empty() || !shapes.front())
        return false;
    // The exact classes are compared, so a subclass differs from its base. An empty list or a null
    // first shape gives false, while a null further on counts as a difference.
    const std::type_info& first = typeid(*shapes.front());
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        if (!shape || typeid(*shape) != first)
            return true;
    return false;
}

void KRVGraphicView::setCreatingShapes(
    const std::optional<std::vector<std::shared_ptr<KRVShape>>>& shapes)
{
    // Clearing when no shapes were being created leaves the dragging state alone. An empty list
    // still counts as set and turns dragging on.
    if (shapes) {
        m_creatingShapes = shapes;
        setIsDragging(true);
    } else if (m_creatingShapes) {
        // The marks and bounds are worked out from the old shapes, so this has to come before the
        // reset.
        m_snapMark->eraseSnapMarkIfNeededWithShapes(*m_creatingShapes);
        // A figure dropped unfinished (Escape) leaves no trace; one that was added is redrawn
        // as a shape of its section anyway.
        for (const std::shared_ptr<KRVShape>& shape : *m_creatingShapes)
            if (shape)
                setNeedsDisplayInRect(shape->drawingBounds());
        m_creatingShapes.reset();
        setIsDragging(false);
    }
}

void KRVGraphicView::setHighlightPath(const std::optional<pf::BezierPath>& path)
{
    const double zoom = zoomFactor();
    if (graphicViewSamePath(path, m_highlightPath))
        return;
    // The rect takes in both the old outline and the new one, so that the old is wiped in the same
    // redraw. At least one of them exists here, as two absent paths have already returned.
    NSRect rect;
    if (m_highlightPath) {
        rect = graphicViewBounds(*m_highlightPath);
        if (path && !(graphicViewBounds(*path) == rect))
            rect = KRVUnionOfNSRects(graphicViewBounds(*path), rect);
    } else if (path) {
        rect = graphicViewBounds(*path);
    }
    m_highlightPath = path;
    // The margin is in display units and shrinks as the zoom grows: 2.5 at zoom 2, 7 at zoom 0.5.
    // The negative inset below widens the rect by it.
    const double margin = 3 / zoom + 1;
    setNeedsDisplayInRect(KRVInsetDisplayRect(rect, -margin, -margin));
    // The redraw comes later and draws the section itself: no dragging picture is left
    // (taking one here would draw the whole viewport at every move of the pointer).
    setIsDragging(false);
}

void KRVGraphicView::beginGestureWithEvent(const pf::Event&)
{
    m_beginGesture = true;
}

void KRVGraphicView::endGestureWithEvent(const pf::Event&)
{
    m_beginGesture = false;
}

bool KRVGraphicView::vsibleRectFitToRect(NSRect rect)
{
    KRVClipView* clip = clipView();
    if (!clip || !m_tabViewItem)
        return false;
    const double scale = KRVFitScaleOfRect(visibleRect(), rect);
    // A scale that is not a finite positive number leaves the zoom and the scroll position
    // untouched.
    if (!std::isfinite(scale) || !(scale > 0))
        return false;
    m_tabViewItem->setZoomFactor(scale);
    // Read again after zooming, because the visible size has changed. A rect 200 wide at x 100 in
    // a visible width of 400 puts the origin at 0, with 100 free on either side.
    const NSRect v = visibleRect();
    clip->setBoundsOrigin({rect.origin.x - (v.size.width - rect.size.width) / 2,
                           rect.origin.y - (v.size.height - rect.size.height) / 2});
    if (m_scrollView)
        m_scrollView->updateScrollBars();
    setNeedsDisplay();
    return true;
}

void KRVGraphicView::zoomKeepingPoint(double factor, NSPoint point)
{
    KRVClipView* clip = clipView();
    if (!clip || !m_tabViewItem)
        return;
    // Limited before the origin moves, so that the shift and the zoom use the same factor.
    const double f = m_tabViewItem->limitedZoomFactor(factor);
    // The origin moves by (f − 1) × the point before the scale divides it by f.
    const NSPoint b = clip->boundsOrigin();
    // With origin 0, point 100 and f 2, the origin becomes 100 and the division makes it 50. The
    // point then lies 50 units from the edge instead of 100, each drawn twice as large, so it
    // keeps its pixel.
    clip->setBoundsOrigin({b.x + (f - 1) * point.x, b.y + (f - 1) * point.y});
    m_tabViewItem->setZoomFactor(f);
}

void KRVGraphicView::scrollForVerticalRuler(bool shown)
{
    KRVClipView* clip = clipView();
    if (!clip)
        return;
    // The flag stops a repeated call from shifting twice. When the scroll view already shows its
    // rulers nothing is shifted and the flag stays off, so the later hide has nothing to undo.
    if (shown == m_shiftedForVerticalRuler ||
        (shown && m_scrollView && m_scrollView->showsRulers()))
        return;
    m_shiftedForVerticalRuler = shown;
    // The strip is 28 pixels wide on screen whatever the zoom, which is 14 display units at zoom
    // 2.
    const double shift = 28 / static_cast<double>(static_cast<float>(zoomFactor()));
    clip->translateOriginToPoint({shown ? -shift : shift, 0});
    if (m_scrollView)
        m_scrollView->updateScrollBars();
    setNeedsDisplay();
}

void KRVGraphicView::scrollForUsesInspectorBar(bool uses)
{
    // The command box is hidden while the inspector bar is in use and comes back afterwards.
    if (KRVDrawWindowController* window = windowController())
        window->hideCommandView(uses);
}

bool KRVGraphicView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
        m_beginGesture = true;
        // Qt sends the later events of a touch only to a widget that accepted its beginning;
        // without this the end would not arrive to clear the flag.
        event->accept();
        return true;
    case QEvent::TouchUpdate:
        event->accept();
        return true;
    case QEvent::TouchEnd:
    // A cancelled touch brings no TouchEnd, so it has to clear the flag too.
    case QEvent::TouchCancel:
        m_beginGesture = false;
        event->accept();
        return true;
    case QEvent::ShortcutOverride:
        // Qt asks this before it matches shortcuts: an accepted key arrives as an ordinary key
        // press instead of triggering a menu command.
        if (takesShortcutOverride(static_cast<QKeyEvent&>(*event)))
            return true;
        break;
    case QEvent::NativeGesture:
        // A gesture that is not taken falls through to QWidget's own handling.
        if (dispatchInput(*event)) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
