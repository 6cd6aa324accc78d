#include "ui/palettes/KRVRequestFlatnessPaletteController.h"

#include "ui/controls/KRVRealTextField.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// Hundredths of a millimetre: a long can hold them, and a flatness below one would flatten
// with zero tolerance, which the path refuses.
constexpr double maxFlatnessHundredths = 1e9;

std::optional<long> flatnessHundredthsIn(const KRVRealTextField& field)
{
    const std::optional<double> value = field.finiteDoubleValue();
    if (!value)
        return std::nullopt;
    const double hundredths = std::round(*value * 100.0);
    if (!(hundredths >= 1) || hundredths > maxFlatnessHundredths)
        return std::nullopt;
    return long(hundredths);
}

} // namespace

KRVRequestFlatnessPaletteController&
KRVRequestFlatnessPaletteController::sharedRequestFlatnessPaletteController()
{
    static KRVRequestFlatnessPaletteController controller;
    return controller;
}

KRVRequestFlatnessPaletteController::KRVRequestFlatnessPaletteController()
    : KRVModalPaletteController(QStringLiteral("KRVRequestFlatnessPalette"))
{
}

void KRVRequestFlatnessPaletteController::awakeFromNib(QDialog& window)
{
    auto* column = new QVBoxLayout(&window);
    auto* form = new QFormLayout;
    column->addLayout(form);
    m_flatnessField = new KRVRealTextField(&window);
    m_flatnessField->setObjectName(QStringLiteral("flatness"));
    m_flatnessField->setDoubleValue(double(m_flatness) / 100.0);
    m_flatnessField->setDelegate(
        [](KRVRealTextField& field) { return flatnessHundredthsIn(field).has_value(); });
    form->addRow(paletteText(QStringLiteral("Flatness")), m_flatnessField);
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
    pressDefaultOnReturnIn(m_flatnessField);
}

KRVRealTextField& KRVRequestFlatnessPaletteController::flatnessField()
{
    window();
    return *m_flatnessField;
}

QPushButton& KRVRequestFlatnessPaletteController::okButton()
{
    window();
    return *m_OKButton;
}

QPushButton& KRVRequestFlatnessPaletteController::cancelButton()
{
    window();
    return *m_cancelButton;
}

void KRVRequestFlatnessPaletteController::buttonAction(QPushButton* sender)
{
    window();
    if (!isRunning())
        return;
    if (sender != m_OKButton) {
        endRun(cancelCode);
        return;
    }
    const std::optional<long> hundredths = flatnessHundredthsIn(*m_flatnessField);
    if (!hundredths)
        return;
    m_flatness = *hundredths;
    endRun(okCode);
}
