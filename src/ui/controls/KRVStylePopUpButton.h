#pragma once

#include "ui/controls/KRVItemPopUpButton.h"

// The dimension styles of the followed document. It shows the current style: after a
// rebuild from a document the style manager's current one; after a change of the styles the
// one named as the current dimension's style.
class KRVStylePopUpButton : public KRVItemPopUpButton {
    Q_OBJECT
public:
    explicit KRVStylePopUpButton(QWidget* parent = nullptr);

protected:
    void menuDidChange(bool fromItemsNotification) override;
};
