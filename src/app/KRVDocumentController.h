#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class KRVDocument;

// The application's open documents. The controller keeps each document it is given from its
// opening to its closing; a closed document is taken off the list on the main thread once the
// close has returned to the event loop, and released there unless someone else still holds it.
//
// Main thread only, like the documents themselves.
class KRVDocumentController {
public:
    static KRVDocumentController& sharedDocumentController();

    KRVDocumentController(const KRVDocumentController&) = delete;
    KRVDocumentController& operator=(const KRVDocumentController&) = delete;

    // The open documents in the order they were added.
    const std::vector<std::shared_ptr<KRVDocument>>& documents() const { return m_documents; }

    // The open documents front to back: the document whose window is in front first, then
    // the others in the order they were added.
    std::vector<std::shared_ptr<KRVDocument>> orderedDocuments() const;
    // Keeps the document; nothing for none or a document already kept.
    void addDocument(const std::shared_ptr<KRVDocument>& document);
    // A new untitled document with its window controller, kept, named apart from the open
    // documents: "Untitled", else "Untitled 2" … (pf::untitledDocumentName).
    std::shared_ptr<KRVDocument> makeUntitledDocument();
    // A new untitled document in its window, shown; an alert tells when the new-document
    // template cannot be read.
    std::shared_ptr<KRVDocument> openUntitledDocument();
    // The document file in a new window, shown: an ".sfc", ".p21" or ".svg" file (the
    // extension in any case) read in that exchange form, any other in either native form
    // whatever its name.
    // None, the reason in `error` and no window left behind when the file cannot be read.
    std::shared_ptr<KRVDocument> openDocumentWithContentsOfFile(const QString& path,
                                                                QString& error);
    // What the program opens as it starts: each file named on its command line in a window of
    // its own (one that cannot be read is refused with an alert and opens no window), or,
    // with none named, a new untitled document. False when files were named and none of them
    // opened: there is no window then, and no empty one is made in its place.
    bool openDocumentsAtLaunch(const QStringList& paths);
    // Tells the user that the file could not be opened, and why.
    static void alertOpenFailure(const QString& path, const QString& error);
    // The open document read from the file (the same file by another path too), if any.
    std::shared_ptr<KRVDocument> documentForFile(const QString& path) const;

    // What the File menu does (KRVDocumentControllerPanels.cpp).
    //
    // The user picks a drawing in the open panel; it opens in a new window, or brings the
    // window of the document already open from that file to the front. A file that cannot be
    // read is refused with an alert. None when the user cancels or the file is refused.
    std::shared_ptr<KRVDocument> openDocumentFromPanel();
    // Saves the document to its file, or to one the user names in the save panel (always
    // with asAnother, and for a document never saved); the extension chooses the form:
    // ".vebu" the keyed form, ".sfc" and ".p21" the two SXF forms (after the file-information
    // palette), ".svg" SVG, any other the property-list form. After an SXF save what the
    // file does not carry is told once. Whether the document was saved; a failure is told
    // with its reason and leaves the old file as it was.
    bool saveDocument(const std::shared_ptr<KRVDocument>& document, bool asAnother);
    // Whether the document may close: one without unsaved changes may; for one with changes
    // the user chooses to save them (then it may close once saved), to drop them, or to
    // cancel the close.
    bool canCloseDocument(const std::shared_ptr<KRVDocument>& document);
    // Closes every document's window in turn, each asking as above; stops at the first the
    // user keeps open. Whether all closed.
    bool closeAllDocuments();
    // Called when the document closes. It stays listed until the event loop turns, so that
    // the close (and whatever the caller does after it) still finds it; then it leaves the
    // list. Without an application object there is no event loop, and it leaves at once.
    void removeDocument(const std::shared_ptr<KRVDocument>& document);

    // The document whose window is in front; its window sets it when it becomes the main
    // window. None once that document is closed.
    std::shared_ptr<KRVDocument> currentDocument() const;
    void setCurrentDocument(const std::shared_ptr<KRVDocument>& document);

    // The document being read or built for a new window, set while that runs and cleared
    // after, so that what is made meanwhile finds the document it belongs to before the
    // document has a window.
    std::shared_ptr<KRVDocument> creatingDocument() const;
    void setCreatingDocument(const std::shared_ptr<KRVDocument>& document);

private:
    KRVDocumentController();
    void forgetDocument(const KRVDocument* document);

    std::vector<std::shared_ptr<KRVDocument>> m_documents;
    std::weak_ptr<KRVDocument> m_currentDocument;
    std::weak_ptr<KRVDocument> m_creatingDocument;
};

// Makes the document the creating document for the life of the scope.
class KRVCreatingDocumentScope {
public:
    explicit KRVCreatingDocumentScope(const std::shared_ptr<KRVDocument>& document)
    {
        KRVDocumentController::sharedDocumentController().setCreatingDocument(document);
    }
    ~KRVCreatingDocumentScope()
    {
        KRVDocumentController::sharedDocumentController().setCreatingDocument(nullptr);
    }
    KRVCreatingDocumentScope(const KRVCreatingDocumentScope&) = delete;
    KRVCreatingDocumentScope& operator=(const KRVCreatingDocumentScope&) = delete;
};

// The application's current document: the document being created when there is one, else
// the document controller's current document, else the first open document, else none.
std::shared_ptr<KRVDocument> KRVApplicationCurrentDocument();
