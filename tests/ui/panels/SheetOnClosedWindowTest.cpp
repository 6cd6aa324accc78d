/*
 * Opens each shared edit sheet through its command on a document window, lets that window close in
 * three different ways, and opens the sheet again on a second document. sheets() lists the sheets
 * as rows of functions, so that one test body can handle sheets of different types. WindowDocument
 * ties the closing of a window to the end of a scope, which makes the order of the local variables
 * in the test part of what is tested.
 */
#include "../controls/ResourceListSupport.h"

#include "app/KRVDocument.h"
#include "commands/sheets/KRVShowDashItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowDocumentValueEditPaletteCommand.h"
#include "commands/sheets/KRVShowFormItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowHatchItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowLineWidthItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowPartItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowPredicatePaletteCommand.h"
#include "commands/sheets/KRVShowSectionItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowStyleEditPaletteCommand.h"
#include "commands/sheets/KRVShowValuesInAdvanceEditPaletteCommand.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVStyleManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "shapes/KRVDrawingView.h"
#include "ui/panels/KRVEditSheets.h"
#include "view/KRVDrawWindowController.h"

#include <QCoreApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// An untitled document with its window, closed as the user closes it when it goes.
struct WindowDocument {
    std::shared_ptr<KRVDocument> document = resourcelists::ResourceDocument::opened();
    std::shared_ptr<KRVGeneralManager> general = document->generalManager();

    // Closes without unsaved changes, then delivers the deferred deletion at once. By the end of
    // the destructor the window is really gone, and the checks after the block see the sheet
    // without it.
    ~WindowDocument()
    {
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        document->close();
        // The window is deleted later, as after a click on its close button.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    KRVDrawingView* view() const { return document->drawWindowController()->currentView(); }
};

// A shared sheet as its command opens it: the sheet, the command, and what it edits of a
// document.
struct Sheet {
    const char* name;
    // A function instead of a reference, so the shared sheet is fetched when a row is used and not
    // while the table is built.
    std::function<KRVEditSheetWindow&()> editor;
    // Makes a new command at each call, so a test decides how long each one lives.
    std::function<std::unique_ptr<KRVCommand>()> command;
    // The address of what the sheet edits at the moment, or null if it holds nothing. The rows
    // edit objects of unrelated types, so plain addresses are compared.
    std::function<const void*()> content;
    // The address the sheet is expected to hold when it is opened on the given document.
    std::function<const void*(const WindowDocument&)> contentOf;
};

// Command is named by the caller, and Editor follows from the function that is passed in. The
// concrete type is needed here, as contentObject() is called on it before the row forgets it. A
// void pointer carries no base class adjustment, so contentOf must give the address of the same
// object part that contentObject() refers to.
template <class Command, class Editor>
Sheet sheet(const char* name, Editor& (*shared)(),
            std::function<const void*(const WindowDocument&)> contentOf)
{
    return {name, [shared]() -> KRVEditSheetWindow& { return shared(); },
            [] { return std::make_unique<Command>(); },
            [shared] { return static_cast<const void*>(shared().contentObject().get()); },
            std::move(contentOf)};
}

// What a sheet edits differs: many take a manager or item from the general manager, the section
// and search sheets both take the section of the current view, and the document value sheet takes
// the document itself. A new shared sheet is covered by adding a row.
std::vector<Sheet> sheets()
{
    return {
        sheet<KRVShowLineWidthItemEditPaletteCommand>(
            "line widths", sharedLineWidthItemEditNibController,
            [](const WindowDocument& doc) { return doc.general->lineWidthManager().get(); }),
        sheet<KRVShowDashItemEditPaletteCommand>(
            "dashes", sharedDashItemEditNibController,
            [](const WindowDocument& doc) { return doc.general->dashManager().get(); }),
        sheet<KRVShowHatchItemEditPaletteCommand>(
            "hatches", sharedHatchItemEditNibController,
            [](const WindowDocument& doc) { return doc.general->hatchManager().get(); }),
        sheet<KRVShowStyleEditPaletteCommand>(
            "styles", sharedStyleEditNibController,
            [](const WindowDocument& doc) { return doc.general->styleManager().get(); }),
        sheet<KRVShowPartItemEditPaletteCommand>(
            "parts", sharedPartItemEditNibController,
            [](const WindowDocument& doc) { return doc.general->partItemManager().get(); }),
        sheet<KRVShowFormItemEditPaletteCommand>(
            "form", sharedFormItemEditNibController,
            [](const WindowDocument& doc) { return doc.general->formItem().get(); }),
        sheet<KRVShowSectionItemEditPaletteCommand>(
            "section", sharedSectionItemEditNibController,
            [](const WindowDocument& doc) { return doc.view()->sectionItem().get(); }),
        sheet<KRVShowDocumentValueEditPaletteCommand>(
            "document values", sharedDocumentValueEditPaletteController,
            [](const WindowDocument& doc) { return doc.document.get(); }),
        sheet<KRVShowValuesInAdvanceEditPaletteCommand>(
            "preset values", sharedValuesInAdvanceEditPaletteController,
            [](const WindowDocument& doc) { return doc.general->valuesInAdvanceManager().get(); }),
        sheet<KRVShowPredicatePaletteCommand>(
            "search", sharedPredicatePaletteController,
            [](const WindowDocument& doc) { return doc.view()->sectionItem().get(); }),
    };
}

// Each shared sheet is last opened on a document window that then closes, the sheet ended
// first or still running (its command kept, or gone before the window), and opened next on
// another document's window: there it shows that document with its controls, and ends by OK
// and by Cancel.
TEST(SheetOnClosedWindow, TheNextDocumentWindowGetsTheWholeSheet)
{
    // Says what ends first: the sheet before its window, the window under a running sheet, or the
    // command before the window while the sheet still runs.
    enum class Closed { AfterTheSheet, UnderTheSheet, AfterTheCommand };
    const std::pair<Closed, const char*> cases[] = {
        {Closed::AfterTheSheet, ", closed after it"},
        {Closed::UnderTheSheet, ", closed under the sheet"},
        {Closed::AfterTheCommand, ", closed under the sheet after its command went"},
    };
    for (const Sheet& row : sheets()) {
        for (const auto& [closed, title] : cases) {
            SCOPED_TRACE(std::string(row.name) + title);
            KRVEditSheetWindow& editor = row.editor();
            {
                // The command manager keeps a command longer than any window.
                auto command = row.command();
                // Declared after the command, so it is destroyed first: the window closes while
                // the command still exists, unless the command was reset below.
                WindowDocument first;
                command->actionCommandWithEvent(nullptr, first.view());
                ASSERT_TRUE(editor.isSheetRunning());
                // Shows that the sheet did hold content, so the null after the block comes from
                // ending the sheet.
                ASSERT_NE(row.content(), nullptr);
                // Cancels while the window is still open, so in this case the window closes with
                // no sheet running.
                if (closed == Closed::AfterTheSheet)
                    editor.buttonAction(false);
                // Destroys the command but leaves its sheet running. Closing the window then has
                // to end the sheet without the command's help.
                if (closed == Closed::AfterTheCommand)
                    command.reset();
            }
            EXPECT_FALSE(editor.isSheetRunning()) << "a closed window's sheet ends as Cancel";
            // The sheet outlives the document, so it must not go on holding an object of it.
            EXPECT_EQ(row.content(), nullptr);
            EXPECT_FALSE(editor.window().isVisible());

            // The second document gets a command of its own, while the sheet is the same shared
            // one that was on the closed window.
            const auto command = row.command();
            WindowDocument next;
            // Cancel comes first and OK second, on the same command and window, so the second pass
            // also shows that a cancelled sheet can be opened again.
            for (const bool ok : {false, true}) {
                command->actionCommandWithEvent(nullptr, next.view());
                ASSERT_TRUE(editor.isSheetRunning());
                EXPECT_EQ(row.content(), row.contentOf(next));
                // Qt deletes child widgets along with their parent. The shared sheet must
                // therefore have left the first window before that was deleted, and now belong to
                // the new one.
                EXPECT_EQ(editor.window().parentWidget(),
                          next.document->drawWindowController()->window());
                // A sheet that only reappeared as an empty frame would pass the checks above, so
                // its content area is searched for widgets as well.
                EXPECT_FALSE(editor.contentArea().findChildren<QWidget*>().isEmpty())
                    << "the sheet keeps its controls";
                editor.buttonAction(ok);
                EXPECT_FALSE(editor.isSheetRunning()) << (ok ? "OK" : "Cancel");
            }
        }
    }
}

} // namespace
