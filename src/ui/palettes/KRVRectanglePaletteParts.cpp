#include "ui/palettes/KRVRectanglePaletteParts.h"

#include "ui/controls/KRVRealTextField.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVEditPaletteController.h"

#include <QFormLayout>
#include <QPushButton>

#include <utility>

KRVAnchorMatrix& KRVAddAnchorAndSizeFields(KRVEditPaletteController& palette, QFormLayout& form,
                                           std::function<void()> swap)
{
    auto* anchor = new KRVAnchorMatrix({{7, 8, 9}, {4, 5, 6}, {1, 2, 3}}, form.parentWidget());
    anchor->selectCellWithTag(1);
    form.addRow(anchor);
    palette.addRealField(form, QStringLiteral("rectWidth"), QStringLiteral("Width"));
    palette.addRealField(form, QStringLiteral("rectHeight"), QStringLiteral("Height"));
    if (swap) {
        auto* button = new QPushButton(QStringLiteral("⇅"), form.parentWidget());
        button->setObjectName(QStringLiteral("exchange"));
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QPushButton::clicked, &palette, std::move(swap));
        form.addRow(button);
    }
    return *anchor;
}

KRVAnchorMatrix& KRVAddRectanglePaletteParts(KRVEditPaletteController& palette, QFormLayout& form,
                                             std::function<void()> swap)
{
    KRVAnchorMatrix& anchor = KRVAddAnchorAndSizeFields(palette, form, std::move(swap));
    palette.addRealField(form, QStringLiteral("rotationAngle"), QStringLiteral("Angle"));
    return anchor;
}

void KRVExchangeWidthAndHeight(KRVEditPaletteController& palette)
{
    KRVRealTextField* width = palette.fieldForKey(QStringLiteral("rectWidth"));
    KRVRealTextField* height = palette.fieldForKey(QStringLiteral("rectHeight"));
    if (!width || !height)
        return;
    // The texts as shown; the copy reads them as numbers.
    const QString shownWidth = width->text();
    palette.setEditValue(height->text(), QStringLiteral("rectWidth"));
    palette.setEditValue(shownWidth, QStringLiteral("rectHeight"));
}
