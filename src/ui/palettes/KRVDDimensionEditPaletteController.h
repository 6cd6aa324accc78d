#pragma once

#include "ui/palettes/KRVDimensionEditPaletteController.h"

// The palette of diameter dimensions: the diameter and its direction, with the style's spaces,
// arrows and number format beside them.
class KRVDDimensionEditPaletteController : public KRVDimensionEditPaletteController {
    Q_OBJECT
public:
    static KRVDDimensionEditPaletteController& sharedDDimensionEditPaletteController();

    QStringList styleKeys() const override;
    QStringList dimensionKeys() const override;

protected:
    KRVDDimensionEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
};
