/*
 * Supplies the base controller with the texts and the table column for choosing this computer's
 * fonts; the behaviour comes from the base class.
 */
#include "ui/panels/KRVWindowsToMacChangeFontNameController.h"

#include "ui/panels/KRVFontNameTableModel.h"

KRVWindowsToMacChangeFontNameController&
KRVWindowsToMacChangeFontNameController::sharedWindowsToMacChangeFontNamePaletteController()
{
    // Created on the first call and then kept until the program ends; callers get a reference and
    // must not delete it.
    static KRVWindowsToMacChangeFontNameController controller;
    return controller;
}

KRVWindowsToMacChangeFontNameController::KRVWindowsToMacChangeFontNameController()
    : KRVChangeFontNameController(QStringLiteral("KRVWindowsToMacChangeFontNamePalette"),
                                  QStringLiteral("Fonts to draw the file's texts with"),
                                  QStringLiteral("The file names the fonts of its texts. Choose "
                                                 "the font of this computer that draws the "
                                                 "texts of each font name."),
                                  KRVFontNameTableModel::macColumn)
{
}
