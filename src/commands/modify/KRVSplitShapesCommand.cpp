/*
 * Asks the palette for the counts, checks them against the whole selection, and only then builds
 * pieces kind by kind into one list. The split methods append to that list and leave the drawing
 * alone; their undo pauses end with them. The sources are removed and the pieces set up at the
 * end, outside those pauses, so that this exchange is what undo sees. piecesOf decides which
 * shapes take part, and the dispatch in splitSelectedShapes must agree with it.
 */
#include "commands/modify/KRVSplitShapesCommand.h"

#include "app/KRVDocument.h"
#include "commands/modify/KRVMeetingLines.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "ui/palettes/KRVSplitShapesPaletteController.h"
#include "view/KRVSelectManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Keeps the divisions below away from zero: a count of 0 gives one piece of full size.
long splitCountAtLeastOne(long count)
{
    return std::max(count, 1L);
}

// The exact type is tested before the cast, and the line must have just two points, since
// splitLine reads only the first two.
bool isSplitLine(const KRVShape& shape)
{
    return KRVIsExactly<KRVPolygon>(&shape) &&
           static_cast<const KRVPolygon&>(shape).outLine()->count() == 2;
}

// A circle, not an ellipse: arcs of an ellipse would be circular and change its shape.
bool isSplitCircle(const KRVShape& shape)
{
    return KRVIsExactly<KRVCircle>(&shape) && !static_cast<const KRVCircle&>(shape).isEllipse();
}

} // namespace

void KRVSplitShapesCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                 KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    KRVSplitShapesPaletteController& palette =
        KRVSplitShapesPaletteController::sharedSplitShapesPaletteController();
    // Any answer other than OK leaves the counts of the last run as they were.
    if (palette.runModal() != KRVNumericPaletteController::okCode)
        return;
    palette.getWidthNumber(m_widthNumber, m_heightNumber, m_lengthNumber);
    splitSelectedShapes(view);
}

long KRVSplitShapesCommand::checkTheNumber() const
{
    return m_widthNumber < 0 || m_heightNumber < 0 || m_lengthNumber < 0 ? -1 : 0;
}

// The arms here and the branches in splitSelectedShapes go together. A kind that gets a count here
// but no branch there would fall through to the cast to a circle.
long KRVSplitShapesCommand::piecesOf(const KRVShape& shape) const
{
    if (KRVIsExactly<KRVRectangle>(&shape)) {
        // Both counts are bounded by the check before, so the product cannot overflow.
        return splitCountAtLeastOne(m_widthNumber) * splitCountAtLeastOne(m_heightNumber);
    }
    // A count of 0 or 1 still gives 1, not 0, so such a shape is replaced by a single piece rather
    // than left alone.
    if (isSplitLine(shape) || KRVIsExactly<KRVArc>(&shape) || isSplitCircle(shape))
        return splitCountAtLeastOne(m_lengthNumber);
    return 0;
}

void KRVSplitShapesCommand::splitSelectedShapes(KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->selectedShapes() || checkTheNumber() < 0)
        return;
    // Each count is tested alone, whether or not a selected shape uses it, and before piecesOf
    // multiplies two of them.
    for (const long count : {m_widthNumber, m_heightNumber, m_lengthNumber})
        if (count > KRVSplitShapesPaletteController::maximumCount) {
            pf::beep();
            return;
        }
    const ShapeArray selected = *selection->selectedShapes();
    // One shape over the limit refuses the split for the whole selection, before a single piece is
    // made. A shape giving exactly the maximum passes.
    for (const std::shared_ptr<KRVShape>& shape : selected)
        if (shape && piecesOf(*shape) > maximumPiecesOfShape) {
            pf::beep();
            return;
        }
    ShapeArray removed;
    ShapeArray pieces;
    // A shape skipped here enters neither list, so it stays in the drawing.
    for (const std::shared_ptr<KRVShape>& shape : selected) {
        if (!shape || piecesOf(*shape) == 0)
            continue;
        if (KRVIsExactly<KRVRectangle>(shape.get()))
            splitRectangle(static_cast<KRVRectangle&>(*shape), pieces);
        else if (isSplitLine(*shape))
            splitLine(static_cast<const KRVPolygon&>(*shape), pieces);
        else if (KRVIsExactly<KRVArc>(shape.get()))
            splitArc(static_cast<const KRVArc&>(*shape), pieces);
        else
            splitCircle(static_cast<const KRVCircle&>(*shape), pieces);
        removed.push_back(shape);
    }
    removeShapes(removed);
    setUpShapes(pieces, view);
}

void KRVSplitShapesCommand::splitRectangle(KRVRectangle& rectangle, ShapeArray& pieces)
{
    const long columns = splitCountAtLeastOne(m_widthNumber);
    const long rows = splitCountAtLeastOne(m_heightNumber);
    const KRVRect rect = rectangle.rectangle();
    const double angle = rectangle.rotationAngle();
    // A rectangle 100 wide and 50 high with 4 columns and 2 rows gives w = 25 and h = 25, so in
    // the unrotated case the first centre lies 12.5 right of and 12.5 above the origin.
    const double w = rect.size.width / double(columns);
    const double h = rect.size.height / double(rows);
    KRVPoint rowStart;
    KRVPoint columnStep;
    KRVPoint rowStep;
    if (angle == 0) {
        rowStart = KRVPoint{rect.origin.x + w / 2, rect.origin.y + h / 2, 0};
        columnStep = KRVPoint{w, 0, 0};
        rowStep = KRVPoint{0, h, 0};
    } else {
        // The offset is measured from the rectangle's centre before rotation: for the 100 by 50
        // example it is (-37.5, -12.5), which the transform carries to the first cell's place in
        // the drawing.
        const QPointF first = rectangle.regularTransform().transformPoint(
            QPointF(w / 2 - rect.size.width / 2, h / 2 - rect.size.height / 2));
        rowStart = KRVPoint{first.x(), first.y(), 0};
        // The steps follow the rotated sides, the row direction being 90 degrees further on than
        // the column direction. At an angle of 90 a column step is (0, w) and a row step is (-h,
        // 0), within rounding.
        const double a = angle / 180.0 * std::numbers::pi;
        const double b = (angle + 90.0) / 180.0 * std::numbers::pi;
        columnStep = KRVPoint{w * std::cos(a), w * std::sin(a), 0};
        rowStep = KRVPoint{h * std::cos(b), h * std::sin(b), 0};
    }
    const std::shared_ptr<KRVDocument> owner = document();
    // Setting up the new pieces is not to be recorded; the pause lasts until the method returns.
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    for (long row = 0; row < rows; ++row) {
        KRVPoint centre = rowStart;
        for (long column = 0; column < columns; ++column) {
            auto piece = std::make_shared<KRVRectangle>();
            // The unrotated cell is laid around its centre and then given the source's angle.
            // Stepping from centre to centre works because each cell turns about its own centre.
            piece->setRectangle(KRVRectAroundPoint(centre, KRVSize{w, h}));
            piece->setRotationAngle(angle);
            applyPropertiesToShapes({piece}, rectangle);
            pieces.push_back(piece);
            centre = KRVPoint{centre.x + columnStep.x, centre.y + columnStep.y, 0};
        }
        rowStart = KRVPoint{rowStart.x + rowStep.x, rowStart.y + rowStep.y, 0};
    }
}

void KRVSplitShapesCommand::splitLine(const KRVPolygon& line, ShapeArray& pieces)
{
    const long count = splitCountAtLeastOne(m_lengthNumber);
    const KRVPoint start = line.outLine()->vertexes()[0];
    const KRVPoint end = line.outLine()->vertexes()[1];
    // Each point is found from the ends rather than by adding up steps, so the last piece
    // ends exactly where the line did.
    const auto at = [&](long i) {
        // For a line from x = 0 to x = 10 in 4 pieces, the first cut is at t = 0.25, x = 2.5. At i
        // = 4 the line's own end is returned without arithmetic.
        const double t = double(i) / double(count);
        return i == count
                   ? end
                   : KRVPoint{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t, 0};
    };
    const std::shared_ptr<KRVDocument> owner = document();
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    for (long i = 0; i < count; ++i) {
        auto piece = std::make_shared<KRVPolygon>();
        // The start point is passed on as it is, while cuts between the ends get a third
        // coordinate of 0.
        piece->outLine()->appendPoint(i == 0 ? start : at(i));
        piece->outLine()->appendPoint(at(i + 1));
        applyPropertiesToShapes({piece}, line);
        pieces.push_back(piece);
    }
}

void KRVSplitShapesCommand::splitArc(const KRVArc& arc, ShapeArray& pieces)
{
    const long count = splitCountAtLeastOne(m_lengthNumber);
    // The sweep is shared out in degrees: 90 degrees in 3 pieces gives steps of 30.
    const double step = arc.betweenAngle() / double(count);
    const KRVPoint centre = arc.centerOPoint();
    const double radius = arc.radius();
    const bool clockwise = arc.clockwise();
    double angle = arc.startAngle();
    KRVPoint start = arc.startOPoint();
    const std::shared_ptr<KRVDocument> owner = document();
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    for (long i = 0; i < count; ++i) {
        auto piece = std::make_shared<KRVArc>();
        piece->setCenterOPoint(centre);
        piece->setClockwise(clockwise);
        piece->setStartOPoint(start);
        // The angle is carried on from piece to piece and subtracted when the arc runs clockwise,
        // so the pieces follow the source's direction.
        angle = KRVNormalizeAngle(clockwise ? angle - step : angle + step);
        // The last piece takes the arc's own end point, so rounding gathered in the angle cannot
        // shift it. Each end is also the next piece's start, which leaves no gap between them.
        const KRVPoint end =
            i + 1 == count ? arc.endOPoint() : KRVPointAtDistanceAndAngle(radius, angle, centre);
        piece->setEndOPoint(end);
        applyPropertiesToShapes({piece}, arc);
        pieces.push_back(piece);
        start = end;
    }
}

void KRVSplitShapesCommand::splitCircle(const KRVCircle& circle, ShapeArray& pieces)
{
    const long count = splitCountAtLeastOne(m_lengthNumber);
    const double step = 360.0 / double(count);
    const KRVPoint centre = circle.centerOPoint();
    const double radius = circle.radius();
    // The cuts start at the top of the circle and go round clockwise. With 4 pieces the step is 90
    // and the first arc runs from 90 degrees to 0.
    double angle = 90.0;
    const std::shared_ptr<KRVDocument> owner = document();
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    for (long i = 0; i < count; ++i) {
        auto piece = std::make_shared<KRVArc>();
        piece->setCenterOPoint(centre);
        // The direction must match the subtraction below; otherwise each arc would cover the rest
        // of the circle instead of its share.
        piece->setClockwise(true);
        piece->setStartOPoint(KRVPointAtDistanceAndAngle(radius, angle, centre));
        angle = KRVNormalizeAngle(angle - step);
        piece->setEndOPoint(KRVPointAtDistanceAndAngle(radius, angle, centre));
        applyPropertiesToShapes({piece}, circle);
        pieces.push_back(piece);
    }
}
