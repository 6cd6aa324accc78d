/*
 * Gives clipboard tests a document ready to copy from and paste into, and an automatic answer to
 * the question a paste may ask. ClipboardDocument shows the sheet "section1" in a host widget; its
 * helpers file shapes, select them and pick out those a paste has added. LayerQuestion must exist
 * before the paste starts, because its timer answers while the paste is still waiting for the
 * palette. The palette and the clipboard are shared by the whole process.
 */
#pragma once

#include "DocumentFileSupport.h"

#include "app/KRVDocument.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVRectangle.h"
#include "ui/panels/KRVRequestLayerAtPastboardPaletteController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace apptest {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// A document started from the new-document template, its sheet "section1" shown in the window,
// with the layers "0" (from the template), "walls" and "notes", "notes" current.
struct ClipboardDocument {
    std::shared_ptr<KRVDocument> document;
    std::shared_ptr<KRVSectionItem> section;
    // Members are destroyed in reverse order, so this host widget goes before the section and the
    // document whose view it shows.
    QWidget tabHost;

    // The constructor delegated to runs to its end first, so the document and its window exist
    // when the layers are added. Index 2 is "notes", after "0" and "walls".
    ClipboardDocument() : ClipboardDocument(openedDocument())
    {
        addLayer(QStringLiteral("walls"));
        addLayer(QStringLiteral("notes"));
        layers().setCurrentLayerItemIndex(2);
    }
    // A document with its window (a drawing read from a file), its sheet "section1" shown
    // as above; its layers as they are.
    explicit ClipboardDocument(std::shared_ptr<KRVDocument> opened) : document(std::move(opened))
    {
        // The drawing must have a window and a sheet of this name; neither result is checked
        // before use.
        section = general()->sectionManager()->sectionItemFromName(QStringLiteral("section1"));
        document->drawWindowController()->setCurrentTabViewItem(section->tabViewItem());
        tabHost.resize(640, 480);
        section->tabViewItem()->setUpViewWithTabView(&tabHost);
    }

    std::shared_ptr<KRVGeneralManager> general() const { return document->generalManager(); }
    KRVLayerManager& layers() const { return *general()->layerManager(); }
    std::shared_ptr<KRVLayerItem> layer(const QString& name) const
    {
        return layers().layerItemFromName(name);
    }
    void addLayer(const QString& name)
    {
        layers().addLayerItem(KRVLayerItem::makeWithName(name, general()->layerManager()));
    }
    pf::UndoManager& undo() const { return *document->undoManager(); }
    KRVSelectManager& selection() const
    {
        return *section->tabViewItem()->graphicView()->selectManager();
    }
    // Without a selection the optional is empty; callers then get an empty list.
    ShapeList selected() const { return selection().selectedShapes().value_or(ShapeList()); }

    // A rectangle on the layer, filed without undo.
    std::shared_ptr<KRVRectangle> addRectangle(KRVRect rect, const QString& layerName,
                                               const pf::Color& stroke = pf::Color::blackColor())
    {
        auto shape = std::make_shared<KRVRectangle>();
        // The pause lasts until the method returns, so filing the shape is covered as well and a
        // test's undo stack holds only its own steps.
        const pf::UndoRegistrationPause pause(&undo());
        shape->setSectionItem(section);
        shape->setLayerItem(layer(layerName));
        shape->setRectangle(rect);
        shape->setStrokeColor(stroke);
        // Bounds are made once rectangle and stroke are set, and before the sheet receives the
        // shape.
        shape->makeRealBounds();
        section->addShapes({shape});
        return shape;
    }
    std::shared_ptr<KRVImage> addImage(const QByteArray& data)
    {
        auto image = std::make_shared<KRVImage>();
        const pf::UndoRegistrationPause pause(&undo());
        image->setSectionItem(section);
        image->setLayerItem(layer(QStringLiteral("0")));
        QString error;
        // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void.
        // After a failure the image is still filed and returned.
        EXPECT_TRUE(image->setImageData(data, error)) << error.toStdString();
        image->setRectangle({{10, 10, 0}, {20, 10}});
        image->makeRealBounds();
        section->addShapes({image});
        return image;
    }
    void select(const ShapeList& shapes) { selection().replaceSelectedShapes(shapes); }
    // Needs the list of shapes taken before the paste. Shapes are compared by pointer, so a copy
    // equal to its original still counts as added, and the sheet's order is kept.
    ShapeList pastedShapes(const ShapeList& before) const
    {
        ShapeList added;
        for (const auto& shape : section->shapes())
            if (std::find(before.begin(), before.end(), shape) == before.end())
                added.push_back(shape);
        return added;
    }
};

// Answers the question where pasted shapes go with the row, and counts how often it was asked.
struct LayerQuestion {
    long row;
    int asked = 0;
    QTimer timer;

    explicit LayerQuestion(long answer) : row(answer)
    {
        // An interval of 0 fires on each pass of the event loop, including the nested one of a
        // modal palette. That is how the question gets answered while the paste call is blocked.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto& palette = KRVRequestLayerAtPastboardPaletteController::
                sharedRequestLayerAtPastboardPaletteController();
            if (!palette.window().isVisible())
                return;
            ++asked;
            // The row is checked before OK is clicked, since the click ends the question with
            // whatever row is checked then.
            palette.matrix().button(int(row))->setChecked(true);
            palette.okButton().click();
        });
        timer.start();
    }
};

// What the clipboard holds now.
inline const QMimeData& clipboard()
{
    // The data belongs to the clipboard. The reference may become invalid as soon as the contents
    // change, so fetch it anew after each copy.
    return *QGuiApplication::clipboard()->mimeData();
}

} // namespace apptest
