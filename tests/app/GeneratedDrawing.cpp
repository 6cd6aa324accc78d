#include "GeneratedDrawing.h"

#include "DocumentFileSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDiameterDimensionStyle.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLeaderShape.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVSingleArrowStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "app/KRVDocument.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/TextStorage.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPicture.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShadowValue.h"
#include "shapes/KRVSpline.h"
#include "view/KRVDrawWindowController.h"

#include <QImage>

#include <array>
#include <functional>
#include <random>
#include <vector>

namespace roundtrip {

namespace {

using ShapePointer = std::shared_ptr<KRVShape>;

// The seed's numbers. The draws are taken from the engine's raw output, which the standard
// fixes, so that a seed makes the same drawing with every library; no call takes two draws as
// its arguments, whose order the language leaves open.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_engine(seed) {}

    // 0 to n − 1.
    int below(int n) { return n <= 1 ? 0 : int(m_engine() % std::uint32_t(n)); }
    bool coin() { return below(2) == 1; }
    // A multiple of 1/16 from low to high: every stored form holds it exactly.
    double grid(double low, double high)
    {
        const int steps = int((high - low) * 16);
        return low + below(steps + 1) / 16.0;
    }
    // Within a small sheet's paper: the pictures of the drawing (the preview a file keeps, the
    // clipboard's) stay small.
    KRVPoint point(double reach = 25) { return {grid(-reach, reach), grid(-reach, reach), 0}; }
    KRVPoint near(KRVPoint p, double reach = 10)
    {
        return {p.x + grid(-reach, reach), p.y + grid(-reach, reach), 0};
    }
    // A colour of quarters, which the colour text form holds exactly; never black, the colour
    // of a new shape's stroke.
    pf::Color colour(bool translucent = false)
    {
        const auto channel = [this] { return below(5) / 4.0; };
        const double r = channel(), g = channel(), b = 0.25 + below(4) / 4.0;
        return pf::Color(r, g, b, translucent ? 0.25 + below(3) / 4.0 : 1.0);
    }
    template <class T> const T& pick(const std::vector<T>& list)
    {
        return list[below(int(list.size()))];
    }

private:
    std::mt19937 m_engine;
};

struct Drawing {
    std::shared_ptr<KRVDocument> document;
    std::shared_ptr<KRVGeneralManager> general;
    Dice dice;
    std::vector<std::shared_ptr<KRVLayerItem>> layers;
    std::shared_ptr<KRVPartItem> partItem;

    // One of the first items of the list but the very first, which new shapes take: the
    // thinner widths and the plainer dashes, which the drawing's pictures stroke quickly.
    template <class Item>
    std::shared_ptr<Item> itemOf(const std::vector<std::shared_ptr<Item>>& items)
    {
        const int choices = std::min(int(items.size()) - 1, 4);
        return choices > 0 ? items[std::size_t(1 + dice.below(choices))] : nullptr;
    }

    std::shared_ptr<KRVGradient> gradient()
    {
        auto made = KRVGradient::make();
        made->setStops({{dice.colour(), dice.below(8) / 16.0, 0.25 + dice.below(8) / 16.0},
                        {dice.colour(true), 0.5 + dice.below(9) / 16.0, 0.5}});
        made->setGradientType(dice.coin() ? KRVGradient::Linear : KRVGradient::Radial);
        made->setLinerAngle(dice.grid(-180, 180));
        made->setGradientAlpha(0.5 + dice.below(8) / 16.0);
        made->setRPosition({dice.grid(-1, 1), dice.grid(-1, 1)});
        return made;
    }

    // The attributes every shape keeps, away from a new shape's.
    void dress(KRVShape& shape)
    {
        shape.setStrokeColor(dice.colour(dice.below(4) == 0));
        if (dice.below(3) == 0)
            shape.setFillColor(KRVFill(gradient()));
        else
            shape.setFillColor(KRVFill(dice.colour(dice.coin())));
        shape.setLineWidthItem(itemOf(general->lineWidthManager()->items()));
        shape.setDashItem(itemOf(general->dashManager()->items()));
        if (shape.drawsHatch() || dice.coin())
            shape.setHatchItem(dice.pick(general->hatchManager()->items()));
        shape.setLineCapStyle(1 + dice.below(2));
        shape.setLineJoinStyle(1 + dice.below(2));
        // Shadows on a third of the shapes: every picture of the drawing (the preview a file
        // keeps, the clipboard's) blurs each one.
        if (shape.canHasShadow() && dice.below(3) == 0) {
            shape.setHasShadow(true);
            const std::shared_ptr<KRVShadowValue> shadow = shape.shadowValue();
            shadow->setShadowSize({dice.grid(-4, 4), dice.grid(-4, 4)});
            shadow->setShadowBlurRadius(dice.grid(0.5, 2));
            shadow->setShadowColor(dice.colour(true));
            shadow->setShadowType(1);
        }
        shape.setDrawsLineWidth(dice.coin());
        shape.setDrawsDashLine(dice.coin());
        shape.setDrawsHatch(dice.coin());
        shape.setIgnoreSnap(dice.coin());
    }

    // Each outline of a polygon or spline strokes in its own colour, width and dash.
    void dressOutline(KRVOutline& outline)
    {
        outline.setStrokeColor(dice.colour());
        outline.setLineWidthItem(itemOf(general->lineWidthManager()->items()));
        outline.setDashItem(itemOf(general->dashManager()->items()));
        outline.setCanDrawStroke(dice.below(4) != 0);
    }

    std::shared_ptr<KRVVertexes> vertexes(KRVPoint around, int count, bool closed)
    {
        auto line = std::make_shared<KRVVertexes>();
        for (int i = 0; i < count; ++i)
            line->vertexes().push_back(dice.near(around));
        line->setIsPathClosed(closed);
        return line;
    }

    std::shared_ptr<KRVCurves> curves(KRVPoint around, int count, bool closed)
    {
        auto curve = std::make_shared<KRVCurves>();
        for (int i = 0; i < count; ++i) {
            const KRVPoint p = dice.near(around);
            auto anchor = KRVAnchor::anchorWithPoint(p);
            anchor->setControl1Point(dice.near(p, 8));
            anchor->setControl2Point(dice.near(p, 8));
            curve->appendAnchor(anchor);
        }
        curve->setIsPathClosed(closed);
        curve->setIsSmoothEnd(closed && dice.coin());
        return curve;
    }

    template <class Style> void dressStyle(KRVDimension& dimension)
    {
        if (!dimension.dimensionStyle()) {
            auto style = std::make_shared<Style>();
            dimension.setDimensionStyle(style);
        }
        if (const auto style = dimension.styleAs<KRVDimensionStyle>()) {
            style->setSpace1(float(dice.grid(0.5, 4)));
            style->setSpace2(float(dice.grid(0.5, 4)));
            style->setCorner1(float(dice.grid(0.5, 4)));
            style->setExtra1(float(dice.grid(0.5, 4)));
            style->setExtra2(float(dice.grid(0.5, 4)));
            style->setArrow1Scale(float(dice.grid(0.5, 2)));
            style->setArrow2Scale(float(dice.grid(0.5, 2)));
            style->setArrow1StyleCode(1 + dice.below(5));
            style->setArrow2StyleCode(1 + dice.below(5));
            style->setIsSupportLine1(dice.coin());
            style->setIsSupportLine2(dice.coin());
            style->setArrow1Position(dice.below(3));
            style->setArrow2Position(dice.below(3));
            style->setPositiveNumberFormat(dice.coin() ? QStringLiteral("#,##0.0")
                                                       : QStringLiteral("0.00"));
        }
        if (const auto style = dimension.styleAs<KRVSingleArrowStyle>()) {
            style->setArrow1Scale(float(dice.grid(0.5, 2)));
            style->setArrow1StyleCode(1 + dice.below(5));
            style->setArrow1Position(dice.below(2));
        }
    }

    // The text of a dimension, leader or balloon off its line, in a font of its own.
    void dressText(KRVShapeWithString& text, KRVPoint near)
    {
        text.setFontName(dice.coin() ? QStringLiteral("Helvetica") : QStringLiteral("Osaka"));
        text.setFontSize(dice.grid(4, 20));
        text.setStringAngle(dice.grid(-90, 90));
        text.setKerning(float(dice.grid(0, 2)));
        if (auto* dimension = dynamic_cast<KRVDimension*>(&text)) {
            if (!dynamic_cast<KRVLeaderShape*>(dimension) && dice.coin()) {
                dimension->setNumberString(QStringLiteral("%1 typ.").arg(1 + dice.below(99)));
                dimension->setIsNumberString(true);
            }
            dimension->setIsFollowingLine(false);
            dimension->setNumOrigin(dice.near(near, 20));
            dimension->setStrSpaceWidth(dice.grid(0.5, 3));
            dimension->setStrSpaceHeight(dice.grid(0.5, 3));
        }
    }

    // A dimension, note or balloon of the kind, with a style of its own and its text off its
    // line, placed by the function.
    template <class Kind, class Style>
    ShapePointer annotation(KRVPoint at, const std::function<void(Kind&)>& place)
    {
        auto shape = std::make_shared<Kind>();
        general->setCurrentAttribute(*shape);
        dressStyle<Style>(*shape);
        place(*shape);
        dressText(*shape, at);
        return shape;
    }

    using Maker = std::function<ShapePointer(KRVPoint)>;

    std::vector<std::pair<const char*, Maker>> makers()
    {
        return {
            {"line",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVPolygon>();
                 shape->setOutLine(vertexes(at, 2, false));
                 return shape;
             }},
            {"polyline",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVPolygon>();
                 shape->setOutLine(vertexes(at, 3 + dice.below(3), false));
                 return shape;
             }},
            {"polygon with inner lines",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVPolygon>();
                 shape->setOutLine(vertexes(at, 4 + dice.below(3), true));
                 for (int i = 0, n = 1 + dice.below(2); i < n; ++i) {
                     const int count = 3 + dice.below(2);
                     auto hole = vertexes(at, count, dice.coin());
                     dressOutline(*hole);
                     shape->addInsideLine(hole);
                 }
                 return shape;
             }},
            {"spline with inner curves",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVSpline>();
                 const int count = 3 + dice.below(3);
                 shape->setOutCurve(curves(at, count, dice.coin()));
                 for (int i = 0, n = 1 + dice.below(2); i < n; ++i) {
                     auto hole = curves(at, 3, true);
                     dressOutline(*hole);
                     shape->addInsideCurve(hole);
                 }
                 return shape;
             }},
            {"rounded rectangle",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVRectangle>();
                 shape->setRectangle({at, {dice.grid(5, 60), dice.grid(5, 60)}});
                 shape->setRotationAngle(dice.grid(-45, 45));
                 shape->setRadiusOfX(dice.grid(0.5, 4));
                 shape->setRadiusOfY(dice.grid(0.5, 4));
                 return shape;
             }},
            {"circle",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVCircle>();
                 const double side = dice.grid(4, 50);
                 shape->setRectangle({at, {side, side}});
                 return shape;
             }},
            {"ellipse",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVCircle>();
                 shape->setRectangle({at, {dice.grid(4, 50), dice.grid(4, 50)}});
                 shape->setRotationAngle(dice.grid(-60, 60));
                 return shape;
             }},
            {"arc",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVArc>();
                 const double r = dice.grid(3, 40);
                 shape->setCenterOPoint(at);
                 shape->setStartOPoint({at.x + r, at.y, 0});
                 shape->setEndOPoint({at.x, at.y + r, 0});
                 shape->setClockwise(dice.coin());
                 return shape;
             }},
            {"ellipse arc",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVEllipseArc>();
                 shape->setRectangle({at, {dice.grid(4, 50), dice.grid(4, 50)}});
                 shape->setRotationAngle(dice.grid(-60, 60));
                 shape->setStartAngle(dice.grid(0, 170));
                 shape->setEndAngle(dice.grid(190, 350));
                 shape->setClockwise(dice.coin());
                 return shape;
             }},
            {"picture",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVImage>();
                 const int width = 3 + dice.below(3);
                 QImage raster(width, 2 + dice.below(3), QImage::Format_RGB32);
                 raster.fill(dice.colour().toQColor());
                 raster.setPixelColor(0, 0, dice.colour().toQColor());
                 QString error;
                 shape->setImage(KRVPicture::pictureWithImage(raster, error));
                 shape->setRectangle({at, {dice.grid(5, 40), dice.grid(5, 40)}});
                 shape->setRotationAngle(dice.grid(-45, 45));
                 shape->setFlippedHorizontally(dice.coin());
                 shape->setFlippedVertically(true);
                 shape->setFraction(float(0.25 + dice.below(12) / 16.0));
                 return shape;
             }},
            {"point marker",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVMarker>();
                 shape->setCenterOPoint(at);
                 shape->setMarkerCode(2 + dice.below(4));
                 shape->setRotatedAngle(float(dice.grid(-90, 90)));
                 shape->setMarkerScale(float(dice.grid(0.5, 3)));
                 return shape;
             }},
            {"one-line text",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVLetter>();
                 shape->setLine(dice.coin() ? QStringLiteral("Ab 12") : QStringLiteral("図面 x"));
                 shape->setOrigin(at);
                 shape->setFontName(dice.coin() ? QStringLiteral("Helvetica")
                                                : QStringLiteral("Osaka"));
                 shape->setFontSize(dice.grid(4, 24));
                 shape->setStringAngle(dice.grid(-90, 90));
                 shape->setStringSlant(dice.grid(-0.5, 0.5));
                 shape->setKerning(float(dice.grid(0, 2)));
                 shape->setExpansion(float(dice.grid(-0.5, 0.5)));
                 shape->setStringPlacement(2 + dice.below(8));
                 shape->setStringInterval(dice.grid(0, 20));
                 if (dice.coin())
                     shape->setStringDirect(KRVShapeWithString::verticalDirect);
                 return shape;
             }},
            {"text area",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVText>();
                 shape->setRectangle({at, {dice.grid(20, 60), dice.grid(10, 40)}});
                 pf::TextAttributes attributes;
                 attributes.fontName = QStringLiteral("Osaka");
                 attributes.fontSize = dice.grid(6, 18);
                 attributes.foregroundColor = dice.colour();
                 pf::TextStorage text(QStringLiteral("flange\nØ60 THRU"), attributes);
                 pf::TextAttributes second = attributes;
                 second.fontName = QStringLiteral("Helvetica");
                 second.fontSize = dice.grid(6, 18);
                 second.foregroundColor = dice.colour();
                 second.kern = dice.grid(0, 1);
                 second.obliqueness = dice.grid(0, 0.25);
                 text.setAttributes(second, 7, 3);
                 shape->setContents(text);
                 shape->setInsetWidth(dice.grid(0.5, 3));
                 shape->setInsetHeight(dice.grid(0.5, 3));
                 shape->setRadiusOfX(dice.grid(0.5, 4));
                 if (dice.coin())
                     shape->setOrientation(KRVText::verticalOrientation);
                 return shape;
             }},
            {"straight dimension",
             [this](KRVPoint at) {
                 return annotation<KRVStraightDimension, KRVStraightDimensionStyle>(
                     at, [&](KRVStraightDimension& shape) {
                         shape.setAngle(dice.grid(-90, 90));
                         shape.setDistance(dice.grid(5, 80));
                         shape.setPoint0(at);
                         shape.setPoint1(dice.near(at));
                         shape.setPoint2(dice.near(at, 15));
                         shape.setSquare(dice.grid(60, 120));
                     });
             }},
            {"angle dimension",
             [this](KRVPoint at) {
                 return annotation<KRVAngleDimension, KRVAngleDimensionStyle>(
                     at, [&](KRVAngleDimension& shape) {
                         shape.setCenterOPoint(at);
                         shape.setRadius(dice.grid(5, 40));
                         shape.setStartAngle(dice.grid(0, 90));
                         shape.setAngle(dice.grid(10, 120));
                     });
             }},
            {"radius dimension",
             [this](KRVPoint at) {
                 return annotation<KRVRadiusDimension, KRVRadiusDimensionStyle>(
                     at, [&](KRVRadiusDimension& shape) {
                         shape.setCenterOPoint(at);
                         shape.setRadius(dice.grid(5, 40));
                         shape.setAngle(dice.grid(0, 350));
                     });
             }},
            {"diameter dimension",
             [this](KRVPoint at) {
                 return annotation<KRVDiameterDimension, KRVDiameterDimensionStyle>(
                     at, [&](KRVDiameterDimension& shape) {
                         shape.setCenterOPoint(at);
                         shape.setDiameter(dice.grid(5, 60));
                         shape.setAngle(dice.grid(0, 350));
                     });
             }},
            {"leader note",
             [this](KRVPoint at) {
                 return annotation<KRVLeaderNote, KRVLeaderNoteStyle>(
                     at, [&](KRVLeaderNote& shape) {
                         shape.vertexes()->vertexes() = {at, dice.near(at, 20), dice.near(at, 30)};
                         shape.setNumberString(QStringLiteral("C0.5"));
                     });
             }},
            {"balloon",
             [this](KRVPoint at) {
                 return annotation<KRVBalloon, KRVBalloonStyle>(at, [&](KRVBalloon& shape) {
                     shape.vertexes()->vertexes() = {at, dice.near(at, 20)};
                     shape.setRadius(dice.grid(3, 10));
                     shape.setNumberString(QString::number(1 + dice.below(20)));
                 });
             }},
            {"part",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVPart>();
                 shape->setPartItem(partItem);
                 shape->setPosition_x(at.x);
                 shape->setPosition_y(at.y);
                 shape->setAngle(dice.grid(-90, 90));
                 shape->setRatio_x(float(dice.grid(0.5, 2)));
                 shape->setRatio_y(float(dice.grid(0.5, 2)));
                 return shape;
             }},
        };
    }

    // A shape of the kind, dressed, in the section and on the layer, its bounds made.
    ShapePointer make(const Maker& maker, const std::shared_ptr<KRVSectionItem>& section,
                      const std::shared_ptr<KRVLayerItem>& layer)
    {
        ShapePointer shape = maker(dice.point());
        shape->setSectionItem(section);
        dress(*shape);
        shape->setLayerItem(layer);
        // The setters leave the measures they change to whoever changes them, as a tool does.
        if (auto* text = dynamic_cast<KRVShapeWithString*>(shape.get())) {
            text->clearCacheStringSize();
            text->clearCacheStringRect();
        }
        shape->clearCacheValue();
        shape->makeRealBounds();
        return shape;
    }

    // A group of a few shapes and a group of its own, with a name and modes.
    ShapePointer group(const std::shared_ptr<KRVSectionItem>& section, int depth)
    {
        auto made = std::make_shared<KRVGroup>();
        made->setSectionItem(section);
        const auto kinds = makers();
        for (int i = 0, n = 2 + dice.below(2); i < n; ++i) {
            const Maker& kind = dice.pick(kinds).second;
            ShapePointer member = make(kind, section, dice.pick(layers));
            // A member keeps the name of the layer it was on, which Ungroup takes it back to.
            made->addChild(member);
        }
        if (depth < 1)
            made->addChild(group(section, depth + 1));
        made->setGroupName(QStringLiteral("group %1").arg(dice.below(100)));
        // Mask mode seldom: every picture of the drawing renders the masked members apart.
        made->setDrawModeValue(dice.below(8) == 0
                                   ? KRVGroupDrawModeMask
                                   : std::array{KRVGroupDrawModeNormal, KRVGroupDrawModeClip,
                                                KRVGroupDrawModeBlend}[dice.below(3)]);
        made->setBlendModeValue(dice.below(16));
        made->setIsClipValue(dice.coin());
        made->makeRealBounds();
        return made;
    }
};

} // namespace

std::shared_ptr<KRVDocument> generatedDrawing(std::uint32_t seed)
{
    Drawing drawing{openedDocument(), nullptr, Dice(seed), {}, nullptr};
    drawing.general = drawing.document->generalManager();
    KRVGeneralManager& general = *drawing.general;
    const pf::UndoRegistrationPause pause(drawing.document->undoManager());

    const std::shared_ptr<KRVLayerManager> layerManager = general.layerManager();
    for (const char* name : {"cut", "dims", "notes"})
        layerManager->addLayerItem(KRVLayerItem::makeWithName(name, layerManager));
    drawing.layers = layerManager->items();

    const std::shared_ptr<KRVSectionManager> sectionManager = general.sectionManager();
    std::vector<std::shared_ptr<KRVSectionItem>> sheets{
        sectionManager->sectionItemFromName(QStringLiteral("section1"))};
    for (int i = 2, n = 2 + drawing.dice.below(2); i <= n; ++i) {
        const auto sheet = KRVSectionItem::makeWithSectionManager(sectionManager);
        sheet->setSectionName(QStringLiteral("section%1").arg(i));
        sheet->setOriginPoint(sheets.front()->originPoint());
        sheet->setScaleFactor(i == 2 ? 50 : 2);
        sectionManager->addSectionItemWithTab(sheet);
        sheets.push_back(sheet);
    }

    // A part item of a line and a polyline for the placed parts: shapes whose bounds lie on the
    // grid, so that the item's shapes, which start at the origin, do too.
    {
        const auto kinds = drawing.makers();
        std::vector<ShapePointer> shapes;
        for (std::size_t i = 0; i < 2; ++i)
            shapes.push_back(drawing.make(kinds[i].second, sheets.front(), drawing.layers.front()));
        drawing.partItem = KRVPartItem::makeWithCopiesOfShapes(QStringLiteral("bolt"),
                                                               general.partItemManager(), shapes);
        general.partItemManager()->addPartItem(drawing.partItem);
    }

    const auto kinds = drawing.makers();
    for (const auto& [name, maker] : kinds) {
        const std::shared_ptr<KRVSectionItem> sheet = drawing.dice.pick(sheets);
        sheet->addShapes({drawing.make(maker, sheet, drawing.dice.pick(drawing.layers))});
    }
    {
        const std::shared_ptr<KRVSectionItem> sheet = drawing.dice.pick(sheets);
        auto made = drawing.group(sheet, 0);
        made->setLayerItem(drawing.dice.pick(drawing.layers));
        sheet->addShapes({made});
    }
    // A few more of any kind, so that layers hold several shapes in an order of their own.
    for (int i = 0, n = drawing.dice.below(4); i < n; ++i) {
        const std::shared_ptr<KRVSectionItem> sheet = drawing.dice.pick(sheets);
        const auto& kind = drawing.dice.pick(kinds).second;
        sheet->addShapes({drawing.make(kind, sheet, drawing.dice.pick(drawing.layers))});
    }
    drawing.document->undoManager()->removeAllActions();
    drawing.document->drawWindowController()->setCurrentTabViewItem(sheets.front()->tabViewItem());
    return drawing.document;
}

} // namespace roundtrip
