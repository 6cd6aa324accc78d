#pragma once

#include <QLabel>

// A note shown just below a field, in a small window of its own so that the window holding
// the field need not make room for it: what the field takes, when it refused a text.
class KRVFieldMessage : public QLabel {
    Q_OBJECT
public:
    // Belongs to the field, which places it.
    explicit KRVFieldMessage(QWidget& field);

    // Shows the text under the field's lower left corner; nothing while the field is hidden.
    void showUnderField(const QString& text);

private:
    QWidget& m_field;
};
