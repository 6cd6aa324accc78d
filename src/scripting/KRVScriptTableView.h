#pragma once

#include "platform/Color.h"

#include <QPointer>
#include <QTableWidget>

class KRVColorWellCell;
class QColorDialog;

// The table of the script table panel: the columns "Title" and "Value", and the colour panel
// of its colour rows. The colour panel is the table's own: the shared one would be blocked
// while the table panel is modal. Each colour set in it goes to the colour cell connected
// with its row.
class KRVScriptTableView : public QTableWidget {
    Q_OBJECT
public:
    explicit KRVScriptTableView(QWidget* parent = nullptr);

    // The colour cell the colour panel edits, with its row (-1 for none).
    void setColorCell(KRVColorWellCell* cell, long row);
    KRVColorWellCell* colorCell() const { return m_colorCell.data(); }
    long clickedRow() const { return m_clickedRow; }
    // Made on first use; continuous, without buttons.
    QColorDialog& colorPanel();
    // The colour panel's action.
    void changeColor(const pf::Color& color);

    // Ends the edit of a value being typed, keeping what was typed.
    void commitOpenEditor();

protected:
    // Return ends a value's edit and goes on to the panel, whose default button is OK.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<KRVColorWellCell> m_colorCell;
    long m_clickedRow = -1;
    QPointer<QColorDialog> m_colorPanel;
};
