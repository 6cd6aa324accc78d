#pragma once

#include "ui/palettes/KRVDimensionEditPaletteController.h"

class KRVAnchorMatrix;

// The palette of straight (linear) dimensions: their length and direction, with the style's spaces,
// arrows and number format beside them. A length is kept about the start of the measured
// stretch (anchor 0), its middle (1) or its end (2), drawn turned to the dimension: the
// measured points move along the measured direction and the extension lines stay square to
// the dimension line.
class KRVSDimensionEditPaletteController : public KRVDimensionEditPaletteController {
    Q_OBJECT
public:
    static KRVSDimensionEditPaletteController& sharedSDimensionEditPaletteController();

    QStringList styleKeys() const override;
    QStringList dimensionKeys() const override;

    KRVAnchorMatrix& anchorMatrix();

protected:
    KRVSDimensionEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    void setUpEditShape() override;
    // The length about the anchor; a length below 0 (or no number) beeps and leaves that
    // target's length as it was.
    void applyDimensionKey(KRVDimension& dimension, const QString& key) override;

private:
    KRVAnchorMatrix* m_anchor = nullptr;
};
