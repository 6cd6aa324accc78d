/*
 * Keeps the open documents in a list that shares ownership of them, beside weak references to the
 * front document and the one being built. Opening a file first looks for a document already open
 * from it, then reads, builds the window, checks for a load error, and only then lists the
 * document and shows it. Removal normally goes through the event loop, so a closing document
 * outlives the call that closes it. Documents made here have their set-up changes cleared before
 * they are handed to the caller.
 */
#include "app/KRVDocumentController.h"

#include "platform/UndoManager.h"

#include "app/KRVDocument.h"
#include "platform/Alert.h"
#include "platform/UntitledDocumentName.h"
#include "view/KRVDrawWindowController.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

KRVDocumentController::KRVDocumentController() = default;

KRVDocumentController& KRVDocumentController::sharedDocumentController()
{
    // Never destroyed: documents still open at exit are not released after the application
    // object, the delegate and the clipboard they reach when released are gone.
    static KRVDocumentController* const controller = new KRVDocumentController;
    return *controller;
}

std::vector<std::shared_ptr<KRVDocument>> KRVDocumentController::orderedDocuments() const
{
    // Works on a copy, so the kept order does not change. With A, B, C listed and C in front, the
    // rotation gives C, A, B: the front document moves up and the others keep their order.
    std::vector<std::shared_ptr<KRVDocument>> ordered = m_documents;
    const std::shared_ptr<KRVDocument> front = currentDocument();
    // With no front document this searches for null, which addDocument never lets into the list,
    // so the order stays as it is.
    const auto it = std::find(ordered.begin(), ordered.end(), front);
    if (it != ordered.end())
        std::rotate(ordered.begin(), it, it + 1);
    return ordered;
}

void KRVDocumentController::addDocument(const std::shared_ptr<KRVDocument>& document)
{
    if (document &&
        std::find(m_documents.begin(), m_documents.end(), document) == m_documents.end())
        m_documents.push_back(document);
}

namespace {

// Building a document's drawing from its file or the template is no change of the user's:
// nothing to undo, nothing to save.
void forgetSetUpChanges(KRVDocument& document)
{
    // A document may have no undo manager; the change count is cleared either way.
    if (pf::UndoManager* undo = document.undoManager())
        undo->removeAllActions();
    document.updateChangeCount(pf::UndoManager::Change::Cleared);
}

} // namespace

std::shared_ptr<KRVDocument> KRVDocumentController::makeUntitledDocument()
{
    // The names are gathered before the new document exists, so its own initial name does not
    // count as taken.
    QStringList taken;
    for (const std::shared_ptr<KRVDocument>& open : m_documents)
        taken << open->displayName();
    auto document = std::make_shared<KRVDocument>();
    // Named before its window controllers are made and before it is listed. Nothing is shown here;
    // the caller does that.
    document->setPropertyName(pf::untitledDocumentName(taken));
    document->makeWindowControllers();
    addDocument(document);
    return document;
}

std::shared_ptr<KRVDocument> KRVDocumentController::openUntitledDocument()
{
    const std::shared_ptr<KRVDocument> document = makeUntitledDocument();
    KRVDrawWindowController* controller = document->drawWindowController();
    controller->showWindow();
    // A template failure is told but does not undo the opening: the document stays listed and its
    // window stays shown.
    if (!controller->loadError().isEmpty())
        alertOpenFailure(QString(), controller->loadError());
    // Comes last, so changes recorded while the window was being loaded and shown are dropped too.
    forgetSetUpChanges(*document);
    return document;
}

std::shared_ptr<KRVDocument> KRVDocumentController::documentForFile(const QString& path) const
{
    const QFileInfo wanted(path);
    // The canonical path resolves symbolic links and "..", so a link to an open file finds the
    // same document. It is empty when the file does not exist on disk.
    const QString canonical = wanted.canonicalFilePath();
    for (const std::shared_ptr<KRVDocument>& document : m_documents) {
        // An untitled document has no file and cannot match.
        if (!document || document->filePath().isEmpty())
            continue;
        const QFileInfo held(document->filePath());
        // For a file that is missing on disk the absolute paths are compared instead, as two empty
        // canonical paths would match each other.
        if (canonical.isEmpty() ? held.absoluteFilePath() == wanted.absoluteFilePath()
                                : held.canonicalFilePath() == canonical)
            return document;
    }
    return nullptr;
}

std::shared_ptr<KRVDocument>
KRVDocumentController::openDocumentWithContentsOfFile(const QString& path, QString& error)
{
    // A file already open is not opened twice: two windows would save over each other.
    if (std::shared_ptr<KRVDocument> open = documentForFile(path)) {
        // The existing window is brought up again, and the document is returned without being read
        // anew, so unsaved changes in it are kept.
        if (KRVDrawWindowController* controller = open->drawWindowController())
            controller->showWindow();
        return open;
    }
    // The exchange forms go by the file's extension; either native type reads either native
    // form, which the file's content tells.
    auto document = std::make_shared<KRVDocument>();
    // On failure the document has no window controllers and is not listed, so dropping the pointer
    // is enough.
    if (!document->readFromURL(path, KRVDocument::typeNameForFile(path), error))
        return nullptr;
    document->makeWindowControllers();
    KRVDrawWindowController* controller = document->drawWindowController();
    // Called for its effect, not its result: the window has to be loaded before loadError is read,
    // and it is not shown yet, so a failure can still be returned quietly.
    controller->window();
    if (!controller->loadError().isEmpty()) {
        error = controller->loadError();
        // By now the document has a window controller, so it is closed rather than just dropped.
        // It was never listed, so a removal request from that close finds nothing to erase.
        document->close();
        return nullptr;
    }
    // Listed only once nothing further can fail, so the list holds no half-opened document.
    addDocument(document);
    forgetSetUpChanges(*document);
    controller->showWindow();
    return document;
}

bool KRVDocumentController::openDocumentsAtLaunch(const QStringList& paths)
{
    if (paths.isEmpty()) {
        openUntitledDocument();
        return true;
    }
    // One bad file does not stop the rest. With three paths and the second unreadable, two
    // documents open, one alert runs between them, and the result is true.
    bool opened = false;
    for (const QString& path : paths) {
        QString error;
        if (openDocumentWithContentsOfFile(path, error))
            opened = true;
        else
            alertOpenFailure(path, error);
    }
    return opened;
}

void KRVDocumentController::alertOpenFailure(const QString& path, const QString& error)
{
    pf::Alert alert;
    // An empty path stands for a new untitled document, which has no file to name.
    alert.messageText = path.isEmpty()
                            ? QStringLiteral("A new document cannot be made.")
                            : QStringLiteral("The document \"%1\" cannot be opened.").arg(path);
    alert.informativeText = error;
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal();
}

void KRVDocumentController::removeDocument(const std::shared_ptr<KRVDocument>& document)
{
    if (!document)
        return;
    // The queued call captures this controller by plain pointer, which stays valid because the
    // shared controller is never destroyed.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        forgetDocument(document.get());
        return;
    }
    // The call holds the document, so it is released on the main thread, after the list let
    // it go, and never halfway through the close that asked for its removal.
    QMetaObject::invokeMethod(
        application, [this, document] { forgetDocument(document.get()); }, Qt::QueuedConnection);
}

// The pointer is only compared, never dereferenced. A document that is not listed is passed over
// without effect.
void KRVDocumentController::forgetDocument(const KRVDocument* document)
{
    std::erase_if(m_documents, [document](const auto& held) { return held.get() == document; });
    // Reset explicitly, because someone else may still own the closed document, and the weak
    // reference would then keep returning it.
    if (m_currentDocument.lock().get() == document)
        m_currentDocument.reset();
    if (m_creatingDocument.lock().get() == document)
        m_creatingDocument.reset();
}

std::shared_ptr<KRVDocument> KRVDocumentController::currentDocument() const
{
    return m_currentDocument.lock();
}

void KRVDocumentController::setCurrentDocument(const std::shared_ptr<KRVDocument>& document)
{
    m_currentDocument = document;
}

std::shared_ptr<KRVDocument> KRVDocumentController::creatingDocument() const
{
    return m_creatingDocument.lock();
}

void KRVDocumentController::setCreatingDocument(const std::shared_ptr<KRVDocument>& document)
{
    m_creatingDocument = document;
}

std::shared_ptr<KRVDocument> KRVApplicationCurrentDocument()
{
    const KRVDocumentController& controller = KRVDocumentController::sharedDocumentController();
    // Asked first because a document being read from a file is not listed until its window has
    // loaded; without this, objects made meanwhile would find the document in front instead.
    if (std::shared_ptr<KRVDocument> document = controller.creatingDocument())
        return document;
    if (std::shared_ptr<KRVDocument> document = controller.currentDocument())
        return document;
    // With no front document known, the earliest added of those still open is used.
    const std::vector<std::shared_ptr<KRVDocument>>& open = controller.documents();
    return open.empty() ? nullptr : open.front();
}
