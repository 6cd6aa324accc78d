#include "exchange/svg/import/SVGShapeCount.h"

#include "exchange/svg/import/SVGParse_use.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"

#include <QHash>

#include <algorithm>

namespace {

class ShapeCounter {
public:
    explicit ShapeCounter(long limit) : m_limit(limit) {}

    // Each element's count is worked out once. An element met again while its own count is
    // being worked out (a use of itself or of a group around it) counts nothing.
    long count(SVGParse* element)
    {
        if (!element || !element->isGraphic())
            return 0;
        if (const auto known = m_counts.constFind(element); known != m_counts.constEnd())
            return *known;
        m_counts.insert(element, 0);
        long total = 1;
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
    long m_limit;
    QHash<SVGParse*, long> m_counts;
};

} // namespace

long SVGShapeCountOfElements(const std::vector<SVGParse*>& elements, long limit)
{
    ShapeCounter counter(limit);
    long total = 0;
    for (SVGParse* element : elements) {
        total = std::min(total + counter.count(element), limit + 1);
        if (total > limit)
            break;
    }
    return total;
}
