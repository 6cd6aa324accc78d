#pragma once

#include "view/KRVGraphicView.h"

#include <memory>

class KRVSectionManager;

// The view of the layout sheet, on which the other sections are placed on the paper. It
// draws the paper with a drop shadow, the form frame, the placed sections and the sheet's
// own shapes, always antialiased and without grid, background or module overlay. Under the
// select tool (exactly that tool, not a tool built on it) it also drags placed sections, and
// a double click with one section selected shows that section's tab.
class KRVLayoutView : public KRVGraphicView {
    Q_OBJECT
public:
    explicit KRVLayoutView(QWidget* parent = nullptr);
    ~KRVLayoutView() override;

    Kind drawingViewKind() const override { return Kind::Layout; }

    // Offset (20, −20) points, blur 40, white 0.25 at alpha 0.75.
    const pf::Shadow& paperShadow() const { return m_paperShadow; }
    void createPaperShadow();

    // The document's sections, through the tab and its section; none without a tab.
    std::shared_ptr<KRVSectionManager> sectionManager() const;
    // The section selection changed: its area is redrawn and the cursor rects follow.
    void receiveSelectedSectionsDidChange(const KRVSectionManager& manager);

    // Where a mouse-down goes. The roads of the sheet's own shapes (editing in place, a knob
    // resize, moving the shape selection) are the graphic view's handlers.
    enum class MouseRoad {
        None,
        ContinueEditing,
        StartEditing,
        JumpToSection,
        ResizeByKnob,
        MoveShapes,
        DragSections,
        CurrentCommand,
    };
    MouseRoad mouseDownRoad(const pf::Event& event) const;
    void mouseDown(const pf::Event& event) override;

    // Shows the tab of the one selected section; nothing unless exactly one is selected.
    void jumpToSelectedSection(const pf::Event* event);
    // Drags the selected sections until the button goes up, step by step in layout
    // millimetres; modifier changes are passed over. One undo step with the event.
    void selectedSectionMoveByMouseDragged(const pf::Event& event);
    // The first placed section (never the layout sheet itself) under the point (view
    // coordinates); none.
    std::shared_ptr<KRVSectionItem> selectSectionByPoint(NSPoint point,
                                                         const pf::Event* event) const;
    // Moves every selected section by the size (layout millimetres), undoably.
    void moveSelectedSectionBySize(KRVSize size);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void drawRect(NSRect rect) override;
    // The paper with its shadow, the form, the placed sections and the sheet's own shapes: what
    // the buffer image of the dragging state holds, without the overlays.
    void drawSheetInRect(NSRect rect) override;
    bool usesSheetLayer() const override { return false; }

private:
    double layoutReal() const;
    bool isExactlySelectCommand() const;
    void fillAroundPaper(pf::GraphicsContext& context, NSRect rect) const;
    void drawLayoutOverlays(pf::GraphicsContext& context, NSRect rect, KRVRect innerRect);

    pf::Shadow m_paperShadow;
};
