// Drawings damaged in the ways a user found, made from the flange drawing typed out by hand in
// the property-list form (tests/support/flange_drawing.py): a drawing is read whole or refused,
// saying which shape and which of its values, never opened short of shapes.
#include "DocumentFileSupport.h"
#include "EveryShapeKind.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/Alert.h"
#include "resources/KRVClassNameWords.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVShapeRecordLayout.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The flange drawing as flange_drawing.py writes it, after the Python statements of `damage`
// ran on it: `root` is the drawing, `layer` the list of the sheet's shapes ([3] is the third).
QByteArray flangeDrawing(const QString& damage)
{
    // `damage` runs through exec at the top level of the script, so it sees `root`, `layer`,
    // `flange_drawing` and `plistlib`. It has to change the lists in place, as `layer[3][2] =
    // 'wide'` does; binding the name `layer` to a new list would leave `root`, which is what gets
    // written, as it was. An empty `damage` runs as no statement at all.
    const tralm::test::ProcessResult python = tralm::test::runPython(
        QStringLiteral("import plistlib, sys\n"
                       "sys.path.insert(0, sys.argv[1])\n"
                       "import flange_drawing\n"
                       "root = flange_drawing.flange()\n"
                       "layer = flange_drawing.sheet_layer(root)\n"
                       "exec(sys.argv[2])\n"
                       "sys.stdout.buffer.write(plistlib.dumps(root, fmt=plistlib.FMT_BINARY))\n"),
        {}, {tralm::test::sourcePath(QStringLiteral("tests/support")), damage});
    // A `damage` with a mistake in it raises in Python and is reported here with Python's own
    // message. It is EXPECT and not ASSERT because gtest's ASSERT macros return without a value,
    // which a function returning QByteArray cannot do; the caller goes on with whatever was
    // printed.
    EXPECT_EQ(python.exitCode, 0) << python.err.toStdString();
    return python.out;
}

// Counts a group as one shape and then adds its children, by recursion, so groups within groups
// count too. A group of two circles gives 1 + 2 = 3. The `records` function in the Python script
// further down counts the same way, so that the two totals can be compared.
long shapesWithChildren(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    // An empty list gives 0, which also ends the recursion at a group without children.
    long count = 0;
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        ++count;
        // The cast gives null for a shape that is no group, which then counts as just the one
        // added above.
        if (const auto* group = dynamic_cast<const KRVGroup*>(shape.get()))
            count += shapesWithChildren(group->children());
    }
    return count;
}

// The shapes of a drawing read: those of every sheet (on any layer) and of every part item,
// children of groups counted too.
long shapesOfDrawing(const KRVGeneralManager& general)
{
    // A drawing without a section manager or a part item manager adds 0 for it, so a drawing read
    // short shows up as a smaller total and not as a crash in the test.
    long count = 0;
    if (const auto sections = general.sectionManager()) {
        for (const auto& section : sections->items()) {
            if (!section->shapeManager())
                continue;
            // Every list of the dictionary is counted, whichever layer it belongs to, so a shape
            // that landed on another layer than expected is still in the total.
            for (const auto& list : section->shapeManager()->dictionary())
                count += shapesWithChildren(list);
        }
    }
    // The shapes of a part item are counted once, here, where they are defined. A part placed on a
    // sheet counts there as one shape: the nut's outline adds 1 to the flange's total.
    if (const auto parts = general.partItemManager()) {
        for (const auto& item : parts->items())
            count += shapesWithChildren(item->shapes());
    }
    return count;
}

// Notes what each alert says.
struct ShownAlerts {
    // Declared before `scope` on purpose: members are destroyed in reverse order, so the list is
    // still there for as long as the handler that appends to it.
    QStringList texts;
    // The handler keeps `this`, so a ShownAlerts must stay where it was made; a copy would go on
    // noting into the first one. Answering with the first button lets the code that raised the
    // alert carry on without anyone at the screen.
    pf::AlertPresenterScope scope{[this](const pf::Alert& alert) {
        // Both texts go into one string, so a test can look for the error without caring which of
        // the two the alert puts it in.
        texts.append(alert.messageText + QLatin1Char('\n') + alert.informativeText);
        return pf::Alert::FirstButtonReturn;
    }};
};

} // namespace

// A part placed flat (a ratio of 0) is a drawing like any other: it opens, and saves, whole.
TEST(DamagedDrawing, TheDrawingTypedByHandOpensAndSavesWhole)
{
    // The ratio of 0 belongs to a placed part and has to open. The scale of a sheet is another
    // matter: the next test expects a drawing with a 0 there to be refused.
    const struct {
        const char* name;
        // Python for flangeDrawing to run; the empty text leaves the drawing as typed.
        const char* change;
    } rows[] = {
        {"as typed", ""},
        {"a part placed flat", "layer[16][15] = 0.0"},
    };
    QTemporaryDir directory;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto document =
            KRVDocumentController::sharedDocumentController().openDocumentWithContentsOfFile(
                writeFile(directory, QStringLiteral("flange.vexo"),
                          flangeDrawing(QString::fromUtf8(row.change))),
                error);
        // ASSERT, since the lines below go through the document's pointer.
        ASSERT_TRUE(document) << error.toStdString();
        const auto sheet = document->generalManager()->sectionManager()->sectionItemFromName(
            QStringLiteral("section1"));
        ASSERT_TRUE(sheet);
        // allShapes() gives the shapes at the top level of the sheet, so the bore counts as one
        // here. Its two circles come in only with the count below: 18 + 2 + 1 = 21.
        EXPECT_EQ(sheet->shapeManager()->allShapes().size(), 18u);
        // The sheet's 18, the bore's two circles and the nut's outline.
        EXPECT_EQ(shapesOfDrawing(*document->generalManager()), 21);
        // Saved under another name than the one opened, so the Python check reads what this save
        // wrote and not the file made for the row.
        const QString saved = directory.filePath(QStringLiteral("saved.vexo"));
        ASSERT_TRUE(document->saveToFile(saved, KRVDocument::plistBinaryTypeName(), error))
            << error.toStdString();
        // The saved file is read back with plistlib and not with the program's own reader, which
        // could make up for a mistake of its own writer. A layer is stored as its name followed by
        // its shapes, so 18 shapes make a list of 19 with "0" in front; that is also why
        // `layer[3]` is the third shape and not the fourth.
        const tralm::test::ProcessResult python = tralm::test::runPython(
            QStringLiteral("import plistlib, sys\n"
                           "sys.path.insert(0, sys.argv[1])\n"
                           "import flange_drawing\n"
                           "with open(sys.argv[2], 'rb') as saved:\n"
                           "    layer = flange_drawing.sheet_layer(plistlib.load(saved))\n"
                           "assert len(layer) == 19 and layer[0] == '0', layer\n"),
            {}, {tralm::test::sourcePath(QStringLiteral("tests/support")), saved});
        // A Python assert that does not hold ends the script with an exit code other than 0 and
        // prints the list it found, which is shown here.
        EXPECT_EQ(python.exitCode, 0) << python.err.toStdString();
        // The controller is shared by all the tests of the program, so a document left open would
        // stay in its list for the next row and the next test. Events posted while closing are
        // delivered before the next row opens a file of the same name.
        document->close();
        QCoreApplication::processEvents();
    }
}

// Opened in a window (the command line, Open…) the refusal is an alert and no window; opened by
// a script, the error the script gets. Either names the shape and the value, and no document
// is added.
TEST(DamagedDrawing, AShapeThatCannotBeReadRefusesTheDrawingNamingTheShapeAndTheKey)
{
    // Put before the texts that have to name the place as well. For the first row the refusal must
    // hold: section "section1", layer "0": shape 3 cannot be read.
    const QString sheet = QStringLiteral("section \"section1\", layer \"0\": ");
    // Element numbers in the refusals are Python's indices into the record, but shapes, children
    // and points count from 1. `layer[13][10][0][1]` is shape 13, element 10, point 2, and
    // `layer[15][10][1][2]` is child 2 of shape 15, element 2. Under `root[2]`, index 4 holds the
    // part items and 5 the sections. The dash row inserts a manager at 3, which moves those along
    // by one, but `layer` was fetched before that and still is the sheet's list.
    const struct {
        const char* name;
        const char* damage;
        // Pieces the refusal has to contain, each looked for by itself: neither their order nor
        // the words between them is checked.
        QStringList told;
    } rows[] = {
        {"a text where the line width code goes",
         "layer[3][2] = 'wide'",
         {sheet + "shape 3 cannot be read", "element 2 (the line width code)",
          "of a rectangle record", "is not an integer"}},
        {"a part's item name given as a number",
         "layer[16][10] = 7",
         {sheet + "shape 16 cannot be read", "element 10 (\"partItem\")", "is not a text"}},
        {"a part's x given as a text",
         "layer[16][11] = '150'",
         {sheet + "shape 16 cannot be read", "element 11 (\"position_x\")",
          "is not a finite number"}},
        {"a point list given as a number",
         "layer[13][10] = 4",
         {sheet + "shape 13 cannot be read", "element 10 (the outline)", "of a polygon record"}},
        {"a part ratio of -1e308",
         "layer[16][14] = -1e308",
         {sheet + "shape 16 cannot be read", "element 14 (\"ratio_x\")"}},
        {"a child of a group that cannot be read",
         "layer[15][10][1][2] = 'wide'",
         {sheet + "shape 15 cannot be read", "child 2 of a group",
          "element 2 (the line width code)"}},
        {"a polygon's point given as a word",
         "layer[13][10][0][1] = 'garbage'",
         {sheet + "shape 13 cannot be read", "a polygon record", "element 10 (the outline)",
          "point 2 of a point list is not a point's text"}},
        {"a hole's point with a fourth number",
         "layer[14][11] = [[['{0, 0, 0}', '{1, 0, 0}', '{1, 1, 0, 5}'], 1, 0, 2, 1, 1]]",
         {sheet + "shape 14 cannot be read", "element 11 (the holes)", "point 3"}},
        {"an anchor's point under a key spelt otherwise",
         "layer[17][10][0][1] = layer[17][10][0][1].replace('curveP', 'curveQ')",
         {sheet + "shape 17 cannot be read", "a spline record", "element 10 (the outline)",
          "anchor 2", "no \"curveP\""}},
        {"an anchor's control point with a letter in a number",
         "layer[17][10][0][0] = layer[17][10][0][0].replace('{80.000000', '{8O.000000')",
         {sheet + "shape 17 cannot be read", "anchor 1", "\"control2\" is not a point's text"}},
        {"a marker's centre with a letter in a number",
         "layer[18][10] = '{-19x.000000, 80.000000, 0.000000}'",
         {sheet + "shape 18 cannot be read", "element 10 (\"centerPointValue\")",
          "of a marker record", "is not a point's text of two or three finite numbers"}},
        {"a rectangle's frame of three numbers",
         "layer[2][10] = '{60, 60, 80}'",
         {sheet + "shape 2 cannot be read", "element 10 (\"rectangleValue\")",
          "is not a rectangle's text of four finite numbers"}},
        {"a shape of a class no one knows",
         "layer[7][0] = 'KRVCog'",
         {sheet + "shape 7 cannot be read", "\"KRVCog\""}},
        {"a shape of a part item that cannot be read",
         "root[2][4][1][0][1][0][11] = 'turned'",
         {"the part item \"nut\": shape 1 cannot be read", "\"rotationAngleValue\""}},
        {"a sheet of a class no one knows",
         "root[2][5][1][1][0] = 'KRVSheet'",
         {"section \"section1\" is of the class \"KRVSheet\""}},
        {"a layer listed twice",
         "root[2][5][1][1][8].append(['0'])",
         {"section \"section1\" lists the shapes of layer \"0\" twice"}},
        {"shapes on a layer the drawing does not have",
         "root[2][3][1][0][0] = 'walls'",
         {"section \"section1\" has shapes on layer \"0\", which the drawing has no layer of"}},
        // Values of the right kind that name nothing of the drawing: read, the shape would lose
        // what they name, and the next save would make it final.
        {"a shape naming a layer the drawing does not have",
         "layer[3][1] = 'NoSuchLayer'",
         {sheet + "shape 3 cannot be read",
          "element 1 (the layer name) of a rectangle record names the layer \"NoSuchLayer\", "
          "which the drawing does not have"}},
        {"a fill colour past the colour list",
         "layer[3][6] = 99",
         {sheet + "shape 3 cannot be read",
          "element 6 (the fill) of a rectangle record names colour 99, past the 1 colours of "
          "the drawing's list"}},
        {"a stroke colour past the colour list",
         "layer[5][5] = 1",
         {sheet + "shape 5 cannot be read", "element 5 (the stroke colour) of a circle record",
          "colour 1, past the 1 colours"}},
        {"a line width code the drawing does not have",
         "layer[3][2] = 99",
         {sheet + "shape 3 cannot be read",
          "element 2 (the line width code) of a rectangle record names line width 99, which "
          "the drawing does not have"}},
        {"a dash code the drawing does not have",
         "root[2].insert(3, ['KRVDashManager', [['solid', [0.0] * 10, 0.0, 1, 0], "
         "['dashed', [3.0, 1.0] + [0.0] * 8, 0.0, 2, 2]], 0]); layer[3][3] = 99",
         {sheet + "shape 3 cannot be read",
          "element 3 (the dash code) of a rectangle record names dash 99, which the drawing "
          "does not have"}},
        {"a hatch the drawing does not have",
         "layer[4][4] = 'wood45'",
         {sheet + "shape 4 cannot be read", "element 4 (the hatch name)",
          "the hatch \"wood45\", which the drawing does not have"}},
        {"a part placing an item the drawing does not have",
         "layer[16][10] = 'bolt'",
         {sheet + "shape 16 cannot be read", "element 10 (\"partItem\")",
          "the part item \"bolt\", which the drawing does not have"}},
        {"a group member's line width code the drawing does not have",
         "layer[15][10][1][2] = 99",
         {sheet + "shape 15 cannot be read", "child 2 of a group", "line width 99"}},
        {"a part item's shape with a line width code the drawing does not have",
         "root[2][4][1][0][1][0][2] = 99",
         {"the part item \"nut\": shape 1 cannot be read", "line width 99"}},
        {"a sheet's scale of 0",
         "root[2][5][1][1][6] = 0.0",
         {"the scale of section \"section1\" (value 6, \"ratio_x\") is 0, where a scale is more "
          "than 0"}},
        {"a sheet's scale below 0",
         "root[2][5][1][1][7] = -2.0",
         {"the scale of section \"section1\" (value 7, \"ratio_y\") is -2"}},
    };
    KRVDocumentController& controller = KRVDocumentController::sharedDocumentController();
    QTemporaryDir directory;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Written once and opened twice below, so both ways of opening meet the same bytes.
        const QString path = writeFile(directory, QStringLiteral("flange.vexo"),
                                       flangeDrawing(QString::fromUtf8(row.damage)));
        // Compared with the count after both attempts, not with 0, because documents opened
        // elsewhere may still be in the shared controller.
        const std::size_t open = controller.documents().size();
        // Made anew for each row, so that its list holds the alerts of this row alone.
        ShownAlerts alerts;
        // The way of the command line: the refusal has to come as an alert, and the result says
        // that nothing was opened.
        EXPECT_FALSE(controller.openDocumentsAtLaunch({path}));
        // Exactly one alert for one file. It is ASSERT because `texts[0]` is read below, which an
        // empty list does not have.
        ASSERT_EQ(alerts.texts.size(), 1);
        QString error;
        // The way of a script: no alert is looked for here, the reason comes back in `error`.
        EXPECT_FALSE(controller.openDocumentWithContentsOfFile(path, error));
        // The alert must hold the script's error word for word, so the two ways cannot drift apart
        // in what they tell. An empty `error` would pass this line, but not the next one.
        EXPECT_TRUE(alerts.texts[0].contains(error)) << alerts.texts[0].toStdString();
        // The opening words give the file's name without its directory; the place and the value
        // follow after the colon.
        EXPECT_TRUE(error.startsWith(
            QStringLiteral("\"flange.vexo\" is not a Tralm drawing, or it is damaged: ")))
            << error.toStdString();
        for (const QString& part : row.told)
            EXPECT_TRUE(error.contains(part)) << part.toStdString() << "\n" << error.toStdString();
        // Neither attempt may leave a half-read document behind in the controller's list.
        EXPECT_EQ(controller.documents().size(), open);
    }
}

// Bytes flipped at random in the flange drawing, as a failing disk or a bad copy leaves them:
// each copy is refused, or it opens with every shape Python's plistlib finds in it.
TEST(DamagedDrawing, FilesWithFlippedBytesOpenWholeOrNotAtAll)
{
    // The generator has a fixed seed, so a failing copy number means the same bytes when the test
    // is run again. Each copy gets one to three flips of a single bit. `shapes_held` walks the
    // lists as shapesOfDrawing walks the objects: the layers of each section, skipping the name at
    // index 0, then the shapes of each part item, with the children of groups.
    QTemporaryDir directory;
    // Python writes the copies and prints, for each, the shapes the sheets and part items hold
    // as plistlib reads them, or "-" when it cannot read them as a drawing.
    const tralm::test::ProcessResult python = tralm::test::runPython(
        QStringLiteral(R"(import plistlib, random, sys
sys.path.insert(0, sys.argv[1])
import flange_drawing
original = plistlib.dumps(flange_drawing.flange(), fmt=plistlib.FMT_BINARY)

def records(shapes):
    count = 0
    for shape in shapes:
        count += 1
        if shape[0] == "KRVGroup":
            count += records(shape[10])
    return count

def shapes_held(data):
    try:
        managers = plistlib.loads(data)[2]
        count = 0
        for manager in managers[1:]:
            if not isinstance(manager, list):
                continue
            if manager[0] == "KRVSectionManager":
                for section in manager[1]:
                    for layer in section[8]:
                        count += records(layer[1:])
            if manager[0] == "KRVPartItemManager":
                for item in manager[1]:
                    count += records(item[1])
        return str(count)
    except Exception:
        return "-"

flips = random.Random(20261217)
for number in range(200):
    data = bytearray(original)
    for _ in range(flips.randint(1, 3)):
        data[flips.randrange(len(data))] ^= 1 << flips.randrange(8)
    with open(f"{sys.argv[2]}/{number}.vexo", "wb") as copy:
        copy.write(data)
    print(shapes_held(bytes(data)))
)"),
        {}, {tralm::test::sourcePath(QStringLiteral("tests/support")), directory.path()});
    ASSERT_EQ(python.exitCode, 0) << python.err.toStdString();
    // Trimmed first, since the newline after the last line would otherwise give one more, empty
    // entry.
    const QList<QByteArray> held = python.out.trimmed().split('\n');
    // One line for each copy, in the order written, so an index into `held` is also the number in
    // the file's name. The loop below depends on that.
    ASSERT_EQ(held.size(), 200);
    int opened = 0;
    for (qsizetype number = 0; number < held.size(); ++number) {
        SCOPED_TRACE(number);
        const QString path = directory.filePath(QStringLiteral("%1.vexo").arg(number));
        // Read straight into a document of its own and not through the controller, so no list of
        // open documents has to be cleaned up after 200 files; the document goes away at the end
        // of the turn.
        auto document = std::make_shared<KRVDocument>();
        QString error;
        // Python's count is not looked at for a refused copy: refusing is allowed even where
        // plistlib can still read the file, as with a text that no longer spells a number. What is
        // asked for is a reason.
        if (!document->unArchiveFromFilePath(path, KRVDocument::plistBinaryTypeName(), error)) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        ++opened;
        // With "-" there is no count to hold the drawing against, so such a copy only counts as
        // opened. Otherwise the totals must be equal, and a shape dropped without a word makes the
        // first one smaller.
        if (held[number] != "-")
            EXPECT_EQ(shapesOfDrawing(*document->generalManager()), held[number].toLong())
                << "read short of shapes";
    }
    // Most flips land in the shapes' numbers and texts, which read as other values.
    EXPECT_GT(opened, 0);
}

// Every bit of the marker's centre flipped in turn, as a failing disk leaves it: a copy whose
// text still spells a point (a digit for a digit, a sign dropped) opens with that point, as
// Python reads it; any other is refused, naming the marker and its centre, never read as the
// numbers a lenient reader would pick out of it.
TEST(DamagedDrawing, AFlippedBitInAPointTextOpensAsThePointItSpellsOrNotAtAll)
{
    // The script finds the centre's text in the binary file and insists that it occurs just once,
    // so each flip hits the marker and nothing else. `spelt` then splits the changed text at
    // brackets, commas and white space. A 9 with its lowest bit flipped is an 8, so -19 reads as
    // -18; the minus sign can turn into a closing bracket, a separator, which leaves 19; a decimal
    // point turned into a comma makes four numbers, which is no point.
    QTemporaryDir directory;
    // Python writes the copies and prints, for each, the point its centre text now spells, "-"
    // when it spells none, and "!" when it is no ASCII text any more.
    const tralm::test::ProcessResult python = tralm::test::runPython(
        QStringLiteral(R"(import math, plistlib, re, sys
sys.path.insert(0, sys.argv[1])
import flange_drawing
original = plistlib.dumps(flange_drawing.flange(), fmt=plistlib.FMT_BINARY)
text = flange_drawing.point_text(-19, 80).encode("ascii")
at = original.find(text)
assert at > 0 and original.find(text, at + 1) < 0
number = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")

def spelt(flipped):
    try:
        tokens = [t for t in re.split(r"[(){}, \t\n\r]+", flipped.decode("ascii")) if t]
    except UnicodeDecodeError:
        return "!"
    if not 2 <= len(tokens) <= 3 or not all(number.fullmatch(t) for t in tokens):
        return "-"
    values = [float(t) for t in tokens] + [0.0]
    if not all(math.isfinite(v) for v in values):
        return "-"
    return " ".join(repr(v) for v in values[:3])

copy = 0
for index in range(len(text)):
    for bit in range(8):
        data = bytearray(original)
        data[at + index] ^= 1 << bit
        with open(f"{sys.argv[2]}/{copy}.vexo", "wb") as out:
            out.write(data)
        print(spelt(bytes(data[at:at + len(text)])))
        copy += 1
)"),
        {}, {tralm::test::sourcePath(QStringLiteral("tests/support")), directory.path()});
    ASSERT_EQ(python.exitCode, 0) << python.err.toStdString();
    const QList<QByteArray> spelt = python.out.trimmed().split('\n');
    // The text {-19.000000, 80.000000, 0.000000} has 33 characters of 8 bits each, which makes 264
    // copies.
    ASSERT_EQ(spelt.size(), 33 * 8);
    // Counts the copies whose text is still ASCII but spells no point. Those marked "!" are left
    // out of it.
    int refused = 0;
    for (qsizetype copy = 0; copy < spelt.size(); ++copy) {
        SCOPED_TRACE(copy);
        auto document = std::make_shared<KRVDocument>();
        QString error;
        const bool opened =
            document->unArchiveFromFilePath(directory.filePath(QStringLiteral("%1.vexo").arg(copy)),
                                            KRVDocument::plistBinaryTypeName(), error);
        // Flipping the top bit of an ASCII character gives a byte of 128 or more, so this happens
        // once for each of the 33 characters. Only the refusal is checked and not its words, since
        // here the stored string itself is no longer valid.
        if (spelt[copy] == "!") {
            EXPECT_FALSE(opened) << "a centre that is no text";
            continue;
        }
        // The text can be read but is no point, so the reader got as far as the marker and has to
        // name it: shape 18, with the key of its centre.
        if (spelt[copy] == "-") {
            ++refused;
            EXPECT_FALSE(opened);
            EXPECT_TRUE(error.contains(QStringLiteral("shape 18 cannot be read")) &&
                        error.contains(QStringLiteral("\"centerPointValue\"")))
                << error.toStdString();
            continue;
        }
        // The other half of the rule: a text that still spells a point must not be refused, even
        // though the number is not the one that was drawn.
        ASSERT_TRUE(opened) << error.toStdString();
        const QList<QByteArray> xyz = spelt[copy].split(' ');
        const auto sheet = document->generalManager()->sectionManager()->sectionItemFromName(
            QStringLiteral("section1"));
        ASSERT_TRUE(sheet);
        const auto shapes = sheet->shapeManager()->allShapes();
        // Looked up by its kind and not by its place in the list; the cast gives null, and so
        // false, for every other shape.
        const auto marker = std::find_if(shapes.begin(), shapes.end(), [](const auto& shape) {
            return dynamic_cast<const KRVMarker*>(shape.get());
        });
        // Has to come before the next line, which goes through the iterator: the end of the list
        // cannot be dereferenced.
        ASSERT_NE(marker, shapes.end());
        EXPECT_EQ(dynamic_cast<const KRVMarker&>(**marker).centerOPoint(),
                  (KRVPoint{xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble()}));
    }
    // Most flips leave a text that is no point.
    EXPECT_GT(refused, 100);
}

// The refusal speaks of what was stored in words, not in the program's class names.
TEST(DamagedDrawing, StoredClassNamesReadAsWords)
{
    // The prefix is dropped where there is one, and a name without it is still turned into words.
    // A run of capitals stays together as an abbreviation, except that its last capital begins the
    // next word: SXFFontManager splits into SXF, Font and Manager, and all but the abbreviation go
    // to lower case.
    const struct {
        const char* className;
        const char* words;
    } rows[] = {
        {"KRVRectangle", "rectangle"},
        {"KRVSectionManager", "section manager"},
        {"KRVSXFFontManager", "SXF font manager"},
        {"KRVPolygon", "polygon"},
        {"Cog", "cog"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KRVClassNameInWords(QString::fromLatin1(row.className)),
                  QString::fromLatin1(row.words))
            << row.className;
}

// A drawing of every kind of shape saved in each native form, then one value of one shape
// damaged with plistlib as a failing disk or an edit by hand leaves it: a value the shape needs
// left out, under a key spelt otherwise, of a class no one knows, or that does not read whole.
// Each refuses the drawing, naming the shape and the key, where it used to open with the value
// at 0, empty or gone.
TEST(DamagedDrawing, AValueAShapeNeedsThatDoesNotReadWholeRefusesTheDrawing)
{
    // The two native forms. Both are property lists underneath, so one Python script can damage
    // either.
    const QString plist = KRVDocument::plistBinaryTypeName(), keyed = KRVDocument::codingTypeName();
    // In the first form a shape is an array, so its damage goes by index and the refusal gives an
    // element number; in the keyed form it is a dictionary, and the refusal gives the key. The
    // keyed points are packed doubles: three points of three numbers of 8 bytes are the 72 bytes
    // in the message, where four would take 96. Changing TS_string to TS_strinG keeps the length,
    // so the archive around it still reads and only the key is missing.
    const struct {
        const char* name;
        // A reference to `plist` or `keyed` above, which therefore have to be declared before the
        // rows and outlive them.
        const QString& type;
        const char* damage; // Python on `root`, the drawing as plistlib reads it
        QStringList told;
    } rows[] = {
        {"a straight dimension of three of its four points",
         plist,
         "s = record_of(root, 'KRVStraightDimension'); s[22] = s[22][:3]",
         {"a straight dimension record", "element 22 (\"pointsValue\")",
          "3 point texts where a shape stores 4"}},
        {"a straight dimension of none of its points",
         plist,
         "record_of(root, 'KRVStraightDimension')[22] = []",
         {"a straight dimension record", "element 22 (\"pointsValue\")", "0 point texts"}},
        {"a dimension style's class name with one letter changed",
         plist,
         "record_of(root, 'KRVStraightDimension')[17][0] = 'KRVStraightDimensmonStyle'",
         {"a straight dimension record", "element 17 (\"dimensionStyleValue\")",
          "the class \"KRVStraightDimensmonStyle\", which is no style read here"}},
        {"one byte changed inside a text area's archive",
         plist,
         "t = record_of(root, 'KRVText'); t[14] = t[14].replace(b'TS_string', b'TS_strinG')",
         {"a text record", "element 14 (\"contentsValue\")", "has no \"TS_string\""}},
        {"a text area's text left out",
         plist,
         "record_of(root, 'KRVText')[14] = flange_drawing.NOT_FOUND",
         {"element 14 (\"contentsValue\") of a text record is not data"}},
        {"a polygon's outline left out",
         plist,
         "record_of(root, 'KRVPolygon')[10] = flange_drawing.NOT_FOUND",
         {"element 10 (the outline) of a polygon record is not an array"}},
        {"a leader note's leader left out",
         plist,
         "record_of(root, 'KRVLeaderNote')[22] = flange_drawing.NOT_FOUND",
         {"element 22 (the leader's points) of a leader note record is not an array"}},
        {"a spline anchor's break switch under a key spelt otherwise",
         plist,
         "s = record_of(root, 'KRVSpline'); s[10][0][0] = s[10][0][0].replace('isBreak', "
         "'isBrake')",
         {"a spline record", "element 10 (the outline)", "no \"isBreak\""}},
        {"a balloon's radius left out",
         plist,
         "record_of(root, 'KRVBalloon')[22] = flange_drawing.NOT_FOUND",
         {"element 22 (\"radius\") of a balloon record"}},
        {"an image's picture that is no picture",
         plist,
         "record_of(root, 'KRVImage')[14] = b'junk'",
         {"an image record", "element 14 (\"imageValue\")", "cannot be read"}},
        {"a straight dimension of three of its four points",
         keyed,
         "o = object_of(root, 'KRVStraightDimension'); o['points'] = o['points'][:72]",
         {"the points of a straight dimension are 72 bytes"}},
        {"a dimension style's class name with one letter changed",
         keyed,
         "class_entry(root, 'KRVStraightDimensionStyle')['$classname'] = "
         "'KRVStraightDimensmonStyle'",
         {"KRVStraightDimensmonStyle", "dim_style"}},
        {"one byte changed in a text area's text key",
         keyed,
         "rename_key(object_with_key(root, 'TS_string'), 'TS_string', 'TS_strinG')",
         {"a text has no \"TS_string\""}},
        {"an arc's direction under a key spelt otherwise",
         keyed,
         "rename_key(object_of(root, 'KRVArc'), 'arc_clockwise', 'arc_clockwisf')",
         {"an arc has no \"arc_clockwise\""}},
        {"a balloon's radius left out",
         keyed,
         "del object_of(root, 'KRVBalloon')['balloon_radius']",
         {"a balloon has no \"balloon_radius\""}},
        {"a text area's inset that is no finite number",
         plist,
         "record_of(root, 'KRVText')[15] = float('nan')",
         {"a text record", "element 15 (\"insetWidth\")", "is not a finite number"}},
        {"a text area's inset that is no finite number",
         keyed,
         "object_of(root, 'KRVText')['text_insetWidth'] = float('inf')",
         {"the text_insetWidth of a text is no finite number"}},
        {"a sheet's scale of 0",
         keyed,
         "next(o for o in root['$objects'] if isinstance(o, dict) and "
         "'sectionItem_x_ratio' in o)['sectionItem_x_ratio'] = 0.0",
         {"(\"sectionItem_x_ratio\") is 0, where a scale is more than 0"}},
        {"an anchor's break switch under a key spelt otherwise",
         keyed,
         "rename_key(object_of(root, 'KRVAnchor'), 'anchor_isBreak', 'anchor_isBrake')",
         {"the anchor has no \"anchor_isBreak\""}},
    };
    KRVDocumentController& controller = KRVDocumentController::sharedDocumentController();
    QTemporaryDir directory;
    for (const auto& row : rows) {
        // Several names occur once for each form, so the file's extension is added to tell which
        // of the two failed.
        SCOPED_TRACE(std::string(row.name) + (row.type == plist ? " (.vexo)" : " (.vebu)"));
        // The extension goes with the form that was saved; the name is used again below, where the
        // error has to begin with it.
        const QString file =
            row.type == plist ? QStringLiteral("drawing.vexo") : QStringLiteral("drawing.vebu");
        QString error;
        // An empty result would mean that the sound drawing could not be saved. The test stops
        // here then, with the reason, and does not take the trouble that follows for a refusal.
        const QByteArray good = everyShapeKind()->dataOfType(row.type, error);
        ASSERT_FALSE(good.isEmpty()) << error.toStdString();
        // The saved bytes go in through standard input and the damaged ones come back through
        // standard output. The star import puts helpers such as `record_of` and `rename_key` where
        // the damage run by exec can find them by their bare names.
        const tralm::test::ProcessResult python = tralm::test::runPython(
            QStringLiteral(
                "import plistlib, sys\n"
                "sys.path.insert(0, sys.argv[1])\n"
                "import flange_drawing\n"
                "from drawing_records import *\n"
                "root = plistlib.loads(sys.stdin.buffer.read())\n"
                "exec(sys.argv[2])\n"
                "sys.stdout.buffer.write(plistlib.dumps(root, fmt=plistlib.FMT_BINARY))\n"),
            good,
            {tralm::test::sourcePath(QStringLiteral("tests/support")),
             QString::fromUtf8(row.damage)});
        // Damage that cannot be done, such as deleting a key that is not there, raises in Python
        // and stops the test here, so it is not mistaken for a refusal. A `replace` that finds
        // nothing raises no error; the drawing then opens, and the check that it does not open
        // fails.
        ASSERT_EQ(python.exitCode, 0) << python.err.toStdString();
        const QString path = writeFile(directory, file, python.out);
        const std::size_t open = controller.documents().size();
        // `error` last served the saving above; what is checked from here on is the reason for
        // this refusal.
        EXPECT_FALSE(controller.openDocumentWithContentsOfFile(path, error));
        EXPECT_TRUE(
            error.startsWith(QLatin1Char('"') + file +
                             QStringLiteral("\" is not a Tralm drawing, or it is damaged: ")))
            << error.toStdString();
        for (const QString& part : row.told)
            EXPECT_TRUE(error.contains(part)) << part.toStdString() << "\n" << error.toStdString();
        EXPECT_EQ(controller.documents().size(), open);
    }
}

// What a drawing may leave out (the not-found marker in place of the value) reads as the value
// the user's guide gives; the drawing opens.
TEST(DamagedDrawing, AValueADrawingLeavesOutReadsAsTheGuideSays)
{
    // Leaving a value out is not the same as giving one that names nothing: a line width left out
    // opens as no line width, whereas code 99, which the drawing does not have, is refused in the
    // test further up.
    const struct {
        const char* name;
        // The left side of a Python assignment; the loop adds the right side, which gives for
        // instance `layer[3][1] = flange_drawing.NOT_FOUND`.
        const char* leftOut;
        // Gets both shapes for every row, and each check looks at the one its row changed.
        std::function<void(const KRVShape& plate, const KRVShape& part)> check;
    } rows[] = {
        {"a shape's layer: the layer whose list holds it", "layer[3][1]",
         [](const KRVShape& plate, const KRVShape&) {
             // Inside a lambda ASSERT returns from the lambda only, so the row still closes its
             // document and the later rows still run. It keeps the next line from going through a
             // null layer.
             ASSERT_TRUE(plate.layerItem());
             // The record no longer names a layer, so this "0" can only come from the list that
             // the shape is stored in.
             EXPECT_EQ(plate.layerItem()->layerName(), QStringLiteral("0"));
         }},
        {"a line width: none, the thinnest line", "layer[3][2]",
         [](const KRVShape& plate, const KRVShape&) { EXPECT_FALSE(plate.lineWidthItem()); }},
        {"a dash: none, a solid line", "layer[3][3]",
         [](const KRVShape& plate, const KRVShape&) { EXPECT_FALSE(plate.dashItem()); }},
        {"a stroke colour: none", "layer[3][5]",
         [](const KRVShape& plate, const KRVShape&) { EXPECT_FALSE(plate.strokeColor()); }},
        {"a part's item: a part of nothing", "layer[16][10]",
         [](const KRVShape&, const KRVShape& part) {
             // The cast to a reference throws if the shape is not a part, so a wrong index fails
             // the test and does not pass as a part without an item.
             EXPECT_FALSE(dynamic_cast<const KRVPart&>(part).partItem());
         }},
    };
    QTemporaryDir directory;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto document =
            KRVDocumentController::sharedDocumentController().openDocumentWithContentsOfFile(
                writeFile(directory, QStringLiteral("flange.vexo"),
                          flangeDrawing(QString::fromLatin1(row.leftOut) +
                                        QStringLiteral(" = flange_drawing.NOT_FOUND"))),
                error);
        // A refusal here would mean that a value which may be left out is treated as one the shape
        // needs.
        ASSERT_TRUE(document) << error.toStdString();
        const auto shapes = document->generalManager()
                                ->sectionManager()
                                ->sectionItemFromName(QStringLiteral("section1"))
                                ->shapeManager()
                                ->allShapes();
        // The shape with the value left out must still be there. It is ASSERT because the shapes
        // are taken by index below: allShapes() counts from 0 and has no layer name in front, so
        // `layer[n]` of the Python side is `shapes[n - 1]`.
        ASSERT_EQ(shapes.size(), 18u);
        // Shape 3 of the layer is the third rectangle; shape 16 the part.
        row.check(*shapes[2], *shapes[15]);
        document->close();
        QCoreApplication::processEvents();
    }
}
