#pragma once

#include "ui/palettes/KRVModalPaletteController.h"

class KRVValuesTextField;
class QPushButton;

// Asks how many copies to make: a count field offering "1" to "10" and OK, which ends the
// run with the count as its code. The field takes whole numbers from 0 to 999 only; OK with
// anything else keeps the dialog up.
class KRVRequestTimesPaletteController : public KRVModalPaletteController {
    Q_OBJECT
public:
    static KRVRequestTimesPaletteController& sharedRequestTimesPaletteController();
    KRVRequestTimesPaletteController();

    KRVValuesTextField& timesField();
    QPushButton& okButton();
    void buttonAction();

protected:
    void awakeFromNib(QDialog& window) override;
    void defaultButtonAction() override { buttonAction(); }

private:
    KRVValuesTextField* m_timesField = nullptr;
    QPushButton* m_OKButton = nullptr;
};
