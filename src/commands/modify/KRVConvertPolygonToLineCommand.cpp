/*
 * Breaks selected polygons and plain rectangles into separate two-point lines. One loop over the
 * selection collects the originals and their lines, and the drawing is changed after it. Both
 * converters reduce their shape to point lists with a closed flag and leave the rest to
 * appendLines, which builds the lines and gives them the source's properties.
 */
#include "commands/modify/KRVConvertPolygonToLineCommand.h"

#include "app/KRVDocument.h"
#include "commands/modify/KRVMeetingLines.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVSelectManager.h"

void KRVConvertPolygonToLineCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    ShapeArray originals;
    ShapeArray lines;
    for (const std::shared_ptr<KRVShape>& shape : *selection->selectedShapes()) {
        // Subclasses of the polygon are converted too, whereas a rectangle must be of exactly that
        // class, so its subclasses stay.
        if (const auto* polygon = dynamic_cast<const KRVPolygon*>(shape.get())) {
            convertLineFromShape(*polygon, lines);
            originals.push_back(shape);
        } else if (KRVIsExactly<KRVRectangle>(shape.get())) {
            convertLineFromRectangle(static_cast<const KRVRectangle&>(*shape), lines);
            originals.push_back(shape);
        }
    }
    // Removal waits until the loop is over, so that the selected list is not changed while it is
    // being walked.
    removeShapes(originals);
    setUpShapes(lines, view);
}

void KRVConvertPolygonToLineCommand::appendLines(const std::vector<KRVPoint>& points, bool closed,
                                                 const KRVShape& source, ShapeArray& lines)
{
    const std::shared_ptr<KRVDocument> owner = document();
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    const auto append = [&](KRVPoint from, KRVPoint to) {
        auto line = std::make_shared<KRVPolygon>();
        line->outLine()->appendPoint(from);
        line->outLine()->appendPoint(to);
        applyPropertiesToShapes({line}, source);
        lines.push_back(line);
    };
    // Starting at 1 pairs each point with the one before it, so a list of one point or none gives
    // no line. Four points give three lines, and a fourth from last to first when closed.
    for (std::size_t i = 1; i < points.size(); ++i)
        append(points[i - 1], points[i]);
    if (closed && points.size() > 1)
        append(points.back(), points.front());
}

void KRVConvertPolygonToLineCommand::convertLineFromShape(const KRVPolygon& polygon,
                                                          ShapeArray& lines)
{
    const std::shared_ptr<KRVVertexes>& outline = polygon.outLine();
    appendLines(outline->vertexes(), outline->isPathClosed(), polygon, lines);
    if (!polygon.hasInside())
        return;
    // Each hole goes by its own closed flag but takes its properties from the polygon. Empty
    // entries are skipped.
    for (const std::shared_ptr<KRVVertexes>& hole : *polygon.insideLines())
        if (hole)
            appendLines(hole->vertexes(), hole->isPathClosed(), polygon, lines);
}

void KRVConvertPolygonToLineCommand::convertLineFromRectangle(const KRVRectangle& rectangle,
                                                              ShapeArray& lines)
{
    // The first corner is not repeated in the list, so the closed flag must be true to get the
    // side from pAt3 back to pAt0.
    appendLines({rectangle.pAt0(), rectangle.pAt1(), rectangle.pAt2(), rectangle.pAt3()}, true,
                rectangle, lines);
}
