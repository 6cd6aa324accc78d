/*
 * Takes a start and an end point from the user, divides the way between them into equal steps and
 * places moved copies of the selected shape along it. The copy number, the last-copy switch and
 * the pitches live in the shared command view controller under string keys, not in the command.
 * The action therefore reads its settings from there and writes the resulting step back at the
 * end.
 */
#include "commands/modify/KRVListCopyByMouseCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/modify/KRVSelectionMoves.h"
#include "platform/Alert.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"

#include <QLineEdit>

namespace {

KRVCommandViewController& listCopyValues()
{
    return KRVCommandViewController::sharedCommandViewController();
}

} // namespace

KRVListCopyByMouseCommand::KRVListCopyByMouseCommand()
{
    setCommandCursor(KRVCursor::mouseDragCursor());
}

long KRVListCopyByMouseCommand::divideCount() const
{
    return listCopyValues().integerForKey(QStringLiteral("copyNumber"));
}

void KRVListCopyByMouseCommand::setDivideCount(long count)
{
    listCopyValues().setInteger(count, QStringLiteral("copyNumber"));
}

long KRVListCopyByMouseCommand::isLastCopy() const
{
    return listCopyValues().integerForKey(QStringLiteral("copyTheLast"));
}

void KRVListCopyByMouseCommand::setIsLastCopy(long on)
{
    listCopyValues().setInteger(on, QStringLiteral("copyTheLast"));
}

void KRVListCopyByMouseCommand::setDeltaXTextValue(double value)
{
    listCopyValues().setDouble(value, QStringLiteral("pitchX"));
}

void KRVListCopyByMouseCommand::setDeltaYTextValue(double value)
{
    listCopyValues().setDouble(value, QStringLiteral("pitchY"));
}

bool KRVListCopyByMouseCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    // Only the copy number is checked; editing of other fields may always end.
    if (!control || control->objectName() != QLatin1String("copyNumber"))
        return true;
    return KRVFieldHoldsCopyCount(*control, 1);
}

KRVSize KRVListCopyByMouseCommand::divideSizeFromStartPoint(KRVPoint start, KRVPoint end) const
{
    // From (0,0) to (100,50) with a count of 4 the step is (25,12.5). A count of zero would give
    // steps that are not finite, which is why the action tests the count before it asks for
    // points.
    const double n = double(divideCount());
    return {(end.x - start.x) / n, (end.y - start.y) / n};
}

void KRVListCopyByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                     KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isOnlyOneSelectedShapes()) {
        pf::beep();
        return;
    }
    // The panel's field keeps the number from 1 to the most copies; a number stored beside it
    // (a script's) would divide by zero, count backwards or make copies without end.
    if (divideCount() < 1 || divideCount() > KRVMostCopiesAtOnce) {
        pf::beep();
        return;
    }
    const std::shared_ptr<KRVShape> shape = selection->selectedFirstShape();
    const std::shared_ptr<KRVSectionItem> section = view->sectionItem();
    if (!event || !shape || !section)
        return;
    const NSPoint shown = view->convertPointFromWindow(event->locationInWindow);
    KRVPoint start = section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    // The start is snapped before the band begins, so the step is measured from the snapped point.
    if (KRVSnapMark* mark = view->snapMark())
        start = mark->snappedPointAtPoint(start, *view);
    KRVPoint end = start;
    bool unusedCopy = false;
    view->lineRubberBandFromStartPoint(start, end, true, unusedCopy);
    // A cancelled drag leaves before a shape is made or a pitch field is written.
    if (trackingCancelled())
        return;

    const KRVSize step = divideSizeFromStartPoint(start, end);
    // With a count of 4, three copies go at one, two and three steps, and the fourth lands on the
    // end point only when the switch is on. A count of 1 with the switch off makes no copy.
    const long count = isLastCopy() != 0 ? divideCount() : divideCount() - 1;
    const std::vector<std::shared_ptr<KRVShape>> copies =
        KRVMovedCopies({shape}, step, count, KRVCopyOrder::ShapeByShape);
    // The copies get the original's properties before they are set up in the view.
    applyPropertiesToShapes(copies, *shape);
    setUpShapes(copies, view);
    setDeltaXTextValue(step.width);
    setDeltaYTextValue(step.height);
}
