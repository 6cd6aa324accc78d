/*
 * Checks how sections are drawn, on the layout sheet and on their own, and how the layout section
 * is archived and written to an SXF sheet record. LayoutDocument sets up three sections, the
 * layout first and then A and B, each with a LoggingShape that appends to one shared log instead
 * of painting. A test makes a view, puts a painter in scope as the current graphics context,
 * draws, and reads the log for what was drawn, in what order and whether clipped. The scope must
 * be open before drawing, since the shapes ask the current context about clipping.
 */
#include "SectionFixtures.h"

#include "exchange/sxf/lib/SXFTableRecords.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLayoutSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVLayoutTabViewItem.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace {

// Notes in the shared log the name of its section, and whether it was clipped, when drawn.
class LoggingShape : public RectShape {
public:
    struct Entry {
        QString section;
        bool clipped;
        // Lets a test compare a whole log with the expected list in one go, order included.
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    LoggingShape(std::vector<Entry>& log, QString section) : m_log(log), m_name(section) {}

    void drawInView(const KRVDrawingOptions&, float) override
    {
        m_log.push_back({m_name, pf::GraphicsContext::current()->painter().hasClipping()});
    }

private:
    // A reference to the document's own vector, so the shapes of different sections write into one
    // log and their drawing order can be read from it.
    std::vector<Entry>& m_log;
    QString m_name;
};

// Gives the drawing code the few answers it needs without a window: the kind of view, the section
// shown and a zoom of 1.
class LayoutSheetView : public KRVDrawingView {
public:
    explicit LayoutSheetView(std::shared_ptr<KRVSectionItem> section, Kind kind = Kind::Layout)
        : m_section(section), m_kind(kind)
    {
    }
    Kind drawingViewKind() const override { return m_kind; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return 1; }

private:
    std::shared_ptr<KRVSectionItem> m_section;
    Kind m_kind;
};

// A document of the sections layout, A and B, each with one shape at the inner origin.
struct LayoutDocument : SectionDocument {
    std::vector<LoggingShape::Entry> log;
    std::vector<std::shared_ptr<KRVLayerItem>> layers;
    std::shared_ptr<KRVSectionItem> layout;
    std::shared_ptr<KRVSectionItem> a;
    std::shared_ptr<KRVSectionItem> b;

    LayoutDocument()
    {
        // Clears whatever sections the base fixture left, so the layout lands at position 0, A at
        // 1 and B at 2. The archive tests rely on these positions.
        sections->removeAllSectionItems();
        layers = addLayers({"L"});
        layout = KRVLayoutSectionItem::makeWithSectionManager(sections);
        a = KRVSectionItem::makeWithSectionManager(sections);
        b = KRVSectionItem::makeWithSectionManager(sections);
        for (const auto& [section, name] : {std::pair{layout, "layout"}, {a, "A"}, {b, "B"}}) {
            section->setSectionName(name);
            sections->addSectionItem(section);
            auto shape = std::make_shared<LoggingShape>(log, name);
            shape->setRealBounds({{0, 0, 0}, {10, 10}});
            // The three shapes share one layer, so hiding that layer hides them all.
            shape->setLayerItem(layers[0]);
            shape->setSectionItem(section);
            section->shapeManager()->addShape(shape);
        }
    }
};

const NSRect everywhere{{0, 0}, {40000, 40000}};

} // namespace

TEST(LayoutSheet, DrawsTheOtherSectionsTheFirstOnTop)
{
    LayoutDocument doc;
    // The angle is set first and the transform worked out after it; the conversions to display
    // coordinates go by the transform.
    doc.a->setAngle(15);
    doc.a->setTransform();
    const LayoutSheetView view(doc.layout);
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const pf::GraphicsContext::Scope scope(painter, true);
    static_cast<const KRVLayoutSectionItem&>(*doc.layout).drawSectionInRect(everywhere, &view);
    // A turned section is drawn whole on the layout sheet; an unturned one is cut to the area.
    EXPECT_EQ(doc.log, (std::vector<LoggingShape::Entry>{{"B", true}, {"A", false}}));

    doc.log.clear();
    // With the shared layer hidden, the same call must not draw a single shape.
    doc.layers[0]->setIsVisible(false);
    static_cast<const KRVLayoutSectionItem&>(*doc.layout).drawSectionInRect(everywhere, &view);
    EXPECT_TRUE(doc.log.empty());
}

TEST(LayoutSheet, OwnSheetDrawsInListOrderUncutAndOnlyWhatMeetsTheRect)
{
    LayoutDocument doc;
    auto later = std::make_shared<LoggingShape>(doc.log, "A later");
    // Well away from the first shape, which covers 0 to 10, so that a small area can take in one
    // and miss the other.
    later->setRealBounds({{100, 100, 0}, {10, 10}});
    later->setLayerItem(doc.layers[0]);
    later->setSectionItem(doc.a);
    doc.a->shapeManager()->addShape(later);
    // The Graphic kind stands for the section's own sheet, where nothing is clipped, though A is
    // not turned here.
    const LayoutSheetView view(doc.a, KRVDrawingView::Kind::Graphic);
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const pf::GraphicsContext::Scope scope(painter, true);
    doc.a->drawShapesInRect(everywhere, &view);
    EXPECT_EQ(doc.log, (std::vector<LoggingShape::Entry>{{"A", false}, {"A later", false}}));

    doc.log.clear();
    // The area is given in display coordinates, so the square of the first shape is converted
    // before it is used.
    const NSRect nearOrigin = doc.a->convertRectToDisplayFromInner({{0, 0, 0}, {10, 10}});
    doc.a->drawShapesInRect(nearOrigin, &view);
    EXPECT_EQ(doc.log, (std::vector<LoggingShape::Entry>{{"A", false}}));
}

// The fault: the area redrawn was turned into the section's coordinates by its corner and
// size alone, which for a turned section is the wrong side of the corner, and its shapes
// vanished from the sheet.
TEST(LayoutSheet, ATurnedSectionDrawsWhatMeetsTheAreaRedrawn)
{
    for (const double angle : {90.0, 180.0, 270.0}) {
        SCOPED_TRACE(angle);
        LayoutDocument doc;
        doc.a->setAngle(angle);
        doc.a->setTransform();
        // The limits start inverted, so the first corner sets all four of them. Each corner has to
        // be converted, because a turn changes which one ends up leftmost or lowest.
        double left = DBL_MAX, right = -DBL_MAX, bottom = DBL_MAX, top = -DBL_MAX;
        // An area about the shape's 10 by 10 square, 5 beyond it on every side.
        for (const KRVPoint corner :
             {KRVPoint{-5, -5, 0}, KRVPoint{15, -5, 0}, KRVPoint{-5, 15, 0}, KRVPoint{15, 15, 0}}) {
            const NSPoint p = doc.a->convertPointToDisplayFromInner(corner);
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
        const LayoutSheetView view(doc.layout);
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        const pf::GraphicsContext::Scope scope(painter, true);
        // The area is passed as corner and size with both lengths positive, whichever way the
        // section is turned.
        doc.a->drawShapesInRect({{left, bottom}, {right - left, top - bottom}}, &view);
        EXPECT_EQ(doc.log, (std::vector<LoggingShape::Entry>{{"A", false}}));
    }
}

TEST(LayoutSheet, ArchivesUnderItsOwnClass)
{
    LayoutDocument doc;
    const QVariantList array = doc.sections->arrayOfArchiveManager();
    QString error;
    const auto read = KRVSectionManager::unArchiveManagerFromArray(array, doc.general, error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->items().size(), 3u);
    // The accessor returns the base type, so only a cast tells whether the reader made the layout
    // class. The second section must stay an ordinary one, and copy() must keep the class too.
    EXPECT_TRUE(dynamic_cast<KRVLayoutSectionItem*>(read->layoutSectionItem().get()));
    EXPECT_FALSE(dynamic_cast<KRVLayoutSectionItem*>(read->items()[1].get()));
    EXPECT_TRUE(dynamic_cast<KRVLayoutSectionItem*>(doc.layout->copy().get()));
}

TEST(LayoutSheet, HasALayoutTabInBothArchiveForms)
{
    LayoutDocument doc;
    const auto isLayoutTab = [](const std::shared_ptr<KRVSectionItem>& section) {
        return dynamic_cast<KRVLayoutTabViewItem*>(section->tabViewItem().get()) != nullptr;
    };
    EXPECT_TRUE(isLayoutTab(doc.layout));
    EXPECT_FALSE(isLayoutTab(doc.a));
    // Element 9 of a section's array is the array of its tab, which starts with the tab's class
    // name; a positional reader can tell the two kinds of tab apart by it.
    EXPECT_EQ(doc.layout->arrayOfArchiveSectionItem()[9].toList().value(0),
              QVariant(QStringLiteral("KRVLayoutTabViewItem")));

    QString error;
    const auto positional = KRVSectionManager::unArchiveManagerFromArray(
        doc.sections->arrayOfArchiveManager(), doc.general, error);
    ASSERT_TRUE(positional) << error.toStdString();

    pf::KeyedArchiver archiver;
    archiver.encodeObject(doc.sections, QStringLiteral("sections"));
    pf::CodingClasses classes;
    classes.add<KRVSectionManager>(KRVSectionManager::className());
    KRVSectionManager::addItemCodingClasses(classes);
    // The shapes in the archive need a class to be decoded into, and RectShape is entered for the
    // name KRVShape.
    classes.add<RectShape>(QStringLiteral("KRVShape"));
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    const auto keyed =
        unarchiver.decodeObjectOfClass<KRVSectionManager>(QStringLiteral("sections"));
    ASSERT_TRUE(keyed) << unarchiver.errorString().toStdString();

    // Both readers' results go through the same checks, and the trace names the form that failed.
    for (const auto& [form, read] : {std::pair{"positional", positional}, {"keyed", keyed}}) {
        SCOPED_TRACE(form);
        ASSERT_EQ(read->items().size(), 3u);
        EXPECT_TRUE(isLayoutTab(read->items()[0]));
        EXPECT_FALSE(isLayoutTab(read->items()[1]));
        // The tab must point back to the section just read, not to the one it was archived from.
        EXPECT_EQ(read->items()[0]->tabViewItem()->sectionItem(), read->items()[0]);
    }
}

TEST(LayoutSheet, SheetRecordFromTheForm)
{
    LayoutDocument doc;
    const auto& layout = static_cast<const KRVLayoutSectionItem&>(*doc.layout);
    auto form = std::make_shared<KRVFormItem>();
    // 300 characters of two bytes each make 600 bytes.
    form->setFormName(QString(300, QChar(0x56f3))); // longer than the field in CP932
    form->setSheetType(9);
    form->setOrient(1);
    form->setPaperWidth(420.7f);
    form->setPaperHeight(297.3f);
    doc.general->setFormItem(form);

    Sheet_StructDF record;
    // With x in every byte, a name left without a terminator would run to the end of the field and
    // fail the length check below.
    std::memset(&record, 'x', sizeof record);
    ASSERT_TRUE(layout.archiveFormItemToSXFStruct(&record, doc.general));
    // The paper size is cut to whole numbers, not rounded: 420.7 becomes 420, where rounding would
    // give 421.
    EXPECT_EQ(record.width, 420);
    EXPECT_EQ(record.height, 297);
    EXPECT_EQ(record.sheet_type, 9);
    EXPECT_EQ(record.orient, 1);
    // Bounded by the field size, so the count stays inside the record even if no terminator was
    // written.
    const size_t length = strnlen(record.name, sizeof record.name);
    ASSERT_LT(length, sizeof record.name);
    EXPECT_EQ(length % 2, 0u); // cut between double-byte characters
    EXPECT_GT(length, 0u);

    // Without a form there is nothing to fill the record from, and the call reports false.
    doc.general->setFormItem(nullptr);
    EXPECT_FALSE(layout.archiveFormItemToSXFStruct(&record, doc.general));
}
