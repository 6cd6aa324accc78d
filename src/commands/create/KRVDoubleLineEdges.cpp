#include "commands/create/KRVDoubleLineEdges.h"

#include "platform/Alert.h"

#include <cmath>

bool KRVDoubleLineEdges::setDoubleLineEachPointsFromCurPoint(KRVPoint c, long index, double width)
{
    if (index < 0 || index > 2) {
        pf::beep();
        return false;
    }
    const KRVPoint o = m_origin;
    if (KRVEqualPoints(c, o)) {
        m_sPoint1 = m_ePoint1 = m_sPoint2 = m_ePoint2 = KRVMakePoint(o.x, o.y);
        return true;
    }
    const double dx = c.x - o.x, dy = c.y - o.y;
    const double scale = width / std::hypot(dx, dy);
    // Right-hand side of o → c, `width` long.
    const double nx = scale * dy, ny = -scale * dx;
    // How far along n each edge lies from the picked line.
    const double first = index == 0 ? 0 : index == 1 ? -0.5 : -1;
    const double second = first + 1;
    m_sPoint1 = KRVMakePoint(o.x + first * nx, o.y + first * ny);
    m_ePoint1 = KRVMakePoint(c.x + first * nx, c.y + first * ny);
    m_sPoint2 = KRVMakePoint(o.x + second * nx, o.y + second * ny);
    m_ePoint2 = KRVMakePoint(c.x + second * nx, c.y + second * ny);
    return true;
}
