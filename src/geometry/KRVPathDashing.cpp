/*
 * Hands a dash pattern's lengths and phase to a platform path, multiplied by a scale that the
 * shorter overload sets to 1.
 */
#include "geometry/KRVPathDashing.h"

#include <algorithm>
#include <array>

void KRVSetDash(pf::BezierPath& path, const KRVDashPattern* dash)
{
    KRVSetDash(path, dash, 1.0);
}

void KRVSetDash(pf::BezierPath& path, const KRVDashPattern* dash, double scale)
{
    if (!dash) {
        path.setLineDash(nullptr, 0, 0);
        return;
    }
    const std::span<const double, 10> source = dash->dash();
    // Keeps the loop within the ten places of both arrays: a count of 12 becomes 10, and -1
    // becomes 0.
    const long count = std::clamp(dash->segment(), 0L, static_cast<long>(source.size()));
    std::array<double, 10> lengths{};
    for (long i = 0; i < count; ++i)
        lengths[i] = source[i] * scale;
    path.setLineDash(lengths.data(), count, dash->phase() * scale);
}
