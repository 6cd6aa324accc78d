#include "ShapeTestSupport.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVShadowValue.h"
#include "support/TestSupport.h"

#include <QtEndian>

#include <functional>
#include <limits>

namespace {

// A shape that keeps exactly the base shape's keyed form, and can stand as a group.
class CodingTestShape : public shapetest::Holder {
public:
    QString classNameForCoder() const override { return QStringLiteral("CodingTestShape"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        KRVShape::encodeWithCoder(coder);
    }
    void initWithCoder(pf::KeyedUnarchiver& coder) override { KRVShape::initWithCoder(coder); }

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<CodingTestShape>();
    }
};

// Writes whatever it is given under the test shape's class name: the archives a reader may
// meet that this program does not write.
// A shape's keys as given, after the line width item a writer always writes (none here) unless
// `withLineWidth` is off.
class ForgedCodingShape : public pf::Coding {
public:
    explicit ForgedCodingShape(std::function<void(pf::KeyedArchiver&)> write,
                               bool withLineWidth = true)
        : m_write(std::move(write)), m_withLineWidth(withLineWidth)
    {
    }
    QString classNameForCoder() const override { return QStringLiteral("CodingTestShape"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        if (m_withLineWidth)
            coder.encodeConditionalObject(std::shared_ptr<const pf::Coding>(),
                                          QStringLiteral("lineWidthCode"));
        m_write(coder);
    }
    void initWithCoder(pf::KeyedUnarchiver&) override {}

private:
    std::function<void(pf::KeyedArchiver&)> m_write;
    bool m_withLineWidth;
};

pf::CodingClasses shapeCodingClasses()
{
    pf::CodingClasses classes;
    KRVGeneralManager::addCodingClasses(classes);
    classes.add<KRVHatchItem>(QStringLiteral("KRVHatchItem"));
    classes.add<CodingTestShape>(QStringLiteral("CodingTestShape"));
    return classes;
}

QByteArray archivedAs(const std::shared_ptr<const pf::Coding>& object, const QString& key)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(object, key);
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return data;
}

// The shape read back from an archive of it alone; the error is the unarchiver's.
std::shared_ptr<KRVShape> shapeReadBack(const QByteArray& data, QString& error)
{
    pf::KeyedUnarchiver unarchiver(data, shapeCodingClasses());
    auto shape = unarchiver.decodeObjectOfClass<KRVShape>(QStringLiteral("shape"));
    error = unarchiver.errorString();
    return shape;
}

QByteArray pointBytes(std::initializer_list<double> coordinates)
{
    QByteArray bytes;
    for (const double c : coordinates) {
        char raw[sizeof(double)];
        qToLittleEndian(c, raw);
        bytes.append(raw, sizeof raw);
    }
    return bytes;
}

// A document as its file holds it: the managers write their items and the sections (with
// their shapes) unconditionally, the hatch items are written beside them, and shapes refer
// to all of these.
struct CodingDocument : SectionDocument {
    std::shared_ptr<KRVLineWidthManager> widths = KRVLineWidthManager::make();
    std::shared_ptr<KRVDashManager> dashes = KRVDashManager::make();
    std::vector<std::shared_ptr<KRVHatchItem>> hatches;
    std::shared_ptr<KRVLayerItem> walls;
    std::shared_ptr<KRVLineWidthItem> width;
    std::shared_ptr<KRVDashItem> dash;

    CodingDocument()
    {
        for (const std::shared_ptr<KRVManager>& manager :
             std::initializer_list<std::shared_ptr<KRVManager>>{widths, dashes}) {
            manager->setGeneral(general);
            general->setManager(manager);
        }
        for (int i = 0; i < 2; ++i) {
            auto item = std::make_shared<KRVLineWidthItem>();
            item->setManager(widths);
            item->setLineWidthCode(i + 1);
            widths->addLineWidthItem(item);
            auto dashItem = std::make_shared<KRVDashItem>();
            dashItem->setManager(dashes);
            dashItem->setDashItemName(QStringLiteral("D%1").arg(i));
            dashes->addDashItem(dashItem);
            hatches.push_back(std::make_shared<KRVHatchItem>());
        }
        walls = addLayers({QStringLiteral("doors"), QStringLiteral("walls")})[1];
        width = widths->items()[1];
        dash = dashes->items()[1];
    }

    // A shape of the section on the walls layer, with every attribute item of the document.
    std::shared_ptr<CodingTestShape> addShape()
    {
        auto shape = std::make_shared<CodingTestShape>();
        const pf::UndoRegistrationPause pause(&undo());
        shape->setSectionItem(section);
        shape->setLayerItem(walls);
        shape->setLineWidthItem(width);
        shape->setDashItem(dash);
        shape->setHatchItem(hatches[1]);
        section->shapeManager()->addShape(shape);
        return shape;
    }

    // Shapes outside the sections (group members, which their group writes) go in `extra`.
    QByteArray save(const std::vector<std::shared_ptr<KRVShape>>& extra = {}) const
    {
        pf::KeyedArchiver archiver;
        archiver.encodeObject(general, QStringLiteral("Dc_GM"));
        archiver.encodeObject(hatches, QStringLiteral("hatches"));
        archiver.encodeObject(extra, QStringLiteral("extra"));
        const QByteArray data = archiver.finishEncoding();
        EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
        return data;
    }
};

// What a saved CodingDocument reads back as.
struct ReadDocument {
    std::shared_ptr<KRVGeneralManager> general;
    std::vector<std::shared_ptr<KRVHatchItem>> hatches;
    std::vector<std::shared_ptr<KRVShape>> extra;
    QString error;

    explicit ReadDocument(const QByteArray& data)
    {
        pf::KeyedUnarchiver unarchiver(data, shapeCodingClasses());
        general = unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
        hatches = unarchiver.decodeArrayOfObjectsOfClass<KRVHatchItem>(QStringLiteral("hatches"));
        extra = unarchiver.decodeArrayOfObjectsOfClass<KRVShape>(QStringLiteral("extra"));
        error = unarchiver.errorString();
    }

    std::shared_ptr<KRVSectionItem> section() const
    {
        return general->sectionManager()->items().at(0);
    }
    std::shared_ptr<KRVLayerItem> walls() const { return general->layerManager()->items().at(1); }
    std::shared_ptr<KRVShape> wallShape(std::size_t index) const
    {
        return section()->shapeManager()->dictionary().value(QStringLiteral("walls")).at(index);
    }
};

} // namespace

TEST(ShapeCoding, AttributesComeBackAsTheDocumentsVeryItems)
{
    CodingDocument source;
    const auto shape = source.addShape();
    shape->setPAt1(KRVPoint{3, 4, 5});
    shape->setStrokeColor(pf::Color(0.25, 0.5, 0.75, 1));
    shape->setFillColor(pf::Color::redColor());
    shape->setHasShadow(true);
    shape->setIgnoreSnap(true);

    const ReadDocument read(source.save());
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    const auto back = read.wallShape(0);
    EXPECT_EQ(back->sectionItem(), read.section());
    EXPECT_EQ(back->layerItem(), read.walls());
    EXPECT_EQ(back->lineWidthItem(), read.general->lineWidthManager()->items().at(1));
    EXPECT_EQ(back->dashItem(), read.general->dashManager()->items().at(1));
    EXPECT_EQ(back->hatchItem(), read.hatches.at(1));
    EXPECT_EQ(back->pAt1(), (KRVPoint{3, 4, 5}));
    EXPECT_EQ(back->strokeColor(), pf::Color(0.25, 0.5, 0.75, 1));
    EXPECT_EQ(back->fillColor(), KRVFill(pf::Color::redColor()));
    EXPECT_EQ(back->gFlags(), shape->gFlags());
    EXPECT_TRUE(back->hasShadow());
    EXPECT_TRUE(back->ignoreSnap());
    EXPECT_EQ(back->shapeCondition(), KRVShapeConditionNormal);
    EXPECT_FALSE(back->parents());

    // The layer's name was written as the shape's own and stays when the layer is renamed.
    read.walls()->setLayerName(QStringLiteral("renamed"));
    EXPECT_EQ(back->layerName(), QStringLiteral("walls"));
}

TEST(ShapeCoding, AGroupMemberReachesSectionAndLayerThroughItsGroup)
{
    CodingDocument source;
    const auto group = source.addShape();
    const auto member = source.addShape(); // a section and layer of its own as well
    source.section->shapeManager()->removeShape(member);
    group->add(member);

    const ReadDocument read(source.save({member}));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_EQ(read.extra.size(), 1u);
    const auto back = read.extra[0];
    EXPECT_TRUE(back->isChild());
    EXPECT_EQ(back->parents(), read.wallShape(0));
    EXPECT_EQ(back->sectionItem(), read.section());
    EXPECT_EQ(back->layerItem(), read.walls());
    EXPECT_EQ(back->lineWidthItem(), read.general->lineWidthManager()->items().at(1));

    // Out of the group it has neither: the form left them to the group.
    back->setIsChild(false);
    EXPECT_FALSE(back->sectionItem());
    EXPECT_FALSE(back->layerItem());
}

// Regression (found by fuzzing): owners that lead back to a shape sent the walk to its layer
// round until the stack ran out.
TEST(ShapeCoding, OwnersThatLeadBackToTheShapeAreRefused)
{
    const auto write = [](pf::KeyedArchiver& coder,
                          const std::shared_ptr<const pf::Coding>& owner) {
        coder.encodeObject(QStringLiteral("CodingTestShape"), QStringLiteral("class"));
        coder.encodeBytes(pointBytes({1, 2, 0, 3, 4, 0, 5, 6, 0, 7, 8, 0}),
                          QStringLiteral("points"));
        coder.encodeInt32(static_cast<qint32>(KRVShape::newShapeFlags | KRVShape::isChildFlag),
                          QStringLiteral("gFlags"));
        coder.encodeObject(owner, QStringLiteral("parent"));
    };
    // Its own owner, and two shapes that own each other.
    std::shared_ptr<ForgedCodingShape> lonely, first, second;
    lonely = std::make_shared<ForgedCodingShape>(
        [&](pf::KeyedArchiver& coder) { write(coder, lonely); });
    first = std::make_shared<ForgedCodingShape>(
        [&](pf::KeyedArchiver& coder) { write(coder, second); });
    second =
        std::make_shared<ForgedCodingShape>([&](pf::KeyedArchiver& coder) { write(coder, first); });
    for (const auto& shape : {lonely, first}) {
        QString error;
        const auto read = shapeReadBack(archivedAs(shape, QStringLiteral("shape")), error);
        EXPECT_TRUE(error.contains(QLatin1String("among its own owners"))) << error.toStdString();
        if (read) {
            read->layerItem();
            read->sectionItem();
        }
    }
}

// Regression: the keyed form used to drop a gradient fill and the shadow's parameters.
TEST(ShapeCoding, GradientFillAndShadowSurvive)
{
    const auto shape = std::make_shared<CodingTestShape>();
    auto gradient = KRVGradient::make();
    gradient->setStops({{pf::Color(1, 0, 0.5, 1), 0.25, 0.5}, {pf::Color::blueColor(), 1, 0.75}});
    shape->setFillColor(gradient);
    shape->setHasShadow(true);
    const auto shadow = shape->shadowValue();
    shadow->setShadowSize({-3.5, 2});
    shadow->setShadowBlurRadius(2.5);
    shadow->setShadowColor(pf::Color(0, 0.5, 1, 0.25));
    shadow->setShadowType(1);

    const QByteArray data = archivedAs(shape, QStringLiteral("shape"));
    QString error;
    const auto back = shapeReadBack(data, error);
    ASSERT_TRUE(back) << error.toStdString();
    const KRVFill fill = back->fillColor();
    const auto* read = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    ASSERT_TRUE(read && *read);
    ASSERT_EQ((*read)->values().size(), 2);
    EXPECT_EQ((*read)->values().at(0)->gColor(), pf::Color(1, 0, 0.5, 1));
    EXPECT_EQ((*read)->values().at(0)->location(), 0.25);
    EXPECT_EQ((*read)->values().at(1)->ratio(), 0.75);
    EXPECT_TRUE(back->hasShadow());
    const auto backShadow = back->shadowValue();
    EXPECT_EQ(backShadow->shape(), back);
    EXPECT_EQ(backShadow->shadowSize(), (NSSize{-3.5, 2}));
    EXPECT_EQ(backShadow->shadowBlurRadius(), 2.5);
    EXPECT_EQ(backShadow->shadowColor(), pf::Color(0, 0.5, 1, 0.25));
    EXPECT_EQ(backShadow->shadowType(), 1u);

    // The keys of the base form are untouched: no "fillColor" for a gradient.
    EXPECT_TRUE(tralm::test::plistlibAccepts(data, QStringLiteral(R"(
objects = a['$objects']
shape = objects[a['$top']['shape']]
assert 'fillColor' not in shape, shape
assert isinstance(shape['fillGradient'], bytes), shape
assert objects[shape['shadowValue']]['NS.objects'], shape
)")));
}

TEST(ShapeCoding, WrittenKeysAsAnIndependentReaderSeesThem)
{
    const auto shape = std::make_shared<CodingTestShape>();
    shape->setP({KRVMakePoint(1, 2), KRVMakePoint(3, 4), KRVMakePoint(5, 6), KRVMakePoint(7, 8)});
    shape->setFillColor(pf::Color::redColor());
    const QByteArray data = archivedAs(shape, QStringLiteral("shape"));
    EXPECT_TRUE(tralm::test::plistlibAccepts(data, QStringLiteral(R"(
objects = a['$objects']
shape = objects[a['$top']['shape']]
assert objects[shape['class']] == 'CodingTestShape', shape
points = shape['points']
assert len(points) == 96, len(points)
assert struct.unpack('<d', points[:8])[0] == 1.0, points[:8]
assert struct.unpack('<12d', points) == (1, 2, 0, 3, 4, 0, 5, 6, 0, 7, 8, 0)
assert shape['gFlags'] == struct.unpack('<i', struct.pack('<I', 0xFB800000))[0], shape
assert shape['lineWidthCode'].data == 0, shape
for key in ('section', 'layerItem', 'layerName', 'dashCode', 'hatchName', 'parent',
            'fillGradient', 'shadowValue'):
    assert key not in shape, key
assert 'fillColor' in shape and 'strokeColor' in shape, shape
)")));
}

TEST(ShapeCoding, ReadingWhatOtherFilesHold)
{
    const auto base = [](pf::KeyedArchiver& coder) {
        coder.encodeObject(QStringLiteral("CodingTestShape"), QStringLiteral("class"));
        coder.encodeBytes(pointBytes({1, 2, 0, 3, 4, 0, 5, 6, 0, 7, 8, 0}),
                          QStringLiteral("points"));
        coder.encodeInt32(static_cast<qint32>(KRVShape::newShapeFlags), QStringLiteral("gFlags"));
    };
    struct Row {
        const char* name;
        std::function<void(pf::KeyedArchiver&)> write;
        // None: the archive is refused with an error that says `refusal` and gives no shape.
        std::function<void(const KRVShape&)> check;
        const char* refusal = nullptr;
        bool withLineWidth = true;
    };
    const Row rows[] = {
        {"the base keys alone: no stroke, no fill, the default shadow", base,
         [](const KRVShape& s) {
             EXPECT_EQ(s.pAt3(), KRVMakePoint(7, 8));
             EXPECT_FALSE(s.strokeColor());
             EXPECT_TRUE(KRVFillIsNil(s.fillColor()));
             EXPECT_EQ(s.shadowValue()->shadowSize(), KRVShadowValue::defaultShadowSize);
             EXPECT_EQ(s.gFlags(), KRVShape::newShapeFlags);
         }},
        {"no flag word reads as 0",
         [](pf::KeyedArchiver& coder) {
             coder.encodeBytes(pointBytes({1, 2, 0, 3, 4, 0, 5, 6, 0, 7, 8, 0}),
                               QStringLiteral("points"));
         },
         [](const KRVShape& s) {
             EXPECT_EQ(s.gFlags(), 0u);
             EXPECT_FALSE(s.visible());
         }},
        // The writer always writes the four points whole: a block of three would put the
        // fourth at the origin.
        {"a block of three points is refused",
         [](pf::KeyedArchiver& coder) {
             coder.encodeBytes(pointBytes({1, 2, 0, 3, 4, 0, 5, 6, 0}), QStringLiteral("points"));
         },
         nullptr, "72 bytes, not the 96 bytes"},
        {"no points are refused", [](pf::KeyedArchiver&) {}, nullptr, "has no \"points\""},
        {"no line width item's key is refused", base, nullptr, "has no \"lineWidthCode\"", false},
        {"a block longer than four points is refused",
         [](pf::KeyedArchiver& coder) {
             coder.encodeBytes(pointBytes({1, 2, 0, 3, 4, 0, 5, 6, 0, 7, 8, 0, 9}),
                               QStringLiteral("points"));
         },
         nullptr, "not the 96 bytes"},
        {"a coordinate that is no finite number is refused",
         [](pf::KeyedArchiver& coder) {
             coder.encodeBytes(pointBytes({1, std::numeric_limits<double>::quiet_NaN(), 0, 3, 4, 0,
                                           5, 6, 0, 7, 8, 0}),
                               QStringLiteral("points"));
         },
         nullptr, "no finite number"},
        {"a gradient beside a plain fill is not used",
         [&](pf::KeyedArchiver& coder) {
             base(coder);
             coder.encodeObject(QVariant::fromValue(pf::Color::redColor()),
                                QStringLiteral("fillColor"));
             coder.encodeBytes(KRVGradient().gradientData(), QStringLiteral("fillGradient"));
         },
         [](const KRVShape& s) { EXPECT_EQ(s.fillColor(), KRVFill(pf::Color::redColor())); }},
        {"an item of another class in the layer slot is refused",
         [&](pf::KeyedArchiver& coder) {
             base(coder);
             coder.encodeObject(std::make_shared<KRVDashItem>(), QStringLiteral("layerItem"));
         },
         nullptr, "layerItem"},
        {"a stroke colour that is no colour is refused",
         [&](pf::KeyedArchiver& coder) {
             base(coder);
             coder.encodeObject(QStringLiteral("red"), QStringLiteral("strokeColor"));
         },
         nullptr, "stroke colour"},
        {"a shadow that is no array is refused",
         [&](pf::KeyedArchiver& coder) {
             base(coder);
             coder.encodeObject(QStringLiteral("shadow"), QStringLiteral("shadowValue"));
         },
         nullptr, "shadow"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto shape = shapeReadBack(
            archivedAs(std::make_shared<ForgedCodingShape>(row.write, row.withLineWidth),
                       QStringLiteral("shape")),
            error);
        if (!row.check) {
            EXPECT_FALSE(shape);
            EXPECT_TRUE(error.contains(QLatin1String(row.refusal))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(shape) << error.toStdString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        row.check(*shape);
    }
}
