#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

class KRVMarkerPopUpButton;
class KRVTenKeysView;

// The point marker's palette: its figure (by picture), scale and angle, with a number pad for
// typing with the mouse. The editing entries run it as every edit palette; the marker tool
// runs it in creation mode, where OK writes all three values into the new marker the tool
// shows. Like every edit palette, OK does nothing while a field holds text it refused.
class KRVMarkerCreatePaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVMarkerCreatePaletteController& sharedMarkerCreatePaletteController();

    QStringList editKeys() const override;

    // Creation mode first sets single mode: every value is written.
    void setIsCreationMode(bool creating);
    bool isCreationMode() const { return m_isCreationMode; }

    KRVMarkerPopUpButton& markerPopUpButton();
    KRVTenKeysView& tenKeysView();

protected:
    KRVMarkerCreatePaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    ShapeList shapesToApply() const override;
    void willStartEditing() override { setIsCreationMode(false); }

private:
    bool m_isCreationMode = false;
    KRVMarkerPopUpButton* m_markerPopUp = nullptr;
    KRVTenKeysView* m_tenKeys = nullptr;
};
