#include "ui/controls/KRVColorWell.h"

#include "platform/ColorPanel.h"
#include "ui/controls/KRVColorSwatchDrawing.h"

#include <QMouseEvent>
#include <QPainter>

KRVColorWell::KRVColorWell(QWidget* parent) : QWidget(parent)
{
    setFixedSize(44, 24);
}

KRVColorWell::~KRVColorWell()
{
    pf::ColorPanel::sharedColorPanel().disconnectControl(this);
}

std::optional<pf::Color> KRVColorWell::selectedColor() const
{
    if (!m_myColor)
        return std::nullopt;
    return m_wellColor;
}

void KRVColorWell::setSelectedColor(const std::optional<pf::Color>& color)
{
    m_myColor = color;
    if (color)
        m_wellColor = *color;
    update();
}

void KRVColorWell::setSelectedColorValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<pf::Color>())
        setSelectedColor(value.value<pf::Color>());
    else
        setSelectedColor(std::nullopt);
}

void KRVColorWell::setColor(const std::optional<pf::Color>& color)
{
    setSelectedColor(color);
    emit colorPicked();
}

void KRVColorWell::activate()
{
    pf::ColorPanel& panel = pf::ColorPanel::sharedColorPanel();
    panel.setShowsAlpha(true);
    m_active = true;
    update();
    panel.connectControl(
        this, m_wellColor, [this](const pf::Color& color) { setColor(color); },
        [this] {
            m_active = false;
            update();
        });
}

void KRVColorWell::deactivate()
{
    pf::ColorPanel::sharedColorPanel().disconnectControl(this);
    m_active = false;
    update();
}

void KRVColorWell::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pf::ColorPanel::sharedColorPanel().setShowsAlpha(true);
    if (m_active)
        deactivate();
    else
        activate();
    event->accept();
}

void KRVColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = rect();
    painter.fillRect(frame, m_active ? palette().highlight() : palette().button());
    KRVDrawColorSwatch(painter, frame.adjusted(4, 4, -4, -4), color(), isEnabled());
}
