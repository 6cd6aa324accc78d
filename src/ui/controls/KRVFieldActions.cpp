#include "ui/controls/KRVFieldActions.h"

#include "geometry/KRVStringHelpers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

QLineEdit* focusedTextField(QWidget& window)
{
    return qobject_cast<QLineEdit*>(window.focusWidget());
}

} // namespace

void KRVInsertEqualAtFront(QWidget& window)
{
    if (QLineEdit* field = focusedTextField(window))
        field->setText(KRVTextWithEqualAtFrontToggled(field->text()));
}

void KRVNumberToMirror(QWidget& window)
{
    if (QLineEdit* field = focusedTextField(window))
        if (const std::optional<QString> mirrored = KRVMirroredNumberText(field->text()))
            field->setText(*mirrored);
}

void KRVActionNextKeyView(QWidget& window)
{
    if (QLineEdit* field = focusedTextField(window)) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &tab);
    }
}
