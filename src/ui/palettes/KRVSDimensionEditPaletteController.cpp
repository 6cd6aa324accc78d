#include "ui/palettes/KRVSDimensionEditPaletteController.h"

#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "platform/Alert.h"
#include "ui/palettes/KRVAnchorMatrix.h"

#include <QFormLayout>
#include <QVBoxLayout>

KRVSDimensionEditPaletteController&
KRVSDimensionEditPaletteController::sharedSDimensionEditPaletteController()
{
    static KRVSDimensionEditPaletteController controller;
    return controller;
}

KRVSDimensionEditPaletteController::KRVSDimensionEditPaletteController()
    : KRVDimensionEditPaletteController(QStringLiteral("KRVSDimensionEditPalette"))
{
}

QStringList KRVSDimensionEditPaletteController::styleKeys() const
{
    return KRVStraightDimensionStyle::keysForEditProperties();
}

QStringList KRVSDimensionEditPaletteController::dimensionKeys() const
{
    return KRVStraightDimension::keysForEditProperties();
}

KRVAnchorMatrix& KRVSDimensionEditPaletteController::anchorMatrix()
{
    window();
    return *m_anchor;
}

void KRVSDimensionEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout& drawer)
{
    m_anchor = new KRVAnchorMatrix({{0, 1, 2}}, form.parentWidget());
    m_anchor->selectCellWithTag(0);
    form.addRow(m_anchor);
    addRealField(form, QStringLiteral("distance"), QStringLiteral("Length"));
    addRealField(form, QStringLiteral("angle"), QStringLiteral("Angle"));
    addTextField(form, QStringLiteral("numberString"), QStringLiteral("Text"));
    addStyleControls(form);
    auto* text = new QFormLayout;
    drawer.addLayout(text);
    addTextControls(*text);
    addTextSpaceControls(*text);
}

void KRVSDimensionEditPaletteController::setUpEditShape()
{
    KRVDimensionEditPaletteController::setUpEditShape();
    if (const auto* copy = dynamic_cast<const KRVStraightDimension*>(editShape().get()))
        m_anchor->setFrameCenterRotation(copy->angle());
}

void KRVSDimensionEditPaletteController::applyDimensionKey(KRVDimension& dimension,
                                                           const QString& key)
{
    auto* straight = dynamic_cast<KRVStraightDimension*>(&dimension);
    if (key != QLatin1String("distance") || !straight) {
        KRVDimensionEditPaletteController::applyDimensionKey(dimension, key);
        return;
    }
    const long tag = m_anchor->selectedTag();
    const auto anchor = tag == 1   ? KRVStraightDimension::DistanceAnchor::Middle
                        : tag == 2 ? KRVStraightDimension::DistanceAnchor::End
                                   : KRVStraightDimension::DistanceAnchor::Start;
    bool isNumber = false;
    const double length = editValue(key).toDouble(&isNumber);
    if (!isNumber || !straight->setDistanceAboutAnchor(length, anchor))
        pf::beep();
}
