#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace pf {

// The XML form of PropertyList, which documents the values. Reading goes
// through QXmlStreamReader (no external entities, bounded entity expansion)
// and refuses nesting deeper than PropertyList::maxDepth. Writing refuses UIDs,
// strings holding characters XML 1.0 cannot carry and dates outside years
// 1 to 9999.
class XmlPropertyList {
public:
    static QVariant read(const QByteArray& bytes, QString& error);
    static QByteArray write(const QVariant& value, QString& error);
};

} // namespace pf
