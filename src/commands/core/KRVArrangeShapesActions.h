#pragma once

// What the arrange tool's value view sends to the arrange tool: the arrangement picked in
// its matrix, and the two offset buttons. The command panel passes them on only to a current
// tool that has these actions.
class KRVArrangeShapesActions {
public:
    virtual ~KRVArrangeShapesActions() = default;
    // The cell picked in the matrix of alignments, its code: 0 left, 1 top, 2 center,
    // 3 middle, 4 right, 5 bottom.
    virtual void arrangeMatrixAction(int cell) = 0;
    virtual void offsetYAction() = 0;
    virtual void offsetXAction() = 0;
};
