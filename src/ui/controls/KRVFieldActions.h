#pragma once

#include <functional>

class QLineEdit;
class QMenu;
class QWidget;

// The number-field actions: on a field, or on the field a palette window edits (its focus
// widget, when that is a text field; with no text field in focus they do nothing).

// Switches the arithmetic entry: "=12" becomes "12", "12" becomes "=12", "" becomes "=".
void KRVInsertEqualAtFront(QLineEdit& field);
void KRVInsertEqualAtFront(QWidget& window);
// Negates the field's number ("%g"); a text whose value is 0 is left alone.
void KRVNumberToMirror(QLineEdit& field);
void KRVNumberToMirror(QWidget& window);
// Moves on to the next key view as Tab does: the field's editing must end first.
void KRVActionNextKeyView(QLineEdit& field);
void KRVActionNextKeyView(QWidget& window);

// Gives a number field the three actions as items of its context menu, "Calculate", "Change
// Sign" and "Next Field", each with a short-cut while the field has the focus: Ctrl+=,
// Ctrl+- and Ctrl+Return (none of them types into a number, and no menu uses them). While
// offered answers false (the field takes any text) the items are not shown and the short-cuts
// do nothing.
void KRVAddNumberFieldActions(QLineEdit& field, std::function<bool()> offered);
// The field's context menu: the standard one, then the number items when the field has them
// and they are offered. The caller owns it.
QMenu* KRVNumberFieldContextMenu(QLineEdit& field);
