#include "SectionFixtures.h"

#include "curves/KRVStrokePath.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "platform/UserDefaults.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGradient.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVDrawingView.h"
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
// back to their registered values afterwards.
class DrawingDefaults {
public:
    DrawingDefaults(const pf::Color& background, bool lineColorChange, bool oppositeFillColor)
    {
        pf::UserDefaults::standardUserDefaults().registerDefaults(
            {{"backGroundColor", QVariant::fromValue(background)},
             {"lineColorChange", lineColorChange},
             {"oppositeFillColor", oppositeFillColor}});
    }
    ~DrawingDefaults()
    {
        pf::UserDefaults::standardUserDefaults().registerDefaults(
            {{"backGroundColor", QVariant::fromValue(pf::Color::whiteColor())},
             {"lineColorChange", false},
             {"oppositeFillColor", false}});
    }
};

// Drawing into an image, as the screen or as a printer sees it.
class Context {
public:
    explicit Context(bool toScreen, bool antialias = true)
        : m_image(8, 8, QImage::Format_ARGB32_Premultiplied), m_painter(&m_image),
          m_scope(m_painter, toScreen)
    {
        m_scope.context().setShouldAntialias(antialias);
    }

private:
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
        twoMillimetres->setLineWidthCode(5);
        twoMillimetres->setReferColor(pf::Color::greenColor());
        widths->addLineWidthItem(twoMillimetres);

        general->setDrawWindowController(&window);
        window.setCurrentTabViewItem(section->tabViewItem());
        shape->setSectionItem(section);
        shape->setLineWidthItem(twoMillimetres);
    }
    ~Drawing() { general->setDrawWindowController(nullptr); }

    void setZoom(double zoom)
    {
        section->tabViewItem()->setZoomFactor(zoom / section->tabViewItem()->zoomFactor());
    }
};

const double antialiasedHairline = 0.4000000059604645;
const double aliasedHairline = 0.30000001192092896;

TEST(StrokeWidth, PdfOutputHasTheTrueWidthInPoints)
{
    Drawing d;
    d.twoMillimetres->setLineWidth(0.5);
    d.section->setScaleFactor(100);
    d.setZoom(3);
    for (float ratio : {1.0f, 0.25f})
        EXPECT_EQ(d.general->strokeWidthOnShape(*d.shape, &d.pdf, ratio), 1.41732283464566);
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

    const double width = d.general->strokeWidthOnShape(*d.shape, &d.graphic, 1);
    EXPECT_EQ(width, antialiasedHairline);
    EXPECT_EQ(d.general->strokeWidthOnShape(*other, &d.graphic, 1), width);
    d.setZoom(2);
    EXPECT_EQ(d.general->strokeWidthOnShape(*d.shape, &d.graphic, 1), width / 2);
    d.section->setScaleFactor(100);
    EXPECT_EQ(d.general->strokeWidthOnShape(*d.shape, &d.graphic, 0.5f), 100 * width / 2 / 0.5);
}

TEST(StrokeWidth, HairlineIsThinnerWithoutAntialiasing)
{
    Drawing d;
    const Context aliased(true, false);
    EXPECT_EQ(d.general->strokeWidthOnShape(*d.shape, &d.graphic, 1), aliasedHairline);
}

TEST(StrokeWidth, TrueWidthsInTheLayoutSheetAndWithTheSwitch)
{
    Drawing d;
    const Context screen(true);
    d.section->setScaleFactor(50);
    d.twoMillimetres->setLineWidth(0.1);
    const double trueWidth = 50 * double(0.1f) / 2;
    EXPECT_EQ(d.general->strokeWidthOnShape(*d.shape, &d.layout, 2), trueWidth);
    d.window.setIsActualLineWidth(true);
    EXPECT_EQ(d.general->strokeWidthOnShape(*d.shape, &d.graphic, 2), trueWidth);

    // A shape being edited stays a hairline even then.
    d.shape->setShapeCondition(KRVShapeConditionEditing);
    EXPECT_EQ(d.general->strokeWidthOnShape(*d.shape, &d.graphic, 2), 50 * antialiasedHairline / 2);
}

TEST(StrokeWidth, WithoutAWindowTheStoredWidthAtTheSectionScale)
{
    Drawing d;
    d.general->setDrawWindowController(nullptr);
    d.section->setScaleFactor(100);
    EXPECT_EQ(d.general->strokeWidthOnShape(*d.shape, &d.pdf, 4), 2 * 100 / 4.0);
    KRVStrokePath hatch;
    hatch.setLineWidthItem(d.twoMillimetres);
    EXPECT_EQ(d.general->strokeWidthOnPath(hatch, *d.shape, &d.graphic, 4), 2 * 100 / 4.0);
}

TEST(StrokeWidth, SearchPreviewZoomsOnItsOwn)
{
    Drawing d;
    const Context screen(true);
    d.setZoom(8);
    const TestView preview(Kind::PredicateEdit, d.section, 2);
    EXPECT_EQ(d.general->strokeWidthOnShape(*d.shape, &preview, 1), antialiasedHairline / 2);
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
    EXPECT_EQ(d.general->strokeWidthOnPath(hatch, *d.shape, &d.graphic, 1), 0.5);
    EXPECT_EQ(d.general->strokeWidthOnPath(hatch, *d.shape, &d.pdf, 1), 1.41732283464566);
}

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
    const ColorRow rows[] = {
        {"own colour", 0, true, white, true, red, red},
        {"own black on black, inverted on screen", 0, true, black, true, black, white},
        {"own black on black, printed", 0, false, black, true, black, black},
        {"own black on black, default off", 0, true, black, false, black, black},
        {"own colour none", 0, true, white, true, std::nullopt, std::nullopt},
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
        Drawing d;
        d.layer->setLayerColor(layerColor);
        d.shape->setStrokeColor(row.own);
        d.window.setCurrentStrokeColorIndex(row.mode);
        const DrawingDefaults defaults(row.background, row.lineColorChange, false);
        const Context context(row.toScreen);
        EXPECT_EQ(d.general->strokeColorOnShape(*d.shape, &d.graphic), row.expected);
    }
}

TEST(StrokeColor, FallbacksWithoutWindowLayerOrLineWidth)
{
    Drawing d;
    d.shape->setStrokeColor(pf::Color::redColor());
    d.general->setDrawWindowController(nullptr);
    EXPECT_EQ(d.general->strokeColorOnShape(*d.shape, &d.graphic), pf::Color::redColor());
    d.general->setDrawWindowController(&d.window);

    d.window.setCurrentStrokeColorIndex(KRVDrawWindowController::LineWidthStrokeColor);
    d.shape->setLineWidthItem(nullptr);
    EXPECT_EQ(d.general->strokeColorOnShape(*d.shape, &d.graphic), pf::Color(0.1, 0.2, 0.3));
    d.window.setCurrentStrokeColorIndex(KRVDrawWindowController::LayerStrokeColor);
    d.shape->setLayerItem(nullptr);
    EXPECT_EQ(d.general->strokeColorOnShape(*d.shape, &d.graphic), std::nullopt);
}

TEST(StrokeColor, LayoutSheetIsWhiteWhateverTheBackground)
{
    Drawing d;
    const DrawingDefaults defaults(pf::Color::blackColor(), true, false);
    const Context screen(true);
    d.shape->setStrokeColor(pf::Color::whiteColor());
    EXPECT_EQ(d.general->strokeColorOnShape(*d.shape, &d.layout), pf::Color::blackColor());
    EXPECT_EQ(d.general->strokeColorOnShape(*d.shape, &d.graphic), pf::Color::whiteColor());
}

TEST(StrokeColor, ShapesBeingWorkedOnAreHighlightedInEveryMode)
{
    const pf::Color focus =
        pf::Color::fromQColor(QGuiApplication::palette().color(QPalette::Highlight));
    for (unsigned long mode : {0ul, 1ul, 2ul, 3ul}) {
        SCOPED_TRACE(mode);
        Drawing d;
        d.window.setCurrentStrokeColorIndex(mode);
        d.shape->setShapeCondition(KRVShapeConditionResizing);
        {
            const DrawingDefaults dark(pf::Color::fromWhite(0.2), false, false);
            EXPECT_EQ(d.general->strokeColorOnShape(*d.shape, &d.graphic),
                      pf::Color::lightGrayColor());
        }
        EXPECT_EQ(d.general->strokeColorOnShape(*d.shape, &d.graphic), focus);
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
    EXPECT_EQ(d.general->strokeColorOnPath(hatch, *d.shape, &d.graphic), pf::Color::whiteColor());
    EXPECT_EQ(d.general->strokeColorOnPath(hatch, *d.shape, &d.layout), pf::Color::blackColor());
    const TestView preview(Kind::PredicateEdit, d.section, 1);
    EXPECT_EQ(d.general->strokeColorOnPath(hatch, *d.shape, &preview), pf::Color::whiteColor());

    d.window.setCurrentStrokeColorIndex(KRVDrawWindowController::LineWidthStrokeColor);
    EXPECT_EQ(d.general->strokeColorOnPath(hatch, *d.shape, &d.graphic), pf::Color::greenColor());
    d.window.setCurrentStrokeColorIndex(KRVDrawWindowController::BlackAndWhiteStrokeColor);
    hatch.setStrokeColor(std::nullopt);
    EXPECT_EQ(d.general->strokeColorOnPath(hatch, *d.shape, &d.graphic), pf::Color::whiteColor());

    // Without a window the lines keep their own colour.
    hatch.setStrokeColor(pf::Color::blueColor());
    d.general->setDrawWindowController(nullptr);
    EXPECT_EQ(d.general->strokeColorOnPath(hatch, *d.shape, &d.graphic), pf::Color::blueColor());
}

TEST(FillColor, InvertedOnlyOnScreenOnBlackAndNeverAGradient)
{
    Drawing d;
    const DrawingDefaults defaults(pf::Color::blackColor(), false, true);
    d.shape->setFillColor(pf::Color::redColor());
    {
        const Context screen(true);
        EXPECT_EQ(d.general->fillColorOnShape(*d.shape, &d.graphic),
                  KRVFill(pf::Color::cyanColor()));
        EXPECT_EQ(d.general->fillColorOnShape(*d.shape, &d.layout), KRVFill(pf::Color::redColor()));
        const auto gradient = std::make_shared<KRVGradient>();
        d.shape->setFillColor(gradient);
        EXPECT_EQ(d.general->fillColorOnShape(*d.shape, &d.graphic), KRVFill(gradient));
        d.shape->setFillColor(KRVFill());
        EXPECT_TRUE(KRVFillIsNil(d.general->fillColorOnShape(*d.shape, &d.graphic)));
    }
    d.shape->setFillColor(pf::Color::redColor());
    const Context printer(false);
    EXPECT_EQ(d.general->fillColorOnShape(*d.shape, &d.graphic), KRVFill(pf::Color::redColor()));
}

TEST(Layers, DecideWhatIsDrawnEditedAndSnapped)
{
    Drawing d;
    KRVGeneralManager& g = *d.general;
    EXPECT_TRUE(g.canDrawShape(*d.shape, &d.graphic));
    EXPECT_TRUE(g.canEditShape(*d.shape, &d.graphic));
    EXPECT_TRUE(g.canSnapShape(*d.shape, &d.graphic));

    d.layer->setIsVisible(false);
    EXPECT_FALSE(g.canDrawShape(*d.shape, &d.graphic));
    d.layer->setIsVisible(true);
    d.shape->setVisible(false);
    EXPECT_FALSE(g.canDrawShape(*d.shape, &d.graphic));
    d.shape->setVisible(true);
    d.layer->setIsEditable(false);
    d.layer->setIsSnap(false);
    EXPECT_FALSE(g.canEditShape(*d.shape, nullptr));
    EXPECT_FALSE(g.canSnapShape(*d.shape, nullptr));
    EXPECT_TRUE(g.canDrawShape(*d.shape, nullptr));

    d.shape->setLayerItem(nullptr);
    EXPECT_FALSE(g.canDrawShape(*d.shape, &d.graphic));
}

TEST(Dash, ScaledToTheSectionOfTheViewOrInPoints)
{
    Drawing d;
    const auto dash = std::make_shared<KRVDashItem>(); // 30 on, 10 off, phase 10
    d.shape->setDashItem(dash);
    d.section->setScaleFactor(100);
    const double k = 0.35277777777778;
    std::vector<double> lengths;
    double phase = 0;

    pf::BezierPath path;
    d.general->setDash(path, *d.shape, &d.graphic);
    path.getLineDash(lengths, phase);
    EXPECT_EQ(lengths, (std::vector<double>{30 * (100 * k), 10 * (100 * k)}));
    EXPECT_EQ(phase, 10 * (100 * k));
    d.general->setDash(path, *d.shape, &d.pdf);
    path.getLineDash(lengths, phase);
    EXPECT_EQ(lengths, (std::vector<double>{30, 10}));

    // The section's own rule: points in PDF output, else its scale.
    pf::BezierPath line;
    d.section->setAttributesToLinePath(line, *d.shape, &d.pdf, 1);
    line.getLineDash(lengths, phase);
    EXPECT_EQ(lengths, (std::vector<double>{30, 10}));
    EXPECT_EQ(line.lineWidth(), 2 * 2.83464566929132);
    d.shape->setLineCapStyle(1);
    d.shape->setLineJoinStyle(2);
    d.section->setAttributesToLinePath(line, *d.shape, &d.graphic, 1);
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
    double width = -1, judge = -1;
    d.general->stringRectWidth(width, judge, &d.graphic, *d.shape, 0.5f);
    EXPECT_EQ(judge, 2 / 100.0 * 0.5);
    EXPECT_EQ(width, 100 * 0.2 / 2 / 0.5);
    d.general->stringRectWidth(width, judge, &d.layout, *d.shape, 1);
    EXPECT_EQ(width, 100 * 0.2);

    // A shape of another section judges at both scales.
    const auto other = KRVSectionItem::make();
    other->setScaleFactor(10);
    d.shape->setSectionItem(other);
    d.general->stringRectWidth(width, judge, &d.layout, *d.shape, 1);
    EXPECT_EQ(width, 1000 * 0.2);

    // Nothing is written for a view that shows no section.
    width = judge = -1;
    d.general->stringRectWidth(width, judge, &d.pdf, *d.shape, 1);
    EXPECT_EQ(width, -1);
}

TEST(SectionForwarding, SectionOutsideADocumentDrawsNothing)
{
    const auto section = KRVSectionItem::make();
    const auto shape = RectShape::make({});
    shape->setSectionItem(section);
    EXPECT_EQ(section->strokeWidthOnShape(*shape, nullptr, 1), 0);
    EXPECT_EQ(section->strokeColorOnShape(*shape, nullptr), std::nullopt);
    EXPECT_TRUE(KRVFillIsNil(section->fillColorOnShape(*shape, nullptr)));

    Drawing d;
    d.shape->setStrokeColor(pf::Color::redColor());
    d.general->setDrawWindowController(nullptr);
    EXPECT_EQ(d.section->strokeColorOnShape(*d.shape, &d.graphic), pf::Color::redColor());
    EXPECT_EQ(d.section->strokeWidthOnShape(*d.shape, &d.graphic, 1), 2);
}

} // namespace
