#pragma once

#include "WindowedDocument.h"

#include "app/KRVAppDelegate.h"
#include "platform/EventPump.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "view/KRVGraphicView.h"
#include "view/KRVTabViewItem.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A new drawing made the current one, its window shown on its sheet "section1", for tests
// that use the application's own tools in it as the user does; the select tool is chosen
// again and nothing is left queued when it ends.
struct ShownDrawing : WindowedDocument {
    std::shared_ptr<KRVSectionItem> section =
        document->generalManager()->sectionManager()->sectionItemFromName(
            QStringLiteral("section1"));

    ShownDrawing()
    {
        KRVDocumentController::sharedDocumentController().setCurrentDocument(document);
        controller().setCurrentTabViewItem(section->tabViewItem());
        window().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }
    ~ShownDrawing()
    {
        pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
        KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(
            QStringLiteral("select"));
        KRVDocumentController::sharedDocumentController().setCurrentDocument({});
    }

    KRVGraphicView& view()
    {
        return dynamic_cast<KRVGraphicView&>(*section->tabViewItem()->graphicView());
    }
};
