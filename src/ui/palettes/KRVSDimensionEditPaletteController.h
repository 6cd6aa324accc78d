#pragma once

#include "ui/palettes/KRVDimensionEditPaletteController.h"

// The palette of straight (linear) dimensions: their length and direction, with the style's spaces,
// arrows and number format beside them.
class KRVSDimensionEditPaletteController : public KRVDimensionEditPaletteController {
    Q_OBJECT
public:
    static KRVSDimensionEditPaletteController& sharedSDimensionEditPaletteController();

    QStringList styleKeys() const override;
    QStringList dimensionKeys() const override;

protected:
    KRVSDimensionEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
};
