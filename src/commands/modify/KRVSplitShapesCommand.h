#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

// Cuts each selected plain rectangle into a grid of equal rectangles, each line into equal
// lines, each arc into equal arcs and each circle into equal arcs, the counts coming from the
// split palette; the pieces take their source's attributes. The sources are replaced by the
// pieces in one undo step. Ellipses, ellipse arcs, longer polylines and other shapes stay.
class KRVSplitShapesCommand : public KRVCommand {
public:
    using ShapeArray = std::vector<std::shared_ptr<KRVShape>>;

    // One shape is cut into no more pieces than this; more would only exhaust memory.
    static constexpr long maximumPiecesOfShape = 100000;

    // Columns, rows and pieces; 0 counts as 1.
    long widthNumber() const { return m_widthNumber; }
    void setWidthNumber(long count) { m_widthNumber = count; }
    long heightNumber() const { return m_heightNumber; }
    void setHeightNumber(long count) { m_heightNumber = count; }
    long lengthNumber() const { return m_lengthNumber; }
    void setLengthNumber(long count) { m_lengthNumber = count; }
    // -1 when a count is negative, else 0.
    long checkTheNumber() const;

    // The split of the view's selection with the counts as they are: nothing for a negative
    // count; a beep and nothing when a count is above what the palette takes, or a shape
    // would give more than maximumPiecesOfShape.
    void splitSelectedShapes(KRVDrawingView* view);

    // Each appends the pieces of the shape.
    void splitRectangle(KRVRectangle& rectangle, ShapeArray& pieces);
    void splitLine(const KRVPolygon& line, ShapeArray& pieces);
    void splitArc(const KRVArc& arc, ShapeArray& pieces);
    void splitCircle(const KRVCircle& circle, ShapeArray& pieces);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // How many pieces the shape gives; 0 when it is not split.
    long piecesOf(const KRVShape& shape) const;

    long m_widthNumber = 0;
    long m_heightNumber = 0;
    long m_lengthNumber = 0;
};
