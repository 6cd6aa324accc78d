#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

// The palette of groups: how the members are drawn together (in turn, clipped, masked or
// blended) and the blend mode of the blended drawing. The blend mode is written before the
// draw mode, so a group switched to blending draws with the mode shown. No drawer.
class KRVGroupEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVGroupEditPaletteController& sharedGroupEditPaletteController();

    QStringList editKeys() const override;

protected:
    KRVGroupEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    bool hasDrawer() const override { return false; }
};
