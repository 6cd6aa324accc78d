#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

// Turns a measured value into dimension text by a three-part format
// "positive;zero;negative", each part a pattern such as "#,##0" or "0.00" with any text
// around it ("(#,##0)", "#,##0 mm"). In a pattern a comma asks for grouping, the zeros
// before the decimal point are the fewest whole digits, the zeros after it the fewest
// decimals and the '#' after them the further decimals shown when not zero. Rounding is
// half to even; the grouping separator and the decimal point are those of the user's locale
// (QLocale()), three digits to a group. The negative part shows the magnitude: its sign comes
// from the part's own text.
//
// A format of one part serves all three; of two parts, the second is the negative part and
// zero uses the first.
class KRVNumberFormatter {
public:
    // "#,##0;0;(#,##0)".
    KRVNumberFormatter();
    explicit KRVNumberFormatter(const QString& format);

    QString format() const;
    void setFormat(const QString& format);
    const QString& positiveFormat() const { return m_positive; }
    void setPositiveFormat(const QString& format) { m_positive = format; }
    const QString& zeroFormat() const { return m_zero; }
    const QString& negativeFormat() const { return m_negative; }

    // The three texts, and back: none (false) for anything but three strings.
    QStringList formatTexts() const { return {m_positive, m_zero, m_negative}; }
    static bool fromFormatTexts(const QStringList& texts, KRVNumberFormatter& formatter);

    QString stringForObjectValue(double value) const;

    friend bool operator==(const KRVNumberFormatter&, const KRVNumberFormatter&) = default;

private:
    QString m_positive;
    QString m_zero;
    QString m_negative;
};

Q_DECLARE_METATYPE(KRVNumberFormatter)
