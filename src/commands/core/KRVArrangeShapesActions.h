#pragma once

// What the arrange tool's value view sends to the arrange tool: the arrangement picked in
// its matrix, and the two offset buttons. The command panel passes them on only to a current
// tool that has these actions.
class KRVArrangeShapesActions {
public:
    virtual ~KRVArrangeShapesActions() = default;
    // The cell picked in the 3 × 3 arrangement matrix, row by row from the top left.
    virtual void arrangeMatrixAction(int cell) = 0;
    virtual void offsetYAction() = 0;
    virtual void offsetXAction() = 0;
};
