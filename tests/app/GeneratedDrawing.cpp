/*
 * Builds a filled drawing document from a 32-bit seed, with random resources, layers, sheets,
 * shapes and document values. One dice object feeds all the choices, so they form a single
 * sequence, and a draw added, removed or moved shifts whatever is drawn after it. The entry
 * function at the end opens a document, then adds resources, layers, sheets and a part item in
 * that order, because each stage picks from what earlier ones left. Shapes come from a table of
 * named maker functions; a common step then gives them a sheet, attributes, a layer and bounds
 * before they are added. At the end the undo history is emptied and the document is marked
 * unchanged.
 */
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

#include <QDateTime>
#include <QImage>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string_view>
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
    // Takes one draw and keeps only its lowest bit, since 2 divides the raw number evenly: odd
    // gives true.
    bool coin() { return below(2) == 1; }
    // A value from low to high as a user gives it: half of them typed by hand, with up to
    // three decimals (17.884), the others with every digit a double holds
    // (-1.081179402825569), as a script or a calculation gives them.
    double real(double low, double high)
    {
        // Two 32-bit outputs make 64 bits. The top 53, as many as a double's significand holds,
        // are divided by 2^53 below, giving a fraction from 0 up to but not including 1 that is
        // then stretched over low to high.
        const std::uint64_t bits = (std::uint64_t(m_engine()) << 32) | m_engine();
        const double value = low + double(bits >> 11) / double(1ull << 53) * (high - low);
        if (coin())
            return value;
        // The scale is 1, 10, 100 or 1000, for zero to three decimals: 17.8836 at scale 1000
        // becomes 17.884.
        const double scale = std::pow(10.0, below(4));
        // Rounding can step outside the range, so the result is clamped. With low 0.05 and high
        // 1.5, a value of 0.3 at scale 1 rounds to 0 and comes back as 0.05; without the clamp a
        // line width could end up zero.
        return std::clamp(std::round(value * scale) / scale, low, high);
    }
    // Within a small sheet's paper: the pictures of the drawing (the preview a file keeps, the
    // clipboard's) stay small.
    KRVPoint point(double reach = 25) { return {real(-reach, reach), real(-reach, reach), 0}; }
    KRVPoint near(KRVPoint p, double reach = 10)
    {
        // The offset is drawn for each axis by itself, so the point lies in a square and not a
        // circle around p: with reach 10 it can be about 14 away along the diagonal. The z of p is
        // dropped and 0 put in its place.
        return {p.x + real(-reach, reach), p.y + real(-reach, reach), 0};
    }
    // A colour as the colour panel and scripts give it, sixteen bits a channel; never black,
    // the colour of a new shape's stroke.
    pf::Color colour(bool translucent = false)
    {
        // low / 65535 to (high − 1) / 65535.
        const auto channel = [this](int low, int high) { return (low + below(high - low)) / 65535.0; };
        // Declarators are evaluated from left to right, which fixes the order of the three draws;
        // as arguments of the constructor their order would be open. Blue starts at 16384, about a
        // quarter of full strength, and this is what keeps black out.
        const double r = channel(0, 65536), g = channel(0, 65536), b = channel(16384, 65536);
        // A translucent alpha runs from about 0.25 to just under 1, since the upper bound 65535 is
        // itself excluded. An opaque colour takes no draw for its alpha.
        return pf::Color(r, g, b, translucent ? channel(16384, 65535) : 1.0);
    }
    template <class T> const T& pick(const std::vector<T>& list)
    {
        // The list must not be empty: below(0) gives 0, and element 0 would then be read past the
        // end. The result is a reference into the list, so a temporary list has to outlive the use
        // of it.
        return list[below(int(list.size()))];
    }

private:
    // The only state of the class. Each draw advances it, so a copy of the dice would repeat the
    // same numbers from that point on.
    std::mt19937 m_engine;
};

using Maker = std::function<ShapePointer(KRVPoint)>;

// What the stages of one drawing share. It is initialised as an aggregate, so the order of the
// members must match the braces in generatedDrawing. The functions that makers() returns hold a
// pointer to this object, which must therefore stay in place and alive while they are used.
struct Drawing {
    std::shared_ptr<KRVDocument> document;
    // Null until generatedDrawing takes it from the document; the methods that reach for line
    // widths, dashes or hatches need it set.
    std::shared_ptr<KRVGeneralManager> general;
    Dice dice;
    // Empty until the layers have been made. group() picks from it, and pick() needs at least one
    // entry.
    std::vector<std::shared_ptr<KRVLayerItem>> layers;
    // Null until the part item has been built. The "part" maker reads it when it is called, not
    // when the table is made, so the table can exist earlier.
    std::shared_ptr<KRVPartItem> partItem;

    // One of the first items of the list but the very first, which new shapes take (the
    // thinner widths and the plainer dashes, which the drawing's pictures stroke quickly), or
    // now and then the last, the user's own.
    template <class Item>
    std::shared_ptr<Item> itemOf(const std::vector<std::shared_ptr<Item>>& items)
    {
        // With no item or just one, choices is 0 or less and the result is null, with no draw
        // taken. With 3 items it is 2, and index 1 or 2 is chosen; with 12 it is 4, and the last
        // item comes up one time in four, otherwise one of indexes 1 to 4. The test for more than
        // 5 items keeps the last one apart from those four.
        const int choices = std::min(int(items.size()) - 1, 4);
        if (choices > 0 && int(items.size()) > 5 && dice.below(4) == 0)
            return items.back();
        return choices > 0 ? items[std::size_t(1 + dice.below(choices))] : nullptr;
    }

    // A line width and a dash of the user's own, after the predefined ones, as their panels
    // add them.
    void userResources()
    {
        const std::shared_ptr<KRVLineWidthManager> widths = general->lineWidthManager();
        auto width = std::make_shared<KRVLineWidthItem>();
        width->setManager(widths);
        width->setLineWidth(dice.real(0.05, 1.5));
        width->setReferColor(dice.colour());
        widths->addLineWidthItem(width);
        // Called once the new item is in the list, so that it takes part when the codes are set
        // from the positions.
        widths->setCodesFromPositions();

        const std::shared_ptr<KRVDashManager> dashes = general->dashManager();
        auto dash = std::make_shared<KRVDashItem>();
        dash->setManager(dashes);
        dash->setDashItemName(QStringLiteral("user dash"));
        // Two or four, so the number of lengths is even. setSegment() below is given this same
        // count and has to agree with the list.
        const int segments = 2 + 2 * dice.below(2);
        QVariantList lengths;
        for (int i = 0; i < segments; ++i)
            lengths.append(dice.real(0.5, 8));
        dash->setDashValue(lengths);
        dash->setSegment(segments);
        dash->setPhase(dice.real(0, 10));
        dashes->addDashItem(dash);
        dashes->setCodesFromPositions();
    }

    // A layer's own colour, width, dash and switches.
    void dressLayer(KRVLayerItem& layer)
    {
        layer.setLayerColor(dice.colour());
        layer.setLineWidthItem(itemOf(general->lineWidthManager()->items()));
        layer.setDashItem(itemOf(general->dashManager()->items()));
        layer.setIsSnap(dice.coin());
        // Editable and visible are each true three times in four, so a drawing usually has some
        // layers of both sorts, and a shape may well land on a hidden or locked one.
        layer.setIsEditable(dice.below(4) != 0);
        layer.setIsVisible(dice.below(4) != 0);
    }

    // The document values as scripts and the Document Values sheet set them.
    void documentValues()
    {
        KRVDocument& values = *document;
        const QString texts[] = {QStringLiteral("Tanaka 田中"), QStringLiteral("cabinet, side"),
                                 QStringLiteral("KC 12/3"), QStringLiteral("図面")};
        // A text can turn up under several keys, as each key draws for itself. The number is
        // appended without a space: "KC 12/3" and 57 give "KC 12/357". Commas, slashes and
        // characters outside ASCII therefore get into the values.
        for (const char* key :
             {"scriptingOrganization", "scriptingAuthor", "scriptingProjectName",
              "scriptingContractTitle", "scriptingDrawingName", "scriptingContractType",
              "scriptingContractReciever", "scriptingContractOrder", "scriptingDrawingType",
              "scriptingKeyword1", "scriptingKeyword3"})
            values.setValueForKey(texts[dice.below(4)] + QString::number(dice.below(100)),
                                  QString::fromLatin1(key));
        // The second number is the highest value, not a count from zero: adding 1 to the draw
        // gives 1 to high. Stopping the day at 28 makes it one that each month has.
        const std::pair<const char*, int> numbers[] = {
            {"scriptingDrawingNumber", 1000},  {"scriptingDrawingTotalNumber", 1000},
            {"scriptingDrawingScale", 500},    {"scriptingDrawingYear", 2100},
            {"scriptingDrawingMonth", 12},     {"scriptingDrawingDay", 28}};
        for (const auto& [key, high] : numbers)
            values.setValueForKey(qint64(1 + dice.below(high)), QString::fromLatin1(key));
        // Whole seconds in UTC, so neither fractions of a second nor the machine's time zone
        // changes the value. The offset stays below 2^28 seconds, about eight and a half years.
        for (const char* key : {"scriptingDate1", "scriptingDate4"})
            values.setValueForKey(QDateTime::fromSecsSinceEpoch(1600000000 + dice.below(1 << 28),
                                                                QTimeZone::utc()),
                                  QString::fromLatin1(key));
    }

    // The kinds a part item is made of: all but pictures and parts.
    static std::vector<std::pair<const char*, Maker>>
    partKinds(const std::vector<std::pair<const char*, Maker>>& kinds)
    {
        // The labels are compared as string_view because == on two char pointers would compare
        // addresses and not letters. They must match the labels in makers(), so renaming "part" or
        // "picture" there means changing it here too. Parts have to be left out for another reason
        // as well: while the part item is being built, partItem is still null.
        std::vector<std::pair<const char*, Maker>> chosen;
        for (const auto& kind : kinds)
            if (std::string_view(kind.first) != "part" && std::string_view(kind.first) != "picture")
                chosen.push_back(kind);
        return chosen;
    }

    std::shared_ptr<KRVGradient> gradient()
    {
        auto made = KRVGradient::make();
        // The first stop lies at 0 to 0.5 and the second at 0.5 to 1, so they can meet but not
        // change places. Braced lists are evaluated from left to right, which fixes the order of
        // these draws. The second colour is the translucent one.
        made->setStops({{dice.colour(), dice.real(0, 0.5), dice.real(0.25, 0.75)},
                        {dice.colour(true), dice.real(0.5, 1), 0.5}});
        made->setGradientType(dice.coin() ? KRVGradient::Linear : KRVGradient::Radial);
        made->setLinerAngle(dice.real(-180, 180));
        made->setGradientAlpha(dice.real(0.5, 1));
        made->setRPosition({dice.real(-1, 1), dice.real(-1, 1)});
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
        // A shape that already draws its hatch gets an item without a coin being tossed, so the
        // number of draws depends on the shape's state here. The hatch list must have at least one
        // item.
        if (shape.drawsHatch() || dice.coin())
            shape.setHatchItem(dice.pick(general->hatchManager()->items()));
        // Cap and join are each 1 or 2, leaving out 0.
        shape.setLineCapStyle(1 + dice.below(2));
        shape.setLineJoinStyle(1 + dice.below(2));
        // Shadows on a third of the shapes: every picture of the drawing (the preview a file
        // keeps, the clipboard's) blurs each one.
        if (shape.canHasShadow() && dice.below(3) == 0) {
            shape.setHasShadow(true);
            // The shadow is changed in place through the pointer the shape hands out, after the
            // shape has been told it has one.
            const std::shared_ptr<KRVShadowValue> shadow = shape.shadowValue();
            shadow->setShadowSize({dice.real(-4, 4), dice.real(-4, 4)});
            shadow->setShadowBlurRadius(dice.real(0.5, 2));
            shadow->setShadowColor(dice.colour(true));
            shadow->setShadowType(1);
        }
        // These switches are tossed independently of the items chosen above, so a shape may carry
        // a dash or a hatch item with its drawing switched off.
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

    // Returns an open or closed line of count points, each within 10 of the centre on both axes.
    // The points are in no order around the centre, so a closed line may well cross itself.
    std::shared_ptr<KRVVertexes> vertexes(KRVPoint around, int count, bool closed)
    {
        auto line = std::make_shared<KRVVertexes>();
        for (int i = 0; i < count; ++i)
            line->vertexes().push_back(dice.near(around));
        line->setIsPathClosed(closed);
        return line;
    }

    // Like vertexes(), but with anchors. Both control points are drawn separately, within 8 of
    // their anchor on each axis, so they are not generally in line with it and the curve can have
    // a corner there.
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
        // An open curve gets false without a draw; only a closed one tosses for a smooth end.
        curve->setIsSmoothEnd(closed && dice.coin());
        return curve;
    }

    // Gives the dimension a Style only if it has none yet, then changes the values of whichever
    // style it holds. The style is asked for as each of two base types, and the values set follow
    // from the one that answers; a style that is neither keeps its values and takes no draws.
    template <class Style> void dressStyle(KRVDimension& dimension)
    {
        if (!dimension.dimensionStyle()) {
            auto style = std::make_shared<Style>();
            dimension.setDimensionStyle(style);
        }
        if (const auto style = dimension.styleAs<KRVDimensionStyle>()) {
            style->setSpace1(float(dice.real(0.5, 4)));
            style->setSpace2(float(dice.real(0.5, 4)));
            style->setCorner1(float(dice.real(0.5, 4)));
            style->setExtra1(float(dice.real(0.5, 4)));
            style->setExtra2(float(dice.real(0.5, 4)));
            style->setArrow1Scale(float(dice.real(0.5, 2)));
            style->setArrow2Scale(float(dice.real(0.5, 2)));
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
            style->setArrow1Scale(float(dice.real(0.5, 2)));
            style->setArrow1StyleCode(1 + dice.below(5));
            // Here the position is 0 or 1, while the style with two arrows above takes 0 to 2.
            style->setArrow1Position(dice.below(2));
        }
    }

    // The text of a dimension, leader or balloon off its line, in a font of its own.
    void dressText(KRVShapeWithString& text, KRVPoint near)
    {
        text.setFontName(dice.coin() ? QStringLiteral("Helvetica") : QStringLiteral("Osaka"));
        text.setFontSize(dice.real(4, 20));
        text.setStringAngle(dice.real(-90, 90));
        text.setKerning(float(dice.real(0, 2)));
        if (auto* dimension = dynamic_cast<KRVDimension*>(&text)) {
            // A KRVLeaderShape is passed over, and takes no coin, so a string given to it by its
            // place function stays. Other dimensions get a text such as "8 typ." half the time,
            // along with the switch that goes with it.
            if (!dynamic_cast<KRVLeaderShape*>(dimension) && dice.coin()) {
                dimension->setNumberString(QStringLiteral("%1 typ.").arg(1 + dice.below(99)));
                dimension->setIsNumberString(true);
            }
            dimension->setIsFollowingLine(false);
            // A text switched off now and then: the sheet shows the dimension without it.
            if (dice.below(4) == 0)
                dimension->setIsDisplayString(false);
            // Up to 20 from the given point on each axis. The text was taken off its line just
            // above, so this origin is what places it.
            dimension->setNumOrigin(dice.near(near, 20));
            dimension->setStrSpaceWidth(dice.real(0.5, 3));
            dimension->setStrSpaceHeight(dice.real(0.5, 3));
        }
    }

    // A dimension, note or balloon of the kind, with a style of its own and its text off its
    // line, placed by the function.
    template <class Kind, class Style>
    ShapePointer annotation(KRVPoint at, const std::function<void(Kind&)>& place)
    {
        // The steps build on each other: the current attributes come first so that later ones
        // override them, the style must exist before it is dressed, and the text comes last, so
        // that it can replace a number string the place function set. The function is called
        // before this returns, which is why the callers' lambdas may capture their locals by
        // reference.
        auto shape = std::make_shared<Kind>();
        general->setCurrentAttribute(*shape);
        dressStyle<Style>(*shape);
        place(*shape);
        dressText(*shape, at);
        return shape;
    }

    // Pairs a label with a function that makes one shape at a point. The order counts:
    // generatedDrawing takes index 1 as the polyline, and picks go by index and list size, so
    // adding, removing or moving an entry changes what a seed gives. The functions leave the
    // section, the layer and the bounds to make().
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
                 // The number of inner lines, 1 or 2, is drawn in the loop's initialiser and so
                 // only once; in the condition it would be drawn again on each pass.
                 for (int i = 0, n = 1 + dice.below(2); i < n; ++i) {
                     // Drawn in a statement of its own because the call below already draws
                     // whether the line is closed.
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
            {"rectangle",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVRectangle>();
                 shape->setRectangle({at, {dice.real(5, 60), dice.real(5, 60)}});
                 return shape;
             }},
            {"rounded rectangle",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVRectangle>();
                 shape->setRectangle({at, {dice.real(5, 60), dice.real(5, 60)}});
                 shape->setRotationAngle(dice.real(-45, 45));
                 shape->setRadiusOfX(dice.real(0.5, 4));
                 shape->setRadiusOfY(dice.real(0.5, 4));
                 return shape;
             }},
            {"circle",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVCircle>();
                 // One side serves for both width and height, which makes it a circle; the ellipse
                 // below uses the same class with two separate sides.
                 const double side = dice.real(4, 50);
                 shape->setRectangle({at, {side, side}});
                 return shape;
             }},
            {"ellipse",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVCircle>();
                 shape->setRectangle({at, {dice.real(4, 50), dice.real(4, 50)}});
                 shape->setRotationAngle(dice.real(-60, 60));
                 return shape;
             }},
            {"arc",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVArc>();
                 const double r = dice.real(3, 40);
                 shape->setCenterOPoint(at);
                 // Start and end lie at the same distance r from the centre, so one circle passes
                 // through both. With the centre at (2, 3) and r = 10 they are (12, 3) and (2,
                 // 13), and the direction decides between a quarter of the circle and the other
                 // three quarters.
                 shape->setStartOPoint({at.x + r, at.y, 0});
                 shape->setEndOPoint({at.x, at.y + r, 0});
                 shape->setClockwise(dice.coin());
                 return shape;
             }},
            {"ellipse arc",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVEllipseArc>();
                 shape->setRectangle({at, {dice.real(4, 50), dice.real(4, 50)}});
                 shape->setRotationAngle(dice.real(-60, 60));
                 // The ranges leave a gap: the end angle is at least 20 and at most 350 degrees
                 // beyond the start, so the two do not coincide and do not make a full turn.
                 shape->setStartAngle(dice.real(0, 170));
                 shape->setEndAngle(dice.real(190, 350));
                 shape->setClockwise(dice.coin());
                 return shape;
             }},
            {"picture",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVImage>();
                 const int width = 3 + dice.below(3);
                 QImage raster(width, 2 + dice.below(3), QImage::Format_RGB32);
                 // A QImage made from a size has uninitialised pixels, so the fill must come
                 // before the single pixel. That pixel, in a colour of its own in one corner,
                 // makes the raster lopsided, so that a flip shows.
                 raster.fill(dice.colour().toQColor());
                 raster.setPixelColor(0, 0, dice.colour().toQColor());
                 QString error;
                 shape->setImage(KRVPicture::pictureWithImage(raster, error));
                 shape->setRectangle({at, {dice.real(5, 40), dice.real(5, 40)}});
                 shape->setRotationAngle(dice.real(-45, 45));
                 shape->setFlippedHorizontally(dice.coin());
                 shape->setFlippedVertically(true);
                 shape->setFraction(float(dice.real(0.25, 1)));
                 return shape;
             }},
            {"point marker",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVMarker>();
                 shape->setCenterOPoint(at);
                 // 2 to 5, so the codes 0 and 1 do not occur.
                 shape->setMarkerCode(2 + dice.below(4));
                 shape->setRotatedAngle(float(dice.real(-90, 90)));
                 shape->setMarkerScale(float(dice.real(0.5, 3)));
                 return shape;
             }},
            {"one-line text",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVLetter>();
                 shape->setLine(dice.coin() ? QStringLiteral("Ab 12") : QStringLiteral("図面 x"));
                 shape->setOrigin(at);
                 shape->setFontName(dice.coin() ? QStringLiteral("Helvetica")
                                                : QStringLiteral("Osaka"));
                 shape->setFontSize(dice.real(4, 24));
                 shape->setStringAngle(dice.real(-90, 90));
                 shape->setStringSlant(dice.real(-0.5, 0.5));
                 shape->setKerning(float(dice.real(0, 2)));
                 shape->setExpansion(float(dice.real(-0.5, 0.5)));
                 // 2 to 9, drawn separately from the direction, so any of these placements can
                 // meet vertical text.
                 shape->setStringPlacement(2 + dice.below(8));
                 shape->setStringInterval(dice.real(0, 20));
                 if (dice.coin())
                     shape->setStringDirect(KRVShapeWithString::verticalDirect);
                 return shape;
             }},
            {"text area",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVText>();
                 shape->setRectangle({at, {dice.real(20, 60), dice.real(10, 40)}});
                 pf::TextAttributes attributes;
                 attributes.fontName = QStringLiteral("Osaka");
                 attributes.fontSize = dice.real(6, 18);
                 attributes.foregroundColor = dice.colour();
                 pf::TextStorage text(QStringLiteral("flange\nØ60 THRU"), attributes);
                 // Starts as a copy, so whatever is not set below stays the same in both runs.
                 pf::TextAttributes second = attributes;
                 second.fontName = QStringLiteral("Helvetica");
                 second.fontSize = dice.real(6, 18);
                 second.foregroundColor = dice.colour();
                 second.kern = dice.real(0, 1);
                 second.obliqueness = dice.real(0, 0.25);
                 // Covers three characters from index 7: "flange" takes 0 to 5 and the line break
                 // 6, so the run is "Ø60" and the rest keeps the first attributes. A change to the
                 // text means working out these two numbers again.
                 text.setAttributes(second, 7, 3);
                 shape->setContents(text);
                 shape->setInsetWidth(dice.real(0.5, 3));
                 shape->setInsetHeight(dice.real(0.5, 3));
                 shape->setRadiusOfX(dice.real(0.5, 4));
                 if (dice.coin())
                     shape->setOrientation(KRVText::verticalOrientation);
                 return shape;
             }},
            {"straight dimension",
             [this](KRVPoint at) {
                 return annotation<KRVStraightDimension, KRVStraightDimensionStyle>(
                     at, [&](KRVStraightDimension& shape) {
                         shape.setAngle(dice.real(-90, 90));
                         shape.setDistance(dice.real(5, 80));
                         shape.setPoint0(at);
                         shape.setPoint1(dice.near(at));
                         shape.setPoint2(dice.near(at, 15));
                         shape.setSquare(dice.real(60, 120));
                     });
             }},
            {"angle dimension",
             [this](KRVPoint at) {
                 return annotation<KRVAngleDimension, KRVAngleDimensionStyle>(
                     at, [&](KRVAngleDimension& shape) {
                         shape.setCenterOPoint(at);
                         shape.setRadius(dice.real(5, 40));
                         shape.setStartAngle(dice.real(0, 90));
                         shape.setAngle(dice.real(10, 120));
                     });
             }},
            {"radius dimension",
             [this](KRVPoint at) {
                 return annotation<KRVRadiusDimension, KRVRadiusDimensionStyle>(
                     at, [&](KRVRadiusDimension& shape) {
                         shape.setCenterOPoint(at);
                         shape.setRadius(dice.real(5, 40));
                         shape.setAngle(dice.real(0, 350));
                     });
             }},
            {"diameter dimension",
             [this](KRVPoint at) {
                 return annotation<KRVDiameterDimension, KRVDiameterDimensionStyle>(
                     at, [&](KRVDiameterDimension& shape) {
                         shape.setCenterOPoint(at);
                         shape.setDiameter(dice.real(5, 60));
                         shape.setAngle(dice.real(0, 350));
                     });
             }},
            {"leader note",
             [this](KRVPoint at) {
                 return annotation<KRVLeaderNote, KRVLeaderNoteStyle>(
                     at, [&](KRVLeaderNote& shape) {
                         // Replaces the whole list of points, the first being the given point
                         // itself. The other two are both measured from that point and not from
                         // each other.
                         shape.vertexes()->vertexes() = {at, dice.near(at, 20), dice.near(at, 30)};
                         shape.setNumberString(QStringLiteral("C0.5"));
                     });
             }},
            {"balloon",
             [this](KRVPoint at) {
                 return annotation<KRVBalloon, KRVBalloonStyle>(at, [&](KRVBalloon& shape) {
                     shape.vertexes()->vertexes() = {at, dice.near(at, 20)};
                     shape.setRadius(dice.real(3, 10));
                     shape.setNumberString(QString::number(1 + dice.below(20)));
                 });
             }},
            {"part",
             [this](KRVPoint at) {
                 auto shape = std::make_shared<KRVPart>();
                 shape->setPartItem(partItem);
                 shape->setPosition_x(at.x);
                 shape->setPosition_y(at.y);
                 shape->setAngle(dice.real(-90, 90));
                 shape->setRatio_x(float(dice.real(0.5, 2)));
                 shape->setRatio_y(float(dice.real(0.5, 2)));
                 return shape;
             }},
        };
    }

    // A shape of the kind, dressed, in the section and on the layer, its bounds made.
    ShapePointer make(const Maker& maker, const std::shared_ptr<KRVSectionItem>& section,
                      const std::shared_ptr<KRVLayerItem>& layer)
    {
        // The shape comes back finished but not yet in the section's list; adding it is left to
        // the caller, who may put it into a group or a part item instead.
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
        // Comes last, after the caches are cleared, so that the bounds are made from the final
        // values.
        shape->makeRealBounds();
        return shape;
    }

    // A group of a few shapes and a group of its own, with a name and modes.
    ShapePointer group(const std::shared_ptr<KRVSectionItem>& section, int depth)
    {
        // Makes 2 or 3 members of any kind, parts included, so partItem must be set beforehand.
        // The outer call has depth 0 and adds one inner group; that one has depth 1 and adds none,
        // which ends the recursion. The caller gives the outer group its layer.
        auto made = std::make_shared<KRVGroup>();
        made->setSectionItem(section);
        const auto kinds = makers();
        for (int i = 0, n = 2 + dice.below(2); i < n; ++i) {
            // Refers into the local kinds table, which lives until the function returns.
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
        // Drawn whatever the draw mode is, as is the clip switch, so a group in another mode can
        // carry a blend value as well.
        made->setBlendModeValue(dice.below(16));
        made->setIsClipValue(dice.coin());
        // Waits until all the children, the inner group among them, have been added.
        made->makeRealBounds();
        return made;
    }
};

} // namespace

// Runs the stages in the order they depend on one another and returns the document. The Drawing
// object and its maker functions end with this call, while the document stays alive through the
// returned pointer.
std::shared_ptr<KRVDocument> generatedDrawing(std::uint32_t seed)
{
    Drawing drawing{openedDocument(), nullptr, Dice(seed), {}, nullptr};
    drawing.general = drawing.document->generalManager();
    KRVGeneralManager& general = *drawing.general;
    Dice& dice = drawing.dice;
    // Held by a local until the function returns, so it spans all the edits below.
    const pf::UndoRegistrationPause pause(drawing.document->undoManager());

    // Before the layers and shapes, because itemOf() gives the last item of the list now and then,
    // and that should be the user's own.
    drawing.userResources();
    const std::shared_ptr<KRVLayerManager> layerManager = general.layerManager();
    for (const char* name : {"cut", "dims", "notes"}) {
        auto layer = KRVLayerItem::makeWithName(name, layerManager);
        drawing.dressLayer(*layer);
        layerManager->addLayerItem(layer);
    }
    // Taken after the loop so that the new layers are in it. The vector is a copy, but its
    // pointers refer to the manager's own items.
    drawing.layers = layerManager->items();

    const std::shared_ptr<KRVSectionManager> sectionManager = general.sectionManager();
    // The opened document must already have a sheet of this name: it is used below through front()
    // without a test for null.
    std::vector<std::shared_ptr<KRVSectionItem>> sheets{
        sectionManager->sectionItemFromName(QStringLiteral("section1"))};
    // n is 2 or 3 and the count starts at 2, so one or two sheets are added and the names go on
    // from "section1".
    for (int i = 2, n = 2 + dice.below(2); i <= n; ++i) {
        const auto sheet = KRVSectionItem::makeWithSectionManager(sectionManager);
        sheet->setSectionName(QStringLiteral("section%1").arg(i));
        sheet->setOriginPoint(sheets.front()->originPoint());
        // The second sheet has the fixed scale 50, so each drawing has one, and it takes no draw
        // here; a third gets 1 to 10.
        sheet->setScaleFactor(i == 2 ? 50 : dice.real(1, 10));
        sectionManager->addSectionItemWithTab(sheet);
        sheets.push_back(sheet);
    }
    // Each sheet placed on the paper where the user dragged or typed it.
    for (const auto& sheet : sheets) {
        sheet->setPositionX(dice.real(-100, 100));
        sheet->setPositionY(dice.real(-100, 100));
        if (dice.coin())
            sheet->setAngle(dice.real(-180, 180));
        // Called for each sheet, turned or not, because its position has changed in either case,
        // and after the values it is to take up.
        sheet->setTransform();
    }

    // A part item of a few shapes for the placed parts.
    const auto kinds = drawing.makers();
    {
        // These shapes are made for the first sheet and layer but not added to the sheet; they
        // serve only as the source for the part item. The block must run before the next loop,
        // whose "part" entry needs partItem.
        std::vector<ShapePointer> shapes;
        // Two or three shapes. The filtered list in the loop body is a temporary, and pick()
        // returns a reference into it; that holds because the temporary lives to the end of the
        // full push_back statement.
        for (int i = 0, n = 2 + dice.below(2); i < n; ++i)
            shapes.push_back(drawing.make(dice.pick(drawing.partKinds(kinds)).second,
                                          sheets.front(), drawing.layers.front()));
        drawing.partItem = KRVPartItem::makeWithCopiesOfShapes(QStringLiteral("bolt"),
                                                               general.partItemManager(), shapes);
        general.partItemManager()->addPartItem(drawing.partItem);
    }

    // Goes through the whole table once, so each drawing has at least one shape of each kind
    // whatever the seed; only the sheet and layer are left to chance.
    for (const auto& [name, maker] : kinds) {
        const std::shared_ptr<KRVSectionItem> sheet = dice.pick(sheets);
        sheet->addShapes({drawing.make(maker, sheet, dice.pick(drawing.layers))});
    }
    {
        // The sheet is picked first, since the group and its members are given it as their section
        // before the group is added to it.
        const std::shared_ptr<KRVSectionItem> sheet = dice.pick(sheets);
        auto made = drawing.group(sheet, 0);
        made->setLayerItem(dice.pick(drawing.layers));
        sheet->addShapes({made});
    }
    // A few more of any kind, so that layers hold several shapes in an order of their own.
    for (int i = 0, n = dice.below(4); i < n; ++i) {
        // Zero to three extra shapes. Sheet, kind and layer are drawn in successive statements,
        // which settles their order.
        const std::shared_ptr<KRVSectionItem> sheet = dice.pick(sheets);
        const auto& kind = dice.pick(kinds).second;
        sheet->addShapes({drawing.make(kind, sheet, dice.pick(drawing.layers))});
    }
    // The layout sheet's own shapes: a polyline and a shape of any kind on the paper.
    {
        const std::shared_ptr<KRVSectionItem> layout = sectionManager->layoutSectionItem();
        // Index 1 is the polyline in the table from makers(); an entry put in before it would
        // change which kind the layout sheet is sure to have.
        layout->addShapes({drawing.make(kinds[1].second, layout, dice.pick(drawing.layers)),
                           drawing.make(dice.pick(kinds).second, layout,
                                        dice.pick(drawing.layers))});
    }
    drawing.documentValues();

    // These two come after the last edit, so that the document is handed over with an empty undo
    // history and counts as unchanged; an edit placed below them could mark it changed again.
    drawing.document->undoManager()->removeAllActions();
    drawing.document->updateChangeCount(pf::UndoManager::Change::Cleared);
    // Brings the first sheet's tab to the front, whichever sheet was added last.
    drawing.document->drawWindowController()->setCurrentTabViewItem(sheets.front()->tabViewItem());
    return drawing.document;
}

} // namespace roundtrip
