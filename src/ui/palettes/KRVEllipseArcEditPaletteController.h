#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

class KRVAnchorMatrix;

// The palette of elliptical arcs: size and angle as the circle's, and the start angle, end
// angle and direction, which OK sets before the rotation and the rectangle.
class KRVEllipseArcEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVEllipseArcEditPaletteController& sharedEllipseArcEditPaletteController();

    QStringList editKeys() const override;
    void applyEditPropertiesToShapes(const ShapeList& shapes) override;

    KRVAnchorMatrix& anchorMatrix();

protected:
    KRVEllipseArcEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    void setUpEditShape() override;

private:
    KRVAnchorMatrix* m_anchor = nullptr;
};
