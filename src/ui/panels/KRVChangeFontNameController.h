#pragma once

#include "platform/ApplicationOwned.h"

#include <QDialog>
#include <QString>

class KRVFontManager;
class KRVFontNameTableModel;
class QPushButton;
class QTableView;

// What both font-name palettes share: a modal window with a two-column table
// bound to a font manager's entries, edited in place, and OK and Cancel. Each
// palette names its window and says which column the user edits.
class KRVChangeFontNameController {
public:
    virtual ~KRVChangeFontNameController();
    KRVChangeFontNameController(const KRVChangeFontNameController&) = delete;
    KRVChangeFontNameController& operator=(const KRVChangeFontNameController&) = delete;

    // Binds the table to the manager; nullptr unbinds it and drops the manager.
    void setManager(KRVFontManager* manager);
    KRVFontManager* manager() const { return m_manager; }

    // Gives the palette the manager, runs its window application-modally and takes
    // the manager away again: true when the user closed it with OK. Any other
    // close gives the entries back as they were when it opened.
    bool runWithManager(KRVFontManager& manager);

    // The window's parts, for its tests.
    QDialog& window();
    QTableView& table();
    QPushButton& okButton();
    QPushButton& cancelButton();

protected:
    // The window's object name (also its frame's) and title, and the editable column.
    KRVChangeFontNameController(QString windowName, QString title, int editableColumn);

private:
    void build();

    const QString m_windowName;
    const QString m_title;
    const int m_editableColumn;
    KRVFontManager* m_manager = nullptr;
    // The shared palettes outlive the application object.
    pf::ApplicationOwned<QDialog> m_window;
    KRVFontNameTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
