#pragma once

#include "ui/palettes/KRVModalPaletteController.h"

class KRVRealTextField;
class QPushButton;

// Asks the flatness curves are cut into straight segments with, a length on paper in
// millimetres, kept in hundredths (10 for 0.10 at first) and shown between runs as last
// accepted. OK ends the run with 1, Cancel with -1. OK with a flatness that is not a finite
// number of at least one hundredth keeps the dialog up.
class KRVRequestFlatnessPaletteController : public KRVModalPaletteController {
    Q_OBJECT
public:
    static constexpr long okCode = 1;
    static constexpr long cancelCode = -1;

    static KRVRequestFlatnessPaletteController& sharedRequestFlatnessPaletteController();
    KRVRequestFlatnessPaletteController();

    // The accepted flatness in millimetres, in single precision.
    float flatness() const { return float(m_flatness) / 100.0f; }

    KRVRealTextField& flatnessField();
    QPushButton& okButton();
    QPushButton& cancelButton();
    // OK takes the field's flatness when it is good; any other sender cancels.
    void buttonAction(QPushButton* sender);

protected:
    void awakeFromNib(QDialog& window) override;
    void defaultButtonAction() override { buttonAction(m_OKButton); }

private:
    long m_flatness = 10;
    KRVRealTextField* m_flatnessField = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
