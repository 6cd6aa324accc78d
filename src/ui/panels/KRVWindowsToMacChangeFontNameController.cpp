#include "ui/panels/KRVWindowsToMacChangeFontNameController.h"

#include "ui/panels/KRVFontNameTableModel.h"

KRVWindowsToMacChangeFontNameController&
KRVWindowsToMacChangeFontNameController::sharedWindowsToMacChangeFontNamePaletteController()
{
    static KRVWindowsToMacChangeFontNameController controller;
    return controller;
}

KRVWindowsToMacChangeFontNameController::KRVWindowsToMacChangeFontNameController()
    : KRVChangeFontNameController(QStringLiteral("KRVWindowsToMacChangeFontNamePalette"),
                                  QStringLiteral("Mac font names"),
                                  KRVFontNameTableModel::macColumn)
{
}
