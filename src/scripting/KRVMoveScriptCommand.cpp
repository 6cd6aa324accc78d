/*
 * Reduces the script's arguments to one offset, tests that offset for all the shapes and only then
 * moves them. Both the test and the moves use the same dx and dy, so they must not change in
 * between.
 */
#include "scripting/KRVMoveScriptCommand.h"

#include "platform/AffineTransform.h"
#include "scripting/KRVScriptObjectResolution.h"
#include "scripting/KRVScriptSheetRange.h"
#include "shapes/KRVShape.h"

#include <cmath>
#include <numbers>

KRVScriptDescriptor
KRVMoveScriptCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                   pf::KeyValueCoding& application)
{
    const std::optional<KRVScriptObjects> objects =
        KRVShapesOfDirectParameter(command, application, true);
    if (!objects)
        return {};
    double dx = KRVScriptRealArgument(command, QStringLiteral("horizontalDistance")).value_or(0);
    double dy = KRVScriptRealArgument(command, QStringLiteral("verticalDistance")).value_or(0);
    if (dx == 0 && dy == 0) {
        const double distance =
            KRVScriptRealArgument(command, QStringLiteral("distance")).value_or(0);
        const double angle = KRVScriptRealArgument(command, QStringLiteral("angle")).value_or(0);
        if (distance == 0 && angle == 0)
            return {};
        // The library's functions take radians, hence the factor: distance 10 at angle 90 gives dx
        // of about 0 and dy of 10.
        dx = distance * std::cos(angle * std::numbers::pi / 180);
        dy = distance * std::sin(angle * std::numbers::pi / 180);
    }
    // Tested on the final offset, which covers both ways of giving it. An infinite or NaN argument
    // is not equal to 0, so it passes the tests above and is caught here.
    if (!KRVAreFiniteScriptArguments(command, {dx, dy}))
        return {};
    const auto shapes = KRVShapesOfObjects(*objects);
    pf::AffineTransform translation;
    translation.translateXBy(dx, dy);
    // One shape that would leave the sheet range holds back the whole list, since this runs before
    // the first move.
    if (!KRVShapesStayInSheetRange(shapes, translation, QStringLiteral("The move")))
        return {};
    KRVChangeShapesInSheetRange(shapes, QStringLiteral("The move"), [&] {
        for (const auto& shape : shapes)
            shape->moveBySize(KRVSize{dx, dy});
    });
    return {};
}
