#include "ui/palettes/KRVRequestStringPaletteController.h"

#include "resources/KRVValuesInAdvanceManager.h"
#include "ui/controls/KRVPlaceholderFill.h"
#include "ui/controls/KRVValuesTextField.h"

#include <QDialog>

namespace {

// The radius as a balloon can take it: a finite number above 0.
std::optional<double> requestStringRadius(const KRVRealTextField& field)
{
    const std::optional<double> radius = field.finiteDoubleValue();
    if (!radius || *radius <= 0)
        return std::nullopt;
    return radius;
}

} // namespace

KRVRequestStringPaletteController&
KRVRequestStringPaletteController::sharedRequestStringPaletteController()
{
    static KRVRequestStringPaletteController controller;
    return controller;
}

KRVRequestStringPaletteController::KRVRequestStringPaletteController()
    : KRVNumericPaletteController(QStringLiteral("KRVRequestStringPalette"),
                                  QStringLiteral("strings:"), QStringLiteral("radius:"))
{
}

KRVValuesTextField& KRVRequestStringPaletteController::subTextField()
{
    window();
    return *m_subTextField;
}

void KRVRequestStringPaletteController::awakeFromNib()
{
    KRVValuesTextField& text = widthCombo();
    text.setTakesAnyText(true);
    text.setText(m_requestString);
    KRVValuesTextField& radius = heightCombo();
    radius.setDoubleValue(m_radius);
    // A radius a balloon cannot take keeps the field, and so the palette, in editing.
    radius.setDelegate(
        [](KRVRealTextField& field) { return requestStringRadius(field).has_value(); });
    m_subTextField = new KRVValuesTextField(&window());
    m_subTextField->setObjectName(QStringLiteral("subText"));
    m_subTextField->setTakesAnyText(true);
    m_subTextField->installEventFilter(this);
    m_subTextField->setDelegate(
        [this](KRVRealTextField& field) { return controlTextShouldEndEditing(field); });
    addFieldRow(paletteText(QStringLiteral("sub text:")), *m_subTextField);
}

void KRVRequestStringPaletteController::setWindowType(long type)
{
    window();
    m_windowType = type;
    const bool balloon = type == balloonWindow;
    window().setWindowTitle(paletteText(balloon ? QStringLiteral("create balloon")
                                                : QStringLiteral("create leaderNote")));
    KRVValuesTextField& text = rTextField();
    KRVValuesTextField& radius = radiusField();
    setFieldLabel(text, paletteText(QStringLiteral("strings:")));
    text.setValuesType(balloon ? balloonWindow : leaderNoteWindow);
    text.setText(m_requestString);
    setFieldRowVisible(radius, balloon);
    if (balloon) {
        setFieldLabel(radius, paletteText(QStringLiteral("radius:")));
        radius.setDoubleValue(m_radius);
    }
    // Tab walks the rows that are shown.
    text.setNextKeyView(balloon ? static_cast<QWidget*>(&radius) : m_subTextField);
    radius.setNextKeyView(m_subTextField);
    m_subTextField->setNextKeyView(&text);
    text.setFocus();
}

void KRVRequestStringPaletteController::setRequestString(const QString& text)
{
    m_requestString = text;
    if (m_subTextField)
        rTextField().setText(text);
}

bool KRVRequestStringPaletteController::controlTextShouldEndEditing(KRVRealTextField& control)
{
    // A fill that does not fit leaves the text as typed.
    if (const std::optional<QString> filled =
            KRVFillPlaceholders(rTextField().text(), control.text()))
        setRequestString(*filled);
    return true;
}

bool KRVRequestStringPaletteController::checkValues()
{
    if (m_windowType == balloonWindow) {
        const std::optional<double> radius = requestStringRadius(radiusField());
        if (!radius)
            return false;
        m_radius = static_cast<float>(*radius);
    }
    m_requestString = rTextField().text();
    return true;
}

void KRVRequestStringPaletteController::recordValues(KRVValuesInAdvanceManager& presets)
{
    // A text already in the list is not added again; the palette closes all the same.
    presets.valueTypeAppendNewValue(rTextField().valuesType(), rTextField().text());
}
