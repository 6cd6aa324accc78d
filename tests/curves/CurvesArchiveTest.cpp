#include "curves/KRVCurves.h"

#include "CurvesTestSupport.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyList.h"
#include "resources/KRVColorManager.h"
#include "resources/LineResourceFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace curves_test;

// A document with three line widths, four dashes and two user colours.
class StoredCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        colors->setGeneral(document.general);
        document.general->setManager(colors);
        colors->addColor(pf::Color(0.1, 0.2, 0.3));
        colors->addColor(pf::Color(0.9, 0.8, 0.7));
    }

    std::shared_ptr<KRVCurves> drawnOutline() const
    {
        auto curves = std::make_shared<KRVCurves>();
        curves->appendAnchor(anchor({-1, 0.1234567, 0.5}, {0, 0, 2.25}, {1, 0, -3}));
        curves->appendAnchor(anchor({9, 5, 0}, {10, 5, 0}, {11, 5, 0}, true));
        curves->appendAnchor(corner(10, 20));
        curves->setIsPathClosed(true);
        curves->setIsSmoothEnd(true);
        curves->setStrokeColor(pf::Color(0.9, 0.8, 0.7));
        curves->setLineWidthItem(document.widths->items().at(2));
        curves->setDashItem(document.dashes->items().at(3));
        curves->setCanDrawStroke(false);
        return curves;
    }

    lineresources::Resources document{3, 4};
    std::shared_ptr<KRVColorManager> colors = std::make_shared<KRVColorManager>();
    const KRVGeneralManager& resources = *document.general;
};

void expectSameAnchors(const KRVCurves& read, const KRVCurves& written)
{
    ASSERT_EQ(read.count(), written.count());
    for (unsigned long i = 0; i < read.count(); ++i) {
        SCOPED_TRACE(i);
        const auto& a = *read.anchorAtIndex(i);
        const auto& b = *written.anchorAtIndex(i);
        EXPECT_TRUE(a.isEqual(b)) << a.description().toStdString();
        for (const auto& [p, q] : {std::pair{a.control1Point(), b.control1Point()},
                                   std::pair{a.curveToPoint(), b.curveToPoint()},
                                   std::pair{a.control2Point(), b.control2Point()}})
            EXPECT_NEAR(p.z, q.z, 5e-7);
    }
}

TEST_F(StoredCurves, TypedAccessToTheResourceItems)
{
    const auto curves = drawnOutline();
    EXPECT_EQ(curves->lineWidthItem(), document.widths->items().at(2));
    EXPECT_EQ(curves->dashItem(), document.dashes->items().at(3));
    EXPECT_EQ(curves->dashItem()->segment(), 2);
    curves->setLineWidthItem(nullptr);
    EXPECT_FALSE(curves->lineWidthItem());
}

TEST_F(StoredCurves, ValueFormRoundTripsAnchorsFlagsAndAttributes)
{
    const auto written = drawnOutline();
    const QVariantList value = written->curvesValueWithGeneral(resources);
    ASSERT_EQ(value.size(), 7);
    EXPECT_EQ(value[3].toULongLong(), 1u) << "the second user colour";
    EXPECT_EQ(value[4].toLongLong(), 3);
    EXPECT_EQ(value[5].toLongLong(), 4);

    const QVariant stored = lineresources::throughBinaryPlist(value);
    auto read = std::make_shared<KRVCurves>();
    QString error;
    ASSERT_TRUE(read->setCurvesValue(stored.toList(), resources, error)) << error.toStdString();
    expectSameAnchors(*read, *written);
    EXPECT_TRUE(read->isPathClosed());
    EXPECT_TRUE(read->isSmoothEnd());
    EXPECT_EQ(read->strokeColor(), written->strokeColor());
    EXPECT_EQ(read->lineWidthItem(), written->lineWidthItem());
    EXPECT_EQ(read->dashItem(), written->dashItem());
    EXPECT_FALSE(read->canDrawStroke());
}

TEST_F(StoredCurves, MissingAttributesAreWrittenAsNotFoundAndReadAsUnset)
{
    const auto written = cornerCurves({{1, 2, 3}});
    const QVariantList value = written->curvesValueWithGeneral(resources);
    for (int i : {3, 4, 5})
        EXPECT_EQ(value[i].toULongLong(), 9223372036854775807u) << i;

    auto read = std::make_shared<KRVCurves>();
    QString error;
    ASSERT_TRUE(read->setCurvesValue(value, resources, error));
    EXPECT_FALSE(read->strokeColor());
    EXPECT_FALSE(read->lineWidthItem());
    EXPECT_FALSE(read->dashItem());
    EXPECT_TRUE(read->canDrawStroke());

    // Absent attributes leave what the outline already has.
    read->setStrokeColor(pf::Color::redColor());
    ASSERT_TRUE(read->setCurvesValue(value, resources, error));
    EXPECT_EQ(read->strokeColor(), pf::Color::redColor());
    EXPECT_EQ(read->count(), 2u) << "the anchors are appended";
}

TEST_F(StoredCurves, AColourOutsideTheDocumentsListReadsBackAsNone)
{
    const auto written = cornerCurves({{0, 0, 0}});
    written->setStrokeColor(pf::Color(0.5, 0.25, 0.125));
    const QVariantList value = written->curvesValueWithGeneral(resources);
    EXPECT_EQ(value[3].toULongLong(), 65535u);
    auto read = std::make_shared<KRVCurves>();
    read->setStrokeColor(pf::Color::redColor());
    QString error;
    ASSERT_TRUE(read->setCurvesValue(value, resources, error));
    EXPECT_FALSE(read->strokeColor());
}

TEST_F(StoredCurves, ACodeByteOf255ReadsAsNone)
{
    auto item = document.widthItem(0.7, 255);
    document.widths->addLineWidthItem(item);
    const auto written = cornerCurves({{0, 0, 0}});
    written->setLineWidthItem(item);
    QVariantList value = written->curvesValueWithGeneral(resources);
    EXPECT_EQ(value[4].toLongLong(), -1);
    value[5] = -1;
    auto read = std::make_shared<KRVCurves>();
    QString error;
    ASSERT_TRUE(read->setCurvesValue(value, resources, error));
    EXPECT_FALSE(read->lineWidthItem());
    EXPECT_FALSE(read->dashItem());
}

TEST_F(StoredCurves, ReadingRegistersNoUndoInAShape)
{
    SectionDocument placed;
    pf::UndoManager& undo = placed.undo();
    const auto owner = Owner::make(&placed);
    auto read = std::make_shared<KRVCurves>();
    owner->adopt(read);
    QString error;
    ASSERT_TRUE(
        read->setCurvesValue(drawnOutline()->curvesValueWithGeneral(resources), resources, error));
    undo.endEventGroup();
    EXPECT_EQ(read->count(), 3u);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_EQ(owner->redraws() + owner->makeRealBoundsCount, 0);
}

TEST_F(StoredCurves, ShortOrMistypedFormsAreRefusedAndChangeNothing)
{
    const QVariantList good = drawnOutline()->curvesValueWithGeneral(resources);
    struct Row {
        const char* name;
        std::function<void(QVariantList&)> damage;
    };
    const std::vector<Row> rows = {
        {"six items", [](QVariantList& v) { v.removeLast(); }},
        {"no items", [](QVariantList& v) { v.clear(); }},
        {"anchor texts that are no list", [](QVariantList& v) { v[0] = QStringLiteral("x"); }},
        {"an anchor that is a number",
         [](QVariantList& v) {
             QVariantList texts = v[0].toList();
             texts[1] = 7;
             v[0] = texts;
         }},
        {"an anchor text that does not parse",
         [](QVariantList& v) {
             QVariantList texts = v[0].toList();
             texts[2] = QStringLiteral("curveP = (1, 2);");
             v[0] = texts;
         }},
        {"a closed flag that is text", [](QVariantList& v) { v[1] = QStringLiteral("1"); }},
        {"a colour position that is a real", [](QVariantList& v) { v[3] = 1.5; }},
        {"a dash code that is a list", [](QVariantList& v) { v[5] = QVariantList{1}; }},
        {"a stroke switch that is missing", [](QVariantList& v) { v[6] = QVariant(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVariantList value = good;
        row.damage(value);
        const auto read = cornerCurves({{5, 5, 0}});
        QString error;
        EXPECT_FALSE(read->setCurvesValue(value, resources, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(read->count(), 1u);
        EXPECT_FALSE(read->strokeColor());
        EXPECT_FALSE(read->isSmoothEnd());
        EXPECT_TRUE(read->canDrawStroke());
    }
}

TEST_F(StoredCurves, PythonReadsTheBinaryPlistWeWrite)
{
    const QVariantList value = drawnOutline()->curvesValueWithGeneral(resources);
    const QVariantList empty = cornerCurves({})->curvesValueWithGeneral(resources);
    QString error;
    const QByteArray bytes =
        pf::PropertyList::write(QVariantList{value, empty}, pf::PropertyListFormat::Binary, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(tralm::test::plistlibAccepts(bytes, QStringLiteral(R"(
full, empty = a
assert len(full) == 7 and len(empty) == 7, (len(full), len(empty))
texts, closed, smooth, colour, width, dash, stroke = full
assert all(isinstance(t, str) for t in texts) and len(texts) == 3, texts
assert 'curveP = "{0.000000, 0.000000, 2.250000}";' in texts[0], texts[0]
assert 'isBreak = 1;' in texts[1], texts[1]
assert closed is True and smooth is True and stroke is False
assert (colour, width, dash) == (1, 3, 4), (colour, width, dash)
assert empty[0] == [] and empty[3:6] == [9223372036854775807] * 3, empty
assert empty[1] is False and empty[2] is False and empty[6] is True
)")));
}

pf::CodingClasses outlineClasses()
{
    pf::CodingClasses classes = lineresources::lineResourceClasses();
    KRVCurves::addCodingClasses(classes);
    return classes;
}

TEST_F(StoredCurves, KeyedFormRefersToTheDocumentsItems)
{
    const auto written = drawnOutline();
    written->selectedIndexes().addIndex(1);
    pf::KeyedArchiver archiver;
    archiver.encodeObject(written, QStringLiteral("outline"));
    // The document's managers store the items themselves.
    archiver.encodeObject(written->lineWidthItem(), QStringLiteral("width"));
    archiver.encodeObject(written->dashItem(), QStringLiteral("dash"));
    const QByteArray data = archiver.finishEncoding();
    ASSERT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();

    pf::KeyedUnarchiver unarchiver(data, outlineClasses());
    const auto read = unarchiver.decodeObjectOfClass<KRVCurves>(QStringLiteral("outline"));
    const auto width = unarchiver.decodeObjectOfClass<KRVLineWidthItem>(QStringLiteral("width"));
    const auto dash = unarchiver.decodeObjectOfClass<KRVDashItem>(QStringLiteral("dash"));
    ASSERT_TRUE(read) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(width);
    expectSameAnchors(*read, *written);
    EXPECT_TRUE(read->isPathClosed());
    EXPECT_TRUE(read->isSmoothEnd());
    EXPECT_EQ(read->strokeColor(), written->strokeColor());
    EXPECT_EQ(read->lineWidthItem(), width);
    EXPECT_EQ(read->dashItem(), dash);
    EXPECT_FALSE(read->canDrawStroke());
    EXPECT_TRUE(read->selectedIndexes().isEmpty());
    EXPECT_FALSE(read->shape());
}

TEST_F(StoredCurves, KeyedFormWithoutTheItemsStoredElsewhereHasNoItems)
{
    const auto written = cornerCurves({{1, 2, 0}});
    written->setLineWidthItem(document.widths->items().at(0));
    written->setDashItem(document.dashes->items().at(0));
    const QByteArray data =
        lineresources::keyedArchive({{QStringLiteral("outline"), pf::objectVariant(written)}});
    pf::KeyedUnarchiver unarchiver(data, outlineClasses());
    const auto read = unarchiver.decodeObjectOfClass<KRVCurves>(QStringLiteral("outline"));
    ASSERT_TRUE(read) << unarchiver.errorString().toStdString();
    EXPECT_EQ(read->count(), 1u);
    EXPECT_FALSE(read->lineWidthItem());
    EXPECT_FALSE(read->dashItem());
    EXPECT_FALSE(read->strokeColor());
    EXPECT_TRUE(read->canDrawStroke());

    // An outline without a colour writes no colour key.
    QString error;
    const QVariantMap archive = pf::PropertyList::read(data, error).toMap();
    bool sawOutline = false;
    for (const QVariant& object : archive.value(QStringLiteral("$objects")).toList()) {
        const QVariantMap entry = object.toMap();
        if (!entry.contains(QStringLiteral("curves_closedPath")))
            continue;
        sawOutline = true;
        EXPECT_FALSE(entry.contains(QStringLiteral("curves_strokeColor")));
    }
    EXPECT_TRUE(sawOutline);
}

// An outline as a damaged or foreign file holds it: the switches every writer writes (unless
// `switches` is off), an empty anchor list unless one is given, and the objects given.
class PartialCurves : public pf::Coding {
public:
    explicit PartialCurves(QVariantMap objects = {}, bool switches = true)
        : m_objects(std::move(objects)), m_switches(switches)
    {
    }
    QString classNameForCoder() const override { return QStringLiteral("KRVCurves"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        coder.encodeBool(true, QStringLiteral("curves_closedPath"));
        if (m_switches) {
            coder.encodeBool(false, QStringLiteral("curves_smoothEnd"));
            coder.encodeBool(true, QStringLiteral("curves_canStroke"));
            if (!m_objects.contains(QStringLiteral("curves")))
                coder.encodeObject(QVariantList{}, QStringLiteral("curves"));
        }
        for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
            coder.encodeObject(it.value(), it.key());
    }
    void initWithCoder(pf::KeyedUnarchiver&) override {}

private:
    QVariantMap m_objects;
    bool m_switches;
};

std::shared_ptr<KRVCurves> decodePartial(const QVariantMap& objects, QString& error,
                                         bool switches = true)
{
    const QByteArray data = lineresources::keyedArchive(
        {{QStringLiteral("outline"),
          pf::objectVariant(std::make_shared<PartialCurves>(objects, switches))}});
    pf::KeyedUnarchiver unarchiver(data, outlineClasses());
    auto read = unarchiver.decodeObjectOfClass<KRVCurves>(QStringLiteral("outline"));
    error = unarchiver.errorString();
    return unarchiver.hasError() ? nullptr : read;
}

// The anchor list and the three switches are always written: an outline without one is
// damaged, not an empty or unstroked one. The colour and the items are written only where the
// outline has them.
TEST(CurvesKeyedForm, MissingKeysAreRefusedOrReadAsNone)
{
    QString error;
    const auto read = decodePartial({}, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->count(), 0u);
    EXPECT_TRUE(read->isPathClosed());
    EXPECT_TRUE(read->canDrawStroke());
    EXPECT_FALSE(read->strokeColor());

    EXPECT_FALSE(decodePartial({}, error, false));
    EXPECT_EQ(error, QStringLiteral("an anchor list has no \"curves\""));
    EXPECT_FALSE(decodePartial({{QStringLiteral("curves"), QVariantList{}}}, error, false));
    EXPECT_EQ(error, QStringLiteral("an anchor list has no \"curves_smoothEnd\""));
}

TEST(CurvesKeyedForm, ValuesOfTheWrongKindAreErrors)
{
    struct Row {
        const char* name;
        QString key;
        QVariant value;
    };
    const std::vector<Row> rows = {
        {"an anchor for the line width item", QStringLiteral("curves_lineWidthCode"),
         pf::objectVariant(corner(0, 0))},
        {"text for the dash item", QStringLiteral("curves_dashCode"), QStringLiteral("dash")},
        {"text for the stroke colour", QStringLiteral("curves_strokeColor"),
         QStringLiteral("( 1.00, 0.00, 0.00, 1.00 )")},
        {"an outline in the anchor list", QStringLiteral("curves"),
         QVariantList{pf::objectVariant(std::make_shared<KRVCurves>())}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_FALSE(decodePartial({{row.key, row.value}}, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// An anchor in the keyed form as a damaged or foreign file holds it: only the point texts given.
class PartialAnchor : public pf::Coding {
public:
    explicit PartialAnchor(QVariantMap points) : m_points(std::move(points)) {}
    QString classNameForCoder() const override { return QStringLiteral("KRVAnchor"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        for (auto it = m_points.cbegin(); it != m_points.cend(); ++it)
            coder.encodeObject(it.value(), it.key());
        coder.encodeBool(false, QStringLiteral("anchor_isBreak"));
    }
    void initWithCoder(pf::KeyedUnarchiver&) override {}

private:
    QVariantMap m_points;
};

// Each of an anchor's three points is needed, as a whole point: a key spelt otherwise or a
// damaged text refuses the outline, naming the key, rather than putting the point at 0 or -19.
TEST(CurvesKeyedForm, AnAnchorPointMissingOrDamagedIsAnError)
{
    const QString point = QStringLiteral("anchor_point"),
                  first = QStringLiteral("anchor_1_control"),
                  second = QStringLiteral("anchor_2_control");
    const QString good = QStringLiteral("{-19.000000, 80.000000, 0.000000}");
    struct Row {
        const char* name;
        QVariantMap points;
        QString told;
    };
    const std::vector<Row> rows = {
        {"the point under a key spelt otherwise",
         {{QStringLiteral("anchor_pointt"), good}, {first, good}, {second, good}},
         QStringLiteral("no \"anchor_point\"")},
        {"no second control point", {{point, good}, {first, good}}, second},
        {"a letter inside a number",
         {{point, QStringLiteral("{-19x.000000, 80.000000, 0.000000}")},
          {first, good},
          {second, good}},
         point},
        {"a word for a point",
         {{point, good}, {first, QStringLiteral("garbage")}, {second, good}},
         first},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_FALSE(decodePartial(
            {{QStringLiteral("curves"),
              QVariantList{pf::objectVariant(std::make_shared<PartialAnchor>(row.points))}}},
            error));
        EXPECT_TRUE(error.contains(row.told)) << error.toStdString();
    }

    QString error;
    const auto read =
        decodePartial({{QStringLiteral("curves"),
                        QVariantList{pf::objectVariant(std::make_shared<PartialAnchor>(QVariantMap{
                            {point, good}, {first, good}, {second, QStringLiteral("(1 2)")}}))}}},
                      error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->count(), 1u);
    EXPECT_EQ(read->curves()[0]->curveToPoint(), (KRVPoint{-19, 80, 0}));
    EXPECT_EQ(read->curves()[0]->control2Point(), (KRVPoint{1, 2, 0}));
}

} // namespace
