#pragma once

#include "platform/PrintInfo.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace pf {

// The page set-up dialog over a document's print settings: the paper (a named size or a
// custom width and height), its orientation, the scale and the four margins; lengths in
// millimetres, the scale in percent.
//
// The dialog edits a copy of the settings, which printInfo() answers. The fields show a tenth
// of a millimetre, but a value the user leaves alone keeps its stored number exactly, and the
// entries of the dictionary the dialog does not show are kept. OK is disabled while the margins
// leave no room to print on.
class PageLayoutDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageLayoutDialog(const PrintInfo& printInfo, QWidget* parent = nullptr);

    const PrintInfo& printInfo() const { return m_printInfo; }

    // The paper sizes offered by name, portrait, in points; the list ends with "Custom".
    QComboBox& paperSizeBox() const { return *m_paperSize; }
    QDoubleSpinBox& paperWidthField() const { return *m_paperWidth; }
    QDoubleSpinBox& paperHeightField() const { return *m_paperHeight; }
    QAbstractButton& portraitButton() const { return *m_portrait; }
    QAbstractButton& landscapeButton() const { return *m_landscape; }
    QDoubleSpinBox& scaleField() const { return *m_scale; }
    // Left, right, top, bottom.
    enum Margin { Left, Right, Top, Bottom };
    QDoubleSpinBox& marginField(Margin margin) const { return *m_margins.at(margin); }
    QPushButton& okButton() const { return *m_ok; }

private:
    void paperSizeChosen(int index);
    void orientationChosen(bool landscape);
    void fieldEdited();
    void showSettings();
    void setField(QDoubleSpinBox& field, double value);

    PrintInfo m_printInfo;
    // While the fields are being set from the settings: their changes are not the user's.
    bool m_showing = false;
    // The user chose "Custom": the lengths stay editable even for the size of a named paper.
    bool m_customChosen = false;
    QComboBox* m_paperSize = nullptr;
    QDoubleSpinBox* m_paperWidth = nullptr;
    QDoubleSpinBox* m_paperHeight = nullptr;
    QAbstractButton* m_portrait = nullptr;
    QAbstractButton* m_landscape = nullptr;
    QDoubleSpinBox* m_scale = nullptr;
    std::array<QDoubleSpinBox*, 4> m_margins{};
    QLabel* m_noRoom = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace pf
