/*
 * Counts shapes by walking groups, uses and markers recursively. One counter serves the whole
 * list, so its table of finished counts carries over from one element to the next. The element
 * count and the marker count call each other, since a marker's content may itself hold groups,
 * uses or marked outlines. Totals stop at limit + 1, which stands for any number past the limit.
 */
#include "exchange/svg/import/SVGShapeCount.h"

#include "exchange/svg/import/SVGMarkerVertex.h"
#include "exchange/svg/import/SVGParse_marker.h"
#include "exchange/svg/import/SVGParse_use.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

class ShapeCounter {
public:
    ShapeCounter(long limit, KRVGeneralManager& general) : m_limit(limit), m_general(general) {}

    // Each element's count is worked out once. An element met again while its own count is
    // being worked out (a use of itself or of a group around it) counts nothing.
    long count(SVGParse* element)
    {
        if (!element || !element->isGraphic())
            return 0;
        if (const auto known = m_counts.constFind(element); known != m_counts.constEnd())
            return *known;
        // The 0 must be in the table before the recursion starts: a nested call for the same
        // element finds it above and returns, which ends the cycle.
        m_counts.insert(element, 0);
        long total = 1 + markerCount(static_cast<SVGParse_graphic&>(*element));
        if (const auto* use = dynamic_cast<const SVGParse_use*>(element)) {
            total += count(use->manager().svgGraphicWithKey(use->xlink_href()));
        } else if (const auto* group = dynamic_cast<const SVGParse_g*>(element)) {
            for (SVGParse* child : group->graphics()) {
                total += count(child);
                if (total > m_limit)
                    break;
            }
        }
        total = std::min(total, m_limit + 1);
        m_counts.insert(element, total);
        return total;
    }

private:
    // The shapes of the markers the element places: each marker's content once for every
    // vertex it stands on.
    long markerCount(SVGParse_graphic& element)
    {
        using Position = SVGParse_marker::Position;
        long total = 0;
        std::optional<long> vertices;
        for (const Position position : {Position::Start, Position::Mid, Position::End}) {
            const QString id = SVGParse_graphic::idFromURL(
                element.attributeFromName(SVGParse_marker::propertyName(position), m_general));
            auto* marker = dynamic_cast<SVGParse_marker*>(element.manager().svgMarkerWithKey(id));
            if (id.isEmpty() || !marker)
                continue;
            // Worked out at the first marker found, then shared by the other positions.
            if (!vertices)
                vertices = long(element.markerVertices().size());
            long content = 0;
            for (SVGParse_graphic* child : marker->graphics())
                content = std::min(content + count(child), m_limit + 1);
            // Mid leaves out the first and last vertex; Start and End take one each if there is
            // any. Five vertices give 1, 3 and 1 places; a single vertex gives 1, 0 and 1.
            const long places =
                position == Position::Mid ? std::max(*vertices - 2, 0L) : std::min(*vertices, 1L);
            // With a limit of 100, content of 40 on 3 mid vertices makes 120, cut to 101.
            total = std::min(total + std::min(content * places, m_limit + 1), m_limit + 1);
        }
        return total;
    }

    long m_limit;
    KRVGeneralManager& m_general;
    QHash<SVGParse*, long> m_counts;
};

} // namespace

long SVGShapeCountOfElements(const std::vector<SVGParse*>& elements, long limit,
                             KRVGeneralManager& general)
{
    ShapeCounter counter(limit, general);
    long total = 0;
    for (SVGParse* element : elements) {
        total = std::min(total + counter.count(element), limit + 1);
        if (total > limit)
            break;
    }
    return total;
}
