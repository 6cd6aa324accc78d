#include "ui/controls/KRVColorButton.h"

#include "platform/ColorPanel.h"
#include "platform/ModalLoop.h"
#include "platform/StringTable.h"
#include "ui/controls/KRVColorMatrix.h"
#include "ui/controls/KRVColorMatrixController.h"
#include "ui/controls/KRVColorSwatchDrawing.h"
#include "ui/controls/KRVObservedValues.h"
#include "view/KRVDroppedData.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

void acceptColorDrags(QDragMoveEvent& event)
{
    if (KRVDroppedData::kindOf(*event.mimeData()) == KRVDroppedData::Kind::Color)
        event.acceptProposedAction();
    else
        event.ignore();
}

} // namespace

KRVColorButton::KRVColorButton(QWidget* parent) : QToolButton(parent)
{
    setFixedSize(40, 20);
    setAcceptDrops(true);
}

KRVColorButton::~KRVColorButton()
{
    unbind(selectedColorBinding);
    pf::ColorPanel::sharedColorPanel().disconnectControl(this);
}

void KRVColorButton::setSelectedColor(const std::optional<pf::Color>& color)
{
    m_selectedColor = color;
    update();
}

QVariant KRVColorButton::selectedColorVariant() const
{
    return m_selectedColor ? QVariant::fromValue(*m_selectedColor) : QVariant();
}

void KRVColorButton::setSelectedColorValue(const QVariant& value)
{
    if (!value.isValid())
        setSelectedColor(std::nullopt);
    else if (value.metaType() == QMetaType::fromType<pf::Color>())
        setSelectedColor(value.value<pf::Color>());
}

void KRVColorButton::bind(const QString& binding, KRVObservedValues* object, const QString& keyPath)
{
    if (binding != selectedColorBinding || !object)
        return;
    unbind(binding);
    m_myObservable = object;
    m_bindingKeyPath = keyPath;
    object->addObserverForKeyPath(this, keyPath, [this, object](const QString& changed) {
        observeValueForKeyPath(changed, object);
    });
}

void KRVColorButton::unbind(const QString& binding)
{
    if (binding != selectedColorBinding || !m_myObservable)
        return;
    m_myObservable->removeObserverForKeyPath(this, m_bindingKeyPath);
    m_myObservable = nullptr;
    m_bindingKeyPath.clear();
}

void KRVColorButton::observeValueForKeyPath(const QString&, KRVObservedValues* object)
{
    if (!object || object != m_myObservable) {
        setSelectedColor(std::nullopt);
        return;
    }
    const QVariant value = object->valueForKeyPath(m_bindingKeyPath);
    if (KRVIsSelectionMarker(value))
        setSelectedColor(std::nullopt);
    else
        setSelectedColorValue(value);
}

QRectF KRVColorButton::swatchRect(const QRectF& frame)
{
    const double inset = frame.width() <= 40 ? 3 : 4;
    return frame.adjusted(inset, inset, -inset, -inset);
}

void KRVColorButton::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    KRVColorMatrixController& controller = KRVColorMatrixController::sharedColorMatrixController();
    const QPoint centre = mapToGlobal(rect().center());
    const QScreen* shown = screen();
    const QRect visible = shown ? shown->availableGeometry() : QRect();
    m_popUpTopLeft =
        visible.isEmpty()
            ? centre
            : KRVColorMatrixController::popUpTopLeft(centre, controller.myWindow().size(), visible);
    controller.myWindow().move(m_popUpTopLeft);
    controller.myWindow().show();
    controller.myWindow().raise();
    m_tracking = true;
    event->accept();
}

void KRVColorButton::trackTo(QPointF globalPoint)
{
    KRVColorMatrixController::sharedColorMatrixController().colorMatrix().selectedColorByPoint(
        globalPoint - QPointF(m_popUpTopLeft));
}

void KRVColorButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_tracking)
        trackTo(event->globalPosition());
    event->accept();
}

void KRVColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_tracking = false;
    trackTo(event->globalPosition());
    KRVColorMatrixController& controller = KRVColorMatrixController::sharedColorMatrixController();
    setSelectedColor(controller.colorMatrix().selectedColor());
    controller.myWindow().hide();
    event->accept();
    emit colorPicked();
}

bool KRVColorButton::hasContextMenu() const
{
    return m_myObservable && (m_bindingKeyPath == QLatin1String("setFillColor") ||
                              m_bindingKeyPath == QLatin1String("setStrokeColor"));
}

void KRVColorButton::contextMenuEvent(QContextMenuEvent* event)
{
    if (!hasContextMenu()) {
        event->ignore();
        return;
    }
    QMenu menu(this);
    menu.setTitle(QStringLiteral("colorButtonContextMenu"));
    menu.addAction(pf::StringTable::localizedString(QStringLiteral("showColorPanel"),
                                                    QStringLiteral("LocalizableCommandName")),
                   this, &KRVColorButton::showColorPanel);
    pf::execMenu(menu, event->globalPos(), *this);
}

void KRVColorButton::showColorPanel()
{
    pf::ColorPanel& panel = pf::ColorPanel::sharedColorPanel();
    panel.setShowsAlpha(true);
    panel.connectControl(
        this, m_selectedColor.value_or(pf::Color::whiteColor()),
        [this](const pf::Color& color) {
            setSelectedColor(color);
            emit colorPicked();
        },
        nullptr);
}

void KRVColorButton::dragEnterEvent(QDragEnterEvent* event)
{
    acceptColorDrags(*event);
}

void KRVColorButton::dragMoveEvent(QDragMoveEvent* event)
{
    acceptColorDrags(*event);
}

void KRVColorButton::dropEvent(QDropEvent* event)
{
    const std::optional<pf::Color> dropped = KRVDroppedData::colorOf(*event->mimeData());
    if (!dropped) {
        event->ignore();
        return;
    }
    // Dropped colours are taken opaque.
    setSelectedColor(pf::Color(dropped->redComponent(), dropped->greenComponent(),
                               dropped->blueComponent(), 1.0));
    event->acceptProposedAction();
    emit colorPicked();
}

void KRVColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = rect();
    KRVDrawColorBevel(painter, frame, 0.9, 0.7);
    KRVDrawColorSwatch(painter, swatchRect(frame), m_selectedColor, isEnabled());
}
