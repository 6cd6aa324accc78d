/*
 * Drives copy, cut and paste between drawing documents through the real clipboard and checks what
 * arrives in the drawing, in its resources and on the undo stack. The usual path is to fill a
 * ClipboardDocument, select shapes, copy them, note the receiving section's shapes, paste, and
 * take as pasted what was not there before. The clipboard, the beep hook and the application
 * delegate are shared by the whole process, so a test that reads the clipboard fills it first, and
 * whatever is hooked or set is put back. A LayerQuestion has to stand before a paste from another
 * document, because it supplies the answer while the paste runs.
 */
#include "ClipboardDocument.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "platform/Alert.h"
#include "platform/Clipboard.h"
#include "platform/ImageIO.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVRectangle.h"
#include "support/TestSupport.h"
#include "ui/panels/KRVRequestLayerAtPastboardPaletteController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using apptest::clipboard;
using apptest::ClipboardDocument;
using apptest::LayerQuestion;
using apptest::ShapeList;

const pf::Color pasteboardBlue(0.3, 0.6, 0.9);

// Counts beeps for as long as it lives and then puts the earlier hook back. The hook holds the
// address of this object, so keep it a plain local and do not copy or move it. The counter is
// declared before the hook is installed, so it is already zero when the first beep can come.
struct BeepCount {
    int beeps = 0;
    pf::BeepHook previous = pf::setBeepHook([this] { ++beeps; });
    ~BeepCount() { pf::setBeepHook(previous); }
};

// Gives the same small raster as PNG or TIFF bytes, so that a difference in pasted size can only
// come from how the format is read. Any format name other than "png" gives TIFF.
QByteArray pictureData(const QByteArray& format)
{
    QImage raster(72, 36, QImage::Format_ARGB32);
    raster.fill(Qt::darkCyan);
    // 72 pixels an inch: 72 × 36 points.
    raster.setDotsPerMeterX(2835);
    // The resolution is a whole number of dots per metre: 72 / 0.0254 is 2834.6, rounded to 2835.
    // The picture is therefore 72 / 2835 m = 25.397 mm wide rather than exactly 25.4, which the
    // size checks have to allow for.
    raster.setDotsPerMeterY(2835);
    QString error;
    return format == "png" ? pf::pngData(raster, error) : pf::tiffData(raster, error);
}

// Replaces the whole clipboard with one entry of one type, so a paste finds no other format to
// fall back on.
void putOnClipboard(const QString& type, const QByteArray& data)
{
    // Not deleted here: the clipboard takes ownership of the object in setMimeData.
    auto* mime = new QMimeData;
    mime->setData(type, data);
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Within one document the paste does not ask for a layer and keeps no source layer: shapes from
// "walls" and "0" both end on "notes", the current one, at exactly the coordinates they were
// copied from.
TEST(Pasteboard, PasteInTheSameDocumentLandsOnTheOriginalsOnTheCurrentLayer)
{
    ClipboardDocument a;
    const auto wall =
        a.addRectangle({{10, 20, 0}, {30, 40}}, QStringLiteral("walls"), pasteboardBlue);
    const auto base = a.addRectangle({{-5, 0, 0}, {8, 8}}, QStringLiteral("0"));
    a.select({wall, base});
    a.document->copy();
    // Taken after the copy and before the paste, so that the difference from it is the pasted
    // shapes alone.
    const ShapeList before = a.section->shapes();

    // The answer held ready is the shapes' own layers, not the current one. If the paste did ask,
    // the layer check below would fail along with the count.
    LayerQuestion question(KRVRequestLayerAtPastboardPaletteController::ownLayersRow);
    ASSERT_TRUE(a.document->readShapeFromPastboard(clipboard()));
    EXPECT_EQ(question.asked, 0) << "no question within one document";
    const ShapeList pasted = a.pastedShapes(before);
    ASSERT_EQ(pasted.size(), 2u);
    for (const auto& shape : pasted)
        EXPECT_EQ(shape->layerItem(), a.layer(QStringLiteral("notes")));
    // Relies on the pasted selection keeping the order of the copied one, in which the wall came
    // first.
    const auto* pastedWall = dynamic_cast<KRVRectangle*>(a.selected().at(0).get());
    ASSERT_TRUE(pastedWall);
    EXPECT_EQ(pastedWall->rectangle(), wall->rectangle());
    EXPECT_EQ(pastedWall->strokeColor(), pasteboardBlue);
    EXPECT_EQ(a.selected(), pasted);

    a.undo().undo();
    EXPECT_EQ(a.section->shapes().size(), before.size()) << "one undo takes the paste back";
}

// Regression: cut used to leave the shapes in the drawing.
TEST(Pasteboard, CutTakesTheSelectionOutInOneUndoStep)
{
    ClipboardDocument a;
    const auto first = a.addRectangle({{0, 0, 0}, {10, 10}}, QStringLiteral("walls"));
    const auto second = a.addRectangle({{20, 0, 0}, {10, 10}}, QStringLiteral("0"));
    const auto kept = a.addRectangle({{40, 0, 0}, {10, 10}}, QStringLiteral("0"));
    a.select({first, second});
    // Cutting is copying and deleting in one: the checks below look at the drawing, the selection
    // and the clipboard in turn, since any one of them could be right without the others.
    a.document->cut();

    EXPECT_EQ(a.section->shapes(), ShapeList{kept});
    EXPECT_TRUE(a.selected().empty());
    QString error;
    const QVariant root = pf::PropertyList::read(clipboard().data(KRVShapesPboardType), error);
    EXPECT_EQ(pf::plistArray(pf::plistDictionary(root).value(QStringLiteral("Shape"))).size(), 2);

    a.undo().undo();
    EXPECT_EQ(a.section->shapes().size(), 3u);
    // Holds only because the three rectangles were added without undo steps of their own; with
    // such steps there would still be something to undo here.
    EXPECT_FALSE(a.undo().canUndo()) << "the cut was one step";
    a.undo().redo();
    EXPECT_EQ(a.section->shapes(), ShapeList{kept});
}

// Pastes between two documents under both answers to the layer question. The answer decides only
// the layer; the colour and the hatch have to come across either way.
TEST(Pasteboard, ShapesFromAnotherDocument)
{
    struct Row {
        const char* name;
        long row;
        QString expectedLayer;
    };
    const Row rows[] = {
        {"row 0: the current layer", KRVRequestLayerAtPastboardPaletteController::currentLayerRow,
         QStringLiteral("notes")},
        {"row 1: their own layers, copied over",
         KRVRequestLayerAtPastboardPaletteController::ownLayersRow, QStringLiteral("bricks")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both documents are made anew for each row, as the layer and the hatch that one paste
        // brings into B would otherwise be found there by the next.
        ClipboardDocument a;
        ClipboardDocument b;
        a.addLayer(QStringLiteral("bricks"));
        auto hatch = KRVHatchItem::make();
        hatch->setHatchName(QStringLiteral("brick"));
        a.general()->hatchManager()->addHatchItem(hatch);
        ShapeList copied;
        // Two shapes share one hatch, so that a paste which copied the hatch once per shape would
        // show as two added items instead of one.
        for (double x : {0.0, 20.0}) {
            auto shape =
                a.addRectangle({{x, 0, 0}, {10, 10}}, QStringLiteral("bricks"), pasteboardBlue);
            shape->setHatchItem(hatch);
            copied.push_back(shape);
        }
        a.select(copied);
        a.document->copy();
        const ShapeList before = b.section->shapes();
        const int hatchesBefore = int(b.general()->hatchManager()->items().size());

        LayerQuestion question(row.row);
        ASSERT_TRUE(b.document->readShapeFromPastboard(clipboard()));
        EXPECT_EQ(question.asked, 1);
        const ShapeList pasted = b.pastedShapes(before);
        ASSERT_EQ(pasted.size(), 2u);
        for (const auto& shape : pasted) {
            ASSERT_TRUE(shape->layerItem());
            EXPECT_EQ(shape->layerItem()->layerName(), row.expectedLayer);
            // Compared by pointer, not just by name: a shape still pointing at a layer of A would
            // pass the name check above.
            EXPECT_EQ(shape->layerItem(), b.layer(row.expectedLayer)) << "a layer of B";
            EXPECT_EQ(shape->layerName(), row.expectedLayer);
            EXPECT_EQ(shape->strokeColor(), pasteboardBlue);
            EXPECT_EQ(shape->hatchItem(),
                      b.general()->hatchManager()->hatchItemFromName(QStringLiteral("brick")));
        }
        // Both documents have a layer called "notes", and this shows they are different objects,
        // without which the pointer comparison above would prove nothing for row 0.
        EXPECT_NE(b.layer(QStringLiteral("notes")), a.layer(QStringLiteral("notes")));
        EXPECT_EQ(int(b.general()->hatchManager()->items().size()), hatchesBefore + 1)
            << "the hatch is copied once";
        EXPECT_EQ(b.selected(), pasted);
    }
}

// A width and a dash of the user's own, added as their panels add them.
std::shared_ptr<KRVLineWidthItem> addUserWidth(const ClipboardDocument& d, double widthMm)
{
    const auto widths = d.general()->lineWidthManager();
    auto width = std::make_shared<KRVLineWidthItem>();
    width->setManager(widths);
    width->setLineWidth(widthMm);
    widths->addLineWidthItem(width);
    // Has to follow the add: the codes are taken from the places in the list, and the new width
    // has no place until it is in it.
    widths->setCodesFromPositions();
    return width;
}

std::shared_ptr<KRVDashItem> addUserDash(const ClipboardDocument& d, double first)
{
    const auto dashes = d.general()->dashManager();
    auto dash = std::make_shared<KRVDashItem>();
    dash->setManager(dashes);
    // The name is the same for every dash made here, so two of them differ only in their first
    // length. A paste that matched dashes by name alone would take B's 6 for A's 3.
    dash->setDashItemName(QStringLiteral("fence"));
    dash->setDashValue({first, 1.5});
    // Both lengths, the dash and the gap after it, are in use.
    dash->setSegment(2);
    dashes->addDashItem(dash);
    dashes->setCodesFromPositions();
    return dash;
}

// The fault: a shape pasted into another drawing named its width and dash by their codes in
// that drawing, so a width or dash of the user's own was lost (no such code there) or became
// whatever that drawing had under the code.
TEST(Pasteboard, ShapesFromAnotherDocumentKeepTheirOwnWidthsAndDashes)
{
    struct Row {
        const char* name;
        // What the drawing pasted into has of its own beforehand: widths and dashes of the
        // user's, each its first length.
        std::vector<double> widths, dashes;
        // How many of each the paste adds.
        int addedWidths, addedDashes;
    };
    // Traced for the widths: A's own width is 0.37. With nothing of its own B gains a copy, with
    // an equal 0.37 it gains none, and with 0.9 at the place where A has 0.37 it must gain a copy
    // rather than let the code lead to 0.9. The dashes go the same way with first lengths 3 and 6.
    const Row rows[] = {
        {"a drawing without them: copies are added", {}, {}, 1, 1},
        {"a drawing with equal ones: those are taken", {0.37}, {3}, 0, 0},
        {"a drawing with others under their codes: copies are added", {0.9}, {6}, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClipboardDocument a;
        ClipboardDocument b;
        const auto width = addUserWidth(a, 0.37);
        const auto dash = addUserDash(a, 3);
        a.addLayer(QStringLiteral("fences"));
        // The layer gets the same width and dash as the shape, because a paste that brings the
        // layer along has to carry over the layer's references too, apart from those of the shape.
        a.layer(QStringLiteral("fences"))->setLineWidthItem(width);
        a.layer(QStringLiteral("fences"))->setDashItem(dash);
        const auto shape = a.addRectangle({{0, 0, 0}, {10, 10}}, QStringLiteral("fences"));
        shape->setLineWidthItem(width);
        shape->setDashItem(dash);
        for (const double w : row.widths)
            addUserWidth(b, w);
        for (const double first : row.dashes)
            addUserDash(b, first);
        // These are copies of the lists, not references, so they keep B's state from before the
        // first paste while the managers' own lists grow.
        const auto widthsBefore = b.general()->lineWidthManager()->items();
        const auto dashesBefore = b.general()->dashManager()->items();
        a.select({shape});
        a.document->copy();

        // Twice: the second paste finds what the first added.
        for (int paste = 0; paste < 2; ++paste) {
            // Noted again in each round; with the list from before the first paste, the second
            // round would count two pasted shapes instead of one.
            const ShapeList before = b.section->shapes();
            LayerQuestion question(KRVRequestLayerAtPastboardPaletteController::ownLayersRow);
            ASSERT_TRUE(b.document->readShapeFromPastboard(clipboard()));
            const ShapeList pasted = b.pastedShapes(before);
            ASSERT_EQ(pasted.size(), 1u);
            // The first pair spells out its type and the second, bare braces, takes it from there.
            // Both holders go through the same checks, with the trace naming the one that failed.
            for (const auto& holder :
                 {std::pair<const char*, std::shared_ptr<KRVLineWidthItem>>{
                      "the shape", pasted.front()->lineWidthItem()},
                  {"the layer", b.layer(QStringLiteral("fences"))->lineWidthItem()}}) {
                SCOPED_TRACE(holder.first);
                ASSERT_TRUE(holder.second);
                EXPECT_EQ(holder.second->lineWidth(), 0.37);
                EXPECT_NE(
                    b.general()->lineWidthManager()->indexOfLineWidthItem(holder.second.get()),
                    KRVNotFound)
                    << "a width of B";
            }
            for (const auto& holder :
                 {std::pair<const char*, std::shared_ptr<KRVDashItem>>{"the shape",
                                                                       pasted.front()->dashItem()},
                  {"the layer", b.layer(QStringLiteral("fences"))->dashItem()}}) {
                SCOPED_TRACE(holder.first);
                ASSERT_TRUE(holder.second);
                EXPECT_EQ(holder.second->dashItemName(), QStringLiteral("fence"));
                EXPECT_EQ(holder.second->dashLength(0), dash->dashLength(0));
                EXPECT_NE(b.general()->dashManager()->indexOfDashItem(holder.second.get()),
                          KRVNotFound)
                    << "a dash of B";
            }
            // Measured in both rounds against the state before the first paste, so the added count
            // must not grow: where one copy is expected, it is still one after the second paste,
            // not two.
            EXPECT_EQ(b.general()->lineWidthManager()->items().size(),
                      widthsBefore.size() + std::size_t(row.addedWidths));
            EXPECT_EQ(b.general()->dashManager()->items().size(),
                      dashesBefore.size() + std::size_t(row.addedDashes));
        }
        // B's own items keep their values and their codes.
        for (std::size_t i = 0; i < widthsBefore.size(); ++i)
            EXPECT_EQ(b.general()->lineWidthManager()->items()[i], widthsBefore[i]);
        for (std::size_t i = 0; i < dashesBefore.size(); ++i)
            EXPECT_EQ(b.general()->dashManager()->items()[i], dashesBefore[i]);
    }
}

// Regression: the layers a paste brought along came in the order their shapes lay in the
// drawing (a shape on "furn" under one on "text" put "furn" first), so that the pasted shapes
// stacked otherwise than where they were copied from.
TEST(Pasteboard, LayersBroughtAlongComeInTheCopiedDrawingsOrderAfterTheOwnOnes)
{
    ClipboardDocument a;
    a.addLayer(QStringLiteral("text"));
    a.addLayer(QStringLiteral("furn"));
    ShapeList copied;
    // The shapes lie in the reverse of their layers' order in A, which is "walls", "text", "furn".
    // Layers taken in the order of the shapes would come out as "furn", "text", "walls" and fail.
    for (const char* layer : {"furn", "text", "walls"})
        copied.push_back(a.addRectangle({{0, 0, 0}, {10, 10}}, QString::fromLatin1(layer)));
    a.select(copied);
    a.document->copy();

    ClipboardDocument b(openedDocument());
    // B's own layers are noted before the paste, so the check covers the whole list: the own ones
    // first and unchanged, then the three brought along. It needs a document that has none of the
    // three names yet.
    QStringList own;
    for (const auto& layer : b.layers().items())
        own.append(layer->layerName());
    LayerQuestion question(KRVRequestLayerAtPastboardPaletteController::ownLayersRow);
    ASSERT_TRUE(b.document->readShapeFromPastboard(clipboard()));
    QStringList names;
    for (const auto& layer : b.layers().items())
        names.append(layer->layerName());
    const QStringList expected =
        own + QStringList{QStringLiteral("walls"), QStringLiteral("text"), QStringLiteral("furn")};
    EXPECT_EQ(names, expected);
}

TEST(Pasteboard, ClosingTheCopyingDocumentTakesItsShapesOffTheClipboard)
{
    // Held in an optional so that the copying document can be destroyed in the middle of the test
    // while B lives on.
    std::optional<ClipboardDocument> a(std::in_place);
    ClipboardDocument b;
    a->select({a->addRectangle({{0, 0, 0}, {10, 10}}, QStringLiteral("walls"))});
    a->document->copy();
    EXPECT_TRUE(pf::clipboardHoldsOwnData());
    a.reset();

    // Made after A is gone, so that only a beep from the paste itself is counted.
    BeepCount beeps;
    b.document->paste();
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_TRUE(b.section->shapes().empty());
}

// Regression: shape data that did not parse pasted nothing and still reported success.
TEST(Pasteboard, WhatCannotBeReadBeepsAndChangesNothing)
{
    QString error;
    // Writes a well-formed property list, so that the rows using it fail by what the list holds
    // and not by its encoding.
    const auto plist = [&](const QVariantMap& root) {
        return pf::PropertyList::write(QVariant(root), pf::PropertyListFormat::Binary, error);
    };
    struct Row {
        const char* name;
        QString type;
        QByteArray data;
    };
    // The rows go from bytes that do not parse to lists with a wrong shape inside: no "Shape"
    // entry, a string in its place, and an array whose single record stops after a class name and
    // a number. After those come pictures that do not decode and types that are not pasted.
    const Row rows[] = {
        {"shape data that is no property list", KRVShapesPboardType, "not a property list"},
        {"no list of shapes", KRVShapesPboardType,
         plist({{QStringLiteral("Other"), QVariantList()}})},
        {"a list that is no array", KRVShapesPboardType,
         plist({{QStringLiteral("Shape"), QStringLiteral("KRVRectangle")}})},
        {"records none of which reads", KRVShapesPboardType,
         plist({{QStringLiteral("Shape"),
                 QVariantList{QVariant(QVariantList{QStringLiteral("KRVRectangle"), 1})}}})},
        {"a PNG that does not decode", QStringLiteral("image/png"), "\x89PNG\r\n\x1a\nbroken"},
        {"a TIFF that does not decode", QStringLiteral("image/tiff"), "II*\0broken"},
        {"nothing this program pastes", QStringLiteral("text/plain"), "words"},
        {"a PDF, which is written but never read", QStringLiteral("application/pdf"),
         tralm::test::inkedPdf()},
    };
    // One document serves all the rows. That works because each paste must leave the shapes, the
    // selection and the undo stack as they were, so every row starts from the same state.
    ClipboardDocument b;
    const auto kept = b.addRectangle({{0, 0, 0}, {10, 10}}, QStringLiteral("walls"));
    b.select({kept});
    // As though the data came from this document: nothing is asked.
    KRVAppDelegate::sharedAppDelegate().setImportGeneral(b.general());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        putOnClipboard(row.type, row.data);
        BeepCount beeps;
        // Goes through the command rather than readShapeFromPastboard, since it is the command's
        // beep that tells the user of the failure.
        b.document->paste();
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(b.section->shapes(), ShapeList{kept});
        EXPECT_EQ(b.selected(), ShapeList{kept});
        EXPECT_FALSE(b.undo().canUndo());
    }
    // The delegate outlives this test and would go on naming this document's resources in later
    // ones. The loop uses only EXPECT checks for that reason: a failing ASSERT would return before
    // this line.
    KRVAppDelegate::sharedAppDelegate().setImportGeneral(nullptr);
}

// Regression: a PNG pasted 2.83 times larger than the same picture as TIFF.
TEST(Pasteboard, PicturesPasteAtTheirSizeInPointsAsMillimetresOfPaper)
{
    struct Row {
        const char* name;
        QString type;
        QByteArray format;
    };
    const Row rows[] = {
        {"TIFF", QStringLiteral("image/tiff"), "tiff"},
        {"PNG", QStringLiteral("image/png"), "png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClipboardDocument b;
        putOnClipboard(row.type, pictureData(row.format));
        ASSERT_TRUE(b.document->readShapeFromPastboard(clipboard()));
        ASSERT_EQ(b.section->shapes().size(), 1u);
        const auto* image = dynamic_cast<KRVImage*>(b.section->shapes().front().get());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->rectangle().origin, KRVPoint());
        // 72 pixels at 72 an inch are 72 points, one inch, 25.4 mm; the 36 pixels of height make
        // 12.7 mm. Points taken for millimetres would give 72, which is the factor 72 / 25.4 =
        // 2.83. The tolerance covers the rounded resolution of the test picture.
        EXPECT_NEAR(image->rectangle().size.width, 25.4, 0.01);
        EXPECT_NEAR(image->rectangle().size.height, 12.7, 0.01);
        EXPECT_EQ(image->layerItem(), b.layer(QStringLiteral("notes")));
        EXPECT_EQ(b.selected(), b.section->shapes());
        // The picture and its place in the section are one step, so a single undo empties the
        // drawing again.
        b.undo().undo();
        EXPECT_TRUE(b.section->shapes().empty());
    }
}

TEST(Pasteboard, CopyPutsShapesPictureAndPdf)
{
    ClipboardDocument a;
    a.select({a.addRectangle({{0, 0, 0}, {100, 50}}, QStringLiteral("walls"), pasteboardBlue),
              a.addRectangle({{10, 10, 0}, {5, 5}}, QStringLiteral("0"))});
    a.document->copy();
    EXPECT_TRUE(clipboard().hasFormat(KRVShapesPboardType));
    QString error;
    // Decoding the TIFF shows that it is a whole picture; for the PDF only the header is looked
    // at.
    EXPECT_FALSE(pf::readImage(clipboard().data(QStringLiteral("image/tiff")), error).isNull())
        << error.toStdString();
    EXPECT_TRUE(clipboard().data(QStringLiteral("application/pdf")).startsWith("%PDF"));
    // The records name the colours of the copied shapes alone.
    EXPECT_EQ(a.general()->colorManager()->userColors().size(), 2);
}

// Copying with nothing selected still writes the shape format, as an empty array, but neither of
// the picture formats.
TEST(Pasteboard, EmptySelectionCopiesAnEmptyShapeList)
{
    ClipboardDocument a;
    a.addRectangle({{0, 0, 0}, {10, 10}}, QStringLiteral("walls"));
    a.document->copy();
    QString error;
    const QVariant root = pf::PropertyList::read(clipboard().data(KRVShapesPboardType), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QVariant list = pf::plistDictionary(root).value(QStringLiteral("Shape"));
    // The kind is checked as well as the emptiness, to tell an empty array from an entry that is
    // missing or of another type.
    EXPECT_EQ(pf::plistValueKind(list), pf::PlistValueKind::Array);
    EXPECT_TRUE(pf::plistArray(list).isEmpty());
    EXPECT_FALSE(clipboard().hasFormat(QStringLiteral("image/tiff")));
    EXPECT_FALSE(clipboard().hasFormat(QStringLiteral("application/pdf")));
}

TEST(Pasteboard, OneImageGivesItsOwnPicture)
{
    ClipboardDocument a;
    const QByteArray tiff = pictureData("tiff");
    a.select({a.addImage(tiff)});
    // Byte for byte the same, so a single TIFF image is handed on as it is and not drawn and
    // encoded again.
    EXPECT_EQ(a.document->paseteboardDataForTIFF(), tiff);

    // A PDF picture's TIFF is its page rendered: whoever reads TIFF wants pixels.
    ClipboardDocument b;
    b.select({b.addImage(tralm::test::inkedPdf())});
    QString error;
    const QImage page = pf::readImage(b.document->paseteboardDataForTIFF(), error);
    ASSERT_FALSE(page.isNull()) << error.toStdString();
    // At one pixel a point, a page of 40 × 20 points gives 40 × 20 pixels. The two colours below
    // show that the page was really drawn and not left blank.
    EXPECT_EQ(page.size(), QSize(40, 20)) << "72 pixels an inch";
    EXPECT_EQ(page.pixelColor(5, 10), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(35, 5), QColor(Qt::red));
}

TEST(Pasteboard, PdfPageIsTheSelectionAtPaperScale)
{
    ClipboardDocument a;
    const auto shape = a.addRectangle({{30, 40, 0}, {100, 50}}, QStringLiteral("walls"));
    // The last argument divides the drawing's lengths: 100 × 50 mm at 2 is 50 × 25 mm on paper,
    // and 50 × 72 / 25.4 = 141.73 points by 25 × 72 / 25.4 = 70.87.
    const QByteArray pdf = a.document->pastboardDataTypePDFFromShapes({shape}, 2);
    const qsizetype box = pdf.indexOf("/MediaBox [");
    ASSERT_GE(box, 0);
    // Cuts out what stands between the brackets; 11 is the length of the text searched for. Runs
    // of white space are collapsed first, so that splitting gives exactly the four numbers.
    const QList<QByteArray> numbers =
        pdf.mid(box + 11, pdf.indexOf(']', box) - box - 11).simplified().split(' ');
    ASSERT_EQ(numbers.size(), 4);
    // The third and fourth numbers are the box's far corner. The shape's own position must not
    // enter into it: with the 30 of its origin counted in, the corner would lie at 65 mm, or
    // 184.25 points.
    EXPECT_NEAR(numbers[2].toDouble(), 141.73, 0.005);
    EXPECT_NEAR(numbers[3].toDouble(), 70.87, 0.005);
    // A type that is not produced gives empty data rather than some other format.
    EXPECT_TRUE(a.document->pastboardDataType(QStringLiteral("EPS"), {shape}, 2).isEmpty());
}

} // namespace
