#pragma once

#include "ui/panels/KRVChangeFontNameController.h"

// The palette of the font-name mapping in which the user edits the Windows name given
// to each font of the drawing before an SXF file is written.
class KRVMacToWindowsChangeFontNameController : public KRVChangeFontNameController {
public:
    static KRVMacToWindowsChangeFontNameController&
    sharedMacToWindowsChangeFontNamePaletteController();
    KRVMacToWindowsChangeFontNameController();
};
