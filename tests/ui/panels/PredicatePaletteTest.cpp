/*
 * Runs searches through the sheet and its palette controller on a document of six shapes. The
 * editor's predicate filters the candidates, which are the selectable shapes or, with the other
 * target, the selected ones; the count follows, and the buttons then change the selection and
 * report a return code. Other tests cover the preview's fitting, zooming, panning and drawing, the
 * height of the window, and the use of one palette for two documents in turn. Expected counts
 * follow from the fixture: four rectangles, one round circle and one ellipse.
 */
#include "SearchSheetSupport.h"

#include "resources/KRVFormItem.h"
#include "ui/panels/KRVPredicateEditView.h"
#include "ui/panels/KRVPredicateRowTemplate.h"
#include "view/KRVTabViewItem.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <limits>

using searchsheet::SearchSheetTest;
using Button = KRVPredicatePaletteController::Button;

namespace {

// Three rectangles, a round circle and an ellipse on layer A, a rectangle on layer B.
struct PredicatePaletteTest : SearchSheetTest {
    // The members are built in this order after the SearchSheetTest base, so the section and
    // layers they are added to exist already.
    std::shared_ptr<KRVRectangle> rects[3] = {add(0, 10, 10), add(20, 10, 10), add(40, 10, 10)};
    std::shared_ptr<KRVCircle> circle = add<KRVCircle>(60, 10, 10);
    // The same class as the round circle; just the 10 by 20 size makes it an ellipse for the
    // search.
    std::shared_ptr<KRVCircle> ellipse = add<KRVCircle>(80, 10, 20);
    std::shared_ptr<KRVRectangle> onB = add(100, 10, 10, layerB);

    searchsheet::ShapeList threeRects() const { return {rects[0], rects[1], rects[2]}; }
};

} // namespace

TEST_F(PredicatePaletteTest, TheActionsOfTheSelectableShapes)
{
    struct Row {
        const char* name;
        Button button;
        bool keepsFormerSelection;
    };
    // The button names stand for places in the sheet, not for effects: with the first target, OK
    // selects and Remove adds.
    const Row rows[] = {
        {"Select replaces the selection", Button::OK, false},
        {"Add keeps the former selection", Button::Remove, true},
    };
    // Takes onB out of the candidates, so three of the four rectangles are left to count.
    layerB->setIsVisible(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Selected anew in each pass because the pass before has changed the selection. The circle
        // never matches "rect", so it shows whether the former selection was kept.
        select({circle});
        // Cleared so that the 1 expected below has to come from this pass's button.
        returnCode.reset();
        open();
        searchKind("rect");
        EXPECT_EQ(count(), QStringLiteral("3")) << "the hidden layer's rectangle is no candidate";
        palette.buttonAction(row.button);
        EXPECT_EQ(returnCode, 1);
        searchsheet::ShapeList expected = threeRects();
        if (row.keepsFormerSelection)
            expected.push_back(circle);
        EXPECT_TRUE(sameShapes(selected(), expected));
    }
}

TEST_F(PredicatePaletteTest, TheActionsOfTheSelectedShapes)
{
    struct Row {
        const char* name;
        Button button;
        bool keepsMatching;
    };
    const Row rows[] = {
        {"Remove From Selected", Button::OK, false},
        {"Remove The Other Shapes", Button::Remove, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        select({rects[0], rects[1], circle});
        open();
        // Narrows the candidates to the selection: of the three rectangles on layer A just two are
        // selected, hence a count of 2.
        palette.setSelectTargetTag(1);
        searchKind("rect");
        EXPECT_EQ(count(), QStringLiteral("2"));
        EXPECT_EQ(palette.okButton().text(), QStringLiteral("Remove From Selected"));
        palette.buttonAction(row.button);
        EXPECT_EQ(returnCode, 1);
        // The selection is two rectangles and a circle. Taking the matching shapes out leaves the
        // circle; taking the others out leaves the two rectangles.
        const searchsheet::ShapeList expected = row.keepsMatching
                                                    ? searchsheet::ShapeList{rects[0], rects[1]}
                                                    : searchsheet::ShapeList{circle};
        EXPECT_TRUE(sameShapes(selected(), expected));
        // Both passes use the same palette, so the target goes back to the first one before the
        // sheet opens again.
        palette.setSelectTargetTag(0);
    }
}

TEST_F(PredicatePaletteTest, LockedLayersGiveNoCandidatesAndCancelChangesNothing)
{
    // A locked layer counts like a hidden one: its rectangle drops out and 4 becomes 3.
    layerB->setIsEditable(false);
    select({circle});
    open();
    searchKind("rect");
    EXPECT_EQ(count(), QStringLiteral("3"));
    palette.buttonAction(Button::Cancel);
    // Cancel reports -1, where the two acting buttons report 1, and the three matches leave the
    // selection as it was.
    EXPECT_EQ(returnCode, -1);
    EXPECT_TRUE(sameShapes(selected(), {circle}));
}

TEST_F(PredicatePaletteTest, SwitchingTheTargetRetitlesAndRecountsAtOnce)
{
    select({rects[0]});
    open();
    searchKind("rect");
    // Layer B is visible and editable here, so its rectangle counts along with the three on layer
    // A.
    EXPECT_EQ(count(), QStringLiteral("4"));
    EXPECT_EQ(palette.okButton().text(), QStringLiteral("Select"));
    EXPECT_EQ(palette.removeButton().text(), QStringLiteral("Add"));

    // Changed through the pop-up itself, not with setSelectTargetTag, so the path from the control
    // to the controller is tested too.
    palette.targetPopUp().setCurrentIndex(1);
    EXPECT_EQ(palette.selectTargetTag(), 1u);
    EXPECT_EQ(count(), QStringLiteral("1"));
    EXPECT_EQ(palette.okButton().text(), QStringLiteral("Remove From Selected"));
    EXPECT_EQ(palette.removeButton().text(), QStringLiteral("Remove The Other Shapes"));
}

TEST_F(PredicatePaletteTest, RemovingEveryRowLeavesAFreshRowAndEveryCandidateMatching)
{
    open();
    searchKind("ellipse");
    EXPECT_EQ(count(), QStringLiteral("1"));
    // This is the sole row; the editor puts a new one in its place, so it does not stay without
    // rows.
    editor().removeButton(0).click();
    EXPECT_EQ(editor().conditionCount(), 1) << "a fresh row";
    EXPECT_EQ(count(), QStringLiteral("6")) << "no condition applied at that moment";
}

TEST_F(PredicatePaletteTest, TheKindRowTakesEllipsesApartAndAppliesEveryChangeAtOnce)
{
    open();
    searchKind("ellipse");
    // Both shapes are KRVCircle objects, so the kind cannot be told from the class alone; each
    // word must find one of them and leave the other.
    EXPECT_EQ(palette.arrangedObjectsOfTarget(), searchsheet::ShapeList{ellipse});
    searchKind("circle");
    EXPECT_EQ(palette.arrangedObjectsOfTarget(), searchsheet::ShapeList{circle});
    editor().setOperator(0, KRVSearchPredicate::Operator::NotEqual);
    // Six shapes less the round circle; the ellipse counts as not equal to "circle".
    EXPECT_EQ(count(), QStringLiteral("5"));
}

TEST_F(PredicatePaletteTest, TheWindowGrowsByARowKeepingItsTopEdge)
{
    open();
    QDialog& sheet = palette.window();
    // A copy, so it still holds the old geometry after the window has changed.
    const QRect before = sheet.geometry();
    editor().addRow();
    const QRect grown = sheet.geometry();
    // The growth is exactly one row and goes downwards, as the top edge stays; removing the row
    // takes back the same amount.
    EXPECT_EQ(grown.height(), before.height() + KRVPredicateEditor::rowHeight());
    EXPECT_EQ(grown.top(), before.top());
    editor().removeRow(1);
    EXPECT_EQ(sheet.geometry().height(), before.height());
    EXPECT_EQ(sheet.geometry().top(), before.top());
}

TEST_F(PredicatePaletteTest, ARenamedLayerShowsInTheRowsThatListLayers)
{
    open();
    editor().setKey(0, QStringLiteral("nameOfLayer"));
    // Fetched once and used after the renaming, so the row has to refill this same combo box and
    // not replace it.
    auto* layers = qobject_cast<QComboBox*>(&editor().valueControl(0));
    ASSERT_NE(layers, nullptr);
    // findText gives -1 for a missing text, so 0 or more means listed and less than 0 means gone.
    EXPECT_GE(layers->findText(QStringLiteral("B")), 0);
    layerB->setLayerName(QStringLiteral("Walls"));
    EXPECT_GE(layers->findText(QStringLiteral("Walls")), 0);
    EXPECT_LT(layers->findText(QStringLiteral("B")), 0);

    // Chosen after the renaming, so the search must work with the new name; onB is the one shape
    // on that layer.
    searchsheet::SearchSheetTest::choose(
        *layers, layers->itemData(layers->findText(QStringLiteral("Walls"))));
    EXPECT_EQ(palette.arrangedObjectsOfTarget(), searchsheet::ShapeList{onB});
}

TEST_F(PredicatePaletteTest, FittingKeepsTheViewForAnEmptyRectAndTheZoomInItsLimits)
{
    open();
    // A preview of the sheet's own, sized as the test needs whatever the sheet's layout does.
    KRVPredicateEditView preview(&palette);
    preview.resize(400, 300);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        NSRect rect;
    };
    const Row unchanged[] = {
        {"no paper, no shapes: the zero rect (regression)", NSRect()},
        {"a rect without height", {{10, 10}, {50, 0}}},
        {"a rect that is not finite", {{nan, 0}, {10, 10}}},
    };
    // Zoom and origin are read just before each call and compared exactly, so a rect that cannot
    // be fitted must leave the view untouched.
    for (const Row& row : unchanged) {
        SCOPED_TRACE(row.name);
        const double zoom = preview.zoomFactor();
        const NSPoint origin = preview.visibleOrigin();
        preview.vsibleRectFitToRect(row.rect);
        EXPECT_EQ(preview.zoomFactor(), zoom);
        EXPECT_EQ(preview.visibleOrigin(), origin);
    }

    // Unlimited, these two fits would need zooms of about 3e11 and 3e-10, so both run into the
    // limits.
    preview.vsibleRectFitToRect({{0, 0}, {1e-9, 1e-9}});
    EXPECT_EQ(preview.zoomFactor(), KRVTabViewItem::maximumZoomFactor);
    preview.vsibleRectFitToRect({{0, 0}, {1e12, 1e12}});
    EXPECT_EQ(preview.zoomFactor(), KRVTabViewItem::minimumZoomFactor);

    // The width allows 400 / 200 = 2 and the height 300 / 100 = 3; the smaller is taken so that
    // the whole rect shows. Its centre, (100 + 100, 50 + 50), becomes the centre of the view.
    preview.vsibleRectFitToRect({{100, 50}, {200, 100}});
    EXPECT_NEAR(preview.zoomFactor(), 2, 1e-6);
    const NSRect shown = preview.visibleRect();
    EXPECT_NEAR(shown.origin.x + shown.size.width / 2, 200, 1e-6);
    EXPECT_NEAR(shown.origin.y + shown.size.height / 2, 100, 1e-6);

    KRVPredicateEditView& sheetPreview = palette.editView();
    // The fixture has no polygon. The zoom is read after the search, so the check concerns the
    // fitting call alone.
    searchKind("polygon");
    const double zoom = sheetPreview.zoomFactor();
    palette.fitVisibleRectToSelectedShapes();
    EXPECT_EQ(sheetPreview.zoomFactor(), zoom) << "no matching shapes: nothing happens";
}

TEST_F(PredicatePaletteTest, TheWheelZoomsAboutThePointerAndATrackpadPans)
{
    open();
    KRVPredicateEditView preview(&palette);
    preview.resize(400, 300);
    // The rect is as large as the widget, so the zoom starts at 1 and the factors below can be
    // read directly.
    preview.vsibleRectFitToRect({{0, 0}, {400, 300}});
    ASSERT_NEAR(preview.zoomFactor(), 1, 1e-6);
    // Away from the centre at (200, 150), since zooming about the centre would otherwise pass as
    // well.
    const QPointF pointer(100, 200);
    const NSPoint under = preview.displayPointFromWidget(pointer);
    // The pixel delta tells the two devices apart: empty for a mouse wheel, set for a trackpad.
    // sendEvent delivers at once, so the view can be checked right after the call.
    const auto wheel = [&](QPoint pixels, QPoint angles) {
        QWheelEvent event(pointer, preview.mapToGlobal(pointer), pixels, angles, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&preview, &event);
    };

    // One notch of 120 multiplies the zoom by 1.25, and the notch back divides by the same factor,
    // returning to 1.
    wheel({}, {0, 120});
    EXPECT_NEAR(preview.zoomFactor(), 1.25, 1e-9);
    NSPoint now = preview.displayPointFromWidget(pointer);
    EXPECT_NEAR(now.x, under.x, 1e-9);
    EXPECT_NEAR(now.y, under.y, 1e-9);
    wheel({}, {0, -120});
    EXPECT_NEAR(preview.zoomFactor(), 1.0, 1e-9);

    const NSPoint origin = preview.visibleOrigin();
    // The pixel deltas here and below are 5 and 3, yet both move the view by 48, so the distance
    // does not follow them. The signs differ by axis: a positive vertical delta and a negative
    // horizontal one both lower the origin.
    wheel({0, 5}, {0, 15});
    EXPECT_NEAR(preview.zoomFactor(), 1.0, 1e-9) << "a trackpad does not zoom";
    EXPECT_NEAR(preview.visibleOrigin().y, origin.y - 48, 1e-9);
    wheel({-3, 0}, {-15, 0});
    // Compared with the origin from before the vertical pan, so that pan must have left x alone.
    EXPECT_NEAR(preview.visibleOrigin().x, origin.x - 48, 1e-9);
}

TEST_F(PredicatePaletteTest, ThePreviewDrawsOnlyTheMatchingShapes)
{
    open();
    searchKind("circle");
    KRVPredicateEditView preview(&palette);
    preview.resize(400, 300);
    // The round circle and the rectangle left of it, side by side.
    const KRVRect both{{40, 0, 0}, {30, 10}};
    preview.vsibleRectFitToRect(section->convertRectToDisplayFromInner(both));
    QImage image(preview.size(), QImage::Format_RGB32);
    preview.render(&image);
    // The fitted strip is 30 by 10 in a 400 by 300 view, which leaves empty bands above and below
    // it, so the corner pixel shows no shape.
    const QRgb background = image.pixel(0, 0);
    // The pixels of the widget inside a shape's bounds (the section rect) that are not
    // background.
    const auto inkIn = [&](const KRVRect& rect) {
        const NSRect display = section->convertRectToDisplayFromInner(rect);
        const QPointF a = preview.widgetPointFromDisplay(display.origin);
        const QPointF b = preview.widgetPointFromDisplay(
            {display.origin.x + display.size.width, display.origin.y + display.size.height});
        // Normalized because the conversion may swap the corners, widened by a pixel for the edge
        // of the outline, and cut to the image so that no pixel outside it is read.
        const QRect box =
            QRectF(a, b).normalized().toAlignedRect().adjusted(-1, -1, 1, 1) & image.rect();
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ink += image.pixel(x, y) != background;
        return ink;
    };
    // Ink in the circle shows that the preview was drawn at all; without it, the zero for the
    // rectangle would prove nothing.
    EXPECT_GT(inkIn(circle->realBounds()), 0) << "the matching circle is drawn";
    EXPECT_EQ(inkIn(rects[2]->realBounds()), 0) << "the rectangle does not match";
}

TEST_F(PredicatePaletteTest, ASheetClosedWithItsDocumentWindowServesTheNext)
{
    // The sheet on a second document's window, which goes without taking the sheet along.
    QPointer<QDialog> first;
    {
        searchsheet::SearchDocument other;
        other.add<KRVCircle>(0, 10, 10);
        palette.setContentObject(other.section);
        palette.beginSheet(other.document->drawWindowController()->window(), [](int) {});
        // A QPointer becomes null when its dialog is deleted, which is how the test learns whether
        // the sheet survived.
        first = &palette.window();
        searchKind("circle");
        palette.buttonAction(Button::Cancel);
        // The sheet is ordered out and the section let go while the second document still exists;
        // it is destroyed at the end of this block.
        palette.orderOut();
        palette.setContentObject(nullptr);
    }
    // Carries out deletions postponed with deleteLater, so a sheet merely scheduled to go would be
    // noticed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first.isNull()) << "the sheet outlives the document window";
    open();
    searchKind("circle");
    // The count comes from the fixture's document again, where one shape is a round circle.
    EXPECT_EQ(count(), QStringLiteral("1"));
    palette.buttonAction(Button::OK);
    EXPECT_TRUE(sameShapes(selected(), {circle}));
}
