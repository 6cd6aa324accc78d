#pragma once

#include "ui/controls/KRVTextField.h"

#include <optional>

// A field for a count: editing ends on digits only ("007" too). Emptied, the field takes back
// the text it had when editing began and ends editing.
class KRVUIntegerTextField : public KRVTextField {
    Q_OBJECT
public:
    explicit KRVUIntegerTextField(QWidget* parent = nullptr);

    bool textShouldEndEditing() override;
    QString acceptedValuesText() const override;
    // The text when editing last began; none before the field is first edited.
    const std::optional<QString>& oldString() const { return m_oldString; }

signals:
    // A count the user confirmed; digits too many for a number give the largest one.
    void valueCommitted(qulonglong value);

protected:
    void textDidBeginEditing() override;

private:
    std::optional<QString> m_oldString;
};
