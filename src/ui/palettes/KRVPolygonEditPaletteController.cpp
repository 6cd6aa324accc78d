#include "ui/palettes/KRVPolygonEditPaletteController.h"

#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "platform/Alert.h"
#include "shapes/KRVPolygon.h"
#include "ui/palettes/KRVAnchorMatrix.h"

#include <QFormLayout>

KRVPolygonEditPaletteController&
KRVPolygonEditPaletteController::sharedPolygonEditPaletteController()
{
    static KRVPolygonEditPaletteController controller;
    return controller;
}

KRVPolygonEditPaletteController::KRVPolygonEditPaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVPolygonEditPalette"))
{
}

QStringList KRVPolygonEditPaletteController::editKeys() const
{
    return KRVPolygon::keysForEditProperties();
}

KRVAnchorMatrix& KRVPolygonEditPaletteController::anchorMatrix()
{
    window();
    return *m_anchor;
}

void KRVPolygonEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout&)
{
    m_anchor = new KRVAnchorMatrix({{0, 1, 2}}, form.parentWidget());
    m_anchor->selectCellWithTag(0);
    form.addRow(m_anchor);
    addRealField(form, QStringLiteral("angleAtLine"), QStringLiteral("Angle"));
    addRealField(form, QStringLiteral("lengthAtLine"), QStringLiteral("Length"));
}

void KRVPolygonEditPaletteController::setUpEditShape()
{
    if (const auto* copy = dynamic_cast<const KRVPolygon*>(editShape().get()))
        m_anchor->setFrameCenterRotation(copy->angleAtLine());
}

void KRVPolygonEditPaletteController::applyEditPropertiesToShapes(const ShapeList& shapes)
{
    const auto* copy = dynamic_cast<const KRVPolygon*>(editShape().get());
    if (!copy)
        return;
    const long tag = m_anchor->selectedTag();
    const bool angleOn = isEnabledKey(QStringLiteral("angleAtLine"));
    const bool lengthOn = isEnabledKey(QStringLiteral("lengthAtLine"));
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        auto* line = dynamic_cast<KRVPolygon*>(shape.get());
        const std::shared_ptr<KRVVertexes> outline = line ? line->outLine() : nullptr;
        if (!outline || outline->count() < 2)
            continue;
        const double angle = angleOn ? copy->angleAtLine() : line->angleAtLine();
        const double length = lengthOn ? copy->lengthAtLine() : line->lengthAtLine();
        const KRVPoint start = outline->pointAtIndex(0);
        const KRVPoint end = outline->pointAtIndex(1);
        switch (tag) {
        case 0:
            outline->replacePointAtIndex(1, KRVPointAtDistanceAndAngle(length, angle, start));
            break;
        case 1: {
            const KRVPoint middle{(start.x + end.x) / 2, (start.y + end.y) / 2, 0};
            const KRVPoint newStart = KRVPointAtDistanceAndAngle(length / 2, angle + 180, middle);
            outline->replacePointAtIndex(0, newStart);
            outline->replacePointAtIndex(1, KRVPointAtDistanceAndAngle(length, angle, newStart));
            break;
        }
        case 2:
            outline->replacePointAtIndex(0, KRVPointAtDistanceAndAngle(length, angle + 180, end));
            break;
        default:
            pf::beep();
            break;
        }
        line->makeRealBounds();
        line->didChangeBounds();
    }
}
