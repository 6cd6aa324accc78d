#include "curves/KRVVertexes.h"

#include "scripting/KRVScriptCodes.h"
#include "shapes/KRVShape.h"

bool KRVVertexes::setScriptingPointsFromxCoordinate(const QVariantList& xs, const QVariantList& ys)
{
    if (xs.size() != ys.size()) {
        KRVSetScriptError(-10008, QStringLiteral("your properties is insufficiency"));
        return false;
    }
    for (qsizetype i = 0; i < xs.size(); ++i)
        appendPoint(
            KRVMakePoint(KRVShape::scriptingNumber(xs[i]), KRVShape::scriptingNumber(ys[i])));
    return true;
}
