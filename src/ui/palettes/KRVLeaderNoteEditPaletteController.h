#pragma once

#include "ui/palettes/KRVLeaderShapeEditPaletteController.h"

#include <vector>

class KRVItemPopUpButton;

// The palette of leader notes: the text (with the document's leader-note texts), the arrow of
// the note's style, the text settings, and the leader's line width and dash.
class KRVLeaderNoteEditPaletteController : public KRVLeaderShapeEditPaletteController {
    Q_OBJECT
public:
    static constexpr long leaderNoteValuesType = 1;

    static KRVLeaderNoteEditPaletteController& sharedLeaderNoteEditPaletteController();

    QStringList styleKeys() const override;
    QStringList dimensionKeys() const override;

protected:
    KRVLeaderNoteEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    // The pop-ups offer the line widths and dashes of the copy's document.
    void setUpEditShape() override;

private:
    std::vector<KRVItemPopUpButton*> m_itemPopUps;
};
