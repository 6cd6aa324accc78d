#pragma once

#include "ui/panels/KRVPanelController.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class KRVColorButton;
class KRVCommandManager;
class KRVDocument;
class KRVItemPopUpButton;
class KRVToolButton;
class QGridLayout;

// The tool panel: a floating palette with the tool buttons, two per row, built from the
// bundle list "toolButtonsList" (an array of groups, each an array of command names: the
// tool the button stands for first, then its alternatives), and below them the main
// document's fill and stroke colours and pop-ups of its line widths, dashes and hatches.
//
// Group 2r + c goes to row r, column c and the button's tag is its index; an odd last
// group is left out. Pressing a button makes its tool current; the button of the current
// tool is highlighted whenever the tool changes, however it was chosen.
class KRVToolPanelController : public KRVPanelController {
public:
    static KRVToolPanelController& sharedToolPanelController();
    KRVToolPanelController();
    ~KRVToolPanelController() override;

    // Builds the buttons from the list, replacing those there are.
    void toolButtonsSetting(const QVariantList& groups);
    const std::vector<KRVToolButton*>& toolButtons();
    KRVToolButton* toolButtonAt(int row, int column);

    // The tool tip of a button: that of the tool it stands for.
    QString toolTipOfButton(const KRVToolButton& button) const;
    // The tool tip of a tool: its name and the short-cut key that chooses it, as a menu shows
    // the key ("Line (1)", "Arc through Three Points (Shift+8)"); the name alone without a
    // key.
    static QString toolTipOfCommand(const QString& commandName);
    // A button was chosen: its tool becomes current.
    void selectToolAction(KRVToolButton& button);
    // Highlights the button of the tool (its alternative shown); none matching leaves the
    // last highlighted one as the current cell, unhighlighted.
    void rquestChangeToolPanel(const QString& commandName);
    KRVToolButton* currentCell() const { return m_currentCell; }

    // The main document window's document, or none: the colour buttons and pop-ups follow
    // it (without a document no fill and a black stroke).
    void setCurrentDocument(const std::shared_ptr<KRVDocument>& document);
    KRVColorButton* fillColorButton();
    KRVColorButton* strokeColorButton();
    // A colour picked in one of the two buttons is requested of the document's colour
    // manager; without a document nothing is posted.
    void colorAction(KRVColorButton& sender);
    // The line width, dash and hatch pop-ups: an entry chosen becomes the current item of
    // the document the pop-up lists (line widths and dashes may be "byLayer", hatches
    // "None"); whenever a pop-up's entries are remade it shows that document's current item.
    KRVItemPopUpButton* itemPopUp(int kind);
    void itemPopUpAction(KRVItemPopUpButton& popUp);
    void showCurrentItem(KRVItemPopUpButton& popUp);

protected:
    void windowDidLoad(QWidget& window) override;

private:
    KRVCommandManager* commandManager() const;

    std::vector<KRVToolButton*> m_buttons;
    QWidget* m_matrix = nullptr;
    QObject* m_toolTips = nullptr;
    QGridLayout* m_grid = nullptr;
    KRVToolButton* m_currentCell = nullptr;
    KRVColorButton* m_fillColorButton = nullptr;
    KRVColorButton* m_strokeColorButton = nullptr;
    KRVItemPopUpButton* m_lineWidthPopUp = nullptr;
    KRVItemPopUpButton* m_dashPopUp = nullptr;
    KRVItemPopUpButton* m_hatchPopUp = nullptr;
    std::weak_ptr<KRVDocument> m_currentDocument;
};
