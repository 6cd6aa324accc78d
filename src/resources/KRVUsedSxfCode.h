#pragma once

#include <QVariant>

// The code an SXF export writes for a line width or dash item whose SXF code by position is
// `code`. Codes below firstRenumberedCode pass unchanged; the ones above are renumbered by
// first use: the export lists them, as decimal strings each once in the order first met, in
// `usedCodes` (an array of the general manager's used-items dictionary), and the code at
// position k of that list becomes firstRenumberedCode + k. A code missing from the list stays
// as it is. When the export has made no such list (usedCodes is no array), every item is
// written as 1.
long KRVUsedSxfCode(long code, const QVariant& usedCodes, long firstRenumberedCode);
