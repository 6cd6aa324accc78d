#pragma once

#include "ui/palettes/KRVNumericPaletteController.h"

// Asks the width and height of a circle or ellipse to create: the numeric palette with its
// two fields only, offering the rectangle sizes and taking the sides the rectangle palette
// takes (setUpSideFields).
class KRVCircleCreatePaletteController : public KRVNumericPaletteController {
    Q_OBJECT
public:
    static KRVCircleCreatePaletteController& sharedCircleCreatePaletteController();
    KRVCircleCreatePaletteController();

protected:
    void awakeFromNib() override;
};
