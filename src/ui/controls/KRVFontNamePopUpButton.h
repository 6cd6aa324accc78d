#pragma once

#include "ui/controls/KRVFontNamePopUpButtonCell.h"

#include <QComboBox>

#include <memory>

// A pop-up of font names: the menu of its cell, shown again whenever the cell builds a new
// one. The current item's data is the PostScript name of its font.
class KRVFontNamePopUpButton : public QComboBox {
public:
    explicit KRVFontNamePopUpButton(QWidget* parent = nullptr);
    ~KRVFontNamePopUpButton() override;

    KRVFontNamePopUpButtonCell& cell() { return *m_cell; }
    // The PostScript name of the current item; empty without one.
    QString selectedFontName() const;

private:
    // Fills the list from the cell's menu, keeping the chosen font when it is still there.
    void showCellMenu();

    std::unique_ptr<KRVFontNamePopUpButtonCell> m_cell;
};
