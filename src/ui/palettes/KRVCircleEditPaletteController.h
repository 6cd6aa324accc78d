#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

class KRVAnchorMatrix;

// The palette of circles and ellipses: the two diameters and the angle, resized and turned
// about the chosen anchor as a rectangle is.
class KRVCircleEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVCircleEditPaletteController& sharedCircleEditPaletteController();

    QStringList editKeys() const override;
    void applyEditPropertiesToShapes(const ShapeList& shapes) override;

    KRVAnchorMatrix& anchorMatrix();
    void exchangeEachValue();

protected:
    KRVCircleEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    void setUpEditShape() override;

private:
    KRVAnchorMatrix* m_anchor = nullptr;
};
