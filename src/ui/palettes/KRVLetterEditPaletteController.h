#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

class KRVLetter;
class KRVSubTextField;
class KRVTextAttributedView;
class KRVValuesTextField;
class QPushButton;

// The letter's palette: its text and text settings. The editing entries run it as every edit
// palette; the letter tool runs it in creation mode, where the fields edit a model letter the
// palette keeps, so the values chosen for one new letter are offered for the next, and OK
// writes them to the new letter (font size and kerning converted by its own section's scale).
//
// The letter field offers the document's preset letter texts, and REC adds the typed text to
// them before acting as OK. The sub-text field fills the text's "%@" placeholders with the
// values typed into it, when their numbers match.
class KRVLetterEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVLetterEditPaletteController& sharedLetterEditPaletteController();

    QStringList editKeys() const override;

    // Runs the palette on the model letter for the new letter: 1 for OK, -1 for Cancel or an
    // empty text, in which case the new letter is to be dropped.
    long showWindowInCreating(const std::shared_ptr<KRVLetter>& letter);
    // The letter whose values new letters take; made when missing.
    const std::shared_ptr<KRVLetter>& modleShape();
    bool isCreating() const { return m_createShape != nullptr; }

    // Adds the letter field's text to the document's preset letter texts (once), then acts as
    // OK.
    void addValuesInAdvance();
    // The sub-text field's end of editing: the placeholder fill. Always true.
    bool controlTextShouldEndEditing(KRVSubTextField& control);
    QString letterFieldText() const;

    KRVValuesTextField& letterField();
    KRVSubTextField& subTextField();
    KRVValuesTextField& fontSizeValueField();
    KRVValuesTextField& stringAngleValueField();
    QPushButton& recordButton();
    KRVTextAttributedView& textAttributedView();

    void applyEditPropertiesToShapes(const ShapeList& shapes) override;
    void windowDidBecomeKey() override;

protected:
    KRVLetterEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    ShapeList shapesToApply() const override;

private:
    std::shared_ptr<KRVLetter> m_modleShape;
    std::shared_ptr<KRVShape> m_createShape;
    KRVValuesTextField* m_letterField = nullptr;
    KRVSubTextField* m_subTextField = nullptr;
    KRVValuesTextField* m_fontSizeValueField = nullptr;
    KRVValuesTextField* m_stringAngleValueField = nullptr;
    QPushButton* m_recButton = nullptr;
    KRVTextAttributedView* m_textAttributedView = nullptr;
};
