#pragma once

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/UndoManager.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"

#include <QCoreApplication>

#include <memory>

// A document kept by the document controller, its window built but not shown.
struct WindowedDocument {
    std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();

    WindowedDocument() { controller().window(); }
    ~WindowedDocument()
    {
        if (document->drawWindowController())
            document->close();
        QCoreApplication::processEvents();
    }
    WindowedDocument(const WindowedDocument&) = delete;
    WindowedDocument& operator=(const WindowedDocument&) = delete;

    KRVDrawWindowController& controller() { return *document->drawWindowController(); }
    KRVDrawWindow& window() { return *controller().window(); }
    KRVSectionTabView& tabs() { return controller().sectionTabView(); }
    // One unsaved change.
    void edit() { document->updateChangeCount(pf::UndoManager::Change::Done); }
};
