#pragma once

#include "scripting/KRVScriptCommand.h"

// displayTable: shows the script table panel with the rows of the direct parameter (a record
// of table items) and answers the rows' edited values as a record when the user closes the
// panel. Arguments: "titles" (one title a row, else the keywords' default titles),
// "explanation" and "windowTitle" (kept from the last command when not given).
//
// The command is suspended while the panel is up; its answer comes through the suspension,
// and the program's event loop goes on meanwhile.
class DisplayTableCommand {
public:
    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
    // The rows of a record's table entries ("1", "2" … → {"key", "value"}), in their order.
    static QVariantList tableDatasOf(const QVariantMap& entries, const QStringList& titles);
};
