/*
 * Keeps a type and its values in the order added; a refused value leaves the element unchanged,
 * and an index past the count reads as 0.
 */
#include "boolean/DValues.h"

#include "platform/NumberText.h"

#include <cmath>

DValues::DValues(const QString& type)
{
    if (!type.isNull())
        m_type = type;
}

DValues::DValues(const QString& type, QStringView value) : DValues(type)
{
    addString(value);
}

bool DValues::addString(QStringView value)
{
    const double v = pf::doubleValue(value);
    if (m_i >= maxValues || !std::isfinite(v))
        return false;
    m_values[m_i++] = v;
    return true;
}

double DValues::getValueAtIndex(unsigned long index) const
{
    return index < m_i ? m_values[index] : 0.0;
}
