/*
 * Carries drawing attributes from one picked shape to others, group by group. A plain click picks
 * the source, and the source's type decides which switches can be used. An Option-click writes to
 * the shape it hits, or to the selected shapes, each group whose switch is usable and checked and
 * which the target supports too. The same test, respondsWithShape, serves both sides, and
 * copyGroup then does the copying. A target's bounds are remade afterwards, and a click that finds
 * no shape drops the source.
 */
#include "commands/core/KRVEyedropperToolCommand.h"

#include "view/KRVCursor.h"

#include "annotations/KRVBalloon.h"
#include "annotations/KRVDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVSingleArrowStyle.h"
#include "curves/KRVElementRecord.h"
#include "platform/KeyValueCoding.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "view/KRVSelectManager.h"

namespace {

template <class T> bool eyedropperIs(const KRVShape& shape)
{
    return dynamic_cast<const T*>(&shape) != nullptr;
}

// Sets apart the shapes with a single arrow: NumberFormat and DimensionLines refuse them, and as
// an arrow source they supply both ends of a two-arrow target.
bool eyedropperHasOneArrow(const KRVShape& shape)
{
    return eyedropperIs<KRVLeaderNote>(shape) || eyedropperIs<KRVBalloon>(shape);
}

bool eyedropperHoldsOthers(const KRVShape& shape)
{
    return eyedropperIs<KRVImage>(shape) || eyedropperIs<KRVPart>(shape) ||
           eyedropperIs<KRVGroup>(shape);
}

// Shapes with an inside: rectangles and what is built on them, arcs, splines, and polygons
// other than lines.
bool eyedropperHasInside(const KRVShape& shape)
{
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape))
        return !polygon->isLine();
    return eyedropperIs<KRVRectangle>(shape) || eyedropperIs<KRVArc>(shape) ||
           eyedropperIs<KRVSpline>(shape);
}

// The text caches a new font or spacing leaves stale.
void eyedropperClearStringCaches(KRVShapeWithString& target, bool value)
{
    target.clearCacheStringRect();
    target.clearCacheStringSize();
    // The value cache goes only when the caller asks for it: font and spacing changes do, string
    // position and number format do not.
    if (value)
        target.clearCacheValue();
}

std::shared_ptr<KRVShape> eyedropperRecordObject(const QVariantMap& record)
{
    return pf::objectFromVariant<KRVShape>(record.value(KRVElementObjectKey));
}

} // namespace

KRVEyedropperToolCommand::KRVEyedropperToolCommand()
{
    setCommandCursor(KRVCursor::eyedropperCursor());
}

std::optional<QCursor> KRVEyedropperToolCommand::alternateCommandCursor() const
{
    return KRVCursor::fillBucketCursor();
}

void KRVEyedropperToolCommand::willBecomeCurrentCommandAtView(KRVDrawingView*)
{
    disEnableAllButons();
}

void KRVEyedropperToolCommand::willLeaveCurrentCommandAtView(KRVDrawingView*)
{
    setObject(nullptr);
}

// Judges by type, and for polygons also by isLine. It is asked for the source when the switches
// are set and again for each target before copying, so a group passes only between two shapes that
// both have it. An unknown group number answers false.
bool KRVEyedropperToolCommand::respondsWithShape(const KRVShape& shape, int group)
{
    switch (group) {
    case LineWidth:
    case Dash:
        return !eyedropperIs<KRVLetter>(shape) && !eyedropperHoldsOthers(shape);
    case StrokeColor:
        return !eyedropperHoldsOthers(shape);
    case FillColor:
    case Hatch:
        return eyedropperHasInside(shape);
    case Shadow:
        return eyedropperIs<KRVRectangle>(shape) || eyedropperIs<KRVArc>(shape) ||
               eyedropperIs<KRVSpline>(shape) || eyedropperIs<KRVPolygon>(shape);
    case Font:
    case CharacterSpacing:
        return eyedropperIs<KRVLetter>(shape) || eyedropperIs<KRVDimension>(shape);
    case StringPosition:
    case Arrows:
        return eyedropperIs<KRVDimension>(shape);
    case NumberFormat:
    case DimensionLines:
        return eyedropperIs<KRVDimension>(shape) && !eyedropperHasOneArrow(shape);
    default:
        return false;
    }
}

void KRVEyedropperToolCommand::getAttributesFromShape(const KRVShape& shape)
{
    // Each switch is set either way, so what an earlier source had enabled does not linger. The
    // check marks are left alone: a group the user turned off stays off with the new source.
    for (int group = 0; group < KRVEyedropperSwitches::count; ++group)
        m_switches.setEnabled(group, respondsWithShape(shape, group));
}

// Does nothing until a source has been picked. The local pointer keeps the source alive through
// the loop even if m_object changes meanwhile.
void KRVEyedropperToolCommand::setAttributesToShape(KRVShape& target)
{
    // The source may be the target itself (an Option-click on the source).
    const std::shared_ptr<KRVShape> source = m_object;
    if (!source)
        return;
    for (int group = 0; group < KRVEyedropperSwitches::count; ++group) {
        // For example, a source polygon that is a line enables LineWidth, Dash, StrokeColor and
        // Shadow; with Dash unchecked, an Option-click on a polygon with an inside copies the
        // other three and leaves its fill and hatch as they were.
        if (m_switches.isEnabled(group) && m_switches.isChecked(group) &&
            respondsWithShape(target, group))
            copyGroup(group, target, *source);
    }
}

void KRVEyedropperToolCommand::copyGroup(int group, KRVShape& target, const KRVShape& source)
{
    // Each cast is null when the shape lacks that type, and the groups that use them copy only
    // when both sides have it.
    auto* targetText = dynamic_cast<KRVShapeWithString*>(&target);
    const auto* sourceText = dynamic_cast<const KRVShapeWithString*>(&source);
    auto* targetDimension = dynamic_cast<KRVDimension*>(&target);
    const auto* sourceDimension = dynamic_cast<const KRVDimension*>(&source);
    switch (group) {
    case LineWidth:
        target.setLineWidthItem(source.lineWidthItem());
        break;
    case Dash:
        target.setDashItem(source.dashItem());
        break;
    case StrokeColor:
        target.setStrokeColor(source.strokeColor());
        break;
    case FillColor:
        target.setFillColor(source.fillColor());
        break;
    case Hatch:
        target.setHatchItem(source.hatchItem());
        break;
    case Shadow:
        // A missing shadow is copied as well: a source without one takes the target's shadow away.
        if (source.hasShadow()) {
            target.setShadowValue(source.shadowValue());
            target.setHasShadow(true);
        } else {
            target.setShadowValue(nullptr);
            target.setHasShadow(false);
        }
        break;
    case Font:
        if (targetText && sourceText) {
            targetText->setFontName(sourceText->fontName());
            targetText->setFontSize(sourceText->fontSize());
            eyedropperClearStringCaches(*targetText, true);
        }
        break;
    case CharacterSpacing:
        if (targetText && sourceText) {
            targetText->setKerning(sourceText->kerning());
            targetText->setExpansion(sourceText->expansion());
            targetText->setStringSlant(sourceText->stringSlant());
            eyedropperClearStringCaches(*targetText, true);
        }
        break;
    case StringPosition:
        if (targetDimension && sourceDimension) {
            applyStringPositionPropertiesTo(*targetDimension, *sourceDimension);
            eyedropperClearStringCaches(*targetDimension, false);
        }
        break;
    case NumberFormat:
        if (targetDimension && sourceDimension) {
            // styleAs gives null for a style of another type; the formatter then stays as it was,
            // while the string caches are cleared all the same.
            const auto from = sourceDimension->styleAs<KRVDimensionStyle>();
            const auto to = targetDimension->styleAs<KRVDimensionStyle>();
            // The formatter is a value: the target's style gets a copy of its own.
            if (from && to)
                to->setNumberFormatter(from->numberFormatter());
            eyedropperClearStringCaches(*targetDimension, false);
        }
        break;
    case Arrows:
        if (targetDimension && sourceDimension) {
            applyArrowPropertiesTo(*targetDimension, *sourceDimension);
            // The first arrow's scale once more, as the value view always did.
            const auto& from = sourceDimension->dimensionStyle();
            // Reaches further than the call above: a one-arrow target with a KRVDimensionStyle is
            // left alone there but still gets the first arrow's scale here. Arrow 2 is not
            // touched.
            if (from) {
                if (const auto to = targetDimension->styleAs<KRVDimensionStyle>())
                    to->setArrow1Scale(from->arrow1Scale());
                else if (const auto single = targetDimension->styleAs<KRVSingleArrowStyle>())
                    single->setArrow1Scale(from->arrow1Scale());
            }
        }
        break;
    case DimensionLines:
        if (targetDimension && sourceDimension)
            applyDimLinesPropertiesTo(*targetDimension, *sourceDimension);
        break;
    default:
        break;
    }
}

void KRVEyedropperToolCommand::applyStringPositionPropertiesTo(KRVDimension& target,
                                                               const KRVDimension& source)
{
    target.setStrSpaceWidth(source.strSpaceWidth());
    target.setStrSpaceHeight(source.strSpaceHeight());
    target.setStringArrangement(source.stringArrangement());
}

void KRVEyedropperToolCommand::applyArrowPropertiesTo(KRVDimension& target,
                                                      const KRVDimension& source)
{
    const std::shared_ptr<KRVAnnotationStyle>& from = source.dimensionStyle();
    if (!from)
        return;
    // The first arrow is read through the base style, so one-arrow and two-arrow sources alike can
    // supply it.
    const float scale1 = from->arrow1Scale();
    const int code1 = from->arrow1StyleCode();
    const int position1 = from->arrow1Position();
    if (const auto single = target.styleAs<KRVSingleArrowStyle>()) {
        single->setArrow1Scale(scale1);
        single->setArrow1StyleCode(code1);
        single->setArrow1Position(position1);
        return;
    }
    const auto to = target.styleAs<KRVDimensionStyle>();
    if (!to || eyedropperHasOneArrow(target))
        return;
    to->setArrow1Scale(scale1);
    to->setArrow1StyleCode(code1);
    to->setArrow1Position(position1);
    // A source with one arrow gives it to both ends: scale 2 on its arrow becomes scale 2 on
    // arrows 1 and 2 of the target. A two-arrow source fills each end from its own; with a style
    // that is neither, arrow 2 keeps its values though arrow 1 has changed.
    if (eyedropperHasOneArrow(source)) {
        to->setArrow2Scale(scale1);
        to->setArrow2StyleCode(code1);
        to->setArrow2Position(position1);
    } else if (const auto twoArrows = source.styleAs<KRVDimensionStyle>()) {
        to->setArrow2Scale(twoArrows->arrow2Scale());
        to->setArrow2StyleCode(twoArrows->arrow2StyleCode());
        to->setArrow2Position(twoArrows->arrow2Position());
    }
}

void KRVEyedropperToolCommand::applyDimLinesPropertiesTo(KRVDimension& target,
                                                         const KRVDimension& source)
{
    const auto from = source.styleAs<KRVDimensionStyle>();
    const auto to = target.styleAs<KRVDimensionStyle>();
    // Both sides need the two-ended style, otherwise nothing is copied. Values then go end to end,
    // 1 to 1 and 2 to 2.
    if (!from || !to)
        return;
    to->setIsSupportLine1(from->isSupportLine1());
    to->setIsSupportLine2(from->isSupportLine2());
    to->setSpace1(from->space1());
    to->setSpace2(from->space2());
    to->setCorner1(from->corner1());
    to->setCorner2(from->corner2());
    to->setExtra1(from->extra1());
    to->setExtra2(from->extra2());
}

void KRVEyedropperToolCommand::applyToShape(KRVShape& target)
{
    setAttributesToShape(target);
    // Line width, shadow and font can change the room a shape takes, so the bounds are made anew
    // before the change is announced. This runs even when no group was copied.
    target.makeRealBounds();
    target.didChangeBounds();
}

void KRVEyedropperToolCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                    KRVDrawingView* view)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!event || !section)
        return;
    const NSPoint shown = view->convertPointFromWindow(event->locationInWindow);
    const KRVPoint point = section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    const bool option = event->modifierFlags & pf::AlternateKeyMask;
    QVariantMap record;
    KRVSelectManager* selection = view->selectManager();
    // This lookup is made only while shapes are selected. An Option-click that hits here applies
    // the source to all the selected shapes, not just the one under the pointer.
    if (selection && selection->isSelectedShapes() &&
        selectElementAtState(1, point, event, record, view)) {
        if (const std::shared_ptr<KRVShape> picked = eyedropperRecordObject(record)) {
            if (option) {
                // A copy of the list: applying may change the selection's shapes.
                const KRVSelectManager::ShapeList targets =
                    selection->selectedShapes().value_or(KRVSelectManager::ShapeList());
                for (const std::shared_ptr<KRVShape>& target : targets)
                    if (target)
                        applyToShape(*target);
            } else {
                getAttributesFromShape(*picked);
                setObject(picked);
            }
        }
    }
    // Runs whatever the first lookup did, so a plain click that hits here replaces the source
    // picked above.
    if (selectElementAtState(0, point, event, record, view)) {
        const std::shared_ptr<KRVShape> found = eyedropperRecordObject(record);
        if (found && option) {
            applyToShape(*found);
            // The source and its switches stay after an Option-click that hits, so one pick can
            // serve many targets in turn.
            return;
        }
        if (found) {
            getAttributesFromShape(*found);
            setObject(found);
            return;
        }
    }
    // Reached when the second lookup yields no shape, with or without Option: the source is
    // dropped and the user must pick again.
    disEnableAllButons();
    setObject(nullptr);
}
