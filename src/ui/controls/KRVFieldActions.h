#pragma once

class QWidget;

// The number-field actions a palette window offers on the field being edited in it (its
// focus widget, when that is a text field); with no text field in focus they do nothing.

// Switches the arithmetic entry: "=12" becomes "12", "12" becomes "=12", "" becomes "=".
void KRVInsertEqualAtFront(QWidget& window);
// Negates the field's number ("%g"); a text whose value is 0 is left alone.
void KRVNumberToMirror(QWidget& window);
// Moves on to the next key view as Tab does: the field's editing must end first.
void KRVActionNextKeyView(QWidget& window);
