/*
 * Aligns shapes to a side or middle line of their joint bounds, or spaces them along one axis with
 * a given gap. Running the command notes the selected shapes and their section and sets both gaps
 * to zero. The panel's actions come later and work on that noted list, which arrangedShapes
 * filters anew each time, because the drawing may have changed in between. Gaps are kept in the
 * shared command view controller and reach orderWithOffset either from there or straight from a
 * field just typed in.
 */
#include "commands/modify/KRVArrangeShapesCommand.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/create/KRVCreationLoop.h"
#include "commands/modify/KRVSortShapes.h"
#include "platform/Alert.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVRealTextField.h"
#include "view/KRVSelectManager.h"

#include <QLineEdit>

namespace {

// Each name serves both as the key of the panel's value and as the object name by which
// controlTextShouldEndEditing recognises the field.
const QString offsetXKey = QStringLiteral("offsetX");
const QString offsetYKey = QStringLiteral("offsetY");

// These helpers share one signature so that alignment and spacing can choose among them by
// function pointer. The y axis runs up: the origin is the bottom, and the top is the origin plus
// the height.
double leftOf(const KRVRect& r)
{
    return r.origin.x;
}
double rightOf(const KRVRect& r)
{
    return r.origin.x + r.size.width;
}
double centerOf(const KRVRect& r)
{
    return r.origin.x + r.size.width * 0.5;
}
double bottomOf(const KRVRect& r)
{
    return r.origin.y;
}
double topOf(const KRVRect& r)
{
    return r.origin.y + r.size.height;
}
double middleOf(const KRVRect& r)
{
    return r.origin.y + r.size.height * 0.5;
}

} // namespace

KRVArrangeShapesCommand::KRVArrangeShapesCommand()
{
    setCommandCursor(QCursor(Qt::ArrowCursor));
}

void KRVArrangeShapesCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                   KRVDrawingView* view)
{
    setOffsetValueToZero();
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    const unsigned long count = selection ? selection->countOfSelectedShapes() : 0;
    if (count == 0) {
        pf::beep();
    } else if (count >= 2 && selection->selectedShapes()) {
        // At least two shapes are needed, as one alone has nothing to be aligned with or spaced
        // from.
        m_selectedShapes.assign(selection->selectedShapes()->begin(),
                                selection->selectedShapes()->end());
        m_section = view->sectionItem();
    }
    // A click into the view takes the selection and goes back to selecting; a run from a menu
    // or a key stays, so that the value view can be used.
    if (event && event->type == pf::EventType::LeftMouseDown)
        KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(
            QStringLiteral("select"));
}

KRVArrangeShapesCommand::ShapeList KRVArrangeShapesCommand::arrangedShapes() const
{
    const std::shared_ptr<KRVSectionItem> section = m_section.lock();
    const std::shared_ptr<KRVShapeManager> store = section ? section->shapeManager() : nullptr;
    if (!store)
        return {};
    // Only a different current document refuses; when there is none, the noted section decides
    // alone.
    const auto shown = KRVCommandViewController::sharedCommandViewController().currentDocument();
    if (shown && shown != section->document())
        return {};
    ShapeList shapes;
    for (const std::weak_ptr<KRVShape>& held : m_selectedShapes) {
        std::shared_ptr<KRVShape> shape = held.lock();
        // A live pointer does not prove that the shape is still in the drawing, since another
        // owner can keep a removed one alive. It must also belong to the noted section and be
        // found in its store under its present layer.
        if (shape && shape->sectionItem() == section &&
            store->indexOfShape(shape.get(), shape->layerItem().get()) != KRVNotFound)
            shapes.push_back(std::move(shape));
    }
    return shapes;
}

void KRVArrangeShapesCommand::arrangeMatrixAction(int cell)
{
    const ShapeList shapes = arrangedShapes();
    if (shapes.size() >= 2)
        arrangeMatrixWithCode(cell, shapes);
}

void KRVArrangeShapesCommand::arrangeMatrixWithCode(long code, const ShapeList& shapes)
{
    struct Alignment {
        double (*line)(const KRVRect&);
        bool horizontal;
    };
    // Indexed directly by the code, so the rows must stay in the order of the enum's values.
    static constexpr Alignment alignments[] = {
        {leftOf, true},    {topOf, false},  {centerOf, true},
        {middleOf, false}, {rightOf, true}, {bottomOf, false},
    };
    if (code < Left || code > Bottom) {
        pf::beep();
        return;
    }
    const Alignment& alignment = alignments[code];
    // Taken once, before any shape moves, because each move could shift the joint bounds. With
    // bounds from 0 to 100 the centre target is 50, and a shape from 10 to 30 has its centre at 20
    // and moves by 30.
    const double target = alignment.line(makeTotalBoundsFromShapes(shapes));
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (!shape)
            continue;
        const double difference = target - alignment.line(shape->realBounds());
        // A shape already on the line is left alone, so it gets no move of zero.
        if (difference == 0)
            continue;
        shape->moveBySize(alignment.horizontal ? KRVSize{difference, 0} : KRVSize{0, difference});
    }
}

void KRVArrangeShapesCommand::orderXCoordinateWithOffset(double gap, const ShapeList& shapes)
{
    orderWithOffset(gap, shapes, true);
}

void KRVArrangeShapesCommand::orderYCoordinateWithOffset(double gap, const ShapeList& shapes)
{
    orderWithOffset(gap, shapes, false);
}

void KRVArrangeShapesCommand::orderWithOffset(double gap, const ShapeList& shapes, bool horizontal)
{
    if (shapes.size() < 2)
        return;
    // A copy is sorted, which leaves the caller's order as it was.
    ShapeList sorted = shapes;
    if (horizontal)
        KRVSortShapesByRealBoundsLeft(sorted);
    else
        KRVSortShapesByRealBoundsBottom(sorted);
    const auto start = horizontal ? leftOf : bottomOf;
    const auto end = horizontal ? rightOf : topOf;
    // Each shape follows its neighbour where that one ended up.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        // The bounds are read after the neighbour has moved. With a gap of 5, a first shape from 0
        // to 10 and a second from 12 to 20, the move is 10 + 5 - 12 = 3; the second then ends at
        // 23 and the third is placed from there. The first shape stays put, and a negative gap
        // makes neighbours overlap.
        const double move = end(sorted[i - 1]->realBounds()) + gap - start(sorted[i]->realBounds());
        sorted[i]->moveBySize(horizontal ? KRVSize{move, 0} : KRVSize{0, move});
    }
}

KRVRect KRVArrangeShapesCommand::makeTotalBoundsFromShapes(const ShapeList& shapes)
{
    return KRVGeneralManager::realBoundsForShapes(shapes);
}

void KRVArrangeShapesCommand::setOffsetValueToZero()
{
    auto& panel = KRVCommandViewController::sharedCommandViewController();
    panel.setDouble(0, offsetYKey);
    panel.setDouble(0, offsetXKey);
}

void KRVArrangeShapesCommand::distribute(bool horizontal, double gap)
{
    // An empty or single-shape list needs no test here, as orderWithOffset returns at once for
    // fewer than two.
    orderWithOffset(gap, arrangedShapes(), horizontal);
}

bool KRVArrangeShapesCommand::endGapEditing()
{
    QWidget* view = KRVCommandViewController::sharedCommandViewController().currentCommandView();
    if (!view)
        return false;
    // A field keeps the focus after Return and loses its changed text on leaving: only a
    // changed text is typing in progress.
    for (KRVRealTextField* field : view->findChildren<KRVRealTextField*>())
        if (field->isModified()) {
            // True tells the calling action to stop, because the stored gap it would read may
            // still be the one from before the typing.
            field->textShouldEndEditing();
            return true;
        }
    return false;
}

void KRVArrangeShapesCommand::offsetYAction()
{
    if (!endGapEditing())
        distribute(false, KRVCommandViewController::sharedCommandViewController().doubleForKey(
                              offsetYKey));
}

void KRVArrangeShapesCommand::offsetXAction()
{
    if (!endGapEditing())
        distribute(
            true, KRVCommandViewController::sharedCommandViewController().doubleForKey(offsetXKey));
}

bool KRVArrangeShapesCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    if (!control)
        return true;
    const QString key = control->objectName();
    const bool horizontal = key == offsetXKey;
    // Only typing distributes: Tab passes through the fields and ends their editing too.
    if ((!horizontal && key != offsetYKey) || !control->isModified())
        return true;
    // Text that gives no value refuses to end the editing, and neither the stored gap nor the
    // shapes change.
    const std::optional<double> gap = KRVCreationLoop::typedValue(*control);
    if (!gap)
        return false;
    // Stored as well as used, so that a later offset action repeats the same gap.
    KRVCommandViewController::sharedCommandViewController().setDouble(*gap, key);
    distribute(horizontal, *gap);
    return true;
}
