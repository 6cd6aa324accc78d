#pragma once

#include <QString>
#include <QStringList>

namespace pf {

// The name of a new document that has no file yet, as document windows are titled: "Untitled",
// then "Untitled 2", "Untitled 3" … the first that none of the names in `taken` (those of the
// open documents) is, so that two open new documents never share a name.
QString untitledDocumentName(const QStringList& taken);

} // namespace pf
