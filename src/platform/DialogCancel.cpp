#include "platform/DialogCancel.h"

#include "platform/ApplicationFilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>

namespace pf {

namespace {

bool isDialogWindow(const QWidget& widget)
{
    if (!widget.isWindow())
        return false;
    const Qt::WindowType type = widget.windowType();
    return qobject_cast<const QDialog*>(&widget) || type == Qt::Dialog || type == Qt::Sheet ||
           type == Qt::Tool;
}

bool hasRejectRole(QAbstractButton& button)
{
    for (QWidget* up = button.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (const auto* box = qobject_cast<const QDialogButtonBox*>(up))
            return box->buttonRole(&button) == QDialogButtonBox::RejectRole;
    return false;
}

class EscapePressesCancel : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Seen by the window only when no control in it took the key first.
        const auto* window = static_cast<const QWidget*>(watched);
        if (!isDialogWindow(*window))
            return false;
        QAbstractButton* cancel = cancelButtonOfWindow(*window);
        if (!cancel)
            return false;
        cancel->click();
        return true;
    }
};

} // namespace

void installEscapePressesCancel()
{
    installApplicationFilterOnce<EscapePressesCancel>();
}

bool readsCancel(const QString& title)
{
    QString plain = title;
    plain.remove(u'&');
    plain = plain.trimmed();
    return plain.compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) == 0 ||
           plain.compare(QObject::tr("Cancel"), Qt::CaseInsensitive) == 0;
}

QAbstractButton* cancelButtonOfWindow(const QWidget& window)
{
    QAbstractButton* titled = nullptr;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->window() != &window || !button->isVisibleTo(&window) || !button->isEnabled())
            continue;
        if (hasRejectRole(*button))
            return button;
        if (!titled && readsCancel(button->text()))
            titled = button;
    }
    return titled;
}

} // namespace pf
