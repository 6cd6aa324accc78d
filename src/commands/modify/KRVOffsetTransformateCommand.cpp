#include "commands/modify/KRVOffsetTransformateCommand.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/core/KRVContextMenuManager.h"
#include "commands/modify/KRVConvertShapeToSplineCommand.h"
#include "commands/modify/KRVMeetingLines.h"
#include "commands/modify/KRVSelectionTransforms.h"
#include "platform/Alert.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVRealTextField.h"
#include "view/KRVSelectManager.h"

#include <QCursor>
#include <QWidget>

#include <cmath>

namespace {

const QString offsetDistanceKey = QStringLiteral("offsetDistance");

// The spline of a rectangle's outline when its corners are drawn as quarter ellipses (a
// radius past half a side is drawn at that half, or the two radii differ): the parallel of an
// ellipse is no ellipse, so no rectangle is the offset of such corners, and the spline's offset
// is. None for any other shape, whose own offset is exact.
std::shared_ptr<KRVShape> splineWithEllipticCorners(KRVShape& shape)
{
    if (!KRVIsExactly<KRVRectangle>(&shape))
        return nullptr;
    auto& rectangle = static_cast<KRVRectangle&>(shape);
    const std::optional<KRVSize> radii = rectangle.drawnCornerRadii();
    if (!radii || radii->width == radii->height)
        return nullptr;
    std::vector<std::shared_ptr<KRVShape>> splines;
    if (!KRVConvertShapeToSplineCommand().convertRectangle(rectangle, splines) ||
        splines.size() != 1)
        return nullptr;
    return splines.front();
}

void alertOffsetFailure()
{
    pf::Alert alert;
    alert.messageText = QStringLiteral("Alert");
    alert.informativeText = pf::StringTable::localizedString(
        QStringLiteral("failed to make a offset path"), QStringLiteral("LocalizableAlertMessage"));
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal();
}

} // namespace

KRVOffsetTransformateCommand::KRVOffsetTransformateCommand()
{
    setCommandCursor(QCursor(Qt::PointingHandCursor));
}

double KRVOffsetTransformateCommand::offsetDistance() const
{
    return KRVCommandViewController::sharedCommandViewController().doubleForKey(offsetDistanceKey);
}

void KRVOffsetTransformateCommand::setOffsetDistance(double distance)
{
    KRVCommandViewController::sharedCommandViewController().setDouble(distance, offsetDistanceKey);
}

bool KRVOffsetTransformateCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    // A distance too long for a double would read as 0: the field keeps what it had.
    const auto* field = qobject_cast<const KRVRealTextField*>(control);
    return !field || field->finiteDoubleValue().has_value();
}

QMenu* KRVOffsetTransformateCommand::commandContextMenu(KRVDrawingView* view)
{
    m_contextMenuView = dynamic_cast<QWidget*>(view);
    if (m_contextMenu.get() || !KRVCanMakeMenus())
        return m_contextMenu.get();
    auto* menu = new QMenu(QStringLiteral("offsetByMouseMenu"));
    KRVSetContextMenuFont(*menu);
    KRVAddToolContextMenuItem(*menu, QStringLiteral("copy"), [this] { copyInOffset(); });
    m_contextMenu.reset(menu);
    return menu;
}

KRVDrawingView* KRVOffsetTransformateCommand::contextMenuView() const
{
    return dynamic_cast<KRVDrawingView*>(m_contextMenuView.data());
}

void KRVOffsetTransformateCommand::copyInOffset()
{
    if (KRVDrawingView* view = contextMenuView())
        KRVAppDelegate::sharedAppDelegate()
            .contextMenuManager()
            .actionCurrentCommandFromCommandContextMenuAtView(view);
}

void KRVOffsetTransformateCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                        KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isOnlyOneSelectedShapes()) {
        pf::beep();
        return;
    }
    const double distance = offsetDistance();
    if (!std::isfinite(distance))
        return;
    std::shared_ptr<KRVShape> shape = selection->selectedFirstShape();
    if (!shape)
        return;
    // From the menu the pointer stands for the click, and the offset is always a copy.
    const std::optional<pf::Event> click = event ? *event : pointerEventInView(view);
    const KRVPoint point = click ? KRVSectionPointOfEvent(*click, *view, false) : KRVPoint();
    const bool copy = !event || (event->modifierFlags & pf::AlternateKeyMask);
    bool made = false;
    if (const std::shared_ptr<KRVShape> spline = splineWithEllipticCorners(*shape)) {
        {
            // A new shape: only its insertion (and the rectangle's removal) is undoable.
            const pf::UndoRegistrationPause pause(shape->undoManager());
            applyPropertiesToShapes({spline}, *shape);
            made = spline->offsetTransformate(distance, point);
        }
        if (!made) {
            alertOffsetFailure();
            return;
        }
        if (!copy)
            removeShapes({shape});
        setUpShapes({spline}, view);
        // The offset takes the rectangle's place in the selection.
        if (!copy)
            view->selectManager()->replaceSelectedShapes({spline});
        return;
    }
    if (copy) {
        // A new shape: only its insertion is undoable, and a failed one leaves no trace.
        const pf::UndoRegistrationPause pause(shape->undoManager());
        shape = shape->copy();
        made = shape && shape->offsetTransformate(distance, point);
    } else {
        made = shape->offsetTransformate(distance, point);
    }
    if (!made) {
        alertOffsetFailure();
        return;
    }
    if (copy)
        setUpShapes({shape}, view);
    else
        postSelectedShapeMoveingDidChange();
}
