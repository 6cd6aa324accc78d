/*
 * Takes drops of colours, gradients, picture data and files onto the view. Enter and move events
 * ask dragOperationForDraggingInfo whether the drop would be taken; dropEvent asks again and then
 * passes the data to concludeDragOperation. A colour or gradient becomes the fill of the shape
 * under the point, while pictures and SVG files become new shapes that are then selected. New
 * shapes are set up with undo registration paused and only then added to the section's shape
 * store.
 */
#include "view/KRVGraphicView.h"

#include "exchange/svg/import/SVGFileReader.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "view/KRVDroppedData.h"
#include "view/KRVSelectManager.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>

namespace {

void dropTellUser(const QStringList& problems)
{
    // Lets callers pass their list without testing it; several problems share one alert, a line
    // each.
    if (problems.isEmpty())
        return;
    pf::Alert alert;
    alert.messageText = QStringLiteral("Alert");
    alert.informativeText = problems.join(QLatin1Char('\n'));
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal();
}

// A new image of the picture with its lower-left corner at the origin, given the document's
// current attributes and filed in the section (one undoable insertion); none when the section
// cannot take it (no shape store, no current layer).
std::shared_ptr<KRVImage> dropAddImage(const std::shared_ptr<KRVSectionItem>& section,
                                       std::shared_ptr<const KRVPicture> picture, KRVPoint origin)
{
    if (!section || !section->shapeManager() || !picture)
        return nullptr;
    auto image = std::make_shared<KRVImage>();
    {
        // Without the pause the setup steps could register undo actions of their own beside the
        // insertion.
        const pf::UndoRegistrationPause pause(section->undoManager());
        image->setSectionItem(section);
        image->setImage(std::move(picture));
        image->setRectangle(image->makeNaturalRectWithOrigin(origin));
        if (const std::shared_ptr<KRVGeneralManager> general = section->generalManager())
            general->setCurrentAttribute(*image);
        // Follows the rectangle and the attributes, so that the bounds are worked out from their
        // final values.
        image->makeRealBounds();
    }
    // Tested before the insertion, so an image without a layer is dropped and the section stays as
    // it was.
    if (!image->layerItem())
        return nullptr;
    section->shapeManager()->addShape(image);
    return image;
}

// A null result with an empty error means that the file is no picture or the section cannot take
// it; a filled error means that the file could not be opened or read as a picture. The caller
// reports only the second case.
std::shared_ptr<KRVImage> dropImageFromFile(const std::shared_ptr<KRVSectionItem>& section,
                                            const QString& path, KRVPoint origin, QString& error)
{
    if (!KRVDroppedData::isImageFileType(path))
        return nullptr; // not a picture: passed over without a word
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("\"%1\" cannot be opened: %2").arg(path, file.errorString());
        return nullptr;
    }
    QString reason;
    std::shared_ptr<const KRVPicture> picture = KRVPicture::pictureWithData(file.readAll(), reason);
    if (!picture) {
        error = QStringLiteral("\"%1\" cannot be placed: %2").arg(path, reason);
        return nullptr;
    }
    return dropAddImage(section, std::move(picture), origin);
}

} // namespace

Qt::DropAction KRVGraphicView::dragOperationForDraggingInfo(const QMimeData& data,
                                                            NSPoint location) const
{
    switch (KRVDroppedData::kindOf(data)) {
    case KRVDroppedData::Kind::Color:
    case KRVDroppedData::Kind::Gradient: {
        const std::shared_ptr<KRVSectionItem> section = sectionItem();
        if (!section)
            return Qt::IgnoreAction;
        // The point is turned into section coordinates first, because the shapes are looked up
        // there. A colour is welcome only over a shape that can have a fill.
        const std::shared_ptr<KRVShape> shape = section->selectShapeByPoint(
            section->convertPointToInnerFromDisplay(KRVMakePoint(location.x, location.y)), this);
        return shape && shape->canDrawFill() ? Qt::CopyAction : Qt::IgnoreAction;
    }
    case KRVDroppedData::Kind::Files:
    case KRVDroppedData::Kind::ImageData:
        // Accepted anywhere in the view without opening the data; whether it can be read shows
        // only after the drop.
        return Qt::CopyAction;
    case KRVDroppedData::Kind::None:
        break;
    }
    return Qt::IgnoreAction;
}

void KRVGraphicView::concludeDragOperation(const QMimeData& data, NSPoint location)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return;
    const KRVPoint point =
        section->convertPointToInnerFromDisplay(KRVMakePoint(location.x, location.y));
    using Kind = KRVDroppedData::Kind;
    const Kind kind = KRVDroppedData::kindOf(data);
    if (kind == Kind::None)
        return;
    if (kind == Kind::Color || kind == Kind::Gradient) {
        // Looked up again with the same test as during the drag, since the answer given to the
        // drag is not kept.
        const std::shared_ptr<KRVShape> shape = section->selectShapeByPoint(point, this);
        if (!shape || !shape->canDrawFill())
            return;
        if (kind == Kind::Color) {
            const std::optional<pf::Color> color = KRVDroppedData::colorOf(data);
            if (!color)
                return;
            shape->setFillColor(*color);
        } else {
            QString error;
            const std::shared_ptr<KRVGradient> gradient = KRVDroppedData::gradientOf(data, error);
            if (!gradient) {
                dropTellUser({error});
                return;
            }
            shape->setFillColor(gradient);
        }
        // Comes after the new fill is in place, for a colour and a gradient alike.
        shape->didChange();
        return;
    }
    if (kind == Kind::ImageData) {
        makeNewImageFromPasteboard(data, point);
        return;
    }

    // Files stack upwards from the drop point, each one's lower edge on the one before.
    std::vector<std::shared_ptr<KRVShape>> added;
    QStringList problems;
    // With a drop at y = 10 and files 30 and 20 high, the first is placed at 10, the second at 40
    // and a third at 60. A file that fails leaves y unchanged, so no gap remains.
    double y = point.y;
    for (const QString& path : KRVDroppedData::filePathsOf(data)) {
        const KRVPoint at{point.x, y, 0};
        if (KRVDroppedData::isSVGFile(path)) {
            // The SVG method tells the user of its failures itself, so nothing is added to the
            // problems here.
            if (const std::shared_ptr<KRVShape> group = makeNewGroupFromSVGFile(path, at)) {
                added.push_back(group);
                y += group->realBounds().size.height;
            }
            continue;
        }
        QString error;
        if (const std::shared_ptr<KRVImage> image = dropImageFromFile(section, path, at, error)) {
            added.push_back(image);
            y += image->rectangle().size.height;
        } else if (!error.isEmpty()) {
            // Collected so that many unreadable pictures bring up one alert after the loop and do
            // not interrupt it.
            problems.append(error);
        }
    }
    if (added.empty())
        m_selectManager->clearSelectedShapes();
    else
        m_selectManager->replaceSelectedShapes(added);
    // The modal alert comes last, when the placed shapes are already in the section and selected.
    dropTellUser(problems);
}

bool KRVGraphicView::makeNewImageFromPasteboard(const QMimeData& data, KRVPoint origin)
{
    // No picture type in the data is a quiet failure; a picture that is announced but cannot be
    // read is told to the user.
    if (KRVDroppedData::imageTypeOf(data).isEmpty())
        return false;
    QString error;
    std::shared_ptr<const KRVPicture> picture = KRVDroppedData::pictureOf(data, error);
    if (!picture) {
        dropTellUser({QStringLiteral("The dropped picture cannot be placed: %1").arg(error)});
        return false;
    }
    const std::shared_ptr<KRVImage> image = dropAddImage(sectionItem(), std::move(picture), origin);
    if (!image)
        return false;
    // The selection changes only on success, unlike after a file drop.
    m_selectManager->replaceSelectedShapes({image});
    return true;
}

std::shared_ptr<KRVImage> KRVGraphicView::makeNewImageFromContentsOfFile(const QString& path,
                                                                         KRVPoint origin)
{
    QString error;
    // The error text is not passed on: the caller sees only a null result, and the selection is
    // not changed.
    return dropImageFromFile(sectionItem(), path, origin, error);
}

std::shared_ptr<KRVShape> KRVGraphicView::makeNewGroupFromSVGFile(const QString& path,
                                                                  KRVPoint point)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    // These first conditions fail without a message; the later failures each bring up an alert.
    if (!general || !section->shapeManager())
        return nullptr;
    QString error;
    const std::shared_ptr<KRVShape> group =
        SVGFileReader::readGroup(path, *general, error, section);
    if (!group) {
        dropTellUser({QStringLiteral("\"%1\" is not placed. %2").arg(path, error)});
        return nullptr;
    }
    // Null when the reader gives back a shape that is not a group, in which case the test for an
    // empty group does not apply.
    const auto* members = dynamic_cast<const KRVGroup*>(group.get());
    // Both refusals come before the shape is moved or added, so they leave the section without it.
    if (!group->layerItem()) {
        dropTellUser(
            {QStringLiteral("\"%1\" is not placed: there is no current layer.").arg(path)});
        return nullptr;
    }
    if (members && members->children().empty()) {
        dropTellUser({QStringLiteral("\"%1\" is not placed: the SVG file holds nothing to draw.")
                          .arg(path)});
        return nullptr;
    }
    {
        // The lower left corner of the drawing on the drop point, before it joins the sheet.
        const pf::UndoRegistrationPause pause(section->undoManager());
        const KRVRect bounds = group->realBounds();
        // With bounds starting at (5, -3) and a drop at (100, 50), the drawing moves by (95, 53).
        // The bounds are then made again to match.
        group->moveBySize({point.x - bounds.origin.x, point.y - bounds.origin.y});
        group->makeRealBounds();
    }
    section->shapeManager()->addShape(group);
    return group;
}

void KRVGraphicView::dragEnterEvent(QDragEnterEvent* event)
{
    // The window comes forward without taking the focus from the drag's source.
    if (QWidget* top = window())
        top->raise();
    // An enter event is also a move event, so the answer is ready before the mouse moves any
    // further.
    dragMoveEvent(event);
}

void KRVGraphicView::dragMoveEvent(QDragMoveEvent* event)
{
    // The event's position is relative to this widget, so it is mapped to the window first, which
    // is what the conversion expects.
    const NSPoint location = convertPointFromWindow(mapTo(window(), event->position()));
    const Qt::DropAction action = dragOperationForDraggingInfo(*event->mimeData(), location);
    if (action == Qt::CopyAction && (event->possibleActions() & Qt::CopyAction)) {
        // The action is set outright because the source may propose a move, after which it could
        // remove its original; a source that does not allow copying is refused.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KRVGraphicView::dropEvent(QDropEvent* event)
{
    const NSPoint location = convertPointFromWindow(mapTo(window(), event->position()));
    // The shape under the mouse may differ from the one at the last move, so the test is made anew
    // at the drop position.
    if (dragOperationForDraggingInfo(*event->mimeData(), location) != Qt::CopyAction) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    // Answered before the work starts, so a file that cannot be placed does not turn the drop into
    // a refusal.
    event->accept();
    concludeDragOperation(*event->mimeData(), location);
}
