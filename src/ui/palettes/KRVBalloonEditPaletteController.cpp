#include "ui/palettes/KRVBalloonEditPaletteController.h"

#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "ui/controls/KRVFontButton.h"
#include "view/KRVGraphicView.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

const QString balloonFontNameKey = QStringLiteral("fontName");

} // namespace

KRVBalloonEditPaletteController&
KRVBalloonEditPaletteController::sharedBalloonEditPaletteController()
{
    static KRVBalloonEditPaletteController controller;
    return controller;
}

KRVBalloonEditPaletteController::KRVBalloonEditPaletteController()
    : KRVLeaderShapeEditPaletteController(QStringLiteral("KRVBalloonEditPalette"),
                                          balloonValuesType)
{
}

QStringList KRVBalloonEditPaletteController::styleKeys() const
{
    return KRVBalloonStyle::keysForEditProperties();
}

QStringList KRVBalloonEditPaletteController::dimensionKeys() const
{
    return KRVBalloon::keysForEditProperties();
}

KRVFontButton& KRVBalloonEditPaletteController::fontButton()
{
    window();
    return *m_fontButton;
}

void KRVBalloonEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout& drawer)
{
    addTextEntryControls(form);
    addRealField(form, QStringLiteral("radius"), QStringLiteral("Radius"));
    addStyleControls(form);

    m_fontButton = new KRVFontButton(form.parentWidget());
    m_fontButton->setObjectName(QStringLiteral("fontButton"));
    form.addRow(paletteText(QStringLiteral("Font")), m_fontButton);
    // The button takes the panel's font first (it connected first); a change of family is
    // the copy's new font.
    connect(&KRVFontButton::sharedFontPanel(), &QFontDialog::currentFontChanged, this,
            [this](const QFont&) {
                const QString family = m_fontButton->font().family();
                if (editShape() && family != editValue(balloonFontNameKey).toString())
                    setEditValue(family, balloonFontNameKey);
            });

    auto* text = new QFormLayout;
    drawer.addLayout(text);
    addTextControls(*text);
}

void KRVBalloonEditPaletteController::setUpEditShape()
{
    KRVLeaderShapeEditPaletteController::setUpEditShape();
    if (m_fontButton)
        m_fontButton->setFont(QFont(editValue(balloonFontNameKey).toString()));
}

KRVEditPaletteController::ShapeList
KRVBalloonEditPaletteController::selectedShapesOfEditView() const
{
    ShapeList shapes = KRVLeaderShapeEditPaletteController::selectedShapesOfEditView();
    if (!shapes.empty())
        return shapes;
    const auto* view = dynamic_cast<const KRVGraphicView*>(editView());
    if (!view || !view->creatingShapes())
        return {};
    return *view->creatingShapes();
}

void KRVBalloonEditPaletteController::didEndRun(long)
{
    if (m_fontButton)
        m_fontButton->deactivate();
}
