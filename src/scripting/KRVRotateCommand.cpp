#include "scripting/KRVRotateCommand.h"

#include "commands/modify/KRVRotateByMouseCommand.h"
#include "platform/AffineTransform.h"
#include "resources/KRVGeneralManager.h"
#include "scripting/KRVScriptObjectResolution.h"
#include "scripting/KRVScriptSheetRange.h"
#include "shapes/KRVShape.h"

KRVPoint KRVRotateCommand::centerArgument(const KRVScriptCommand& command,
                                          const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    // About the middle of what turns with the shapes, as the window's tools turn them: four
    // quarter turns give them back.
    const KRVRect bounds = KRVGeneralManager::transformBoundsForShapes(shapes);
    return KRVMakePoint(KRVScriptRealArgument(command, QStringLiteral("xCenter"))
                            .value_or(bounds.origin.x + bounds.size.width / 2),
                        KRVScriptRealArgument(command, QStringLiteral("yCenter"))
                            .value_or(bounds.origin.y + bounds.size.height / 2));
}

KRVScriptDescriptor KRVRotateCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                                   pf::KeyValueCoding& application)
{
    const std::optional<KRVScriptObjects> objects =
        KRVShapesOfDirectParameter(command, application, false);
    if (!objects)
        return {};
    const auto shapes = KRVShapesOfObjects(*objects);
    const double angle = KRVScriptRealArgument(command, QStringLiteral("angle")).value_or(90);
    const KRVPoint center = centerArgument(command, shapes);
    if (!KRVAreFiniteScriptArguments(command, {angle, center.x, center.y}))
        return {};
    pf::AffineTransform turn;
    KRVRotateByMouseCommand::rotateAtCenter(center, angle, turn);
    if (!KRVShapesStayInSheetRange(shapes, turn, QStringLiteral("The rotation")))
        return {};
    KRVChangeShapesInSheetRange(shapes, QStringLiteral("The rotation"), [&] {
        for (const auto& shape : shapes)
            shape->transformate(turn, KRVTransformModeRotation);
    });
    return {};
}
