#include "ui/palettes/KRVTransformByNumberPaletteController.h"

#include "ui/controls/KRVValuesTextField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

KRVTransformByNumberPaletteController::KRVTransformByNumberPaletteController(QString nibName,
                                                                             QString firstLabel,
                                                                             QString secondLabel)
    : KRVNumericPaletteController(std::move(nibName), std::move(firstLabel), std::move(secondLabel))
{
}

void KRVTransformByNumberPaletteController::awakeFromNib()
{
    QDialog& dialog = window();
    recButton().hide();
    m_selectOriginMatrix = new QButtonGroup(&dialog);
    const struct {
        int tag;
        const char* key;
        const char* name;
    } origins[] = {{selectionCenterTag, "Centre of the selection", "originCenter"},
                   {mouseDownPointTag, "Clicked point", "originClicked"}};
    for (const auto& origin : origins) {
        auto* button = new QRadioButton(paletteText(QString::fromLatin1(origin.key)), &dialog);
        button->setObjectName(QString::fromLatin1(origin.name));
        m_selectOriginMatrix->addButton(button, origin.tag);
        extraLayout().addWidget(button);
    }
    m_selectOriginMatrix->button(selectionCenterTag)->setChecked(true);
    m_isCopyButton = new QCheckBox(paletteText(QStringLiteral("Copy")), &dialog);
    m_isCopyButton->setObjectName(QStringLiteral("isCopy"));
    m_isCopyButton->setChecked(false);
    extraLayout().addWidget(m_isCopyButton);
    for (KRVValuesTextField* field : {&widthCombo(), &heightCombo()})
        field->setDelegate([this](KRVRealTextField& typed) { return fieldAccepts(typed); });
}

bool KRVTransformByNumberPaletteController::fieldAccepts(const KRVRealTextField& field) const
{
    // A number too long for a double reads as 0 elsewhere: refused here, not taken as 0.
    const std::optional<double> value = field.finiteDoubleValue();
    const auto* values = qobject_cast<const KRVValuesTextField*>(&field);
    return value && values && acceptsValue(*values, *value);
}

bool KRVTransformByNumberPaletteController::acceptsValue(const KRVValuesTextField&, double) const
{
    return true;
}

bool KRVTransformByNumberPaletteController::checkValues()
{
    for (KRVValuesTextField* field : {&widthCombo(), &heightCombo()})
        if (!fieldAccepts(*field))
            return false;
    return true;
}

bool KRVTransformByNumberPaletteController::originIsMouseDownPoint() const
{
    return m_selectOriginMatrix && m_selectOriginMatrix->checkedId() == mouseDownPointTag;
}

void KRVTransformByNumberPaletteController::setOriginIsMouseDownPoint(bool on)
{
    originButton(on ? mouseDownPointTag : selectionCenterTag).setChecked(true);
}

bool KRVTransformByNumberPaletteController::isCopy() const
{
    return m_isCopyButton && m_isCopyButton->isChecked();
}

void KRVTransformByNumberPaletteController::setIsCopy(bool on)
{
    copyCheckBox().setChecked(on);
}

QCheckBox& KRVTransformByNumberPaletteController::copyCheckBox()
{
    window();
    return *m_isCopyButton;
}

QRadioButton& KRVTransformByNumberPaletteController::originButton(int tag)
{
    window();
    return *static_cast<QRadioButton*>(m_selectOriginMatrix->button(tag));
}
