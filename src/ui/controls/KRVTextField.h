#pragma once

#include <QLineEdit>
#include <QPointer>

// A text field whose editing ends through one question, textShouldEndEditing: Return and
// Enter ask it, Tab asks it before the focus moves on (to the next key view when one is set),
// and a refusal keeps the field in editing with the typed text for correction. Leaving the
// field cannot be refused: a refused text is then replaced by the text shown when editing
// began.
class KRVTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit KRVTextField(QWidget* parent = nullptr);

    // True ends editing; false keeps the field in editing.
    virtual bool textShouldEndEditing() = 0;

    // Where Tab goes from this field once its text is accepted; none: the focus chain.
    void setNextKeyView(QWidget* view) { m_nextKeyView = view; }
    QWidget* nextKeyView() const { return m_nextKeyView; }

protected:
    // Editing began: the shown text is what a refused text gives way to on leaving.
    virtual void textDidBeginEditing() {}
    // The present text becomes the one put back when a later refused text loses the focus.
    void keepShownText() { m_shownText = text(); }

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<QWidget> m_nextKeyView;
    QString m_shownText;
};
