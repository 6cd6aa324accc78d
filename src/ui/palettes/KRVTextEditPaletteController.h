#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

class KRVAnchorMatrix;
class KRVTenKeysView;

// The palette of a text area's frame: insets, corner radius, width and height. A new size
// grows or shrinks the frame about the chosen anchor of the old one; text areas are never
// turned. The text itself is edited in place, not here. The drawer holds a number pad.
class KRVTextEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVTextEditPaletteController& sharedTextEditPaletteController();

    QStringList editKeys() const override;
    void applyEditPropertiesToShapes(const ShapeList& shapes) override;

    KRVAnchorMatrix& anchorMatrix();
    KRVTenKeysView& tenKeysView();
    // Swaps the width and height fields' values on the copy; OK applies them.
    void exchangeEachValue();

protected:
    KRVTextEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;

private:
    KRVAnchorMatrix* m_anchor = nullptr;
    KRVTenKeysView* m_tenKeys = nullptr;
};
