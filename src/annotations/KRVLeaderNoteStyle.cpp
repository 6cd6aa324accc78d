#include "annotations/KRVLeaderNoteStyle.h"

#include "curves/KRVVertexes.h"

KRVLeaderNoteStyle::KRVLeaderNoteStyle() : KRVSingleArrowStyle(QStringLiteral("defalut"), 0.2f) {}

std::optional<pf::BezierPath>
KRVLeaderNoteStyle::dimensionPathFromPoints(const KRVVertexes* vertexes)
{
    if (!vertexes || vertexes->count() < 2)
        return std::nullopt;
    if (dimePath())
        return dimePath();
    pf::BezierPath path;
    const std::vector<KRVPoint>& points = vertexes->vertexes();
    path.moveToPoint({points.front().x, points.front().y});
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineToPoint({points[i].x, points[i].y});
    setDimePath(path);
    return path;
}
