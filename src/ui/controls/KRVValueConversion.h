#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// One conversion a binding runs between a model value and what its control shows: the kind
// of value it makes, whether it also runs back, and the two directions. A value of an
// unexpected kind is read through its number, text or boolean reading; a missing value
// (an invalid QVariant) gives what each conversion makes of nothing, never a failure.
class KRVValueConversion {
public:
    enum class ValueClass { Number, String, Image, Color, Text };
    using Function = std::function<QVariant(const QVariant&)>;

    KRVValueConversion(QString className, ValueClass valueClass, Function forward,
                       Function backward = {});

    const QString& className() const { return m_className; }
    ValueClass transformedValueClass() const { return m_valueClass; }
    bool allowsReverseTransformation() const { return bool(m_backward); }
    QVariant transformedValue(const QVariant& value) const;
    // A conversion that does not run back answers nothing.
    QVariant reverseTransformedValue(const QVariant& value) const;

    // The conversion of that class name, made once and kept; none for an unknown name.
    static std::shared_ptr<const KRVValueConversion> conversionOfClass(const QString& className);

private:
    QString m_className;
    ValueClass m_valueClass;
    Function m_forward;
    Function m_backward;
};
