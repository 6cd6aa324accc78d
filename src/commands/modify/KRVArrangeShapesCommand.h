#pragma once

#include "commands/core/KRVArrangeShapesActions.h"
#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

class KRVSectionItem;

// Aligns shapes on a common edge or centre line and distributes them with a fixed gap. A run
// takes the selection (two or more shapes) as the list that the buttons and gap fields of its
// value view then act on; a click into the view that runs it also hands the view back to the
// select tool. The list is held weakly and only its shapes still filed in the section they
// were taken from, in the document the panel shows, are moved: a shape deleted since, or the
// list of another document, is left alone.
class KRVArrangeShapesCommand : public KRVCommand, public KRVArrangeShapesActions {
public:
    using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

    // The alignments by code.
    enum ArrangeCode : long { Left = 0, Top = 1, Center = 2, Middle = 3, Right = 4, Bottom = 5 };

    KRVArrangeShapesCommand();

    QString commandViewName() const override { return QStringLiteral("arrangeShapesView"); }
    // A typed gap distributes the list at once; a text that is no finite number keeps the
    // field in editing and moves nothing. A field left untyped in moves nothing.
    bool controlTextShouldEndEditing(QLineEdit* control) override;

    // The value view: the matrix cell is the alignment code; the buttons distribute with the
    // stored gaps, or, while a gap field is being edited, end that editing, which distributes.
    void arrangeMatrixAction(int cell) override;
    void offsetYAction() override;
    void offsetXAction() override;

    // Moves each shape, in order, so that its edge or centre line meets that of all of them;
    // a shape already there is sent no move. A code outside 0 to 5 beeps and moves nothing.
    void arrangeMatrixWithCode(long code, const ShapeList& shapes);
    // Leaves the leftmost (lowest) shape and puts the others after it, by their left (bottom)
    // edges, each the gap beyond its neighbour; a negative gap overlaps them. Fewer than two
    // shapes: nothing.
    void orderXCoordinateWithOffset(double gap, const ShapeList& shapes);
    void orderYCoordinateWithOffset(double gap, const ShapeList& shapes);

    // The union of the shapes' real bounds.
    static KRVRect makeTotalBoundsFromShapes(const ShapeList& shapes);
    // "offsetY" and "offsetX" back to 0.
    static void setOffsetValueToZero();

    // The shapes of the list that the buttons may still move.
    ShapeList arrangedShapes() const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    static void orderWithOffset(double gap, const ShapeList& shapes, bool horizontal);
    void distribute(bool horizontal, double gap);
    // Ends the typing in a gap field of the value view; false when none is being typed in.
    static bool endGapEditing();

    std::vector<std::weak_ptr<KRVShape>> m_selectedShapes;
    std::weak_ptr<KRVSectionItem> m_section;
};
