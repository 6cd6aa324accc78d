/*
 * Fills a diameter dimension in two stages: the picked circle fixes centre and diameter, then the
 * cursor only turns the dimension line about that centre. Both overrides receive the general
 * dimension type and cast it down, doing nothing if it is of another kind.
 */
#include "commands/create/KRVCreateDiameterDimensionByMouseCommand.h"

#include "annotations/KRVDiameterDimension.h"
#include "geometry/KRVAngles.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVSnappedShape.h"

QString KRVCreateDiameterDimensionByMouseCommand::dimensionClassName() const
{
    return KRVDiameterDimension::className();
}

bool KRVCreateDiameterDimensionByMouseCommand::createDiameterDimension(
    KRVDiameterDimension& dimension, const KRVSnappedShape& picked)
{
    // The cast also yields null when no object was picked, so that case is refused like a shape of
    // the wrong class.
    const auto* circle = dynamic_cast<const KRVCircle*>(picked.object);
    if (!circle)
        return false;
    dimension.setCenterOPoint(circle->centerOPoint());
    // Only the width counts: an ellipse 80 wide and 50 high gets diameter 80.
    dimension.setDiameter(circle->realBounds().size.width);
    return true;
}

QString KRVCreateDiameterDimensionByMouseCommand::refusedShapeReason() const
{
    return QStringLiteral("The diameter dimension takes a circle or an ellipse.");
}

bool KRVCreateDiameterDimensionByMouseCommand::takeShape(KRVDimension& dimension,
                                                         const KRVSnappedShape& picked) const
{
    auto* diameter = dynamic_cast<KRVDiameterDimension*>(&dimension);
    return diameter && createDiameterDimension(*diameter, picked);
}

void KRVCreateDiameterDimensionByMouseCommand::setObjectValue(KRVDimension& dimension,
                                                              KRVPoint cursor, bool) const
{
    if (auto* diameter = dynamic_cast<KRVDiameterDimension*>(&dimension))
        diameter->setAngle(KRVAngleOfLine(diameter->centerOPoint(), cursor));
}
