#pragma once

#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"
#include "ui/panels/KRVEditSheetWindow.h"

#include <memory>
#include <optional>
#include <vector>

class KRVAttachArrowView;
class KRVAttachArrowShapesView;
class KRVGeneralManager;
class KRVShape;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;

// One end's arrow: type 0 none, 1 circle, 2 triangle, 3 arrowhead, 4 wedge, 5 round wedge;
// length and width in paper millimetres, angle in degrees.
struct KRVAttachArrowValues {
    double length = 5;
    double width = 1;
    double angle = 30;
    int type = 4;
};

// The attach-arrow sheet: the lines that get arrows, the start and end arrow values, the
// previews, and a button that reverses the selected line. The values persist from one sheet
// to the next for the run of the program.
//
// The sheet works on copies of the lines: reversing turns the copy it shows, so that Cancel
// leaves the drawing and its undo as they were, and OK builds the groups from the copies.
class KRVAttachArrowPaletteController : public KRVEditSheetWindow {
public:
    KRVAttachArrowPaletteController();
    ~KRVAttachArrowPaletteController() override;

    static KRVAttachArrowPaletteController& sharedAttachArrowPaletteController();

    const KRVAttachArrowValues& firstArrowValues() const { return m_first; }
    const KRVAttachArrowValues& endArrowValues() const { return m_end; }
    void setFirstArrowValues(const KRVAttachArrowValues& values);
    void setEndArrowValues(const KRVAttachArrowValues& values);
    int fType() const { return m_first.type; }
    int eType() const { return m_end.type; }

    // The lines the sheet works on (empty: none), the first selected in the list; binds the
    // previews. The sheet keeps a working copy of each.
    void setContentObject(const std::vector<std::shared_ptr<KRVShape>>& lines);
    // Clears the lines and unbinds the previews.
    void clearContentObject();
    // The lines given, and the copies the sheet shows (reversed where the user asked), in the
    // same order.
    const std::vector<std::shared_ptr<KRVShape>>& originalShapes() const { return m_originals; }
    const std::vector<std::shared_ptr<KRVShape>>& editShapes() const { return m_editShapes; }
    // The copy selected in the list; none without lines.
    std::shared_ptr<KRVShape> selectedShape() const;
    void selectShapeAtIndex(int index);

    // Turns the selected copy's direction; the line in the drawing is not touched.
    void reverseShape();

    // The arrow of the start or end values, from the arrow library, lengths times the scale;
    // none for type 0 or a type the library has no drawing for.
    std::optional<pf::BezierPath>
    firstArrowPathWithLineWidth(double lineWidth, unsigned long lineCapStyle, double scale) const;
    std::optional<pf::BezierPath>
    endArrowPathWithLineWidth(double lineWidth, unsigned long lineCapStyle, double scale) const;

    // Scale, then turn by the direction from the other point to the tip, then move to the
    // tip: carries an arrow path onto a line's end.
    static pf::AffineTransform transformPoint(KRVPoint tip, KRVPoint other, double scale);
    // The tip and the point the arrow's direction is taken from, at the start or the end of
    // a polygon (its end vertexes and their neighbours) or of a spline (its end anchors and
    // the curve at 5 % of the first, 95 % of the last segment). False for another shape or an
    // outline of fewer than two points.
    static bool arrowEndOfLine(const KRVShape& line, bool atEnd, KRVPoint& tip, KRVPoint& other);
    // Styles and places an arrow (type 0: the start, else the end) made for the line: the
    // line's section and layer, no stroke, filled in the line's stroke colour, the line width
    // and dash of SXF code 1 from the document (the line's own line width when the document
    // has none of that code). Nothing is registered for undo.
    static void setAttributesArrow(KRVShape& arrow, const KRVShape& line, int type,
                                   const KRVGeneralManager* general);

    // The previews and the controls, for the window tests.
    KRVAttachArrowShapesView& arrowShapesView();
    QListWidget& lineList();

private:
    void buildControls();
    void showValues();
    void valuesChanged();
    void refreshPreviews();

    KRVAttachArrowValues m_first;
    KRVAttachArrowValues m_end;
    std::vector<std::shared_ptr<KRVShape>> m_originals;
    std::vector<std::shared_ptr<KRVShape>> m_editShapes;
    int m_selectedIndex = -1;

    QListWidget* m_lineList = nullptr;
    struct EndControls {
        QComboBox* type = nullptr;
        QDoubleSpinBox* length = nullptr;
        QDoubleSpinBox* width = nullptr;
        QDoubleSpinBox* angle = nullptr;
    };
    EndControls m_firstControls;
    EndControls m_endControls;
    KRVAttachArrowView* m_arrowViewForStart = nullptr;
    KRVAttachArrowView* m_arrowViewForEnd = nullptr;
    KRVAttachArrowShapesView* m_arrowShapesView = nullptr;
    bool m_showingValues = false;
};
