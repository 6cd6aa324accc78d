/*
 * Turns text areas into groups of ordinary shapes. The action hands a per-shape callback to
 * KRVReplaceSelectedShapesByConversion; the callback declines whatever is not a KRVText and passes
 * the rest to convertGroupFromText, which assembles the frame and the letters. The query on the
 * selection uses the same cast to KRVText as the callback, so the two agree on what can be
 * converted.
 */
#include "commands/modify/KRVConvertTextToLettersCommand.h"

#include "annotations/KRVLetter.h"
#include "annotations/KRVText.h"
#include "commands/modify/KRVSelectionConversion.h"
#include "curves/KRVCurves.h"
#include "curves/KRVPathConversion.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVQtConversions.h"
#include "platform/BezierPath.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "view/KRVSelectManager.h"

#include <algorithm>

std::shared_ptr<KRVGroup> KRVConvertTextToLettersCommand::convertGroupFromText(KRVText& text) const
{
    const std::shared_ptr<KRVSectionItem> section = text.sectionItem();
    // Without a section the factor is 1 and the corner radius below is used as it stands; with a
    // factor of 50 a radiusOfX of 2 becomes 100.
    const double scale = section ? section->scaleFactor() : 1;
    const std::shared_ptr<KRVLayerItem> layer = text.layerItem();
    const QString layerName = layer ? layer->layerName() : QString();

    auto group = std::make_shared<KRVGroup>();
    group->setLayerItem(layer);
    group->setLayerName(layerName);

    // Hatch and fill travel with the frame only, so a text that draws no stroke yields a group of
    // letters alone.
    if (text.strokeColor() && text.canDrawStroke()) {
        const QRectF rect = KRVQRectF(text.rectangle());
        std::shared_ptr<KRVShape> frame;
        if (text.radiusOfX() > 0) {
            const double radius = text.radiusOfX() * scale;
            auto spline = std::make_shared<KRVSpline>();
            spline->setOutCurve(KRVConversionToCurvesOfCompositeCurvePath(
                pf::BezierPath::bezierPathWithRoundedRect(rect, radius, radius)));
            frame = spline;
        } else {
            auto polygon = std::make_shared<KRVPolygon>();
            polygon->setOutLine(KRVConversionToVertexesOfCompositeCurvePath(
                pf::BezierPath::bezierPathWithRect(rect)));
            frame = polygon;
        }
        // The attributes are set while the frame belongs to no section, so that nothing is
        // registered with the document's undo.
        frame->setLayerItem(layer);
        frame->setLayerName(layerName);
        frame->setLineWidthItem(text.lineWidthItem());
        frame->setDashItem(text.dashItem());
        frame->setStrokeColor(text.strokeColor());
        frame->setHatchItem(text.hatchItem());
        frame->setFillColor(text.fillColor());
        frame->setSectionItem(section);
        // Added ahead of the letters because a group keeps its children back to front: a filled
        // frame added after them would cover them.
        group->addChild(frame);
    }
    for (const std::shared_ptr<KRVLetter>& letter : text.letters())
        group->addChild(letter);
    group->setSectionItem(section);
    // Made last, so that the bounds take in the frame and the letters.
    group->makeRealBounds();
    return group;
}

bool KRVConvertTextToLettersCommand::hasSomethingToActOnInSelection(
    const KRVSelectManager& selection) const
{
    const std::optional<KRVSelectManager::ShapeList>& shapes = selection.selectedShapes();
    // An unset list and an empty one both give false.
    return shapes && std::any_of(shapes->begin(), shapes->end(), [](const auto& shape) {
               return dynamic_cast<const KRVText*>(shape.get()) != nullptr;
           });
}

void KRVConvertTextToLettersCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView* view)
{
    KRVReplaceSelectedShapesByConversion(
        *this, view,
        [this](const std::shared_ptr<KRVShape>& shape,
               std::vector<std::shared_ptr<KRVShape>>& made) {
            auto text = std::dynamic_pointer_cast<KRVText>(shape);
            // False, with nothing added to the list, reports the shape as not converted.
            if (!text)
                return false;
            made.push_back(convertGroupFromText(*text));
            return true;
        },
        KRVNothingToConvert::Beep);
}
