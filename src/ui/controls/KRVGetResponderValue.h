#pragma once

#include <QPoint>

class QAbstractButton;
class QWidget;

// The field being edited in the window: its focused text field (a line edit, or an editable
// combo box); none when the focus is elsewhere or nowhere.
QWidget* KRVEditedField(const QWidget& window);

// Makes the text typed into the window's focused field count before a palette reads its
// fields: the field's end-of-editing road runs. Whether the field took the text (true also
// when no field is being edited); false too while another of the window's fields holds a
// text it refused, which then takes the keyboard and says again what it takes.
bool KRVGetResponderValue(const QWidget& window);
// Whether none of the fields in the widget holds a text it refused; the first that does
// takes the keyboard and says again what it takes.
bool KRVFieldsHoldTheirValues(const QWidget& widget);
// Every field of the window holding a text it refused goes back to the text it last took:
// what Cancel leaves behind.
void KRVDropRefusedTexts(const QWidget& window);
// As KRVGetResponderValue, and a cell being edited in one of the window's tables is written
// into its table; false, leaving the editor open, when the field or the cell refuses its
// text (a validator that does not accept it).
bool KRVEndEditingInWindow(const QWidget& window);

// Gives the keyboard to the window's first control that Tab reaches (shown and enabled),
// and selects its text where it is a text field, so that what the user types replaces it: how
// a palette opens, whichever control had the keyboard when it last closed. Nothing in a window
// without such a control.
void KRVFocusFirstControl(QWidget& window);

// Moves the window so that the point, in the window's own coordinates, lies under the pointer.
void KRVPlaceUnderPointer(QWidget& window, QPoint pointInWindow);

// Moves the window so that the centre of the button, one of its widgets, lies under the
// pointer.
void KRVSetLocationFromOKButton(QWidget& window, const QAbstractButton& button);
