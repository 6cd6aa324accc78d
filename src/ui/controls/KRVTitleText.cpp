/*
 * Looks a name up in the string table "Localizable".
 */
#include "ui/controls/KRVTitleText.h"

#include "platform/StringTable.h"

QString KRVTitleText(const QString& name)
{
    return pf::StringTable::localizedString(name, QStringLiteral("Localizable"));
}
