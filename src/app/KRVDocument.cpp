#include "app/KRVDocument.h"

#include "app/KRVDocumentController.h"
#include "resources/KRVGeneralManager.h"

KRVDocument::KRVDocument() : m_undoManager(std::make_unique<pf::UndoManager>())
{
    QObject::connect(m_undoManager.get(), &pf::UndoManager::changeRecorded,
                     [this](pf::UndoManager::Change change) { updateChangeCount(change); });
    KRVDocumentController::sharedDocumentController().addDocument(this);
}

KRVDocument::~KRVDocument()
{
    KRVDocumentController::sharedDocumentController().removeDocument(this);
}

void KRVDocument::setGeneralManager(std::shared_ptr<KRVGeneralManager> generalManager)
{
    m_generalManager = std::move(generalManager);
}

void KRVDocument::updateChangeCount(pf::UndoManager::Change change)
{
    switch (change) {
    case pf::UndoManager::Change::Done:
    case pf::UndoManager::Change::Redone:
        ++m_changeCount;
        break;
    case pf::UndoManager::Change::Undone:
        --m_changeCount;
        break;
    case pf::UndoManager::Change::Cleared:
        m_changeCount = 0;
        break;
    }
}

const pf::PropertyTable& KRVDocument::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVDocument>(KeyValueCoding::staticPropertyTable());
    return table;
}
