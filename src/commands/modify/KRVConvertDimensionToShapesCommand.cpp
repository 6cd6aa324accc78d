/*
 * Takes dimensions apart into polygons, splines and a letter, held together by a new group. The
 * command passes a callback to KRVReplaceSelectedShapesByConversion; for each dimension the
 * callback runs convertShapesFromDimension, which asks the dimension for its paths and text and
 * wraps each part it gets in a shape. Lines, arrowheads and text each take their attributes
 * through a helper of their own, since each kind copies a different set.
 */
#include "commands/modify/KRVConvertDimensionToShapesCommand.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLetter.h"
#include "commands/modify/KRVSelectionConversion.h"
#include "curves/KRVCurves.h"
#include "curves/KRVPathConversion.h"
#include "curves/KRVVertexes.h"
#include "platform/UndoManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

namespace {

// The polygon comes back without section, layer or line attributes; the caller has to copy them
// from the dimension. The same holds for splineFromPath.
std::shared_ptr<KRVShape> polygonFromPath(const pf::BezierPath& path)
{
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(KRVConversionToVertexesOfCompositeCurvePath(path));
    return polygon;
}

std::shared_ptr<KRVShape> splineFromPath(const pf::BezierPath& path)
{
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(KRVConversionToCurvesOfCompositeCurvePath(path));
    return spline;
}

// The arrow style codes whose marks are round.
bool isRoundArrowCode(int styleCode)
{
    return styleCode == 3 || styleCode == 4 || styleCode == 7 || styleCode == 8;
}

// A shape without a layer gives a null string.
QString layerNameOf(const KRVShape& shape)
{
    const std::shared_ptr<KRVLayerItem> layer = shape.layerItem();
    return layer ? layer->layerName() : QString();
}

} // namespace

void KRVConvertDimensionToShapesCommand::applyAttributes(KRVShape& shape,
                                                         const KRVDimension& dimension)
{
    shape.setSectionItem(dimension.sectionItem());
    shape.setLayerItem(dimension.layerItem());
    shape.setLayerName(layerNameOf(dimension));
    shape.setLineWidthItem(dimension.lineWidthItem());
    shape.setDashItem(dimension.dashItem());
    shape.setStrokeColor(dimension.strokeColor());
}

void KRVConvertDimensionToShapesCommand::applyArrowAttributes(KRVShape& arrow,
                                                              const KRVDimension& dimension,
                                                              unsigned long arrowCode)
{
    arrow.setSectionItem(dimension.sectionItem());
    arrow.setLayerItem(dimension.layerItem());
    arrow.setLayerName(layerNameOf(dimension));
    arrow.setLineWidthItem(dimension.lineWidthItem());
    const std::optional<pf::Color> stroke = dimension.strokeColor();
    // With code 2 and no stroke colour neither colour is set, and the arrow keeps those it was
    // made with; code 1 fills white even then.
    if (arrowCode == 1)
        arrow.setFillColor(pf::Color::whiteColor());
    else if (arrowCode == 2 && stroke)
        arrow.setFillColor(*stroke);
    if (stroke)
        arrow.setStrokeColor(stroke);
}

// Copies only filing and font settings; the text, its origin and its angle are set by the caller.
void KRVConvertDimensionToShapesCommand::applyStringAttributes(KRVLetter& letter,
                                                               const KRVDimension& dimension)
{
    letter.setSectionItem(dimension.sectionItem());
    letter.setLayerItem(dimension.layerItem());
    letter.setLayerName(layerNameOf(dimension));
    letter.setFontName(dimension.fontName());
    letter.setFontSize(dimension.fontSize());
    letter.setKerning(dimension.kerning());
    letter.setExpansion(dimension.expansion());
    letter.setStringSlant(dimension.stringSlant());
}

std::vector<std::shared_ptr<KRVShape>>
KRVConvertDimensionToShapesCommand::convertShapesFromDimension(KRVDimension& dimension)
{
    // The shapes made are new: only their filing in the section is the user's step.
    const pf::UndoRegistrationPause pause(dimension.undoManager());
    KRVGroup::Children children;
    // For the line parts only. Arrowheads and the letter are pushed directly, because
    // applyAttributes would also give them the dimension's dash and stroke colour.
    auto append = [&](std::shared_ptr<KRVShape> shape) {
        applyAttributes(*shape, dimension);
        children.push_back(std::move(shape));
    };

    // This path also decides whether a balloon gets its leader and circle: without it both are
    // left out, though they are built from paths of their own.
    if (const std::optional<pf::BezierPath> line = dimension.dimensionPath()) {
        // The arc has to become a spline, so the angle dimension is picked out before the general
        // case, which makes a polygon.
        if (dynamic_cast<KRVAngleDimension*>(&dimension)) {
            append(splineFromPath(*line));
        } else if (auto* balloon = dynamic_cast<KRVBalloon*>(&dimension)) {
            if (const std::optional<pf::BezierPath> leader = balloon->strokePath())
                append(polygonFromPath(*leader));
            if (const std::optional<pf::BezierPath> circle = balloon->circlePath())
                append(splineFromPath(*circle));
        } else {
            append(polygonFromPath(*line));
        }
    }
    for (const std::optional<pf::BezierPath>& support :
         {dimension.support1Path(), dimension.support2Path()}) {
        if (support)
            append(polygonFromPath(*support));
    }

    const std::shared_ptr<KRVSectionItem> section = dimension.sectionItem();
    const double scale = section ? section->scaleFactor() : 1;
    const std::shared_ptr<KRVAnnotationStyle>& style = dimension.dimensionStyle();
    const auto dimensionStyle = std::dynamic_pointer_cast<KRVDimensionStyle>(style);
    // The second style code exists only in a KRVDimensionStyle. With another style, or none, it
    // counts as 0, which is not a round code, so the second arrowhead becomes a polygon.
    const int styleCodes[2] = {style ? style->arrow1StyleCode() : 0,
                               dimensionStyle ? dimensionStyle->arrow2StyleCode() : 0};
    for (int end = 0; end < 2; ++end) {
        // Starts at 0 again for each end, so the first arrowhead's fill code can't carry over to
        // the second.
        int fillCode = 0;
        const std::optional<pf::BezierPath> path =
            end == 0 ? dimension.arrow1pathWithCode(fillCode, scale)
                     : dimension.arrow2pathWithCode(fillCode, scale);
        if (!path)
            continue;
        // The shape follows the style code of its own end: codes 3 and 1 give a spline for the
        // first arrowhead and a polygon for the second.
        std::shared_ptr<KRVShape> arrow =
            isRoundArrowCode(styleCodes[end]) ? splineFromPath(*path) : polygonFromPath(*path);
        applyArrowAttributes(*arrow, dimension, static_cast<unsigned long>(fillCode));
        children.push_back(std::move(arrow));
    }

    const QString text = dimension.currentString();
    // Tests for null, not for empty: a text that is empty but not null still gets a letter.
    if (!text.isNull()) {
        // Only the angle is wanted from this call; the letter's position comes from svgOrigin
        // instead.
        NSPoint ignored;
        double angle = 0;
        dimension.transformPoint(ignored, angle);
        auto letter = std::make_shared<KRVLetter>();
        letter->setLine(text);
        letter->setOrigin(dimension.svgOrigin());
        letter->setStringAngle(angle);
        applyStringAttributes(*letter, dimension);
        // Comes after the text, font, origin and angle are set, as the bounds depend on them.
        letter->makeRealBounds();
        children.push_back(std::move(letter));
    }

    auto group = std::make_shared<KRVGroup>();
    applyAttributes(*group, dimension);
    // The list is moved into the group, so children must not be used after this. The group's
    // bounds are made last, once it has its children.
    group->setChildren(std::move(children));
    group->makeRealBounds();
    return {group};
}

void KRVConvertDimensionToShapesCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                              KRVDrawingView* view)
{
    KRVReplaceSelectedShapesByConversion(
        *this, view,
        [this](const std::shared_ptr<KRVShape>& shape,
               std::vector<std::shared_ptr<KRVShape>>& made) {
            // Returning false tells the helper that this shape was not converted, and nothing has
            // been added to made by then.
            auto dimension = std::dynamic_pointer_cast<KRVDimension>(shape);
            if (!dimension)
                return false;
            for (std::shared_ptr<KRVShape>& shape : convertShapesFromDimension(*dimension))
                made.push_back(std::move(shape));
            return true;
        });
}
