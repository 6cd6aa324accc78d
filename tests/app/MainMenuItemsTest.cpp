#include "WindowedDocument.h"

#include "annotations/KRVText.h"
#include "app/KRVAboutPanel.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVWindowsMenu.h"
#include "platform/Alert.h"
#include "platform/FilePanel.h"
#include "platform/NotificationCenter.h"
#include "platform/PageLayoutDialog.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVDocumentToolbar.h"
#include "view/KRVGraphicView.h"
#include "view/KRVLayoutView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"
#include "view/editing/annotations/KRVTextView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A document window that is the application's current document, and the application's main
// menu, which acts on it.
struct MenuWindow : WindowedDocument {
    KRVMainMenuManager& menus = KRVAppDelegate::sharedAppDelegate().mainMenuManager();

    MenuWindow() { KRVDocumentController::sharedDocumentController().setCurrentDocument(document); }
    ~MenuWindow() { KRVDocumentController::sharedDocumentController().setCurrentDocument(nullptr); }

    QAction& item(const char* title) const
    {
        QAction* found = menus.standardMenuItem(QString::fromUtf8(title));
        EXPECT_TRUE(found) << title;
        return *found;
    }
    // The menu holding the item is about to show: its items are validated.
    void showMenuOf(const char* title) const
    {
        for (QObject* holder : item(title).associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                emit menu->aboutToShow();
    }
    int printInfoAnnouncements = 0;
    pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        KRVPrintInfoDidChangeNotification, document,
        [this](const pf::Notification&) { ++printInfoAnnouncements; });
};

struct BeepCounter {
    int beeps = 0;
    pf::HookScope<pf::BeepHook, &pf::setBeepHook> scope{[this] { ++beeps; }};
};

KRVAboutPanel* shownAboutPanel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<KRVAboutPanel*>(widget); panel && panel->isVisible())
            return panel;
    return nullptr;
}

QString labelText(const QWidget& panel, const char* name)
{
    const auto* label = panel.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

TEST(MainMenuAbout, ShowsTheNameVersionCopyrightAndCreditsInOnePanel)
{
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    KRVMainMenuManager& menus = KRVAppDelegate::sharedAppDelegate().mainMenuManager();
    menus.makeLocalizedStringOfExistingMenu();
    QAction* about = menus.standardMenuItem(QStringLiteral("About NewApplication"));
    ASSERT_TRUE(about);
    EXPECT_EQ(about->text(), QStringLiteral("About Tralm"));
    EXPECT_TRUE(about->isEnabled());

    about->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(shownAboutPanel(), 5000);
    KRVAboutPanel* panel = shownAboutPanel();
    EXPECT_FALSE(panel->isModal()) << "the documents stay usable";
    EXPECT_EQ(labelText(*panel, "aboutName"), QStringLiteral("Tralm"));
    EXPECT_EQ(labelText(*panel, "aboutVersion"), QStringLiteral("Version 9.8.7"));
    const QStringList copyright = labelText(*panel, "aboutCopyright").split(u'\n');
    ASSERT_EQ(copyright.size(), 2);
    EXPECT_TRUE(copyright[0].contains(QStringLiteral("© 2026")));
    EXPECT_EQ(copyright[1], QStringLiteral("All rights reserved."));
    EXPECT_EQ(labelText(*panel, "aboutCredits"), KRVAboutPanel::credits());
    EXPECT_FALSE(KRVAboutPanel::credits().isEmpty());

    // Asked again, the same panel comes to the front.
    about->trigger();
    int panels = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        panels += qobject_cast<KRVAboutPanel*>(widget) != nullptr;
    EXPECT_EQ(panels, 1);

    const QPointer<KRVAboutPanel> closed = panel;
    panel->close();
    QTRY_VERIFY_WITH_TIMEOUT(!closed, 5000);
    QCoreApplication::setApplicationVersion(version);
}

TEST(MainMenuPageSetup, OkChangesThePrintSettingsInOneUndoableStep)
{
    MenuWindow shown;
    const pf::PrintInfo before = shown.document->printInfo();
    shown.item("Page Setup…").trigger();
    pf::PageLayoutDialog* dialog = shown.controller().pageLayoutDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal) << "a sheet of the document's window";
    EXPECT_EQ(dialog->parentWidget(), &shown.window());
    shown.item("Page Setup…").trigger();
    EXPECT_EQ(shown.controller().pageLayoutDialog(), dialog) << "one dialog a window";

    const bool landscape = before.paperSize().width() > before.paperSize().height();
    (landscape ? dialog->portraitButton() : dialog->landscapeButton()).click();
    dialog->accept();
    EXPECT_EQ(shown.document->printInfo().paperSize(), before.paperSize().transposed());
    EXPECT_EQ(shown.printInfoAnnouncements, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.controller().pageLayoutDialog(), 5000);
    // The event loop turned: the user's step is closed.
    EXPECT_TRUE(shown.document->isDocumentEdited());

    pf::UndoManager& undo = *shown.document->undoManager();
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Change Print Info"));
    undo.undo();
    EXPECT_TRUE(shown.document->printInfo() == before);
    EXPECT_EQ(shown.printInfoAnnouncements, 2) << "the settings put back are announced";
}

TEST(MainMenuPageSetup, TheToolbarsItemOpensItAndCancelOrNoChangeLeavesTheDocumentAlone)
{
    MenuWindow shown;
    KRVDocumentToolbar* toolbar = shown.controller().documentToolbar();
    ASSERT_TRUE(toolbar);
    QAction* print = toolbar->menuFormRepresentation(QStringLiteral("ShowPanelForPrinting"));
    ASSERT_TRUE(print && print->menu() && print->menu()->actions().size() == 2);
    const pf::PrintInfo before = shown.document->printInfo();
    shown.document->updateChangeCount(pf::UndoManager::Change::Cleared);

    const struct {
        const char* name;
        bool accept;
    } rows[] = {{"cancelled after a change", false}, {"accepted without a change", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        print->menu()->actions()[1]->trigger();
        const QPointer<pf::PageLayoutDialog> dialog = shown.controller().pageLayoutDialog();
        ASSERT_TRUE(dialog);
        if (row.accept) {
            dialog->accept();
        } else {
            dialog->scaleField().setValue(50);
            dialog->reject();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 5000);
        EXPECT_TRUE(shown.document->printInfo() == before);
        EXPECT_EQ(shown.printInfoAnnouncements, 0);
        EXPECT_FALSE(shown.document->isDocumentEdited());
        EXPECT_FALSE(shown.document->undoManager()->canUndo());
    }
}

TEST(MainMenuLineColor, EachItemSetsItsModeAndMarksTheDocumentChanged)
{
    MenuWindow shown;
    const struct {
        const char* title;
        unsigned long mode;
    } rows[] = {
        {"LineColor ByLayer", KRVDrawWindowController::LayerStrokeColor},
        {"LineColor LineWidth", KRVDrawWindowController::LineWidthStrokeColor},
        {"LineColor Object", KRVDrawWindowController::OwnStrokeColor},
        {"LineColor W&B", KRVDrawWindowController::BlackAndWhiteStrokeColor},
        // The mode the window has, chosen again, is still a change of the document.
        {"LineColor W&B", KRVDrawWindowController::BlackAndWhiteStrokeColor},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        shown.document->updateChangeCount(pf::UndoManager::Change::Cleared);
        shown.item(row.title).trigger();
        EXPECT_EQ(shown.controller().currentStrokeColorIndex(), row.mode);
        EXPECT_TRUE(shown.document->isDocumentEdited());
        const QComboBox& popUp = shown.controller().documentToolbar()->colorPopUpButton();
        EXPECT_EQ(popUp.currentData().toULongLong(), row.mode) << "the toolbar follows";
    }
}

// The View menu ends with the window's ruler switch, whose title says what it will do.
TEST(MainMenuRulers, TheViewMenuShowsAndHidesTheWindowsRulersAndSaysWhich)
{
    MenuWindow shown;
    if (!shown.menus.standardMenuItem(QStringLiteral("Show Rulers")))
        shown.menus.createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList"));
    QAction& rulers = shown.item("Show Rulers");
    const QMenu* view = nullptr;
    for (QObject* holder : rulers.associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            view = menu;
    ASSERT_TRUE(view);
    EXPECT_EQ(view->title(), QStringLiteral("View"));
    EXPECT_EQ(view->actions().last(), &rulers);

    const KRVScrollView* scroll = shown.controller().currentTabViewItem()->scrollView();
    ASSERT_TRUE(scroll);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        shown.showMenuOf("Show Rulers");
        EXPECT_EQ(rulers.text(),
                  on ? QStringLiteral("Show Rulers") : QStringLiteral("Hide Rulers"));
        rulers.trigger();
        EXPECT_EQ(shown.controller().showsRulers(), on);
        EXPECT_EQ(scroll->isHorizontalRulerShown(), on);
        EXPECT_EQ(scroll->isVerticalRulerShown(), on);
    }
}

// A document from a file of that name, in its window, shown.
struct FileWindow : WindowedDocument {
    FileWindow(const QTemporaryDir& directory, const char* name)
    {
        document->setFilePath(directory.filePath(QString::fromLatin1(name)));
        window().show();
    }
    // Its window became the main one, as a click on it makes it.
    void becomeMain() { controller().windowDidBecomeMain(); }
};

// The Window menu held only Minimize. It lists the document windows, the one in front checked,
// brings the one chosen to the front, and follows windows opened, closed and renamed.
TEST(MainMenuWindows, TheWindowMenuListsTheDocumentWindowsAndBringsOneToTheFront)
{
    KRVMainMenuManager& menus = KRVAppDelegate::sharedAppDelegate().mainMenuManager();
    ASSERT_TRUE(menus.windowsMenu());
    QAction* minimize = menus.standardMenuItem(QStringLiteral("Minimize"));
    ASSERT_TRUE(minimize);
    QMenu* menu = nullptr;
    for (QObject* holder : minimize->associatedObjects())
        if ((menu = qobject_cast<QMenu*>(holder)))
            break;
    ASSERT_TRUE(menu);
    // The items as the menu shows them, the checked one marked "*".
    const auto listed = [&] {
        emit menu->aboutToShow();
        QStringList titles;
        for (const QAction* item : menus.windowsMenu()->documentItems())
            titles.append(item->text() + (item->isChecked() ? QStringLiteral("*") : QString()));
        return titles;
    };
    const auto item = [&](const QString& title) -> QAction* {
        emit menu->aboutToShow();
        for (QAction* found : menus.windowsMenu()->documentItems())
            if (found->text().remove(u'*') == title)
                return found;
        return nullptr;
    };
    KRVDocumentController& documents = KRVDocumentController::sharedDocumentController();
    const QTemporaryDir directory;

    FileWindow first(directory, "one.vexo");
    first.becomeMain();
    EXPECT_EQ(listed(), QStringList{"one.vexo*"});
    ASSERT_GE(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0], minimize);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());

    auto second = std::make_unique<FileWindow>(directory, "two & more.vexo");
    second->becomeMain();
    EXPECT_EQ(listed(), (QStringList{"one.vexo", "two && more.vexo*"})) << "opened";

    first.window().showMinimized();
    ASSERT_TRUE(item(QStringLiteral("one.vexo")));
    item(QStringLiteral("one.vexo"))->trigger();
    EXPECT_FALSE(first.window().isMinimized());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return documents.currentDocument() == first.document; }, 10000))
        << "the window came to the front";
    EXPECT_EQ(listed(), (QStringList{"one.vexo*", "two && more.vexo"}));

    {
        pf::FilePanelPresenterScope panel{
            [&](const pf::FilePanel&) { return directory.filePath(QStringLiteral("renamed")); }};
        menus.standardMenuItem(QStringLiteral("Save As…"))->trigger();
    }
    EXPECT_EQ(listed(), (QStringList{"renamed.vexo*", "two && more.vexo"})) << "saved as";

    ASSERT_TRUE(second->window().close());
    EXPECT_EQ(listed(), QStringList{"renamed.vexo*"}) << "closed";
    second.reset();
    KRVDocumentController::sharedDocumentController().setCurrentDocument(nullptr);
}

// A text area on the window's sheet, edited in place for the test's lifetime.
struct EditedTextArea {
    KRVGraphicView* view = nullptr;
    std::shared_ptr<KRVText> area = std::make_shared<KRVText>();

    EditedTextArea(MenuWindow& shown, const QString& text)
    {
        for (const auto& tab : shown.tabs().tabViewItems())
            if (auto* sheet = dynamic_cast<KRVGraphicView*>(tab->graphicView());
                sheet && !dynamic_cast<KRVLayoutView*>(sheet)) {
                shown.tabs().selectTabViewItem(tab);
                view = sheet;
                break;
            }
        if (!view)
            return;
        area->setSectionItem(view->sectionItem());
        const pf::UndoRegistrationPause pause(shown.document->undoManager());
        area->setRectangle({{0, 0, 0}, {100, 50}});
        pf::TextAttributes attributes;
        attributes.fontName = QStringLiteral("Osaka");
        attributes.fontSize = 12;
        area->setContents(pf::TextStorage(text, attributes));
        area->makeRealBounds();
        area->startEditingWithEvent(nullptr, *view);
    }
    ~EditedTextArea() { end(); }
    void end()
    {
        if (view && view->editingShape() == area) {
            area->endEditingInView(*view);
            view->setEditingShape(nullptr);
        }
    }
    KRVTextView& editor() const { return *area->textView(); }
};

TEST(MainMenuFind, ItemsReachTheFindFieldOfTheTextEditedInPlaceAndAreDisabledWithoutOne)
{
    const char* const findItems[] = {"Find...", "Find Next", "Find Previous",
                                     "Use Selection for Find", "Jump to Selection"};
    MenuWindow shown;
    shown.showMenuOf("Find...");
    for (const char* title : findItems)
        EXPECT_FALSE(shown.item(title).isEnabled()) << title << ": nothing is edited in place";

    EditedTextArea edited(shown, QStringLiteral("one two one"));
    ASSERT_TRUE(edited.view && edited.area->textView());
    shown.showMenuOf("Find...");
    for (const char* title : findItems)
        EXPECT_TRUE(shown.item(title).isEnabled()) << title;
    KRVTextView& editor = edited.editor();

    shown.item("Find...").trigger();
    EXPECT_TRUE(editor.isFindBarVisible());
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    shown.item("Use Selection for Find").trigger();
    EXPECT_EQ(editor.findField().text(), QStringLiteral("two"));
    editor.findField().setText(QStringLiteral("one"));
    shown.item("Find Next").trigger();
    EXPECT_EQ(editor.textCursor().selectionStart(), 8);
    shown.item("Find Previous").trigger();
    EXPECT_EQ(editor.textCursor().selectionStart(), 0);
    {
        BeepCounter counter;
        editor.findField().setText(QStringLiteral("three"));
        shown.item("Find Next").trigger();
        EXPECT_EQ(counter.beeps, 1) << "nothing found";
        EXPECT_EQ(editor.textCursor().selectionStart(), 0);
    }

    edited.end();
    shown.showMenuOf("Find...");
    for (const char* title : findItems)
        EXPECT_FALSE(shown.item(title).isEnabled()) << title << ": the editing ended";
}

} // namespace

// Edit ▸ Undo and Redo name the step they take back or do again, as the menu opens; the word
// alone for a step without a name or when there is nothing to undo or redo.
TEST(MainMenuUndo, TheItemsNameTheStepTheyUndoAndRedo)
{
    MenuWindow shown;
    const auto titles = [&] {
        shown.showMenuOf("Undo");
        return QStringList{shown.item("Undo").text(), shown.item("Redo").text()};
    };
    EXPECT_EQ(titles(), (QStringList{"Undo", "Redo"})) << "nothing done";

    auto* view = dynamic_cast<KRVGraphicView*>(shown.controller().currentView());
    ASSERT_TRUE(view);
    auto shape = std::make_shared<KRVRectangle>();
    shape->setSectionItem(view->sectionItem());
    shape->setLayerItem(shown.document->generalManager()->layerManager()->currentLayerItem());
    shape->setRectangle({{0, 0, 0}, {10, 10}});
    shape->makeRealBounds();
    {
        const pf::UndoRegistrationPause pause(shown.document->undoManager());
        view->sectionItem()->addShapes({shape});
    }
    view->selectManager()->replaceSelectedShapes({shape});
    QTest::keyClick(view, Qt::Key_Backspace);
    shown.document->undoManager()->endEventGroup();
    EXPECT_EQ(titles(), (QStringList{"Undo Delete", "Redo"}));

    shown.item("Undo").trigger();
    EXPECT_EQ(titles(), (QStringList{"Undo", "Redo Delete"}));

    // A step nobody named.
    shown.document->undoManager()->registerUndo(shape, [](KRVShape&) {});
    shown.document->undoManager()->endEventGroup();
    EXPECT_EQ(titles(), (QStringList{"Undo", "Redo"}));

    KRVDocumentController::sharedDocumentController().setCurrentDocument(nullptr);
    EXPECT_EQ(titles(), (QStringList{"Undo", "Redo"})) << "no document";
}

// Redo stayed enabled right after a new step, with nothing to redo. Undo and Redo are enabled
// exactly while there is a step to take, in the document and in the text edited in place.
TEST(MainMenuUndo, TheItemsAreEnabledExactlyWhenThereIsAStepToTake)
{
    MenuWindow shown;
    shown.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window()));
    pf::UndoManager& undo = *shown.document->undoManager();
    auto shape = std::make_shared<KRVRectangle>();
    // A change whose undo registers its redo, and so on.
    std::function<void(KRVShape&)> inverse = [&](KRVShape&) { undo.registerUndo(shape, inverse); };
    const auto step = [&] {
        undo.registerUndo(shape, inverse);
        undo.endEventGroup();
    };
    std::optional<EditedTextArea> edited;
    const struct {
        const char* name;
        std::function<void()> action;
        bool undo, redo;
    } rows[] = {
        {"nothing done", [] {}, false, false},
        {"a step", step, true, false},
        {"the step undone", [&] { undo.undo(); }, false, true},
        {"and redone", [&] { undo.redo(); }, true, false},
        {"undone, then a new step",
         [&] {
             undo.undo();
             step();
         },
         true, false},
        {"one of two steps undone",
         [&] {
             step();
             undo.undo();
         },
         true, true},
        {"typing in a text edited in place",
         [&] {
             edited.emplace(shown, QStringLiteral("one"));
             edited->editor().setFocus();
             QTest::keyClicks(&edited->editor(), QStringLiteral("x"));
         },
         true, false},
        {"the typing undone", [&] { edited->editor().undo(); }, true, true},
        {"no document",
         [&] {
             edited.reset();
             KRVDocumentController::sharedDocumentController().setCurrentDocument(nullptr);
         },
         false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.action();
        shown.showMenuOf("Undo");
        EXPECT_EQ(shown.item("Undo").isEnabled(), row.undo);
        EXPECT_EQ(shown.item("Redo").isEnabled(), row.redo);
    }
}
