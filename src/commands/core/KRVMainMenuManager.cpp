#include "commands/core/KRVMainMenuManager.h"
#include "annotations/KRVText.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "view/editing/annotations/KRVTextView.h"

#include "app/KRVAboutPanel.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "commands/core/KRVPanelManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "commands/core/KRVWindowsMenu.h"
#include "platform/Bundle.h"
#include "platform/Menu.h"
#include "platform/StringTable.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace {

KRVDocumentController& mainMenuDocuments()
{
    return KRVDocumentController::sharedDocumentController();
}

Q_LOGGING_CATEGORY(mainMenuLog, "tralm.commands.mainmenu")

const QString mainMenuSeparator = QStringLiteral("separatorItem");
const QString mainMenuNameTable = QStringLiteral("LocalizableMenuName");
// The standard item that shows or hides the rulers of the current document's window; it reads
// "Hide Rulers" while they show.
const QString mainMenuRulersTitle = QStringLiteral("Show Rulers");
// The untranslated title of a standard item, which its translated text no longer shows.
constexpr const char* mainMenuTitleProperty = "untranslatedTitle";

// The show-panel tools and the panel manager's flag of each.
const std::pair<const char*, const char*> mainMenuShowPanelFlags[] = {
    {"showLayerPanel", "isShowLayerPanel"},         {"showToolPanel", "isShowToolPanel"},
    {"showInspectorPanel", "isShowInspectorPanel"}, {"showGradientPanel", "isShowGradientPanel"},
    {"showShadowPanel", "isShowShadowPanel"},
};

// Menus show "&" as a mnemonic sign unless doubled.
QString mainMenuShownText(const QString& title)
{
    QString text = title;
    return text.replace(u'&', QStringLiteral("&&"));
}

// The line colour items and the stroke colour mode each gives the window.
const std::pair<const char*, unsigned long> mainMenuLineColorModes[] = {
    {"LineColor ByLayer", KRVDrawWindowController::LayerStrokeColor},
    {"LineColor LineWidth", KRVDrawWindowController::LineWidthStrokeColor},
    {"LineColor Object", KRVDrawWindowController::OwnStrokeColor},
    {"LineColor W&B", KRVDrawWindowController::BlackAndWhiteStrokeColor},
};

// The editor of the text area the current document's view edits in place; none.
KRVTextView* mainMenuTextEditor()
{
    const KRVDrawingView* view = KRVCurrentDocumentView();
    const std::shared_ptr<KRVShape> shape = view ? view->editingShape() : nullptr;
    const auto* text = dynamic_cast<const KRVText*>(shape.get());
    return text ? text->textView() : nullptr;
}

// "Undo" or "Redo" and the name of the step the current document would take back or do
// again; the word alone for a step without a name, with nothing to undo or redo, or while the
// text edited in place takes the item (its steps have no names).
QString mainMenuUndoTitle(bool redo)
{
    const QString word = pf::StringTable::localizedString(
        redo ? QStringLiteral("Redo") : QStringLiteral("Undo"), mainMenuNameTable);
    if (qobject_cast<KRVTextView*>(QApplication::focusWidget()))
        return word;
    const auto document = mainMenuDocuments().currentDocument();
    const pf::UndoManager* undo = document ? document->undoManager() : nullptr;
    if (!undo || !(redo ? undo->canRedo() : undo->canUndo()))
        return word;
    const QString name = redo ? undo->redoActionName() : undo->undoActionName();
    return name.isEmpty() ? word : word + u' ' + name;
}

// Whether Undo (Redo) has a step to take: in the text edited in place, which takes the items
// while it has the keyboard, else in the current document.
bool mainMenuCanUndo(bool redo)
{
    if (const auto* text = qobject_cast<KRVTextView*>(QApplication::focusWidget()))
        return redo ? text->canRedo() : text->canUndo();
    const auto document = mainMenuDocuments().currentDocument();
    const pf::UndoManager* undo = document ? document->undoManager() : nullptr;
    return undo && (redo ? undo->canRedo() : undo->canUndo());
}

QString mainMenuUntranslatedTitle(const QAction* item)
{
    const QVariant title = item->property(mainMenuTitleProperty);
    return title.isValid() ? title.toString() : item->text();
}

// Runs its check as a key press is offered to the shortcuts, before Qt matches it against the
// items' key equivalents.
class KRVMainMenuKeyCheck : public QObject {
public:
    KRVMainMenuKeyCheck(QObject* parent, std::function<void()> check)
        : QObject(parent), m_check(std::move(check))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride)
            m_check();
        return false;
    }

private:
    std::function<void()> m_check;
};

} // namespace

KRVMainMenuManager::KRVMainMenuManager()
{
    m_menusShortCutKeyDic = {
        {"⌘,", "Preferences…"},
        {"⌘H", "Hide NewApplication"},
        {"⌥⌘H", "Hide Others"},
        {"⌘Q", "Quit NewApplication"},
        {"⌘N", "New"},
        {"⌘O", "Open…"},
        {"⌘W", "Close"},
        {"⌘S", "Save"},
        {"⇧⌘S", "Save As…"},
        {"⇧⌘P", "Page Setup…"},
        {"⌘P", "Print…"},
        {"⌘Z", "Undo"},
        {"⇧⌘Z", "Redo"},
        {"⌘X", "Cut"},
        {"⌘C", "Copy"},
        {"⌘V", "Paste"},
        {"⌘A", "Select All"},
        {"⌘F", "Find..."},
        {"⌘G", "Find Next"},
        {"⇧⌘G", "Find Previous"},
        {"⌘E", "Use Selection for Find"},
        {"⌘J", "Jump to Selection"},
        {"⌘:", "Show Spelling and Grammar"},
        {"⌘;", "Check Spelling"},
        {"⌘M", "Minimize"},
        {"⌘R", "LineColor ByLayer"},
        {"⌘T", "LineColor LineWidth"},
        {"⌘Y", "LineColor Object"},
        {"⌘U", "LineColor W&B"},
    };
    if (KRVCanMakeMenus())
        buildStandardMenus();
}

KRVMainMenuManager::~KRVMainMenuManager() = default;

QString KRVMainMenuManager::menuItemNameFromShortCutKey(const QString& key) const
{
    for (const auto& [itemKey, title] : m_menusShortCutKeyDic)
        if (itemKey == key)
            return title;
    return {};
}

QMenu* KRVMainMenuManager::addStandardMenu(const QString& title)
{
    auto* menu = new pf::Menu(title, m_mainMenu.get());
    m_mainMenu->addMenu(menu);
    menu->menuAction()->setProperty(mainMenuTitleProperty, title);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { validateMenu(*menu); });
    return menu;
}

void KRVMainMenuManager::addStandardItem(QMenu& menu, const QString& title, const QString& key)
{
    QAction* item = menu.addAction(mainMenuShownText(title));
    item->setProperty(mainMenuTitleProperty, title);
    item->setShortcut(KRVShortCutManager::keySequenceFromShortCutKey(key));
}

// The standard menus and items, with the key texts of the standard key table.
void KRVMainMenuManager::buildStandardMenus()
{
    m_mainMenu.reset(new QMenuBar);
    const auto items = [&](QMenu* menu, std::initializer_list<const char*> titles) {
        for (const char* title : titles) {
            if (!*title) {
                menu->addSeparator();
                continue;
            }
            const QString text = QString::fromUtf8(title);
            QString key;
            for (const auto& [itemKey, itemTitle] : m_menusShortCutKeyDic)
                if (itemTitle == text)
                    key = itemKey;
            addStandardItem(*menu, text, key);
        }
    };
    items(addStandardMenu(QStringLiteral("Tralm")),
          {"About NewApplication", "", "Preferences…", "", "Hide NewApplication", "Hide Others", "",
           "Quit NewApplication"});
    items(addStandardMenu(QStringLiteral("File")),
          {"New", "Open…", "", "Close", "Save", "Save As…", "", "Page Setup…", "Print…"});
    QMenu* edit = addStandardMenu(QStringLiteral("Edit"));
    items(edit, {"Undo", "Redo", "", "Cut", "Copy", "Paste", "Select All", ""});
    QMenu* find = edit->addMenu(new pf::Menu(QStringLiteral("Find"), edit))->menu();
    QObject::connect(find, &QMenu::aboutToShow, find, [this, find] { validateMenu(*find); });
    items(find,
          {"Find...", "Find Next", "Find Previous", "Use Selection for Find", "Jump to Selection"});
    items(edit->addMenu(new pf::Menu(QStringLiteral("Spelling"), edit))->menu(),
          {"Show Spelling and Grammar", "Check Spelling"});
    items(addStandardMenu(QStringLiteral("LineColor")),
          {"LineColor ByLayer", "LineColor LineWidth", "LineColor Object", "LineColor W&B"});
    QMenu* windows = addStandardMenu(QStringLiteral("Window"));
    items(windows, {"Minimize"});
    m_windowsMenu = std::make_unique<KRVWindowsMenu>(*windows);

    QObject::connect(standardMenuItem(QStringLiteral("Preferences…")), &QAction::triggered,
                     m_mainMenu.get(), [this] {
                         if (m_appDelegate)
                             m_appDelegate->preferences();
                     });
    QObject::connect(standardMenuItem(QStringLiteral("Select All")), &QAction::triggered,
                     m_mainMenu.get(), [this] {
                         if (m_appDelegate)
                             m_appDelegate->selectAll();
                     });
    // Cut, Copy and Paste act on the text edited in place, else on the current document's shapes.
    const auto editItem = [this](const char* title, void (QTextEdit::*onText)(),
                                 void (KRVDocument::*onShapes)()) {
        QObject::connect(
            standardMenuItem(QString::fromUtf8(title)), &QAction::triggered, m_mainMenu.get(),
            [onText, onShapes] {
                if (auto* text = qobject_cast<QTextEdit*>(QApplication::focusWidget()))
                    (text->*onText)();
                else if (const auto document =
                             KRVDocumentController::sharedDocumentController().currentDocument())
                    ((*document).*onShapes)();
            });
    };
    editItem("Cut", &QTextEdit::cut, &KRVDocument::cut);
    editItem("Copy", &QTextEdit::copy, &KRVDocument::copy);
    editItem("Paste", &QTextEdit::paste, &KRVDocument::paste);
    // Undo and Redo step through the current document's changes; the text edited in place
    // breaks its typing step first.
    const auto undoItem = [this](const char* title, bool redo) {
        QObject::connect(
            standardMenuItem(QString::fromUtf8(title)), &QAction::triggered, m_mainMenu.get(),
            [redo] {
                if (auto* text = qobject_cast<KRVTextView*>(QApplication::focusWidget())) {
                    redo ? text->redo() : text->undo();
                    return;
                }
                // Ctrl+Z while a figure is drawn or a copy picked: the document must not change
                // under the tool, whose changes are not recorded meanwhile (a Redo would be
                // lost). The figure is dropped as Escape drops it, and the step is taken back
                // once the tool's run is over.
                KRVAppDelegate::sharedAppDelegate().commandManager().performAfterRun([redo] {
                    const auto document =
                        KRVDocumentController::sharedDocumentController().currentDocument();
                    pf::UndoManager* undo = document ? document->undoManager() : nullptr;
                    if (undo && (redo ? undo->canRedo() : undo->canUndo()))
                        redo ? undo->redo() : undo->undo();
                    else
                        pf::beep();
                });
            });
    };
    undoItem("Undo", false);
    undoItem("Redo", true);
    // They name the step they take back or do again ("Undo Move"), read as the menu opens.
    QObject::connect(edit, &QMenu::aboutToShow, edit, [this] {
        for (const bool redo : {false, true})
            if (QAction* item =
                    standardMenuItem(redo ? QStringLiteral("Redo") : QStringLiteral("Undo")))
                item->setText(mainMenuShownText(mainMenuUndoTitle(redo)));
    });
    QObject::connect(standardMenuItem(QStringLiteral("New")), &QAction::triggered, m_mainMenu.get(),
                     [] { mainMenuDocuments().openUntitledDocument(); });
    QObject::connect(standardMenuItem(QStringLiteral("Open…")), &QAction::triggered,
                     m_mainMenu.get(), [] { mainMenuDocuments().openDocumentFromPanel(); });
    QObject::connect(standardMenuItem(QStringLiteral("Close")), &QAction::triggered,
                     m_mainMenu.get(), [] {
                         const auto document = mainMenuDocuments().currentDocument();
                         if (KRVDrawWindowController* controller =
                                 document ? document->drawWindowController() : nullptr)
                             controller->window()->close();
                     });
    const auto saveItem = [this](const QString& title, bool asAnother) {
        QObject::connect(
            standardMenuItem(title), &QAction::triggered, m_mainMenu.get(), [asAnother] {
                mainMenuDocuments().saveDocument(mainMenuDocuments().currentDocument(), asAnother);
            });
    };
    saveItem(QStringLiteral("Save"), false);
    saveItem(QStringLiteral("Save As…"), true);
    // Quitting closes every window first, each asking about its unsaved changes; a window
    // the user keeps open keeps the application running.
    QObject::connect(standardMenuItem(QStringLiteral("Quit NewApplication")), &QAction::triggered,
                     m_mainMenu.get(), [] {
                         if (mainMenuDocuments().closeAllDocuments())
                             QCoreApplication::quit();
                     });
    QObject::connect(standardMenuItem(QStringLiteral("Minimize")), &QAction::triggered,
                     m_mainMenu.get(), [] {
                         if (QWidget* window = QApplication::activeWindow())
                             window->showMinimized();
                     });
    connectApplicationItems();
    connectDocumentWindowItems();
    connectFindItems();
    // No spelling checker exists, and a program has no say over other programs' windows.
    for (const char* title : {"Show Spelling and Grammar", "Check Spelling", "Hide Others"})
        standardMenuItem(QString::fromUtf8(title))->setEnabled(false);
    validateStandardItems();
    // The find items follow the in-place editor, which takes the keyboard when it starts. The
    // check waits for the event loop: an editing that ends moves the focus before it lets the
    // editor go.
    QObject::connect(qApp, &QApplication::focusChanged, m_mainMenu.get(), [this] {
        QTimer::singleShot(0, m_mainMenu.get(), [this] { validateStandardItems(); });
    });
    // Qt lets a key equivalent through only to an enabled item, and the items share one
    // enabled state among the windows: a menu shown over another window, or before the
    // selection changed, must not decide. Each key is checked against the front window's
    // selection as it is then, as a menu is when it is about to show.
    qApp->installEventFilter(new KRVMainMenuKeyCheck(m_mainMenu.get(), [this] {
        validateStandardItems();
        KRVDrawingView* const view = KRVCurrentDocumentView();
        for (QAction* top : m_mainMenu->actions())
            if (top->menu())
                validateToolItems(*top->menu(), view);
    }));
}

void KRVMainMenuManager::connectApplicationItems()
{
    QObject::connect(standardMenuItem(QStringLiteral("About NewApplication")), &QAction::triggered,
                     m_mainMenu.get(), [] { KRVAboutPanel::orderFrontStandardAboutPanel(); });
    // Hiding the application puts each of its windows away as minimizing does; the desktop
    // brings them back.
    QObject::connect(
        standardMenuItem(QStringLiteral("Hide NewApplication")), &QAction::triggered,
        m_mainMenu.get(), [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && !window->isMinimized() &&
                    (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
                    window->showMinimized();
        });
}

void KRVMainMenuManager::connectWindowItem(QAction* item,
                                           std::function<void(KRVDrawWindowController&)> action)
{
    // It acts on the window of the current document; without one there is nothing to act on.
    QObject::connect(item, &QAction::triggered, m_mainMenu.get(), [action = std::move(action)] {
        if (KRVDrawWindowController* window = KRVCurrentDocumentWindowController())
            action(*window);
        else
            pf::beep();
    });
}

void KRVMainMenuManager::connectDocumentWindowItems()
{
    const auto windowItem = [this](const char* title, auto action) {
        connectWindowItem(standardMenuItem(QString::fromUtf8(title)), action);
    };
    windowItem("Page Setup…", [](KRVDrawWindowController& window) { window.runPageLayout(); });
    windowItem("Print…", [](KRVDrawWindowController& window) { window.printDocument(); });
    for (const auto& [title, mode] : mainMenuLineColorModes)
        windowItem(title, [mode = mode](KRVDrawWindowController& window) {
            window.selectedStrokeColor(mode);
        });
}

void KRVMainMenuManager::connectFindItems()
{
    // Each acts on the find field of the text area edited in place; without one it is disabled.
    const auto findItem = [this](const char* title, auto action) {
        QObject::connect(standardMenuItem(QString::fromUtf8(title)), &QAction::triggered,
                         m_mainMenu.get(), [action] {
                             KRVTextView* editor = mainMenuTextEditor();
                             if (!editor || !action(*editor))
                                 pf::beep();
                         });
    };
    findItem("Find...", [](KRVTextView& editor) {
        editor.showFindBar();
        return true;
    });
    findItem("Find Next", [](KRVTextView& editor) { return editor.findNext(); });
    findItem("Find Previous", [](KRVTextView& editor) { return editor.findNext(true); });
    findItem("Use Selection for Find", [](KRVTextView& editor) {
        // The field holds one line: a selection of several searches for its first.
        const QString selected = editor.textCursor().selectedText().section(u'\u2029', 0, 0);
        if (selected.isEmpty())
            return false;
        editor.findField().setText(selected);
        return true;
    });
    findItem("Jump to Selection", [](KRVTextView& editor) {
        editor.ensureCursorVisible();
        return true;
    });
}

void KRVMainMenuManager::validateStandardItems() const
{
    for (const bool redo : {false, true})
        if (QAction* item =
                standardMenuItem(redo ? QStringLiteral("Redo") : QStringLiteral("Undo")))
            item->setEnabled(mainMenuCanUndo(redo));
    const bool editing = mainMenuTextEditor() != nullptr;
    for (const char* title :
         {"Find...", "Find Next", "Find Previous", "Use Selection for Find", "Jump to Selection"})
        if (QAction* item = standardMenuItem(QString::fromUtf8(title)))
            item->setEnabled(editing);
    if (QAction* rulers = standardMenuItem(mainMenuRulersTitle)) {
        const KRVDrawWindowController* window = KRVCurrentDocumentWindowController();
        const QString title =
            window && window->showsRulers() ? QStringLiteral("Hide Rulers") : mainMenuRulersTitle;
        rulers->setText(
            mainMenuShownText(pf::StringTable::localizedString(title, mainMenuNameTable)));
    }
}

void KRVMainMenuManager::addRulersItem(QMenu& menu)
{
    menu.addSeparator();
    addStandardItem(menu, mainMenuRulersTitle, {});
    QAction* item = menu.actions().last();
    connectWindowItem(item, [](KRVDrawWindowController& window) { window.showOrHideRulers(); });
    validateStandardItems();
}

QAction* KRVMainMenuManager::standardMenuItem(const QString& title) const
{
    if (!m_mainMenu)
        return nullptr;
    const auto search = [&](const QMenu& menu, const auto& self) -> QAction* {
        for (QAction* item : menu.actions()) {
            if (item->property(mainMenuTitleProperty).toString() == title)
                return item;
            if (item->menu())
                if (QAction* found = self(*item->menu(), self))
                    return found;
        }
        return nullptr;
    };
    for (QAction* top : m_mainMenu->actions())
        if (top->menu())
            if (QAction* found = search(*top->menu(), search))
                return found;
    return nullptr;
}

void KRVMainMenuManager::makeLocalizedStringOfExistingMenu()
{
    if (!m_mainMenu)
        return;
    for (QAction* top : m_mainMenu->actions()) {
        // The menus added from the bundle have translated titles already.
        if (top->property(mainMenuTitleProperty).isValid())
            top->setText(mainMenuShownText(pf::StringTable::localizedString(
                mainMenuUntranslatedTitle(top), mainMenuNameTable)));
        if (top->menu())
            makeLocalizedStringOfMenu(*top->menu());
    }
}

void KRVMainMenuManager::makeLocalizedStringOfMenu(QMenu& menu)
{
    for (QAction* item : menu.actions()) {
        if (item->isSeparator())
            continue;
        const QString title = mainMenuUntranslatedTitle(item);
        item->setText(
            mainMenuShownText(pf::StringTable::localizedString(title, mainMenuNameTable)));
        if (item->menu())
            makeLocalizedStringOfMenu(*item->menu());
    }
}

bool KRVMainMenuManager::createNewMenuFromPlistName(const QString& name)
{
    QString error;
    const QVariant list = pf::Bundle::propertyList(name, error);
    if (!error.isEmpty() || list.typeId() != QMetaType::QVariantList) {
        qCWarning(mainMenuLog) << "the added menus" << name << "are no array:" << error;
        return false;
    }
    createNewMenuFromArray(list.toList());
    return true;
}

void KRVMainMenuManager::createNewMenuFromArray(const QVariantList& menus)
{
    if (!m_mainMenu)
        return;
    for (const QVariant& value : menus) {
        const QVariantMap entry = value.toMap();
        const QVariant title = entry.value(QStringLiteral("menuTitle"));
        if (title.typeId() != QMetaType::QString || title.toString().isEmpty()) {
            qCWarning(mainMenuLog) << "skipping an added menu without a title";
            continue;
        }
        const QString shown = pf::StringTable::localizedString(title.toString(), mainMenuNameTable);
        auto* menu = new pf::Menu(mainMenuShownText(shown), m_mainMenu.get());
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { validateMenu(*menu); });
        if (entry.contains(QStringLiteral("menuItemArray")))
            createMenuItemToMenu(*menu, entry);
        // The View menu ends with the window's ruler switch, which is no tool.
        if (title.toString() == QLatin1String("View"))
            addRulersItem(*menu);
        const QList<QAction*> present = m_mainMenu->actions();
        const qsizetype index = KRVCommandManager::entryInteger(entry, QStringLiteral("menuIndex"));
        QAction* before = index >= 0 && index < present.size() ? present[index] : nullptr;
        m_mainMenu->insertMenu(before, menu);
    }
}

void KRVMainMenuManager::createMenuItemToMenu(QMenu& menu, const QVariantMap& dictionary)
{
    KRVCommandManager* commands = m_appDelegate ? &m_appDelegate->commandManager() : nullptr;
    for (const QVariant& value : dictionary.value(QStringLiteral("menuItemArray")).toList()) {
        const QVariantMap entry = value.toMap();
        const QVariant title = entry.value(QStringLiteral("menuItemTitle"));
        if (title.typeId() != QMetaType::QString || title.toString().isEmpty())
            continue;
        const QString name = title.toString();
        if (name == mainMenuSeparator) {
            menu.addSeparator();
            continue;
        }
        QAction* item = KRVMakeCommandMenuItem(name, commands, &menu);
        item->setText(mainMenuShownText(item->text()));
        QObject::connect(item, &QAction::triggered, &menu,
                         [this, item] { changeCurrentCommandFromMenu(item); });
        for (const auto& [command, flag] : mainMenuShowPanelFlags)
            if (name == QLatin1String(command))
                item->setCheckable(true);
        if (entry.contains(QStringLiteral("menuItemArray"))) {
            auto* submenu = new pf::Menu(name, &menu);
            QObject::connect(submenu, &QMenu::aboutToShow, submenu,
                             [this, submenu] { validateMenu(*submenu); });
            createMenuItemToMenu(*submenu, entry);
            item->setMenu(submenu);
        }
        setUpMenuItemKeyEquivalent(item);
        menu.addAction(item);
    }
}

void KRVMainMenuManager::setUpMenuKeyEquivalent(QMenu& menu)
{
    for (QAction* item : menu.actions())
        setUpMenuItemKeyEquivalent(item);
}

void KRVMainMenuManager::setUpMenuItemKeyEquivalent(QAction* item)
{
    const QString name = KRVCommandNameOfMenuItem(item);
    if (!name.isEmpty() && name != mainMenuSeparator) {
        const QString key = m_appDelegate
                                ? m_appDelegate->shortCutManager().shortCutKeyFromCommandName(name)
                                : QString();
        QList<QKeySequence> keys;
        if (!key.isEmpty())
            keys.append(KRVShortCutManager::keySequenceFromShortCutKey(key));
        // The Delete key stands for ⌫, as it does in a view: also while the keys reach no
        // view (a menu closed with Escape leaves the keyboard with the menu bar).
        if (keys.size() == 1 && keys.front() == QKeySequence(Qt::Key_Backspace))
            keys.append(QKeySequence(Qt::Key_Delete));
        item->setShortcuts(keys);
    }
    if (item->menu())
        setUpMenuKeyEquivalent(*item->menu());
}

void KRVMainMenuManager::upDateMainMenuKeyEquivalent()
{
    if (!m_mainMenu)
        return;
    for (QAction* top : m_mainMenu->actions())
        setUpMenuItemKeyEquivalent(top);
}

void KRVMainMenuManager::changeCurrentCommandFromMenu(QAction* item)
{
    setUpShowPanelMenuItem(item);
    if (m_appDelegate)
        m_appDelegate->changeCurrentCommandToCommandName(KRVCommandNameOfMenuItem(item));
}

QAction* KRVMainMenuManager::menuItemFromRepresentedObject(const QString& commandName) const
{
    if (!m_mainMenu || commandName.isEmpty())
        return nullptr;
    for (QAction* top : m_mainMenu->actions()) {
        if (!top->menu())
            continue;
        for (QAction* item : top->menu()->actions())
            if (!item->isSeparator() && KRVCommandNameOfMenuItem(item) == commandName)
                return item;
    }
    return nullptr;
}

bool KRVMainMenuManager::validateMenuItem(const QAction* item) const
{
    return validateMenuItem(item, KRVCurrentDocumentView());
}

bool KRVMainMenuManager::validateMenuItem(const QAction* item, KRVDrawingView* view) const
{
    const long tag = KRVMenuItemTag(item);
    if (tag < 100)
        return true;
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection)
        return tag >= 400 && tag != 401 && tag != 402 && tag != 404;
    if (!selectionRuleOfTag(tag, *selection))
        return false;
    const std::shared_ptr<KRVCommand> command =
        m_appDelegate
            ? m_appDelegate->commandManager().commandFromName(KRVCommandNameOfMenuItem(item))
            : nullptr;
    return !command || command->hasSomethingToActOnInSelection(*selection);
}

bool KRVMainMenuManager::selectionRuleOfTag(long tag, const KRVSelectManager& selection)
{
    if (tag < 200)
        return selection.isOnlyOneSelectedShapes();
    if (tag < 300)
        return selection.isSelectedShapes();
    if (tag < 400)
        return KRVSelectionIsTwoAreas(selection) || KRVSelectionIsTwoOpenPaths(selection);
    switch (tag) {
    case 401:
        return selection.countOfSelectedShapes() > 1;
    case 402:
        return selection.isSelectedShapes() &&
               dynamic_cast<const KRVGroup*>(selection.selectedFirstShape().get()) &&
               !KRVInspectorPanelController::hasDiffAboutClassInShapes(*selection.selectedShapes());
    case 404:
        return KRVSelectionIsTwoSegments(selection);
    default:
        return true;
    }
}

void KRVMainMenuManager::setUpShowPanelMenuItem(QAction* item) const
{
    const QString name = KRVCommandNameOfMenuItem(item);
    for (const auto& [command, flag] : mainMenuShowPanelFlags)
        if (name == QLatin1String(command) && m_appDelegate)
            item->setChecked(m_appDelegate->panelManager().isShowPanel(QLatin1String(flag)));
}

void KRVMainMenuManager::validateMenu(QMenu& menu) const
{
    validateStandardItems();
    validateToolItems(menu, KRVCurrentDocumentView());
}

void KRVMainMenuManager::validateToolItems(QMenu& menu, KRVDrawingView* view) const
{
    for (QAction* item : menu.actions()) {
        if (!KRVCommandNameOfMenuItem(item).isEmpty())
            item->setEnabled(validateMenuItem(item, view));
        if (item->menu())
            validateToolItems(*item->menu(), view);
    }
}
