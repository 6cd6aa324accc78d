#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

class KRVAnchorMatrix;
class QWidget;

// The rectangle's palette: width, height, angle and corner radii, resized and turned about the
// chosen anchor. Corner radii over half the size ask before OK writes them. The radius fields
// sit in a box that the extend button shows and hides; the palette first shows collapsed.
class KRVRectangleEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVRectangleEditPaletteController& sharedRectangleEditPaletteController();

    QStringList editKeys() const override;
    void applyEditPropertiesToShapes(const ShapeList& shapes) override;

    KRVAnchorMatrix& anchorMatrix();
    // Swaps the width and height fields' values on the copy.
    void exchangeEachValue();
    // Shows or hides the radius box, alternately.
    void extendAction();
    bool isRadiusBoxShown() const;

protected:
    KRVRectangleEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    void setUpEditShape() override;
    bool validateOK() override;

private:
    KRVAnchorMatrix* m_anchor = nullptr;
    QWidget* m_radiusBox = nullptr;
    bool m_isExtend = false;
};
