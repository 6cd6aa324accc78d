#include "ui/palettes/KRVRectangleCreatePaletteController.h"

#include "platform/Alert.h"
#include "ui/controls/KRVRealTextField.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

KRVRectangleCreatePaletteController&
KRVRectangleCreatePaletteController::sharedRectangleCreatePaletteController()
{
    static KRVRectangleCreatePaletteController controller;
    return controller;
}

KRVRectangleCreatePaletteController::KRVRectangleCreatePaletteController()
    : KRVNumericPaletteController(QStringLiteral("KRVRectangleCreatePalette"),
                                  QStringLiteral("Width"), QStringLiteral("Height"))
{
    setKeepsFrame(false);
}

void KRVRectangleCreatePaletteController::awakeFromNib()
{
    setUpSideFields();
    QDialog& dialog = window();
    auto* extend = new QPushButton(paletteText(QStringLiteral("Corner radius")), &dialog);
    extend->setObjectName(QStringLiteral("extend"));
    extend->setFocusPolicy(Qt::NoFocus);
    extend->setCheckable(false);
    // The box alone makes the difference between the collapsed and the extended window.
    extraLayout().setSpacing(0);
    extraLayout().addWidget(extend, 0, Qt::AlignLeft);
    m_radiusBox = new QGroupBox(&dialog);
    m_radiusBox->setFixedHeight(radiusBoxHeight);
    auto* form = new QFormLayout(m_radiusBox);
    m_raidusXTextField = new KRVRealTextField(m_radiusBox);
    m_raidusXTextField->setObjectName(QStringLiteral("radiusOfX"));
    m_radiusYTextField = new KRVRealTextField(m_radiusBox);
    m_radiusYTextField->setObjectName(QStringLiteral("radiusOfY"));
    for (KRVRealTextField* field : {m_raidusXTextField, m_radiusYTextField})
        field->setDoubleValue(0);
    form->addRow(paletteText(QStringLiteral("Radius X")), m_raidusXTextField);
    form->addRow(paletteText(QStringLiteral("Radius Y")), m_radiusYTextField);
    extraLayout().addWidget(m_radiusBox);
    QObject::connect(extend, &QPushButton::clicked, this, [this] { extendAction(); });
    extendAction();
}

KRVRealTextField& KRVRectangleCreatePaletteController::radiusXTextField()
{
    window();
    return *m_raidusXTextField;
}

KRVRealTextField& KRVRectangleCreatePaletteController::radiusYTextField()
{
    window();
    return *m_radiusYTextField;
}

QGroupBox& KRVRectangleCreatePaletteController::radiusBox()
{
    window();
    return *m_radiusBox;
}

void KRVRectangleCreatePaletteController::getRadiusOfX(double& radiusX, double& radiusY) const
{
    radiusX = m_raidusXTextField ? m_raidusXTextField->doubleValue() : 0;
    radiusY = m_radiusYTextField ? m_radiusYTextField->doubleValue() : 0;
}

void KRVRectangleCreatePaletteController::extendPanelAction()
{
    QDialog& dialog = window();
    QRect frame = dialog.geometry();
    if (!m_isExtend) {
        m_radiusBox->hide();
        frame.setHeight(frame.height() - radiusBoxHeight);
        dialog.setMinimumHeight(0);
        dialog.setGeometry(frame);
        m_isExtend = true;
    } else {
        frame.setHeight(frame.height() + radiusBoxHeight);
        dialog.setGeometry(frame);
        m_radiusBox->show();
        m_isExtend = false;
    }
}

bool KRVRectangleCreatePaletteController::checkValues()
{
    double width = 0;
    double height = 0;
    double radiusX = 0;
    double radiusY = 0;
    getWidth(width, height);
    getRadiusOfX(radiusX, radiusY);
    // A radius of exactly half the side passes.
    if (radiusX <= width / 2 && radiusY <= height / 2)
        return true;
    pf::Alert alert;
    alert.messageText = QStringLiteral("Some values of radius are over the size of the Rect.");
    alert.informativeText = QString();
    alert.buttons = {QStringLiteral("OK"), QStringLiteral("CANCEL")};
    return alert.runModal() == pf::Alert::FirstButtonReturn;
}
