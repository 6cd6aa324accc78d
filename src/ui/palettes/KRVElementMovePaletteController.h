#pragma once

#include "geometry/KRVPoint.h"
#include "ui/palettes/KRVNumericPaletteController.h"

// Asks the x and y distances by which the parts of shapes inside the element-selection
// rectangle move; held back while one is no finite number.
class KRVElementMovePaletteController : public KRVNumericPaletteController {
    Q_OBJECT
public:
    static KRVElementMovePaletteController& sharedElementMovePaletteController();
    KRVElementMovePaletteController();

    void getDistance(KRVSize& distance) const;

protected:
    void awakeFromNib() override;
    bool checkValues() override;
};
