/*
 * Draws a zoomable preview of the selected hatch and takes colours dropped on it. Two observed
 * lists drive it: the items list decides which hatch is drawn and when the zoom is fitted again,
 * and the parts list decides which part is current. The zoom is held as the width of hatch
 * coordinates that spans the widget, and the drawing scale and the reported magnification both
 * derive from it. Dropped colours go back through the same lists when they show the edited object.
 */
#include "ui/panels/KRVHatchView.h"

#include "geometry/KRVPathDashing.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLineWidthItem.h"
#include "ui/controls/KRVArrayController.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <cmath>

namespace {

const QString hatchChangeValueKeyPath = QStringLiteral("selection.changeValue");
const QString hatchHatchKindKeyPath = QStringLiteral("selection.hatchKind");
// This key has no "selection." prefix because the index belongs to the list itself, not to the
// selected part.
const QString partsSelectionIndexKeyPath = QStringLiteral("selectionIndex");
const QString partStrokeColorKeyPath = QStringLiteral("selection.strokeColor");
const QString hatchPatternColorKeyPath = QStringLiteral("selection.patternColor");

// Two steps of a millimetre, in points, with the rounding the stored files were made with.
constexpr double twoStepsInPoints = 5.66929133858264;
// The zoom stops a power of two short of where the dash and line arithmetic loses itself.
const double smallestViewScale = std::ldexp(1.0, -16);
const double largestViewScale = std::ldexp(1.0, 16);
// The centre disc's diameter on screen, in points.
constexpr float centreDiscSize = 5;

// Never returns zero, so the scale can be divided by this width before the widget has a size.
double hatchViewWidth(const QWidget& widget)
{
    return widget.width() > 0 ? double(widget.width()) : 1.0;
}

void strokeHatchPath(pf::BezierPath& path, const std::shared_ptr<KRVLineWidthItem>& width,
                     const std::shared_ptr<KRVDashItem>& dash, double scale, const pf::Color& color)
{
    // The painter shrinks everything by the view scale, so the width is multiplied by it first and
    // lines keep their thickness on screen at every zoom. Without a width item the width is 0.
    path.setLineWidth(width ? width->lineWidthOfPoint() * scale : 0);
    KRVSetDash(path, dash.get(), 1);
    color.setStroke();
    path.stroke();
}

} // namespace

KRVHatchView::KRVHatchView(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

KRVHatchView::~KRVHatchView()
{
    // The observers registered with the lists capture this view, so they must be removed before it
    // goes.
    unbindValue();
    unbindPartsValue();
}

void KRVHatchView::bindValue(KRVArrayController* items)
{
    // Dropping the earlier list first keeps the view registered with one items list at a time, and
    // makes binding null the same as unbinding.
    unbindValue();
    m_observable = items;
    if (!items)
        return;
    const auto changed = [this](const QString&) { itemsChanged(); };
    items->addObserverForKeyPath(this, hatchChangeValueKeyPath, changed);
    items->addObserverForKeyPath(this, hatchHatchKindKeyPath, changed);
}

void KRVHatchView::unbindValue()
{
    if (m_observable) {
        m_observable->removeObserverForKeyPath(this, hatchChangeValueKeyPath);
        m_observable->removeObserverForKeyPath(this, hatchHatchKindKeyPath);
    }
    m_observable = nullptr;
}

void KRVHatchView::bindPartsValue(KRVArrayController* parts)
{
    unbindPartsValue();
    m_partsObservable = parts;
    if (parts)
        parts->addObserverForKeyPath(this, partsSelectionIndexKeyPath,
                                     [this](const QString&) { partsChanged(); });
}

void KRVHatchView::unbindPartsValue()
{
    if (m_partsObservable)
        m_partsObservable->removeObserverForKeyPath(this, partsSelectionIndexKeyPath);
    m_partsObservable = nullptr;
}

// The list calls every observer at each change of its selection or of a selected value, so
// the same hatch is refitted only when its kind is not the one fitted.
void KRVHatchView::itemsChanged()
{
    const auto selected = m_observable ? m_observable->selectedObjectAs<KRVHatchItem>() : nullptr;
    if (!selected) {
        // Forgetting the hatch here also means that selecting it again later fits the zoom afresh.
        m_editHatchItem.reset();
    } else if (selected != m_editHatchItem || selected->hatchKind() != m_fittedKind) {
        m_editHatchItem = selected;
        setScaleFromHatchItem();
    }
    update();
}

void KRVHatchView::partsChanged()
{
    if (m_editHatchItem && m_partsObservable) {
        // The list and the hatch may briefly disagree on the number of parts, so the index is
        // checked against the hatch's own parts before it is stored.
        const std::optional<std::size_t> index = m_partsObservable->selectionIndex();
        // Setting the index counts as a change of the hatch: only a new one is set.
        if (index && *index < m_editHatchItem->hatchParts().size() &&
            *index != m_editHatchItem->currentHatchPartIndex())
            m_editHatchItem->setCurrentHatchPartIndex(unsigned(*index));
    }
    update();
}

double KRVHatchView::fittedBoundsWidth(double frameWidth, double step)
{
    // With a frame of 200, a step of 50 gives a target of about 283.5 and a width of 200 + 2 * 42
    // = 284. A step of 10 gives about 56.7 and 200 - 2 * 72 = 56. A step of 0.1 would walk down to
    // 0, so the frame width is returned instead, as it is for a step that is zero, negative or not
    // a number.
    const double target = step * twoStepsInPoints;
    if (!std::isfinite(target) || !(step > 0))
        return frameWidth;
    // The walk in steps of 2, in closed form: up to the first width that is not below the
    // target (at least one step), or down to the first that is not above it.
    const double width = target > frameWidth
                             ? frameWidth + 2 * std::max(1.0, std::ceil((target - frameWidth) / 2))
                             : frameWidth - 2 * std::ceil((frameWidth - target) / 2);
    return std::isfinite(width) && width > 0 ? width : frameWidth;
}

void KRVHatchView::setScaleFromHatchItem()
{
    if (!m_editHatchItem)
        return;
    const int kind = m_editHatchItem->hatchKind();
    // Remembering the kind is what lets itemsChanged leave the user's zoom alone while the same
    // hatch is edited.
    m_fittedKind = kind;
    // A kind other than 0 or 1 keeps the step at 0, which fits the bounds to the widget's width, a
    // scale of 1.
    double step = 0;
    if (kind == 0)
        step = m_editHatchItem->minimumPartsPitch();
    else if (kind == 1)
        step = m_editHatchItem->minimumPatternStep();
    m_boundsWidth = fittedBoundsWidth(hatchViewWidth(*this), step);
    reportMagnification();
}

double KRVHatchView::viewScale() const
{
    // Hatch units per widget unit: bounds of 400 in a widget 200 wide give 2, so the hatch is
    // drawn at half size. Larger values mean further out.
    return m_boundsWidth > 0 ? m_boundsWidth / hatchViewWidth(*this) : 1.0;
}

void KRVHatchView::setBoundsWidth(double width)
{
    if (!std::isfinite(width) || !(width > 0))
        return;
    m_boundsWidth = width;
    reportMagnification();
    update();
}

void KRVHatchView::enlargeScale()
{
    // Enlarging halves the scale, so a smaller span fills the widget. The limit is tested on the
    // new scale, and a step that would pass it does nothing.
    if (viewScale() / 2 >= smallestViewScale)
        setBoundsWidth(viewScale() * hatchViewWidth(*this) / 2);
}

void KRVHatchView::reduceScale()
{
    if (viewScale() * 2 <= largestViewScale)
        setBoundsWidth(viewScale() * hatchViewWidth(*this) * 2);
}

void KRVHatchView::reportMagnification()
{
    if (m_magnificationReceiver)
        m_magnificationReceiver(viewScale());
}

void KRVHatchView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a view without a bounds width takes the widget's, starting at scale 1. Later resizes
    // keep the span, so the same width of hatch fills the new widget width.
    if (m_boundsWidth <= 0)
        m_boundsWidth = hatchViewWidth(*this);
}

void KRVHatchView::paintEvent(QPaintEvent*)
{
    const double k = viewScale();
    QPainter painter(this);
    // The background is filled before the transform, while rect() still matches the painter's
    // coordinates.
    painter.fillRect(rect(), Qt::white);
    // The hatch's coordinates run up from the bottom left, zoomed by the view scale.
    painter.translate(0, height());
    painter.scale(1 / k, -1 / k);
    pf::GraphicsContext::Scope scope(painter, true);
    scope.context().setShouldAntialias(true);
    // The visible area in hatch coordinates: a widget 200 wide at scale 2 shows 400 units.
    const NSRect area = {{0, 0}, {width() * k, height() * k}};

    if (m_editHatchItem && m_editHatchItem->hatchKind() == 0) {
        // The current part is skipped in the loop and stroked last, so its own colour lies over
        // the light grey of the others.
        const std::shared_ptr<KRVHatchPart> current = m_editHatchItem->currentHatchPart();
        for (const std::shared_ptr<KRVHatchPart>& part : m_editHatchItem->hatchParts()) {
            if (!part || part == current)
                continue;
            pf::BezierPath path = part->creatBezierPathInRect(area);
            strokeHatchPath(path, part->lineWidthItem(), part->dashItem(), k,
                            pf::Color::lightGrayColor());
        }
        if (current) {
            pf::BezierPath path = current->creatBezierPathInRect(area);
            strokeHatchPath(path, current->lineWidthItem(), current->dashItem(), k,
                            current->strokeColor());
        }
    } else if (m_editHatchItem && m_editHatchItem->hatchKind() == 1) {
        if (std::optional<pf::BezierPath> path = m_editHatchItem->creatPatternPathInRect(area))
            strokeHatchPath(*path, m_editHatchItem->lineWidthItem(), m_editHatchItem->dashItem(), k,
                            m_editHatchItem->patternColor());
    }

    // Multiplying by the scale cancels the painter's zoom, so the disc keeps its size on screen.
    // It is drawn last, over the hatch, and also when there is no hatch.
    const float side = centreDiscSize * float(k);
    const float centreX = float(area.size.width / 2), centreY = float(area.size.height / 2);
    pf::BezierPath disc = pf::BezierPath::bezierPathWithOvalInRect(
        QRectF(centreX - side / 2, centreY - side / 2, side, side));
    pf::Color::redColor().setFill();
    disc.fill();
}

void KRVHatchView::applyDroppedColor(const pf::Color& color)
{
    if (!m_editHatchItem)
        return;
    // Any transparency in the dropped colour is discarded before it reaches the hatch.
    const pf::Color opaque = color.withAlphaComponent(1);
    const QVariant value = QVariant::fromValue(opaque);
    // Through the lists where they show the hatch, so the sheet's buttons follow and the
    // document counts the edit.
    if (m_editHatchItem->hatchKind() == 0) {
        const std::shared_ptr<KRVHatchPart> part = m_editHatchItem->currentHatchPart();
        if (!part)
            return;
        // The list may have another part selected than the hatch's current one. Setting the value
        // through it would then colour the wrong part, so the part is set directly.
        if (m_partsObservable && m_partsObservable->selectedObject() == part)
            m_partsObservable->setValueForKeyPath(value, partStrokeColorKeyPath);
        else
            part->setStrokeColor(opaque);
    } else if (m_editHatchItem->hatchKind() == 1) {
        if (m_observable && m_observable->selectedObject() == m_editHatchItem)
            m_observable->setValueForKeyPath(value, hatchPatternColorKeyPath);
        else
            m_editHatchItem->setPatternColor(opaque);
    }
    update();
}

void KRVHatchView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasColor())
        event->acceptProposedAction();
    else
        event->ignore();
}

void KRVHatchView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasColor())
        event->acceptProposedAction();
    else
        event->ignore();
}

void KRVHatchView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasColor()) {
        event->ignore();
        return;
    }
    const QColor color = qvariant_cast<QColor>(data->colorData());
    // The drag handlers only ask whether colour data is present. The data may still not convert to
    // a QColor, which yields an invalid colour, and such a drop is refused here.
    if (!color.isValid()) {
        event->ignore();
        return;
    }
    applyDroppedColor(pf::Color::fromQColor(color));
    event->acceptProposedAction();
}
