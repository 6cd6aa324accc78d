#include "ui/controls/KRVPanel.h"

#include "ui/controls/KRVGetResponderValue.h"
#include "ui/controls/KRVValuesTextField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWheelEvent>

KRVPanel::KRVPanel(QWidget* parent) : QDialog(parent) {}

void KRVPanel::center()
{
    for (QObject* child : children()) {
        auto* button = qobject_cast<QAbstractButton*>(child);
        if (button && button->text() == QStringLiteral("OK")) {
            KRVSetLocationFromOKButton(*this, *button);
            return;
        }
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void KRVPanel::wheelEvent(QWheelEvent* event)
{
    auto* field = qobject_cast<KRVValuesTextField*>(KRVEditedField(*this));
    if (!field) {
        QDialog::wheelEvent(event);
        return;
    }
    field->acceptScrollEvent(event->angleDelta().y());
    event->accept();
}

void KRVPanel::showEvent(QShowEvent* event)
{
    // The fields and buttons take every press over them, so the back and forward buttons are
    // caught on their way in, while the window is shown.
    if (!m_watchingPresses) {
        qApp->installEventFilter(this);
        m_watchingPresses = true;
    }
    QDialog::showEvent(event);
}

void KRVPanel::hideEvent(QHideEvent* event)
{
    if (m_watchingPresses) {
        qApp->removeEventFilter(this);
        m_watchingPresses = false;
    }
    QDialog::hideEvent(event);
}

bool KRVPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return moveFocusByMouseButton(static_cast<QMouseEvent*>(event)->button());
    return QDialog::eventFilter(watched, event);
}

bool KRVPanel::moveFocusByMouseButton(Qt::MouseButton button)
{
    if (button != Qt::BackButton && button != Qt::ForwardButton)
        return false;
    QWidget* field = KRVEditedField(*this);
    if (!field)
        return true;
    // The same road as Tab: the field's text must pass before the focus moves on.
    QKeyEvent press(QEvent::KeyPress, button == Qt::ForwardButton ? Qt::Key_Tab : Qt::Key_Backtab,
                    button == Qt::ForwardButton ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(field, &press);
    return true;
}
