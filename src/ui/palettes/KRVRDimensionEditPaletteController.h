#pragma once

#include "ui/palettes/KRVDimensionEditPaletteController.h"

// The palette of radius dimensions: the radius and its direction, with the style's spaces, arrows
// and number format beside them.
class KRVRDimensionEditPaletteController : public KRVDimensionEditPaletteController {
    Q_OBJECT
public:
    static KRVRDimensionEditPaletteController& sharedRDimensionEditPaletteController();

    QStringList styleKeys() const override;
    QStringList dimensionKeys() const override;

protected:
    KRVRDimensionEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
};
