#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>

// A field for a real number, as the command panel and the palettes use it. Editing ends on
// Return, Enter, Tab and leaving the field, and may be refused, keeping the field in editing:
// - a text starting with "=" is arithmetic: the rest, grouping commas removed, goes to the
//   shared calculator and the field later shows the answer, to be confirmed in turn;
// - a text that is no real number is refused;
// - otherwise the delegate decides (none accepts), and an accepted number is committed.
// Leaving the field cannot be refused: a refused text is then replaced by the value shown
// before editing began.
class KRVRealTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit KRVRealTextField(QWidget* parent = nullptr);

    // Shows the number as the field's text, in the C locale, shortest form ("%g" with up
    // to 12 significant digits).
    void setDoubleValue(double value);
    // The text as a number; 0 when it is none.
    double doubleValue() const;
    // The text as a number; none for a text that is no number or one too large for a double.
    std::optional<double> finiteDoubleValue() const;

    // Asked before an accepted number is committed; false keeps the field in editing.
    using Delegate = std::function<bool(KRVRealTextField&)>;
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    // A field for any text, the empty one included: no arithmetic and no number check, only
    // the delegate decides, and nothing is committed as a number.
    void setTakesAnyText(bool on) { m_takesAnyText = on; }
    bool takesAnyText() const { return m_takesAnyText; }

    // Where Tab goes from this field once its text is accepted; none: the focus chain.
    void setNextKeyView(QWidget* view) { m_nextKeyView = view; }
    QWidget* nextKeyView() const { return m_nextKeyView; }

    // The road a confirmed text takes: true ends editing and commits the number.
    bool textShouldEndEditing();
    // Hands "=…" to the calculator and answers false; any other text answers true.
    bool calculationString(const QString& text);

signals:
    // A number the user confirmed.
    void valueCommitted(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    Delegate m_delegate;
    QPointer<QWidget> m_nextKeyView;
    // The text shown when editing began, put back when a refused text loses the focus.
    QString m_shownText;
    bool m_takesAnyText = false;
};
