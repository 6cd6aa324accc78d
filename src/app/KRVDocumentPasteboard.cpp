/*
 * Cuts, copies and pastes shapes through the system clipboard. Copying writes the selection as the
 * drawing's own records and, where they can be made, as TIFF and PDF, then registers this drawing
 * with the application delegate as the source. Pasting prefers the records to a picture and uses
 * the registered source to decide whether to ask about layers and to copy layers this drawing
 * lacks. Shapes are prepared with undo registration paused, and only then does pasteboardAddShapes
 * put them into the section as one undo step and select them.
 */
#include "app/KRVDocument.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/modify/KRVConvertShapesToImageCommand.h"
#include "commands/modify/KRVDeleteCommand.h"
#include "platform/Alert.h"
#include "platform/Clipboard.h"
#include "platform/ImageIO.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "platform/StringTable.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVShapeRecord.h"
#include "ui/panels/KRVRequestLayerAtPastboardPaletteController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVPDFDataView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QMimeData>
#include <QSet>
#include <QtDebug>

#include <cmath>
#include <functional>

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// Part of the clipboard format: pasteboardDataForShapes writes the records under this key and
// readShapeFromPastboard looks for them there.
const QString shapesPboardListKey = QStringLiteral("Shape");
const QString pasteboardTiffType = QStringLiteral("image/tiff");
// Accepted when pasting but not written when copying; PDF is the reverse.
const QString pasteboardPngType = QStringLiteral("image/png");
const QString pasteboardPdfType = QStringLiteral("application/pdf");

KRVDrawingView* pasteboardCurrentView(const KRVDrawWindowController* controller)
{
    return controller ? controller->currentView() : nullptr;
}

// In drawing order: pasted in the order of the list, the copies stack as the shapes do, and
// the pictures show them so.
ShapeList pasteboardSelectedShapes(const KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    return selection ? selection->selectedShapesInDrawingOrder() : ShapeList();
}

// Adds the shapes to the section's store in one undo step and makes them the selection of the
// section's view.
void pasteboardAddShapes(const ShapeList& shapes, KRVTabViewItem& tab, pf::UndoManager* undo)
{
    const std::shared_ptr<KRVSectionItem> section = tab.sectionItem();
    // An empty list opens no undo group, so it leaves no empty step behind; the selection is still
    // replaced below.
    if (!shapes.empty() && section && section->shapeManager()) {
        const pf::UndoGroup step(undo);
        for (const std::shared_ptr<KRVShape>& shape : shapes)
            section->shapeManager()->addShape(shape);
    }
    if (KRVDrawingView* view = tab.graphicView())
        if (KRVSelectManager* selection = view->selectManager())
            selection->replaceSelectedShapes(shapes);
}

} // namespace

void KRVDocument::copy()
{
    writeShapeToPastboard();
}

// The copy comes first because it reads the selection that the removal takes away.
void KRVDocument::cut()
{
    copy();
    if (KRVDrawingView* view = pasteboardCurrentView(m_drawWindowController.get()))
        KRVDeleteCommand::removeSelectedShapesAtView(
            *view, m_undoManager.get(),
            pf::StringTable::localizedString(QStringLiteral("Cut"), QStringLiteral("UndoStrings")));
}

// Beeps when nothing usable was found. Closing the layer question without OK counts as handled and
// stays silent.
void KRVDocument::paste()
{
    const QMimeData* data = pf::clipboardData();
    if (!data || !readShapeFromPastboard(*data))
        pf::beep();
}

// The records are written even for an empty selection, whereas an empty TIFF or PDF is left off,
// so that other programs are not offered a format with no data.
void KRVDocument::writeShapeToPastboard()
{
    auto* data = new QMimeData;
    data->setData(KRVShapesPboardType, pasteboardDataForShapes());
    if (const QByteArray tiff = paseteboardDataForTIFF(); !tiff.isEmpty())
        data->setData(pasteboardTiffType, tiff);
    if (const QByteArray pdf = pasteboardDataForPDF(); !pdf.isEmpty())
        data->setData(pasteboardPdfType, pdf);
    pf::setOwnClipboardData(data);
    // A paste compares its own manager with this one: the same manager means the same drawing and
    // no question about layers. A different one supplies the layers that the records name.
    KRVAppDelegate::sharedAppDelegate().setImportGeneral(m_generalManager);
}

// Without a manager the result is still a valid property list, holding an empty list of shapes.
QByteArray KRVDocument::pasteboardDataForShapes()
{
    const ShapeList shapes =
        pasteboardSelectedShapes(pasteboardCurrentView(m_drawWindowController.get()));
    QVariantList records;
    if (m_generalManager) {
        // The records name their colours by index into the list rebuilt here.
        const QVariantMap used = m_generalManager->usedColorToDictionaryFromShapes(shapes);
        // Has to come before the records are made below, since their colour indexes refer to the
        // list as it stands after this.
        if (const std::shared_ptr<KRVColorManager> colors = m_generalManager->colorManager())
            colors->insertColorToUserColorsFromIndexSet(
                used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
        records = KRVArrayOfArchiveShapes(shapes, *m_generalManager);
    }
    QVariantMap root;
    root.insert(shapesPboardListKey, QVariant(records));
    QString error;
    const QByteArray data =
        pf::PropertyList::write(QVariant(root), pf::PropertyListFormat::Binary, error);
    if (!error.isEmpty())
        qWarning("The copied shapes could not be written: %s", qPrintable(error));
    return data;
}

QByteArray KRVDocument::paseteboardDataForTIFF()
{
    KRVDrawingView* view = pasteboardCurrentView(m_drawWindowController.get());
    const ShapeList shapes = pasteboardSelectedShapes(view);
    if (shapes.empty())
        return {};
    QString error;
    // An image alone gives its own picture rather than a rendering of the shape: its TIFF data
    // as it is, or its pixels as TIFF (a PDF picture's page rendered, since whoever reads TIFF
    // wants pixels).
    if (shapes.size() == 1 && shapes.front() &&
        shapes.front()->classNameForCoder() == KRVImage::className()) {
        // The cast rests on the class name compared above. An image that holds no picture falls
        // through and is rendered like other shapes.
        const auto& image = static_cast<const KRVImage&>(*shapes.front());
        if (const std::shared_ptr<const KRVPicture>& picture = image.image()) {
            if (picture->formatName() == QStringLiteral("TIFF"))
                return picture->data();
            return pf::tiffData(picture->image(), error);
        }
    }
    const std::shared_ptr<KRVCommand> command =
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(
            QStringLiteral("convertShapesToImage"));
    // The cast also covers a command that was not found: a null pointer stays null, and the copy
    // goes without TIFF.
    const auto* renderer = dynamic_cast<const KRVConvertShapesToImageCommand*>(command.get());
    if (!renderer)
        return {};
    const QImage bitmap = renderer->bitmapImageRepFromShapes(shapes, 1, view);
    return bitmap.isNull() ? QByteArray() : pf::tiffData(bitmap, error);
}

// The section's scale goes along, so that the PDF comes out at the size the shapes have on paper.
QByteArray KRVDocument::pasteboardDataForPDF()
{
    KRVDrawingView* view = pasteboardCurrentView(m_drawWindowController.get());
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!section)
        return {};
    return pastboardDataTypePDFFromShapes(pasteboardSelectedShapes(view), section->scaleFactor());
}

QByteArray KRVDocument::pastboardDataTypePDFFromShapes(const ShapeList& shapes, double scale)
{
    return pastboardDataType(QStringLiteral("PDF"), shapes, scale);
}

// Gives empty bytes for a type other than PDF, for no shapes and for a scale that yields no usable
// factor; the caller then leaves the PDF off the clipboard.
QByteArray KRVDocument::pastboardDataType(const QString& type, const ShapeList& shapes,
                                          double scale)
{
    if (type != QStringLiteral("PDF") || shapes.empty())
        return {};
    const KRVRect bounds =
        m_generalManager ? KRVGeneralManager::realBoundsForShapes(shapes) : KRVRect();
    // Turns drawing millimetres into points on paper. With a scale of 100 and about 0.3528 mm to
    // the point, the factor is about 0.02835, so a 10000 mm line becomes 283.5 points, which is
    // 100 mm on paper.
    const double pointsPerMm = 1.0 / (scale * KRVMillimetresPerPoint);
    // A zero scale gives infinity and a negative one a negative factor. Both stop here, as does
    // NaN, before they can reach the page size.
    if (!std::isfinite(pointsPerMm) || !(pointsPerMm > 0))
        return {};
    pf::AffineTransform transform;
    transform.scaleBy(pointsPerMm);
    // The offset is in drawing millimetres, the unit of the bounds, and not in points. It brings
    // the corner of the bounds to the page's origin, so the page needs only the size of the
    // bounds.
    transform.translateXBy(-bounds.origin.x, -bounds.origin.y);
    const QSizeF page = transform.transformSize(QSizeF(bounds.size.width, bounds.size.height));
    KRVPDFDataView view({{0, 0}, {page.width(), page.height()}});
    view.setShapes(shapes);
    view.setTransform(transform);
    QString error;
    const QByteArray pdf = view.dataOfType(QStringLiteral("PDF"), error);
    if (pdf.isEmpty())
        qWarning("The copied shapes make no PDF: %s", qPrintable(error));
    return pdf;
}

// False means that nothing could be pasted and makes paste() beep; true means the request was
// dealt with, even if no shape was added.
bool KRVDocument::readShapeFromPastboard(const QMimeData& pasteboard)
{
    const bool hasShapes = pasteboard.hasFormat(KRVShapesPboardType);
    // TIFF is taken before PNG when both are offered. An empty name stands for no picture.
    const QString imageType = pasteboard.hasFormat(pasteboardTiffType)  ? pasteboardTiffType
                              : pasteboard.hasFormat(pasteboardPngType) ? pasteboardPngType
                                                                        : QString();
    if (!hasShapes && imageType.isEmpty())
        return false;
    const std::shared_ptr<KRVTabViewItem> tab =
        m_drawWindowController ? m_drawWindowController->currentTabViewItem() : nullptr;
    const std::shared_ptr<KRVSectionItem> section = tab ? tab->sectionItem() : nullptr;
    const std::shared_ptr<KRVLayerManager> layers =
        m_generalManager ? m_generalManager->layerManager() : nullptr;
    if (!section || !layers)
        return false;
    // May be null. That matters to a picture and to shapes going onto the current layer, but not
    // to shapes that go onto layers of their own, so it is tested where it is used.
    const std::shared_ptr<KRVLayerItem> currentLayer = layers->currentLayerItem();

    // A copy made here usually carries a TIFF beside the records, so the picture is used only when
    // there are no records; otherwise shapes would come back as an image.
    if (!hasShapes) {
        QString error;
        const std::shared_ptr<const KRVPicture> picture =
            KRVPicture::pictureWithData(pasteboard.data(imageType), error);
        if (!picture || !currentLayer) {
            qWarning("The picture on the clipboard is not pasted: %s", qPrintable(error));
            return false;
        }
        auto image = std::make_shared<KRVImage>();
        {
            // Setting up a shape that is not yet in the drawing must not leave undo steps. The
            // pause ends with this block, because the adding after it has to be recorded.
            const pf::UndoRegistrationPause pause(m_undoManager.get());
            image->setSectionItem(section);
            image->setLayerItem(currentLayer);
            image->setImage(picture);
            // Points as paper millimetres, as a picture dropped on the sheet is sized.
            image->setRectangle({{0, 0, 0},
                                 {picture->size().width() * KRVMillimetresPerPoint,
                                  picture->size().height() * KRVMillimetresPerPoint}});
            // Comes after the section, layer, picture and rectangle have been set, so the bounds
            // are made for the finished image.
            image->makeRealBounds();
        }
        pasteboardAddShapes({image}, *tab, m_undoManager.get());
        return true;
    }

    // The clipboard is shared with other programs: data that is no list of records is refused
    // before anything is asked or changed.
    QString error;
    const QVariant root = pf::PropertyList::read(pasteboard.data(KRVShapesPboardType), error);
    const QVariant list = pf::plistDictionary(root).value(shapesPboardListKey);
    // The list was looked up before the root's kind was known; this test catches a root that is no
    // dictionary as well as a missing or mistyped list.
    if (!error.isEmpty() || pf::plistValueKind(root) != pf::PlistValueKind::Dictionary ||
        pf::plistValueKind(list) != pf::PlistValueKind::Array) {
        qWarning("The shapes on the clipboard cannot be read: %s",
                 qPrintable(error.isEmpty() ? QStringLiteral("no list of shapes") : error));
        return false;
    }
    const QVariantList records = pf::plistArray(list);

    const std::shared_ptr<KRVGeneralManager> import =
        KRVAppDelegate::sharedAppDelegate().importGeneral();
    // Stays as it is for a paste within the same drawing, whose shapes go onto the current layer
    // without a question.
    long choice = KRVRequestLayerAtPastboardPaletteController::currentLayerRow;
    // Also true when no source is registered, as after a document has been read: the question is
    // then asked, but there are no source layers to copy from.
    if (import != m_generalManager) {
        choice = KRVRequestLayerAtPastboardPaletteController::
                     sharedRequestLayerAtPastboardPaletteController()
                         .runModal();
        // The window closed without OK: the user pastes nothing.
        if (choice < 0)
            return true;
    }

    QStringList skipped;
    ShapeList shapes = KRVUnArchiveShapesFromArray(records, section, skipped, error);
    for (const QString& note : std::as_const(skipped))
        qWarning("A shape on the clipboard is not pasted: %s", qPrintable(note));
    // Unreadable records are skipped as long as one is left: of three records with one bad, two
    // are pasted, while three bad ones refuse the paste. A list that was empty from the start is
    // no failure.
    if (!error.isEmpty() || (shapes.empty() && !records.isEmpty())) {
        qWarning("The shapes on the clipboard are not pasted: %s",
                 qPrintable(error.isEmpty() ? QStringLiteral("no record could be read") : error));
        return false;
    }

    const std::shared_ptr<KRVLayerManager> importLayers = import ? import->layerManager() : nullptr;
    // The layer of this drawing of the name, made as the copied drawing has it when this one
    // has none of the name.
    const auto ownLayer = [&](const QString& name) {
        // A layer already here wins over one of the same name in the copied drawing, whose
        // settings are then ignored. Null comes back when neither drawing has the name. The calls
        // run under the undo pause below, so a layer added here is not part of the paste's undo
        // step.
        std::shared_ptr<KRVLayerItem> layer = layers->layerItemFromName(name);
        const std::shared_ptr<KRVLayerItem> original =
            layer || !importLayers ? nullptr : importLayers->layerItemFromName(name);
        if (original) {
            layer = original->copyWithGeneral(m_generalManager);
            if (layer)
                layers->addLayerItem(layer);
        }
        return layer;
    };
    // The members of groups name their own layers, which they go back to when ungrouped.
    QSet<QString> named;
    // A std::function because the lambda calls itself, for groups inside groups. It adds only the
    // names of members; the caller adds that of the outermost shape.
    const std::function<void(const KRVShape&)> nameMembersLayers = [&](const KRVShape& shape) {
        if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
            for (const std::shared_ptr<KRVShape>& member : group->children()) {
                if (!member)
                    continue;
                if (!member->layerName().isEmpty())
                    named.insert(member->layerName());
                nameMembersLayers(*member);
            }
        }
    };
    // A negative choice has already returned, so any other row than the current layer's means that
    // shapes keep the layers they name.
    const bool ownLayers = choice != KRVRequestLayerAtPastboardPaletteController::currentLayerRow;
    ShapeList pasted;
    pasted.reserve(shapes.size());
    {
        // Covers both the layers added and the changes to the shapes, and ends before the shapes
        // are added to the section.
        const pf::UndoRegistrationPause pause(m_undoManager.get());
        if (ownLayers) {
            // Only the members of shapes that find their layer are pasted.
            for (const std::shared_ptr<KRVShape>& shape : shapes) {
                // A shape whose layer is in neither drawing adds no names, since it will be left
                // out below and its members' layers would be copied for nothing.
                const QString name = shape->layerName();
                if (layers->layerItemFromName(name) ||
                    (importLayers && importLayers->layerItemFromName(name))) {
                    named.insert(name);
                    nameMembersLayers(*shape);
                }
            }
            // The layers this drawing lacks come after its own in the copied drawing's order,
            // so that they stack as they did there, whatever order the shapes come in.
            if (importLayers) {
                // With A here, C, A, B in the copied drawing and B, C named by the shapes, C is
                // added first and then B. Named layers that are already here are found by ownLayer
                // and not added again.
                for (const std::shared_ptr<KRVLayerItem>& layer : importLayers->items())
                    if (layer && named.contains(layer->layerName()))
                        ownLayer(layer->layerName());
            }
        }
        // The missing layers exist by now, so a lookup by name is enough. It has to read the
        // shape's layer name before that name is cleared below.
        for (const std::shared_ptr<KRVShape>& shape : shapes) {
            const std::shared_ptr<KRVLayerItem> layer =
                ownLayers ? layers->layerItemFromName(shape->layerName()) : currentLayer;
            // A shape with no layer to go on is left out.
            if (!layer)
                continue;
            shape->setLayerItem(layer);
            // The name read from the record would outlive the layer given here.
            shape->setLayerName(QString());
            // Made once the shape has its final layer, and before it joins the section's store.
            shape->makeRealBounds();
            pasted.push_back(shape);
        }
    }
    // The pause is over, so this is the one undo step of the paste. The list may be empty if no
    // shape found a layer, and the paste still counts as handled.
    pasteboardAddShapes(pasted, *tab, m_undoManager.get());
    return true;
}
