#include "ui/palettes/KRVArrowPreviewView.h"

#include "platform/Color.h"
#include "platform/GraphicsContext.h"

#include <QPainter>

#include <algorithm>

KRVArrowPreviewView::KRVArrowPreviewView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(80, 40);
}

void KRVArrowPreviewView::setPathMaker(PathMaker maker)
{
    m_pathMaker = std::move(maker);
    update();
}

void KRVArrowPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::darkGray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const std::optional<pf::BezierPath> arrow = m_pathMaker ? m_pathMaker() : std::nullopt;
    // The arrow's tip sits near the right edge, on the middle line, pointing right.
    const QRectF bounds = arrow ? arrow->bounds() : QRectF();
    const double extent = std::max(bounds.width(), bounds.height());
    const double scale = extent > 0 ? std::min(width() * 0.4, height() * 0.8) / extent : 1;
    painter.translate(width() * 0.8, height() * 0.5);
    painter.scale(scale, -scale);
    pf::GraphicsContext::Scope scope(painter, true);
    pf::BezierPath line;
    line.moveToPoint({-width() * 0.7 / scale, 0});
    line.lineToPoint({0, 0});
    line.setLineWidth(1 / scale);
    pf::Color::blackColor().setStroke();
    line.stroke();
    if (arrow) {
        pf::Color::blackColor().setFill();
        arrow->fill();
    }
}
