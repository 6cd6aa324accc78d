/*
 * Appends one point per pair from two parallel coordinate lists; lists of unequal length set a
 * script error before any point is added.
 */
#include "curves/KRVVertexes.h"

#include "scripting/KRVScriptCodes.h"

bool KRVVertexes::setScriptingPointsFromxCoordinate(const QVariantList& xs, const QVariantList& ys)
{
    if (xs.size() != ys.size()) {
        KRVSetScriptError(-10008, QStringLiteral("your properties is insufficiency"));
        return false;
    }
    for (qsizetype i = 0; i < xs.size(); ++i)
        appendPoint(KRVMakePoint(xs[i].toDouble(), ys[i].toDouble()));
    return true;
}
