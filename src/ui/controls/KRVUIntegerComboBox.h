#pragma once

#include "ui/controls/KRVComboBox.h"

// An editable combo box for a count: digits only, the empty text included.
class KRVUIntegerComboBox : public KRVComboBox {
    Q_OBJECT
public:
    explicit KRVUIntegerComboBox(QWidget* parent = nullptr);

    bool textShouldEndEditing() override;
};
