#include "ClipboardDocument.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "shapes/KRVGroup.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using apptest::clipboard;
using apptest::ClipboardDocument;
using apptest::LayerQuestion;
using apptest::ShapeList;

const pf::Color cutRed(1, 0, 0);
const pf::Color dimsBlue(0, 0, 1);

// Runs the tool of that name on the document's sheet as the menu or its key does, in an undo
// step of its own.
void runTool(ClipboardDocument& doc, const QString& name)
{
    const std::shared_ptr<KRVCommand> tool =
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(name);
    ASSERT_TRUE(tool) << name.toStdString();
    tool->actionCommandWithEvent(nullptr, doc.section->tabViewItem()->graphicView());
    doc.undo().endEventGroup();
}

// Select All, then the tool.
void runOnAll(ClipboardDocument& doc, const QString& name)
{
    doc.select(doc.section->shapes());
    runTool(doc, name);
}

// The layers "cut" and "dims", a red rectangle on "cut" and a blue one on "dims", grouped on
// the current layer "notes".
struct GroupedLayers : ClipboardDocument {
    GroupedLayers()
    {
        addLayer(QStringLiteral("cut"));
        addLayer(QStringLiteral("dims"));
        addRectangle({{0, 0, 0}, {40, 20}}, QStringLiteral("cut"), cutRed);
        addRectangle({{10, 30, 0}, {40, 20}}, QStringLiteral("dims"), dimsBlue);
        undo().removeAllActions();
        runOnAll(*this, QStringLiteral("createGroup"));
    }
    // The drawing as the form writes it; a write that fails fails the calling test.
    QByteArray written(const QString& type) const
    {
        QString error;
        const QByteArray data = document->dataOfType(type, error);
        EXPECT_FALSE(data.isEmpty()) << error.toStdString();
        return data;
    }
};

// The layer of the drawing's red and blue rectangles, after Select All and Ungroup: "cut" and
// the blue one's.
void expectUngroupedOnOwnLayers(ClipboardDocument& doc, const QString& blueLayer)
{
    runOnAll(doc, QStringLiteral("createDisGroup"));
    std::map<std::string, std::string> layerOf;
    for (const std::shared_ptr<KRVShape>& shape : doc.section->shapes()) {
        ASSERT_FALSE(std::dynamic_pointer_cast<KRVGroup>(shape)) << "ungrouped";
        ASSERT_TRUE(shape->layerItem());
        layerOf[shape->strokeColor() == cutRed ? "red" : "blue"] =
            shape->layerItem()->layerName().toStdString();
    }
    EXPECT_EQ(layerOf, (std::map<std::string, std::string>{{"red", "cut"},
                                                           {"blue", blueLayer.toStdString()}}));
}

// The drawing written in the form and read into a new document.
std::shared_ptr<KRVDocument> reopened(KRVDocument& written, const QString& type,
                                      const QTemporaryDir& directory, QByteArray& data)
{
    QString error;
    data = written.dataOfType(type, error);
    EXPECT_FALSE(data.isEmpty()) << error.toStdString();
    const auto read = openFile(writeFile(directory, QStringLiteral("plan"), data), type, error);
    EXPECT_TRUE(read) << error.toStdString();
    return read;
}

} // namespace

// Regression: a group's members were written without the layers they were drawn on, so that
// after saving, closing and opening, Ungroup put them all on the group's layer. Each member now
// keeps its own layer through both file forms, the clipboard and Undo, as it does in memory.
// Regression: a layer renamed while its shapes were grouped ("dims" to "dimensions", as the
// layer panel renames it) was lost to them: Ungroup put the blue one on the current layer.
TEST(GroupMemberLayers, UngroupingReturnsEachMemberToItsOwnLayerWhateverTheGroupWentThrough)
{
    QTemporaryDir directory;
    using Check = std::function<void(ClipboardDocument&)>;
    const struct {
        const char* name;
        std::function<void(GroupedLayers&, const QString& blueLayer, const Check&)> road;
    } roads[] = {
        {"in memory", [](GroupedLayers& doc, const QString&, const Check& check) { check(doc); }},
        {"the property-list form",
         [&](GroupedLayers& doc, const QString&, const Check& check) {
             QByteArray data;
             ClipboardDocument read(
                 reopened(*doc.document, KRVDocument::plistBinaryTypeName(), directory, data));
             check(read);
         }},
        {"the keyed form",
         [&](GroupedLayers& doc, const QString&, const Check& check) {
             QByteArray data;
             ClipboardDocument read(
                 reopened(*doc.document, KRVDocument::codingTypeName(), directory, data));
             check(read);
         }},
        {"copied and pasted into the same drawing",
         [](GroupedLayers& doc, const QString&, const Check& check) {
             doc.select(doc.section->shapes());
             doc.document->copy();
             runOnAll(doc, QStringLiteral("delete"));
             ASSERT_TRUE(doc.document->readShapeFromPastboard(clipboard()));
             check(doc);
         }},
        {"pasted into another drawing with the same layers",
         [](GroupedLayers& doc, const QString& blueLayer, const Check& check) {
             doc.select(doc.section->shapes());
             doc.document->copy();
             ClipboardDocument other;
             other.addLayer(QStringLiteral("cut"));
             other.addLayer(blueLayer);
             LayerQuestion question(KRVRequestLayerAtPastboardPaletteController::ownLayersRow);
             ASSERT_TRUE(other.document->readShapeFromPastboard(clipboard()));
             EXPECT_EQ(question.asked, 1);
             check(other);
         }},
        {"pasted on their own layers into a drawing without them, which takes them",
         [](GroupedLayers& doc, const QString&, const Check& check) {
             doc.select(doc.section->shapes());
             doc.document->copy();
             ClipboardDocument other;
             LayerQuestion question(KRVRequestLayerAtPastboardPaletteController::ownLayersRow);
             ASSERT_TRUE(other.document->readShapeFromPastboard(clipboard()));
             check(other);
         }},
        {"ungrouped, undone and redone",
         [](GroupedLayers& doc, const QString&, const Check& check) {
             runOnAll(doc, QStringLiteral("createDisGroup"));
             doc.undo().undo();
             doc.undo().undo();
             doc.undo().redo();
             check(doc);
         }},
    };
    for (const QString& blueLayer : {QStringLiteral("dims"), QStringLiteral("dimensions")}) {
        for (const auto& row : roads) {
            SCOPED_TRACE(row.name);
            SCOPED_TRACE(blueLayer.toStdString());
            GroupedLayers doc;
            ASSERT_EQ(doc.section->shapes().size(), 1u);
            doc.layers().layerItemFromName(QStringLiteral("dims"))->setLayerName(blueLayer);
            row.road(doc, blueLayer, [&blueLayer](ClipboardDocument& checked) {
                expectUngroupedOnOwnLayers(checked, blueLayer);
            });
        }
    }
}

// Deleting a layer takes its shapes, grouped ones too: a member of it leaves its group, and
// a group left with no member goes as well; Undo brings them back.
TEST(GroupMemberLayers, DeletingALayerTakesItsGroupedShapesAlong)
{
    GroupedLayers doc;
    const auto group = std::dynamic_pointer_cast<KRVGroup>(doc.section->shapes().front());
    ASSERT_TRUE(group);
    const KRVRect before = group->realBounds();
    // A second group, of blue alone.
    ShapeList blue;
    for (const double y : {0.0, 20.0})
        blue.push_back(doc.addRectangle({{100, y, 0}, {10, 10}}, QStringLiteral("dims"), dimsBlue));
    doc.select(blue);
    runTool(doc, QStringLiteral("createGroup"));
    ASSERT_EQ(doc.section->shapes().size(), 2u);

    KRVLayerManager& layers = doc.layers();
    layers.deleteLayerItemAtIndex(
        int(layers.indexOfLayerItem(layers.layerItemFromName(QStringLiteral("dims")).get())));
    doc.undo().endEventGroup();
    ASSERT_EQ(doc.section->shapes(), ShapeList{group}) << "the blue group went";
    ASSERT_EQ(group->children().size(), 1u);
    EXPECT_EQ(group->children().front()->strokeColor(), cutRed);
    EXPECT_EQ(group->realBounds(), group->children().front()->realBounds());

    doc.undo().undo();
    EXPECT_EQ(group->children().size(), 2u);
    EXPECT_EQ(group->realBounds(), before);
    EXPECT_EQ(doc.section->shapes().size(), 2u);
}

// What each form stores of a member's layer, as an independent reader sees it: the name in
// the member's record (element 1), where a drawing's own shapes name theirs, and under the
// member's "layerName" key.
TEST(GroupMemberLayers, EachFormStoresTheMembersOwnLayerName)
{
    const struct {
        const char* name;
        QString type;
        QString check;
    } forms[] = {
        {"the property-list form", KRVDocument::plistBinaryTypeName(), QStringLiteral(R"(
def records(value):
    if isinstance(value, list):
        if value and value[0] == 'KRVGroup':
            yield value
        for item in value:
            yield from records(item)
groups = list(records(a))
assert len(groups) == 1, groups
assert groups[0][1] == 'notes', groups[0][1]
assert [member[1] for member in groups[0][10]] == ['cut', 'dims'], groups[0][10]
)")},
        {"the keyed form", KRVDocument::codingTypeName(), QStringLiteral(R"(
objects = a['$objects']
groups = [o for o in objects if isinstance(o, dict) and 'group_children' in o]
assert len(groups) == 1, groups
members = [objects[uid] for uid in objects[groups[0]['group_children']]['NS.objects']]
assert [objects[m['layerName']] for m in members] == ['cut', 'dims'], members
)")},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        EXPECT_TRUE(tralm::test::plistlibAccepts(GroupedLayers().written(form.type), form.check));
    }
}

// Drawings saved before members kept their layers name none for them, and a member named no
// layer takes its group's when ungrouped, as it always did. The files are the forms above with
// the members' names taken out by an independent writer.
TEST(GroupMemberLayers, AMemberThatNamesNoLayerGoesToItsGroupsLayer)
{
    QTemporaryDir directory;
    const struct {
        const char* name;
        QString type;
        QString strip;
    } forms[] = {
        {"the property-list form", KRVDocument::plistBinaryTypeName(), QStringLiteral(R"(
def strip(value):
    if isinstance(value, list):
        if value and value[0] == 'KRVGroup':
            for member in value[10]:
                member[1] = 0x7fffffffffffffff
        for item in value:
            strip(item)
strip(a)
)")},
        {"the keyed form", KRVDocument::codingTypeName(), QStringLiteral(R"(
objects = a['$objects']
for group in [o for o in objects if isinstance(o, dict) and 'group_children' in o]:
    for uid in objects[group['group_children']]['NS.objects']:
        del objects[uid]['layerName']
)")},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const tralm::test::ProcessResult older = tralm::test::runPython(
            QStringLiteral("import plistlib, sys\n"
                           "a = plistlib.loads(sys.stdin.buffer.read())\n") +
                form.strip +
                QStringLiteral(
                    "sys.stdout.buffer.write(plistlib.dumps(a, fmt=plistlib.FMT_BINARY))\n"),
            GroupedLayers().written(form.type));
        ASSERT_EQ(older.exitCode, 0) << older.err.toStdString();
        QString error;
        const auto read =
            openFile(writeFile(directory, QStringLiteral("older"), older.out), form.type, error);
        ASSERT_TRUE(read) << error.toStdString();
        ClipboardDocument opened(read);
        runOnAll(opened, QStringLiteral("createDisGroup"));
        const ShapeList shapes = opened.section->shapes();
        ASSERT_EQ(shapes.size(), 2u);
        for (const std::shared_ptr<KRVShape>& shape : shapes) {
            ASSERT_TRUE(shape->layerItem());
            EXPECT_EQ(shape->layerItem()->layerName(), QStringLiteral("notes"));
        }
    }
}
