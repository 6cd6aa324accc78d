#pragma once

#include "ui/controls/KRVRealTextField.h"
#include "ui/palettes/KRVNumericPaletteController.h"

#include <QString>

// Asks the text of a new leader note (window type 1) or balloon (type 2), and for a balloon
// also its circle's radius. The text field offers the preset texts of the kind; the sub-text
// field fills the text's "%@" placeholders, in order, with its parts (split at the user
// default "subTextSeparator") when there are exactly as many parts as placeholders. REC
// records the text as typed among the kind's preset texts. The text and the radius stay for
// the next run.
class KRVRequestStringPaletteController : public KRVNumericPaletteController {
    Q_OBJECT
public:
    static constexpr long leaderNoteWindow = 1;
    static constexpr long balloonWindow = 2;

    static KRVRequestStringPaletteController& sharedRequestStringPaletteController();
    KRVRequestStringPaletteController();

    // Prepares the window for the kind: title, the preset texts offered, the radius row
    // shown for a balloon only.
    void setWindowType(long type);
    long windowType() const { return m_windowType; }

    // The text asked for; empty until the first OK.
    const QString& requestString() const { return m_requestString; }
    void setRequestString(const QString& text);
    // The balloon's radius in section millimetres, kept in single precision; 10 at first.
    float bRadius() const { return m_radius; }

    KRVValuesTextField& rTextField() { return widthCombo(); }
    KRVValuesTextField& radiusField() { return heightCombo(); }
    KRVValuesTextField& subTextField();

    // The sub-text field's end of editing: the text's placeholders filled from its parts
    // when they match in number; otherwise the text stays as typed. Always true.
    bool controlTextShouldEndEditing(KRVRealTextField& control);

protected:
    void awakeFromNib() override;
    bool checkValues() override;
    void recordValues(KRVValuesInAdvanceManager& presets) override;

private:
    QString m_requestString;
    float m_radius = 10;
    long m_windowType = leaderNoteWindow;
    KRVValuesTextField* m_subTextField = nullptr;
};
