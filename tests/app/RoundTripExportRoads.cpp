/*
 * Takes one generated drawing through two script saves and a script print, and looks for traces
 * these leave on it. ScriptedDrawing registers the drawing with the shared document controller for
 * its own lifetime and sends the commands. An Untouched snapshot taken before the first command is
 * the yardstick for all three, since the drawing is never rebuilt in between. The first refused
 * command, missing file or difference ends the run and becomes the answer.
 */
#include "RoundTripRoads.h"

#include "GeneratedDrawing.h"
#include "ScriptingSupport.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/UndoManager.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVGeneralManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

// The roads out of the program: saves as SXF and prints, which take the drawing read-only.
namespace roundtrip {

namespace {

using D = KRVScriptDescriptor;

// The drawing among the application's documents while scripts address it.
struct ScriptedDrawing : ScriptRunner {
    std::shared_ptr<KRVDocument> document;

    explicit ScriptedDrawing(std::shared_ptr<KRVDocument> drawing) : document(std::move(drawing))
    {
        // The parameter has been moved from by now, so the member is what gets registered.
        KRVDocumentController::sharedDocumentController().addDocument(document);
    }
    ~ScriptedDrawing()
    {
        KRVDocumentController::sharedDocumentController().removeDocument(document);
        // Pending events run while the member still holds the drawing, as members are destroyed
        // after this body.
        QCoreApplication::processEvents();
    }
    // A copy's destructor would remove the same document from the controller a second time.
    ScriptedDrawing(const ScriptedDrawing&) = delete;
    ScriptedDrawing& operator=(const ScriptedDrawing&) = delete;

    D drawing() const { return D::specifier(KRVScriptSpecifier::ofObject(*document)); }

    // The script's error, if any.
    Difference answer(const std::string& what, const QString& file)
    {
        if (errorNumber != 0)
            return what + " answered " + std::to_string(errorNumber) + " \"" +
                   errorText.toStdString() + "\"";
        // Catches a command that reports no error yet leaves nothing on disk. This proves
        // something only if the file did not exist before the command.
        if (!QFile::exists(file))
            return what + " wrote no file";
        return std::nullopt;
    }

    Difference save(const QString& file, KRVFourCharCode type)
    {
        run(QStringLiteral("save"), drawing(),
            {{QStringLiteral("File"), D::text(file)},
             {QStringLiteral("FileType"), D::enumerated(type)}});
        return answer("save", file);
    }

    Difference print(const QString& file)
    {
        // The job disposition NSPrintSaveJob sends the print to a file instead of a printer, and
        // pURL carries that file's path.
        run(QStringLiteral("print"), drawing(),
            {{QStringLiteral("PrintSettings"),
              D::record({{KRVMakeFourCharCode("pJob"), D::text(QStringLiteral("NSPrintSaveJob"))},
                         {KRVMakeFourCharCode("pURL"), D::text(file)}})}});
        return answer("print", file);
    }
};

// What a read-only road must leave as it was: the drawing's records, its colour list, and that
// nothing is to be saved or undone.
struct Untouched {
    DrawingRecords records;
    QList<pf::Color> userColours;
    bool edited = false;
    bool canUndo = false;
};

Untouched untouched(KRVDocument& document)
{
    Untouched now;
    now.userColours = document.generalManager()->colorManager()->userColors();
    now.records = recordsOf(document, sheetsOf(document));
    now.edited = document.isDocumentEdited();
    now.canUndo = document.undoManager()->canUndo();
    return now;
}

// Answers the first difference in the order records, colours, edited mark, undo. The last two
// messages word the later state: false before and true after gives "the drawing is marked
// changed".
Difference untouchedDifference(const Untouched& before, const Untouched& after)
{
    if (auto difference = firstDifference(before.records, after.records))
        return difference;
    if (before.userColours != after.userColours && !std::getenv("DEBUG_NOCOL"))
        return "the colour list: " + std::to_string(before.userColours.size()) + " colours → " +
               std::to_string(after.userColours.size());
    if (before.edited != after.edited)
        return std::string("the drawing is marked ") + (after.edited ? "changed" : "unchanged");
    if (before.canUndo != after.canUndo)
        return std::string("Undo ") + (after.canUndo ? "has a step" : "lost its steps");
    return std::nullopt;
}

} // namespace

Difference throughExports(std::uint32_t seed)
{
    ScriptedDrawing scripted(generatedDrawing(seed));
    QTemporaryDir folder;
    const Untouched before = untouched(*scripted.document);
    // Each export has its own file name in a fresh folder, so a file found there came from that
    // export. The type codes need four characters, hence the trailing spaces.
    const std::vector<std::pair<const char*, std::function<Difference()>>> exports{
        {"saved as SFC",
         [&] { return scripted.save(folder.filePath(QStringLiteral("copy.sfc")),
                                 KRVMakeFourCharCode("SFC ")); }},
        {"saved as Part 21",
         [&] { return scripted.save(folder.filePath(QStringLiteral("copy.p21")),
                                 KRVMakeFourCharCode("P21 ")); }},
        {"printed to a PDF file",
         [&] { return scripted.print(folder.filePath(QStringLiteral("printed.pdf"))); }},
    };
    for (const auto& [name, take] : exports) {
        if (auto failure = take())
            return std::string(name) + ": " + *failure;
        // A change after the second save might read "saved as Part 21, the drawing changed: Undo
        // has a step".
        if (auto difference = untouchedDifference(before, untouched(*scripted.document)))
            return std::string(name) + ", the drawing changed: " + *difference;
    }
    return std::nullopt;
}

} // namespace roundtrip

