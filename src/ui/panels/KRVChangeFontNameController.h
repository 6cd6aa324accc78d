#pragma once

#include "platform/ApplicationOwned.h"
#include "platform/HookScope.h"

#include <QDialog>
#include <QString>

#include <functional>

class KRVFontManager;
class KRVFontNameTableModel;
class QLabel;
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
    // close gives the entries back as they were when it opened. While a script command
    // runs nobody is there to answer: the names proposed are taken as they stand.
    bool runWithManager(KRVFontManager& manager);

    // In place of the modal run (tests): the runner is handed the palette with its window
    // shown and answers it through its buttons; a run it leaves open counts as Cancel. An
    // empty runner restores the modal run; the one replaced is answered.
    using ModalRunner = std::function<void(KRVChangeFontNameController&)>;
    static ModalRunner setModalRunner(ModalRunner runner);
    using ModalRunnerScope = pf::HookScope<ModalRunner, &setModalRunner>;

    // The window's parts, for its tests.
    QDialog& window();
    QTableView& table();
    QPushButton& okButton();
    QPushButton& cancelButton();
    QLabel& explanation();

protected:
    // The window's object name (also its frame's), title, the words above the table that say
    // what the user chooses, and the editable column.
    KRVChangeFontNameController(QString windowName, QString title, QString explanation,
                                int editableColumn);

private:
    void build();

    const QString m_windowName;
    const QString m_title;
    const QString m_explanation;
    const int m_editableColumn;
    KRVFontManager* m_manager = nullptr;
    // The shared palettes outlive the application object.
    pf::ApplicationOwned<QDialog> m_window;
    KRVFontNameTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_explanationLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
