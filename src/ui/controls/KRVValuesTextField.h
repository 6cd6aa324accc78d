#pragma once

#include "ui/controls/KRVRealTextField.h"

#include <QString>
#include <QStringList>

// A real-number field (or, taking any text, a text field) that offers preset values: the
// values type names the lists of the document's preset values it offers and to which a
// recorded value goes (1 leader-note texts, 2 balloon texts, 3 move values, 4 rectangle
// sizes); the origin string is the entry its list of values starts from; the
// string list is what the list offers, a chosen string being put into the field.
class KRVValuesTextField : public KRVRealTextField {
    Q_OBJECT
public:
    explicit KRVValuesTextField(QWidget* parent = nullptr);

    // No type (-1) until one is set: such a field records nothing.
    long valuesType() const { return m_valuesType; }
    void setValuesType(long type) { m_valuesType = type; }
    const QString& originString() const { return m_originString; }
    void setOriginString(const QString& origin) { m_originString = origin; }
    const QStringList& stringList() const { return m_stringList; }
    void setStringList(const QStringList& strings) { m_stringList = strings; }

    // Puts one of the offered strings into the field as if typed; a string the list does
    // not offer changes nothing. Whether it was taken.
    bool chooseString(const QString& string);

private:
    long m_valuesType = -1;
    QString m_originString;
    QStringList m_stringList;
};
