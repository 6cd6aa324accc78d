/*
 * Exercises one stroke record in turn: its empty state, copying, drawing, keyed archiving and its
 * static lookup of the current document. Sharing is tested by pointer identity, while drawing is
 * tested by reading pixels back from an image. The archive tests encode a record, decode it
 * through the class table from strokeClasses, and compare the result with what went in. The width
 * and dash items come back only when something besides the record encodes them, so the tests
 * differ in what they put at the archive's top level.
 */
#include "curves/KRVStrokePath.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "geometry/KRVDashPattern.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVLineWidthItem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <functional>

namespace {

// A fully filled record for the tests to copy or archive. Kind, colour, items and path all differ
// from what a new record reports, so a field lost on the way shows up. The parts stay reachable as
// members so that tests can compare pointers and edit the line after the record has taken it.
struct HatchLine {
    std::shared_ptr<KRVLineWidthItem> width = std::make_shared<KRVLineWidthItem>();
    std::shared_ptr<KRVDashItem> dash = std::make_shared<KRVDashItem>();
    std::shared_ptr<KRVStrokePath> path = std::make_shared<KRVStrokePath>();
    std::shared_ptr<pf::BezierPath> line = std::make_shared<pf::BezierPath>();

    HatchLine()
    {
        width->setLineWidth(0.25);
        dash->setDashItemName(QStringLiteral("dotted"));
        path->setStrokeKind(KRVStrokePath::PatternHatchKind);
        path->setStrokeColor(pf::Color(0.2, 0.4, 0.6, 0.8));
        path->setLineWidthItem(width);
        path->setDashItem(dash);
        line->moveToPoint({0, 0});
        line->lineToPoint({10, 0});
        path->setStrokePath(line);
    }
};

// Maps archived class names to factories for the unarchiver. The strings have to equal the class
// names written in the archive, and ForgedStrokePath relies on this to have its keys read by the
// real record.
pf::CodingClasses strokeClasses()
{
    pf::CodingClasses classes;
    classes.add<KRVStrokePath>(QStringLiteral("KRVStrokePath"));
    classes.add(QStringLiteral("KRVLineWidthItem"),
                [] { return std::make_shared<KRVLineWidthItem>(); });
    classes.add(QStringLiteral("KRVDashItem"), [] { return std::make_shared<KRVDashItem>(); });
    return classes;
}

TEST(StrokePath, NewRecordIsEmpty)
{
    const KRVStrokePath path;
    EXPECT_FALSE(path.owner());
    EXPECT_EQ(path.strokeKind(), KRVStrokePath::HatchLineKind);
    EXPECT_FALSE(path.strokeColor());
    EXPECT_FALSE(path.lineWidthItem());
    EXPECT_FALSE(path.dashItem());
    EXPECT_EQ(path.dashPattern(), nullptr);
    EXPECT_FALSE(path.hasStrokePath());
    // Asking for the converted path is allowed without any path set and yields an empty one, so
    // callers need no check of hasStrokePath first.
    EXPECT_TRUE(path.convertedStrokePath().isEmpty());
}

TEST(StrokePath, CopySharesItemsAndPathButNotItsOwnerLifetime)
{
    HatchLine line;
    const auto owner = std::make_shared<KRVDashItem>();
    line.path->setOwner(owner);
    const auto copy = line.path->copy();
    EXPECT_EQ(copy->owner(), owner);
    EXPECT_EQ(copy->strokeKind(), KRVStrokePath::PatternHatchKind);
    EXPECT_EQ(copy->strokeColor(), line.path->strokeColor());
    EXPECT_EQ(copy->lineWidthItem(), line.width);
    EXPECT_EQ(copy->dashItem(), line.dash);
    // The pattern is the dash item itself seen through its KRVDashPattern base, not a separate
    // object. The cast is needed to compare the same base address.
    EXPECT_EQ(copy->dashPattern(), static_cast<const KRVDashPattern*>(line.dash.get()));
    // One move and one line make two elements. Reading the count here also has the path converted
    // once before the edit below, so the later count of 3 shows that an earlier conversion is not
    // reused after an edit.
    EXPECT_EQ(copy->convertedStrokePath().elementCount(), 2);

    // Editing the shared path shows in both; giving the source another path does not.
    line.line->lineToPoint({10, 10});
    EXPECT_EQ(copy->convertedStrokePath().elementCount(), 3);
    line.path->setStrokePath(std::make_shared<pf::BezierPath>());
    EXPECT_EQ(copy->convertedStrokePath().elementCount(), 3);
    line.path->setStrokeColor(pf::Color::redColor());
    EXPECT_EQ(copy->strokeColor(), pf::Color(0.2, 0.4, 0.6, 0.8));

    // The owner is not kept alive by the records.
    const std::weak_ptr<KRVDashItem> watched = owner;
    // Once both records have let go, the local pointer must be the only strong reference left. A
    // count above 1 would mean that a record or its copy still held the owner somewhere.
    line.path->setOwner(nullptr);
    copy->setOwner(nullptr);
    EXPECT_EQ(watched.use_count(), 1);
}

// The record keeps its path converted for the painter, or is given the painter's chunks alone;
// either way it must draw the path it holds at the time, after the path was replaced or given
// a line in place since the last drawing.
TEST(StrokePath, DrawsThePathItHoldsNow)
{
    // A horizontal line over the full image width at the given height, so any x will do for
    // sampling and only y tells the rows apart.
    const auto across = [](double y) {
        auto line = std::make_shared<pf::BezierPath>();
        line->moveToPoint({0, y});
        line->lineToPoint({100, y});
        return line;
    };
    // The change runs between two drawings of the same record. The points lit and dark are
    // expected black and white afterwards, in coordinates whose y grows upwards.
    struct Row {
        const char* name;
        bool givenAsChunks;
        std::function<void(KRVStrokePath&, pf::BezierPath& given)> change;
        QPoint lit, dark;
    };
    const Row rows[] = {
        {"unchanged", false, [](KRVStrokePath&, pf::BezierPath&) {}, {50, 10}, {50, 50}},
        {"given as chunks, unchanged",
         true,
         [](KRVStrokePath&, pf::BezierPath&) {},
         {50, 10},
         {50, 50}},
        {"path replaced",
         false,
         [&](KRVStrokePath& record, pf::BezierPath&) { record.setStrokePath(across(50)); },
         {50, 50},
         {50, 10}},
        {"chunks replaced by a path",
         true,
         [&](KRVStrokePath& record, pf::BezierPath&) { record.setStrokePath(across(50)); },
         {50, 50},
         {50, 10}},
        {"line added in place",
         false,
         [](KRVStrokePath&, pf::BezierPath& given) {
             given.moveToPoint({0, 90});
             given.lineToPoint({100, 90});
         },
         {50, 90},
         {50, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVStrokePath record;
        const std::shared_ptr<pf::BezierPath> given = across(10);
        // Both ways of giving the path describe the same line at y 10, so the first drawing has to
        // look alike whichever is used.
        if (row.givenAsChunks)
            record.setStrokeChunks(given->toPathChunks());
        else
            record.setStrokePath(given);
        // Each call paints on a fresh white image, so black left from the first drawing can't be
        // mistaken for output of the second.
        const auto draw = [&record] {
            QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            // The scope has to come before the colour and the stroke, since neither is handed a
            // context and both work on the current one.
            pf::GraphicsContext::Scope scope(image);
            pf::Color::blackColor().setStroke();
            // Width 4 spreads the line at y 10 over 8 to 12. The sampled pixel spans 10 to 11 and
            // is fully covered, so smoothing at the edges can't turn it grey.
            record.strokeWithWidth(4, nullptr);
            return image;
        };
        // Image rows count from the top, so y is flipped: in an image 100 high, y 10 is read from
        // row 100 - 1 - 10 = 89.
        const auto at = [](const QImage& image, QPoint p) {
            return image.pixelColor(p.x(), image.height() - 1 - p.y());
        };
        // This drawing is more than a sanity check: it gives the record the chance to keep a
        // conversion, which the change that follows must make stale.
        EXPECT_EQ(at(draw(), {50, 10}), QColor(Qt::black)) << "the first drawing";
        row.change(record, *given);
        const QImage image = draw();
        EXPECT_EQ(at(image, row.lit), QColor(Qt::black));
        EXPECT_EQ(at(image, row.dark), QColor(Qt::white));
    }
}

// A record given chunks draws them as given, and its copies share them as they share any path.
TEST(StrokePath, ChunksGivenAreKeptAsTheyAreAndSharedByCopies)
{
    pf::BezierPath laid = pf::BezierPath::bezierPathWithRect({0, 0, 10, 5});
    laid.moveToPoint({20, 0});
    laid.lineToPoint({30, 10});
    KRVStrokePath record;
    record.setStrokeChunks(laid.toPathChunks());
    const auto copy = record.copy();
    ASSERT_TRUE(record.hasStrokePath());
    EXPECT_EQ(record.convertedStrokePath().elementCount(), laid.elementCount());
    // Compares addresses, not contents: the copy must return the very same converted path, where
    // an equal duplicate would fail.
    EXPECT_EQ(&copy->convertedStrokePath(), &record.convertedStrokePath());
}

TEST(StrokePath, KeyedFormKeepsColourAndItemsOnly)
{
    HatchLine line;
    // The owner is an object that is archived too, so if the record did store its owner, decoding
    // could restore it and the check below would notice.
    line.path->setOwner(line.width);
    pf::KeyedArchiver archiver;
    // Encoding the items in their own right is what lets the record's references to them resolve.
    // The next archive test leaves this out and gets no items back.
    archiver.encodeObject(line.width, QStringLiteral("width"));
    archiver.encodeObject(line.dash, QStringLiteral("dash"));
    archiver.encodeObject(line.path, QStringLiteral("path"));
    const QByteArray data = archiver.finishEncoding();
    ASSERT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();

    pf::KeyedUnarchiver unarchiver(data, strokeClasses());
    const auto width = unarchiver.decodeObjectOfClass<KRVLineWidthItem>(QStringLiteral("width"));
    const auto dash = unarchiver.decodeObjectOfClass<KRVDashItem>(QStringLiteral("dash"));
    const auto path = unarchiver.decodeObjectOfClass<KRVStrokePath>(QStringLiteral("path"));
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->strokeColor(), pf::Color(0.2, 0.4, 0.6, 0.8));
    // Pointer equality: the record must refer to the one decoded item, not to a second item with
    // the same width.
    EXPECT_EQ(path->lineWidthItem(), width);
    EXPECT_EQ(path->lineWidthItem()->lineWidth(), 0.25);
    EXPECT_EQ(path->dashItem(), dash);
    EXPECT_EQ(path->dashItem()->dashItemName(), QStringLiteral("dotted"));
    // Whatever the archived record held, kind, owner and path are not stored.
    EXPECT_EQ(path->strokeKind(), KRVStrokePath::HatchLineKind);
    EXPECT_FALSE(path->owner());
    EXPECT_FALSE(path->hasStrokePath());

    // Looks at the raw archive, independently of the unarchiver. Comparing the whole key set rules
    // out extra keys for kind, owner or path, and the reference comparisons show that record and
    // top level point at the same stored objects.
    EXPECT_TRUE(tralm::test::plistlibAccepts(data, QStringLiteral(R"(
objects = a['$objects']
record = objects[a['$top']['path']]
assert set(record) == {'$class', 'strokePath_color', 'strokePath_lineWidthItem', 'strokePath_dashItem'}, record
assert objects[record['$class']]['$classname'] == 'KRVStrokePath', objects[record['$class']]
assert record['strokePath_lineWidthItem'] == a['$top']['width'], record
assert record['strokePath_dashItem'] == a['$top']['dash'], record
)")));
}

TEST(StrokePath, KeyedRecordAloneHasNoItemsAndNoColourWhenItHadNone)
{
    HatchLine line;
    line.path->setStrokeColor(std::nullopt);
    pf::KeyedArchiver archiver;
    // Only the record is encoded here. Its width and dash are set, yet both decode as none because
    // nothing else put them in the archive.
    archiver.encodeObject(line.path, QStringLiteral("path"));
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), strokeClasses());
    const auto path = unarchiver.decodeObjectOfClass<KRVStrokePath>(QStringLiteral("path"));
    ASSERT_TRUE(path) << unarchiver.errorString().toStdString();
    EXPECT_FALSE(path->strokeColor());
    EXPECT_FALSE(path->lineWidthItem());
    EXPECT_FALSE(path->dashItem());
}

// A stroke path record as a broken or hostile file could hold it: a dash where the line
// width belongs.
class ForgedStrokePath : public pf::Coding {
public:
    std::shared_ptr<KRVDashItem> dash = std::make_shared<KRVDashItem>();
    // Borrowing the record's class name makes the unarchiver build a real KRVStrokePath from the
    // keys written below.
    QString classNameForCoder() const override { return QStringLiteral("KRVStrokePath"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        coder.encodeObject(dash, QStringLiteral("strokePath_lineWidthItem"));
    }
    // Stays empty because decoding creates the class registered under the name, never this one.
    void initWithCoder(pf::KeyedUnarchiver&) override {}
};

TEST(StrokePath, ItemsOfAnotherClassAreRefused)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::make_shared<ForgedStrokePath>(), QStringLiteral("path"));
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), strokeClasses());
    EXPECT_FALSE(unarchiver.decodeObjectOfClass<KRVStrokePath>(QStringLiteral("path")));
    EXPECT_TRUE(unarchiver.hasError());
    const QString error = unarchiver.errorString();
    // The message must name both the key at fault and the class expected there, so a damaged file
    // can be diagnosed from the text alone.
    EXPECT_TRUE(error.contains(QStringLiteral("strokePath_lineWidthItem"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("KRVLineWidthItem"))) << error.toStdString();
}

TEST(StrokePath, CurrentDocumentIsTheApplications)
{
    KRVDocumentController& controller = KRVDocumentController::sharedDocumentController();
    const auto open = std::make_shared<KRVDocument>();
    const auto front = std::make_shared<KRVDocument>();
    controller.addDocument(open);
    controller.addDocument(front);
    // With no current document set yet, the first one added is reported, not the latest.
    EXPECT_EQ(KRVStrokePath::currentDocument(), open);
    controller.setCurrentDocument(front);
    EXPECT_EQ(KRVStrokePath::currentDocument(), front);
    // The controller is shared by the whole process, so the documents are taken out again to keep
    // them from leaking into later tests. Events still queued are then run while both documents
    // are alive.
    controller.setCurrentDocument(nullptr);
    controller.removeDocument(open);
    controller.removeDocument(front);
    QCoreApplication::processEvents();
}

} // namespace
