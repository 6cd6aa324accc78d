#pragma once

#include "geometry/KRVPoint.h"
#include "ui/palettes/KRVNumericPaletteController.h"

// Asks a move: the x and y distances (offering the move values among the preset values) and
// a number of copies, offered from the bundle list "valuesList" under "numberOfCopyList".
// OK and REC are held back while a distance is no finite number or the count no whole number
// from 0 to 999.
class KRVMovePaletteController : public KRVNumericPaletteController {
    Q_OBJECT
public:
    // The preset values type of move distances.
    static constexpr long moveValuesType = 3;

    static KRVMovePaletteController& sharedMovePaletteController();
    KRVMovePaletteController();

    KRVValuesTextField& copyComboBox();
    void getDistance(KRVSize& distance, int& copies) const;

protected:
    void awakeFromNib() override;
    bool checkValues() override;

private:
    KRVValuesTextField* m_copyComboBox = nullptr;
};
