#pragma once

#include "ui/controls/KRVComboBox.h"

// An editable combo box for a real number; "=…" is worked out by the shared calculator as in
// KRVRealTextField, whose number-field actions its text offers too.
class KRVRealComboBox : public KRVComboBox {
    Q_OBJECT
public:
    explicit KRVRealComboBox(QWidget* parent = nullptr);

    // The empty text as the delegate answers; "=…" starts a calculation and keeps editing;
    // anything else must satisfy the delegate and be a real number.
    bool textShouldEndEditing() override;
};
