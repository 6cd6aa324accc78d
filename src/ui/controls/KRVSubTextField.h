#pragma once

#include "ui/controls/KRVTextField.h"

#include <functional>

// A text field that has its delegate look at the text at every end of editing, leaving the
// field included; the delegate's answer does not hold the editing back.
class KRVSubTextField : public KRVTextField {
    Q_OBJECT
public:
    explicit KRVSubTextField(QWidget* parent = nullptr);

    using Delegate = std::function<bool(KRVSubTextField&)>;
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    bool textShouldEndEditing() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    Delegate m_delegate;
};
