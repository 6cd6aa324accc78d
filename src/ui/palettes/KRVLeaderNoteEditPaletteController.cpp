#include "ui/palettes/KRVLeaderNoteEditPaletteController.h"

#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"

#include <QFormLayout>
#include <QVBoxLayout>

KRVLeaderNoteEditPaletteController&
KRVLeaderNoteEditPaletteController::sharedLeaderNoteEditPaletteController()
{
    static KRVLeaderNoteEditPaletteController controller;
    return controller;
}

KRVLeaderNoteEditPaletteController::KRVLeaderNoteEditPaletteController()
    : KRVLeaderShapeEditPaletteController(QStringLiteral("KRVLeaderNoteStyleEditPalette"),
                                          leaderNoteValuesType)
{
}

QStringList KRVLeaderNoteEditPaletteController::styleKeys() const
{
    return KRVLeaderNoteStyle::keysForEditProperties();
}

QStringList KRVLeaderNoteEditPaletteController::dimensionKeys() const
{
    return KRVLeaderNote::keysForEditProperties();
}

void KRVLeaderNoteEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout& drawer)
{
    addTextEntryControls(form);
    addStyleControls(form);
    auto* text = new QFormLayout;
    drawer.addLayout(text);
    addTextControls(*text);
    addTextSpaceControls(*text);
}
