#pragma once

#include "ui/palettes/KRVNumericPaletteController.h"

// Asks how a shape is cut: columns and rows for a rectangle, pieces for a line, an arc or a
// circle. Each field takes whole numbers from 0 (one piece) to maximumCount; OK holds the
// palette back while a field holds anything else. The first run shows 1, 1, 1, later runs
// what was typed last. No REC button, no preset values.
class KRVSplitShapesPaletteController : public KRVNumericPaletteController {
    Q_OBJECT
public:
    static constexpr long maximumCount = 1000;

    static KRVSplitShapesPaletteController& sharedSplitShapesPaletteController();
    KRVSplitShapesPaletteController();

    KRVValuesTextField& widthNumberField() { return widthCombo(); }
    KRVValuesTextField& heightNumberField() { return heightCombo(); }
    KRVValuesTextField& lengthNumberField();
    void getWidthNumber(long& widthNumber, long& heightNumber, long& lengthNumber) const;

protected:
    void awakeFromNib() override;
    bool checkValues() override;

private:
    KRVValuesTextField* m_lengthField = nullptr;
};
