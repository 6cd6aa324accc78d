/*
 * Runs script commands on a sheet whose document has its window built, and checks what the
 * section, the undo manager and the tabs hold afterwards. Commands go through get, set, make and
 * run of ScriptedSection, and errorNumber and errorText are read before the next command; the
 * results are mostly read from the C++ objects themselves, so a wrong script answer can't vouch
 * for itself. Shapes that a test wants on a certain layer are filed by addShape without a command.
 * ShownOnTheLayout adds a record of the rectangles the layout tab is asked to draw again.
 */
#include "ScriptedSection.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVShapeManager.h"
#include "resources/KRVStyleManager.h"
#include "scripting/KRVScriptUndoGroups.h"
#include "scripting/shapes/KRVScriptClassNames.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVScrollView.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using D = KRVScriptDescriptor;

// A shape filed in the section without a script, on the layer given.
template <class Shape>
std::shared_ptr<Shape> addShape(ScriptedSection& s, const std::shared_ptr<KRVLayerItem>& layer,
                                KRVRect rect)
{
    auto shape = std::make_shared<Shape>();
    shape->setSectionItem(s.section);
    shape->setLayerItem(layer);
    shape->setRectangle(rect);
    // The bounds are made after section, layer and rectangle are set and before the shape is
    // filed, so the shape manager receives it complete.
    shape->makeRealBounds();
    s.section->shapeManager()->addShape(shape);
    return shape;
}

// Reads the section's class lists one after another and compares by object address. A key is added
// for each hit, so a shape listed twice in one list gives its key twice and fails the comparison
// with a row.
QStringList listsHolding(ScriptedSection& s, const KRVShape& shape)
{
    QStringList keys;
    for (const QString& key : KRVShapeElementKeys()) {
        // This list holds shapes of each class and layer and would turn up in each answer.
        if (key == QLatin1String("shapes"))
            continue;
        for (const QVariant& value : s.section->valueForKey(key).toList())
            if (pf::objectFromVariant<KRVShape>(value).get() == &shape)
                keys << key;
    }
    return keys;
}

} // namespace

// A class list holds the shapes of visible, editable layers only; "shapes" holds them all, and
// what a list answers for a shape finds it again, on a hidden or locked layer too.
TEST(SectionScripting, ShapesAreListedByExactClassOnVisibleEditableLayersAndAllFoundByIdentifier)
{
    ScriptedSection s;
    const auto layer = s.layers().currentLayerItem();
    const auto rect = addShape<KRVRectangle>(s, layer, KRVMakeRect(0, 0, 1, 1));
    const auto text = addShape<KRVText>(s, layer, KRVMakeRect(0, 0, 1, 1));
    const auto arc = addShape<KRVEllipseArc>(s, layer, KRVMakeRect(0, 0, 2, 1));

    auto hidden = KRVLayerItem::makeWithName(QStringLiteral("hidden"), s.general().layerManager());
    // Clears one bit and leaves the other flags as they were made; the locked layer below does the
    // same with the editable bit. Hidden and locked are thus tried apart.
    hidden->setGvFlags(hidden->gvFlags() & ~KRVLayerItem::visibleFlag);
    s.layers().insertLayerItem(hidden, 0);
    auto locked = KRVLayerItem::makeWithName(QStringLiteral("locked"), s.general().layerManager());
    locked->setGvFlags(locked->gvFlags() & ~KRVLayerItem::editableFlag);
    s.layers().insertLayerItem(locked, 0);
    const auto onHidden = addShape<KRVRectangle>(s, hidden, KRVMakeRect(0, 0, 1, 1));
    const auto onLocked = addShape<KRVRectangle>(s, locked, KRVMakeRect(0, 0, 1, 1));

    struct Row {
        const char* name;
        std::shared_ptr<KRVShape> shape;
        // The keys of the class lists that must hold the shape; empty where its layer keeps it out
        // of them.
        QStringList lists;
    } rows[] = {
        {"a rect", rect, {"rects"}},
        {"a text area is no rect", text, {"textAreas"}},
        {"an ellipse arc is in neither circle list", arc, {"ellipseArcs"}},
        {"a shape on a hidden layer", onHidden, {}},
        {"a shape on a locked layer", onLocked, {}},
    };
    // Read after the five shapes are filed, since the answer is compared with each of them.
    const QVariantList all = s.section->valueForKey(QStringLiteral("shapes")).toList();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(listsHolding(s, *row.shape), row.lists);
        EXPECT_TRUE(all.contains(pf::objectVariant(row.shape)));
        const QString id = row.shape->uniqueID();
        // The shape is found in two ways: through "shapes" by its identifier, and below through
        // the path its own specifier writes. For a shape on a hidden or locked layer neither may
        // depend on the class lists, which leave it out.
        EXPECT_EQ(s.get(s.sectionPath() + QStringLiteral("/shapes[id:%1]/uniqueID").arg(id)),
                  D::text(id));
        EXPECT_EQ(s.get(ScriptedSection::pathOf(*row.shape) + QStringLiteral("/uniqueID")),
                  D::text(id))
            << "the specifier the list answers";
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    }

    // An index past a list is an invalid index.
    EXPECT_TRUE(s.get(s.sectionPath() + QStringLiteral("/rects[9]")).isNull());
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorInvalidIndex);
    // Three rectangles are in the section but one is on a visible, editable layer, so index 1 is
    // good. An object is answered as a specifier, not as a value.
    EXPECT_TRUE(s.get(s.sectionPath() + QStringLiteral("/rects[1]")).specifierValue());
}

// A text that follows its line reads by the sheet's turn: turning the sheet by a script lays
// it out again, as a dimension made on the turned sheet has it.
TEST(SectionScripting, TurningTheSheetLaysTheFollowingTextsOutAgain)
{
    ScriptedSection s;
    const auto layer = s.layers().currentLayerItem();
    // Makes a new dimension for the sheet as it is turned at the time of the call. Called again
    // after the turn, it gives the bounds that the dimension filed earlier has to reach.
    const auto upright = [&] {
        auto dimension = std::make_shared<KRVStraightDimension>();
        dimension->setSectionItem(s.section);
        dimension->setLayerItem(layer);
        const auto style = KRVStraightDimensionStyle::make();
        style->setDimension(dimension);
        dimension->setDimensionStyle(style);
        // Lives until the lambda returns, so the setters below run while undo registration is
        // paused.
        const pf::UndoRegistrationPause pause(s.document.undoManager());
        dimension->setPoint0(KRVMakePoint(0, 0));
        dimension->setPoint1(KRVMakePoint(0, -100));
        dimension->setPoint2(KRVMakePoint(10, 0));
        dimension->setDistance(100);
        dimension->setAngle(270);
        dimension->makeRealBounds();
        return dimension;
    };
    const auto dimension = upright();
    s.section->shapeManager()->addShape(dimension);
    const KRVRect before = dimension->realBounds();

    s.set(s.sectionPath() + QStringLiteral("/scriptingAngle"), D::real(90));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const KRVRect turned = upright()->realBounds();
    // Shows first that the turn makes a difference. Without it, the equality below would also hold
    // for a text that was never laid out again.
    EXPECT_NE(turned, before) << "the text stands on the other side of its line";
    EXPECT_EQ(dimension->realBounds(), turned);
}

TEST(SectionScripting, TheScaleSetsBothRatiosAndRefusesWhatBreaksTheTransform)
{
    ScriptedSection s;
    const QString scale = s.sectionPath() + QStringLiteral("/scriptingScale");
    // A good scale is set first, so that the refused ones below have a known value to leave in
    // place.
    s.set(scale, D::real(100));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.section->ratio_x(), 100.0f);
    EXPECT_EQ(s.section->ratio_y(), 100.0f);
    EXPECT_EQ(s.get(scale).doubleValue(), 100.0);

    // Zero and negative scales are refused, and so is 1e300, which a double can hold but a
    // single-precision number, with its limit near 3.4e38, can't. Both ratios must still be 100
    // after each.
    for (const double bad : {0.0, -5.0, 1e300}) {
        SCOPED_TRACE(bad);
        s.set(scale, D::real(bad));
        EXPECT_EQ(s.errorNumber, -10008);
        EXPECT_EQ(s.section->ratio_x(), 100.0f);
        EXPECT_EQ(s.section->ratio_y(), 100.0f);
    }
}

// A script's scale showed nowhere: the read-out beside the scroll bar kept "S=1/1", also after
// switching tabs. It reads the scale a script sets, on the tab shown or another.
TEST(SectionScripting, TheTabsScaleReadOutFollowsAScriptsScale)
{
    ScriptedSection s;
    const QString scale = s.sectionPath() + QStringLiteral("/scriptingScale");
    KRVSectionTabView& tabs = s.windowed.tabs();
    const std::shared_ptr<KRVTabViewItem> tab = s.section->tabViewItem();
    ASSERT_TRUE(tab && tab->scrollView());
    // The label is fetched once and read again after each step, so it must be the same label that
    // follows the scale through the tab switches.
    const QLabel* readOut = tab->scrollView()->scaleField();
    // The first tab serves as the one to switch to, which only works if it isn't the section's
    // own; the ASSERT_NE below makes sure of it.
    const std::shared_ptr<KRVTabViewItem> other = tabs.tabViewItems().front();
    ASSERT_NE(other, tab);

    tabs.selectTabViewItem(tab);
    s.set(scale, D::real(500));
    EXPECT_EQ(readOut->text(), QStringLiteral("S=1/500"));
    // Going to another tab and back must not bring back an older text.
    tabs.selectTabViewItem(other);
    tabs.selectTabViewItem(tab);
    EXPECT_EQ(readOut->text(), QStringLiteral("S=1/500"));

    // This time the scale changes while the section's tab is not in front, and the text is read
    // after returning to it.
    tabs.selectTabViewItem(other);
    s.set(scale, D::real(250));
    tabs.selectTabViewItem(tab);
    EXPECT_EQ(readOut->text(), QStringLiteral("S=1/250"));
}

// The read-out rounded the scale to a whole number: a sheet at 1 : 0.5 read "S=1/1" and one at
// 1 : 2.5 "S=1/3" while the Sections sheet showed 1 : 0.5. It shows the scale as that sheet's
// number field does, to four decimal places without trailing zeros.
TEST(SectionScripting, TheScaleReadOutShowsTheScaleAsSetNotRounded)
{
    // Zeros are dropped after the decimal point only: 2.5 shows no 2.5000, while 20 and 25000 keep
    // theirs. The thirds have no exact binary value and are cut to four places, 0.3333 and
    // 33.3333.
    const struct {
        const char* name;
        double scale;
        const char* shown;
    } rows[] = {
        {"a half", 0.5, "S=1/0.5"},
        {"two and a half", 2.5, "S=1/2.5"},
        {"full size", 1, "S=1/1"},
        {"a whole scale", 20, "S=1/20"},
        {"a third, in single precision", 1.0 / 3, "S=1/0.3333"},
        {"a hundred thirds", 100.0 / 3, "S=1/33.3333"},
        {"one and a quarter", 1.25, "S=1/1.25"},
        {"a large scale", 25000, "S=1/25000"},
    };
    ScriptedSection s;
    const QString scale = s.sectionPath() + QStringLiteral("/scriptingScale");
    const std::shared_ptr<KRVTabViewItem> tab = s.section->tabViewItem();
    ASSERT_TRUE(tab && tab->scrollView());
    s.windowed.tabs().selectTabViewItem(tab);
    // The rows share one section, and no two neighbours expect the same text, so a read-out that
    // stopped following would fail at the next row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        s.set(scale, D::real(row.scale));
        EXPECT_EQ(tab->scrollView()->scaleField()->text(), QString::fromLatin1(row.shown));
    }
}

namespace {

// A sheet with a rect made by a script, the layout's tab in front; what the layout is asked to
// draw again is kept.
struct ShownOnTheLayout : ScriptedSection {
    std::shared_ptr<KRVSectionItem> layout = general().sectionManager()->layoutSectionItem();
    std::vector<NSRect> onLayout;

    // The connection is made last, so onLayout starts without the rectangles sent while the rect
    // is made and the tab is selected. The handler holds this, so the struct must stay where it
    // was built.
    ShownOnTheLayout()
    {
        // EXPECT and not ASSERT, because ASSERT returns from the function and can't be used in a
        // constructor.
        EXPECT_TRUE(makeRect(0, 0, 40, 30));
        windowed.tabs().selectTabViewItem(layout->tabViewItem());
        QObject::connect(layout->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect,
                         [this](NSRect rect) { onLayout.push_back(rect); });
    }
    // One recorded rectangle has to contain the wanted one by itself; several that cover it only
    // together don't count.
    bool redrawn(NSRect wanted) const
    {
        return std::any_of(onLayout.begin(), onLayout.end(),
                           [&](NSRect r) { return KRVDisplayRectContainsRect(r, wanted); });
    }
};

} // namespace

// Regression: a script placing, turning or scaling a sheet left the layout tab's picture where
// it was until the tab was switched. The layout draws the sheet's old and new place again at
// once.
TEST(SectionScripting, ASheetPlacedTurnedOrScaledByAScriptIsRedrawnOnTheLayout)
{
    const struct {
        const char* name;
        const char* key;
        double value;
    } rows[] = {
        {"x origin", "xOrigin", 60},
        {"y origin", "yOrigin", -40},
        {"angle", "scriptingAngle", 30},
        {"scale", "scriptingScale", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new document for each row, so that each change starts from an unmoved sheet and an
        // empty record of redraws.
        ShownOnTheLayout s;
        // Taken before the command, as the old place can't be asked for once the sheet has moved.
        const NSRect before = s.section->drawingBounds();
        s.set(s.sectionPath() + QLatin1Char('/') + QLatin1String(row.key), D::real(row.value));
        ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        const NSRect after = s.section->drawingBounds();
        // Makes sure the value really changes the bounds. If it did not, the two checks below
        // would ask for the same place and prove nothing about the second.
        EXPECT_NE(after, before);
        EXPECT_TRUE(s.redrawn(before)) << "where the sheet was";
        EXPECT_TRUE(s.redrawn(after)) << "where it is";
    }
}

// The sheet's bounds take in a shape a script adds, so that moving the sheet next redraws it
// too.
TEST(SectionScripting, AShapeMadeByAScriptIsDrawnOnTheLayoutAndMovesWithItsSheet)
{
    ShownOnTheLayout s;
    const auto added = s.makeRect(100, 80, 20, 10);
    ASSERT_TRUE(added);
    EXPECT_TRUE(s.redrawn(added->drawingBounds()));
    // The fixture's rect reaches from the origin to (40, 30), the added one from (100, 80) to
    // (120, 90). The sheet's bounds take in both: 100 + 20 wide and 80 + 10 high.
    EXPECT_EQ(s.section->realBounds(), (KRVRect{{0, 0, 0}, {120, 90}}));
    // Worked out anew at each call, because the same inner bounds lie elsewhere on the layout once
    // the sheet's origin changes.
    const auto outline = [&] {
        return s.section->convertRectToDisplayFromInner(added->realBounds());
    };

    // Drops the rectangle recorded when the shape was made, which lies at the same place and would
    // satisfy the first check below without any redraw by the move.
    s.onLayout.clear();
    const NSRect before = outline();
    s.set(s.sectionPath() + QStringLiteral("/xOrigin"), D::real(60));
    EXPECT_TRUE(s.redrawn(before));
    EXPECT_TRUE(s.redrawn(outline()));
}

TEST(SectionScripting, TheVisibleRectIsFourTextsAndAnEmptyOneIsRefused)
{
    ScriptedSection s;
    const QString path = s.sectionPath() + QStringLiteral("/scriptingVisibleRect");
    const D before = s.get(path);
    ASSERT_EQ(before.listItems().size(), 4);
    for (const D& item : before.listItems()) {
        const QString text = item.stringValue().value_or(QString());
        // Counts the characters after the decimal point: in "0.500000" the length is 8 and the
        // point is at 1, so 8 - 1 - 1 gives the 6 places expected.
        EXPECT_EQ(text.size() - text.indexOf(QLatin1Char('.')) - 1, 6) << text.toStdString();
    }

    struct Row {
        const char* name;
        D value;
    } rows[] = {
        {"three numbers", D::list({D::real(0), D::real(0), D::real(10)})},
        {"width 0", D::list({D::real(0), D::real(0), D::real(0), D::real(10)})},
        {"negative height", D::list({D::real(0), D::real(0), D::real(10), D::real(-1)})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.set(path, row.value);
        EXPECT_EQ(s.errorNumber, -10008);
        EXPECT_EQ(s.get(path), before);
        // The same rectangle goes in by the fitView command, which must refuse it with the same
        // number and leave the visible rect alone too.
        s.run(QStringLiteral("fitView"), s.ref(s.sectionPath()),
              {{QStringLiteral("WithRect"), row.value}});
        EXPECT_EQ(s.errorNumber, -10008);
        EXPECT_EQ(s.get(path), before);
    }

    // A good rectangle has to change the answer; otherwise the comparisons with before would hold
    // for a property that never changes.
    s.set(path, D::list({D::real(0), D::real(0), D::real(50), D::real(50)}));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_NE(s.get(path), before);
}

TEST(SectionScripting, AMadeShapeIsUndoneAndABaseShapeIsMadeARect)
{
    ScriptedSection s;
    pf::UndoManager& undo = *s.document.undoManager();
    const auto count = s.section->shapes().size();
    const auto shape = s.make(QStringLiteral("shape"), {{"xOrigin", 1.0},
                                                        {"yOrigin", 2.0},
                                                        {"widthOfRectangle", 3.0},
                                                        {"heightOfRectangle", 4.0}});
    ASSERT_TRUE(shape);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    // The command asked for the class "shape", and what is filed is a rectangle.
    EXPECT_EQ(shape->classNameForCoder(), QStringLiteral("KRVRectangle"));
    EXPECT_EQ(s.section->shapes().size(), count + 1);
    // One undo has to take back the whole make, both the adding and the values set from its
    // record.
    undo.undo();
    EXPECT_EQ(s.section->shapes().size(), count);

    // A dimension gets a style of its own, copied from the current template's.
    const auto dimension =
        std::dynamic_pointer_cast<KRVStraightDimension>(s.section->newScriptingObjectOfClass(
            QStringLiteral("straight dim"), QStringLiteral("straightDims"), {}, {}));
    // The object came straight from newScriptingObjectOfClass, not from a make command, and is
    // checked without looking for it in the section.
    ASSERT_TRUE(dimension);
    const auto template_ = s.general().styleManager()->currentDimensionWithStyle();
    ASSERT_TRUE(template_ && template_->dimensionStyle());
    ASSERT_TRUE(dimension->dimensionStyle());
    // Compares the pointers, not the contents: with a shared style, a change made to this
    // dimension would reach the template as well.
    EXPECT_NE(dimension->dimensionStyle(), template_->dimensionStyle());
}

TEST(SectionScripting, MakeShapesWithTextMovesEachShapeAndAddsAllInOneStepOrNone)
{
    ScriptedSection s;
    // The two rects differ in place and size, so the copies can be told apart later: the first
    // starts at x 0, the second at x 20.
    const auto first = s.makeRect(0, 0, 10, 5);
    const auto second = s.makeRect(20, 0, 1, 1);
    ASSERT_TRUE(first && second);
    // Without the event's group, only the command's own group makes its adds undoable.
    pf::UndoManager& undo = *s.document.undoManager();
    // Ends the event's open group before grouping by event is turned off, so that it does not stay
    // open around the commands that follow.
    undo.endEventGroup();
    undo.setGroupsByEvent(false);
    // Has getProperty write the shape out as text, which is the form makeShapeWithText reads.
    // Without a text it gives an empty string.
    const auto text = [&](const std::shared_ptr<KRVShape>& shape) {
        return s.run(QStringLiteral("getProperty"), s.ref(ScriptedSection::pathOf(*shape)))
            .stringValue()
            .value_or(QString());
    };
    // The two-argument form of arg fills both places in one go, so a %2 that happened to be in the
    // first shape's text would not be replaced.
    const QString both = QStringLiteral("(%1, %2)").arg(text(first), text(second));
    const auto count = s.section->shapes().size();
    const D section = s.ref(s.sectionPath());

    // The line width and dash asked for must be the drawing's (a new one has the predefined
    // codes only): a code no item carries is refused, not replaced by another item.
    const QString widths =
        QStringLiteral("code is out of range: lineWidthCode takes the codes 1 to 9, not %1.");
    const QString dashes =
        QStringLiteral("code is out of range: dashCode takes the codes 1 to 15, not %1.");
    // codes are arguments sent beside the text. An empty errorText leaves the wording unchecked.
    // The numbers part the faults: -10009 for a text that is no list of usable records, -1700 for
    // a code that is no whole number, and -10007 for a whole number that no item of the drawing
    // carries. The text "2.5" is reported as a number, because it can be read as one.
    struct Row {
        const char* name;
        QString text;
        QMap<QString, D> codes;
        int error;
        QString errorText;
    } rows[] = {
        {"not a property list", QStringLiteral("({a = 1;"), {}, -10009, {}},
        {"not a list", QStringLiteral("{a = 1;}"), {}, -10009, {}},
        {"a list of texts", QStringLiteral("(a, b)"), {}, -10009, {}},
        {"a good record before a bad one",
         QStringLiteral("(%1, b)").arg(text(first)),
         {},
         -10009,
         {}},
        {"dash 99", both, {{"dashCode", D::integer(99)}}, -10007, dashes.arg(99)},
        {"dash 16", both, {{"dashCode", D::integer(16)}}, -10007, dashes.arg(16)},
        {"dash 0", both, {{"dashCode", D::integer(0)}}, -10007, dashes.arg(0)},
        {"line width 99", both, {{"lineWidthCode", D::integer(99)}}, -10007, widths.arg(99)},
        {"line width 10", both, {{"lineWidthCode", D::integer(10)}}, -10007, widths.arg(10)},
        // A code is a whole number: no 0 for a word, no 2 for 2.5.
        {"line width abc",
         both,
         {{"lineWidthCode", D::text(QStringLiteral("abc"))}},
         -1700,
         QStringLiteral("lineWidthCode takes a whole number, not the text \"abc\".")},
        {"line width 2.5",
         both,
         {{"lineWidthCode", D::text(QStringLiteral("2.5"))}},
         -1700,
         QStringLiteral("lineWidthCode takes a whole number, not the number 2.5.")},
        {"dash 1.5", both, {{"dashCode", D::real(1.5)}}, -1700, {}},
        // The records' own codes, the outlines' among them, are held to the same.
        {"a record's line width 99",
         QStringLiteral("({class = rect; lineWidthCode = 99;})"),
         {},
         -10007,
         widths.arg(99)},
        {"a record's dash 99",
         QStringLiteral("({class = rect; dashCode = 99;})"),
         {},
         -10007,
         dashes.arg(99)},
        {"a record's line width abc",
         QStringLiteral("({class = rect; lineWidthCode = abc;})"),
         {},
         -1700,
         QStringLiteral("lineWidthCode takes a whole number, not the text \"abc\".")},
        {"a record's dash 2.5",
         QStringLiteral("({class = rect; dashCode = 2.5;})"),
         {},
         -1700,
         QStringLiteral("dashCode takes a whole number, not the number 2.5.")},
        {"an outline's line width 99",
         QStringLiteral("({class = polygon; outsideLine = {vertexes_points = (\"{0, 0, 0}\", "
                        "\"{10, 0, 0}\"); vertexes_lineWidthCode = 99;};})"),
         {},
         -10007,
         QStringLiteral("code is out of range: vertexes_lineWidthCode takes the codes 1 to 9, "
                        "not 99.")},
        {"a spline outline's dash 16",
         QStringLiteral("({class = spline; outsideLine = {curves_dashCode = 16;};})"),
         {},
         -10007,
         QStringLiteral("code is out of range: curves_dashCode takes the codes 1 to 15, not 16.")},
        {"a good record before one with a bad code",
         QStringLiteral("(%1, {class = rect; lineWidthCode = 99;})").arg(text(first)),
         {},
         -10007,
         widths.arg(99)},
        // The first fault of a record is the one reported.
        {"a record failing before its code",
         QStringLiteral("({class = rect; layerName = abc; lineWidthCode = 99;})"),
         {},
         -10009,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy, because the shape text is added to it and the rows stay as they are.
        QMap<QString, D> arguments = row.codes;
        arguments.insert(QStringLiteral("withProperties"), D::text(row.text));
        s.run(QStringLiteral("makeShapeWithText"), section, arguments);
        EXPECT_EQ(s.errorNumber, row.error);
        if (!row.errorText.isEmpty()) {
            EXPECT_EQ(s.errorText, row.errorText);
        }
        // Holds for the rows with a good record ahead of the bad one as well: the command adds
        // either each shape of its list or none.
        EXPECT_EQ(s.section->shapes().size(), count);
    }

    // Offsets and codes are given as numbers and as texts by turns, and both forms must be taken.
    s.run(QStringLiteral("makeShapeWithText"), section,
          {{QStringLiteral("withProperties"), D::text(both)},
           {QStringLiteral("xOffset"), D::real(10)},
           {QStringLiteral("yOffset"), D::text(QStringLiteral("20"))},
           {QStringLiteral("lineWidthCode"), D::integer(3)},
           {QStringLiteral("dashCode"), D::text(QStringLiteral("4"))}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const auto shapes = s.section->shapes();
    // Stops the test if the two shapes are missing, since the lines below index past the old
    // count.
    ASSERT_EQ(shapes.size(), count + 2);
    // The new shapes stand at the end in the order of their records, each moved by (10, 20): the
    // first from x 0 to 10, the second from x 20 to 30, and both from y 0 to 20.
    EXPECT_EQ(shapes[count]->realBounds().origin.x, 10);
    EXPECT_EQ(shapes[count]->realBounds().origin.y, 20);
    EXPECT_EQ(shapes[count + 1]->realBounds().origin.x, 30);
    EXPECT_EQ(shapes[count + 1]->realBounds().origin.y, 20);
    for (const auto& made : {shapes[count], shapes[count + 1]}) {
        // The codes sent with the command hold for both shapes, and the items must be the
        // drawing's own, as found by code in its managers.
        EXPECT_EQ(made->lineWidthItem(),
                  s.general().lineWidthManager()->lineWidthItemFromSxfCode(3));
        EXPECT_EQ(made->dashItem(), s.general().dashManager()->dashItemFromSxfCode(4));
    }

    // A single undo removes both shapes, so the command puts its adds into one group.
    undo.undo();
    EXPECT_EQ(s.section->shapes().size(), count);
}

TEST(SectionScripting, UndoGroupsOfASectionAreItsDocumentsCountedPerClient)
{
    ScriptedSection s;
    pf::UndoManager& undo = *s.document.undoManager();
    // The level is compared with this starting value and not with zero, as a group may already be
    // open.
    const int before = undo.groupingLevel();
    const D section = s.ref(s.sectionPath());
    // The last argument names the client that sends the command; groups are counted under that
    // name.
    s.run(QStringLiteral("beginUndoGrouping"), section, {}, QStringLiteral(":1.7"));
    EXPECT_EQ(undo.groupingLevel(), before + 1);
    // This client has opened no group, so its end is refused, and the group of :1.7 must stay open
    // for the next command.
    s.run(QStringLiteral("endUndoGrouping"), section, {}, QStringLiteral(":1.8"));
    EXPECT_EQ(s.errorNumber, -10027);
    // The group was begun on the section and is ended on the document. That works because both
    // lead to the same undo manager and the same count for this client.
    s.run(QStringLiteral("endUndoGrouping"), s.ref(QStringLiteral("documents[1]")), {},
          QStringLiteral(":1.7"));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(undo.groupingLevel(), before);
}
