#include "exchange/svg/import/SVGCopyCount.h"

#include "exchange/svg/import/SVGMarkerVertex.h"
#include "exchange/svg/import/SVGParse_clipPath.h"
#include "exchange/svg/import/SVGParse_innerSvg.h"
#include "exchange/svg/import/SVGParse_marker.h"
#include "exchange/svg/import/SVGParse_use.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

class CopyCounter {
public:
    CopyCounter(long limit, KRVGeneralManager& general) : m_limit(limit), m_general(general) {}

    // The copies an element written out in the file makes: a use's all, and those its
    // markers, clip path and mask make, and those of its children.
    long copies(SVGParse* element)
    {
        if (!element || !element->isGraphic())
            return 0;
        auto& graphic = static_cast<SVGParse_graphic&>(*element);
        if (const auto* use = dynamic_cast<const SVGParse_use*>(element))
            return made(use->manager().svgGraphicWithKey(use->xlink_href()));
        // A symbol makes nothing where it stands.
        if (dynamic_cast<const SVGParse_symbol*>(element) &&
            !dynamic_cast<const SVGParse_innerSvg*>(element))
            return 0;
        long total = capped(markerCount(graphic) + clipCount(graphic));
        if (const auto* group = dynamic_cast<const SVGParse_g*>(element)) {
            for (SVGParse* child : group->graphics()) {
                total = capped(total + copies(child));
                if (total > m_limit)
                    break;
            }
        }
        return total;
    }

private:
    long capped(long count) const { return std::min(count, m_limit + 1); }

    // How many shapes the element makes at most, each element's worked out once. An element
    // met again while its own count is being worked out (a use of itself or of a group
    // around it) counts nothing.
    long made(SVGParse* element)
    {
        if (!element || !element->isGraphic())
            return 0;
        if (const auto known = m_made.constFind(element); known != m_made.constEnd())
            return *known;
        m_made.insert(element, 0);
        auto& graphic = static_cast<SVGParse_graphic&>(*element);
        long total = capped(1 + markerCount(graphic) + clipCount(graphic));
        if (const auto* use = dynamic_cast<const SVGParse_use*>(element)) {
            total = capped(total + made(use->manager().svgGraphicWithKey(use->xlink_href())));
        } else if (const auto* group = dynamic_cast<const SVGParse_g*>(element)) {
            for (SVGParse* child : group->graphics()) {
                total = capped(total + made(child));
                if (total > m_limit)
                    break;
            }
        }
        m_made.insert(element, total);
        return total;
    }

    // The content of the clip path and the mask the element names.
    long clipCount(SVGParse_graphic& element)
    {
        long total = 0;
        for (const QString& id : {element.clip_path(), element.mask()}) {
            if (id.isEmpty())
                continue;
            SVGParse* named = element.manager().svgGraphicWithKey(id);
            if (const auto* clip = dynamic_cast<const SVGParse_clipPath*>(named)) {
                for (SVGParse* child : clip->elements())
                    total = capped(total + made(child));
            } else {
                total = capped(total + made(named));
            }
        }
        return total;
    }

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
            if (!vertices)
                vertices = long(element.markerVertices().size());
            long content = 0;
            for (SVGParse_graphic* child : marker->graphics())
                content = capped(content + made(child));
            const long places =
                position == Position::Mid ? std::max(*vertices - 2, 0L) : std::min(*vertices, 1L);
            total = capped(total + capped(content * places));
        }
        return total;
    }

    long m_limit;
    KRVGeneralManager& m_general;
    QHash<SVGParse*, long> m_made;
};

} // namespace

long SVGCopyCountOfElements(const std::vector<SVGParse*>& elements, long limit,
                            KRVGeneralManager& general)
{
    CopyCounter counter(limit, general);
    long total = 0;
    for (SVGParse* element : elements) {
        total = std::min(total + counter.copies(element), limit + 1);
        if (total > limit)
            break;
    }
    return total;
}
