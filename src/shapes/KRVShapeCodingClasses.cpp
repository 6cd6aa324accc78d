#include "shapes/KRVShapeCodingClasses.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVText.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/Coding.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVBaseShape.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"

void KRVAddShapeCodingClasses(pf::CodingClasses& classes)
{
    classes.add<KRVRectangle>(KRVRectangle::className());
    classes.add<KRVCircle>(KRVCircle::className());
    classes.add<KRVEllipseArc>(KRVEllipseArc::className());
    classes.add<KRVImage>(KRVImage::className());
    classes.add<KRVMarker>(KRVMarker::className());
    classes.add<KRVArc>(KRVArc::className());
    classes.add<KRVGroup>(KRVGroup::className());
    classes.add<KRVPolygon>(KRVPolygon::className());
    KRVVertexes::addCodingClasses(classes);
    classes.add<KRVSpline>(KRVSpline::className());
    // The anchor lists and anchors a spline's outline and holes are stored as.
    KRVCurves::addCodingClasses(classes);
    classes.add<KRVPart>(KRVPart::className());
    // The definitions that parts place, and that own the shapes placed.
    classes.add<KRVPartItem>(KRVPartItem::className());
    classes.add<KRVLetter>(KRVLetter::className());
    // The style a dimension stores inside itself.
    classes.add<KRVDimensionStyle>(KRVDimensionStyle::className());
    // The four measuring dimensions, each with the style of its kind.
    classes.add<KRVStraightDimension>(KRVStraightDimension::className());
    classes.add<KRVStraightDimensionStyle>(KRVStraightDimensionStyle::className());
    classes.add<KRVAngleDimension>(KRVAngleDimension::className());
    classes.add<KRVAngleDimensionStyle>(KRVAngleDimensionStyle::className());
    classes.add<KRVRadiusDimension>(KRVRadiusDimension::className());
    classes.add<KRVRadiusDimensionStyle>(KRVRadiusDimensionStyle::className());
    classes.add<KRVDiameterDimension>(KRVDiameterDimension::className());
    classes.add<KRVDiameterDimensionStyle>(KRVDiameterDimensionStyle::className());
    // Leader notes and balloons, each with the one-arrow style it stores inside itself.
    classes.add<KRVLeaderNote>(KRVLeaderNote::className());
    classes.add<KRVLeaderNoteStyle>(KRVLeaderNoteStyle::className());
    classes.add<KRVBalloon>(KRVBalloon::className());
    classes.add<KRVBalloonStyle>(KRVBalloonStyle::className());
    // A text area reads its rich text as a storage object of its own.
    classes.add<KRVText>(KRVText::className());
    classes.add<pf::TextStorage>(pf::TextStorage::className());
    // The base shape that scripts make from a record of no class they name.
    classes.add<KRVBaseShape>(KRVBaseShape::className());
}
