/*
 * Turns command lists into a registry of command objects, decides which one is the current tool,
 * and passes events to it. Setup makes one object per usable list entry and files it under its
 * command name; later choices look that same object up by name. A choice goes through
 * changeCurrentCommandFromName, which installs the command, runs it, or does both. While a command
 * is running, a chosen tool and further calls are stored and tracking is cancelled;
 * changeToCommandChosenDuringRun must be called once the run is over to carry them out.
 */
#include "commands/core/KRVCommandManager.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "boolean/KRVAddGLOperationCommand.h"
#include "boolean/KRVCutAndDivideOperationCommand.h"
#include "boolean/KRVCutoffOperationCommand.h"
#include "boolean/KRVExclusiveOrOperationCommand.h"
#include "boolean/KRVIntersectOperationCommand.h"
#include "boolean/KRVSubtractOperationCommand.h"
#include "boolean/KRVSubtractWithRemainOperationCommand.h"
#include "commands/core/KRVCancelSelectedShapesCommand.h"
#include "commands/core/KRVChangeCurrentLayerCommand.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVEyedropperToolCommand.h"
#include "commands/core/KRVMeasurementCommand.h"
#include "commands/core/KRVSelectAllShapesCommand.h"
#include "commands/core/KRVSelectCommand.h"
#include "commands/core/KRVSelectElementOfShapesCommand.h"
#include "commands/core/KRVSelectSectionCommand.h"
#include "commands/core/KRVShowPanelCommands.h"
#include "commands/core/KRVShowShortCutKeyEditPaletteCommand.h"
#include "commands/create/KRVCreateAngleDimensionByMouseCommand.h"
#include "commands/create/KRVCreateArcByMouseOnAngleCommand.h"
#include "commands/create/KRVCreateArcByMouseThreePointsCommand.h"
#include "commands/create/KRVCreateArcByMouseTwoPointsAndRadiusCommand.h"
#include "commands/create/KRVCreateBalloonByMouseCommand.h"
#include "commands/create/KRVCreateBezierPathCommand.h"
#include "commands/create/KRVCreateCircleByMouseCenterAndRadiusCommand.h"
#include "commands/create/KRVCreateCircleByMouseOnRectCommand.h"
#include "commands/create/KRVCreateCircleByNumberCommand.h"
#include "commands/create/KRVCreateDiameterDimensionByMouseCommand.h"
#include "commands/create/KRVCreateDoorSwingByMouseCommand.h"
#include "commands/create/KRVCreateDoubleLineByMouseCommand.h"
#include "commands/create/KRVCreateDoublePolygonByMouseCommand.h"
#include "commands/create/KRVCreateEllipseArcByMouseCommand.h"
#include "commands/create/KRVCreateInsulatorByMouseCommand.h"
#include "commands/create/KRVCreateLeaderNoteByMouseCommand.h"
#include "commands/create/KRVCreateLetterCommand.h"
#include "commands/create/KRVCreateLineByMouseCommand.h"
#include "commands/create/KRVCreateLineOnRightAngleByMouseCommand.h"
#include "commands/create/KRVCreateLineOnTangentByMouseCommand.h"
#include "commands/create/KRVCreateMarkerByMouseCommand.h"
#include "commands/create/KRVCreatePartCommand.h"
#include "commands/create/KRVCreatePartItemCommand.h"
#include "commands/create/KRVCreatePolygonByMouseCommand.h"
#include "commands/create/KRVCreateRadiusDimensionByMouseCommand.h"
#include "commands/create/KRVCreateRectangleByMouseCommand.h"
#include "commands/create/KRVCreateRectangleByNumberCommand.h"
#include "commands/create/KRVCreateShapeOfStarByMouseCommand.h"
#include "commands/create/KRVCreateStraightDimensionByMouseCommand.h"
#include "commands/create/KRVCreateStraightDimensionOnRightAngleByMouseCommand.h"
#include "commands/create/KRVCreateStraightDimensionVorHByMouseCommand.h"
#include "commands/create/KRVCreateTextByMouseCommand.h"
#include "commands/create/KRVCreateTiltedRectangleByMouseCommand.h"
#include "commands/modify/KRVAddEdgeByMouseCommand.h"
#include "commands/modify/KRVAdjustDoubleLineByMouseRectCommand.h"
#include "commands/modify/KRVArrangeShapesCommand.h"
#include "commands/modify/KRVArrowKeyMoveCommands.h"
#include "commands/modify/KRVBringToFrontShapeCommand.h"
#include "commands/modify/KRVChangeStringArrangementCommand.h"
#include "commands/modify/KRVConnectSelectedShapesByMouseRectCommand.h"
#include "commands/modify/KRVConvertDimensionToShapesCommand.h"
#include "commands/modify/KRVConvertLineToPolygonCommand.h"
#include "commands/modify/KRVConvertPartToGroupCommand.h"
#include "commands/modify/KRVConvertPolygonToLineCommand.h"
#include "commands/modify/KRVConvertShapeToPolygonCommand.h"
#include "commands/modify/KRVConvertShapeToSplineCommand.h"
#include "commands/modify/KRVConvertShapesToImageCommand.h"
#include "commands/modify/KRVConvertTextToLettersCommand.h"
#include "commands/modify/KRVCreateDisGroupCommand.h"
#include "commands/modify/KRVCreateGroupCommand.h"
#include "commands/modify/KRVCreateSectionItemCommand.h"
#include "commands/modify/KRVCutLineBasedOnSelectShapeCommand.h"
#include "commands/modify/KRVDecreaseDecimalPlaceCommand.h"
#include "commands/modify/KRVDeleteCommand.h"
#include "commands/modify/KRVEditPolygonAddElementCommand.h"
#include "commands/modify/KRVEditPolygonCloseCommand.h"
#include "commands/modify/KRVEditPolygonDivideElementCommand.h"
#include "commands/modify/KRVEditPolygonMoveElementByDistanceAndDirectionCommand.h"
#include "commands/modify/KRVEditPolygonMoveElementByMouseCommand.h"
#include "commands/modify/KRVEditPolygonMoveElementByNumberCommand.h"
#include "commands/modify/KRVEditSplineAddElementCommand.h"
#include "commands/modify/KRVEditSplineDivideElementCommand.h"
#include "commands/modify/KRVHorizontalOffsetDimStringLargerCommand.h"
#include "commands/modify/KRVHorizontalOffsetDimStringSmallerCommand.h"
#include "commands/modify/KRVIncreaseDecimalPlaceCommand.h"
#include "commands/modify/KRVJoinLinesByMouseClickCommand.h"
#include "commands/modify/KRVJoinLinesOnSelectedShapesCommand.h"
#include "commands/modify/KRVListCopyByMouseCommand.h"
#include "commands/modify/KRVMakeStringsLargerCommand.h"
#include "commands/modify/KRVMakeStringsSmallerCommand.h"
#include "commands/modify/KRVMirrorByMouseCommand.h"
#include "commands/modify/KRVMoveByDistanceAndDirectionCommand.h"
#include "commands/modify/KRVMoveByMouseCommand.h"
#include "commands/modify/KRVMoveByNumberCommand.h"
#include "commands/modify/KRVMoveElementByNumberCommand.h"
#include "commands/modify/KRVOffsetCopyCommand.h"
#include "commands/modify/KRVOffsetTransformateCommand.h"
#include "commands/modify/KRVRemoveSectionItemCommand.h"
#include "commands/modify/KRVRotateByMouseCommand.h"
#include "commands/modify/KRVRotateByNumberCommand.h"
#include "commands/modify/KRVRotateRightAngleCommand.h"
#include "commands/modify/KRVScaleByNumberCommand.h"
#include "commands/modify/KRVSendToBackShapeCommand.h"
#include "commands/modify/KRVShowAttachArrowPaletteCommand.h"
#include "commands/modify/KRVSplitShapesCommand.h"
#include "commands/modify/KRVTrueUpTheEdgesByMouseRectCommand.h"
#include "commands/modify/KRVTrueUpTheEdgesToSelectElementCommand.h"
#include "commands/modify/KRVVerticalOffsetDimStringLargerCommand.h"
#include "commands/modify/KRVVerticalOffsetDimStringSmallerCommand.h"
#include "commands/sheets/KRVShowDashItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowDocumentValueEditPaletteCommand.h"
#include "commands/sheets/KRVShowFormItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowHatchItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowLineWidthItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowPartItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowPredicatePaletteCommand.h"
#include "commands/sheets/KRVShowSectionItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowStyleEditPaletteCommand.h"
#include "commands/sheets/KRVShowValuesInAdvanceEditPaletteCommand.h"
#include "commands/view/KRVGrabHandMoveViewCommand.h"
#include "commands/view/KRVLayerDisplayCommands.h"
#include "commands/view/KRVViewZoomCommands.h"
#include "platform/Alert.h"
#include "platform/Bundle.h"
#include "platform/EventPump.h"
#include "platform/KeyValueCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTable.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSnappedPoints.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <utility>

namespace {

// Category for problems met while the registry is filled, so these warnings can be switched on or
// off with Qt's logging rules apart from other output.
Q_LOGGING_CATEGORY(commandRegistryLog, "tralm.commands.registry")

// The tool classes a registry entry may name.
std::shared_ptr<KRVCommand> makeCommandOfClass(const QString& className)
{
    // Built once, on the first call, and shared by later calls. A list entry holds its class as
    // text, so each class needs a row here that ties the text to a constructor; the match is
    // exact, including upper and lower case. A new tool needs its header included and a row added,
    // or its entries are skipped without a message. Each factory call makes a new object, so two
    // entries that name the same class get separate commands with their own tag and flags.
    static const QHash<QString, std::function<std::shared_ptr<KRVCommand>()>> factories{
        {QStringLiteral("KRVCommand"), [] { return std::make_shared<KRVCommand>(); }},
        {QStringLiteral("KRVAddGLOperationCommand"),
         [] { return std::make_shared<KRVAddGLOperationCommand>(); }},
        {QStringLiteral("KRVCutoffOperationCommand"),
         [] { return std::make_shared<KRVCutoffOperationCommand>(); }},
        {QStringLiteral("KRVCutAndDivideOperationCommand"),
         [] { return std::make_shared<KRVCutAndDivideOperationCommand>(); }},
        {QStringLiteral("KRVExclusiveOrOperationCommand"),
         [] { return std::make_shared<KRVExclusiveOrOperationCommand>(); }},
        {QStringLiteral("KRVIntersectOperationCommand"),
         [] { return std::make_shared<KRVIntersectOperationCommand>(); }},
        {QStringLiteral("KRVSubtractOperationCommand"),
         [] { return std::make_shared<KRVSubtractOperationCommand>(); }},
        {QStringLiteral("KRVSubtractWithRemainOperationCommand"),
         [] { return std::make_shared<KRVSubtractWithRemainOperationCommand>(); }},
        {QStringLiteral("KRVChangeCurrentLayerCommand"),
         [] { return std::make_shared<KRVChangeCurrentLayerCommand>(); }},
        {QStringLiteral("KRVConvertDimensionToShapesCommand"),
         [] { return std::make_shared<KRVConvertDimensionToShapesCommand>(); }},
        {QStringLiteral("KRVConvertPartToGroupCommand"),
         [] { return std::make_shared<KRVConvertPartToGroupCommand>(); }},
        {QStringLiteral("KRVConvertShapesToImageCommand"),
         [] { return std::make_shared<KRVConvertShapesToImageCommand>(); }},
        {QStringLiteral("KRVConvertShapeToPolygonCommand"),
         [] { return std::make_shared<KRVConvertShapeToPolygonCommand>(); }},
        {QStringLiteral("KRVConvertShapeToSplineCommand"),
         [] { return std::make_shared<KRVConvertShapeToSplineCommand>(); }},
        {QStringLiteral("KRVConvertPolygonToLineCommand"),
         [] { return std::make_shared<KRVConvertPolygonToLineCommand>(); }},
        {QStringLiteral("KRVConvertLineToPolygonCommand"),
         [] { return std::make_shared<KRVConvertLineToPolygonCommand>(); }},
        {QStringLiteral("KRVSplitShapesCommand"),
         [] { return std::make_shared<KRVSplitShapesCommand>(); }},
        {QStringLiteral("KRVConvertTextToLettersCommand"),
         [] { return std::make_shared<KRVConvertTextToLettersCommand>(); }},
        {QStringLiteral("KRVCreateBezierPathCommand"),
         [] { return std::make_shared<KRVCreateBezierPathCommand>(); }},
        {QStringLiteral("KRVCreateArcByMouseOnAngleCommand"),
         [] { return std::make_shared<KRVCreateArcByMouseOnAngleCommand>(); }},
        {QStringLiteral("KRVCreateArcByMouseThreePointsCommand"),
         [] { return std::make_shared<KRVCreateArcByMouseThreePointsCommand>(); }},
        {QStringLiteral("KRVCreateArcByMouseTwoPointsAndRadiusCommand"),
         [] { return std::make_shared<KRVCreateArcByMouseTwoPointsAndRadiusCommand>(); }},
        {QStringLiteral("KRVCreateCircleByMouseCenterAndRadiusCommand"),
         [] { return std::make_shared<KRVCreateCircleByMouseCenterAndRadiusCommand>(); }},
        {QStringLiteral("KRVCreateCircleByMouseOnRectCommand"),
         [] { return std::make_shared<KRVCreateCircleByMouseOnRectCommand>(); }},
        {QStringLiteral("KRVCreateCircleByNumberCommand"),
         [] { return std::make_shared<KRVCreateCircleByNumberCommand>(); }},
        {QStringLiteral("KRVCreateDoorSwingByMouseCommand"),
         [] { return std::make_shared<KRVCreateDoorSwingByMouseCommand>(); }},
        {QStringLiteral("KRVCreateDoubleLineByMouseCommand"),
         [] { return std::make_shared<KRVCreateDoubleLineByMouseCommand>(); }},
        {QStringLiteral("KRVCreateDoublePolygonByMouseCommand"),
         [] { return std::make_shared<KRVCreateDoublePolygonByMouseCommand>(); }},
        {QStringLiteral("KRVCreateEllipseArcByMouseCommand"),
         [] { return std::make_shared<KRVCreateEllipseArcByMouseCommand>(); }},
        {QStringLiteral("KRVCreateInsulatorByMouseCommand"),
         [] { return std::make_shared<KRVCreateInsulatorByMouseCommand>(); }},
        {QStringLiteral("KRVCreateLineByMouseCommand"),
         [] { return std::make_shared<KRVCreateLineByMouseCommand>(); }},
        {QStringLiteral("KRVCreateStraightDimensionByMouseCommand"),
         [] { return std::make_shared<KRVCreateStraightDimensionByMouseCommand>(); }},
        {QStringLiteral("KRVCreateStraightDimensionVorHByMouseCommand"),
         [] { return std::make_shared<KRVCreateStraightDimensionVorHByMouseCommand>(); }},
        {QStringLiteral("KRVCreateStraightDimensionOnRightAngleByMouseCommand"),
         [] { return std::make_shared<KRVCreateStraightDimensionOnRightAngleByMouseCommand>(); }},
        {QStringLiteral("KRVCreateAngleDimensionByMouseCommand"),
         [] { return std::make_shared<KRVCreateAngleDimensionByMouseCommand>(); }},
        {QStringLiteral("KRVCreateRadiusDimensionByMouseCommand"),
         [] { return std::make_shared<KRVCreateRadiusDimensionByMouseCommand>(); }},
        {QStringLiteral("KRVCreateDiameterDimensionByMouseCommand"),
         [] { return std::make_shared<KRVCreateDiameterDimensionByMouseCommand>(); }},
        {QStringLiteral("KRVCreateLeaderNoteByMouseCommand"),
         [] { return std::make_shared<KRVCreateLeaderNoteByMouseCommand>(); }},
        {QStringLiteral("KRVCreateLetterCommand"),
         [] { return std::make_shared<KRVCreateLetterCommand>(); }},
        {QStringLiteral("KRVCreateMarkerByMouseCommand"),
         [] { return std::make_shared<KRVCreateMarkerByMouseCommand>(); }},
        {QStringLiteral("KRVCreateBalloonByMouseCommand"),
         [] { return std::make_shared<KRVCreateBalloonByMouseCommand>(); }},
        {QStringLiteral("KRVCreateLineOnRightAngleByMouseCommand"),
         [] { return std::make_shared<KRVCreateLineOnRightAngleByMouseCommand>(); }},
        {QStringLiteral("KRVCreatePolygonByMouseCommand"),
         [] { return std::make_shared<KRVCreatePolygonByMouseCommand>(); }},
        {QStringLiteral("KRVCreateLineOnTangentByMouseCommand"),
         [] { return std::make_shared<KRVCreateLineOnTangentByMouseCommand>(); }},
        {QStringLiteral("KRVCreateRectangleByMouseCommand"),
         [] { return std::make_shared<KRVCreateRectangleByMouseCommand>(); }},
        {QStringLiteral("KRVCreateRectangleByNumberCommand"),
         [] { return std::make_shared<KRVCreateRectangleByNumberCommand>(); }},
        {QStringLiteral("KRVCreatePartCommand"),
         [] { return std::make_shared<KRVCreatePartCommand>(); }},
        {QStringLiteral("KRVCreatePartItemCommand"),
         [] { return std::make_shared<KRVCreatePartItemCommand>(); }},
        {QStringLiteral("KRVCreateTextByMouseCommand"),
         [] { return std::make_shared<KRVCreateTextByMouseCommand>(); }},
        {QStringLiteral("KRVCreateTiltedRectangleByMouseCommand"),
         [] { return std::make_shared<KRVCreateTiltedRectangleByMouseCommand>(); }},
        {QStringLiteral("KRVCreateShapeOfStarByMouseCommand"),
         [] { return std::make_shared<KRVCreateShapeOfStarByMouseCommand>(); }},
        {QStringLiteral("KRVEyedropperToolCommand"),
         [] { return std::make_shared<KRVEyedropperToolCommand>(); }},
        {QStringLiteral("KRVMeasurementCommand"),
         [] { return std::make_shared<KRVMeasurementCommand>(); }},
        {QStringLiteral("KRVAddEdgeByMouseCommand"),
         [] { return std::make_shared<KRVAddEdgeByMouseCommand>(); }},
        {QStringLiteral("KRVEditPolygonAddElementCommand"),
         [] { return std::make_shared<KRVEditPolygonAddElementCommand>(); }},
        {QStringLiteral("KRVEditPolygonCloseCommand"),
         [] { return std::make_shared<KRVEditPolygonCloseCommand>(); }},
        {QStringLiteral("KRVEditPolygonDivideElementCommand"),
         [] { return std::make_shared<KRVEditPolygonDivideElementCommand>(); }},
        {QStringLiteral("KRVEditPolygonMoveElementByDistanceAndDirectionCommand"),
         [] { return std::make_shared<KRVEditPolygonMoveElementByDistanceAndDirectionCommand>(); }},
        {QStringLiteral("KRVEditPolygonMoveElementByMouseCommand"),
         [] { return std::make_shared<KRVEditPolygonMoveElementByMouseCommand>(); }},
        {QStringLiteral("KRVEditPolygonMoveElementByNumberCommand"),
         [] { return std::make_shared<KRVEditPolygonMoveElementByNumberCommand>(); }},
        {QStringLiteral("KRVEditSplineAddElementCommand"),
         [] { return std::make_shared<KRVEditSplineAddElementCommand>(); }},
        {QStringLiteral("KRVEditSplineDivideElementCommand"),
         [] { return std::make_shared<KRVEditSplineDivideElementCommand>(); }},
        {QStringLiteral("KRVMoveByMouseCommand"),
         [] { return std::make_shared<KRVMoveByMouseCommand>(); }},
        {QStringLiteral("KRVMoveByNumberCommand"),
         [] { return std::make_shared<KRVMoveByNumberCommand>(); }},
        {QStringLiteral("KRVMoveElementByNumberCommand"),
         [] { return std::make_shared<KRVMoveElementByNumberCommand>(); }},
        {QStringLiteral("KRVMoveByDistanceAndDirectionCommand"),
         [] { return std::make_shared<KRVMoveByDistanceAndDirectionCommand>(); }},
        {QStringLiteral("KRVListCopyByMouseCommand"),
         [] { return std::make_shared<KRVListCopyByMouseCommand>(); }},
        {QStringLiteral("KRVOffsetCopyCommand"),
         [] { return std::make_shared<KRVOffsetCopyCommand>(); }},
        {QStringLiteral("KRVMoveToAboveByArrowKeyCommand"),
         [] { return std::make_shared<KRVMoveToAboveByArrowKeyCommand>(); }},
        {QStringLiteral("KRVMoveToBelowByArrowKeyCommand"),
         [] { return std::make_shared<KRVMoveToBelowByArrowKeyCommand>(); }},
        {QStringLiteral("KRVMoveToLeftByArrowKeyCommand"),
         [] { return std::make_shared<KRVMoveToLeftByArrowKeyCommand>(); }},
        {QStringLiteral("KRVMoveToRightByArrowKeyCommand"),
         [] { return std::make_shared<KRVMoveToRightByArrowKeyCommand>(); }},
        {QStringLiteral("KRVShowShortCutKeyEditPaletteCommand"),
         [] { return std::make_shared<KRVShowShortCutKeyEditPaletteCommand>(); }},
        {QStringLiteral("KRVShowLayerPanelCommand"),
         [] { return std::make_shared<KRVShowLayerPanelCommand>(); }},
        {QStringLiteral("KRVShowInspectorPanelCommand"),
         [] { return std::make_shared<KRVShowInspectorPanelCommand>(); }},
        {QStringLiteral("KRVShowToolPanelCommand"),
         [] { return std::make_shared<KRVShowToolPanelCommand>(); }},
        {QStringLiteral("KRVShowGradientPanelCommand"),
         [] { return std::make_shared<KRVShowGradientPanelCommand>(); }},
        {QStringLiteral("KRVShowShadowPanelCommand"),
         [] { return std::make_shared<KRVShowShadowPanelCommand>(); }},
        {QStringLiteral("KRVShowUserDefaultsPanelCommand"),
         [] { return std::make_shared<KRVShowUserDefaultsPanelCommand>(); }},
        {QStringLiteral("KRVShowToolBarCustomizationPaletteCommand"),
         [] { return std::make_shared<KRVShowToolBarCustomizationPaletteCommand>(); }},
        {QStringLiteral("KRVViewZoomUpCommand"),
         [] { return std::make_shared<KRVViewZoomUpCommand>(); }},
        {QStringLiteral("KRVViewZoomDownCommand"),
         [] { return std::make_shared<KRVViewZoomDownCommand>(); }},
        {QStringLiteral("KRVViewFitToPaperRectCommand"),
         [] { return std::make_shared<KRVViewFitToPaperRectCommand>(); }},
        {QStringLiteral("KRVViewFitToSelectShapesCommand"),
         [] { return std::make_shared<KRVViewFitToSelectShapesCommand>(); }},
        {QStringLiteral("KRVEqualisedZoomFactorCommand"),
         [] { return std::make_shared<KRVEqualisedZoomFactorCommand>(); }},
        {QStringLiteral("KRVTestViewImageCommand"),
         [] { return std::make_shared<KRVTestViewImageCommand>(); }},
        {QStringLiteral("KRVGrabHandMoveViewCommand"),
         [] { return std::make_shared<KRVGrabHandMoveViewCommand>(); }},
        {QStringLiteral("KRVGrabHandMoveViewOnOtherMouseCommand"),
         [] { return std::make_shared<KRVGrabHandMoveViewOnOtherMouseCommand>(); }},
        {QStringLiteral("KRVEditOnlyCurrentLayerCommand"),
         [] { return std::make_shared<KRVEditOnlyCurrentLayerCommand>(); }},
        {QStringLiteral("KRVDisplayOnlyCurrentLayerCommand"),
         [] { return std::make_shared<KRVDisplayOnlyCurrentLayerCommand>(); }},
        {QStringLiteral("KRVDisplayAllLayerCommand"),
         [] { return std::make_shared<KRVDisplayAllLayerCommand>(); }},
        {QStringLiteral("KRVSelectCommand"), [] { return std::make_shared<KRVSelectCommand>(); }},
        {QStringLiteral("KRVSelectAllShapesCommand"),
         [] { return std::make_shared<KRVSelectAllShapesCommand>(); }},
        {QStringLiteral("KRVCancelSelectedShapesCommand"),
         [] { return std::make_shared<KRVCancelSelectedShapesCommand>(); }},
        {QStringLiteral("KRVSelectSectionCommand"),
         [] { return std::make_shared<KRVSelectSectionCommand>(); }},
        {QStringLiteral("KRVSelectElementOfShapesCommand"),
         [] { return std::make_shared<KRVSelectElementOfShapesCommand>(); }},
        {QStringLiteral("KRVCreateSectionItemCommand"),
         [] { return std::make_shared<KRVCreateSectionItemCommand>(); }},
        {QStringLiteral("KRVRemoveSectionItemCommand"),
         [] { return std::make_shared<KRVRemoveSectionItemCommand>(); }},
        {QStringLiteral("KRVDeleteCommand"), [] { return std::make_shared<KRVDeleteCommand>(); }},
        {QStringLiteral("KRVTrueUpTheEdgesByMouseRectCommand"),
         [] { return std::make_shared<KRVTrueUpTheEdgesByMouseRectCommand>(); }},
        {QStringLiteral("KRVTrueUpTheEdgesToSelectElementCommand"),
         [] { return std::make_shared<KRVTrueUpTheEdgesToSelectElementCommand>(); }},
        {QStringLiteral("KRVJoinLinesOnSelectedShapesCommand"),
         [] { return std::make_shared<KRVJoinLinesOnSelectedShapesCommand>(); }},
        {QStringLiteral("KRVJoinLinesByMouseClickCommand"),
         [] { return std::make_shared<KRVJoinLinesByMouseClickCommand>(); }},
        {QStringLiteral("KRVCutLineBasedOnSelectShapeCommand"),
         [] { return std::make_shared<KRVCutLineBasedOnSelectShapeCommand>(); }},
        {QStringLiteral("KRVAdjustDoubleLineByMouseRectCommand"),
         [] { return std::make_shared<KRVAdjustDoubleLineByMouseRectCommand>(); }},
        {QStringLiteral("KRVConnectSelectedShapesByMouseRectCommand"),
         [] { return std::make_shared<KRVConnectSelectedShapesByMouseRectCommand>(); }},
        {QStringLiteral("KRVArrangeShapesCommand"),
         [] { return std::make_shared<KRVArrangeShapesCommand>(); }},
        {QStringLiteral("KRVMakeStringsLargerCommand"),
         [] { return std::make_shared<KRVMakeStringsLargerCommand>(); }},
        {QStringLiteral("KRVMakeStringsSmallerCommand"),
         [] { return std::make_shared<KRVMakeStringsSmallerCommand>(); }},
        {QStringLiteral("KRVIncreaseDecimalPlaceCommand"),
         [] { return std::make_shared<KRVIncreaseDecimalPlaceCommand>(); }},
        {QStringLiteral("KRVDecreaseDecimalPlaceCommand"),
         [] { return std::make_shared<KRVDecreaseDecimalPlaceCommand>(); }},
        {QStringLiteral("KRVVerticalOffsetDimStringLargerCommand"),
         [] { return std::make_shared<KRVVerticalOffsetDimStringLargerCommand>(); }},
        {QStringLiteral("KRVVerticalOffsetDimStringSmallerCommand"),
         [] { return std::make_shared<KRVVerticalOffsetDimStringSmallerCommand>(); }},
        {QStringLiteral("KRVHorizontalOffsetDimStringLargerCommand"),
         [] { return std::make_shared<KRVHorizontalOffsetDimStringLargerCommand>(); }},
        {QStringLiteral("KRVHorizontalOffsetDimStringSmallerCommand"),
         [] { return std::make_shared<KRVHorizontalOffsetDimStringSmallerCommand>(); }},
        {QStringLiteral("KRVChangeStringArrangementCommand"),
         [] { return std::make_shared<KRVChangeStringArrangementCommand>(); }},
        {QStringLiteral("KRVBringToFrontShapeCommand"),
         [] { return std::make_shared<KRVBringToFrontShapeCommand>(); }},
        {QStringLiteral("KRVSendToBackShapeCommand"),
         [] { return std::make_shared<KRVSendToBackShapeCommand>(); }},
        {QStringLiteral("KRVCreateGroupCommand"),
         [] { return std::make_shared<KRVCreateGroupCommand>(); }},
        {QStringLiteral("KRVCreateDisGroupCommand"),
         [] { return std::make_shared<KRVCreateDisGroupCommand>(); }},
        {QStringLiteral("KRVRotateByMouseCommand"),
         [] { return std::make_shared<KRVRotateByMouseCommand>(); }},
        {QStringLiteral("KRVRotateByNumberCommand"),
         [] { return std::make_shared<KRVRotateByNumberCommand>(); }},
        {QStringLiteral("KRVRotateRightAngleCommand"),
         [] { return std::make_shared<KRVRotateRightAngleCommand>(); }},
        {QStringLiteral("KRVScaleByNumberCommand"),
         [] { return std::make_shared<KRVScaleByNumberCommand>(); }},
        {QStringLiteral("KRVMirrorByMouseCommand"),
         [] { return std::make_shared<KRVMirrorByMouseCommand>(); }},
        {QStringLiteral("KRVOffsetTransformateCommand"),
         [] { return std::make_shared<KRVOffsetTransformateCommand>(); }},
        {QStringLiteral("KRVShowAttachArrowPaletteCommand"),
         [] { return std::make_shared<KRVShowAttachArrowPaletteCommand>(); }},
        {QStringLiteral("KRVShowDashItemEditPaletteCommand"),
         [] { return std::make_shared<KRVShowDashItemEditPaletteCommand>(); }},
        {QStringLiteral("KRVShowDocumentValueEditPaletteCommand"),
         [] { return std::make_shared<KRVShowDocumentValueEditPaletteCommand>(); }},
        {QStringLiteral("KRVShowFormItemEditPaletteCommand"),
         [] { return std::make_shared<KRVShowFormItemEditPaletteCommand>(); }},
        {QStringLiteral("KRVShowHatchItemEditPaletteCommand"),
         [] { return std::make_shared<KRVShowHatchItemEditPaletteCommand>(); }},
        {QStringLiteral("KRVShowLineWidthItemEditPaletteCommand"),
         [] { return std::make_shared<KRVShowLineWidthItemEditPaletteCommand>(); }},
        {QStringLiteral("KRVShowPartItemEditPaletteCommand"),
         [] { return std::make_shared<KRVShowPartItemEditPaletteCommand>(); }},
        {QStringLiteral("KRVShowPredicatePaletteCommand"),
         [] { return std::make_shared<KRVShowPredicatePaletteCommand>(); }},
        {QStringLiteral("KRVShowSectionItemEditPaletteCommand"),
         [] { return std::make_shared<KRVShowSectionItemEditPaletteCommand>(); }},
        {QStringLiteral("KRVShowStyleEditPaletteCommand"),
         [] { return std::make_shared<KRVShowStyleEditPaletteCommand>(); }},
        {QStringLiteral("KRVShowValuesInAdvanceEditPaletteCommand"),
         [] { return std::make_shared<KRVShowValuesInAdvanceEditPaletteCommand>(); }},
    };
    // A class name without a row gives null, which setUpCommandFromArray takes as the sign to skip
    // the entry. The iterator is compared with the end before it is followed, since following the
    // end iterator is undefined.
    const auto factory = factories.constFind(className);
    return factory == factories.constEnd() ? nullptr : (*factory)();
}

// Tools of this tag or less edit the current layer.
constexpr long lastLayerEditingTag = 99;
// Image used when an entry names an icon that cannot be loaded. An entry without any iconName does
// not get it.
const QString fallbackIconName = QStringLiteral("Peace");

// The current layer of the document the view shows, when there is one and it is locked.
bool currentLayerIsLocked(const KRVDrawingView& view)
{
    // The window controller is tested for presence and nothing more; the layer itself is reached
    // through the section's document. A view without a window controller therefore never counts as
    // having a locked layer.
    const KRVDrawWindowController* window = view.windowController();
    // From here each step yields null when the one before it did, so a view without a section or
    // document falls through to the end without a null being followed.
    const auto section = view.sectionItem();
    const auto document = section ? section->document() : nullptr;
    const auto general = document ? document->generalManager() : nullptr;
    const auto layers = general ? general->layerManager() : nullptr;
    const auto layer = window && layers ? layers->currentLayerItem() : nullptr;
    // No layer found means not locked, so a tool is held back just when a layer exists and says it
    // cannot be edited.
    return layer && !layer->isEditable();
}

} // namespace

// The plain QObject serves as the context of the delayed notifications. It lives as long as the
// manager, and Qt drops a single-shot timer whose context object is gone.
KRVCommandManager::KRVCommandManager() : m_delayedPosts(std::make_unique<QObject>()) {}

// Destroying the members also destroys m_delayedPosts, which cancels timers that have not fired
// yet. Without that, a pending timer could call into a manager that no longer exists, because its
// lambda holds a bare this.
KRVCommandManager::~KRVCommandManager() = default;

// Reads a flag that the list may hold in more than one form. The lenient conversion is asked
// first, and QVariant's own toBool decides when it has no answer.
bool KRVCommandManager::entryBool(const QVariantMap& entry, const QString& key)
{
    // A missing key gives an invalid QVariant rather than an error, and toBool of an invalid
    // QVariant is false.
    const QVariant value = entry.value(key);
    // With QVariant's rule a text is false when it is empty, "0" or "false", and true otherwise,
    // so the text "no" would count as true if the lenient conversion left it undecided.
    return pf::kvc_detail::lenientBool(value).value_or(value.toBool());
}

// Integer counterpart of entryBool, with the same two steps: lenient conversion first, then
// QVariant's toLongLong, which gives 0 for a missing key or for text that is not a number.
long KRVCommandManager::entryInteger(const QVariantMap& entry, const QString& key)
{
    const QVariant value = entry.value(key);
    // The result is narrowed to long, which has 32 bits on Windows and 64 on other common 64-bit
    // platforms, so tags and types in a list should stay within the 32-bit range.
    return long(pf::kvc_detail::lenientInteger(value).value_or(value.toLongLong()));
}

// Loads a named property list and hands its entries to setUpCommandFromArray. True means that an
// array was read, not that a command was registered: an empty array, or one whose entries are all
// skipped, also returns true.
bool KRVCommandManager::setUpCommandFromPlistName(const QString& name)
{
    QString error;
    const QVariant list = pf::Bundle::propertyList(name, error);
    // Both tests are needed, since a list can be read without error and still have something other
    // than an array at its top, such as a dictionary. On failure the registry keeps what it
    // already held.
    if (!error.isEmpty() || list.typeId() != QMetaType::QVariantList) {
        qCWarning(commandRegistryLog) << "the command list" << name << "is no array:" << error;
        return false;
    }
    setUpCommandFromArray(list.toList());
    return true;
}

// Makes and files one command per usable entry. It adds to the registry without clearing it, so
// several lists can be loaded one after another.
void KRVCommandManager::setUpCommandFromArray(const QVariantList& entries)
{
    for (const QVariant& value : entries) {
        // A value that is no dictionary becomes an empty map here. Its class name is then empty,
        // the factory returns null, and the entry is dropped by the same test that catches unknown
        // classes.
        const QVariantMap entry = value.toMap();
        const QString className = entry.value(QStringLiteral("className")).toString();
        const std::shared_ptr<KRVCommand> command = makeCommandOfClass(className);
        const QString name = entry.value(QStringLiteral("commandName")).toString();
        // A command needs a class to be built from and a name to be found by. One bad entry is
        // passed over so that the rest of the list still loads.
        if (!command || name.isEmpty())
            continue;
        const QVariant iconName = entry.value(QStringLiteral("iconName"));
        // Three outcomes are possible: no iconName leaves the command's icon untouched, a loadable
        // name sets that image, and a name that cannot be loaded sets the fallback image.
        if (iconName.isValid()) {
            const QString iconText = iconName.toString();
            QImage icon = pf::Bundle::image(iconText);
            command->setIconImage(icon.isNull() ? pf::Bundle::image(fallbackIconName) : icon);
            // The name from the list is stored even when the fallback image was used, so iconName
            // may differ from the picture that is shown.
            command->setIconName(iconText);
        }
        command->setCommandName(name);
        command->setCommandClassName(className);
        // These flags steer changeCurrentCommandFromName. isAction runs the command as soon as it
        // is chosen, isTemporary leaves the current command in place and lets the choice through
        // during a run, and instantAction leaves out the fitting of the app delegate before and
        // after the action.
        command->setIsAction(entryBool(entry, QStringLiteral("isAction")));
        command->setIsTemporary(entryBool(entry, QStringLiteral("isTemporary")));
        // The list's key is needSnap while the command's property is acceptSnap; renaming either
        // one must keep this pairing.
        command->setAcceptSnap(entryBool(entry, QStringLiteral("needSnap")));
        command->setInstantAction(entryBool(entry, QStringLiteral("instantAction")));
        command->setHighlightType(entryInteger(entry, QStringLiteral("highlightType")));
        // The tag also decides whether a locked layer stops the command:
        // actionCurrentCommandWithEvent compares it with lastLayerEditingTag, so a new tool's tag
        // has to be picked on the right side of that limit.
        command->setCommandTag(entryInteger(entry, QStringLiteral("tag")));
        // Inserting under a name already in use makes the later entry the one that lookups find.
        // If the earlier command is current at that moment, m_currentCommand still holds it, so it
        // lives on until another tool replaces it.
        m_commandDic.insert(name, command);
    }
}

// Returns the registry's own object, not a copy, so state set on it is seen by everyone who looks
// up the same name. An unknown name gives a null pointer, which callers must test for.
std::shared_ptr<KRVCommand> KRVCommandManager::commandFromName(const QString& name) const
{
    return m_commandDic.value(name);
}

// A registered command answers with its own icon, which is a null image when its entry had no
// iconName. The lookup by image name is for names that are not registered, so a name may stand for
// a command or directly for an image.
QImage KRVCommandManager::iconImageFromCommandName(const QString& name) const
{
    if (const std::shared_ptr<KRVCommand> command = commandFromName(name))
        return command->iconImage();
    return pf::Bundle::image(name);
}

// Central entry for choosing a command. A plain tool is installed and then waits for events; an
// action that is not temporary is installed and run at once; a temporary action is run while the
// current tool stays as it is. A temporary command that is no action changes nothing here.
void KRVCommandManager::changeCurrentCommandFromName(const QString& name)
{
    const std::shared_ptr<KRVCommand> command = commandFromName(name);
    // An unknown name is answered with a beep and leaves both the current command and any stored
    // choice alone.
    if (!command) {
        pf::beep();
        return;
    }
    // Replacing the current command in the middle of its own run would pull it away while its code
    // is still active, so the choice is put off. Temporary commands pass, because they do not
    // replace it. The two methods call each other under opposite conditions, this one when a
    // command is running and the other when none is, so they do not loop.
    if (isRunningCommand() && !command->isTemporary()) {
        changeCurrentCommandAfterRun(name);
        return;
    }
    // This is null when there is no current document or window. It is passed on as it is, so
    // commands must be ready for a null view in their accept, enter, leave and action methods.
    KRVDrawingView* const view = mainWindowCurrentView();
    if (!command->isTemporary())
        setCurrentCommand(command, view);
    if (!command->isAction())
        return;
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    // The two fits form a pair around the action: the delegate is fitted to the chosen command
    // first and to the current one afterwards. With instantAction both are left out, so the two
    // conditions must stay alike, or the delegate would be left fitted to the wrong command.
    if (!command->instantAction())
        delegate.fitConditionToCommand(command.get());
    // The event is null because the choice itself starts the action, not a mouse or key event sent
    // to the view. An action command must not rely on having one.
    command->actionCommandWithEvent(nullptr, view);
    // m_currentCommand is read again after the action, so a tool change made during the action is
    // respected. For a temporary action this goes back to the tool that was in use before; with no
    // current tool the delegate is given null.
    if (!command->instantAction())
        delegate.fitConditionToCommand(m_currentCommand.get());
}

// Chooses a command now if none is running, otherwise stores the name and asks for the run to end.
// The stored name is looked up when it is applied, so an unknown name passed in here during a run
// brings the beep later.
void KRVCommandManager::changeCurrentCommandAfterRun(const QString& name)
{
    if (!isRunningCommand()) {
        changeCurrentCommandFromName(name);
        return;
    }
    // One name is kept, so the last choice wins: if one tool and then a second are chosen during
    // the same run, just the second is started. The name is stored before tracking is cancelled,
    // so it is in place by the time the run ends.
    m_nameAfterRun = name;
    pf::EventPump::shared().cancelTracking();
}

// Runs the call before returning if no command is running, otherwise keeps it until the run is
// over. Whatever the call captures must therefore stay valid beyond this method. It must hold a
// target, because calling an empty std::function throws.
void KRVCommandManager::performAfterRun(std::function<void()> call)
{
    if (!isRunningCommand()) {
        call();
        return;
    }
    // Unlike the chosen tool name, calls do not replace one another; each is appended and they run
    // later in the order in which they came.
    m_callsAfterRun.push_back(std::move(call));
    pf::EventPump::shared().cancelTracking();
}

// Carries out what was put off during a run. It has to be called after the run has ended, and
// calling it with nothing stored does no harm: the name is empty and the list has no calls.
void KRVCommandManager::changeToCommandChosenDuringRun()
{
    // If a command is still running, the stored name and calls stay where they are for a later
    // call of this method. Going on would only store the name again and cancel tracking once more.
    if (isRunningCommand())
        return;
    // The member is emptied before the command is chosen. If that command runs at once and a
    // further tool is picked during its run, the new name lands in a free member and is not wiped
    // afterwards. The change comes before the stored calls, so these meet the newly chosen tool if
    // it accepted.
    if (!m_nameAfterRun.isEmpty())
        changeCurrentCommandFromName(std::exchange(m_nameAfterRun, QString()));
    // The list is moved out of the member and the loop walks the moved copy, which lives until the
    // loop ends. A call that stores another one through performAfterRun then appends to the fresh
    // member; appending to the list being walked could invalidate the loop's iterators.
    for (const std::function<void()>& call : std::exchange(m_callsAfterRun, {}))
        call();
}

// Makes the command current if it accepts the view. A null command or a refusal leaves everything
// as it was: the old tool stays, no hook is called and no notification is scheduled.
void KRVCommandManager::setCurrentCommand(const std::shared_ptr<KRVCommand>& command,
                                          KRVDrawingView* view)
{
    if (!command || !command->acceptCurrentCommandAtView(view))
        return;
    // The new command is told that it is coming, and the delegate is fitted to it, before the old
    // one is told to leave; during these steps m_currentCommand is still the old one. When the
    // current command is chosen again, both hooks reach the same object in this order.
    command->willBecomeCurrentCommandAtView(view);
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    delegate.fitConditionToCommand(command.get());
    delegate.clearStatusMessages();
    // There is no command to take leave of the first time a tool is set.
    if (m_currentCommand)
        m_currentCommand->willLeaveCurrentCommandAtView(view);
    m_currentCommand = command;
    // Taken as a plain pointer so that the lambda can hand the same context to the event pump;
    // both waits are then bound to an object that goes away with the manager.
    QObject* const context = m_delayedPosts.get();
    // The notification is put off twice: first by the delay, which needs a running event loop,
    // then until no tracking is going on. Observers therefore hear of the change after this method
    // has returned. Each change schedules its own post, so two quick changes give two posts, and
    // the second tool may already be current when the first one arrives.
    QTimer::singleShot(currentCommandPostDelayMs, context, [this, context] {
        pf::EventPump::shared().performWhenNotTracking(context,
                                                       [this] { postCurrentComandDidChange(); });
    });
}

void KRVCommandManager::postCurrentComandDidChange()
{
    // The post names the manager as its object but carries no command, so an observer has to ask
    // the manager which command is current at that moment.
    pf::NotificationCenter::defaultCenter().post(KRVCurrentCommandDidChangeNotification,
                                                 pf::ObjectId(this));
}

// Walks from the current document through its general manager to the drawing window and its view,
// and returns null as soon as one link is missing. The result is a bare pointer that does not keep
// the view alive, so it is fetched anew for each choice and not stored.
KRVDrawingView* KRVCommandManager::mainWindowCurrentView()
{
    const auto document = KRVDocumentController::sharedDocumentController().currentDocument();
    const auto general = document ? document->generalManager() : nullptr;
    const KRVDrawWindowController* window = general ? general->drawWindowController() : nullptr;
    return window ? window->currentView() : nullptr;
}

// Passes an event of the view to the current tool, unless that tool would edit a locked layer.
// Without a current tool the event is dropped.
void KRVCommandManager::actionCurrentCommandWithEvent(const pf::Event* event, KRVDrawingView* view)
{
    if (!m_currentCommand)
        return;
    // The view is tested first because it is dereferenced last. With the limit of 99, a tool
    // tagged 99 is stopped on a locked layer, while one tagged 100 works there without the layer
    // being looked at. Without a view there is no layer to ask, and the command is run.
    if (view && m_currentCommand->commandTag() <= lastLayerEditingTag &&
        currentLayerIsLocked(*view)) {
        pf::Alert alert;
        alert.messageText = QStringLiteral("Alert");
        // The explanation is looked up in the alert string table with the English sentence as its
        // key, so changing this text also means changing the key in the table.
        alert.informativeText =
            pf::StringTable::localizedString(QStringLiteral("Current layer is unEditable!"),
                                             QStringLiteral("LocalizableAlertMessage"));
        alert.buttons = {QStringLiteral("OK")};
        // The alert is modal, so the method waits here until it is closed. The event is then used
        // up: the tool does not see it, and the user has to click again after choosing an editable
        // layer.
        alert.runModal();
        return;
    }
    m_currentCommand->actionCommandWithEvent(event, view);
}

// Way in for events that come from the context menu. It makes no test of the current layer and
// shows no alert, so here the tag limit plays no part and the tool receives the event whatever the
// state of the layer.
void KRVCommandManager::actionCurrentCommandFromContextMenuWithEvent(const pf::Event* event,
                                                                     KRVDrawingView* view)
{
    if (m_currentCommand)
        m_currentCommand->actionCommandWithEvent(event, view);
}
