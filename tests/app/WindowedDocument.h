#pragma once

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"

#include <QColor>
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

// A rectangle filled and stroked in the colour, on the current layer of the section, which
// must belong to a document; the rect in the section's millimetres.
inline void addFilledRectangle(const std::shared_ptr<KRVSectionItem>& section, KRVRect r,
                               QColor colour)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setRectangle(r);
    const pf::Color paint(colour.redF(), colour.greenF(), colour.blueF());
    shape->setFillColor(paint);
    shape->setStrokeColor(paint);
    shape->setSectionItem(section);
    shape->setLayerItem(section->generalManager()->layerManager()->currentLayerItem());
    shape->makeRealBounds();
    section->addShapes({shape});
}
