#pragma once

#include <QString>
#include <QStringView>

#include <array>

// One element of a subpath of the external tool's answer, in one coordinate: its type ("m"
// move, "l" line, "c" curve; "pembo" until a type is given) and its values, one for a move or
// a line, three for a curve (first control, second control, end).
class DValues {
public:
    static constexpr unsigned long maxValues = 6;

    DValues() = default;
    // A null type keeps "pembo".
    explicit DValues(const QString& type);
    DValues(const QString& type, QStringView value);

    const QString& type() const { return m_type; }
    // Appends the value the text starts with (0 for no number); false, with nothing added,
    // when the element is full or the value is not finite.
    bool addString(QStringView value);
    // 0 for an index at or beyond count.
    double getValueAtIndex(unsigned long index) const;
    unsigned long count() const { return m_i; }

private:
    QString m_type = QStringLiteral("pembo");
    std::array<double, maxValues> m_values{};
    unsigned long m_i = 0;
};
