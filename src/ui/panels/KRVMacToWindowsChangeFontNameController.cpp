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
                                  QStringLiteral("Font names to write into the file"),
                                  QStringLiteral("The texts of this drawing use these fonts of "
                                                 "this computer. Choose the font name the file "
                                                 "gives the texts of each, as the programs that "
                                                 "read it know it."),
                                  KRVFontNameTableModel::windowsColumn)
{
}
