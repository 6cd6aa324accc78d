#pragma once

#include "ui/palettes/KRVNumericPaletteController.h"

class KRVRealTextField;
class QGroupBox;

// Asks the width, height and corner radii of a rectangle to create. The radius fields sit in
// a box that the extend button shows and hides, the window growing or shrinking by 65 points;
// the palette is collapsed when first shown. A side outside its range is refused in its field
// (setUpSideFields). OK and REC are held back while a radius exceeds half its side and the
// user, asked, cancels.
class KRVRectangleCreatePaletteController : public KRVNumericPaletteController {
    Q_OBJECT
public:
    static constexpr int radiusBoxHeight = 65;

    static KRVRectangleCreatePaletteController& sharedRectangleCreatePaletteController();
    KRVRectangleCreatePaletteController();

    void getRadiusOfX(double& radiusX, double& radiusY) const;
    KRVRealTextField& radiusXTextField();
    KRVRealTextField& radiusYTextField();
    QGroupBox& radiusBox();
    // True while the radius box is hidden.
    bool isExtend() const { return m_isExtend; }
    void extendAction() { extendPanelAction(); }
    void extendPanelAction();

protected:
    void awakeFromNib() override;
    bool checkValues() override;

private:
    KRVRealTextField* m_raidusXTextField = nullptr;
    KRVRealTextField* m_radiusYTextField = nullptr;
    QGroupBox* m_radiusBox = nullptr;
    bool m_isExtend = false;
};
