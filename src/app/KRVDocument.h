#pragma once

#include "platform/KeyValueCoding.h"
#include "platform/PrintInfo.h"
#include "platform/UndoManager.h"

#include <memory>

class KRVGeneralManager;

// Posted with the document as object when its print settings changed.
inline const QString KRVPrintInfoDidChangeNotification = QStringLiteral("printInfoDidChange");

// A drawing document: it owns its general manager, the root of its resources,
// and the undo manager through which model changes register their inverses, and
// counts its unsaved changes. It is one of the application's open documents
// (KRVDocumentController) from its making to its destruction.
class KRVDocument : public pf::KeyValueCoding, public std::enable_shared_from_this<KRVDocument> {
    PF_KEY_VALUE_CODING
public:
    KRVDocument();
    ~KRVDocument() override;
    KRVDocument(const KRVDocument&) = delete;
    KRVDocument& operator=(const KRVDocument&) = delete;

    std::shared_ptr<KRVGeneralManager> generalManager() const { return m_generalManager; }
    void setGeneralManager(std::shared_ptr<KRVGeneralManager> generalManager);

    pf::UndoManager* undoManager() const { return m_undoManager.get(); }

    // Done and Redone count one change more, Undone one less, Cleared forgets
    // them all (the document was saved or freshly loaded). The undo manager
    // reports its steps here by itself.
    void updateChangeCount(pf::UndoManager::Change change);
    long changeCount() const { return m_changeCount; }
    bool isDocumentEdited() const { return m_changeCount != 0; }

    const pf::PrintInfo& printInfo() const { return m_printInfo; }
    void setPrintInfo(pf::PrintInfo printInfo) { m_printInfo = std::move(printInfo); }

private:
    std::unique_ptr<pf::UndoManager> m_undoManager;
    std::shared_ptr<KRVGeneralManager> m_generalManager;
    pf::PrintInfo m_printInfo;
    long m_changeCount = 0;
};
