#include "ui/controls/KRVFlatPopUp.h"

#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

void KRVDrawFlatPopUp(QPainter& painter, const QComboBox& popUp)
{
    QStyleOptionComboBox option;
    option.initFrom(&popUp);
    option.editable = false;
    option.frame = false;
    option.subControls = QStyle::SC_ComboBoxEditField | QStyle::SC_ComboBoxArrow;
    option.currentText = popUp.currentText();
    option.currentIcon = popUp.itemIcon(popUp.currentIndex());
    option.iconSize = popUp.iconSize();
    const QPalette::ColorGroup group = popUp.isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QStyle& style = *popUp.style();
    painter.save();
    painter.setPen(option.palette.color(group, QPalette::ButtonText));
    style.drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, &popUp);
    QStyleOption arrow = option;
    arrow.rect =
        style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &popUp);
    style.drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, &popUp);
    painter.restore();
}
