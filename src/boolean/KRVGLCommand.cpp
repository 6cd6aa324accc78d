#include "boolean/KRVGLCommand.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "boolean/KRVBooleanFailure.h"
#include "boolean/KRVBooleanOperands.h"
#include "boolean/KRVBooleanRegions.h"
#include "boolean/KRVGLOperationController.h"
#include "boolean/KRVGLPathString.h"
#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOSegment.h"
#include "boolean/gb/GBArea.h"
#include "boolean/gb/GBSegment.h"
#include "platform/Alert.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "ui/palettes/KRVGLOperationPaletteController.h"
#include "view/KRVSelectManager.h"

#include <functional>

namespace {

const QString alertTable = QStringLiteral("LocalizableAlertMessage");
// The turn of the other engine's road, in degrees.
constexpr double turnDegrees = 3.141596;

bool isOperationType(const QString& type)
{
    static const QStringList types = {QStringLiteral("add"), QStringLiteral("sub"),
                                      QStringLiteral("int"), QStringLiteral("exc"),
                                      QStringLiteral("div")};
    return types.contains(type);
}

// The centre of the two shapes' joint bounds, z 0: what both engines' turns are about.
KRVPoint jointCentre(const std::shared_ptr<KRVShape>& a, const std::shared_ptr<KRVShape>& b)
{
    const KRVRect joint = KRVGeneralManager::realBoundsForShapes({a, b});
    return {joint.origin.x + joint.size.width * 0.5, joint.origin.y + joint.size.height * 0.5, 0};
}

// Whether the shape is among the section's shapes now: a shape taken out keeps its section
// for undo.
bool isFiledIn(const std::shared_ptr<KRVShape>& shape, const KRVSectionItem& section)
{
    const auto& shapes = section.shapeManager();
    if (!shape || !shapes)
        return false;
    const std::shared_ptr<KRVLayerItem> layer = shape->layerItem();
    return shapes->indexOfShape(shape.get(), layer.get()) != KRVNotFound;
}

QString localizedAlert(const char* text)
{
    return pf::StringTable::localizedString(QString::fromUtf8(text), alertTable);
}

} // namespace

pf::AffineTransform KRVGLCommand::transformFromCenter(KRVPoint centre)
{
    // Each step goes in front of the ones before: the move to the origin applies first.
    pf::AffineTransform transform;
    transform.translateXBy(centre.x, centre.y);
    transform.rotateByDegrees(turnDegrees);
    transform.translateXBy(-centre.x, -centre.y);
    return transform;
}

std::shared_ptr<KRVShape> KRVGLCommand::turnedCopy(const KRVShape& shape,
                                                   const pf::AffineTransform& turn)
{
    const std::shared_ptr<KRVShape> copy = shape.copy();
    copy->setParents(nullptr);
    copy->setPartItemParent(nullptr);
    // A member of a group may hold the section of its own as well.
    const std::function<void(KRVShape&)> leaveSection = [&](KRVShape& s) {
        s.setSectionItem(nullptr);
        if (auto* group = dynamic_cast<KRVGroup*>(&s))
            for (const std::shared_ptr<KRVShape>& member : group->children())
                leaveSection(*member);
    };
    leaveSection(*copy);
    copy->transformate(turn, KRVTransformModeRotation);
    return copy;
}

bool KRVGLCommand::usesOutlineEngine()
{
    const QString key = QStringLiteral("defaultGLOperation");
    const QVariant chosen = pf::UserDefaults::standardUserDefaults().objectForKey(key);
    if (chosen.isValid())
        return chosen.toBool();
    return KRVAppDelegate::sharedAppDelegate().defaultValueForKey(key).toBool();
}

bool KRVGLCommand::takeOperands(KRVDrawingView* view)
{
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    const auto& selected =
        selection ? selection->selectedShapes() : std::optional<KRVSelectManager::ShapeList>();
    if (!selected || selected->size() != 2) {
        pf::beep();
        return false;
    }
    m_view = view;
    m_shape1 = (*selected)[0];
    m_shape2 = (*selected)[1];
    if (!m_shape1 || !m_shape2 || !m_shape1->isArea() || !m_shape2->isArea()) {
        pf::beep();
        return false;
    }
    return true;
}

long KRVGLCommand::gbActionMethodType(const QString& type, ShapeArray& result, KRVDrawingView* view)
{
    const auto section = view ? view->sectionItem() : nullptr;
    // The areas take the section's scale as it is stored, in single precision.
    const double scale = static_cast<float>(section ? section->scaleFactor() : 1.0);
    if (!takeOperands(view) || !isOperationType(type))
        return -1;
    const bool curve = KRVIsCurvedOperand(m_shape1) || KRVIsCurvedOperand(m_shape2);
    KRVBooleanRegions<GBArea> regions(scale, curve, scale * GBPointTolerancePerScale);
    const ShapeArray shapes = regions.resultOf(type, KRVClosedShapesOfOperand(m_shape1),
                                               KRVClosedShapesOfOperand(m_shape2));
    result.insert(result.end(), shapes.begin(), shapes.end());
    return 0;
}

long KRVGLCommand::BOActionMethodType(const QString& type, ShapeArray& result, KRVDrawingView* view)
{
    const auto section = view ? view->sectionItem() : nullptr;
    // The grid follows the section's scale as it is, for every segment made from here on.
    const double scale = section ? section->scaleFactor() : 1.0;
    BOSegment::setGridValue(scale);
    if (!takeOperands(view) || !isOperationType(type))
        return -1;
    const bool curve = KRVIsCurvedOperand(m_shape1) || KRVIsCurvedOperand(m_shape2);
    m_oCenter = jointCentre(m_shape1, m_shape2);
    // A small turn keeps the grid-rounded segments off the axis-parallel alignments that
    // drawings are full of. Turning copies rather than the sources themselves keeps the
    // sources exactly as they were (a turn there and back drifts by rounding) and keeps the
    // computation out of the undo history.
    const pf::AffineTransform turn = transformFromCenter(m_oCenter);
    KRVBooleanRegions<BOArea> regions(scale, curve, scale * BOPointTolerancePerScale);
    const std::shared_ptr<KRVShape> a = turnedCopy(*m_shape1, turn),
                                    b = turnedCopy(*m_shape2, turn);
    ShapeArray shapes =
        regions.resultOf(type, KRVClosedShapesOfOperand(a), KRVClosedShapesOfOperand(b));
    // The results are not in a section yet: turning them back registers nothing.
    invertTransformateToShapes(shapes);
    result.insert(result.end(), shapes.begin(), shapes.end());
    return 0;
}

void KRVGLCommand::replaceNewShapes(const ShapeArray& result, int numberOfRemove)
{
    // Neither road moves the sources (the other engine's road turns copies), so nothing is
    // turned back here.
    if (!result.empty()) {
        if (numberOfRemove == 1)
            replaceSources(result, {m_shape2});
        else
            replaceSources(result, {m_shape1, m_shape2});
    }
    releaseOperands();
}

void KRVGLCommand::replaceSources(const ShapeArray& result, const ShapeArray& removed)
{
    // What went into the results goes: a shape, or a group's closed members. The group keeps
    // its other members, which took no part.
    ShapeArray replaced;
    for (const std::shared_ptr<KRVShape>& operand : removed) {
        const ShapeArray closed = KRVClosedShapesOfOperand(operand);
        replaced.insert(replaced.end(), closed.begin(), closed.end());
    }
    KRVRemoveReplacedShapes(replaced);
    setUpShapes(result, m_view);
    // The results end up selected whatever the preference says.
    if (!pf::UserDefaults::standardUserDefaults().boolForKey(
            QStringLiteral("isSelectedOnCreateShape"))) {
        if (KRVSelectManager* selection = m_view ? m_view->selectManager() : nullptr)
            selection->replaceSelectedShapes(result);
    }
}

void KRVGLCommand::releaseOperands()
{
    m_view = nullptr;
    m_shape1.reset();
    m_shape2.reset();
    m_glSection.reset();
}

void KRVGLCommand::invertTransformateToShapes(const ShapeArray& shapes)
{
    pf::AffineTransform back = transformFromCenter(m_oCenter);
    if (!back.invert())
        return;
    for (const auto& shape : shapes) {
        if (shape)
            shape->transformate(back, KRVTransformModeRotation);
    }
}

void KRVGLCommand::boOperationResponce(const QString&, KRVDrawingView*) {}

void KRVGLCommand::showFailureAlert(const QString& alertMessage)
{
    pf::Alert alert;
    alert.messageText = pf::StringTable::localizedString(alertMessage, alertTable);
    alert.informativeText =
        pf::StringTable::localizedString(QStringLiteral("find a wrong cross point"), alertTable);
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal();
}

void KRVGLCommand::runOperation(const QString& type, int numberOfRemove,
                                const QString& alertMessage, KRVDrawingView* view)
{
    if (usesOutlineEngine())
        runRoad(&KRVGLCommand::gbActionMethodType, type, numberOfRemove, alertMessage, view);
    else
        boOperationResponce(type, view);
}

void KRVGLCommand::runBOOperation(const QString& type, int numberOfRemove,
                                  const QString& alertMessage, KRVDrawingView* view)
{
    runRoad(&KRVGLCommand::BOActionMethodType, type, numberOfRemove, alertMessage, view);
}

void KRVGLCommand::runRoad(ActionMethod road, const QString& type, int numberOfRemove,
                           const QString& alertMessage, KRVDrawingView* view)
{
    ShapeArray result;
    long status = -1;
    try {
        status = (this->*road)(type, result, view);
    } catch (const KRVBooleanFailure&) {
        showFailureAlert(alertMessage);
        return;
    }
    if (status < 0 || !m_shape2)
        return;
    applyPropertiesToShapes(result, *KRVLookOfOperand(m_shape2));
    const std::shared_ptr<KRVDocument> owner = document();
    const pf::UndoGroup step(
        owner ? owner->undoManager() : nullptr,
        pf::StringTable::localizedString(commandName(), QStringLiteral("LocalizableCommandName")));
    replaceNewShapes(result, numberOfRemove);
}

void KRVGLCommand::glActionInternalCommandMethod(const QString& operation, KRVDrawingView* view)
{
    if (!takeOperands(view))
        return;
    // This road reads the operands the other way round.
    std::swap(m_shape1, m_shape2);
    const auto refuse = [&](const char* text) {
        reportInStatusLine(view, localizedAlert(text));
        releaseOperands();
    };
    if (KRVGLOperationController::externalTool().isEmpty())
        return refuse("No external boolean tool is set.");
    if (weak_from_this().expired())
        return refuse("The external boolean tool cannot answer this command.");

    m_isFlat = true;
    if (m_shape1->isCurved() || m_shape2->isCurved()) {
        KRVGLOperationPaletteController& palette =
            KRVGLOperationPaletteController::sharedGLOperationPaletteController();
        if (palette.runModal() != KRVGLOperationPaletteController::okCode)
            return releaseOperands();
        float flatness = 0;
        palette.getGloTypeIsFlat(m_isFlat, flatness);
    }
    std::shared_ptr<KRVShape> first = m_shape1, second = m_shape2;
    if (!m_isFlat) {
        // Copies outside any section, so turning them registers nothing and the sources stay
        // exactly where they are.
        m_oCenter = jointCentre(m_shape1, m_shape2);
        const pf::AffineTransform turn = transformFromCenter(m_oCenter);
        first = turnedCopy(*m_shape1, turn);
        second = turnedCopy(*m_shape2, turn);
    }
    const std::optional<QString> path1 = KRVPathStringWithIsFlat(*first, m_isFlat);
    const std::optional<QString> path2 = KRVPathStringWithIsFlat(*second, m_isFlat);
    if (!path1 || !path2)
        return refuse("A selected shape cannot be given to the external boolean tool.");
    m_glSection = m_shape1->sectionItem();
    KRVGLOperationController::sharedGLOperationController().glOperationArguments(
        {operation + QStringLiteral("_0"), *path1, *path2}, shared_from_this());
}

void KRVGLCommand::glOperationResponce(const QString& answer, KRVGLOperationController& controller)
{
    glOperationResponceRemoving(answer, controller, 2);
}

void KRVGLCommand::glOperationResponceRemoving(const QString& answer,
                                               KRVGLOperationController& controller,
                                               int numberOfRemove)
{
    // The drawing may have changed while the tool ran: the answer is put in only where both
    // sources still are.
    const std::shared_ptr<KRVSectionItem> section = m_glSection.lock();
    if (!section || !isFiledIn(m_shape1, *section) || !isFiledIn(m_shape2, *section)) {
        glOperationFailed(localizedAlert(
            "The shapes changed while the external boolean tool ran: its answer is not used."));
        return;
    }
    ShapeArray result;
    QString error;
    if (controller.createShapesToArray(result, answer, error) < 0) {
        glOperationFailed(
            localizedAlert("The external boolean tool's answer could not be read: %1").arg(error));
        return;
    }
    glReplaceNewShapes(result, numberOfRemove);
}

void KRVGLCommand::glReplaceNewShapes(const ShapeArray& result, int numberOfRemove)
{
    const std::shared_ptr<KRVSectionItem> section = m_glSection.lock();
    if (!result.empty() && section && m_shape1 && m_shape2) {
        if (!m_isFlat)
            invertTransformateToShapes(result);
        applyPropertiesToShapes(result, *m_shape2);
        // The answer comes outside any run of the command: the step is named and grouped here.
        setDocument(section->document());
        const std::shared_ptr<KRVDocument> owner = document();
        {
            const pf::UndoGroup step(owner ? owner->undoManager() : nullptr,
                                     pf::StringTable::localizedString(
                                         commandName(), QStringLiteral("LocalizableCommandName")));
            if (numberOfRemove == 1)
                replaceSources(result, {m_shape1});
            else
                replaceSources(result, {m_shape1, m_shape2});
        }
        setDocument(nullptr);
    }
    releaseOperands();
}

void KRVGLCommand::glOperationFailed(const QString& reason)
{
    // The view is trusted only while the section the operands came from lives.
    reportInStatusLine(m_glSection.lock() ? m_view : nullptr, reason);
    releaseOperands();
}
