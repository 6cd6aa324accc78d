#pragma once

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/Alert.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "ui/panels/KRVLayerPanelController.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Answers every alert with the button titled so (the first when none is), and notes the
// alerts' message and informative texts.
struct LayerPanelAlerts {
    QStringList messages;
    QStringList informativeTexts;
    QString answer;
    pf::AlertPresenterScope scope{[this](const pf::Alert& alert) {
        messages.append(alert.messageText);
        informativeTexts.append(alert.informativeText);
        const qsizetype index = alert.buttons.indexOf(answer);
        return pf::Alert::FirstButtonReturn + int(std::max<qsizetype>(0, index));
    }};
};

// An untitled document with its window built (not shown) and the layers named, row 0 first,
// all visible, editable and snapping, layer 0 current; a layer panel of its own shows them.
// The document starts without unsaved changes.
struct LayerPanelFixture : ::testing::Test {
    std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    KRVLayerPanelController panel;

    LayerPanelFixture() { document->drawWindowController()->window(); }
    ~LayerPanelFixture() override
    {
        panel.setDocument(nullptr);
        if (document->drawWindowController()) {
            document->updateChangeCount(pf::UndoManager::Change::Cleared);
            document->close();
        }
        QCoreApplication::processEvents();
    }

    KRVLayerManager& manager() { return *document->generalManager()->layerManager(); }

    void setLayers(const QStringList& names)
    {
        KRVLayerManager& layers = manager();
        layers.items().clear();
        const auto shared = document->generalManager()->layerManager();
        for (const QString& name : names)
            layers.items().push_back(KRVLayerItem::makeWithName(name, shared));
        layers.setCurrentLayerItemIndex(0);
        panel.window();
        panel.setDocument(document);
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
    }

    QStringList layerNames()
    {
        QStringList names;
        for (const auto& layer : manager().items())
            names.append(layer->layerName());
        return names;
    }

    KRVLayerItem& layer(int row) { return *manager().items().at(std::size_t(row)); }

    // A rectangle drawn on the layer of the row, on the document's current sheet, as a tool
    // adds it: one undo step.
    std::shared_ptr<KRVShape> draw(int row)
    {
        const auto section = document->drawWindowController()->currentView()->sectionItem();
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle({{0, 0, 0}, {5, 5}});
        shape->setSectionItem(section);
        shape->setLayerItem(manager().items().at(std::size_t(row)));
        shape->makeRealBounds();
        section->shapeManager()->addShape(shape);
        document->undoManager()->endEventGroup();
        return shape;
    }

    // Closing the window with the save question answered "Cancel": whether it was asked.
    bool closeAsksToSave()
    {
        LayerPanelAlerts alerts;
        alerts.answer = QStringLiteral("Cancel");
        const bool closed = document->drawWindowController()->window()->close();
        return !closed && alerts.messages.size() == 1;
    }
};
