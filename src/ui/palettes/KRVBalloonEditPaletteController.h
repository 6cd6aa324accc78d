#pragma once

#include "ui/palettes/KRVLeaderShapeEditPaletteController.h"

class KRVFontButton;

// The palette of balloons: the text (with the document's balloon texts), the circle's radius,
// the arrow of the balloon's style and the text settings, the font also through the font
// panel. With nothing selected OK writes to the balloons being created.
class KRVBalloonEditPaletteController : public KRVLeaderShapeEditPaletteController {
    Q_OBJECT
public:
    static constexpr long balloonValuesType = 2;

    static KRVBalloonEditPaletteController& sharedBalloonEditPaletteController();

    QStringList styleKeys() const override;
    QStringList dimensionKeys() const override;
    KRVFontButton& fontButton();

protected:
    KRVBalloonEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    void setUpEditShape() override;
    ShapeList selectedShapesOfEditView() const override;
    // The font panel closes with the palette.
    void didEndRun(long code) override;

private:
    KRVFontButton* m_fontButton = nullptr;
};
