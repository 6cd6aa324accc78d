#pragma once

#include "ui/panels/KRVChangeFontNameController.h"

// The palette of the font-name mapping in which the user edits the font of the drawing
// given to each Windows name of an SXF file being read.
class KRVWindowsToMacChangeFontNameController : public KRVChangeFontNameController {
public:
    static KRVWindowsToMacChangeFontNameController&
    sharedWindowsToMacChangeFontNamePaletteController();
    KRVWindowsToMacChangeFontNameController();
};
