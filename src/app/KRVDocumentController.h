#pragma once

#include <QString>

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

    // Keeps the document; nothing for none or a document already kept.
    void addDocument(const std::shared_ptr<KRVDocument>& document);
    // A new untitled document with its window controller, kept.
    std::shared_ptr<KRVDocument> makeUntitledDocument();
    // A new untitled document in its window, shown; an alert tells when the new-document
    // template cannot be read.
    std::shared_ptr<KRVDocument> openUntitledDocument();
    // The document file (by its extension: "vebu" the keyed-archive form, any other the
    // property-list form) in a new window, shown. None, the reason in `error` and no window
    // left behind when the file cannot be read.
    std::shared_ptr<KRVDocument> openDocumentWithContentsOfFile(const QString& path,
                                                                QString& error);
    // Tells the user that the file could not be opened, and why.
    static void alertOpenFailure(const QString& path, const QString& error);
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
