/*
 * Checks how a part definition (an item holding shapes) behaves together with the parts that place
 * it. The helpers build items from plain rectangles, archive them and measure the ink of previews;
 * the tests then follow ownership, bounds, copying, the keyed form, snapping, previews and change
 * propagation. Much of this rests on the item's current part, a non-owning pointer that is set for
 * one pass and cleared afterwards: while it is set, shapes take section, layer, undo manager and
 * snap mapping from it. Tests that set such pointers, or the shared document controller and app
 * delegate, reset them before the objects behind them go.
 */
#include "PartItemFixtures.h"
#include "SectionFixtures.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocumentController.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "shapes/KRVSnapReceiver.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSnapMark.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The child flag marks the rectangle as part of a definition instead of a shape standing on a
// sheet; KeyedFormKeepsNameAndShapes later expects to read this flag back.
std::shared_ptr<KRVRectangle> definitionRectangle(KRVRect rect)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setIsChild(true);
    shape->setRectangle(rect);
    return shape;
}

std::shared_ptr<KRVPartItem> definitionWith(std::initializer_list<KRVRect> rects,
                                            qint32 assembleType = KRVPartItem::assembleTypeDefault)
{
    auto item = std::make_shared<KRVPartItem>();
    // Must come before the shapes are added: addShape looks at the assemble type to decide whether
    // a shape gets the item as its owner.
    item->setAssembleType(assembleType);
    for (const KRVRect& rect : rects)
        item->addShape(definitionRectangle(rect));
    return item;
}

// Keeps the last report.
class LastReport : public KRVSnapReceiver {
public:
    void setSnappedPoint(KRVPoint point, quint64 type) override
    {
        snapped = point;
        kind = type;
        ++reports;
    }
    KRVPoint snappedObject(KRVShape*, const KRVOutline*, const KRVPoint*, unsigned long, double,
                           KRVRect, unsigned long) override
    {
        return KRVNoPoint;
    }
    quint64 highlightType() const override { return 0; }

    KRVPoint snapped = KRVNoPoint;
    quint64 kind = 0;
    int reports = 0;
};

// The unarchiver is given this table to turn class names in an archive back into objects, so it
// has to cover the item as well as its shapes.
pf::CodingClasses partItemCodingClasses()
{
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    return classes;
}

// Uses EXPECT and not ASSERT because the function returns a value, and googletest allows fatal
// assertions in void functions only. After a failure the data is still returned, and the caller
// goes on with it.
QByteArray archivedItem(const std::shared_ptr<const pf::Coding>& item)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(item, QStringLiteral("item"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return data;
}

// Writes whatever it is given under the item's class name.
class ForgedPartItem : public pf::Coding {
public:
    explicit ForgedPartItem(std::function<void(pf::KeyedArchiver&)> write)
        : m_write(std::move(write))
    {
    }
    QString classNameForCoder() const override { return KRVPartItem::className(); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override { m_write(coder); }
    void initWithCoder(pf::KeyedUnarchiver&) override {}

private:
    std::function<void(pf::KeyedArchiver&)> m_write;
};

} // namespace

TEST(PartItem, ANewItemIsEmpty)
{
    const KRVPartItem item;
    EXPECT_EQ(item.partName(), QStringLiteral("untitled"));
    EXPECT_TRUE(item.shapes().empty());
    // The number is written out and not taken from a constant, so a change of the default value
    // fails here.
    EXPECT_EQ(item.assembleType(), 4);
    EXPECT_FALSE(item.part());
    EXPECT_EQ(item.realBoundsOfPartItem(), KRVRect());
}

TEST(PartItem, AddedShapesBelongToTheItemWhenItWasMadeHere)
{
    const auto item = definitionWith({});
    const auto shape = definitionRectangle({{0, 0, 0}, {1, 1}});
    item->addShape(shape);
    // A null shape is ignored, which the size of 1 below confirms.
    item->addShape(nullptr);
    ASSERT_EQ(item->shapes().size(), 1u);
    EXPECT_EQ(shape->partItemParent(), item);
    EXPECT_EQ(pf::objectFromVariant<KRVPartItem>(shape->valueForKey(QStringLiteral("parent"))),
              item);

    // With the outline type the shape is added without an owner, so it cannot reach a section or
    // layer through the item.
    const auto imported = definitionWith({}, KRVPartItem::assembleTypeOutline);
    const auto outline = definitionRectangle({{0, 0, 0}, {1, 1}});
    imported->addShape(outline);
    EXPECT_FALSE(outline->partItemParent());
}

TEST(PartItem, BoundsAreTheUnionOfTheShapes)
{
    // In the first row x runs from -5 to 5 + 10 = 15 and y from 5 to 8 + 20 = 28, which gives the
    // origin (-5, 5) and the size 20 × 23. The second row has the same shapes but, by its type,
    // counts just the first of them.
    const struct {
        const char* name;
        std::shared_ptr<KRVPartItem> item;
        KRVRect expected;
    } rows[] = {
        {"union",
         definitionWith({{{5, 5, 0}, {10, 10}}, {{-5, 8, 0}, {4, 20}}}),
         {{-5, 5, 0}, {20, 23}}},
        {"an outline read from an exchange file: its first shape",
         definitionWith({{{5, 5, 0}, {10, 10}}, {{-5, 8, 0}, {4, 20}}},
                        KRVPartItem::assembleTypeOutline),
         {{5, 5, 0}, {10, 10}}},
        {"no shapes: the zero rect", definitionWith({}), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.item->realBoundsOfPartItem(), row.expected);
    }
}

TEST(PartItem, ShapesMoveToTheOriginWithoutAnUndoStep)
{
    SectionDocument document;
    auto item = std::make_shared<KRVPartItem>();
    for (const KRVRect rect : {KRVRect{{25, 40, 0}, {10, 10}}, KRVRect{{30, 45, 0}, {20, 5}}}) {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setSectionItem(document.section);
        // Covers the set-up alone: the shape already has a section, so changing it could register
        // an undo step. The pause ends with each pass of the loop, so registration is active again
        // when shapesMoveToOrigin runs and that method has to hold back its own steps.
        const pf::UndoRegistrationPause pause(&document.undo());
        shape->setRectangle(rect);
        item->addShape(shape);
    }
    item->shapesMoveToOrigin();
    // The union runs from (25, 40) to (50, 50), so it is 25 × 10. Both shapes move by (-25, -40),
    // which keeps their distance from each other: the second one ends at (5, 5).
    EXPECT_EQ(item->realBoundsOfPartItem(), (KRVRect{{0, 0, 0}, {25, 10}}));
    // Closes the open event group first, so that a step registered by the move would show up in
    // canUndo.
    document.undo().endEventGroup();
    EXPECT_FALSE(document.undo().canUndo());
}

TEST(PartItem, ShapesReachSectionAndLayerThroughTheCurrentPart)
{
    SectionDocument document;
    const auto layer = document.addLayers({QStringLiteral("doors")})[0];
    const auto item = definitionWith({{{0, 0, 0}, {10, 10}}});
    auto part = std::make_shared<KRVPart>();
    part->setSectionItem(document.section);
    part->setLayerItem(layer);
    part->setPartItem(item);
    const std::shared_ptr<KRVShape> shape = item->shapes().front();

    // The item gets a bare pointer and does not keep the part alive. From here on the shape, which
    // has no section or layer of its own, answers with those of the part.
    item->setPart(part.get());
    EXPECT_EQ(shape->sectionItem(), document.section);
    EXPECT_EQ(shape->layerItem(), layer);
    EXPECT_EQ(shape->undoManager(), &document.undo());

    // Between passes: no layer, and the section shown in the current document's window.
    item->setPart(nullptr);
    EXPECT_FALSE(shape->layerItem());
    KRVDrawWindowController window;
    window.setCurrentTabViewItem(document.section->tabViewItem());
    document.general->setDrawWindowController(&window);
    KRVDocumentController::sharedDocumentController().setCurrentDocument(document.document);
    EXPECT_EQ(shape->sectionItem(), document.section);
    // The controller is shared by the whole process, so a document left in it would reach later
    // tests. The window is declared after the document and destroyed before it, so the document
    // has to let go of it here.
    KRVDocumentController::sharedDocumentController().setCurrentDocument(nullptr);
    document.general->setDrawWindowController(nullptr);
}

TEST(PartItem, BetweenPassesTheDrawingBeingImportedFromComesFirst)
{
    // A document shown in a window on its section's tab for the length of the value.
    struct ShownDocument : SectionDocument {
        KRVDrawWindowController window;
        ShownDocument()
        {
            window.setCurrentTabViewItem(section->tabViewItem());
            general->setDrawWindowController(&window);
        }
        // The destructor body runs before the members are destroyed, so the window still exists
        // while the document drops its pointer to it.
        ~ShownDocument() { general->setDrawWindowController(nullptr); }
    };
    ShownDocument current;
    ShownDocument imported;
    const auto item = definitionWith({{{0, 0, 0}, {10, 10}}});
    const std::shared_ptr<KRVShape> shape = item->shapes().front();
    KRVDocumentController::sharedDocumentController().setCurrentDocument(current.document);
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();

    EXPECT_EQ(shape->sectionItem(), current.section) << "nothing is being imported";
    // The lookup tries the window of the drawing being imported and falls back to the current
    // document's when there is none. All three cases are checked on the same shape, whose item has
    // no current part throughout.
    delegate.setImportGeneral(imported.general);
    EXPECT_EQ(shape->sectionItem(), imported.section);
    imported.general->setDrawWindowController(nullptr);
    EXPECT_EQ(shape->sectionItem(), current.section) << "a drawing imported without a window";

    delegate.setImportGeneral(nullptr);
    KRVDocumentController::sharedDocumentController().setCurrentDocument(nullptr);
}

TEST(PartItem, ReportsAreMappedByTheCurrentPlacement)
{
    const auto item = definitionWith({{{0, 0, 0}, {10, 10}}});
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(item);
    part->setPosition_x(100);
    part->setAngle(90);
    // Run after the item, position and angle are set, since the bounds follow from them.
    part->makeRealBounds();
    LastReport target;

    // The item has neither a part to map with nor a receiver yet, so the report is dropped without
    // harm.
    item->setSnappedPoint(KRVMakePoint(10, 0), 1);
    EXPECT_EQ(target.reports, 0) << "no placement, no target";

    item->setPart(part.get());
    item->setSnapTarget(&target);
    item->setSnappedPoint(KRVMakePoint(10, 0), 1);
    // Turning (10, 0) by 90 degrees gives (0, 10), and moving it by 100 in x gives (100, 10). The
    // type is passed on unchanged.
    EXPECT_NEAR(target.snapped.x, 100, 1e-9);
    EXPECT_NEAR(target.snapped.y, 10, 1e-9);
    EXPECT_EQ(target.kind, 1u);
    item->setSnappedPoint(KRVNoPoint, 0);
    EXPECT_TRUE(KRVEqualPoints(target.snapped, KRVNoPoint)) << "the no-point value is not mapped";
    // Both pointers refer to locals of this test, and the target is destroyed before the item.
    item->setPart(nullptr);
    item->setSnapTarget(nullptr);
}

TEST(PartItem, ACopyOwnsCopiesOfTheShapes)
{
    const auto item = definitionWith({{{0, 0, 0}, {10, 10}}, {{5, 5, 0}, {1, 1}}},
                                     KRVPartItem::assembleTypeOutline);
    item->setPartName(QStringLiteral("door"));
    KRVPart placing;
    // A current part is set during the copy to show that the copy does not take it over: it
    // belongs to a pass over the original, not to the definition.
    item->setPart(&placing);
    const auto copy = item->copy();
    item->setPart(nullptr);

    EXPECT_EQ(copy->partName(), QStringLiteral("door"));
    // The source has the outline type, but the copy counts as made here. That is why the copied
    // shapes have the copy as their owner below, although the originals were added without one.
    EXPECT_EQ(copy->assembleType(), KRVPartItem::assembleTypeDefault);
    EXPECT_FALSE(copy->part());
    ASSERT_EQ(copy->shapes().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(copy->shapes()[i], item->shapes()[i]);
        EXPECT_EQ(copy->shapes()[i]->partItemParent(), copy);
        EXPECT_EQ(copy->shapes()[i]->realBounds(), item->shapes()[i]->realBounds());
    }
}

TEST(PartItem, KeyedFormKeepsNameAndShapes)
{
    const auto item = definitionWith({{{0, 0, 0}, {10, 10}}, {{5, 5, 0}, {1, 1}}});
    item->setPartName(QStringLiteral("door"));
    // Set after the shapes were added, so they already have the item as owner and archive it. The
    // type itself does not survive the round trip: the item read back has the default one.
    item->setAssembleType(KRVPartItem::assembleTypeOutline);

    pf::KeyedUnarchiver reader(archivedItem(item), partItemCodingClasses());
    const auto read = reader.decodeObjectOfClass<KRVPartItem>(QStringLiteral("item"));
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->partName(), QStringLiteral("door"));
    EXPECT_EQ(read->assembleType(), KRVPartItem::assembleTypeDefault);
    ASSERT_EQ(read->shapes().size(), 2u);
    EXPECT_EQ(read->shapes()[0]->partItemParent(), read) << "the owner the shape archived";
    EXPECT_TRUE(read->shapes()[0]->isChild());
    EXPECT_EQ(read->realBoundsOfPartItem(), item->realBoundsOfPartItem());
}

// Missing keys are accepted and leave the defaults of a new item, while a key holding a value of
// the wrong kind makes the reader report an error. For the rows with an error nothing is said
// about the object returned.
TEST(PartItem, KeyedFormOfOtherFiles)
{
    const struct {
        const char* name;
        std::function<void(pf::KeyedArchiver&)> write;
        bool error;
    } rows[] = {
        {"no keys: untitled and empty", [](pf::KeyedArchiver&) {}, false},
        {"a name that is a number",
         [](pf::KeyedArchiver& coder) { coder.encodeInt32(3, QStringLiteral("partItem_name")); },
         true},
        {"shapes that are no list",
         [](pf::KeyedArchiver& coder) {
             coder.encodeObject(QStringLiteral("door"), QStringLiteral("partItem_shapes"));
         },
         true},
        {"a list holding text",
         [](pf::KeyedArchiver& coder) {
             coder.encodeObject(QVariantList{QStringLiteral("door")},
                                QStringLiteral("partItem_shapes"));
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pf::KeyedUnarchiver reader(archivedItem(std::make_shared<ForgedPartItem>(row.write)),
                                   partItemCodingClasses());
        const auto read = reader.decodeObjectOfClass<KRVPartItem>(QStringLiteral("item"));
        EXPECT_EQ(reader.hasError(), row.error) << reader.errorString().toStdString();
        if (!row.error) {
            ASSERT_TRUE(read);
            EXPECT_EQ(read->partName(), QStringLiteral("untitled"));
            EXPECT_TRUE(read->shapes().empty());
        }
    }
}

namespace {

// The rows of the preview (in points, y growing upwards) and the columns that hold ink.
struct InkExtent {
    // The limits start inverted, so the first inked pixel replaces all four of them. If there is
    // no ink they stay as they are, which AnItemWithoutExtentGivesAClearImage relies on.
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
};

// Pixel rows count downwards while the result grows upwards, so y is flipped. A pixel counts with
// its full width: at a ratio of 2 and a height of 320 pixels, row 0 spans from 159.5 to 160
// points.
InkExtent inkOf(const QImage& image)
{
    InkExtent ink;
    const double ratio = image.devicePixelRatio();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Leaves out pixels less than about half covered, so the soft edge of an antialiased
            // stroke does not widen the extent.
            if (qAlpha(image.pixel(x, y)) < 128)
                continue;
            ink.left = std::min(ink.left, x / ratio);
            ink.right = std::max(ink.right, (x + 1) / ratio);
            ink.bottom = std::min(ink.bottom, (image.height() - y - 1) / ratio);
            ink.top = std::max(ink.top, (image.height() - y) / ratio);
        }
    }
    return ink;
}

} // namespace

TEST(PartItemPreview, TheLongerSideSpansTheImageAndTheShorterIsCentred)
{
    // The scale is 160 divided by the longer side. For 200 × 50 it is 0.8, so the height becomes
    // 40 and leaves (160 - 40) / 2 = 60 points below and above. For 40 × 80 it is 2, so the width
    // becomes 80 with 40 points on either side.
    const struct {
        const char* name;
        KRVRect rect;
        InkExtent expected;
    } rows[] = {
        {"wide, 200 × 50: the band from 60 to 100", {{0, 0, 0}, {200, 50}}, {0, 160, 60, 100}},
        {"tall, 40 × 80: the band from 40 to 120", {{0, 0, 0}, {40, 80}}, {40, 120, 0, 160}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto item = definitionWith({row.rect});
        auto* shape = static_cast<KRVRectangle*>(item->shapes().front().get());
        shape->setStrokeColor(pf::Color::blackColor());
        shape->setFillColor(KRVFill(pf::Color(1, 0, 0)));
        // Asking for the cached image does not draw one; partItemImage does so on its first call.
        EXPECT_TRUE(item->cachedPartItemImage().isNull());
        const QImage image = item->partItemImage();
        // The pixel size depends on the device pixel ratio, so it is divided out to compare in
        // points.
        EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(160, 160));
        const InkExtent ink = inkOf(image);
        // Strokes are one image point wide, centred on the outline, and stay in the image.
        EXPECT_NEAR(ink.left, row.expected.left, 1);
        EXPECT_NEAR(ink.right, row.expected.right, 1);
        EXPECT_NEAR(ink.bottom, row.expected.bottom, 1);
        EXPECT_NEAR(ink.top, row.expected.top, 1);
        const QImage centre = image.copy(image.width() / 2, image.height() / 2, 1, 1);
        EXPECT_EQ(centre.pixelColor(0, 0), QColor(Qt::red)) << "the fill is drawn";

        // Kept, not made again, until replaced.
        shape->setRectangle({{0, 0, 0}, {1, 1}});
        // Equal cache keys mean that both images share the same pixel data, so nothing was drawn
        // again even though the shape has changed. The caller has to replace the preview after a
        // change.
        EXPECT_EQ(item->partItemImage().cacheKey(), image.cacheKey());
        // A null image empties the cache, and the next call draws a new preview.
        item->setPartItemImage(QImage());
        EXPECT_NE(item->partItemImage().cacheKey(), image.cacheKey());
    }
}

// Regression: the outline of a part on its bounds (the table's square round its circle) was
// stroked along the image's edge, half of it outside, and the small preview of the part list
// lost it; bounds that did not start at the origin were cut off. Each side's stroke now shows
// whole: one point of solid ink from the image's edge in.
TEST(PartItemPreview, AnOutlineOnTheBoundsShowsWhole)
{
    const struct {
        const char* name;
        KRVPoint corner;
    } rows[] = {
        {"the table's square from the origin", {0, 0, 0}},
        {"the same square about the origin", {-400, -400, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The inner rectangle is inset by 200 on all sides. At the scale 160 / 800 = 0.2 it lies
        // between 40 and 120 points, well away from the edge pixels probed below, so those show
        // the outer square's stroke alone.
        const auto item = definitionWith(
            {{row.corner, {800, 800}}, {{row.corner.x + 200, row.corner.y + 200, 0}, {400, 400}}});
        for (const auto& shape : item->shapes())
            shape->setStrokeColor(pf::Color::blackColor());
        const QImage image = item->partItemImage();
        // The number of pixels in one point, and so the depth to which solid ink is expected from
        // the edge.
        const int ratio = int(image.devicePixelRatio());
        const int last = image.width() - 1, middle = image.width() / 2;
        // From each side's middle inwards: (x, y) of the n-th pixel.
        const std::function<QPoint(int)> sides[] = {
            [&](int n) { return QPoint(n, middle); },
            [&](int n) { return QPoint(last - n, middle); },
            [&](int n) { return QPoint(middle, n); },
            [&](int n) { return QPoint(middle, last - n); },
        };
        for (const auto& side : sides) {
            for (int n = 0; n < ratio; ++n) {
                const QPoint pixel = side(n);
                EXPECT_GE(qAlpha(image.pixel(pixel)), 200) << pixel.x() << ", " << pixel.y();
            }
        }
    }
}

TEST(PartItemPreview, AnItemWithoutExtentGivesAClearImage)
{
    // Covers an item with no shapes and one whose single shape has no size, where scaling by the
    // longer side would divide by zero.
    for (const auto& item : {definitionWith({}), definitionWith({{{5, 5, 0}, {0, 0}}})}) {
        const QImage image = item->partItemImage();
        EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(160, 160));
        // Still at its starting value, so no pixel reached the ink threshold.
        EXPECT_EQ(inkOf(image).right, -1e9);
    }
}

TEST(PartItem, ShapesMoveToTheOriginWithoutAnUndoStepOfTheItemsDocument)
{
    partitems::PartItemDocument document;
    const auto item = document.addItem(QStringLiteral("door"), {});
    {
        // Keeps the adding of the shape out of the undo history. The pause ends with this block,
        // so the move below runs with registration active.
        const pf::UndoRegistrationPause pause(&document.undo());
        item->addShape(document.rectangle({{25, 40, 0}, {10, 10}}));
    }
    item->shapesMoveToOrigin();
    EXPECT_EQ(item->realBoundsOfPartItem(), (KRVRect{{0, 0, 0}, {10, 10}}));
    document.undo().endEventGroup();
    EXPECT_FALSE(document.undo().canUndo());
}

TEST(PartItem, ACopyKeepsTheManagerAndThePreview)
{
    partitems::PartItemDocument document;
    const auto item =
        document.addItem(QStringLiteral("door"), {document.rectangle({{0, 0, 0}, {9, 20}})});
    // Copying needs the preview, so the original draws and keeps it at this point if it had none.
    const auto copy = item->copy();
    EXPECT_EQ(copy->manager(), document.items);
    EXPECT_FALSE(item->cachedPartItemImage().isNull()) << "made for the copy";
    EXPECT_EQ(copy->cachedPartItemImage(), item->cachedPartItemImage());
    EXPECT_EQ(copy->shapes().front()->partItemParent(), copy);
}

TEST(PartItem, ACopyForAnotherDocumentTakesThatDocumentsResources)
{
    partitems::PartItemDocument source;
    partitems::PartItemDocument target;
    const pf::Color ochre(0.8, 0.6, 0.2);
    const auto window =
        source.addItem(QStringLiteral("window"), {source.rectangle({{0, 0, 0}, {20, 10}}, ochre)});
    const auto wall =
        source.addItem(QStringLiteral("wall"), {source.rectangle({{0, 0, 0}, {100, 10}}),
                                                partitems::PartItemDocument::placing(window)});
    // Has the name of the source's item but a different size, so it is the name alone that makes
    // the copied part pick it.
    const auto targetWindow =
        target.addItem(QStringLiteral("window"), {target.rectangle({{0, 0, 0}, {30, 10}})});
    // No shape in the copy uses this colour, so it is the one expected to disappear from the list.
    target.colors->addColor(pf::Color(0, 0.5, 0.5));

    // The copy takes line widths, colours and placed items from the target, but it is not entered
    // in the target's list of items, hence the missing manager.
    const auto copy = wall->copyWithGeneral(target.general);
    EXPECT_EQ(copy->partName(), QStringLiteral("wall"));
    EXPECT_FALSE(copy->manager());
    ASSERT_EQ(copy->shapes().size(), 2u);
    const std::shared_ptr<KRVShape>& rectangle = copy->shapes()[0];
    // Shapes of an item take their layer from the part placing them.
    EXPECT_FALSE(rectangle->layerItem());
    EXPECT_EQ(rectangle->lineWidthItem(), target.widths->lineWidthItemFromSxfCode(1));
    ASSERT_TRUE(rectangle->strokeColor());
    EXPECT_TRUE(rectangle->strokeColor()->isEqualToColor(pf::Color::blackColor()));
    EXPECT_EQ(rectangle->partItemParent(), copy);
    EXPECT_EQ(rectangle->realBounds(), (KRVRect{{0, 0, 0}, {100, 10}}));
    const auto* part = dynamic_cast<const KRVPart*>(copy->shapes()[1].get());
    ASSERT_TRUE(part);
    EXPECT_EQ(part->partItem(), targetWindow) << "the target's item of that name";
    // The target's colour list was made again from the colours the copied shapes use, those of
    // the items their parts place included, with the predefined ones in use in front.
    EXPECT_FALSE(target.colors->isContainingUserColor(pf::Color(0, 0.5, 0.5)));
    // Ochre is used by the source's window alone. It reaches the list although the copied part
    // ends up placing the target's own window.
    EXPECT_TRUE(target.colors->isContainingUserColor(ochre));
    EXPECT_EQ(target.colors->userColors().front(), pf::Color::blackColor());
}

TEST(PartItemSnapping, TheSnappedStackIsTheViewMarksAlsoForNestedParts)
{
    SectionDocument document;
    KRVSnapMark mark(nullptr);
    const auto inner = definitionWith({{{0, 0, 0}, {10, 10}}});
    auto nested = std::make_shared<KRVPart>();
    nested->setIsChild(true);
    nested->setPartItem(inner);
    const auto outer = definitionWith({});
    outer->addShape(nested);
    KRVPart placing;
    placing.setPartItem(outer);

    EXPECT_FALSE(outer->snappedStack()) << "no current part";
    outer->setPart(&placing);
    outer->setSnapTarget(&mark);
    // The inner item gets no snap target of its own. It goes from its current part to the item
    // owning that part, and from there to the mark, so the outer item must have its part and
    // target set first.
    inner->setPart(nested.get());
    EXPECT_EQ(outer->snappedStack(), &mark.snappedStack());
    EXPECT_EQ(inner->snapForwardingTarget(), outer.get())
        << "a nested part reports to its outer item";
    EXPECT_EQ(inner->snappedStack(), &mark.snappedStack());
    // Cleared by hand because the placing part and the mark are locals that the items do not own.
    inner->setPart(nullptr);
    outer->setPart(nullptr);
    outer->setSnapTarget(nullptr);
}

TEST(PartItemPreview, AnItemThatPlacesItselfIsDrawnOnce)
{
    const auto item = definitionWith({{{0, 0, 0}, {10, 10}}});
    auto part = std::make_shared<KRVPart>();
    part->setIsChild(true);
    part->setPartItem(item);
    part->setPosition_x(10);
    // Worked out before the part joins the item, while the definition is just the rectangle. The
    // part then covers x from 10 to 20, so the item's bounds become 20 × 10 and the scale is 8:
    // the rectangle fills 0 to 80 points and the placed copy 80 to 160.
    part->makeRealBounds();
    item->addShape(part);
    const InkExtent ink = inkOf(item->partItemImage());
    EXPECT_NEAR(ink.left, 0, 1);
    EXPECT_NEAR(ink.right, 160, 1) << "the placed copy is drawn beside the rectangle";
    // Drawing the nested placement set the item's current part; it has to be cleared again once
    // the preview is done.
    EXPECT_FALSE(item->part());
    // The item holds itself through its part: let go of the circle.
    item->setShapes({});
}

// A shape of a definition that changes reaches every part placing it, wherever that part is:
// on the sheet, in a group, copied, read back from the keyed form, inside another definition
// (and so every part placing that one), or out of the drawing and kept by Undo, which brings
// it back at the new size. A part gone is told nothing.
TEST(PartItem, AChangedShapeReachesEveryPlacement)
{
    SectionDocument doc;
    const auto items = KRVPartItemManager::make();
    items->setGeneral(doc.general);
    doc.general->setManager(items);
    const auto layer = doc.addLayers({QStringLiteral("walls")}).front();
    const auto add = [&](const QString& name, const std::shared_ptr<KRVShape>& shape) {
        auto item = std::make_shared<KRVPartItem>();
        item->setPartName(name);
        item->addShape(shape);
        items->addPartItem(item);
        return item;
    };
    const auto placing = [&](const std::shared_ptr<KRVPartItem>& item, double x) {
        auto part = std::make_shared<KRVPart>();
        part->setPartItem(item);
        part->setPosition_x(x);
        part->setLayerItem(layer);
        part->setSectionItem(doc.section);
        part->makeRealBounds();
        return part;
    };
    const auto leaf = definitionRectangle({{0, 0, 0}, {10, 10}});
    const auto door = add(QStringLiteral("door"), leaf);
    std::shared_ptr<KRVPart> inCupboard = placing(door, 0);
    inCupboard->setIsChild(true);
    const auto cupboard = add(QStringLiteral("cupboard"), inCupboard);

    const auto onSheet = placing(door, 0);
    const auto group = std::make_shared<KRVGroup>();
    const auto inGroup = placing(door, 20);
    group->addChild(inGroup);
    group->setLayerItem(layer);
    group->setSectionItem(doc.section);
    group->makeRealBounds();
    // The test does not call setPartItem on this one, so the copy itself has to make sure that its
    // definition can reach it.
    const auto copied = std::dynamic_pointer_cast<KRVPart>(onSheet->copy());
    const auto removed = placing(door, 40);
    const auto ofCupboard = placing(cupboard, 60);
    doc.section->addShapes({onSheet, group, copied, removed, ofCupboard});
    // Closes the group holding the additions, so the single undo at the end takes back the removal
    // and leaves the other shapes in place.
    doc.undo().endEventGroup();
    doc.section->shapeManager()->removeShape(removed);
    doc.undo().endEventGroup();
    {
        // This part is destroyed at the end of the block, before any shape changes, so the later
        // change must not touch it.
        const auto gone = placing(door, 80);
    }

    pf::KeyedArchiver archiver;
    // The item and the part placing it go into the same archive, so that the part read back refers
    // to the same item object as the one read under its own key, as checked below.
    archiver.encodeObject(door, QStringLiteral("item"));
    archiver.encodeObject(onSheet, QStringLiteral("part"));
    pf::KeyedUnarchiver reader(archiver.finishEncoding(), partItemCodingClasses());
    const auto readDoor = reader.decodeObjectOfClass<KRVPartItem>(QStringLiteral("item"));
    const auto readPart = reader.decodeObjectOfClass<KRVPart>(QStringLiteral("part"));
    ASSERT_TRUE(readDoor && readPart) << reader.errorString().toStdString();
    ASSERT_EQ(readPart->partItem(), readDoor);
    items->addPartItem(readDoor);

    // The part read back places the item read back and not the original, so the shape of both
    // definitions has to change for all rows to reach the new height.
    for (const auto& definition : {door, readDoor}) {
        const auto shape = std::dynamic_pointer_cast<KRVRectangle>(definition->shapes().front());
        ASSERT_TRUE(shape);
        // Without the pause the resize could become the newest undo step, and the undo below would
        // take that back instead of the removal.
        const pf::UndoRegistrationPause pause(&doc.undo());
        shape->setRectangle({{0, 0, 0}, {10, 30}});
        shape->makeRealBounds();
        // Comes after the rectangle and its bounds are up to date, since the placements work out
        // their own bounds from them. Nothing in this test recomputes the bounds of the placements
        // directly.
        shape->didChangeBounds();
    }
    const struct {
        const char* name;
        std::shared_ptr<KRVShape> part;
    } rows[] = {
        {"on the sheet", onSheet},
        {"in a group", inGroup},
        {"the group", group},
        {"copied", copied},
        {"read back", readPart},
        {"in another definition", inCupboard},
        {"of that definition", ofCupboard},
        {"out of the drawing", removed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The height goes from 10 to 30. For the cupboard the change passes through two levels:
        // from the door to the part inside the cupboard, and from there to the part placing the
        // cupboard.
        EXPECT_NEAR(row.part->realBounds().size.height, 30, 1e-9);
    }
    doc.undo().undo();
    // The shapes were added to the layer as onSheet, group, copied, removed and ofCupboard, which
    // makes the removed one number 3 counted from 0. The part inside the group is not counted
    // separately.
    EXPECT_EQ(removed->sectionItem()->shapeManager()->indexOfShape(removed.get(), layer.get()), 3);
    EXPECT_NEAR(removed->realBounds().size.height, 30, 1e-9);
}
