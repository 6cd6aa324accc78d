#pragma once

#include <QLabel>

class QScreen;

// A note shown just below a field, in a small window of its own so that the window holding
// the field need not make room for it: what the field takes, when it refused a text.
class KRVFieldMessage : public QLabel {
    Q_OBJECT
public:
    // Belongs to the field, which places it.
    explicit KRVFieldMessage(QWidget& field);

    // Shows the text under the field's lower left corner, or above the field where the screen
    // has no room below it, and moved in from a side of the screen it would pass; nothing
    // while the field is hidden.
    void showUnderField(const QString& text);

private:
    // Where the note, at its present size, goes on the screen (global coordinates); below the
    // field without a screen.
    QPoint placeOnScreen(const QScreen* screen) const;

    QWidget& m_field;
};
