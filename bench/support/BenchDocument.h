/*
 * Brings up a document, its window controller and one section's tab view, in that order, so that a
 * benchmark gets a view to work on; the QWidget member needs a QApplication to exist first.
 */
#pragma once

#include "app/KRVDocument.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QWidget>

#include <memory>

namespace benchsupport {

// A document from the new-document template with its sheet shown.
struct BenchDocument {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVSectionItem> section;
    // Declared last, so destroyed first, with any widgets still parented to it, while document and
    // section are still held.
    QWidget tabHost;

    BenchDocument()
    {
        // The controllers are made first because the steps below dereference
        // drawWindowController().
        document->makeWindowControllers();
        QString error;
        document->windowControllerDidLoadNib(*document->drawWindowController(), error);
        section = document->generalManager()->sectionManager()->sectionItemFromName(
            QStringLiteral("section1"));
        document->drawWindowController()->setCurrentTabViewItem(section->tabViewItem());
        tabHost.resize(640, 480);
        section->tabViewItem()->setUpViewWithTabView(&tabHost);
    }
    // Follows the tab to its graphic view on each call; the caller borrows the reference and
    // doesn't own it.
    KRVSelectManager& selection() const
    {
        return *section->tabViewItem()->graphicView()->selectManager();
    }
};

} // namespace benchsupport
