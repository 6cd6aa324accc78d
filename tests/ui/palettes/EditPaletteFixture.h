#pragma once

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "curves/KRVVertexes.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/palettes/KRVEditPaletteController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSelectManager.h"

#include <QCheckBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// An untitled document with its window, shapes put on its current sheet, and the edit palette
// runs played by a script in place of the user.
struct EditPaletteFixture : ::testing::Test {
    using ShapeList = std::vector<std::shared_ptr<KRVShape>>;
    using Script = std::function<void(KRVEditPaletteController&)>;

    std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    KRVGraphicView* view = nullptr;
    std::shared_ptr<KRVSectionItem> section;
    Script script;
    int runs = 0;
    KRVEditPaletteController::ModalRunnerScope runner{[this](KRVEditPaletteController& palette) {
        ++runs;
        if (script)
            script(palette);
    }};

    EditPaletteFixture()
    {
        document->drawWindowController()->window();
        view = dynamic_cast<KRVGraphicView*>(document->drawWindowController()->currentView());
        section = view->sectionItem();
    }
    ~EditPaletteFixture() override
    {
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        document->close();
        QCoreApplication::processEvents();
    }

    pf::UndoManager& undo() { return *document->undoManager(); }

    // Puts the shapes on the sheet and selects them, with nothing to undo.
    void place(const ShapeList& shapes)
    {
        for (const auto& shape : shapes) {
            shape->setSectionItem(section);
            shape->setLayerItem(section->generalManager()->layerManager()->currentLayerItem());
            shape->makeRealBounds();
        }
        section->addShapes(shapes);
        view->selectManager()->clearSelectedShapes();
        view->selectManager()->replaceSelectedShapes(shapes);
        undo().endEventGroup();
        undo().removeAllActions();
    }

    static std::shared_ptr<KRVRectangle> rectangle(const KRVRect& rect, double angle = 0)
    {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle(rect);
        shape->setRotationAngle(angle);
        return shape;
    }
    static std::shared_ptr<KRVPolygon> polyline(const std::vector<KRVPoint>& points)
    {
        auto vertexes = std::make_shared<KRVVertexes>();
        vertexes->vertexes() = points;
        vertexes->setIsPathClosed(false);
        auto polygon = std::make_shared<KRVPolygon>();
        polygon->setOutLine(vertexes);
        return polygon;
    }

    // Opens the palette of the selection as a double click does (one shape: single mode,
    // several: plural mode), runs the script as the user, and closes the event.
    void edit(const Script& user)
    {
        script = user;
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        event.clickCount = 2;
        view->startEditingWithEvent(event);
        undo().endEventGroup();
        script = nullptr;
    }

    // Types the text into the key's field and confirms it, as Return does.
    static bool type(KRVEditPaletteController& palette, const QString& key, const QString& text)
    {
        KRVRealTextField* field = palette.fieldForKey(key);
        if (!field)
            return false;
        field->setText(text);
        return field->textShouldEndEditing();
    }
    static void tick(KRVEditPaletteController& palette, const QString& key)
    {
        palette.tickBoxForKey(key)->setChecked(true);
    }
};
