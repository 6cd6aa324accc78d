/*
 * Puts a modal question with two radio buttons and a flatness pop-up, and ends the run with a code
 * for the button pressed. The controls themselves hold the answer: getGloTypeIsFlat reads it from
 * them and not from a stored result. Both buttons and the default action meet in buttonAction,
 * which alone ends the run here.
 */
#include "ui/palettes/KRVGLOperationPaletteController.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int flatTag = 0;
constexpr int curvedTag = 1;
// Hundredths of a millimetre.
constexpr int flatnessTags[] = {1, 5, 10, 20, 50, 100};
constexpr int defaultFlatnessTag = 10;

} // namespace

KRVGLOperationPaletteController&
KRVGLOperationPaletteController::sharedGLOperationPaletteController()
{
    static KRVGLOperationPaletteController controller;
    return controller;
}

KRVGLOperationPaletteController::KRVGLOperationPaletteController()
    : KRVModalPaletteController(QStringLiteral("KRVGLOperationPalette"))
{
}

void KRVGLOperationPaletteController::awakeFromNib(QDialog& window)
{
    auto* column = new QVBoxLayout(&window);
    m_gloTypeMatrix = new QButtonGroup(&window);
    auto* flat = new QRadioButton(paletteText(QStringLiteral("Polygon")), &window);
    flat->setObjectName(QStringLiteral("flat"));
    auto* curved = new QRadioButton(paletteText(QStringLiteral("Spline")), &window);
    curved->setObjectName(QStringLiteral("curved"));
    // The group ids are the tags that getGloTypeIsFlat compares, so the id, not the order of
    // adding, tells flat from curved.
    m_gloTypeMatrix->addButton(flat, flatTag);
    m_gloTypeMatrix->addButton(curved, curvedTag);
    curved->setChecked(true);
    column->addWidget(flat);
    column->addWidget(curved);

    auto* form = new QFormLayout;
    column->addLayout(form);
    m_flatnessPopUp = new QComboBox(&window);
    m_flatnessPopUp->setObjectName(QStringLiteral("flatness"));
    // An entry shows millimetres and carries the whole-number tag as its data: tag 5 reads "0.05"
    // and tag 100 reads "1.00".
    for (int tag : flatnessTags)
        m_flatnessPopUp->addItem(QString::number(tag / 100.0, 'f', 2), tag);
    // The default is found by its tag, here at index 2. It has to be one of flatnessTags:
    // otherwise findData gives -1 and the pop-up opens with nothing chosen.
    m_flatnessPopUp->setCurrentIndex(m_flatnessPopUp->findData(defaultFlatnessTag));
    form->addRow(paletteText(QStringLiteral("Flatness")), m_flatnessPopUp);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    buttons->addStretch();
    m_cancelButton = new QPushButton(paletteText(QStringLiteral("Cancel")), &window);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    m_OKButton = new QPushButton(paletteText(QStringLiteral("OK")), &window);
    m_OKButton->setObjectName(QStringLiteral("ok"));
    m_OKButton->setDefault(true);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_OKButton);
    connect(m_OKButton, &QPushButton::clicked, this, [this] { buttonAction(m_OKButton); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { buttonAction(m_cancelButton); });
}

void KRVGLOperationPaletteController::getGloTypeIsFlat(bool& isFlat, float& flatness)
{
    window();
    isFlat = m_gloTypeMatrix->checkedId() == flatTag;
    const float tag = float(m_flatnessPopUp->currentData().toInt());
    // Multiplied in double precision and rounded to float once: tag 20 gives 0.2, then the nearest
    // float.
    flatness = float(double(tag) * 0.01);
}

QButtonGroup& KRVGLOperationPaletteController::gloTypeMatrix()
{
    window();
    return *m_gloTypeMatrix;
}

QComboBox& KRVGLOperationPaletteController::flatnessPopUp()
{
    window();
    return *m_flatnessPopUp;
}

QPushButton& KRVGLOperationPaletteController::okButton()
{
    window();
    return *m_OKButton;
}

QPushButton& KRVGLOperationPaletteController::cancelButton()
{
    window();
    return *m_cancelButton;
}

void KRVGLOperationPaletteController::buttonAction(QPushButton* sender)
{
    window();
    // A press outside a run is ignored, as there is no run to end.
    if (isRunning())
        endRun(sender == m_OKButton ? okCode : cancelCode);
}
