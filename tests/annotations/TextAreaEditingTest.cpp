#include "TextAreaTestSupport.h"

#include "platform/EventPump.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLineUnits.h"
#include "view/KRVClipView.h"
#include "view/KRVFlippedView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVRulerView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"
#include "view/editing/annotations/KRVTextView.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

using annotationtest::richText;

// A text area on a sheet shown in its graphic view, the paper around the area.
struct ShownTextArea : annotationtest::TextAreaInSection {
    std::shared_ptr<KRVFormItem> form = std::make_shared<KRVFormItem>();
    QWidget tabView;

    explicit ShownTextArea(KRVRect rectangle = {{0, 0, 0}, {100, 50}},
                           const pf::TextStorage& text = richText({{"hello", "Osaka", 12}}))
        : TextAreaInSection(rectangle, text)
    {
        form->setPaperRectInDisplay({{16000, 16000}, {842, 595}});
        general->setFormItem(form);
        tabView.resize(640, 480);
        section->tabViewItem()->setUpViewWithTabView(&tabView);
        section->tabViewItem()->scrollView()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(section->tabViewItem()->scrollView()));
    }

    KRVGraphicView& view() { return *section->tabViewItem()->scrollView()->documentView(); }
    KRVTextView& editor() { return *area->textView(); }
    void start(const pf::Event* event = nullptr) { area->startEditingWithEvent(event, view()); }
    NSRect containerInDisplay() const
    {
        return section->convertRectToDisplayFromInner(area->textContainerRect());
    }
    void type(const QString& text) { QTest::keyClicks(&editor(), text); }
    QString text() const { return area->contents().string(); }
};

// Counts the mouse-ups a widget receives and keeps where the last one was.
struct MouseUps : QObject {
    int count = 0;
    QPointF last;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            ++count;
            last = static_cast<QMouseEvent*>(event)->position();
        }
        return false;
    }
};

void expectRectNear(NSRect actual, NSRect expected, double tolerance)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

TEST(TextAreaEditing, StartSelectsAllAndTakesTheClickAsMouseUp)
{
    ShownTextArea shown;
    MouseUps ups;
    // The click lands on the text: the editor must exist before the filter, so the event is
    // made from where the container lies on screen.
    const QRectF pixels = shown.view().clipView()->viewportRectFromView(shown.containerInDisplay());
    pf::Event click;
    click.type = pf::EventType::LeftMouseDown;
    click.locationInWindow = shown.view().mapTo(shown.view().window(), pixels.center());
    qApp->installEventFilter(&ups);
    shown.start(&click);
    qApp->removeEventFilter(&ups);

    ASSERT_TRUE(shown.area->textView());
    EXPECT_EQ(shown.area->shapeCondition(), KRVShapeConditionEditing);
    EXPECT_EQ(shown.view().editingShape(), shown.area);
    EXPECT_EQ(shown.editor().textCursor().selectedText(), QStringLiteral("hello"));
    EXPECT_EQ(ups.count, 1);
    // Where the click was in the window, though the ruler that came with the editing moved
    // the view down.
    const QPointF expected =
        shown.editor().viewport()->mapFrom(shown.view().window(), click.locationInWindow);
    EXPECT_NEAR(ups.last.x(), expected.x(), 1e-6);
    EXPECT_NEAR(ups.last.y(), expected.y(), 1e-6);
    expectRectNear(shown.area->flippedView()->frame(), shown.containerInDisplay(), 1e-9);
    EXPECT_EQ(shown.area->flippedView()->parentWidget(), &shown.view());
}

// The editor is a widget the sheet's turn does not turn: on a turned sheet it keeps the
// container's own width, so that it breaks the lines as the drawing does.
TEST(TextAreaEditing, OnATurnedSheetTheEditorKeepsTheContainersOwnSize)
{
    ShownTextArea shown;
    shown.section->setAngle(90);
    shown.section->setTransform();
    shown.start();
    ASSERT_TRUE(shown.area->flippedView());
    const KRVRect container = shown.area->textContainerRect();
    const NSSize size = shown.section->convertSizeToDisplayFromInner(container.size);
    const NSRect frame = shown.area->flippedView()->frame();
    EXPECT_NEAR(frame.size.width, size.width, 1e-9);
    EXPECT_NEAR(frame.size.height, size.height, 1e-9);
    EXPECT_GT(frame.size.width, frame.size.height) << "wide as the area, not as its turned cover";
}

// Where a picture of dark text on white has ink: the first column of each run of ink that
// follows a gap wider than the letters leave (the tab columns' starts), and the last column.
struct InkColumns {
    std::vector<int> starts;
    int right = -1;
};

InkColumns inkColumns(const QImage& picture)
{
    constexpr int widestLetterGap = 4;
    InkColumns ink;
    int clear = widestLetterGap + 1;
    for (int x = 0; x < picture.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < picture.height() && !inked; ++y)
            inked = qGray(picture.pixel(x, y)) < 128;
        if (!inked) {
            ++clear;
            continue;
        }
        if (clear > widestLetterGap)
            ink.starts.push_back(x);
        clear = 0;
        ink.right = x;
    }
    return ink;
}

// Regression: typed into the editor, a line with tab columns was some 11 % wider than the
// area drew it once the editing ended (93 pixels against 83), and its tab stops lay elsewhere,
// so that the columns moved. On the screen the editor's text takes the room the drawing's
// does, its columns where the drawing's are, at the zoom the sheet is shown at.
TEST(TextAreaEditing, TheEditorShowsTheTextAsWideAsTheDrawingDoes)
{
    const pf::TextStorage columns = richText({{"a\tbb\tccc\n1234\t56\t7", "Osaka", 12}});
    const struct {
        const char* name;
        pf::TextStorage text;
        double zoom;
    } rows[] = {
        {"words at 90 %", richText({{"Plans, sections and elevations", "Osaka", 12}}), 0.9},
        {"tab columns", columns, 1},
        {"tab columns at 90 %", columns, 0.9},
        {"tab columns at 200 %", columns, 2},
        {"two sizes at 150 %", richText({{"Big\t", "Osaka", 18}, {"small\tx", "Osaka", 9}}), 1.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ShownTextArea shown({{0, 0, 0}, {100, 40}}, row.text);
        {
            const pf::UndoRegistrationPause pause(&shown.undo());
            // The frame clear of the text.
            shown.area->setInsetWidth(3);
            shown.area->setInsetHeight(3);
            shown.area->setLayerItem(shown.addLayers({"L"}).front());
            shown.section->addShapes({shown.area});
        }
        // The area in sight, 10 points in from the lower left corner.
        KRVTabViewItem& tab = *shown.section->tabViewItem();
        tab.setZoomFactor(row.zoom / tab.zoomFactor());
        const NSPoint origin = shown.section->convertPointToDisplayFromInner({0, 0, 0});
        tab.scrollView()->clipView().setBoundsOrigin({origin.x - 10, origin.y - 10});
        tab.scrollView()->updateScrollBars();
        shown.start();
        ASSERT_TRUE(shown.area->textView());
        // The text alone: no selection and no cursor in the picture.
        KRVTextView& editor = shown.editor();
        editor.setTextCursor(QTextCursor(editor.document()));
        editor.setCursorWidth(0);
        const InkColumns typed = inkColumns(editor.viewport()->grab().toImage());

        shown.area->endEditingInView(shown.view());
        shown.view().setEditingShape(nullptr);
        const QRect container = shown.view()
                                    .clipView()
                                    ->viewportRectFromView(shown.containerInDisplay())
                                    .toAlignedRect();
        const InkColumns drawn = inkColumns(shown.view().grab(container).toImage());
        // Measured from where the text begins (the editor lies on whole pixels, the drawing's
        // text where the area lies), each edge of the ink good to a pixel.
        ASSERT_FALSE(drawn.starts.empty());
        ASSERT_EQ(typed.starts.size(), drawn.starts.size());
        EXPECT_NEAR(typed.right - typed.starts[0], drawn.right - drawn.starts[0], 2) << "as wide";
        for (std::size_t i = 1; i < typed.starts.size(); ++i)
            EXPECT_NEAR(typed.starts[i] - typed.starts[0], drawn.starts[i] - drawn.starts[0], 2)
                << "column " << i;
    }
}

TEST(TextAreaEditing, TypingEditsTheStorageAndUndoesThroughTheDocument)
{
    ShownTextArea shown;
    shown.start();
    shown.type(QStringLiteral("ab"));
    EXPECT_EQ(shown.text(), QStringLiteral("ab"));
    EXPECT_EQ(shown.area->contents().runs().size(), 1u) << "typed text keeps the run's font";
    EXPECT_EQ(shown.area->contents().runs().front().attributes.fontName, QStringLiteral("Osaka"));

    // Writing the text (as a record does) ends the run of typing: what follows is a step of
    // its own.
    (void)shown.area->contentsValue();
    shown.type(QStringLiteral("c"));
    EXPECT_EQ(shown.text(), QStringLiteral("abc"));

    shown.editor().undo();
    EXPECT_EQ(shown.text(), QStringLiteral("ab"));
    EXPECT_EQ(shown.editor().toPlainText(), QStringLiteral("ab")) << "the editor follows the undo";
    shown.editor().undo();
    EXPECT_EQ(shown.text(), QStringLiteral("hello")) << "the typing was one step";
    shown.editor().redo();
    EXPECT_EQ(shown.text(), QStringLiteral("ab"));
}

// Horizontal text grows downwards with its top edge kept, vertical text leftwards with its
// right edge kept; deleting never shrinks the area.
TEST(TextAreaEditing, TypingPastTheEndGrowsTheAreaAndNeverShrinksIt)
{
    struct Row {
        const char* name;
        long orientation;
        KRVRect rectangle;
    };
    const Row rows[] = {
        {"horizontal", KRVText::horizontalOrientation, {{0, 0, 0}, {100, 10}}},
        {"vertical", KRVText::verticalOrientation, {{0, 0, 0}, {10, 100}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShownTextArea shown(row.rectangle);
        shown.area->setOrientation(row.orientation);
        shown.start();
        const KRVRect before = shown.area->rectangle();
        const NSRect frameBefore = shown.area->flippedView()->frame();
        QTest::keyClick(&shown.editor(), Qt::Key_End);
        for (int line = 0; line < 6; ++line) {
            QTest::keyClick(&shown.editor(), Qt::Key_Return);
            shown.type(QStringLiteral("line"));
        }
        const KRVRect grown = shown.area->rectangle();
        const NSRect frame = shown.area->flippedView()->frame();
        const KRVSize natural = shown.area->naturalSize();
        // Both keep their top and right edges.
        EXPECT_NEAR(grown.origin.y + grown.size.height, before.origin.y + before.size.height, 1e-9);
        EXPECT_NEAR(grown.origin.x + grown.size.width, before.origin.x + before.size.width, 1e-9);
        EXPECT_NEAR(frame.origin.y + frame.size.height,
                    frameBefore.origin.y + frameBefore.size.height, 1e-6);
        EXPECT_NEAR(frame.origin.x + frame.size.width,
                    frameBefore.origin.x + frameBefore.size.width, 1e-6);
        if (row.orientation == KRVText::horizontalOrientation) {
            EXPECT_GT(grown.size.height, before.size.height);
            EXPECT_EQ(grown.size.width, before.size.width);
            EXPECT_NEAR(frame.size.height * KRVMillimetresPerPoint, natural.height, 1e-6);
        } else {
            EXPECT_GT(grown.size.width, before.size.width);
            EXPECT_EQ(grown.size.height, before.size.height);
            EXPECT_NEAR(frame.size.width * KRVMillimetresPerPoint, natural.width, 1e-6);
        }

        shown.editor().selectAll();
        QTest::keyClick(&shown.editor(), Qt::Key_Delete);
        EXPECT_TRUE(shown.text().isEmpty());
        EXPECT_EQ(shown.area->rectangle(), grown);
    }
}

TEST(TextAreaEditing, OrientationChangeRebuildsTheEditorInPlaceKeepingTheSelection)
{
    ShownTextArea shown;
    shown.start();
    QTextCursor cursor = shown.editor().textCursor();
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    shown.editor().setTextCursor(cursor);
    const QPointer<KRVTextView> old = &shown.editor();

    shown.area->setOrientation(KRVText::horizontalOrientation);
    EXPECT_EQ(&shown.editor(), old.data()) << "the same orientation changes nothing";

    shown.editor().changeLayoutOrientation(KRVText::verticalOrientation);
    EXPECT_EQ(shown.area->orientation(), KRVText::verticalOrientation);
    ASSERT_TRUE(shown.area->textView());
    EXPECT_NE(shown.area->textView(), old.data());
    EXPECT_EQ(shown.editor().textCursor().selectionStart(), 1);
    EXPECT_EQ(shown.editor().textCursor().selectionEnd(), 3);
    expectRectNear(shown.area->flippedView()->frame(), shown.containerInDisplay(), 1e-9);
    EXPECT_EQ(shown.area->flippedView()->parentWidget(), &shown.view());
    shown.type(QStringLiteral("X"));
    EXPECT_EQ(shown.text(), QStringLiteral("hXlo")) << "the new editor edits the storage";
}

TEST(TextAreaEditing, EndTakesTheEditorAwayOnlyForTheViewsEditingShape)
{
    ShownTextArea shown;
    shown.start();
    shown.editor().showFindBar();
    const QPointer<KRVTextView> editor = &shown.editor();
    shown.area->endEditingInView(shown.view());
    EXPECT_FALSE(shown.area->flippedView());
    EXPECT_EQ(shown.area->shapeCondition(), KRVShapeConditionNormal);
    EXPECT_FALSE(shown.view().editingShape());
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isFindBarVisible());
    EXPECT_FALSE(editor->textArea()) << "the old editor edits nothing any more";

    // A second end, while the view edits another shape, ends only the rectangle's editing.
    shown.start();
    shown.view().setEditingShape(std::make_shared<KRVText>());
    shown.area->endEditingInView(shown.view());
    EXPECT_TRUE(shown.area->flippedView());
    EXPECT_EQ(shown.area->shapeCondition(), KRVShapeConditionNormal);
}

TEST(TextAreaEditing, ContextMenuOffersTableFirst)
{
    ShownTextArea shown;
    shown.start();
    const std::unique_ptr<QMenu> menu(shown.editor().menuForEvent({2, 2}));
    const QList<QAction*> items = menu->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Table..."));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_LE(items.size(), 11 + 2 + 1);

    QTextCursor cursor = shown.editor().textCursor();
    cursor.setPosition(5);
    shown.editor().setTextCursor(cursor);
    shown.editor().insertTable(2, 3);
    EXPECT_EQ(shown.text(), QStringLiteral("hello\t\t\n\t\t"));
}

TEST(TextAreaEditing, FindFieldSelectsMatchesAsItIsTyped)
{
    ShownTextArea shown({{0, 0, 0}, {100, 50}}, richText({{"one two one", "Osaka", 12}}));
    shown.start();
    shown.editor().showFindBar();
    EXPECT_TRUE(shown.editor().isFindBarVisible());
    QTest::keyClicks(&shown.editor().findField(), QStringLiteral("one"));
    EXPECT_EQ(shown.editor().textCursor().selectionStart(), 0);
    EXPECT_TRUE(shown.editor().findNext());
    EXPECT_EQ(shown.editor().textCursor().selectionStart(), 8);
    EXPECT_TRUE(shown.editor().findNext());
    EXPECT_EQ(shown.editor().textCursor().selectionStart(), 0) << "the search goes round";
    QTest::keyClick(&shown.editor().findField(), Qt::Key_Escape);
    EXPECT_FALSE(shown.editor().isFindBarVisible());
    EXPECT_EQ(shown.text(), QStringLiteral("one two one"));
}

} // namespace

namespace {

TEST(TextAreaEditing, RulersShowWhileEditingAndTheirKerningButtonsReachTheEditor)
{
    ShownTextArea shown;
    KRVScrollView& scroll = *shown.view().scrollView();
    EXPECT_FALSE(scroll.rulersVisible());
    shown.start();
    EXPECT_TRUE(scroll.rulersVisible());
    EXPECT_TRUE(scroll.hasHorizontalRuler());
    // Horizontal text has no use for the side ruler.
    EXPECT_FALSE(scroll.hasVerticalRuler());
    EXPECT_TRUE(KRVScrollView::hasKerningMatrix(scroll.horizontalRulerView()));

    shown.editor().selectAll();
    const auto kernAt = [&](qsizetype index) {
        return shown.area->contents().attributesAtIndex(index).kern;
    };
    const struct {
        const char* action;
        double kern;
    } steps[] = {{"loosenKerning", 1},      {"loosenKerning", 2},   {"tightenKerning", 1},
                 {"useStandardKerning", 0}, {"tightenKerning", -1}, {"turnOffKerning", 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        ASSERT_TRUE(QMetaObject::invokeMethod(&shown.editor(), step.action));
        EXPECT_EQ(kernAt(0), step.kern);
        EXPECT_EQ(kernAt(4), step.kern);
    }
    // A kerning change is undone as one step.
    ASSERT_TRUE(QMetaObject::invokeMethod(&shown.editor(), "loosenKerning"));
    shown.editor().undo();
    EXPECT_EQ(kernAt(0), 0);

    shown.area->endEditingInView(shown.view());
    EXPECT_FALSE(scroll.rulersVisible());
}

} // namespace

namespace {

// The editor's rulers come and go with the editing, their kerning buttons with them; those
// the window shows stay through it. The sheet moves over for a side ruler only when the ruler
// comes with the editing, and back when it goes.
TEST(TextAreaEditing, TheWindowsRulersStayThroughAnEditingAndMoveNothing)
{
    struct Row {
        const char* name;
        bool windowRulers;
        long orientation;
        bool shifted;
    };
    const Row rows[] = {
        {"the window's rulers, horizontal text", true, KRVText::horizontalOrientation, false},
        {"the window's rulers, vertical text", true, KRVText::verticalOrientation, false},
        {"the editor's own, vertical text", false, KRVText::verticalOrientation, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShownTextArea shown;
        shown.area->setOrientation(row.orientation);
        KRVScrollView& scroll = *shown.view().scrollView();
        scroll.setShowsRulers(row.windowRulers);
        const NSPoint origin = scroll.clipView().boundsOrigin();
        const double shift = KRVRulerView::thickness / shown.view().zoomFactor();
        const auto kerningShown = [&scroll] {
            const auto* row = scroll.horizontalRulerView()->findChild<QWidget*>(
                QString(), Qt::FindDirectChildrenOnly);
            return row && !row->isHidden();
        };
        if (row.windowRulers) {
            EXPECT_FALSE(kerningShown()) << "nothing to kern yet";
        }

        shown.start();
        EXPECT_TRUE(scroll.isHorizontalRulerShown());
        EXPECT_TRUE(scroll.isVerticalRulerShown());
        EXPECT_NEAR(scroll.clipView().boundsOrigin().x, origin.x + (row.shifted ? shift : 0), 1e-3);
        EXPECT_TRUE(kerningShown());
        shown.area->endEditingInView(shown.view());
        shown.view().setEditingShape(nullptr);
        EXPECT_FALSE(kerningShown());
        EXPECT_EQ(scroll.isHorizontalRulerShown(), row.windowRulers);
        EXPECT_EQ(scroll.isVerticalRulerShown(), row.windowRulers);
        EXPECT_NEAR(scroll.clipView().boundsOrigin().x, origin.x, 1e-9);
        EXPECT_NEAR(scroll.clipView().boundsOrigin().y, origin.y, 1e-9);
    }
}

} // namespace

namespace {

// The whole road through the view: a double click on the selected area edits it in place,
// a click beside it ends the editing.
TEST(TextAreaEditing, ADoubleClickOnTheSelectedAreaEditsItAndAClickBesideEndsIt)
{
    ShownTextArea shown;
    shown.view().selectManager()->replaceSelectedShapes({shown.area});
    const QRectF pixels = shown.view().clipView()->viewportRectFromView(shown.containerInDisplay());
    pf::Event press;
    press.type = pf::EventType::LeftMouseDown;
    press.clickCount = 2;
    press.locationInWindow = shown.view().mapTo(shown.view().window(), pixels.center());
    shown.view().mouseDown(press);
    EXPECT_EQ(shown.view().editingShape(), shown.area);
    ASSERT_TRUE(shown.area->textView());
    EXPECT_EQ(shown.area->shapeCondition(), KRVShapeConditionEditing);

    pf::Event beside = press;
    beside.clickCount = 1;
    beside.locationInWindow =
        shown.view().mapTo(shown.view().window(), pixels.bottomRight() + QPointF(40, 40));
    shown.view().mouseDown(beside);
    EXPECT_EQ(shown.view().editingShape(), nullptr);
    EXPECT_FALSE(shown.area->textView());
    EXPECT_NE(shown.area->shapeCondition(), KRVShapeConditionEditing);
}

} // namespace
