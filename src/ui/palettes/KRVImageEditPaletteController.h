#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

class KRVAnchorMatrix;
class KRVImage;
class QCheckBox;

// The palette of placed pictures: opacity, angle, vertical mirror, size about the chosen
// anchor, and a switch that gives each picture its natural size instead of the typed one.
// Size and angle reach a picture only through its rectangle, so one Undo brings back its
// origin and size together.
class KRVImageEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVImageEditPaletteController& sharedImageEditPaletteController();

    QStringList editKeys() const override;
    void applyEditPropertiesToShapes(const ShapeList& shapes) override;

    KRVAnchorMatrix& anchorMatrix();
    // On: OK gives each picture its natural size, where the key naturalSize is enabled. Off
    // at every opening.
    QCheckBox& naturalCheckBox();

    // Sets the opacity as one undoable change that redraws the picture.
    static void setFractionOfImage(KRVImage& image, float fraction);

protected:
    KRVImageEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    void setUpEditShape() override;

private:
    KRVAnchorMatrix* m_anchor = nullptr;
    QCheckBox* m_naturalCheckBox = nullptr;
};
