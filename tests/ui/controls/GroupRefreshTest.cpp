#include "ResourceListSupport.h"

#include "annotations/KRVLetter.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/BlendMode.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVGroup.h"
#include "support/SheetViewStandIn.h"
#include "view/KRVTabViewItem.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using resourcelists::ResourceDocument;

namespace {

KRVRect rectAt(double x, double y, double width, double height)
{
    return KRVRect{{x, y, 0}, {width, height}};
}

std::shared_ptr<KRVGroup> innerGroupOf(const KRVGroup& group)
{
    return std::dynamic_pointer_cast<KRVGroup>(group.children().at(2));
}

// Made, and kept by the group, as drawing makes it.
std::optional<QRectF> outlineBounds(KRVGroup& group)
{
    const std::optional<pf::BezierPath> outline = group.bezierPathWithRatio(1.0f);
    return outline ? std::optional(outline->bounds()) : std::nullopt;
}

::testing::AssertionResult samePicture(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size())
        return ::testing::AssertionFailure() << "the sizes differ";
    long differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y))
                ++differing;
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ";
}

::testing::AssertionResult sameRect(const KRVRect& actual, const KRVRect& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const auto text = [](const KRVRect& r) {
        return QStringLiteral("(%1, %2, %3 x %4)")
            .arg(r.origin.x)
            .arg(r.origin.y)
            .arg(r.size.width)
            .arg(r.size.height)
            .toStdString();
    };
    return ::testing::AssertionFailure()
           << text(actual) << " where " << text(expected) << " was expected";
}

// A document whose first drawing sheet holds a group in the draw mode given and, beside it, a
// part placing Q.
//   group: a "$$Org" text, a part placing P, an inner group, a white rectangle last
//   inner: a hatched rectangle, a part placing Q, a white rectangle last
//   P: a square, a hatched square and a "$$Org" text
//   Q: a square and a part placing P
// The organisation's name is "A" to begin with. The group is drawn once, so that both groups
// hold their masked pictures (in mask mode) and outlines.
struct GroupRefreshDocument {
    unsigned long drawMode;
    ResourceDocument doc;
    std::shared_ptr<KRVSectionItem> sheet = doc.general->sectionManager()->items().at(1);
    std::shared_ptr<KRVPartItemManager> parts = doc.general->partItemManager();
    std::shared_ptr<KRVHatchItem> hatch = makeHatch(QStringLiteral("h"), 1.5);
    std::shared_ptr<KRVPartItem> p;
    std::shared_ptr<KRVPartItem> q;
    std::shared_ptr<KRVGroup> group;
    std::shared_ptr<KRVPart> placedQ;
    // The rects the sheet was asked to draw again.
    std::vector<NSRect> redrawn;
    QMetaObject::Connection redraws;

    explicit GroupRefreshDocument(unsigned long mode) : drawMode(mode)
    {
        // A letter of a part item measures with the values of the document being made.
        KRVDocumentController::sharedDocumentController().setCreatingDocument(doc.document);
        setOrganization(QStringLiteral("A"));
        doc.general->hatchManager()->addHatchItem(hatch);
        parts->items().clear();
        p = addItem(QStringLiteral("P"),
                    {square(0, 0, 10), hatched(rectAt(2, 2, 6, 6)), letter(KRVPoint{1, 12, 0})});
        q = addItem(QStringLiteral("Q"), {square(0, 0, 10), placed(p, 12, 0)});
        group = makeGroup();
        placedQ = placed(q, 130, 10);
        onSheet(group);
        onSheet(placedQ);
        sheet->addShapes({group, placedQ});
        picture(*group);
        outlineBounds(*group);
        outlineBounds(*innerGroupOf(*group));
        redraws = QObject::connect(sheet->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect,
                                   [this](NSRect rect) { redrawn.push_back(rect); });
    }
    ~GroupRefreshDocument()
    {
        QObject::disconnect(redraws);
        KRVDocumentController::sharedDocumentController().setCreatingDocument(nullptr);
    }

    // A hatch of the document's manager; not listed.
    std::shared_ptr<KRVHatchItem> makeHatch(const QString& name, double pitch)
    {
        auto made = KRVHatchItem::make();
        made->setHatchName(name);
        made->hatchPartAtIndex(0)->setHatchPitch(pitch);
        made->setManager(doc.general->hatchManager());
        return made;
    }
    // An item of the shapes, owned as a drawing read from a file owns them; not listed.
    std::shared_ptr<KRVPartItem> makeItem(const QString& name,
                                          const std::vector<std::shared_ptr<KRVShape>>& shapes)
    {
        auto item = std::make_shared<KRVPartItem>();
        item->setPartName(name);
        item->setManager(parts);
        for (const auto& shape : shapes) {
            shape->setIsChild(true);
            item->addShape(shape);
            shape->makeRealBounds();
        }
        return item;
    }
    std::shared_ptr<KRVPartItem> addItem(const QString& name,
                                         const std::vector<std::shared_ptr<KRVShape>>& shapes)
    {
        auto item = makeItem(name, shapes);
        parts->addPartItem(item);
        return item;
    }

    template <class Shape> std::shared_ptr<Shape> drawn(std::shared_ptr<Shape> shape)
    {
        doc.general->setCurrentAttribute(*shape);
        shape->setVisible(true);
        return shape;
    }
    std::shared_ptr<KRVShape> filled(KRVRect rect, const pf::Color& fill)
    {
        auto shape = drawn(std::make_shared<KRVRectangle>());
        shape->setRectangle(rect);
        shape->setStrokeColor(std::nullopt);
        shape->setFillColor(fill);
        return shape;
    }
    std::shared_ptr<KRVShape> square(double x, double y, double side)
    {
        auto shape = drawn(std::make_shared<KRVRectangle>());
        shape->setRectangle(rectAt(x, y, side, side));
        return shape;
    }
    std::shared_ptr<KRVShape> hatched(KRVRect rect)
    {
        auto shape = drawn(std::make_shared<KRVRectangle>());
        shape->setRectangle(rect);
        shape->setHatchItem(hatch);
        return shape;
    }
    std::shared_ptr<KRVShape> letter(KRVPoint origin)
    {
        auto shape = drawn(std::make_shared<KRVLetter>());
        shape->setLine(QStringLiteral("$$Org"));
        shape->setOrigin(origin);
        return shape;
    }
    std::shared_ptr<KRVPart> placed(const std::shared_ptr<KRVPartItem>& item, double x, double y)
    {
        auto part = drawn(std::make_shared<KRVPart>());
        part->setPartItem(item);
        part->setPosition_x(x);
        part->setPosition_y(y);
        return part;
    }
    void onSheet(const std::shared_ptr<KRVShape>& shape)
    {
        shape->setSectionItem(sheet);
        shape->setLayerItem(doc.general->layerManager()->currentLayerItem());
        shape->makeRealBounds();
    }

    // The group as the fixture's comment gives it, of the items and hatch the document has
    // now; on the sheet, not added to it.
    std::shared_ptr<KRVGroup> makeGroup()
    {
        const auto grouped = [this](const std::vector<std::shared_ptr<KRVShape>>& members) {
            auto made = std::make_shared<KRVGroup>();
            for (const auto& member : members)
                made->addChild(member);
            made->setDrawMode(drawMode);
            made->setBlendMode(static_cast<unsigned long>(pf::BlendMode::Multiply));
            return made;
        };
        const auto white = pf::Color::whiteColor();
        auto inner = grouped({hatched(rectAt(60, 5, 20, 20)), placed(q, 60, 30),
                              filled(rectAt(55, 0, 40, 60), white)});
        auto outer = grouped({letter(KRVPoint{5, 5, 0}), placed(p, 5, 20), inner,
                              filled(rectAt(0, 0, 120, 80), white)});
        onSheet(outer);
        return outer;
    }

    void setOrganization(const QString& name)
    {
        doc.document->setDocumentValuesDic(QVariantMap{{KRVFileOrganizationKey, name}});
    }
    // Replaces the list's entry as an import of the same name does.
    template <class Item>
    void replaceInList(std::vector<std::shared_ptr<Item>>& list, const std::shared_ptr<Item>& old,
                       const std::shared_ptr<Item>& replacement)
    {
        std::replace(list.begin(), list.end(), old, replacement);
    }

    // The group drawn on white, two pixels a millimetre.
    QImage picture(KRVGroup& shown)
    {
        QImage image(260, 180, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const SheetView view(sheet);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(2, 2));
        shown.drawInView(KRVDrawingOptions::make(doc.general.get(), &view), 1.0f);
        return image;
    }
    bool wasRedrawn(const KRVShape& shape) const
    {
        return std::any_of(redrawn.begin(), redrawn.end(), [&](NSRect rect) {
            return KRVDisplayRectContainsRect(rect, shape.drawingBounds());
        });
    }
};

} // namespace

// Regression: a masked or blended group kept the picture and outline it had made before a member's
// text showed a new document value, or a hatch or part item its members use was replaced; a part
// whose definition places the replaced item kept its old bounds and was not drawn again.
TEST(GroupRefresh, AChangeWithinAMaskedOrBlendedGroupShowsInItsPictureAndBounds)
{
    const struct {
        const char* name;
        std::function<void(GroupRefreshDocument&)> change;
        // Whether the part placing Q beside the group changes its size.
        bool placementResized;
    } rows[] = {
        {"the document value its texts show",
         [](GroupRefreshDocument& d) {
             d.setOrganization(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
         },
         true},
        {"the hatch item its members draw",
         [](GroupRefreshDocument& d) {
             const auto old = d.hatch;
             d.hatch = d.makeHatch(QStringLiteral("h"), 4);
             d.doc.edit(d.doc.general->hatchManager());
             d.doc.controller.replaceHatchItemOfShapes(old, d.hatch);
             d.replaceInList(d.doc.general->hatchManager()->items(), old, d.hatch);
         },
         false},
        {"the part item its parts place",
         [](GroupRefreshDocument& d) {
             const auto old = d.p;
             d.p = d.makeItem(QStringLiteral("P"),
                              {d.square(0, 0, 25), d.hatched(rectAt(5, 5, 15, 15))});
             d.doc.edit(d.parts);
             d.doc.controller.replacePartItemOfShapes(old, d.p);
             d.replaceInList(d.parts->items(), old, d.p);
         },
         true},
    };
    for (const unsigned long mode : {KRVGroupDrawModeMask, KRVGroupDrawModeBlend}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) +
                         (mode == KRVGroupDrawModeMask ? ", masked" : ", blended"));
            GroupRefreshDocument d(mode);
            const std::shared_ptr<KRVGroup> inner = innerGroupOf(*d.group);
            if (mode == KRVGroupDrawModeMask) {
                ASSERT_TRUE(d.group->maskedImageRep()) << "the picture was made and kept";
                ASSERT_TRUE(inner->maskedImageRep());
            }
            const QImage before = d.picture(*d.group);
            const KRVRect placedBefore = d.placedQ->realBounds();

            row.change(d);

            const std::shared_ptr<KRVGroup> fresh = d.makeGroup();
            const QImage shown = d.picture(*d.group);
            EXPECT_FALSE(samePicture(shown, before)) << "the change shows";
            EXPECT_TRUE(samePicture(shown, d.picture(*fresh)))
                << "the picture of a group built after the change";
            EXPECT_TRUE(sameRect(d.group->realBounds(), fresh->realBounds()));
            EXPECT_TRUE(sameRect(inner->realBounds(), innerGroupOf(*fresh)->realBounds()))
                << "the inner group";
            EXPECT_EQ(outlineBounds(*d.group), outlineBounds(*fresh));
            EXPECT_EQ(outlineBounds(*inner), outlineBounds(*innerGroupOf(*fresh)));
            EXPECT_TRUE(d.wasRedrawn(*d.group));

            const auto freshQ = d.placed(d.q, 130, 10);
            d.onSheet(freshQ);
            EXPECT_TRUE(sameRect(d.placedQ->realBounds(), freshQ->realBounds()))
                << "a part placing Q, whose definition places P";
            EXPECT_EQ(!(d.placedQ->realBounds() == placedBefore), row.placementResized);
            EXPECT_TRUE(d.wasRedrawn(*d.placedQ));
        }
    }
}
