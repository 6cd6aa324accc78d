#include "ui/palettes/KRVSplitShapesPaletteController.h"

#include "ui/controls/KRVValuesTextField.h"

#include <QPushButton>

#include <cmath>
#include <optional>

namespace {

std::optional<long> splitCountIn(const KRVRealTextField& field)
{
    const std::optional<double> value = field.finiteDoubleValue();
    if (!value || *value < 0 || *value > KRVSplitShapesPaletteController::maximumCount ||
        *value != std::trunc(*value))
        return std::nullopt;
    return long(*value);
}

} // namespace

KRVSplitShapesPaletteController&
KRVSplitShapesPaletteController::sharedSplitShapesPaletteController()
{
    static KRVSplitShapesPaletteController controller;
    return controller;
}

KRVSplitShapesPaletteController::KRVSplitShapesPaletteController()
    : KRVNumericPaletteController(QStringLiteral("KRVSplitShapesPalette"),
                                  QStringLiteral("Columns"), QStringLiteral("Rows"))
{
    setKeepsFrame(false);
}

void KRVSplitShapesPaletteController::awakeFromNib()
{
    QDialog& dialog = window();
    recButton().hide();
    m_lengthField = new KRVValuesTextField(&dialog);
    m_lengthField->setObjectName(QStringLiteral("pieces"));
    m_lengthField->installEventFilter(this);
    addFieldRow(paletteText(QStringLiteral("Pieces")), *m_lengthField);
    widthCombo().setNextKeyView(&heightCombo());
    heightCombo().setNextKeyView(m_lengthField);
    m_lengthField->setNextKeyView(&widthCombo());
    for (KRVValuesTextField* field : {&widthCombo(), &heightCombo(), m_lengthField}) {
        field->setDoubleValue(1);
        field->setDelegate([](KRVRealTextField& typed) { return splitCountIn(typed).has_value(); });
    }
}

KRVValuesTextField& KRVSplitShapesPaletteController::lengthNumberField()
{
    window();
    return *m_lengthField;
}

bool KRVSplitShapesPaletteController::checkValues()
{
    for (const KRVValuesTextField* field : {&widthCombo(), &heightCombo(), m_lengthField})
        if (!splitCountIn(*field))
            return false;
    return true;
}

void KRVSplitShapesPaletteController::getWidthNumber(long& widthNumber, long& heightNumber,
                                                     long& lengthNumber) const
{
    double width = 0, height = 0;
    getWidth(width, height);
    const auto clamp = [](double value) {
        // The fields hold whole counts in range; a text set around them cannot run away.
        return value >= 0 && value <= maximumCount ? long(value) : -1;
    };
    widthNumber = clamp(width);
    heightNumber = clamp(height);
    lengthNumber = m_lengthField ? clamp(m_lengthField->doubleValue()) : 0;
}
