#pragma once

#include "ui/palettes/KRVModalPaletteController.h"

class QButtonGroup;
class QComboBox;
class QPushButton;

// Asks whether the external boolean tool's results are to be polygons (flat, tag 0) or
// splines (curved, tag 1), and a flatness from a pop-up whose tags are hundredths of a
// millimetre. OK ends the run with 1, any other button with -1.
class KRVGLOperationPaletteController : public KRVModalPaletteController {
    Q_OBJECT
public:
    static constexpr long okCode = 1;
    static constexpr long cancelCode = -1;

    static KRVGLOperationPaletteController& sharedGLOperationPaletteController();
    KRVGLOperationPaletteController();

    long gloType() const { return m_gloType; }
    // Flat when the chosen tag is 0; the flatness is the pop-up's tag × 0.01, in single
    // precision.
    void getGloTypeIsFlat(bool& isFlat, float& flatness);

    QButtonGroup& gloTypeMatrix();
    QComboBox& flatnessPopUp();
    QPushButton& okButton();
    QPushButton& cancelButton();
    void buttonAction(QPushButton* sender);

protected:
    void awakeFromNib(QDialog& window) override;
    void defaultButtonAction() override { buttonAction(m_OKButton); }

private:
    long m_gloType = 0;
    QButtonGroup* m_gloTypeMatrix = nullptr;
    QComboBox* m_flatnessPopUp = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
