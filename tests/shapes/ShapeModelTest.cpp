/*
 * Checks the state a shape keeps for itself: its packed flag word, points, colours, layer link and
 * identifier, and what becomes of them on copying, joining a group and destruction. The cases
 * build their own BoxShape, change it through typed setters or setValueForKey and read it back,
 * often by the other road, so that both must reach the same state. Holder serves as the group
 * where a parent is needed. The hatch case goes through the default notification centre, and the
 * palette case needs a running event loop and a window that can become active.
 */
#include "ShapeTestSupport.h"

#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVAttributes.h"
#include "shapes/KRVSetNilValueInShape.h"
#include "shapes/KRVShadowValue.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <functional>

using shapetest::BoxShape;
using shapetest::Holder;

namespace {

// Takes the text after the last dash as the number; text that is no number gives 0, so two
// unreadable identifiers would fail the "plus one" comparisons instead of passing them.
long identifierNumber(const KRVScriptingObject& object)
{
    return object.uniqueID().section(QLatin1Char('-'), -1).toLong();
}

std::shared_ptr<KRVLayerItem> layerNamed(const QString& name)
{
    auto layer = std::make_shared<KRVLayerItem>();
    layer->setLayerNameValue(name);
    return layer;
}

} // namespace

TEST(ShapeModel, NewShapeStartsVisibleEditableAndNormal)
{
    const auto shape = BoxShape::make();
    // 0xFB800000 has bits 31 to 27 and 25 to 23 set. Bit 26, ignoreSnap, is clear, as are the
    // shadow, selected and member bits and the cap and join fields.
    EXPECT_EQ(shape->gFlags(), 0xFB800000u);
    // The key-value form is a 64-bit number, because 4219469824 is above the largest signed 32-bit
    // value and would turn negative in an int.
    EXPECT_EQ(shape->valueForKey(QStringLiteral("gFlagsValue")), QVariant(qint64(4219469824)));
    EXPECT_EQ(shape->shapeCondition(), KRVShapeConditionNormal);
    EXPECT_EQ(shape->strokeColor(), pf::Color::blackColor());
    EXPECT_TRUE(KRVFillIsNil(shape->fillColor()));
    for (const KRVPoint& point : shape->p())
        EXPECT_EQ(point, KRVPoint());
    EXPECT_FALSE(shape->hasShadow());
    EXPECT_FALSE(shape->isChild());
    EXPECT_EQ(shape->lineStyleNumber(), 0u);
    EXPECT_EQ(shape->scaleFactor(), 1.0);
    EXPECT_EQ(shape->undoManager(), nullptr);
}

TEST(ShapeModel, FlagWordNumberFormKeepsTheLow32Bits)
{
    const auto shape = BoxShape::make();
    shape->setGFlags(0);
    shape->setValueForKey(qint64(4219469824), QStringLiteral("gFlagsValue"));
    EXPECT_EQ(shape->gFlags(), 0xFB800000u);
    // 0x100000005 is bit 32 plus 5; the high bit is dropped and nothing is clamped, so 5 remains.
    shape->setValueForKey(qint64(0x100000005), QStringLiteral("gFlagsValue"));
    EXPECT_EQ(shape->gFlags(), 5u);
    shape->setValueForKey(QStringLiteral("4219469824"), QStringLiteral("gFlagsValue"));
    EXPECT_EQ(shape->gFlags(), 0xFB800000u);
    shape->setGFlags(0x1FB800000ull);
    EXPECT_EQ(shape->gFlags(), 0xFB800000u);
}

// The bit positions are a file format: each switch must move exactly its own bit.
TEST(ShapeModel, EachSwitchOwnsItsBit)
{
    struct Row {
        const char* name;
        std::function<void(KRVShape&, bool)> set;
        std::function<bool(const KRVShape&)> get;
        int bit;
    };
    const Row rows[] = {
        {"hasShadow", &KRVShape::setHasShadow, &KRVShape::hasShadow, 0},
        {"isSelected", &KRVShape::setIsSelected, &KRVShape::isSelected, 20},
        {"isChild", &KRVShape::setIsChild, &KRVShape::isChild, 21},
        {"visible", &KRVShape::setVisible, &KRVShape::visible, 23},
        {"editable", &KRVShape::setEditable, &KRVShape::editable, 24},
        {"canHasShadow", &KRVShape::setCanHasShadow, &KRVShape::canHasShadow, 25},
        {"ignoreSnap", &KRVShape::setIgnoreSnap, &KRVShape::ignoreSnap, 26},
        {"drawsHatch", &KRVShape::setDrawsHatch, &KRVShape::drawsHatch, 27},
        {"drawsDashLine", &KRVShape::setDrawsDashLine, &KRVShape::drawsDashLine, 28},
        {"drawsLineWidth", &KRVShape::setDrawsLineWidth, &KRVShape::drawsLineWidth, 29},
        {"canDrawStroke", &KRVShape::setCanDrawStroke, &KRVShape::canDrawStroke, 30},
        {"canDrawFill", &KRVShape::setCanDrawFill, &KRVShape::canDrawFill, 31},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto shape = BoxShape::make();
        const quint32 before = shape->gFlags();
        // The switches start in different states, so the row flips whatever it finds: hasShadow
        // goes on, canDrawFill goes off.
        const bool was = row.get(*shape);
        row.set(*shape, !was);
        EXPECT_EQ(row.get(*shape), !was);
        // The exclusive or leaves just the bits that changed. For visible that is 1 << 23, or
        // 0x00800000; a setter that touched a second bit would leave two.
        EXPECT_EQ(shape->gFlags() ^ before, 1u << row.bit);
        // The key-value coding key of the same name reaches the same bit.
        shape->setValueForKey(was, QString::fromLatin1(row.name));
        EXPECT_EQ(shape->gFlags(), before);
    }
}

TEST(ShapeModel, CapAndJoinKeepTheirLowTwoBits)
{
    const auto shape = BoxShape::make();
    shape->setLineCapStyle(6);
    EXPECT_EQ(shape->lineCapStyle(), 2u);
    shape->setLineJoinStyle(1);
    // The style number is not the raw bits: cap 2 and join 1 give 7 here, while in the flag word
    // they stand as 2 << 3 and 1 << 1, which add up to 18.
    EXPECT_EQ(shape->lineStyleNumber(), 7u);
    EXPECT_EQ(shape->gFlags(), 0xFB800000u | (2u << 3) | (1u << 1));
    // 7 is cut to 3 before it is stored. Shifted whole, 7 << 1 would reach bit 3, the lowest cap
    // bit, and turn the cap from 2 into 3.
    shape->setLineJoinStyle(7);
    EXPECT_EQ(shape->lineJoinStyle(), 3u);
    EXPECT_EQ(shape->lineCapStyle(), 2u);
}

TEST(ShapeModel, IdentifiersCountUpOverShapesAndResources)
{
    const auto first = BoxShape::make();
    const auto layer = std::make_shared<KRVLayerItem>();
    const auto second = BoxShape::make();
    // Shapes and resource items draw on one counter. Differences are compared because earlier
    // cases in the same process may have moved the counter on.
    EXPECT_EQ(identifierNumber(*layer), identifierNumber(*first) + 1);
    EXPECT_EQ(identifierNumber(*second), identifierNumber(*layer) + 1);
}

TEST(ShapeModel, GroupMembersAnswerTheGroupsLayer)
{
    const auto own = layerNamed(QStringLiteral("own"));
    const auto groupLayer = layerNamed(QStringLiteral("group"));
    const auto group = std::make_shared<Holder>();
    const auto child = BoxShape::make();
    child->setLayerItem(own);
    group->add(child);

    EXPECT_EQ(child->layerItem(), nullptr) << "a group without a layer gives its members none";
    group->setLayerItem(groupLayer);
    EXPECT_EQ(child->layerItem(), groupLayer);
    EXPECT_EQ(child->valueForKey(QStringLiteral("layerItem")), pf::objectVariant(groupLayer));

    // The parent link alone does not redirect: the member flag decides.
    child->setIsChild(false);
    EXPECT_EQ(child->layerItem(), own);
}

TEST(ShapeModel, JoiningAGroupKeepsTheLayerName)
{
    const auto shape = BoxShape::make();
    shape->setLayerItem(layerNamed(QStringLiteral("A")));
    EXPECT_EQ(shape->layerName(), QStringLiteral("A"));
    // Setting the member flag takes the layer's name of that moment into the shape, so the rename
    // below no longer reaches it.
    shape->setIsChild(true);
    // There is no parent here, so in spite of the flag layerItem() still answers the shape's own
    // layer; a null answer would crash this line.
    shape->layerItem()->setLayerNameValue(QStringLiteral("renamed"));
    EXPECT_EQ(shape->layerName(), QStringLiteral("A"));
    shape->setIsChild(false);
    EXPECT_EQ(shape->layerName(), QStringLiteral("renamed"));

    const auto bare = BoxShape::make();
    bare->setIsChild(true);
    // With no layer there is no name to keep, and the answer is a null string, which isNull()
    // tells from an empty one.
    EXPECT_TRUE(bare->layerName().isNull());
}

TEST(ShapeModel, PointTextsFillTheLeadingPoints)
{
    const auto shape = BoxShape::make();
    // Five texts for four points: the fourth lands in point 3 and the fifth is ignored.
    shape->setPointsValue({QStringLiteral("{1, 2, 3}"), QStringLiteral("{4, 5, 6}"),
                           QStringLiteral("{7, 8, 9}"), QStringLiteral("{10, 11, 12}"),
                           QStringLiteral("{13, 14, 15}")});
    EXPECT_EQ(shape->pAt3(), (KRVPoint{10, 11, 12}));
    // A shorter list changes the points it has texts for and leaves the rest. Parentheses work
    // like braces, and the missing third number becomes 0, although the z of point 0 was 3 before.
    shape->setValueForKey(QVariantList{QStringLiteral("(-1, -2)")}, QStringLiteral("pointsValue"));
    EXPECT_EQ(shape->pAt0(), (KRVPoint{-1, -2, 0}));
    EXPECT_EQ(shape->pAt1(), (KRVPoint{4, 5, 6}));
    EXPECT_EQ(shape->pointsValue().at(1), QStringLiteral("{4.000000, 5.000000, 6.000000}"));

    const auto other = BoxShape::make();
    other->setValueForKey(shape->valueForKey(QStringLiteral("points")), QStringLiteral("points"));
    EXPECT_EQ(other->p(), shape->p());
}

TEST(ShapeModel, ColourValueForms)
{
    const auto shape = BoxShape::make();
    EXPECT_EQ(shape->strokeColorValue(), QStringLiteral("( 0.00, 0.00, 0.00, 1.00 )"));
    shape->setStrokeColorValue(QStringLiteral("( 1.00, 0.00, 0.00, 1.00 )"));
    EXPECT_EQ(shape->strokeColor(), pf::Color::redColor());
    shape->setValueForKey(QVariant(), QStringLiteral("strokeColorValue"));
    EXPECT_FALSE(shape->strokeColor());

    EXPECT_FALSE(shape->fillColorValue().isValid());
    shape->setFillColorValue(QStringLiteral("( 0.00, 0.00, 1.00, 0.50 )"));
    EXPECT_EQ(shape->fillColor(), KRVFill(pf::Color(0, 0, 1, 0.5)));

    auto gradient = KRVGradient::make();
    gradient->setStops({{pf::Color::redColor(), 0.25, 0.5}, {pf::Color::blueColor(), 0.75, 0.5}});
    shape->setFillColor(gradient);
    const QVariant data = shape->fillColorValue();
    // The variant's type tells the kinds of fill apart: text for a plain colour, bytes for a
    // gradient. The same property reads both back.
    ASSERT_EQ(data.metaType(), QMetaType::fromType<QByteArray>());
    shape->setFillColorValue(data);
    const KRVFill fill = shape->fillColor();
    // get_if answers null when the fill holds another kind, so the assertion below stops before
    // the pointer is used.
    const auto* read = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ((*read)->values().size(), 2);
    EXPECT_EQ((*read)->values().at(1)->gColor(), pf::Color::blueColor());
    EXPECT_EQ((*read)->values().at(0)->location(), 0.25);

    // Nil, or a value of another kind, is no fill (not an empty gradient).
    shape->setFillColorValue(QVariant());
    EXPECT_TRUE(KRVFillIsNil(shape->fillColor()));
    shape->setFillColorValue(QVariant(42));
    EXPECT_TRUE(KRVFillIsNil(shape->fillColor()));
}

TEST(ShapeModel, ColoursInUseAreTheStrokeThenAPlainFillOrAGradientsFirstColour)
{
    // Two colours outside the predefined ones, so they show up as user colours and not as codes.
    const pf::Color u(0.25, 0.5, 0.75), v(0.5, 0.25, 0.75);
    const auto gradient = [](QList<pf::Color> colors) {
        auto made = KRVGradient::make();
        QList<KRVGradient::Stop> stops;
        for (const pf::Color& color : colors)
            stops.append({color, stops.isEmpty() ? 0.0 : 1.0});
        made->setStops(stops);
        return made;
    };
    struct Row {
        const char* name;
        std::optional<pf::Color> stroke;
        KRVFill fill;
        pf::IndexSet codes;
        QList<pf::Color> userColors;
    };
    // Predefined colours are reported as codes in the index set (black 1, red 2), the others as
    // user colours, stroke before fill. In the predefined row, u goes to the list and red becomes
    // code 2.
    const Row rows[] = {
        {"stroke alone", u, {}, {}, {u}},
        {"no stroke", std::nullopt, {}, {}, {}},
        {"stroke then plain fill", u, v, {}, {u, v}},
        {"predefined fill", u, pf::Color::redColor(), {2}, {u}},
        {"fill equal to the stroke", u, u, {}, {u}},
        {"gradient gives its first colour", std::nullopt, gradient({v, u}), {}, {v}},
        {"gradient without stops", pf::Color::blackColor(), gradient({}), {1}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets new managers, because the user colours stay in the colour manager and
        // would otherwise add up from row to row.
        const auto general = KRVGeneralManager::make();
        const auto colors = std::make_shared<KRVColorManager>();
        colors->setGeneral(general);
        general->setManager(colors);
        const auto shape = BoxShape::make();
        shape->setStrokeColor(row.stroke);
        shape->setFillColor(row.fill);

        QVariantMap used = general->usedColorToDictionaryFromShapes({shape});
        EXPECT_EQ(used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>(),
                  row.codes);
        ASSERT_EQ(colors->userColors().size(), row.userColors.size());
        for (qsizetype i = 0; i < row.userColors.size(); ++i)
            EXPECT_TRUE(colors->userColors()[i].isEqualToColor(row.userColors[i])) << i;
    }
}

TEST(ShapeModel, CopySharesItemsAndGetsItsOwnIdentity)
{
    const auto group = std::make_shared<Holder>();
    const auto source = BoxShape::make(QRectF(0, 0, 10, 5));
    const auto layer = layerNamed(QStringLiteral("L"));
    const auto width = std::make_shared<KRVLineWidthItem>();
    const auto dash = std::make_shared<KRVDashItem>();
    const auto hatch = std::make_shared<KRVHatchItem>();
    const auto attributes = std::make_shared<KRVAttributes>();
    source->setLayerItem(layer);
    source->setLineWidthItem(width);
    source->setDashItem(dash);
    source->setHatchItem(hatch);
    source->setAttributes(attributes);
    source->setFillColor(pf::Color::greenColor());
    source->setStrokeColor(pf::Color::redColor());
    source->setHasShadow(true);
    source->shadowValue()->setShadowBlurRadius(3);
    source->setLineCapStyle(1);
    // The parent is set without the member flag, so the copy's layerItem() still answers the layer
    // itself and not the group's.
    source->setParents(group);

    const auto copy = source->copy();
    ASSERT_TRUE(std::dynamic_pointer_cast<BoxShape>(copy));
    EXPECT_NE(copy->uniqueID(), source->uniqueID());
    EXPECT_EQ(copy->layerItem(), layer);
    EXPECT_EQ(copy->lineWidthItem(), width);
    EXPECT_EQ(copy->dashItem(), dash);
    EXPECT_EQ(copy->hatchItem(), hatch);
    EXPECT_EQ(copy->attributes(), attributes);
    EXPECT_EQ(copy->parents(), group);
    EXPECT_EQ(copy->fillColor(), KRVFill(pf::Color::greenColor()));
    EXPECT_EQ(copy->strokeColor(), pf::Color::redColor());
    EXPECT_EQ(copy->gFlags(), source->gFlags());
    EXPECT_EQ(copy->layerName(), QStringLiteral("L"));
    layer->setLayerNameValue(QStringLiteral("renamed"));
    EXPECT_EQ(copy->layerName(), QStringLiteral("L")) << "the copy keeps the name as its own";

    // The plain fill colour is the copy's own value; the shadow value is a copy that belongs
    // to the copy.
    source->setFillColor(pf::Color::blueColor());
    EXPECT_EQ(copy->fillColor(), KRVFill(pf::Color::greenColor()));
    ASSERT_NE(copy->shadowValue(), source->shadowValue());
    EXPECT_EQ(copy->shadowValue()->shadowBlurRadius(), 3);
    EXPECT_EQ(copy->shadowValue()->shape(), copy);

    auto gradient = KRVGradient::make();
    source->setFillColor(gradient);
    // The fill compares a gradient by its shared pointer, so equality here means the same object.
    EXPECT_EQ(source->copy()->fillColor(), KRVFill(gradient)) << "a gradient is shared";
}

TEST(ShapeModel, AShapeAndItsGroupAreDestroyedWhenDropped)
{
    std::weak_ptr<KRVShape> groupAlive;
    std::weak_ptr<KRVShape> childAlive;
    std::weak_ptr<KRVShadowValue> shadowAlive;
    {
        const auto group = std::make_shared<Holder>();
        const auto child = BoxShape::make();
        group->add(child);
        child->setHasShadow(true);
        shadowAlive = child->shadowValue();
        // The group holds the child, the child knows its group, and the shadow value knows its
        // shape. If one of the back links owned its target, the ring would keep itself alive and
        // the checks after the block would fail.
        ASSERT_EQ(child->parents(), group);
        groupAlive = group;
        childAlive = child;
    }
    EXPECT_TRUE(groupAlive.expired());
    EXPECT_TRUE(childAlive.expired());
    EXPECT_TRUE(shadowAlive.expired());
}

TEST(ShapeModel, AShapeAnswersHatchChangesOnlyWithAHatchItem)
{
    const auto withHatch = BoxShape::make();
    withHatch->setHatchItem(std::make_shared<KRVHatchItem>());
    const auto without = BoxShape::make();
    // One null entry is enough to tell a kept list (size 1) from a dropped one (size 0).
    withHatch->setHatchPaths({nullptr});
    without->setHatchPaths({nullptr});
    // The object sent is a hatch item that neither shape holds, so a shape does not compare it
    // with its own before dropping the paths.
    pf::NotificationCenter::defaultCenter().post(KRVHatchItemPropetiesDidChangeNotification,
                                                 pf::ObjectId(std::make_shared<KRVHatchItem>()));
    EXPECT_TRUE(withHatch->hatchPaths().isEmpty());
    EXPECT_EQ(without->hatchPaths().size(), 1);
}

namespace {

class Palette : public QWidget, public KRVSetNilValueInShape {
public:
    void setNilValueInShapeForKey(const QString& key) override { restored.append(key); }
    QStringList restored;
};

} // namespace

TEST(ShapeModel, NilForASwitchAsksThePaletteToRestoreItsField)
{
    Palette palette;
    palette.show();
    palette.activateWindow();
    // Activation comes from the window system and takes event processing; if the window does not
    // become active in time, the case ends here and nil is not sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&palette));

    const auto shape = BoxShape::make();
    // An invalid variant is nil, which a switch cannot hold: it keeps its value, and the request
    // to restore the field comes later.
    shape->setValueForKey(QVariant(), QStringLiteral("canDrawFill"));
    EXPECT_TRUE(shape->canDrawFill());
    EXPECT_TRUE(palette.restored.isEmpty()) << "the palette is asked after a delay";
    // qWaitFor runs the event loop, without which the delayed request could not arrive; it gives
    // up after 1000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !palette.restored.isEmpty(); }, 1000));
    EXPECT_EQ(palette.restored, QStringList{QStringLiteral("canDrawFill")});
}
