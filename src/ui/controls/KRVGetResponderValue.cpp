#include "ui/controls/KRVGetResponderValue.h"

#include "ui/controls/KRVComboBox.h"
#include "ui/controls/KRVTextField.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QLayout>
#include <QLineEdit>

QWidget* KRVEditedField(const QWidget& window)
{
    QWidget* focus = window.focusWidget();
    if (!focus || focus->window() != window.window())
        return nullptr;
    // An editable combo box edits through its own line edit, which may hold the focus.
    if (auto* box = qobject_cast<QComboBox*>(focus->parentWidget()); box && box->isEditable())
        return box;
    if (auto* box = qobject_cast<QComboBox*>(focus))
        return box->isEditable() ? box : nullptr;
    return qobject_cast<QLineEdit*>(focus);
}

bool KRVGetResponderValue(const QWidget& window)
{
    QWidget* field = KRVEditedField(window);
    if (auto* textField = qobject_cast<KRVTextField*>(field)) {
        if (!textField->textShouldEndEditing())
            return false;
    } else if (auto* box = qobject_cast<KRVComboBox*>(field)) {
        if (!box->textShouldEndEditing())
            return false;
    }
    return KRVFieldsHoldTheirValues(window);
}

bool KRVFieldsHoldTheirValues(const QWidget& widget)
{
    for (KRVTextField* field : widget.findChildren<KRVTextField*>())
        if (field->isVisibleTo(widget.window()) && field->holdsRefusedText()) {
            field->tellRefusal();
            return false;
        }
    return true;
}

void KRVDropRefusedTexts(const QWidget& window)
{
    for (KRVTextField* field : window.findChildren<KRVTextField*>())
        field->dropRefusedText();
}

bool KRVEndEditingInWindow(const QWidget& window)
{
    if (!KRVGetResponderValue(window))
        return false;
    auto* editor = qobject_cast<QLineEdit*>(window.focusWidget());
    if (!editor || editor->window() != window.window())
        return true;
    // An empty field is left blank, which its value may be.
    if (!editor->text().isEmpty() && !editor->hasAcceptableInput())
        return false;
    for (QWidget* parent = editor->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(parent)) {
            if (QAbstractItemDelegate* delegate =
                    view->itemDelegateForIndex(view->currentIndex())) {
                emit delegate->commitData(editor);
                emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
            break;
        }
    return true;
}

void KRVFocusFirstControl(QWidget& window)
{
    for (QWidget* view = window.nextInFocusChain(); view && view != &window;
         view = view->nextInFocusChain()) {
        if (!(view->focusPolicy() & Qt::TabFocus) || !view->isVisibleTo(&window) ||
            !view->isEnabled())
            continue;
        view->setFocus(Qt::TabFocusReason);
        auto* box = qobject_cast<QComboBox*>(view);
        if (QLineEdit* field = box ? box->lineEdit() : qobject_cast<QLineEdit*>(view))
            field->selectAll();
        return;
    }
}

void KRVPlaceUnderPointer(QWidget& window, QPoint pointInWindow)
{
    // The client area is placed, not the frame: a frame's size is known only once the window
    // is shown, if ever.
    window.setGeometry(QRect(QCursor::pos() - pointInWindow, window.size()));
}

void KRVSetLocationFromOKButton(QWidget& window, const QAbstractButton& button)
{
    // The button's place is the one its window's layout gives it at the window's present
    // size: a hidden window lays its widgets out only once it is shown.
    if (QLayout* layout = window.layout()) {
        layout->activate();
        layout->setGeometry(window.rect());
    }
    KRVPlaceUnderPointer(window, button.mapTo(&window, button.rect().center()));
}
