#pragma once

#include "resources/KRVSectionItem.h"

// The section of the arrow palette's preview. The lines and curves shown there are drawn as
// they are, whatever the window's colour mode or hairline rule: at scale 1, in their own
// stroke colours and line widths, and without fill, so that only the arrows stand out.
class KRVAttachArrowSectionItem : public KRVSectionItem {
public:
    static std::shared_ptr<KRVAttachArrowSectionItem> make();

    std::shared_ptr<KRVSectionItem> copy() const override;

    // Always 1, whatever ratio_x holds.
    double scaleFactor() const override;
    // The shape's section's scale times the width of the shape's line width item; neither
    // the options nor the ratio count.
    double strokeWidthOnShape(const KRVShape& shape, const KRVDrawingOptions& options,
                              float ratio) const override;
    // The shape's own stroke colour.
    std::optional<pf::Color> strokeColorOnShape(const KRVShape& shape,
                                                const KRVDrawingOptions& options) const override;
    // No fill.
    KRVFill fillColorOnShape(const KRVShape& shape,
                             const KRVDrawingOptions& options) const override;
};
