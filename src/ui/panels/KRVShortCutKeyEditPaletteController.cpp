/*
 * Lets the user change the shortcut keys of a manager's commands in a dialog. The table lists the
 * commands in the manager's order, and selecting a row puts its key into the text field. When
 * editing ends, controlTextShouldEndEditing either refuses the key with a message or stores it in
 * the manager, records it and updates the main menu. Accepted keys therefore take effect at once
 * and do not wait for OK. The dialog is built on first use, and setEditManager has to supply a
 * manager before the table has any rows.
 */
#include "ui/panels/KRVShortCutKeyEditPaletteController.h"

#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVShortCutKeyWindow.h"
#include "commands/core/KRVShortCutManager.h"
#include "geometry/KRVStringHelpers.h"
#include "platform/Bundle.h"
#include "platform/ModalLoop.h"
#include "platform/StringTable.h"
#include "platform/WindowFrameAutosave.h"
#include "ui/controls/KRVTableWidth.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString shortCutEditorAlertTable = QStringLiteral("LocalizableAlertMessage");

// Translates the format first and then fills in the key and the translated name. Commands and menu
// items have their names in different string tables, so the caller passes the table. If the format
// cannot be filled, the bare translated format is returned, so a refusal still has a text.
QString shortCutEditorRefusal(const char* format, const QString& key, const QString& name,
                              const QString& nameTable)
{
    const QString localized =
        pf::StringTable::localizedString(QString::fromUtf8(format), shortCutEditorAlertTable);
    return KRVStringWithFormatAndArray(localized,
                                       {key, pf::StringTable::localizedString(name, nameTable)})
        .value_or(localized);
}

} // namespace

KRVShortCutKeyEditPaletteController&
KRVShortCutKeyEditPaletteController::sharedShortCutKeyEditPaletteController()
{
    static KRVShortCutKeyEditPaletteController controller;
    return controller;
}

KRVShortCutKeyEditPaletteController::KRVShortCutKeyEditPaletteController() = default;

KRVShortCutKeyEditPaletteController::~KRVShortCutKeyEditPaletteController() = default;

QDialog& KRVShortCutKeyEditPaletteController::window()
{
    if (!m_window)
        build();
    return *m_window;
}

void KRVShortCutKeyEditPaletteController::build()
{
    m_window = std::make_unique<QDialog>();
    m_window->setObjectName(QStringLiteral("KRVShortCutKeyEditPalette"));
    m_window->setWindowTitle(QStringLiteral("Short-cut Keys"));
    auto* layout = new QVBoxLayout(m_window.get());
    m_table = new QTableWidget(0, 2, m_window.get());
    m_table->setHorizontalHeaderLabels({QStringLiteral("Command"), QStringLiteral("Key")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing in the list is edited: Tab leaves it for the key field instead of stepping
    // through its cells, or the keyboard could never reach the field.
    m_table->setTabKeyNavigation(false);
    layout->addWidget(m_table);
    m_keyText = new QLineEdit(m_window.get());
    layout->addWidget(m_keyText);
    auto* messageRow = new QHBoxLayout;
    m_warningIcon = new QLabel(m_window.get());
    m_warningIcon->setPixmap(
        m_window->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    m_warningIcon->hide();
    m_message = new QLabel(m_window.get());
    messageRow->addWidget(m_warningIcon);
    messageRow->addWidget(m_message, 1);
    layout->addLayout(messageRow);
    auto* buttons = new QDialogButtonBox(m_window.get());
    m_okButton = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // Return in the key field ends its editing rather than pressing OK.
    m_okButton->setAutoDefault(false);
    cancel->setAutoDefault(false);
    layout->addWidget(buttons);
    // The buttons lead to buttonAction and not straight to accept or reject, so that OK can keep
    // the dialog open while the typed key is refused.
    QObject::connect(m_okButton, &QPushButton::clicked, m_window.get(),
                     [this] { buttonAction(true); });
    QObject::connect(cancel, &QPushButton::clicked, m_window.get(),
                     [this] { buttonAction(false); });
    QObject::connect(m_table, &QTableWidget::itemSelectionChanged, m_window.get(),
                     [this] { showSelectedKey(); });
    pf::setFrameAutosaveName(*m_window, m_window->objectName());
}

void KRVShortCutKeyEditPaletteController::setEditManager(KRVShortCutManager* manager,
                                                         KRVMainMenuManager* mainMenu)
{
    // The key capture below needs *m_window, so the dialog has to be built first.
    window();
    m_editManager = manager;
    m_mainMenu = mainMenu;
    // The old capture was created for the previous manager and must go before a new one is made;
    // deleting null is harmless. Neither the manager nor the menu is owned here, so both have to
    // outlive their use by the dialog.
    delete m_keyCapture;
    m_keyCapture = nullptr;
    if (manager) {
        m_keyCapture = new KRVShortCutKeyWindow(*m_window, *manager);
        // The capture gets the verdict on the typed key through this callback: true lets the
        // editing end, false refuses it.
        m_keyCapture->textShouldEndEditing = [this](QLineEdit& field) {
            return controlTextShouldEndEditing(field.text());
        };
    }
    reloadTable();
}

void KRVShortCutKeyEditPaletteController::reloadTable()
{
    // Clearing and filling must not trigger showSelectedKey on a half-filled table; it is called
    // once at the end instead.
    const QSignalBlocker blocker(m_table);
    m_table->clearContents();
    const auto count = m_editManager ? m_editManager->commandList().size() : 0;
    m_table->setRowCount(int(count));
    // Row n always stands for command n. The other methods use the table row directly as an index
    // into commandList(), so sorting the table alone would assign keys to the wrong commands.
    for (std::size_t row = 0; row < count; ++row) {
        const auto& command = m_editManager->commandList()[row];
        QImage icon = pf::Bundle::image(command.iconName);
        if (icon.isNull())
            icon = pf::Bundle::image(QStringLiteral("Peace"));
        auto* name = new QTableWidgetItem(pf::StringTable::localizedString(
            command.commandName, QStringLiteral("LocalizableCommandName")));
        name->setIcon(QPixmap::fromImage(icon));
        m_table->setItem(int(row), 0, name);
        m_table->setItem(
            int(row), 1,
            new QTableWidgetItem(KRVShortCutManager::shownShortCutKey(command.shortCutKey)));
    }
    KRVWidenTableToContents(*m_table);
    showSelectedKey();
}

void KRVShortCutKeyEditPaletteController::showSelectedKey()
{
    // A table can keep a current row after its selection is cleared, so the row must be within the
    // list and also selected. Otherwise the field is emptied and disabled, and no key can be typed
    // without a command to take it.
    const int row = m_table->currentRow();
    const bool selected = m_editManager && row >= 0 &&
                          std::size_t(row) < m_editManager->commandList().size() &&
                          m_table->selectionModel()->isRowSelected(row, QModelIndex());
    m_keyText->setText(selected ? KRVShortCutManager::shownShortCutKey(
                                      m_editManager->commandList()[row].shortCutKey)
                                : QString());
    m_keyText->setEnabled(selected);
}

QString KRVShortCutKeyEditPaletteController::selectedCommandName() const
{
    // m_table is null until the dialog is built. An empty result means no command is selected; a
    // non-empty one guarantees that the manager exists and the current row is a valid index, which
    // callers rely on.
    const int row = m_table ? m_table->currentRow() : -1;
    if (!m_editManager || row < 0 || std::size_t(row) >= m_editManager->commandList().size() ||
        !m_table->selectionModel()->isRowSelected(row, QModelIndex()))
        return {};
    return m_editManager->commandList()[row].commandName;
}

void KRVShortCutKeyEditPaletteController::setMessage(const QString& message)
{
    m_message->setText(message);
    m_warningIcon->setVisible(!message.isEmpty());
}

QString KRVShortCutKeyEditPaletteController::message() const
{
    return m_message ? m_message->text() : QString();
}

bool KRVShortCutKeyEditPaletteController::isWarningIconHidden() const
{
    // isHidden reports whether the icon itself was hidden, so the answer is right even while the
    // dialog is not on screen.
    return !m_warningIcon || m_warningIcon->isHidden();
}

// Returns whether editing may end. A refusal changes only the message; the stored key, the table
// and the menu stay as they were.
bool KRVShortCutKeyEditPaletteController::controlTextShouldEndEditing(const QString& shown)
{
    window();
    const QString text = KRVShortCutManager::shortCutKeyFromShownKey(shown);
    const QString name = selectedCommandName();
    if (name.isEmpty())
        return true;
    const int row = m_table->currentRow();
    auto& entry = m_editManager->commandList()[row];
    // An empty text is a valid choice that takes the key away from the command, so no conflict
    // check is needed.
    if (text.isEmpty()) {
        setMessage(QString());
        m_editManager->removeShortCutKeyFromCommandName(name);
        entry.shortCutKey.clear();
        m_table->item(row, 1)->setText(QString());
        m_keyText->clear();
        keysChanged();
        return true;
    }
    const QString other = m_editManager->commandNameForShortCutKey(text);
    // The command's own key is no conflict, so confirming an unchanged key passes.
    if (!other.isEmpty() && other != name) {
        setMessage(shortCutEditorRefusal("key %@ is used by command '%@'", shown, other,
                                         QStringLiteral("LocalizableCommandName")));
        return false;
    }
    const QString menuItem = m_mainMenu ? m_mainMenu->menuItemNameFromShortCutKey(text) : QString();
    if (!menuItem.isEmpty()) {
        setMessage(shortCutEditorRefusal("key %@ is used by menu '%@'", shown, menuItem,
                                         QStringLiteral("LocalizableMenuName")));
        return false;
    }
    entry.shortCutKey = text;
    setMessage(QString());
    m_editManager->adjustShortCutDic();
    m_table->item(row, 1)->setText(KRVShortCutManager::shownShortCutKey(text));
    // The field gets the shown form of the stored key, the same form isKeyTextPending compares
    // with; a different spelling left there would still count as unconfirmed.
    m_keyText->setText(KRVShortCutManager::shownShortCutKey(text));
    keysChanged();
    return true;
}

void KRVShortCutKeyEditPaletteController::keysChanged()
{
    // A key taken must work, show in its menu item and survive a crash before the quit that
    // would otherwise be the first to store it.
    m_editManager->recordShortCutManagerToPlistName(QString());
    if (m_mainMenu)
        m_mainMenu->upDateMainMenuKeyEquivalent();
}

bool KRVShortCutKeyEditPaletteController::isKeyTextPending() const
{
    // A focused field counts as pending even when its text is unchanged; confirming the same key
    // again is accepted.
    if (m_keyText->hasFocus())
        return true;
    // A click on OK or Cancel takes the focus from the field before the button acts, so a key
    // typed and not yet confirmed shows only as a text other than the tool's key.
    const QString name = selectedCommandName();
    return !name.isEmpty() &&
           m_keyText->text() !=
               KRVShortCutManager::shownShortCutKey(
                   m_editManager->commandList()[m_table->currentRow()].shortCutKey);
}

void KRVShortCutKeyEditPaletteController::buttonAction(bool ok)
{
    window();
    // The check also stores an accepted key, so it runs only for pending text. On a refusal OK
    // beeps and returns to the field with the dialog still open, while Cancel goes on to close it.
    if (isKeyTextPending() && !controlTextShouldEndEditing(m_keyText->text())) {
        if (ok) {
            QApplication::beep();
            m_keyText->setFocus();
            return;
        }
        // Cancel drops the refused text, not the key the tool already has.
        showSelectedKey();
        setMessage(QString());
    }
    m_keyText->clearFocus();
    // Cancel ends with -1, which differs from QDialog::Rejected, whose value is 0.
    m_window->done(ok ? 1 : -1);
}

int KRVShortCutKeyEditPaletteController::runModal()
{
    // window() builds the dialog if needed, so m_window is set when the next line uses it.
    window().setWindowModality(Qt::ApplicationModal);
    return pf::execModal(*m_window);
}
