#include "WindowedDocument.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/Alert.h"
#include "platform/FilePanel.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

KRVDocumentController& documents()
{
    return KRVDocumentController::sharedDocumentController();
}

bool isOpen(const std::shared_ptr<KRVDocument>& document)
{
    QCoreApplication::processEvents();
    const auto& open = documents().documents();
    return std::find(open.begin(), open.end(), document) != open.end();
}

// Answers every alert with the button titled so, and notes the alerts' messages.
struct AlertAnswers {
    QStringList messages;
    QString answer;
    pf::AlertPresenterScope scope{[this](const pf::Alert& alert) {
        messages.append(alert.messageText);
        const qsizetype index = alert.buttons.indexOf(answer);
        return pf::Alert::FirstButtonReturn + int(std::max<qsizetype>(0, index));
    }};
};

// Answers every file panel with the path, and notes the panels' kinds and the files they
// suggest.
struct PanelAnswers {
    QString path;
    std::vector<pf::FilePanel::Kind> kinds;
    QStringList suggested;
    pf::FilePanelPresenterScope scope{[this](const pf::FilePanel& panel) {
        kinds.push_back(panel.kind);
        suggested.append(panel.directory);
        return path;
    }};
};

} // namespace

TEST(DocumentClosing, UnsavedChangesAreSavedDroppedOrKeepTheWindowOpenAsTheUserChooses)
{
    QTemporaryDir directory;
    const QString ownFile = directory.filePath(QStringLiteral("own.vexo"));
    const QString named = directory.filePath(QStringLiteral("named.vexo"));
    const QString unwritable = directory.filePath(QStringLiteral("missing/x.vexo"));
    const struct {
        const char* name;
        bool edited;
        QString ownPath;
        QString answer;
        QString panelPath;
        bool closes;
        int alerts;
        QString written;
    } rows[] = {
        {"no unsaved changes: closes without asking", false, {}, {}, {}, true, 0, {}},
        {"Cancel keeps the window", true, {}, "Cancel", {}, false, 1, {}},
        {"Don't Save drops the changes", true, {}, "Don't Save", {}, true, 1, {}},
        {"Save writes the document's own file", true, ownFile, "Save", {}, true, 1, ownFile},
        {"Save of an untitled document writes the file named",
         true,
         {},
         "Save",
         named,
         true,
         1,
         named},
        {"a cancelled save panel keeps the window", true, {}, "Save", {}, false, 1, {}},
        {"a failed save is told and keeps the window", true, {}, "Save", unwritable, false, 2, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(ownFile);
        QFile::remove(named);
        WindowedDocument shown;
        shown.document->setFilePath(row.ownPath);
        if (row.edited)
            shown.edit();
        AlertAnswers alerts;
        alerts.answer = row.answer;
        PanelAnswers panels;
        panels.path = row.panelPath;

        EXPECT_EQ(shown.window().close(), row.closes);
        EXPECT_EQ(alerts.messages.size(), row.alerts);
        EXPECT_EQ(isOpen(shown.document), !row.closes);
        EXPECT_EQ(shown.document->drawWindowController() != nullptr, !row.closes);
        if (!row.written.isEmpty()) {
            EXPECT_TRUE(QFile::exists(row.written));
        }
        if (!row.closes) {
            EXPECT_TRUE(shown.document->isDocumentEdited()) << "nothing is lost";
        }
    }
}

TEST(DocumentClosing, TheTitleNamesTheDocumentAndMarksUnsavedChanges)
{
    QTemporaryDir directory;
    WindowedDocument shown;
    EXPECT_TRUE(shown.window().windowTitle().startsWith(QStringLiteral("Untitled[*] ")));
    EXPECT_FALSE(shown.window().isWindowModified());
    shown.edit();
    EXPECT_TRUE(shown.window().isWindowModified());

    PanelAnswers panels;
    panels.path = directory.filePath(QStringLiteral("plan.vexo"));
    EXPECT_TRUE(documents().saveDocument(shown.document, false));
    ASSERT_EQ(panels.kinds.size(), 1u) << "an untitled document asks where to save";
    EXPECT_EQ(panels.kinds[0], pf::FilePanel::Kind::Save);
    EXPECT_TRUE(shown.window().windowTitle().startsWith(QStringLiteral("plan.vexo[*] ")));
    EXPECT_FALSE(shown.window().isWindowModified());

    shown.edit();
    EXPECT_TRUE(documents().saveDocument(shown.document, false));
    EXPECT_EQ(panels.kinds.size(), 1u) << "a saved document saves to its file";

    // Saved under another name given without an extension: the drawing's is added.
    panels.path = directory.filePath(QStringLiteral("copy"));
    EXPECT_TRUE(documents().saveDocument(shown.document, true));
    EXPECT_EQ(shown.document->filePath(), directory.filePath(QStringLiteral("copy.vexo")));
    EXPECT_TRUE(QFile::exists(shown.document->filePath()));
}

// `tralm FILE…`: each file that cannot be read is told and opens no window, and when none
// opens the program is told so, to end, rather than given an empty window.
TEST(DocumentOpening, AtLaunchAFileThatCannotBeReadOpensNoWindowNotEvenAnEmptyOne)
{
    QTemporaryDir directory;
    const QString good = directory.filePath(QStringLiteral("good.vexo"));
    {
        WindowedDocument source;
        QString error;
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source.document->dataOfType(KRVDocument::plistBinaryTypeName(), error));
    }
    const QString broken = directory.filePath(QStringLiteral("broken.vexo"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a drawing");
    }
    const QString missing = directory.filePath(QStringLiteral("missing.vexo"));
    const struct {
        const char* name;
        QStringList paths;
        bool goesOn;
        int alerts;
        std::size_t windows;
    } rows[] = {
        {"nothing named: a new document", {}, true, 0, 1},
        {"a damaged file", {broken}, false, 1, 0},
        {"a missing file", {missing}, false, 1, 0},
        {"a damaged file and a good one", {broken, good}, true, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QCoreApplication::processEvents();
        const std::vector<std::shared_ptr<KRVDocument>> before = documents().documents();
        AlertAnswers alerts;
        EXPECT_EQ(documents().openDocumentsAtLaunch(row.paths), row.goesOn);
        EXPECT_EQ(alerts.messages.size(), row.alerts);
        QCoreApplication::processEvents();
        std::vector<std::shared_ptr<KRVDocument>> opened;
        for (const auto& document : documents().documents())
            if (std::find(before.begin(), before.end(), document) == before.end())
                opened.push_back(document);
        EXPECT_EQ(opened.size(), row.windows);
        for (const auto& document : opened) {
            EXPECT_TRUE(document->drawWindowController()->window()->isVisible());
            document->close();
        }
    }
    QCoreApplication::processEvents();
}

// The keyed form keeps the document values, so a save in it has nothing to warn of: every new
// document holds some (its author and organization), and used to be warned on every such save.
TEST(DocumentClosing, AKeyedSaveAsksNothingAndKeepsTheDocumentValues)
{
    QTemporaryDir directory;
    WindowedDocument shown;
    ASSERT_TRUE(shown.document->documentValuesDic()) << "a new document has values";
    shown.document->setFileAuthor(QStringLiteral("Ann"));
    shown.edit();
    AlertAnswers alerts;
    PanelAnswers panels;
    panels.path = directory.filePath(QStringLiteral("plan.vebu"));
    EXPECT_TRUE(documents().saveDocument(shown.document, false));
    EXPECT_TRUE(alerts.messages.isEmpty()) << alerts.messages.join(u'\n').toStdString();
    EXPECT_EQ(shown.document->fileType(), KRVDocument::codingTypeName());

    auto reopened = std::make_shared<KRVDocument>();
    QString error;
    ASSERT_TRUE(reopened->readFromURL(panels.path, KRVDocument::codingTypeName(), error));
    reopened->makeWindowControllers();
    ASSERT_TRUE(reopened->windowControllerDidLoadNib(*reopened->drawWindowController(), error))
        << error.toStdString();
    EXPECT_EQ(reopened->fileAuthor(), QStringLiteral("Ann"));
}

// The fault: a save as SVG made the SVG file the drawing's own: Save rewrote it without a word,
// the alert of what it leaves out came after the write, and closing asked nothing, so what only
// the drawing's own form keeps was lost. The save now asks first, and the drawing stays to be
// saved in its own form.
TEST(DocumentClosing, ADrawingSavedAsSvgIsAskedAboutFirstAndStillToBeSavedAsADrawing)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    if (delegate.applicationDefault().isEmpty())
        delegate.initAppDefault();
    QTemporaryDir directory;
    const QString svg = directory.filePath(QStringLiteral("plan.svg"));
    const QString drawing = directory.filePath(QStringLiteral("plan.vexo"));
    WindowedDocument shown;
    shown.edit();
    AlertAnswers alerts;
    PanelAnswers panels;
    panels.path = svg;

    alerts.answer = QStringLiteral("Cancel");
    EXPECT_FALSE(documents().saveDocument(shown.document, true));
    EXPECT_EQ(alerts.messages,
              QStringList{QStringLiteral("The SVG file will not keep the whole drawing.")})
        << "asked, and no failure told";
    EXPECT_FALSE(QFile::exists(svg));
    EXPECT_TRUE(shown.document->filePath().isEmpty());

    alerts.answer = QStringLiteral("Save");
    EXPECT_TRUE(documents().saveDocument(shown.document, true));
    EXPECT_TRUE(QFile::exists(svg));
    EXPECT_EQ(shown.document->filePath(), svg);
    EXPECT_TRUE(shown.document->isDocumentEdited()) << "the drawing is not saved whole";
    EXPECT_TRUE(shown.window().windowTitle().startsWith(QStringLiteral("plan.svg[*] ")));
    EXPECT_TRUE(shown.window().isWindowModified());

    // Save writes the SVG file again, asking again first.
    alerts.messages.clear();
    alerts.answer = QStringLiteral("Cancel");
    EXPECT_FALSE(documents().saveDocument(shown.document, false));
    EXPECT_EQ(alerts.messages.size(), 1);

    // Closing asks, and Save saves the drawing in its own form beside the SVG file.
    alerts.messages.clear();
    alerts.answer = QStringLiteral("Save");
    panels.path = drawing;
    EXPECT_TRUE(shown.window().close());
    ASSERT_EQ(alerts.messages.size(), 1);
    EXPECT_TRUE(alerts.messages[0].startsWith(QStringLiteral("Do you want to save")));
    ASSERT_EQ(panels.suggested.size(), 3);
    EXPECT_EQ(panels.suggested.back(), drawing);
    EXPECT_TRUE(QFile::exists(drawing));
    EXPECT_FALSE(isOpen(shown.document));
}

TEST(DocumentClosing, QuittingStopsAtTheFirstWindowTheUserKeeps)
{
    WindowedDocument first;
    WindowedDocument second;
    first.edit();
    second.edit();
    int asked = 0;
    const pf::AlertPresenterScope answers([&](const pf::Alert&) {
        // The first asked drops its changes, the next is kept.
        return pf::Alert::FirstButtonReturn + (asked++ == 0 ? 2 : 1);
    });
    EXPECT_FALSE(documents().closeAllDocuments());
    EXPECT_EQ(asked, 2);
    EXPECT_NE(isOpen(first.document), isOpen(second.document)) << "one closed, one kept";
}

TEST(DocumentOpening, TheOpenPanelOpensADrawingOnceAndRefusesWhatCannotBeRead)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("a.vexo"));
    {
        WindowedDocument source;
        QString error;
        const QByteArray data =
            source.document->dataOfType(KRVDocument::plistBinaryTypeName(), error);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    AlertAnswers alerts;
    PanelAnswers panels;

    EXPECT_FALSE(documents().openDocumentFromPanel()) << "cancelled";
    EXPECT_TRUE(alerts.messages.isEmpty());

    panels.path = path;
    const auto opened = documents().openDocumentFromPanel();
    ASSERT_TRUE(opened);
    EXPECT_EQ(panels.kinds.back(), pf::FilePanel::Kind::Open);
    const std::size_t count = documents().documents().size();
    // The same file by another way of writing its path.
    panels.path = directory.path() + QStringLiteral("/./a.vexo");
    EXPECT_EQ(documents().openDocumentFromPanel(), opened) << "a file opens once";
    EXPECT_EQ(documents().documents().size(), count);

    QFile broken(directory.filePath(QStringLiteral("broken.vexo")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("bplist00 not really");
    broken.close();
    panels.path = broken.fileName();
    EXPECT_FALSE(documents().openDocumentFromPanel());
    EXPECT_EQ(alerts.messages.size(), 1) << "the refusal is told";
    QCoreApplication::processEvents();
    EXPECT_EQ(documents().documents().size(), count);
    opened->close();
    // A closed document leaves the list when the event loop turns: let it, so the next
    // test finds the list as this one found it.
    QCoreApplication::processEvents();
    EXPECT_EQ(documents().documents().size(), count - 1);
}
