#include "app/KRVDocumentController.h"

#include "app/KRVDocument.h"

KRVDocumentController::KRVDocumentController() = default;

KRVDocumentController& KRVDocumentController::sharedDocumentController()
{
    static KRVDocumentController controller;
    return controller;
}

std::vector<std::shared_ptr<KRVDocument>> KRVDocumentController::documents() const
{
    std::vector<std::shared_ptr<KRVDocument>> open;
    open.reserve(m_documents.size());
    for (KRVDocument* document : m_documents) {
        if (std::shared_ptr<KRVDocument> held = document->weak_from_this().lock())
            open.push_back(std::move(held));
    }
    return open;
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

void KRVDocumentController::addDocument(KRVDocument* document)
{
    m_documents.push_back(document);
}

void KRVDocumentController::removeDocument(const KRVDocument* document)
{
    std::erase(m_documents, document);
}

std::shared_ptr<KRVDocument> KRVApplicationCurrentDocument()
{
    const KRVDocumentController& controller = KRVDocumentController::sharedDocumentController();
    if (std::shared_ptr<KRVDocument> document = controller.creatingDocument())
        return document;
    if (std::shared_ptr<KRVDocument> document = controller.currentDocument())
        return document;
    const std::vector<std::shared_ptr<KRVDocument>> open = controller.documents();
    return open.empty() ? nullptr : open.front();
}
