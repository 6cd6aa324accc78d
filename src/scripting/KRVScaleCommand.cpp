#include "scripting/KRVScaleCommand.h"

#include "platform/AffineTransform.h"
#include "scripting/KRVRotateCommand.h"
#include "scripting/KRVScriptObjectResolution.h"
#include "scripting/KRVScriptSheetRange.h"
#include "shapes/KRVShape.h"

KRVScriptDescriptor KRVScaleCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                                  pf::KeyValueCoding& application)
{
    const std::optional<KRVScriptObjects> objects =
        KRVShapesOfDirectParameter(command, application, false);
    if (!objects)
        return {};
    const auto shapes = KRVShapesOfObjects(*objects);
    const double power = KRVScriptRealArgument(command, QStringLiteral("power")).value_or(2);
    const KRVPoint center = KRVRotateCommand::centerArgument(command, shapes);
    if (!KRVAreFiniteScriptArguments(command, {power, center.x, center.y}))
        return {};
    pf::AffineTransform scaling;
    // Each step applies before the ones already given: to the centre, scale, back.
    scaling.translateXBy(center.x, center.y);
    scaling.scaleBy(power);
    scaling.translateXBy(-center.x, -center.y);
    if (!KRVShapesStayInSheetRange(shapes, scaling, QStringLiteral("The scaling")))
        return {};
    KRVChangeShapesInSheetRange(shapes, QStringLiteral("The scaling"), [&] {
        for (const auto& shape : shapes)
            shape->transformate(scaling, KRVTransformModeScaling);
    });
    return {};
}
