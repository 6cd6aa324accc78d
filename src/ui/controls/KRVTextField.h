#pragma once

#include <QLineEdit>
#include <QPointer>

#include <optional>

class KRVFieldMessage;

// A text field whose editing ends through one question, textShouldEndEditing: Return and
// Enter ask it, Tab asks it before the focus moves on (to the next key view when one is set),
// and leaving the field asks it. A text the field takes lets Return go on to the window, so
// that a dialog's default button acts after the field took its value. A refused text stays in
// the field, never replaced by an earlier one, and a note below the field says what it takes;
// the window's OK (KRVGetResponderValue) and the tools refuse to go on while a field holds it.
class KRVTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit KRVTextField(QWidget* parent = nullptr);
    ~KRVTextField() override;

    // True ends editing; false keeps the field in editing.
    virtual bool textShouldEndEditing() = 0;

    // Where Tab goes from this field once its text is accepted; none: the focus chain.
    void setNextKeyView(QWidget* view) { m_nextKeyView = view; }
    QWidget* nextKeyView() const { return m_nextKeyView; }

    // What the field takes, as the words that follow "Type " ("a number from 1 to 999");
    // empty when there are no such words.
    virtual QString acceptedValuesText() const { return {}; }
    // The note shown under the field when it refuses a text.
    QString refusalMessage() const;
    // Whether the field shows a text it refused.
    bool holdsRefusedText() const { return m_refusedText && *m_refusedText == text(); }
    // The field takes the keyboard and shows its note again.
    void tellRefusal();
    // A refused text gives way to the text the field last took.
    void dropRefusedText();
    // The note, while it shows; none otherwise.
    KRVFieldMessage* shownMessage() const;

protected:
    // Editing began: the shown text is what a refused text gives way to on leaving.
    virtual void textDidBeginEditing() {}
    // The present text is taken: a later refused text gives way to it.
    void keepShownText();
    // Refuses the present text: it stays for correction and the note says what the field
    // takes. Answers false, the answer of a refusal.
    bool refuseText();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void hideMessage();

    QPointer<QWidget> m_nextKeyView;
    QString m_shownText;
    std::optional<QString> m_refusedText;
    KRVFieldMessage* m_message = nullptr;
};
