#pragma once

#include "ui/palettes/KRVDimensionEditPaletteController.h"

// The palette of angle dimensions: the arc's radius, start and sweep, and the centre as "{x, y,
// z}", with the style's spaces, arrows and number format beside them.
class KRVADimensionEditPaletteController : public KRVDimensionEditPaletteController {
    Q_OBJECT
public:
    static KRVADimensionEditPaletteController& sharedADimensionEditPaletteController();

    QStringList styleKeys() const override;
    QStringList dimensionKeys() const override;

protected:
    KRVADimensionEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
};
