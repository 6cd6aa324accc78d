#include "platform/PrintInfo.h"

#include <cmath>

namespace pf {

QSizeF PrintInfo::paperSize() const
{
    const QVariant value = m_dictionary.value(PaperSizeKey);
    if (value.canConvert<QSizeF>()) {
        const QSizeF size = value.toSizeF();
        if (std::isfinite(size.width()) && std::isfinite(size.height()))
            return size;
    }
    return QSizeF(595.0, 842.0);
}

double PrintInfo::number(const QString& key, double fallback) const
{
    bool ok = false;
    const double value = m_dictionary.value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

} // namespace pf
