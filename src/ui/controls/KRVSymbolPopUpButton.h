#pragma once

#include "ui/controls/KRVItemPopUpButton.h"

// The symbols of the followed document, by name. The symbol list has no items notification.
class KRVSymbolPopUpButton : public KRVItemPopUpButton {
    Q_OBJECT
public:
    explicit KRVSymbolPopUpButton(QWidget* parent = nullptr)
        : KRVItemPopUpButton(Kind::Symbol, parent)
    {
    }
};
