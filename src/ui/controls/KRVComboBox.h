#pragma once

#include <QComboBox>

#include <functional>

// An editable combo box whose typed text ends editing as a KRVTextField does (Return and
// Enter ask textShouldEndEditing; leaving puts a refused text back to the one shown before).
// Chosen entries are never added to the list.
class KRVComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit KRVComboBox(QWidget* parent = nullptr);

    // Asked once the text has passed the box's own checks; none accepts.
    using Delegate = std::function<bool(KRVComboBox&)>;
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    // True ends editing; false keeps the box in editing.
    virtual bool textShouldEndEditing() = 0;

protected:
    // The delegate's answer; true without one.
    bool standardEnding();

private:
    Delegate m_delegate;
};
