#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

class KRVAnchorMatrix;

// The palette of straight lines (polygons of two vertexes): direction and length, about the
// start point (anchor 0), the middle (1) or the end point (2). The anchors are drawn turned
// to the line.
class KRVPolygonEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVPolygonEditPaletteController& sharedPolygonEditPaletteController();

    QStringList editKeys() const override;
    void applyEditPropertiesToShapes(const ShapeList& shapes) override;

    KRVAnchorMatrix& anchorMatrix();

protected:
    KRVPolygonEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    void setUpEditShape() override;

private:
    KRVAnchorMatrix* m_anchor = nullptr;
};
