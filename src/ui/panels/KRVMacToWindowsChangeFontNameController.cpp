#include "ui/panels/KRVMacToWindowsChangeFontNameController.h"

#include "ui/panels/KRVFontNameTableModel.h"

KRVMacToWindowsChangeFontNameController&
KRVMacToWindowsChangeFontNameController::sharedMacToWindowsChangeFontNamePaletteController()
{
    static KRVMacToWindowsChangeFontNameController controller;
    return controller;
}

KRVMacToWindowsChangeFontNameController::KRVMacToWindowsChangeFontNameController()
    : KRVChangeFontNameController(QStringLiteral("KRVMacToWindowsChangeFontNamePalette"),
                                  QStringLiteral("Windows font names"),
                                  KRVFontNameTableModel::windowsColumn)
{
}
