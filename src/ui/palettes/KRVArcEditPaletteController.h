#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

// The palette of circular arcs: centre, start and end angle, radius and direction, written by
// the shared loop in that order (a later key sees the points the earlier ones set).
class KRVArcEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVArcEditPaletteController& sharedArcEditPaletteController();

    QStringList editKeys() const override;

protected:
    KRVArcEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
};
