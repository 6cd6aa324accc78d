#pragma once

#include "app/KRVDocument.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"

#include <memory>

// A document with a general manager, a section manager and one new section in it. No event
// loop runs in the tests: close an undo step with undo().endEventGroup().
struct SectionDocument {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    std::shared_ptr<KRVSectionManager> sections = std::make_shared<KRVSectionManager>();
    std::shared_ptr<KRVSectionItem> section;

    SectionDocument()
    {
        document->setGeneralManager(general);
        general->setDocument(document);
        sections->setGeneral(general);
        general->setManager(sections);
        section = KRVSectionItem::makeWithSectionManager(sections);
        sections->addSectionItem(section);
    }

    pf::UndoManager& undo() { return *document->undoManager(); }
};
