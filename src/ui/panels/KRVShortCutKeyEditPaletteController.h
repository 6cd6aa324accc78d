#pragma once

#include <QString>

#include <memory>

class KRVMainMenuManager;
class KRVShortCutManager;
class KRVShortCutKeyWindow;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The short-cut key editor: the tools that may take a key, the key of the one selected, and a
// message line. Keys show as the menus write them ("Shift+8", "Alt+Shift+S"). It edits the
// short-cut manager in place: each key the field accepts enters the table, the preferences and the
// menu items at once, so Cancel keeps what was accepted. A key another tool has, or a standard menu
// item uses, is refused with a message.
class KRVShortCutKeyEditPaletteController {
public:
    static KRVShortCutKeyEditPaletteController& sharedShortCutKeyEditPaletteController();
    KRVShortCutKeyEditPaletteController();
    ~KRVShortCutKeyEditPaletteController();
    KRVShortCutKeyEditPaletteController(const KRVShortCutKeyEditPaletteController&) = delete;
    KRVShortCutKeyEditPaletteController&
    operator=(const KRVShortCutKeyEditPaletteController&) = delete;

    // The manager edited, and the main menu whose standard keys are refused and whose items
    // show the keys taken; the list shows the manager's tools.
    KRVShortCutManager* editManager() const { return m_editManager; }
    void setEditManager(KRVShortCutManager* manager, KRVMainMenuManager* mainMenu);

    // Runs the window modally: 1 for OK, -1 for Cancel.
    int runModal();

    // The key field's text (a key as the menus write it, "Shift+8") is confirmed for the
    // selected tool: empty removes its key; a key of another tool or of a standard menu item
    // is refused (false) with a message; any other becomes the tool's key. With no tool
    // selected everything passes and nothing changes.
    bool controlTextShouldEndEditing(const QString& shown);
    // OK (true) or Cancel: a key being edited is confirmed first; a refused one keeps the
    // window open on OK (with a beep), and on Cancel the field goes back to the tool's key.
    void buttonAction(bool ok);

    // The window's parts, for its tests.
    QDialog& window();
    QTableWidget& commandTable() { return *m_table; }
    QLineEdit& shortCutKeyText() { return *m_keyText; }
    QString message() const;
    bool isWarningIconHidden() const;

private:
    void build();
    void reloadTable();
    void showSelectedKey();
    void setMessage(const QString& message);
    // After the table changed: the preferences and the menu items take it at once.
    void keysChanged();
    // Whether the key field holds text not yet confirmed for the selected tool.
    bool isKeyTextPending() const;
    QString selectedCommandName() const;

    KRVShortCutManager* m_editManager = nullptr;
    KRVMainMenuManager* m_mainMenu = nullptr;
    std::unique_ptr<QDialog> m_window;
    QTableWidget* m_table = nullptr;
    QLineEdit* m_keyText = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_warningIcon = nullptr;
    QPushButton* m_okButton = nullptr;
    KRVShortCutKeyWindow* m_keyCapture = nullptr;
};
