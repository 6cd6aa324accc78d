/*
 * These tests write a general manager and its managers out and read them back, as the positional
 * managers array and as a keyed archive, and check that values and cross references survive.
 * documentResources builds the source document, and addSections must come after it because its
 * shapes look up layers by name. The two expectSame helpers then examine whatever general manager
 * came out of the reading. The last test takes another way in: it sets up layers and sheets of an
 * existing general manager from the data of a whole document.
 */
#include "resources/KRVGeneralManager.h"

#include "LineResourceFixtures.h"
#include "SectionFixtures.h"
#include "app/KRVDocument.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVFormItem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using lineresources::Resources;

// Colours, four widths, four dashes and the layers A, B, C; layer B draws with the fourth
// width and dash, new shapes take their width by layer and go to layer B.
Resources documentResources()
{
    Resources r(4, 4);
    auto colors = std::make_shared<KRVColorManager>();
    colors->setGeneral(r.general);
    colors->setCurrentStrokeColor(pf::Color::redColor());
    r.general->setManager(colors);
    for (const char* name : {"A", "B", "C"})
        r.layers->items().push_back(r.layer(QString::fromLatin1(name)));
    // Layer B refers to the last of the four items, so a reader that fell back to the first width
    // would fail the comparison with index 3.
    r.layers->layerItemAtIndex(1)->setLineWidthItem(r.widths->lineWidthItemAtIndex(3));
    r.layers->layerItemAtIndex(1)->setDashItem(r.dashes->dashItemAtIndex(3));
    r.layers->setCurrentLayerItemIndex(1);
    // With -1 no width of the list is current. The round trip has to bring back this negative
    // index rather than turn it into 0.
    r.widths->setCurrentIndex(-1);
    r.general->formItem()->setFormName("sheet");
    return r;
}

// One row describes a sheet for both directions: addSections sets these values and
// expectSameSections expects them, so a new field has to be handled in both functions.
struct Sheet {
    const char* name;
    NSPoint origin;
    double positionX;
    double angle; // whole degrees: the positional form keeps the angle in single precision
    float ratio;
};

// The fractions are halves and quarters, such as 16000.5 and 16100.25, which binary floating point
// holds exactly even in single precision. The comparisons can therefore ask for equality without a
// tolerance.
const Sheet sheets[] = {
    {"plan", {16000.5, 16100.25}, 12.5, 30, 100},
    {"elevation", {16384, 16384}, -40, 0, 50},
};

// The two sheets above with shapes on layers A and B of the first and C of the second; the
// second sheet is the current one.
void addSections(Resources& r)
{
    // The manager is tied to its general manager in both directions: it gets the back reference,
    // and the general manager gets it registered. Without the registration the archive would have
    // no sections to write.
    auto sections = std::make_shared<KRVSectionManager>();
    sections->setGeneral(r.general);
    r.general->setManager(sections);
    for (const Sheet& sheet : sheets) {
        auto section = KRVSectionItem::makeWithSectionManager(sections);
        section->setSectionName(QString::fromLatin1(sheet.name));
        section->setOriginPoint(sheet.origin);
        section->setPositionX(sheet.positionX);
        section->setAngle(sheet.angle);
        section->setRatio_x(sheet.ratio);
        section->setRatio_y(sheet.ratio);
        // The transform is made after origin, position, angle and ratios are in place.
        // expectSameSections builds its own section in the same order, and the two results have to
        // match.
        section->setTransform();
        sections->addSectionItem(section);
    }
    // The lookup uses the layer manager of this document, so layers A, B and C must already exist
    // there.
    const auto layer = [&r](const char* name) { return r.layers->layerItemFromName(name); };
    const auto& plan = sections->items()[0]->shapeManager();
    plan->addShape(RectShape::make({{0, 0}, {10, 10}}, layer("A")));
    plan->addShape(RectShape::make({{5, 5}, {10, 10}}, layer("B")));
    sections->items()[1]->shapeManager()->addShape(RectShape::make({{1, 1}, {2, 2}}, layer("C")));
    sections->setCurrentIndex(1);
}

// The sheets of addSections, belonging to this general manager, each with its lists for the
// layers A, B and C holding the given numbers of shapes.
void expectSameSections(const KRVGeneralManager& general, const std::vector<int>& shapeCounts)
{
    const auto sections = general.sectionManager();
    // A failed ASSERT leaves just this helper, not the test that called it. It guards the
    // dereferences that follow, and the caller carries on with its next statement.
    ASSERT_TRUE(sections);
    // Comparing addresses shows that the sections point to the general manager just read, not to
    // the one they were written from.
    EXPECT_EQ(sections->general().get(), &general);
    EXPECT_EQ(sections->currentIndex(), 1);
    ASSERT_EQ(sections->items().size(), std::size(sheets));
    for (std::size_t i = 0; i < std::size(sheets); ++i) {
        const Sheet& sheet = sheets[i];
        SCOPED_TRACE(sheet.name);
        const auto& section = sections->items()[i];
        EXPECT_EQ(section->manager(), sections);
        EXPECT_EQ(section->sectionName(), QString::fromLatin1(sheet.name));
        EXPECT_EQ(section->originPoint(), sheet.origin);
        EXPECT_EQ(section->positionX(), sheet.positionX);
        EXPECT_EQ(section->angle(), sheet.angle);
        EXPECT_EQ(section->ratio_x(), sheet.ratio);
        EXPECT_EQ(section->ratio_y(), sheet.ratio);
        // This section has no manager and is made from the expected values alone. The transform of
        // the section read back is thus compared with a freshly computed one, not with something
        // taken from the archive.
        const auto source = KRVSectionItem::make();
        source->setOriginPoint(sheet.origin);
        source->setPositionX(sheet.positionX);
        source->setAngle(sheet.angle);
        source->setRatio_x(sheet.ratio);
        source->setRatio_y(sheet.ratio);
        source->setTransform();
        EXPECT_EQ(section->toInnerTransform(), source->toInnerTransform());

        const auto& store = section->shapeManager();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->sectionItem(), section);
        // Lists must exist for layers without shapes too: "plan" has nothing on C, and "elevation"
        // nothing on A or B.
        for (const char* layer : {"A", "B", "C"})
            EXPECT_TRUE(store->dictionary().contains(QString::fromLatin1(layer))) << layer;
        // The counts are read by sheet index without a check, so the caller must pass one number
        // per sheet. For the shapes of addSections that is {2, 1}: two on "plan", one on
        // "elevation".
        EXPECT_EQ(int(store->allShapes().size()), shapeCounts[i]);
    }
}

// The general manager read back from a keyed archive of it, with the classes a document may
// hold and the test shapes; nullptr when it could not be read.
std::shared_ptr<KRVGeneralManager>
throughKeyedArchive(const std::shared_ptr<KRVGeneralManager>& written)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(written, QStringLiteral("Dc_GM"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    pf::CodingClasses classes;
    KRVGeneralManager::addCodingClasses(classes);
    classes.add<RectShape>(QStringLiteral("KRVShape"));
    pf::KeyedUnarchiver unarchiver(data, classes);
    auto general = unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
    EXPECT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    // EXPECT_FALSE records a failure but does not stop, so the error is asked for again here. The
    // null result then ends the caller at its own ASSERT_TRUE.
    return unarchiver.hasError() ? nullptr : general;
}

// The numbers 4, 4 and 3 and the items at index 3 are those of documentResources, so a change
// there must be repeated here. Both archive forms are checked with this helper.
void expectSameResources(const KRVGeneralManager& general)
{
    ASSERT_TRUE(general.colorManager());
    ASSERT_TRUE(general.lineWidthManager());
    ASSERT_TRUE(general.dashManager());
    ASSERT_TRUE(general.layerManager());
    EXPECT_EQ(general.lineWidthManager()->items().size(), 4u);
    EXPECT_EQ(general.dashManager()->items().size(), 4u);
    const auto layers = general.layerManager();
    ASSERT_EQ(layers->layerItemCount(), 3);
    const auto b = layers->layerItemFromName("B");
    ASSERT_TRUE(b);
    // References between managers resolve to the items of this general manager.
    EXPECT_EQ(b->lineWidthItem(), general.lineWidthManager()->lineWidthItemAtIndex(3));
    EXPECT_EQ(b->dashItem(), general.dashManager()->dashItemAtIndex(3));
    EXPECT_EQ(layers->general().get(), &general);
}

} // namespace

TEST(ManagersDispatch, LineResourcesAndLayersRoundTripThroughTheManagersArray)
{
    Resources written = documentResources();
    // Passing through a binary property list gives the reader the value types a file would give,
    // not the variants the writer happened to build.
    const QVariantList array =
        lineresources::throughBinaryPlist(written.general->arrayOfArchiveManagers()).toList();
    ASSERT_EQ(array.size(), 13);
    // The names start at element 1 of the array, so element i belongs to names[i - 1]. The layer
    // manager, for instance, is element 7 and names[6].
    const QStringList names = KRVGeneralManager::managerNamesArray();
    for (int index : {1, 2, 3, 7})
        EXPECT_EQ(array[index].toList().value(0).toString(), names[index - 1]);
    // A manager the document does not have keeps its place, filled with the not-found marker. That
    // keeps the positions of the managers after it fixed.
    for (int index : {4, 5, 6, 8, 9, 10, 11, 12})
        EXPECT_TRUE(KRVArchiveIsNotFound(array[index])) << index;

    const auto document = std::make_shared<KRVDocument>();
    const auto general = KRVGeneralManager::make();
    QString error;
    ASSERT_TRUE(general->unArchiveManagersFromArray(array, document, error)) << error.toStdString();
    expectSameResources(*general);
    // These three values are checked here and not in expectSameResources, which the keyed test
    // uses as well.
    EXPECT_EQ(general->layerManager()->currentLayerItemIndex(), 1);
    EXPECT_EQ(general->lineWidthManager()->currentIndex(), -1);
    EXPECT_EQ(general->formItem()->formName(), "sheet");

    // Written again, the document gives the same array.
    EXPECT_EQ(lineresources::throughBinaryPlist(general->arrayOfArchiveManagers()).toList(), array);
}

TEST(ManagersDispatch, SectionsRoundTripThroughBothDocumentForms)
{
    // Both blocks write the same source, so the second one also relies on the first writing having
    // left the document intact.
    Resources written = documentResources();
    addSections(written);
    {
        SCOPED_TRACE("managers array");
        const QVariantList array =
            lineresources::throughBinaryPlist(written.general->arrayOfArchiveManagers()).toList();
        ASSERT_EQ(array.size(), 13);
        // The section manager is filled in this time, at element 10, a place that holds the
        // not-found marker when the document has no sections.
        EXPECT_EQ(array[10].toList().value(0).toString(), "KRVSectionManager");
        const auto general = KRVGeneralManager::make();
        QString error;
        ASSERT_TRUE(
            general->unArchiveManagersFromArray(array, std::make_shared<KRVDocument>(), error))
            << error.toStdString();
        expectSameSections(*general, {2, 1});
    }
    {
        SCOPED_TRACE("keyed archive");
        const auto general = throughKeyedArchive(written.general);
        ASSERT_TRUE(general);
        expectSameSections(*general, {2, 1});
    }
}

TEST(ManagersDispatch, PlistlibSeesTheLayerManagerAtElementSeven)
{
    const Resources written = documentResources();
    QString error;
    // The array goes straight to bytes here, because a second, independent reader, Python's
    // plistlib, has to accept them.
    const QByteArray bytes = pf::PropertyList::write(written.general->arrayOfArchiveManagers(),
                                                     pf::PropertyListFormat::Binary, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The script sees the parsed array as a. Its last line pins the not-found marker of an absent
    // manager as a plain integer, 2**63 - 1, which is the largest signed 64-bit value.
    EXPECT_TRUE(tralm::test::plistlibAccepts(bytes, QStringLiteral(R"(
assert len(a) == 13, len(a)
assert [e[0] for e in a[1:4]] == ['KRVColorManager', 'KRVLineWidthManager', 'KRVDashManager'], a
assert a[7][0] == 'KRVLayerManager' and len(a[7][1]) == 3, a[7]
assert a[4] == 2**63 - 1
)")));
}

TEST(ManagersDispatch, KeyedGeneralManagerKeepsItsManagersAndTheirReferences)
{
    const Resources written = documentResources();
    const auto general = throughKeyedArchive(written.general);
    ASSERT_TRUE(general);
    expectSameResources(*general);
}

TEST(ManagersDispatch, SvgSetUpTakesTheTemplatesLayersAndSheets)
{
    Resources source = documentResources();
    addSections(source);
    // Layer D joins after the sheets were filled and has no shapes. It must still appear in the
    // lists of each sheet that is read, which the loop at the end checks.
    source.layers->items().push_back(source.layer("D"));
    // The set-up takes the data of a whole document, in which the managers array is the third
    // element, behind a header and a list that is empty here.
    const QVariantList document{QStringLiteral("header"), QVariantList{},
                                source.general->arrayOfArchiveManagers()};
    QString error;
    const QByteArray data =
        pf::PropertyList::write(document, pf::PropertyListFormat::Binary, error);

    // The importer has made the other managers from the template first.
    Resources target(4, 4);
    // The layers and sheets come from the data, while the line widths stay those of the target.
    // Layer B must therefore find its width among the target's items.
    ASSERT_TRUE(target.general->setUpSectionManagerForSVGWithData(data, error))
        << error.toStdString();
    const auto layers = target.general->layerManager();
    ASSERT_TRUE(layers);
    // The layer manager is replaced, not refilled. target.layers still points to the former one,
    // so the checks go through the general manager.
    EXPECT_NE(layers, target.layers);
    EXPECT_EQ(layers->layerItemCount(), 4);
    EXPECT_EQ(layers->layerItemFromName("B")->lineWidthItem(),
              target.general->lineWidthManager()->lineWidthItemAtIndex(3));
    expectSameSections(*target.general, {2, 1});
    for (const auto& section : target.general->sectionManager()->items())
        EXPECT_TRUE(section->shapeManager()->dictionary().contains("D"));
}
