/*
 * Answers a section's drawing questions from the shape itself, leaving the drawing options unused.
 * Copies go through make, so a copy has been through setUp before copyValuesTo fills it.
 */
#include "resources/KRVAttachArrowSectionItem.h"

#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVShape.h"

std::shared_ptr<KRVAttachArrowSectionItem> KRVAttachArrowSectionItem::make()
{
    auto section = std::make_shared<KRVAttachArrowSectionItem>();
    setUp(section, nullptr);
    return section;
}

std::shared_ptr<KRVSectionItem> KRVAttachArrowSectionItem::copy() const
{
    const auto section = make();
    copyValuesTo(*section);
    return section;
}

double KRVAttachArrowSectionItem::scaleFactor() const
{
    return 1.0;
}

double KRVAttachArrowSectionItem::strokeWidthOnShape(const KRVShape& shape,
                                                     const KRVDrawingOptions&, float) const
{
    const std::shared_ptr<KRVLineWidthItem> width = shape.lineWidthItem();
    // Without a line width item the stroke width is 0. A width of 0.5 in a section of scale 2
    // gives 1.0; a shape without a section counts as scale 1.
    if (!width)
        return 0;
    const std::shared_ptr<KRVSectionItem> section = shape.sectionItem();
    return (section ? section->scaleFactor() : 1.0) * width->lineWidth();
}

std::optional<pf::Color>
KRVAttachArrowSectionItem::strokeColorOnShape(const KRVShape& shape, const KRVDrawingOptions&) const
{
    return shape.strokeColor();
}

KRVFill KRVAttachArrowSectionItem::fillColorOnShape(const KRVShape&, const KRVDrawingOptions&) const
{
    return {};
}
