/*
 * Keeps script changes from carrying shapes beyond KRVSheetCoordinateLimit.
 * KRVShapesStayInSheetRange answers before a transform is applied, from the carried corners of the
 * bounds; KRVChangeShapesInSheetRange lets the change happen inside an undo group, then checks the
 * new bounds and closes or reverts that group. Both pass over shapes that were outside beforehand
 * and report a refusal through KRVSetScriptOutOfSheetRange.
 */
#include "scripting/KRVScriptSheetRange.h"

#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"
#include "platform/UndoManager.h"
#include "scripting/KRVScriptCommand.h"
#include "shapes/KRVShape.h"

#include <cmath>

namespace {

bool isInSheet(double coordinate)
{
    return std::isfinite(coordinate) && std::abs(coordinate) < KRVSheetCoordinateLimit;
}

} // namespace

bool KRVIsRectInSheetRange(const KRVRect& bounds)
{
    // The far edges need their own test: an origin of 9e14 and a width of 2e14 both pass, yet
    // their sum, 1.1e15, does not.
    return isInSheet(bounds.origin.x) && isInSheet(bounds.origin.y) &&
           isInSheet(bounds.size.width) && isInSheet(bounds.size.height) &&
           isInSheet(bounds.origin.x + bounds.size.width) &&
           isInSheet(bounds.origin.y + bounds.size.height);
}

bool KRVIsPointInSheetRange(const KRVPoint& point)
{
    return isInSheet(point.x) && isInSheet(point.y);
}

void KRVSetScriptOutOfSheetRange(const QString& change)
{
    constexpr qint32 outOfRange = -10007;
    // Outside a running command there is nowhere to put the error, and the callers' false is the
    // only answer.
    if (KRVScriptCommand* command = KRVScriptCommand::currentCommand())
        command->setScriptError(
            outOfRange, QStringLiteral("%1 would take a shape beyond the sheet: its bounds must "
                                       "be finite numbers below 1e15 mm in size. Nothing was "
                                       "changed.")
                            .arg(change));
}

bool KRVShapesStayInSheetRange(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                               const pf::AffineTransform& transform, const QString& change)
{
    for (const auto& shape : shapes) {
        const KRVRect r = shape->realBounds();
        if (!KRVIsRectInSheetRange(r))
            continue;
        // All four corners are carried, as a rotation can make any of them the outermost.
        const QPointF corners[4] = {{r.origin.x, r.origin.y},
                                    {r.origin.x + r.size.width, r.origin.y},
                                    {r.origin.x, r.origin.y + r.size.height},
                                    {r.origin.x + r.size.width, r.origin.y + r.size.height}};
        for (const QPointF& corner : corners) {
            const QPointF carried = transform.transformPoint(corner);
            if (!isInSheet(carried.x()) || !isInSheet(carried.y())) {
                KRVSetScriptOutOfSheetRange(change);
                return false;
            }
        }
    }
    return true;
}

bool KRVChangeShapesInSheetRange(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                 const QString& change, const std::function<void()>& apply)
{
    // Taken before apply runs, since afterwards nothing tells which shapes were already outside.
    std::vector<KRVRect> before;
    for (const auto& shape : shapes)
        before.push_back(shape->realBounds());
    pf::UndoManager* undo = shapes.empty() ? nullptr : shapes.front()->undoManager();
    if (undo && !undo->isUndoRegistrationEnabled())
        undo = nullptr;
    // Opened on the first shape's undo manager, so the shapes must share one document; it has to
    // precede apply for the change's registrations to fall into the group.
    if (undo)
        undo->beginUndoGrouping();
    apply();
    bool inRange = true;
    for (std::size_t i = 0; i < shapes.size() && inRange; ++i)
        inRange =
            KRVIsRectInSheetRange(shapes[i]->realBounds()) || !KRVIsRectInSheetRange(before[i]);
    if (undo && inRange)
        undo->endUndoGrouping();
    else if (undo)
        undo->revertUndoGrouping();
    if (!inRange)
        KRVSetScriptOutOfSheetRange(change);
    return inRange;
}
