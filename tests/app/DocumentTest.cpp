/*
 * Exercises KRVDocument through its public interface: how scripts refer to it, how print settings
 * are undone and announced, how it gets its window, and what its release does to the clipboard.
 * Documents are held by shared pointers, and the clipboard cases reset those pointers to bring the
 * release about. The notification center, the application delegate and the clipboard are shared by
 * the whole process, so the order of copying, setting the import general and releasing matters.
 */
#include "app/KRVDocument.h"

#include "app/KRVAppDelegate.h"
#include "platform/Clipboard.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "view/KRVDrawWindowController.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

namespace {

TEST(Document, DocumentsAreIdentifiedApart)
{
    const auto first = std::make_shared<KRVDocument>();
    const auto second = std::make_shared<KRVDocument>();
    EXPECT_NE(first->uniqueID(), second->uniqueID());
    EXPECT_TRUE(first->uniqueID().startsWith(QStringLiteral("SSO-")));

    const KRVScriptReference specifier = second->objectSpecifier();
    EXPECT_EQ(specifier.key, QStringLiteral("documents"));
    EXPECT_EQ(specifier.uniqueID, second->uniqueID());
    EXPECT_FALSE(specifier.containerSpecifier) << "the application is the container";
    EXPECT_EQ(second->valueForKey(QStringLiteral("propertyName")), second->propertyName());
}

TEST(Document, ScriptsNameADocumentWithAFileByItsFileAsItsWindowDoes)
{
    struct Row {
        const char* name;
        QString path;
        QString scriptName;
        // Cut at the first dot, not the last: plan.old.vexo gives plan, while the script name
        // keeps the whole file name.
        QString withoutExtension;
    } rows[] = {
        {"a drawing", QStringLiteral("/drawings/flange.vexo"), QStringLiteral("flange.vexo"),
         QStringLiteral("flange")},
        {"an SXF file", QStringLiteral("/survey/survey_plan.sfc"),
         QStringLiteral("survey_plan.sfc"), QStringLiteral("survey_plan")},
        {"two dots", QStringLiteral("/a/plan.old.vexo"), QStringLiteral("plan.old.vexo"),
         QStringLiteral("plan")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto document = std::make_shared<KRVDocument>();
        document->setFilePath(row.path);
        EXPECT_EQ(document->valueForKey(QStringLiteral("propertyName")), row.scriptName);
        EXPECT_EQ(document->valueForKey(QStringLiteral("scriptingNameWithoutExtension")),
                  row.withoutExtension);
    }
    const auto untitled = std::make_shared<KRVDocument>();
    untitled->setPropertyName(QStringLiteral("Untitled 2"));
    EXPECT_EQ(untitled->valueForKey(QStringLiteral("propertyName")), QStringLiteral("Untitled 2"))
        << "the name it was made with until it has a file";
    EXPECT_EQ(untitled->displayName(), QStringLiteral("Untitled 2"));
}

TEST(Document, PrintInfoChangesUndoOneAtATime)
{
    const auto document = std::make_shared<KRVDocument>();
    pf::UndoManager& undo = *document->undoManager();
    // The groups opened by hand below then make one step each. Grouping by event could put both
    // changes into one step, and a single undo would take back the two of them.
    undo.setGroupsByEvent(false);
    pf::PrintInfo first;
    first.setLeftMargin(10);
    pf::PrintInfo second;
    second.setLeftMargin(20);

    int posted = 0;
    const pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        KRVPrintInfoDidChangeNotification, document,
        [&posted](const pf::Notification&) { ++posted; });
    for (const pf::PrintInfo& info : {first, second}) {
        undo.beginUndoGrouping();
        EXPECT_TRUE(document->shouldChangePrintInfo(info));
        undo.endUndoGrouping();
    }
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Change Print Info"));

    // Undo and redo announce what they put back, or the forms would keep page frames of the
    // settings undone.
    undo.undo();
    // One undo takes back the second group alone: the margin goes from 20 to 10, not to the
    // default. The count of posts runs from 2 after the changes to 3 here and 4 after the redo.
    EXPECT_DOUBLE_EQ(document->printInfo().leftMargin(), 10);
    EXPECT_EQ(posted, 3);
    undo.redo();
    EXPECT_DOUBLE_EQ(document->printInfo().leftMargin(), 20);
    EXPECT_EQ(posted, 4);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Change Print Info"));

    // Passing no settings is accepted: the call returns true and posts, but the margin stays at
    // 20.
    EXPECT_TRUE(document->shouldChangePrintInfo(std::nullopt));
    EXPECT_EQ(posted, 5) << "announced even without new settings";
    EXPECT_DOUBLE_EQ(document->printInfo().leftMargin(), 20);
}

TEST(Document, LoadedWindowStartsWithNothingToUndoAndNoChange)
{
    const auto document = std::make_shared<KRVDocument>();
    EXPECT_FALSE(document->drawWindowController());
    document->makeWindowControllers();
    KRVDrawWindowController* window = document->drawWindowController();
    ASSERT_TRUE(window);
    document->makeWindowControllers();
    EXPECT_EQ(document->drawWindowController(), window) << "one window per document";

    // Makes a change and an undo step on purpose. Without them the last two expectations would
    // hold even if loading the window cleared nothing.
    document->setPrintInfo(pf::PrintInfo());
    QCoreApplication::processEvents(); // the user event's step closes
    ASSERT_TRUE(document->isDocumentEdited());
    QString error;
    EXPECT_TRUE(document->windowControllerDidLoadNib(*window, error)) << error.toStdString();
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_FALSE(document->isDocumentEdited());
}

// Our own data on the clipboard, as copying shapes leaves it.
void copyOwnData()
{
    auto* data = new QMimeData;
    // The bytes need not be real shapes, since the cases look only at whether the format is
    // present.
    data->setData(QStringLiteral("ShapesPboard"), QByteArray("shapes"));
    pf::setOwnClipboardData(data);
}

TEST(Document, ReleasingTheCopyingDocumentWithdrawsOnlyOurOwnClipboardData)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    QClipboard* clipboard = QGuiApplication::clipboard();
    {
        SCOPED_TRACE("another document's release leaves the clipboard alone");
        auto copying = std::make_shared<KRVDocument>();
        copying->setGeneralManager(KRVGeneralManager::make());
        auto other = std::make_shared<KRVDocument>();
        other->setGeneralManager(KRVGeneralManager::make());
        copyOwnData();
        // Ties the clipboard's shapes to the copying document through its general manager. The
        // other document has a different one, so its release must leave both the clipboard and
        // this reference as they are.
        delegate.setImportGeneral(copying->generalManager());
        other.reset();
        EXPECT_TRUE(pf::clipboardHoldsOwnData());
        EXPECT_EQ(delegate.importGeneral(), copying->generalManager());

        SCOPED_TRACE("the copying document's release withdraws the shapes");
        copying.reset();
        EXPECT_FALSE(pf::clipboardHoldsOwnData());
        const QMimeData* left = clipboard->mimeData();
        // An empty clipboard may give no mime data at all, which counts as withdrawn too.
        EXPECT_TRUE(!left || !left->hasFormat(QStringLiteral("ShapesPboard")));
        EXPECT_FALSE(delegate.importGeneral());
    }
    {
        SCOPED_TRACE("what another program copied since stays");
        auto copying = std::make_shared<KRVDocument>();
        copying->setGeneralManager(KRVGeneralManager::make());
        copyOwnData();
        delegate.setImportGeneral(copying->generalManager());
        // Replaces our data while the import general is still set. The release must then treat the
        // two apart: the text stays, the import general goes.
        clipboard->setText(QStringLiteral("copied in another program"));
        copying.reset();
        EXPECT_EQ(clipboard->text(), QStringLiteral("copied in another program"));
        EXPECT_FALSE(delegate.importGeneral());
    }
    // The text would otherwise stay on the process-wide clipboard for tests that run later.
    clipboard->clear();
}

} // namespace
