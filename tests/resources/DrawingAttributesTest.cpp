/*
 * Checks how the current window, view, output device and user defaults turn a shape's stored
 * attributes into the widths, colours, fills and dashes that are drawn. Drawing builds a document
 * with one shape and three views, DrawingDefaults sets the application-wide background and
 * inversion switches, and Context makes an image the current screen or printer. A test arranges
 * these first and then calls Drawing::in, which makes fresh options for one view; the options are
 * asked for the result. DrawingDefaults and Context work through shared state and must stay alive
 * during the query. Widths mostly follow one formula: width times section scale, divided by zoom
 * and ratio.
 */
#include "SectionFixtures.h"
#include "app/KRVAppDelegate.h"

#include "curves/KRVStrokePath.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "platform/UserDefaults.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGradient.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Kind = KRVDrawingView::Kind;

// A view with fixed answers, so that a test can choose the kind, section and zoom without a
// widget. The section may be null, as it is for PDF output.
class TestView : public KRVDrawingView {
public:
    TestView(Kind kind, std::shared_ptr<KRVSectionItem> section, double zoom = 1)
        : m_kind(kind), m_section(std::move(section)), m_zoom(zoom)
    {
    }
    Kind drawingViewKind() const override { return m_kind; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return m_zoom; }

private:
    Kind m_kind;
    std::shared_ptr<KRVSectionItem> m_section;
    double m_zoom;
};

// The sheet background and the two inversion defaults, in the registration domain only; put
// back to their registered values afterwards. The application caches the background: the
// cache is emptied after each change (and the application made before, so that its own
// registration does not come after ours).
class DrawingDefaults {
public:
    DrawingDefaults(const pf::Color& background, bool lineColorChange, bool oppositeFillColor)
    {
        KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
        pf::UserDefaults::standardUserDefaults().registerDefaults(
            {{"backGroundColor", QVariant::fromValue(background)},
             {"lineColorChange", lineColorChange},
             {"oppositeFillColor", oppositeFillColor}});
        app.clearCacheUserDefaultValues();
    }
    // The values put back are fixed ones, not those found by the constructor. When objects
    // overlap, the end of one also ends the settings of the other, so an outer one should not be
    // relied on after an inner one is gone.
    ~DrawingDefaults()
    {
        pf::UserDefaults::standardUserDefaults().registerDefaults(
            {{"backGroundColor", QVariant::fromValue(pf::Color::whiteColor())},
             {"lineColorChange", false},
             {"oppositeFillColor", false}});
        KRVAppDelegate::sharedAppDelegate().clearCacheUserDefaultValues();
    }
};

// Drawing into an image, as the screen or as a printer sees it.
class Context {
public:
    explicit Context(bool toScreen, bool antialias = true)
        : m_image(8, 8, QImage::Format_ARGB32_Premultiplied), m_painter(&m_image),
          m_scope(m_painter, toScreen)
    {
        // The antialiasing flag belongs to the context that the scope has just made current, and
        // the hairline width depends on it.
        m_scope.context().setShouldAntialias(antialias);
    }

private:
    // The order of these members matters: the painter needs the image and the scope needs the
    // painter. They are destroyed in reverse, so the context is given up before its painter and
    // image go.
    QImage m_image;
    QPainter m_painter;
    pf::GraphicsContext::Scope m_scope;
};

// A document with a window showing its section, a line width item of stored code 1 and a
// shape of 2 mm on a layer of its own.
struct Drawing : SectionDocument {
    KRVDrawWindowController window;
    std::shared_ptr<KRVLayerItem> layer = addLayers({"A"})[0];
    std::shared_ptr<KRVLineWidthItem> codeOne = std::make_shared<KRVLineWidthItem>();
    std::shared_ptr<KRVLineWidthItem> twoMillimetres = std::make_shared<KRVLineWidthItem>();
    // The layer is declared above because this initialiser uses it; the views below take the
    // section from the base class.
    std::shared_ptr<RectShape> shape = RectShape::make({{0, 0, 0}, {10, 10}}, layer);
    TestView graphic{Kind::Graphic, section};
    TestView layout{Kind::Layout, section};
    TestView pdf{Kind::PDFData, nullptr};

    Drawing()
    {
        auto widths = KRVLineWidthManager::make();
        widths->setGeneral(general);
        general->setManager(widths);
        codeOne->setReferColor(pf::Color(0.1, 0.2, 0.3));
        widths->addLineWidthItem(codeOne);
        twoMillimetres->setLineWidth(2);
        // Another code than 1 keeps this item from being taken for the fallback item, whose colour
        // some tests expect.
        twoMillimetres->setLineWidthCode(5);
        twoMillimetres->setReferColor(pf::Color::greenColor());
        widths->addLineWidthItem(twoMillimetres);

        // The general manager gets a plain pointer to a member of this struct. Tests may set it to
        // null to get a document without a window.
        general->setDrawWindowController(&window);
        window.setCurrentTabViewItem(section->tabViewItem());
        shape->setSectionItem(section);
        shape->setLineWidthItem(twoMillimetres);
    }
    // The general manager belongs to the base class and is destroyed after the window, so the
    // pointer is cleared while the window still exists.
    ~Drawing() { general->setDrawWindowController(nullptr); }

    // The options of a drawing in the view begun now, in the current context.
    KRVDrawingOptions in(const KRVDrawingView* view) const
    {
        return KRVDrawingOptions::make(general.get(), view);
    }

    void setZoom(double zoom)
    {
        // The tab view item takes a factor relative to its present zoom. To reach 8 from 2 it must
        // be given 4; passing the wanted zoom itself would multiply the two.
        section->tabViewItem()->setZoomFactor(zoom / section->tabViewItem()->zoomFactor());
    }
};

// These are the float values 0.4 and 0.3 widened to double. The comparisons are exact, so the
// literals 0.4 and 0.3 would not match.
const double antialiasedHairline = 0.4000000059604645;
const double aliasedHairline = 0.30000001192092896;

TEST(StrokeWidth, PdfOutputHasTheTrueWidthInPoints)
{
    Drawing d;
    d.twoMillimetres->setLineWidth(0.5);
    d.section->setScaleFactor(100);
    d.setZoom(3);
    // 0.5 mm times 72 / 25.4 is 1.4173 points. The scale of 100, the zoom of 3 and both ratios are
    // set to show that none of them enters.
    for (float ratio : {1.0f, 0.25f})
        EXPECT_EQ(d.in(&d.pdf).strokeWidthOnShape(*d.shape, ratio), 1.41732283464566);
}

TEST(StrokeWidth, HairlinesKeepTheirThicknessOnScreen)
{
    Drawing d;
    const Context screen(true);
    const auto thin = std::make_shared<KRVLineWidthItem>();
    thin->setLineWidth(0.1);
    const auto other = RectShape::make({}, d.layer);
    other->setSectionItem(d.section);
    other->setLineWidthItem(thin);

    // The stored widths are 2 mm and 0.1 mm, yet both shapes get the same hairline.
    const double width = d.in(&d.graphic).strokeWidthOnShape(*d.shape, 1);
    EXPECT_EQ(width, antialiasedHairline);
    EXPECT_EQ(d.in(&d.graphic).strokeWidthOnShape(*other, 1), width);
    d.setZoom(2);
    EXPECT_EQ(d.in(&d.graphic).strokeWidthOnShape(*d.shape, 1), width / 2);
    d.section->setScaleFactor(100);
    // The scale multiplies while zoom and ratio divide, which cancels the view's own
    // transformation: 100 * 0.4 / 2 / 0.5 = 40.
    EXPECT_EQ(d.in(&d.graphic).strokeWidthOnShape(*d.shape, 0.5f), 100 * width / 2 / 0.5);
}

TEST(StrokeWidth, HairlineIsThinnerWithoutAntialiasing)
{
    Drawing d;
    const Context aliased(true, false);
    EXPECT_EQ(d.in(&d.graphic).strokeWidthOnShape(*d.shape, 1), aliasedHairline);
}

TEST(StrokeWidth, TrueWidthsInTheLayoutSheetAndWithTheSwitch)
{
    Drawing d;
    const Context screen(true);
    d.section->setScaleFactor(50);
    d.twoMillimetres->setLineWidth(0.1);
    // The width item holds a float, hence 0.1f. At scale 50 and ratio 2 the true width is 50 * 0.1
    // / 2 = 2.5. The layout sheet uses it without the switch; the section's own view needs the
    // switch, set below.
    const double trueWidth = 50 * double(0.1f) / 2;
    EXPECT_EQ(d.in(&d.layout).strokeWidthOnShape(*d.shape, 2), trueWidth);
    d.window.setIsActualLineWidth(true);
    EXPECT_EQ(d.in(&d.graphic).strokeWidthOnShape(*d.shape, 2), trueWidth);

    // A shape being edited stays a hairline even then.
    d.shape->setShapeCondition(KRVShapeConditionEditing);
    EXPECT_EQ(d.in(&d.graphic).strokeWidthOnShape(*d.shape, 2), 50 * antialiasedHairline / 2);
}

TEST(StrokeWidth, WithoutAWindowTheStoredWidthAtTheSectionScale)
{
    Drawing d;
    d.general->setDrawWindowController(nullptr);
    d.section->setScaleFactor(100);
    // Without a window even the PDF view gets no conversion to points: 2 * 100 / 4 = 50, the same
    // as on any other view.
    EXPECT_EQ(d.in(&d.pdf).strokeWidthOnShape(*d.shape, 4), 2 * 100 / 4.0);
    KRVStrokePath hatch;
    hatch.setLineWidthItem(d.twoMillimetres);
    EXPECT_EQ(d.in(&d.graphic).strokeWidthOnPath(hatch, *d.shape, 4), 2 * 100 / 4.0);
}

TEST(StrokeWidth, SearchPreviewZoomsOnItsOwn)
{
    Drawing d;
    const Context screen(true);
    d.setZoom(8);
    const TestView preview(Kind::PredicateEdit, d.section, 2);
    // The preview's own zoom of 2 divides the hairline, giving 0.2. The window's zoom of 8 is set
    // only to show that it has no part in it.
    EXPECT_EQ(d.in(&preview).strokeWidthOnShape(*d.shape, 1), antialiasedHairline / 2);
}

TEST(StrokeWidth, HatchLinesUseTheirOwnWidthAndHaveNoEditingCase)
{
    Drawing d;
    KRVStrokePath hatch;
    const auto half = std::make_shared<KRVLineWidthItem>();
    half->setLineWidth(0.5);
    hatch.setLineWidthItem(half);
    d.shape->setShapeCondition(KRVShapeConditionEditing);
    d.window.setIsActualLineWidth(true);
    // The shape is being edited, which would make its own outline a hairline. The hatch line still
    // gets its true 0.5 with the switch on, as the shape's condition is not asked for it.
    EXPECT_EQ(d.in(&d.graphic).strokeWidthOnPath(hatch, *d.shape, 1), 0.5);
    EXPECT_EQ(d.in(&d.pdf).strokeWidthOnPath(hatch, *d.shape, 1), 1.41732283464566);
}

// One case of stroke colour: the window's colour mode, the output and background, the shape's own
// colour and what should be drawn. An empty optional means no stroke at all. Modes 0 to 3 take the
// shape's own colour, the layer's, the line width's, and black and white.
struct ColorRow {
    const char* name;
    unsigned long mode;
    bool toScreen;
    pf::Color background;
    bool lineColorChange;
    std::optional<pf::Color> own;
    std::optional<pf::Color> expected;
};

TEST(StrokeColor, ModesOfTheWindow)
{
    const pf::Color black = pf::Color::blackColor(), white = pf::Color::whiteColor();
    const pf::Color red = pf::Color::redColor(), layerColor(0.5, 0.25, 1);
    // Inversion has several separate conditions. An own colour equal to the background is inverted
    // only on screen and with the default on, whereas a layer colour equal to it needs no default.
    // Own white on a light sheet becomes black in any case, and a printer counts as white paper
    // whatever the background. A grey of 0.3 counts as dark and 0.5 as light.
    const ColorRow rows[] = {
        {"own colour", 0, true, white, true, red, red},
        {"own black on black, inverted on screen", 0, true, black, true, black, white},
        {"own black on black, printed", 0, false, black, true, black, black},
        {"own black on black, default off", 0, true, black, false, black, black},
        {"own colour none", 0, true, white, true, std::nullopt, std::nullopt},
        {"own white on a white sheet, drawn black", 0, true, white, false, white, black},
        {"own white on a light sheet, drawn black", 0, true, pf::Color::fromWhite(0.5), false,
         white, black},
        {"own white on a dark sheet", 0, true, pf::Color::fromWhite(0.3), false, white, white},
        {"own white printed, black on the paper", 0, false, black, false, white, black},
        {"own light grey is no white", 0, true, white, false, pf::Color::fromWhite(0.9),
         pf::Color::fromWhite(0.9)},
        {"layer colour", 1, true, white, false, red, layerColor},
        {"layer colour on its own background, inverted without a default", 1, true, layerColor,
         false, red, layerColor.oppositeColor()},
        {"layer colour on its own background, printed", 1, false, layerColor, false, red,
         layerColor},
        {"line width colour", 2, true, white, false, red, pf::Color::greenColor()},
        {"black and white on a dark background", 3, true, pf::Color::fromWhite(0.3), false, red,
         white},
        {"black and white printed", 3, false, pf::Color::fromWhite(0.3), false, red, black},
        {"black and white on a light background", 3, true, pf::Color::fromWhite(0.5), false, red,
         black},
        {"black and white without a colour", 3, true, black, false, std::nullopt, std::nullopt},
        {"unknown mode", 9, true, white, false, red, black},
    };
    for (const ColorRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new document for each row keeps a mode or colour from reaching the next one. The
        // defaults and the context come later in the block, so they also end first.
        Drawing d;
        d.layer->setLayerColor(layerColor);
        d.shape->setStrokeColor(row.own);
        d.window.setCurrentStrokeColorIndex(row.mode);
        const DrawingDefaults defaults(row.background, row.lineColorChange, false);
        const Context context(row.toScreen);
        EXPECT_EQ(d.in(&d.graphic).strokeColorOnShape(*d.shape), row.expected);
    }
}

TEST(StrokeColor, FallbacksWithoutWindowLayerOrLineWidth)
{
    Drawing d;
    d.shape->setStrokeColor(pf::Color::redColor());
    d.general->setDrawWindowController(nullptr);
    // Without a window there is no mode to follow, and the stored colour is used.
    EXPECT_EQ(d.in(&d.graphic).strokeColorOnShape(*d.shape), pf::Color::redColor());
    d.general->setDrawWindowController(&d.window);

    d.window.setCurrentStrokeColorIndex(KRVDrawWindowController::LineWidthStrokeColor);
    d.shape->setLineWidthItem(nullptr);
    // A shape without a line width item takes the colour of the item with code 1, set in Drawing's
    // constructor. In layer mode there is no such substitute: a shape without a layer gets no
    // colour.
    EXPECT_EQ(d.in(&d.graphic).strokeColorOnShape(*d.shape), pf::Color(0.1, 0.2, 0.3));
    d.window.setCurrentStrokeColorIndex(KRVDrawWindowController::LayerStrokeColor);
    d.shape->setLayerItem(nullptr);
    EXPECT_EQ(d.in(&d.graphic).strokeColorOnShape(*d.shape), std::nullopt);
}

TEST(StrokeColor, LayoutSheetIsWhiteWhateverTheBackground)
{
    Drawing d;
    const DrawingDefaults defaults(pf::Color::blackColor(), true, false);
    const Context screen(true);
    d.shape->setStrokeColor(pf::Color::whiteColor());
    // White would vanish on the white layout sheet and becomes black. In the section's view the
    // sheet is black, so white differs from the background and stays, although the inversion
    // default is on.
    EXPECT_EQ(d.in(&d.layout).strokeColorOnShape(*d.shape), pf::Color::blackColor());
    EXPECT_EQ(d.in(&d.graphic).strokeColorOnShape(*d.shape), pf::Color::whiteColor());
}

TEST(StrokeColor, ShapesBeingWorkedOnAreHighlightedInEveryMode)
{
    // The highlight colour is read from the palette because it depends on the desktop's theme.
    const pf::Color focus =
        pf::Color::fromQColor(QGuiApplication::palette().color(QPalette::Highlight));
    for (unsigned long mode : {0ul, 1ul, 2ul, 3ul}) {
        SCOPED_TRACE(mode);
        Drawing d;
        d.window.setCurrentStrokeColorIndex(mode);
        d.shape->setShapeCondition(KRVShapeConditionResizing);
        {
            const DrawingDefaults dark(pf::Color::fromWhite(0.2), false, false);
            EXPECT_EQ(d.in(&d.graphic).strokeColorOnShape(*d.shape), pf::Color::lightGrayColor());
        }
        EXPECT_EQ(d.in(&d.graphic).strokeColorOnShape(*d.shape), focus);
    }
}

TEST(StrokeColor, HatchLines)
{
    Drawing d;
    KRVStrokePath hatch;
    hatch.setStrokeColor(pf::Color::blackColor());
    hatch.setLineWidthItem(d.twoMillimetres);
    d.shape->setStrokeColor(pf::Color::redColor());
    const DrawingDefaults defaults(pf::Color::blackColor(), true, false);
    const Context screen(true);

    // Only a section sheet has the dark background: the line is inverted there alone.
    EXPECT_EQ(d.in(&d.graphic).strokeColorOnPath(hatch, *d.shape), pf::Color::whiteColor());
    EXPECT_EQ(d.in(&d.layout).strokeColorOnPath(hatch, *d.shape), pf::Color::blackColor());
    const TestView preview(Kind::PredicateEdit, d.section, 1);
    EXPECT_EQ(d.in(&preview).strokeColorOnPath(hatch, *d.shape), pf::Color::whiteColor());

    d.window.setCurrentStrokeColorIndex(KRVDrawWindowController::LineWidthStrokeColor);
    EXPECT_EQ(d.in(&d.graphic).strokeColorOnPath(hatch, *d.shape), pf::Color::greenColor());
    // In black and white a hatch line without a colour is still drawn, here white on black. A
    // shape's outline without a colour stays undrawn in this mode.
    d.window.setCurrentStrokeColorIndex(KRVDrawWindowController::BlackAndWhiteStrokeColor);
    hatch.setStrokeColor(std::nullopt);
    EXPECT_EQ(d.in(&d.graphic).strokeColorOnPath(hatch, *d.shape), pf::Color::whiteColor());
}

// Without a window every stored attribute is drawn as it is, and a hatch's lines are the
// shape's lines: they took their own colour instead.
TEST(StrokeColor, HatchLinesWithoutAWindowTakeTheShapesColour)
{
    Drawing d;
    KRVStrokePath hatch;
    hatch.setStrokeColor(pf::Color::blueColor());
    d.shape->setStrokeColor(pf::Color::redColor());
    d.general->setDrawWindowController(nullptr);
    EXPECT_EQ(d.in(&d.graphic).strokeColorOnPath(hatch, *d.shape), pf::Color::redColor());
    // With no colour on the shape the result is none; the hatch's own blue does not step in.
    d.shape->setStrokeColor(std::nullopt);
    EXPECT_EQ(d.in(&d.graphic).strokeColorOnPath(hatch, *d.shape), std::nullopt);
}

// As ColorRow, but own is the colour of the hatch line, and ownWidthItem tells whether the line
// has a line width item. Without one the colour of code 1 is expected.
struct HatchColorRow {
    const char* name;
    unsigned long mode;
    bool toScreen;
    pf::Color background;
    std::optional<pf::Color> own;
    bool ownWidthItem;
    std::optional<pf::Color> expected;
};

TEST(StrokeColor, HatchLinesInTheModesOfTheWindow)
{
    const pf::Color black = pf::Color::blackColor(), white = pf::Color::whiteColor();
    const pf::Color layerColor(0.5, 0.25, 1);
    const HatchColorRow rows[] = {
        {"own colour", 0, true, white, pf::Color::redColor(), true, pf::Color::redColor()},
        {"own colour none", 0, true, white, std::nullopt, true, std::nullopt},
        {"the shape's layer colour", 1, true, white, black, true, layerColor},
        {"layer colour on the sheet's background, inverted", 1, true, layerColor, black, true,
         layerColor.oppositeColor()},
        {"layer colour on the sheet's background, printed", 1, false, layerColor, black, true,
         layerColor},
        {"the lines' own line width colour", 2, true, white, black, true, pf::Color::greenColor()},
        {"line width of code 1 for lines without one", 2, true, white, black, false,
         pf::Color(0.1, 0.2, 0.3)},
        {"black and white printed", 3, false, black, std::nullopt, true, black},
    };
    for (const HatchColorRow& row : rows) {
        SCOPED_TRACE(row.name);
        Drawing d;
        d.layer->setLayerColor(layerColor);
        KRVStrokePath hatch;
        hatch.setStrokeColor(row.own);
        if (row.ownWidthItem)
            hatch.setLineWidthItem(d.twoMillimetres);
        // The shape's own attributes and condition are not the lines'.
        d.shape->setStrokeColor(pf::Color::blueColor());
        // Each of these would show if it were used: blue in own-colour mode, the code 1 colour in
        // line width mode, and a highlight in every mode because of the editing condition. Only
        // the layer is taken from the shape.
        d.shape->setLineWidthItem(nullptr);
        d.shape->setShapeCondition(KRVShapeConditionEditing);
        d.window.setCurrentStrokeColorIndex(row.mode);
        // Both inversion defaults are off, so the inverted layer colour does not depend on them.
        const DrawingDefaults defaults(row.background, false, false);
        const Context context(row.toScreen);
        EXPECT_EQ(d.in(&d.graphic).strokeColorOnPath(hatch, *d.shape), row.expected);
    }
}

TEST(StrokeWidth, HatchLinesAreHairlinesOnScreen)
{
    Drawing d;
    const Context screen(true, false);
    KRVStrokePath hatch;
    hatch.setLineWidthItem(d.twoMillimetres);
    d.section->setScaleFactor(10);
    d.setZoom(4);
    // The stored 2 mm does not count. The aliased hairline is scaled like a shape's: 10 * 0.3 / 4
    // = 0.75.
    EXPECT_EQ(d.in(&d.graphic).strokeWidthOnPath(hatch, *d.shape, 1), 10 * aliasedHairline / 4);
}

TEST(FillColor, InvertedOnlyOnScreenOnBlackAndNeverAGradient)
{
    Drawing d;
    const DrawingDefaults defaults(pf::Color::blackColor(), false, true);
    d.shape->setFillColor(pf::Color::redColor());
    {
        const Context screen(true);
        // Red becomes its opposite, cyan, as the view's sheet is black. The layout sheet is white,
        // so red stays red there.
        EXPECT_EQ(d.in(&d.graphic).fillColorOnShape(*d.shape), KRVFill(pf::Color::cyanColor()));
        EXPECT_EQ(d.in(&d.layout).fillColorOnShape(*d.shape), KRVFill(pf::Color::redColor()));
        const auto gradient = KRVGradient::make();
        d.shape->setFillColor(gradient);
        // A gradient comes back as the same object, and an empty fill stays empty instead of
        // turning into an inverted colour.
        EXPECT_EQ(d.in(&d.graphic).fillColorOnShape(*d.shape), KRVFill(gradient));
        d.shape->setFillColor(KRVFill());
        EXPECT_TRUE(KRVFillIsNil(d.in(&d.graphic).fillColorOnShape(*d.shape)));
    }
    // The block above left the shape without a fill. Its screen context has ended too, so the
    // printer context is the current one below.
    d.shape->setFillColor(pf::Color::redColor());
    {
        const Context printer(false);
        EXPECT_EQ(d.in(&d.graphic).fillColorOnShape(*d.shape), KRVFill(pf::Color::redColor()));
    }

    const Context screen(true);
    d.general->setDrawWindowController(nullptr);
    EXPECT_EQ(d.in(&d.graphic).fillColorOnShape(*d.shape), KRVFill(pf::Color::redColor()))
        << "without a window";
    d.general->setDrawWindowController(&d.window);
    // This registers over the defaults from the start of the test, which are still alive; the
    // inversion switch is off from here on.
    const DrawingDefaults off(pf::Color::blackColor(), false, false);
    EXPECT_EQ(d.in(&d.graphic).fillColorOnShape(*d.shape), KRVFill(pf::Color::redColor()))
        << "with the default off";
}

TEST(Layers, DecideWhatIsDrawnEditedAndSnapped)
{
    Drawing d;
    EXPECT_TRUE(d.in(&d.graphic).canDrawShape(*d.shape));
    EXPECT_TRUE(d.in(&d.graphic).canEditShape(*d.shape));
    EXPECT_TRUE(d.in(&d.graphic).canSnapShape(*d.shape));

    // Drawing needs both the layer and the shape visible, so each is switched off in turn while
    // the other is on.
    d.layer->setIsVisible(false);
    EXPECT_FALSE(d.in(&d.graphic).canDrawShape(*d.shape));
    d.layer->setIsVisible(true);
    d.shape->setVisible(false);
    EXPECT_FALSE(d.in(&d.graphic).canDrawShape(*d.shape));
    d.shape->setVisible(true);
    d.layer->setIsEditable(false);
    d.layer->setIsSnap(false);
    // These questions need no view. Locking a layer and turning its snapping off leave its shapes
    // drawn, which the third check shows.
    EXPECT_FALSE(d.in(nullptr).canEditShape(*d.shape));
    EXPECT_FALSE(d.in(nullptr).canSnapShape(*d.shape));
    EXPECT_TRUE(d.in(nullptr).canDrawShape(*d.shape));

    // A shape without a layer is not drawn, even though it is visible itself.
    d.shape->setLayerItem(nullptr);
    EXPECT_FALSE(d.in(&d.graphic).canDrawShape(*d.shape));
}

TEST(Dash, ScaledToTheSectionOfTheViewOrInPoints)
{
    Drawing d;
    const auto dash = std::make_shared<KRVDashItem>(); // 30 on, 10 off, phase 10
    d.shape->setDashItem(dash);
    d.section->setScaleFactor(100);
    // Millimetres in a point, 25.4 / 72. On the section's view, lengths in points become
    // millimetres times the scale: 30 * 35.2778 is about 1058.3 and 10 gives about 352.8.
    const double k = 0.35277777777778;
    std::vector<double> lengths;
    double phase = 0;

    pf::BezierPath path;
    d.in(&d.graphic).setDash(path, *d.shape);
    path.getLineDash(lengths, phase);
    // Two lengths are expected because the item has two segments, not the ten it stores. The scale
    // and k are multiplied first, since the comparison is exact and another order could round
    // differently.
    EXPECT_EQ(lengths, (std::vector<double>{30 * (100 * k), 10 * (100 * k)}));
    EXPECT_EQ(phase, 10 * (100 * k));
    // The same path is used again, so the scaled pattern from the section's view has to be
    // replaced, not added to.
    d.in(&d.pdf).setDash(path, *d.shape);
    path.getLineDash(lengths, phase);
    EXPECT_EQ(lengths, (std::vector<double>{30, 10}));

    // The section's own rule: points in PDF output, else its scale.
    pf::BezierPath line;
    d.section->setAttributesToLinePath(line, *d.shape, d.in(&d.pdf), 1);
    line.getLineDash(lengths, phase);
    EXPECT_EQ(lengths, (std::vector<double>{30, 10}));
    // In PDF output the width is converted to points as well: 2 mm are about 5.669 points,
    // whatever the section's scale.
    EXPECT_EQ(line.lineWidth(), 2 * 2.83464566929132);
    // The stored numbers stand for path styles: cap 1 is round and join 2 is bevel.
    d.shape->setLineCapStyle(1);
    d.shape->setLineJoinStyle(2);
    d.section->setAttributesToLinePath(line, *d.shape, d.in(&d.graphic), 1);
    line.getLineDash(lengths, phase);
    EXPECT_EQ(lengths[0], 30 * (100 * k));
    EXPECT_EQ(line.lineCapStyle(), pf::BezierPath::LineCapStyle::Round);
    EXPECT_EQ(line.lineJoinStyle(), pf::BezierPath::LineJoinStyle::Bevel);
}

TEST(StringRect, FrameWidthAndJudgeValue)
{
    Drawing d;
    const Context screen(true);
    d.section->setScaleFactor(100);
    d.setZoom(2);
    // Both start at -1, a value the calculation cannot give here, so that an untouched result can
    // be recognised further down.
    double width = -1, judge = -1;
    d.in(&d.graphic).stringRectWidth(width, judge, *d.shape, 0.5f);
    // The judge value goes the opposite way to the width: zoom / scale * ratio = 2 / 100 * 0.5 =
    // 0.01, while the width is 100 * 0.2 / 2 / 0.5 = 20.
    EXPECT_EQ(judge, 2 / 100.0 * 0.5);
    EXPECT_EQ(width, 100 * 0.2 / 2 / 0.5);
    d.in(&d.layout).stringRectWidth(width, judge, *d.shape, 1);
    // On the layout sheet the window's zoom of 2 does not enter, so the width is 20 at ratio 1.
    EXPECT_EQ(width, 100 * 0.2);
    {
        // This context covers the outer one until the block ends. Without antialiasing the frame
        // is drawn at 0.3 of its width, 6 instead of 20.
        const Context aliased(true, false);
        d.in(&d.layout).stringRectWidth(width, judge, *d.shape, 1);
        EXPECT_EQ(width, 100 * 0.2 * 0.3);
    }

    // A shape of another section judges at both scales.
    const auto other = KRVSectionItem::make();
    other->setScaleFactor(10);
    d.shape->setSectionItem(other);
    d.in(&d.layout).stringRectWidth(width, judge, *d.shape, 1);
    // The scale of the shape's section and that of the view's section are multiplied: 10 * 100 *
    // 0.2 = 200.
    EXPECT_EQ(width, 1000 * 0.2);

    // Nothing is written for a view that shows no section.
    width = judge = -1;
    d.in(&d.pdf).stringRectWidth(width, judge, *d.shape, 1);
    EXPECT_EQ(width, -1);
    // Nor without a window.
    d.general->setDrawWindowController(nullptr);
    d.in(&d.graphic).stringRectWidth(width, judge, *d.shape, 1);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(judge, -1);
}

TEST(SectionForwarding, SectionOutsideADocumentDrawsNothing)
{
    const auto section = KRVSectionItem::make();
    const auto shape = RectShape::make({});
    shape->setSectionItem(section);
    // The section belongs to no document, so its general manager is null and the options are made
    // from null. The answers are then a width of 0, no stroke colour and no fill.
    const auto options = KRVDrawingOptions::make(section->generalManager().get(), nullptr);
    EXPECT_EQ(section->strokeWidthOnShape(*shape, options, 1), 0);
    EXPECT_EQ(section->strokeColorOnShape(*shape, options), std::nullopt);
    EXPECT_TRUE(KRVFillIsNil(section->fillColorOnShape(*shape, options)));

    Drawing d;
    d.shape->setStrokeColor(pf::Color::redColor());
    d.general->setDrawWindowController(nullptr);
    // Inside a document the section passes the question on to the options. Without a window these
    // give the stored values: red, and 2 at the section's initial scale.
    EXPECT_EQ(d.section->strokeColorOnShape(*d.shape, d.in(&d.graphic)), pf::Color::redColor());
    EXPECT_EQ(d.section->strokeWidthOnShape(*d.shape, d.in(&d.graphic), 1), 2);
}

} // namespace

TEST(EditHandles, ColoursStandOutFromTheBackground)
{
    // These two greys lie on either side of the limit between dark and light, which decides
    // whether the frame is white or black.
    const pf::Color dark(0.3, 0.3, 0.3, 1.0);
    const pf::Color light(0.5, 0.5, 0.5, 1.0);
    struct Row {
        const char* name;
        pf::Color background;
        Kind view;
        bool creating;
        pf::Color stroke, fill;
    };
    // A handle is normally filled with the background, so that only its frame stands out. While
    // the shape is being created the fill takes the frame's colour. The layout row is being
    // created as well, yet its fill stays white: the sheet's rule goes first.
    const Row rows[] = {
        {"dark background: white frames on it", dark, Kind::Graphic, false, pf::Color::whiteColor(),
         dark},
        {"light background: black frames on it", light, Kind::Graphic, false,
         pf::Color::blackColor(), light},
        {"being created: filled with the frame colour", dark, Kind::Graphic, true,
         pf::Color::whiteColor(), pf::Color::whiteColor()},
        {"layout sheet: black on white whatever the background", dark, Kind::Layout, true,
         pf::Color::blackColor(), pf::Color::whiteColor()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Drawing d;
        const DrawingDefaults defaults(row.background, false, false);
        if (row.creating)
            d.shape->setShapeCondition(KRVShapeConditionCreating);
        const KRVEditHandleStyle style = d.section->editHandleStyle(
            row.view == Kind::Layout ? &d.layout : &d.graphic, d.shape.get());
        EXPECT_EQ(style.strokeColor, row.stroke);
        EXPECT_EQ(style.fillColor, row.fill);
    }
}
