#pragma once

#include "shapes/KRVDrawingView.h"

#include <memory>

// A sheet view of the section, for what the drawing renders again off screen (a masked
// group) and for pattern tiles, which keep their place in the sheet's display space.
class SheetView : public KRVDrawingView {
public:
    explicit SheetView(std::shared_ptr<KRVSectionItem> section) : m_section(std::move(section)) {}
    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return 1.0; }

private:
    std::shared_ptr<KRVSectionItem> m_section;
};
