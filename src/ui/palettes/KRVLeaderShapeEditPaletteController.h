#pragma once

#include "ui/palettes/KRVDimensionEditPaletteController.h"

class KRVSubTextField;
class KRVValuesTextField;
class QPushButton;

// What the leader-note and balloon palettes share beyond the dimension palettes: the shape's
// text in a field offering the document's preset texts of the kind, a sub-text field whose
// values fill the text's "%@" placeholders, REC (record the text among the document's preset
// texts, then OK) and Add (record only, the palette stays open).
class KRVLeaderShapeEditPaletteController : public KRVDimensionEditPaletteController {
    Q_OBJECT
public:
    KRVValuesTextField& textCombo();
    KRVSubTextField& subTextField();
    QPushButton& recButton();
    QPushButton& addButton();

    // REC: the field being edited commits first (a refusal keeps the palette open), the text
    // is recorded, then OK.
    void recordAction();
    // Records the text among the document's preset texts of the kind; the palette stays open.
    void addValuesInAdvance();
    // The sub-text field's end of editing: the text's placeholders filled from its values
    // when they match in number; otherwise the text stays. Always true.
    bool controlTextShouldEndEditing(KRVSubTextField& control);

protected:
    KRVLeaderShapeEditPaletteController(QString nibName, long valuesType);

    // The text, the sub-text field and the two record buttons.
    void addTextEntryControls(QFormLayout& form);

private:
    long m_valuesType;
    KRVValuesTextField* m_textCombo = nullptr;
    KRVSubTextField* m_subTextField = nullptr;
    QPushButton* m_recButton = nullptr;
    QPushButton* m_addButton = nullptr;
};
