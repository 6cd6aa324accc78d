/*
 * Runs an application-modal dialog in which the user edits a font manager's name entries in a
 * table. The window is built by whichever accessor first needs it and kept for later runs.
 * runWithManager copies the entries, lends the manager to the table model, waits for an answer and
 * takes the manager away; without OK it puts the copy back.
 */
#include "ui/panels/KRVChangeFontNameController.h"

#include "platform/ModalLoop.h"
#include "platform/StringTable.h"
#include "platform/WindowFrameAutosave.h"
#include "resources/KRVFontManager.h"
#include "scripting/KRVScriptCommand.h"
#include "ui/panels/KRVFontNameTableModel.h"
#include "ui/panels/KRVWindowsFontNamePopUpButtonCell.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

QString paletteText(const QString& text)
{
    return pf::StringTable::localizedString(text, QStringLiteral("LocalizableMenuName"));
}

// One slot serves the palettes together. As a function-local static it exists from the first call,
// whatever the order of static initialisation.
KRVChangeFontNameController::ModalRunner& fontNameRunner()
{
    static KRVChangeFontNameController::ModalRunner runner;
    return runner;
}

} // namespace

KRVChangeFontNameController::KRVChangeFontNameController(QString windowName, QString title,
                                                         QString explanation, int editableColumn)
    : m_windowName(std::move(windowName)), m_title(std::move(title)),
      m_explanation(std::move(explanation)), m_editableColumn(editableColumn)
{
}

KRVChangeFontNameController::~KRVChangeFontNameController() {}

QDialog& KRVChangeFontNameController::window()
{
    if (!m_window)
        build();
    return *m_window;
}

QTableView& KRVChangeFontNameController::table()
{
    // Called for its side effect: it builds the widgets if needed, so m_table is set before it is
    // dereferenced.
    window();
    return *m_table;
}

QPushButton& KRVChangeFontNameController::okButton()
{
    window();
    return *m_okButton;
}

QPushButton& KRVChangeFontNameController::cancelButton()
{
    window();
    return *m_cancelButton;
}

QLabel& KRVChangeFontNameController::explanation()
{
    window();
    return *m_explanationLabel;
}

void KRVChangeFontNameController::build()
{
    m_window.reset(new QDialog);
    m_window->setObjectName(m_windowName);
    m_window->setWindowTitle(paletteText(m_title));
    m_window->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(m_window.get());
    m_explanationLabel = new QLabel(paletteText(m_explanation), m_window.get());
    m_explanationLabel->setWordWrap(true);
    layout->addWidget(m_explanationLabel);
    m_model = new KRVFontNameTableModel(m_editableColumn, m_window.get());
    // setManager may have run before the model existed and could then only store the pointer, so
    // the new model gets it here.
    m_model->setManager(m_manager);
    m_table = new QTableView(m_window.get());
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    // Each column at least as wide as its header reads; the window's spare width goes to the
    // last.
    QHeaderView& header = *m_table->horizontalHeader();
    header.setSectionResizeMode(QHeaderView::ResizeToContents);
    header.setStretchLastSection(true);
    int columnsWidth = 2 * m_table->frameWidth();
    // With a frame of 1 and header hints of 120 and 90, the minimum width is 2 + 120 + 90 = 212.
    for (int column = 0; column < m_model->columnCount(); ++column)
        columnsWidth += header.sectionSizeHint(column);
    m_table->setMinimumWidth(columnsWidth);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The table does not take ownership of a delegate set this way; being its child is what gets
    // the delegate deleted with it.
    if (m_editableColumn == KRVFontNameTableModel::windowsColumn)
        m_table->setItemDelegateForColumn(KRVFontNameTableModel::windowsColumn,
                                          new KRVWindowsFontNamePopUpButtonCell(m_table));
    layout->addWidget(m_table);
    auto* buttons = new QDialogButtonBox(m_window.get());
    m_cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancelButton->setText(paletteText(QStringLiteral("Cancel")));
    m_okButton = buttons->addButton(QDialogButtonBox::Ok);
    m_okButton->setText(paletteText(QStringLiteral("OK")));
    m_okButton->setDefault(true);
    layout->addWidget(buttons);
    // Only OK accepts: a closed window or Cancel rejects.
    QObject::connect(m_okButton, &QPushButton::clicked, m_window.get(),
                     [this] { m_window->done(QDialog::Accepted); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_window.get(),
                     [this] { m_window->done(QDialog::Rejected); });
    pf::setFrameAutosaveName(*m_window, m_windowName);
}

void KRVChangeFontNameController::setManager(KRVFontManager* manager)
{
    m_manager = manager;
    if (m_model)
        m_model->setManager(manager);
}

KRVChangeFontNameController::ModalRunner
KRVChangeFontNameController::setModalRunner(ModalRunner runner)
{
    return std::exchange(fontNameRunner(), std::move(runner));
}

bool KRVChangeFontNameController::runWithManager(KRVFontManager& manager)
{
    // Leaves before anything is copied or built, so the entries stay as the caller filled them.
    if (KRVScriptCommand::currentCommand())
        return true;
    const std::vector<KRVFontNameEntry> before = manager.fontNameDics();
    setManager(&manager);
    QDialog& dialog = window();
    bool accepted = false;
    // A copy of the slot's content, so the running function stays alive even if it calls
    // setModalRunner itself.
    if (const ModalRunner runner = fontNameRunner()) {
        // The dialog is reused and could still hold Accepted from an earlier run, which would pass
        // for an answer to this one.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        runner(*this);
        accepted = dialog.result() == QDialog::Accepted;
        dialog.hide();
    } else {
        accepted = pf::execModal(dialog) == QDialog::Accepted;
    }
    // Unbound before the entries are put back, so the model is not attached to a list replaced
    // underneath it, and no pointer to the caller's manager outlives the run.
    setManager(nullptr);
    if (!accepted)
        manager.fontNameDics() = before;
    return accepted;
}
