#pragma once

#include "ui/palettes/KRVNumericPaletteController.h"

class KRVRealTextField;
class QButtonGroup;
class QCheckBox;
class QRadioButton;

// What the rotating and scaling palettes share beyond the numeric palette: the choice of the
// point the shapes turn or scale about (the middle of the selection, or a point clicked in the
// view after OK), a copy box, and no REC button. A field refuses a number that is not finite,
// or that a subclass's check refuses, and keeps its text; OK holds the palette back while a
// field holds such a number.
class KRVTransformByNumberPaletteController : public KRVNumericPaletteController {
    Q_OBJECT
public:
    // Tags of the origin choice.
    static constexpr int selectionCenterTag = 0;
    static constexpr int mouseDownPointTag = 1;

    bool originIsMouseDownPoint() const;
    void setOriginIsMouseDownPoint(bool on);
    bool isCopy() const;
    void setIsCopy(bool on);
    QCheckBox& copyCheckBox();
    QRadioButton& originButton(int tag);

protected:
    KRVTransformByNumberPaletteController(QString nibName, QString firstLabel, QString secondLabel);

    void awakeFromNib() override;
    bool checkValues() override;
    // Whether a field may hold the finite number; any by default.
    virtual bool acceptsValue(const KRVValuesTextField& field, double value) const;

private:
    bool fieldAccepts(const KRVRealTextField& field) const;

    QButtonGroup* m_selectOriginMatrix = nullptr;
    QCheckBox* m_isCopyButton = nullptr;
};
