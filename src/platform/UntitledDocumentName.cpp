#include "platform/UntitledDocumentName.h"

namespace pf {

QString untitledDocumentName(const QStringList& taken)
{
    const QString first = QStringLiteral("Untitled");
    if (!taken.contains(first))
        return first;
    // One of the first taken.size() + 2 numbers is free.
    for (qsizetype number = 2;; ++number) {
        const QString name = QStringLiteral("%1 %2").arg(first).arg(number);
        if (!taken.contains(name))
            return name;
    }
}

} // namespace pf
