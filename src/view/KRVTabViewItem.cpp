/*
 * Ties one section to its views on screen and keeps their zoom, paper fit, grid and stored rect
 * consistent. The section must be set before the views are built, because the fit, the scale field
 * and the coordinate observer all start from it. Zoom changes go through one method that moves the
 * stored factor and the clip view by the same amount. The last fit to the paper is remembered, so
 * a resize can repeat it until the user zooms or scrolls. Two archive forms, by position and by
 * key, store the same visible rect and grid.
 */
#include "view/KRVTabViewItem.h"

#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVGrid.h"
#include "view/KRVLayoutTabViewItem.h"
#include "view/KRVScrollView.h"

#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTextForms.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVRealTextField.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

KRVTabViewItem::KRVTabViewItem() : m_grid(std::make_shared<KRVGrid>()) {}

KRVTabViewItem::~KRVTabViewItem()
{
    // Unregistering comes first, so no notification can reach an item being destroyed. The scroll
    // view pointer is null if a parent widget has already deleted the view, and deleting null does
    // nothing.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    delete m_scrollView.data();
}

std::unique_ptr<KRVGraphicView> KRVTabViewItem::makeDocumentView() const
{
    return std::make_unique<KRVGraphicView>();
}

void KRVTabViewItem::setUpViewWithTabView(QWidget* tabView)
{
    if (m_scrollView)
        return;
    const QRect frame = tabView ? tabView->contentsRect() : QRect();
    m_scrollView = new KRVScrollView(frame, makeDocumentView());
    KRVGraphicView* view = m_scrollView->documentView();
    m_graphicView = view;
    view->setTabViewItem(this);
    view->setFocus();
    // The upper limit gives the longest text, "6400.00%" for a factor of 64, so each smaller zoom
    // fits as well.
    m_scrollView->fitZoomFieldToText(zoomFieldText(maximumZoomFactor));
    QObject::connect(m_scrollView, &KRVScrollView::viewportDidResize, this,
                     [this] { viewportDidResize(); });
    fitViewToPaper();
    // The fields are filled after the fit, so that the zoom field shows the factor the fit left.
    upDateScaleField();
    upDateZoomField();
    // The scroll view pointer empties when the view is deleted from outside, and the set-up can
    // then run again. Dropping the earlier registration keeps one coordinate change from being
    // handled twice.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (const std::shared_ptr<KRVSectionItem> section = sectionItem())
        pf::NotificationCenter::defaultCenter().addObserver(
            this, KRVCoordinateValueDidChangeNotification, section,
            [this](const auto&) { recieveCoordinateValueDidChange(); });
}

bool KRVTabViewItem::fitViewToPaper()
{
    KRVGraphicView* view = m_scrollView ? m_scrollView->documentView() : nullptr;
    if (!view)
        return false;
    const bool fitted = view->vsibleRectFitToRect(paperRectInDisplay());
    // Kept even when the view had no area yet to fit into: its first size fits it then.
    const KRVClipView& clip = m_scrollView->clipView();
    // These are read back from the clip view, not computed, so that viewportDidResize can compare
    // them exactly without a rounding tolerance.
    m_paperFit = {clip.boundsOrigin(), clip.zoom()};
    return fitted;
}

void KRVTabViewItem::viewportDidResize()
{
    if (!m_paperFit || !m_scrollView)
        return;
    const KRVClipView& clip = m_scrollView->clipView();
    if (!(clip.boundsOrigin() == m_paperFit->first) || clip.zoom() != m_paperFit->second) {
        // Zoomed or scrolled since: the user's view stays as it is.
        m_paperFit.reset();
        return;
    }
    // A shape edited in place has its editor laid over the view at the present zoom.
    const KRVGraphicView* view = m_scrollView->documentView();
    // The remembered fit is kept during editing, so the first size change after it fits the paper
    // again.
    if (view && !view->editingShape())
        fitViewToPaper();
}

void KRVTabViewItem::scrollViewBy(NSSize distance)
{
    if (!m_scrollView)
        return;
    KRVClipView& clip = m_scrollView->clipView();
    const NSPoint origin = clip.boundsOrigin();
    // From an origin of (100, 50), a distance of (20, -10) leads to (120, 40). The origin then no
    // longer matches the remembered fit, so the next resize leaves the view where it was scrolled
    // to.
    clip.setBoundsOrigin({origin.x + distance.width, origin.y + distance.height});
    m_scrollView->updateScrollBars();
    refreshGraphicView();
}

KRVScrollView* KRVTabViewItem::scrollView() const
{
    return m_scrollView;
}

QString KRVTabViewItem::zoomFieldText(double zoom)
{
    return QString::asprintf("%.2f%%", zoom * 100);
}

void KRVTabViewItem::upDateZoomField()
{
    if (m_scrollView)
        m_scrollView->zoomField()->setText(zoomFieldText(m_zoomFactor));
}

void KRVTabViewItem::recieveCoordinateValueDidChange()
{
    upDateScaleField();
    if (m_scrollView)
        m_scrollView->setRulersNeedDisplay();
}

void KRVTabViewItem::upDateScaleField()
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (m_scrollView && section)
        m_scrollView->scaleField()->setText(QStringLiteral("S=1/") +
                                            KRVRealTextField::numberText(section->scaleFactor()));
}

void KRVTabViewItem::refreshGraphicView()
{
    if (m_scrollView && m_scrollView->documentView())
        m_scrollView->documentView()->setNeedsDisplay();
}

NSRect KRVTabViewItem::paperRectInDisplay() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    // The paper is reached through section, manager and form. If any of them is missing, the
    // result is the default rect.
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    const std::shared_ptr<KRVFormItem> form = general ? general->formItem() : nullptr;
    return form ? form->paperRectInDisplay() : NSRect();
}

NSRect KRVTabViewItem::currentVisibleRect() const
{
    if (m_scrollView)
        return m_scrollView->clipView().documentVisibleRect();
    return m_visibleRect;
}

void KRVTabViewItem::drawGridInVisibleRect(NSRect rect, const KRVDrawingView& view) const
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!context || !section || !m_grid->showGrid())
        return;
    // The cut to the paper comes before the empty test, so a redraw wholly off the paper ends
    // there without drawing.
    if (m_grid->showOnlyInSheet())
        rect = KRVIntersectionOfDisplayRects(rect, paperRectInDisplay());
    if (KRVDisplayRectIsEmpty(rect))
        return;
    m_grid->drawInRect(*context, rect, section->convertPointToDisplayFromInner(KRVPoint()),
                       section->angle(), section->scaleFactor(), view.zoomFactor());
}

QString KRVTabViewItem::label() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    return section ? section->sectionName() : QString();
}

KRVPoint KRVTabViewItem::snappedPointByGridAtPoint(KRVPoint point) const
{
    if (!m_grid->showGrid())
        return point;
    if (m_grid->showOnlyInSheet()) {
        const std::shared_ptr<KRVSectionItem> section = sectionItem();
        const std::shared_ptr<KRVGeneralManager> general =
            section ? section->generalManager() : nullptr;
        const std::shared_ptr<KRVFormItem> form = general ? general->formItem() : nullptr;
        // The test is made in display coordinates, because the paper rect is given in them; the
        // point that gets snapped stays in section coordinates. Without a form there is no sheet
        // to be inside, so the point is returned as it came.
        if (!form || !KRVNSPointInNSRect(section->convertPointToDisplayFromInner(point),
                                         form->paperRectInDisplay()))
            return point;
    }
    return m_grid->snappedPointAtGrid(point);
}

double KRVTabViewItem::limitedZoomFactor(double factor) const
{
    // Written as a negated comparison so that NaN is caught too; infinity needs the second test.
    if (!(factor > 0) || !std::isfinite(factor))
        return 1;
    // At a zoom of 32, a factor of 4 asks for 128, is held at 64 and gives 2. At 64, a factor of 2
    // gives 1.
    return std::clamp(m_zoomFactor * factor, minimumZoomFactor, maximumZoomFactor) / m_zoomFactor;
}

void KRVTabViewItem::setZoomFactor(double factor)
{
    // Worked out before the stored zoom changes, since the limit depends on the old value. The
    // clip view below gets this same factor, which keeps its scale in step with the stored zoom.
    const double limited = limitedZoomFactor(factor);
    // Exactly at a limit, however the factor rounds.
    m_zoomFactor = std::clamp(m_zoomFactor * limited, minimumZoomFactor, maximumZoomFactor);
    if (m_scrollView) {
        m_scrollView->clipView().scaleUnitSquare(limited);
        m_scrollView->updateScrollBars();
        refreshGraphicView();
    }
    upDateZoomField();
}

QVariantList KRVTabViewItem::arrayOfArchiveTabViewItem() const
{
    // unArchiveTabViewItemFromArray reads these by position, so their order must not change. The
    // class name comes from a virtual method, so a subclass can write its own.
    return {classNameForCoder(), KRVStringFromNSRect(currentVisibleRect()),
            m_grid->arrayOfArchiveGrid()};
}

std::shared_ptr<KRVTabViewItem> KRVTabViewItem::unArchiveTabViewItemFromArray(
    const QVariant& entry, const std::shared_ptr<KRVSectionItem>& section, QString& error)
{
    const QVariantList array = entry.toList();
    // Two elements are enough: the grid in the third place is optional and is read only when
    // present.
    if (!KRVArchiveIsArray(entry) || array.size() < 2 || !KRVArchiveIsString(array[0]) ||
        !KRVArchiveIsString(array[1])) {
        error = QStringLiteral("a section's tab is not an array of its class name and rect");
        return nullptr;
    }
    std::shared_ptr<KRVTabViewItem> item;
    if (array[0].toString() == className())
        item = std::make_shared<KRVTabViewItem>();
    else if (array[0].toString() == KRVLayoutTabViewItem::className())
        item = std::make_shared<KRVLayoutTabViewItem>();
    else
        return nullptr;
    item->setSectionItem(section);
    item->setVisibleRect(KRVNSRectFromString(array[1].toString()));
    if (array.size() > 2)
        item->m_grid->setUpGridFromArray(array[2]);
    return item;
}

void KRVTabViewItem::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(sectionItem(), QStringLiteral("TI_si"));
    coder.encodeObject(KRVStringFromNSRect(currentVisibleRect()), QStringLiteral("TI_vr"));
    coder.encodeObject(m_grid, QStringLiteral("TI_g"));
}

void KRVTabViewItem::initWithCoder(pf::KeyedUnarchiver& coder)
{
    // The zoom is not part of the archive, so a decoded tab starts at 100 %.
    m_zoomFactor = 1.0;
    m_sectionItem = coder.decodeObjectOfClass<KRVSectionItem>(QStringLiteral("TI_si"));
    m_visibleRect = KRVNSRectFromString(
        KRVDecodeString(coder, QStringLiteral("TI_vr"), QStringLiteral("the visible rect of a tab"))
            .value_or(QString()));
    m_grid = coder.decodeObjectOfClass<KRVGrid>(QStringLiteral("TI_g"));
    // Drawing, snapping and archiving use the grid without a null check, so there must always be
    // one.
    if (!m_grid)
        m_grid = std::make_shared<KRVGrid>();
}

const pf::PropertyTable& KRVTabViewItem::staticPropertyTable()
{
    // Built once, on top of the base class's table. Both values are read-only by key, so a zoom
    // cannot be written past the limits of setZoomFactor.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVTabViewItem>(pf::Coding::staticPropertyTable())
            .readOnly("zoomFactor", &KRVTabViewItem::zoomFactor)
            .readOnly("recipZoom", &KRVTabViewItem::recipZoom);
    return table;
}
