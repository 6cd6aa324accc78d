/*
 * Draws a zoomable sample line with the dash of the entry selected in a list controller. bindValue
 * registers an observer that fetches the selected item, repaints and has the edit controller
 * update its length fields. The zoom changes one scale factor, which both the painting and the
 * label read.
 */
#include "ui/panels/KRVDashView.h"

#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVDashItem.h"
#include "ui/controls/KRVArrayController.h"
#include "ui/panels/KRVDashItemEditNibController.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {
const QString changeValueKeyPath = QStringLiteral("selection.changeValue");
}

KRVDashView::KRVDashView(QWidget* parent) : QWidget(parent) {}

KRVDashView::~KRVDashView()
{
    // Takes the observer off, as its callback would otherwise call into a destroyed view.
    unbindValue();
}

void KRVDashView::bindValue(KRVArrayController* controller)
{
    // Drops the earlier observer first, so that rebinding never leaves the view registered with
    // two lists.
    unbindValue();
    m_observable = controller;
    if (controller)
        controller->addObserverForKeyPath(this, changeValueKeyPath,
                                          [this](const QString&) { selectionChanged(); });
}

KRVArrayController* KRVDashView::observable() const
{
    return m_observable;
}

void KRVDashView::unbindValue()
{
    if (m_observable)
        m_observable->removeObserverForKeyPath(this, changeValueKeyPath);
    m_observable = nullptr;
    m_editDashItem.reset();
    update();
}

void KRVDashView::selectionChanged()
{
    if (m_observable && m_observable->selectedObject()) {
        m_editDashItem = m_observable->selectedObjectAs<KRVDashItem>();
        update();
    }
    if (m_editController)
        m_editController->setHiddenDashTextBoxes();
}

void KRVDashView::setTimesString(QLabel* label)
{
    m_timesString = label;
    showTimes();
}

void KRVDashView::enlargeScale()
{
    // Halving the shown area doubles the line: from 1 to 0.5 the magnification becomes 1 / 0.5 and
    // the label reads "2.00".
    m_boundsScale *= 0.5;
    showTimes();
}

void KRVDashView::reduceScale()
{
    m_boundsScale *= 2;
    showTimes();
}

QString KRVDashView::timesText() const
{
    return QString::asprintf("%1.2f", double(float(magnification())));
}

void KRVDashView::showTimes()
{
    if (m_timesString)
        m_timesString->setText(timesText());
    update();
}

void KRVDashView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // At scale 0.5 a view 240 wide shows 120 units, each drawn twice as large, so the line still
    // spans the view and its 0.5 width covers one pixel.
    painter.scale(1 / m_boundsScale, 1 / m_boundsScale);
    const double w = width() * m_boundsScale;
    const double h = height() * m_boundsScale;
    pf::GraphicsContext::Scope scope(painter, true);
    scope.context().setShouldAntialias(false);
    pf::BezierPath path;
    path.moveToPoint({0, h * 0.5});
    path.lineToPoint({w, h * 0.5});
    path.setLineWidth(0.5);
    pf::Color::blackColor().setStroke();
    if (m_editDashItem) {
        // A stored count past the ten lengths must not read beyond them.
        const long segment =
            std::clamp(m_editDashItem->segment(), 0L, long(KRVDashItem::lengthCount));
        const auto lengths = m_editDashItem->dash();
        path.setLineDash(lengths.data(), segment, m_editDashItem->phase());
    }
    path.stroke();
}
