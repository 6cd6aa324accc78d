#include "view/KRVSegmentedControl.h"

#include "platform/DragSession.h"
#include "view/KRVSectionTabView.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int barHeight = 22;

QFont labelFont()
{
    QFont font(QStringLiteral("Osaka"));
    font.setPixelSize(10);
    return font;
}

} // namespace

KRVSegmentedControl::KRVSegmentedControl(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setFont(labelFont());
    m_dragTimer.setSingleShot(true);
    m_dragTimer.setInterval(dragDelay);
    connect(&m_dragTimer, &QTimer::timeout, this, &KRVSegmentedControl::createSegmentDrag);
}

void KRVSegmentedControl::setLabels(const QStringList& labels)
{
    m_labels = labels;
    if (m_selectedSegment >= segmentCount())
        m_selectedSegment = -1;
    updateGeometry();
    update();
}

void KRVSegmentedControl::addSegmentWithLabel(const QString& label)
{
    insertSegmentWithLabel(label, segmentCount());
}

bool KRVSegmentedControl::insertSegmentWithLabel(const QString& label, long index)
{
    if (index < 0 || index > segmentCount())
        return false;
    QStringList labels = m_labels;
    labels.insert(index, label);
    const long selected = m_selectedSegment >= index ? m_selectedSegment + 1 : m_selectedSegment;
    setLabels(labels);
    setSelectedSegment(selected);
    return true;
}

bool KRVSegmentedControl::removeSegmentWithLabel(const QString& label)
{
    QStringList labels;
    long selected = -1;
    for (long i = 0; i < segmentCount(); ++i) {
        if (m_labels[i] == label)
            continue;
        if (i == m_selectedSegment)
            selected = long(labels.size());
        labels.append(m_labels[i]);
    }
    if (labels.size() == m_labels.size())
        return false;
    setLabels(labels);
    setSelectedSegment(selected);
    return true;
}

bool KRVSegmentedControl::setLabel(const QString& newLabel, const QString& oldLabel)
{
    if (!m_labels.contains(oldLabel))
        return false;
    QStringList labels = m_labels;
    for (QString& label : labels)
        if (label == oldLabel)
            label = newLabel;
    setLabels(labels);
    return true;
}

void KRVSegmentedControl::setSelectedSegment(long index)
{
    m_selectedSegment = index >= 0 && index < segmentCount() ? index : -1;
    update();
}

bool KRVSegmentedControl::selectSegmentWithLabel(const QString& label)
{
    const long index = long(m_labels.indexOf(label));
    setSelectedSegment(label.isEmpty() ? -1 : index);
    return m_selectedSegment >= 0;
}

long KRVSegmentedControl::indexOfLocation(double x) const
{
    if (!(x > 0))
        return -1;
    double total = 0;
    for (long i = 0; i < segmentCount(); ++i) {
        total += KRVSectionTabView::widthForString(m_labels[i]);
        if (x <= total)
            return i;
    }
    // Right of the last segment: no segment, rather than one past the end.
    return -1;
}

long KRVSegmentedControl::draggingIndexOfLocation(double x) const
{
    const long dragged = m_selectedSegment;
    double total = 0;
    for (long i = 0; i < segmentCount(); ++i) {
        total += KRVSectionTabView::widthForString(m_labels[i]);
        if (std::abs(total - x) < dropZone)
            return i == dragged || i == dragged - 1 ? -1 : i + 1;
    }
    return -1;
}

double KRVSegmentedControl::totalWidthOfIndex(long n) const
{
    double total = 0;
    for (long i = 0; i < n && i < segmentCount(); ++i)
        total += KRVSectionTabView::widthForString(m_labels[i]);
    return total;
}

QImage KRVSegmentedControl::imageOfSegment(long index) const
{
    if (index < 0 || index >= segmentCount())
        return {};
    const int width = int(std::floor(KRVSectionTabView::widthForString(m_labels[index])));
    QImage image(width, barHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, width, barHeight), 5, 5);
    painter.fillPath(frame, QColor::fromRgbF(0, 0, 0, 0.7f));
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(QRectF(8, 3, width - 8, barHeight - 6), Qt::AlignLeft | Qt::AlignVCenter,
                     m_labels[index]);
    return image;
}

QSize KRVSegmentedControl::sizeHint() const
{
    return {int(std::ceil(totalWidthOfIndex(segmentCount()))), barHeight};
}

void KRVSegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    double x = 0;
    for (long i = 0; i < segmentCount(); ++i) {
        const double width = KRVSectionTabView::widthForString(m_labels[i]);
        const QRectF segment(x + 0.5, 0.5, width - 1, barHeight - 1);
        const bool selected = i == m_selectedSegment;
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(selected ? palette().color(QPalette::Highlight)
                                  : palette().color(QPalette::Button));
        painter.drawRoundedRect(segment, 4, 4);
        painter.setPen(selected ? palette().color(QPalette::HighlightedText)
                                : palette().color(QPalette::ButtonText));
        painter.drawText(segment, Qt::AlignCenter, m_labels[i]);
        x += width;
    }
    if (m_draggingIndex >= 0)
        drawDraggingSeparator(painter, totalWidthOfIndex(m_draggingIndex));
}

void KRVSegmentedControl::drawDraggingSeparator(QPainter& painter, double x) const
{
    painter.setPen(QPen(QColor(Qt::darkGray), 1.6));
    painter.drawLine(QPointF(x, 5), QPointF(x, height() - 5));
}

void KRVSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const long index = indexOfLocation(event->position().x());
    // Outside the labels: no segment, so nothing to select and nothing to drag.
    if (index < 0)
        return;
    setSelectedSegment(index);
    // The first segment (the layout sheet) keeps its place.
    if (index != 0) {
        m_dragStart = event->position().toPoint();
        m_dragTimer.start();
    }
    emit segmentClicked(index);
}

void KRVSegmentedControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_dragTimer.stop();
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    if (indexOfLocation(event->position().x()) >= 0 && m_selectedSegment >= 0)
        emit segmentDoubleClicked(m_selectedSegment);
}

void KRVSegmentedControl::mouseMoveEvent(QMouseEvent* event)
{
    // A press that moves is a click, not a hold.
    m_dragTimer.stop();
    QWidget::mouseMoveEvent(event);
}

void KRVSegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragTimer.stop();
    QWidget::mouseReleaseEvent(event);
}

void KRVSegmentedControl::createSegmentDrag()
{
    const QImage image = imageOfSegment(m_selectedSegment);
    if (image.isNull())
        return;
    auto data = std::make_unique<QMimeData>();
    data->setData(segmentDragType(), QByteArray());
    pf::DragSession::run(
        *this, std::move(data), image,
        QPoint(int(m_dragStart.x() - totalWidthOfIndex(m_selectedSegment)), m_dragStart.y()),
        Qt::CopyAction, Qt::IgnoreAction);
}

bool KRVSegmentedControl::isOwnDrag(const QMimeData* data, const QObject* source) const
{
    // A segment of another window's bar names a section of another document: its drop
    // would move this bar's selected segment instead.
    return source == this && data && data->hasFormat(segmentDragType());
}

Qt::DropAction KRVSegmentedControl::dragOperation(const QMimeData* data, const QObject* source,
                                                  double x)
{
    if (!isOwnDrag(data, source))
        return Qt::IgnoreAction;
    m_draggingIndex = draggingIndexOfLocation(x);
    update();
    return m_draggingIndex >= 0 ? Qt::CopyAction : Qt::IgnoreAction;
}

bool KRVSegmentedControl::concludeDragOperation(const QMimeData* data, const QObject* source,
                                                double x)
{
    if (!isOwnDrag(data, source)) {
        update();
        return false;
    }
    m_draggingIndex = draggingIndexOfLocation(x);
    const long to = m_draggingIndex;
    const long from = m_selectedSegment;
    m_draggingIndex = -1;
    update();
    if (to < 0 || from < 0)
        return false;
    emit segmentDropped(from, to);
    return true;
}

void KRVSegmentedControl::draggingExited()
{
    m_draggingIndex = -1;
    update();
}

void KRVSegmentedControl::dragEnterEvent(QDragEnterEvent* event)
{
    if (!isOwnDrag(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    // Taken, so that the moves over the bar arrive; each move says where a drop may land.
    event->setDropAction(dragOperation(event->mimeData(), event->source(), event->position().x()));
    event->accept();
}

void KRVSegmentedControl::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action =
        dragOperation(event->mimeData(), event->source(), event->position().x());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void KRVSegmentedControl::dragLeaveEvent(QDragLeaveEvent*)
{
    draggingExited();
}

void KRVSegmentedControl::dropEvent(QDropEvent* event)
{
    if (concludeDragOperation(event->mimeData(), event->source(), event->position().x())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
