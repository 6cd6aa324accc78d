#pragma once

#include <memory>
#include <vector>

class KRVDocument;

// The application's open documents. A document joins the list when it is made and leaves it
// when it is destroyed, so the list never holds a closed document and keeps none alive; the
// documents are owned elsewhere (their windows, or whoever opened them).
//
// Main thread only, like the documents themselves.
class KRVDocumentController {
public:
    static KRVDocumentController& sharedDocumentController();

    KRVDocumentController(const KRVDocumentController&) = delete;
    KRVDocumentController& operator=(const KRVDocumentController&) = delete;

    // The open documents in the order they were made. A document that no shared_ptr holds
    // (one being made or being destroyed) is left out.
    std::vector<std::shared_ptr<KRVDocument>> documents() const;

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
    friend class KRVDocument;

    KRVDocumentController();
    void addDocument(KRVDocument* document);
    void removeDocument(const KRVDocument* document);

    // Raw pointers: a document removes itself in its destructor, before it is gone.
    std::vector<KRVDocument*> m_documents;
    std::weak_ptr<KRVDocument> m_currentDocument;
    std::weak_ptr<KRVDocument> m_creatingDocument;
};

// The application's current document: the document being created when there is one, else
// the document controller's current document, else the first open document, else none.
std::shared_ptr<KRVDocument> KRVApplicationCurrentDocument();
