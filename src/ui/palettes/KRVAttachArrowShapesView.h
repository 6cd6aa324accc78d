#pragma once

#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"

#include <QWidget>

#include <memory>
#include <optional>

class KRVAttachArrowPaletteController;
class KRVAttachArrowSectionItem;
class KRVShape;

// The attach-arrow sheet's preview of the line that gets the arrows: the line selected in
// the sheet, fitted into the middle 80 % of the view, with its start and end arrows as the
// sheet's current values make them. Bound to the sheet, it redraws on every change of the
// selected line or of an arrow value; unbound it shows the white field and its frame alone.
//
// The line draws through the view's own section: scale 1, the line's own stroke colour and
// width at its section's scale, no fill.
class KRVAttachArrowShapesView : public QWidget {
public:
    explicit KRVAttachArrowShapesView(QWidget* parent = nullptr);
    ~KRVAttachArrowShapesView() override;

    // The binding "changeValues": the view follows the sheet's values from then on.
    void bind(KRVAttachArrowPaletteController* observer);
    void unbind();
    KRVAttachArrowPaletteController* observer() const { return m_observer; }
    // The sheet tells the view a value changed.
    void changeValues() { update(); }

    const std::shared_ptr<KRVAttachArrowSectionItem>& sectionItem() const { return m_sectionItem; }
    // View units per section unit of the last fit.
    double ratio() const { return m_ratio; }

    // Section (y up) to view (y up) coordinates putting the bounds' centre in the middle of
    // the view at the largest scale that fits 80 % of each side; a line with no height (no
    // width) is fitted by its width (height) alone.
    pf::AffineTransform makeTransformFromBounds(KRVRect bounds);
    // The placing transforms of the arrows at the start and at the end of a polygon or a
    // spline; none for another shape or an outline of fewer than two points.
    static std::optional<pf::AffineTransform> makeFirstArrowTransformByShape(const KRVShape& shape);
    static std::optional<pf::AffineTransform> makeEndArrowTransformByShape(const KRVShape& shape);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<KRVAttachArrowSectionItem> m_sectionItem;
    KRVAttachArrowPaletteController* m_observer = nullptr;
    double m_ratio = 1;
};
