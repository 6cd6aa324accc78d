#pragma once

#include "ui/controls/KRVTextField.h"

#include <functional>
#include <optional>

// A field for a real number, as the command panel and the palettes use it. Editing ends as
// KRVTextField says, and a confirmed text takes this road:
// - a text starting with "=" is arithmetic: the rest, grouping commas removed, goes to the
//   shared calculator and the field later shows the answer, to be confirmed in turn;
// - a text that is no real number is refused, and so is a number outside the limits (both
//   limits belong to the range), the note under the field saying what it takes;
// - otherwise the delegate decides (none accepts), and an accepted number is committed.
// Its context menu and short-cuts offer the number-field actions (KRVAddNumberFieldActions)
// unless it takes any text.
class KRVRealTextField : public KRVTextField {
    Q_OBJECT
public:
    explicit KRVRealTextField(QWidget* parent = nullptr);

    // The decimal places a field shows unless told otherwise: a tenth of a micrometre of a
    // length in millimetres, a ten-thousandth of a degree.
    static constexpr int defaultDecimalPlaces = 4;
    // A number as such a field shows it: in the C locale, rounded to the decimal places,
    // without the zeros that would end them ("60", "0.32" for a single-precision 0.32).
    static QString numberText(double value, int decimalPlaces = defaultDecimalPlaces);
    // A value as a field shows it: a number as above, anything else as its text.
    static QString valueText(const QVariant& value);

    // The decimal places of the numbers the field shows.
    int decimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(int places) { m_decimalPlaces = places; }

    // Shows the number as the field's text (numberText).
    void setDoubleValue(double value);
    // The text as a number; 0 when it is none.
    double doubleValue() const;
    // The text as a number; none for a text that is no number or one too large for a double.
    // While the field shows what setDoubleValue gave it, the number given, to all its digits:
    // confirming a field unedited changes no value by the rounding of its text.
    std::optional<double> finiteDoubleValue() const;

    // The least and the greatest number the field accepts; none: no limit.
    void setMinimum(std::optional<double> minimum) { m_minimum = minimum; }
    std::optional<double> minimum() const { return m_minimum; }
    void setMaximum(std::optional<double> maximum) { m_maximum = maximum; }
    std::optional<double> maximum() const { return m_maximum; }

    // The words for what the field takes ("a number from 1 to 999") where the limits alone
    // do not say it, as when the delegate refuses more; empty: the limits' words.
    void setAcceptedValuesText(const QString& text) { m_acceptedValuesText = text; }
    QString acceptedValuesText() const override;

    // Asked before an accepted number is committed; false keeps the field in editing.
    using Delegate = std::function<bool(KRVRealTextField&)>;
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    // A field for any text, the empty one included: no arithmetic and no number check, only
    // the delegate decides, and nothing is committed as a number.
    void setTakesAnyText(bool on) { m_takesAnyText = on; }
    bool takesAnyText() const { return m_takesAnyText; }

    // The road a confirmed text takes: true ends editing and commits the number.
    bool textShouldEndEditing() override;
    // Hands "=…" to the calculator and answers false; any other text answers true.
    bool calculationString(const QString& text);
    // The same for any field: the answer later becomes control's text.
    static bool calculationString(const QString& text, QLineEdit* control);

signals:
    // A number the user confirmed.
    void valueCommitted(double value);

protected:
    // Whether the present text is taken as any text rather than as a number.
    virtual bool skipsNumberChecks() const { return m_takesAnyText; }

private:
    Delegate m_delegate;
    // The number setDoubleValue showed, and its text.
    std::optional<double> m_shownValue;
    QString m_shownValueText;
    int m_decimalPlaces = defaultDecimalPlaces;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
    bool m_takesAnyText = false;
    QString m_acceptedValuesText;
};
