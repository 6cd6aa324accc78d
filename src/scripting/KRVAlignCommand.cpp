/*
 * Resolves the shapes, translates the script's edge into an arrange code and leaves the moving to
 * the command registered as "arrangeShapes". If the manager gives no command of that type, nothing
 * is aligned.
 */
#include "scripting/KRVAlignCommand.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/modify/KRVArrangeShapesCommand.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptObjectResolution.h"

KRVScriptDescriptor KRVAlignCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                                  pf::KeyValueCoding& application)
{
    const std::optional<KRVScriptObjects> objects =
        KRVShapesOfDirectParameter(command, application, true);
    if (!objects || !objects->isList)
        return {};
    long code = KRVArrangeShapesCommand::Bottom;
    const KRVScriptDescriptor edge = command.argument(QStringLiteral("toEdge"));
    if (!edge.isNull()) {
        // The edge may come as an enumeration or as text, which is tried only when there is no
        // enumeration code. An edge readable as neither is looked up as code 0.
        std::optional<KRVFourCharCode> edgeCode = edge.enumCodeValue();
        if (!edgeCode)
            edgeCode = KRVFourCharCodeFromText(edge.stringValue().value_or(QString()));
        code = KRVAlignEdgeFromScriptCode(edgeCode.value_or(0));
    }
    const std::shared_ptr<KRVCommand> arrange =
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(
            QStringLiteral("arrangeShapes"));
    if (auto* arranger = dynamic_cast<KRVArrangeShapesCommand*>(arrange.get()))
        arranger->arrangeMatrixWithCode(code, KRVShapesOfObjects(*objects));
    return {};
}
