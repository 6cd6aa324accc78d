#include "ui/palettes/KRVDAndDMovePaletteController.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVMeasurementCommand.h"
#include "commands/modify/KRVSelectionMoves.h"
#include "ui/controls/KRVDAndDMovePanel.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/palettes/KRVModalPaletteWindow.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace {

// An arrow pointing along the direction, y up as on the sheet.
class KRVDirectionArrowView : public QWidget {
public:
    explicit KRVDirectionArrowView(const float& angle, QWidget* parent)
        : QWidget(parent), m_angle(angle)
    {
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(-m_angle);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
        painter.drawLine(QPointF(-24, 0), QPointF(24, 0));
        painter.drawLine(QPointF(24, 0), QPointF(14, -7));
        painter.drawLine(QPointF(24, 0), QPointF(14, 7));
    }

private:
    const float& m_angle;
};

} // namespace

KRVDAndDMovePaletteController& KRVDAndDMovePaletteController::sharedDAndDMovePaletteController()
{
    static KRVDAndDMovePaletteController controller;
    return controller;
}

KRVDAndDMovePaletteController::KRVDAndDMovePaletteController()
    : KRVModalPaletteController(QStringLiteral("KRVDAndDMovePalette"))
{
}

QDialog* KRVDAndDMovePaletteController::makeWindow()
{
    return new KRVModalPaletteWindow<KRVDAndDMovePanel>(*this);
}

void KRVDAndDMovePaletteController::centerWindow(QDialog& window)
{
    if (auto* panel = qobject_cast<KRVDAndDMovePanel*>(&window))
        panel->center();
    else
        KRVModalPaletteController::centerWindow(window);
}

void KRVDAndDMovePaletteController::awakeFromNib(QDialog& window)
{
    auto* column = new QVBoxLayout(&window);
    // The edge's direction between the two buttons, each captioned under it; Return in the
    // distance field is the end button.
    auto* choice = new QGridLayout;
    column->addLayout(choice);
    m_PORForDirectionView = new KRVDirectionArrowView(m_angle, &window);
    m_PORForDirectionView->setObjectName(QStringLiteral("direction"));
    choice->addWidget(m_PORForDirectionView, 0, 1, 2, 1, Qt::AlignCenter);
    m_startButton = new KRVDirectionIndicatorButton(1, &window);
    m_endButton = new KRVDirectionIndicatorButton(0, &window);
    const std::pair<KRVDirectionIndicatorButton*, const char*> buttons[] = {
        {m_startButton, "To start"}, {m_endButton, "To end"}};
    for (int at = 0; const auto& [button, caption] : buttons) {
        const QString text = paletteText(QLatin1String(caption));
        button->setObjectName(QLatin1String(caption));
        button->setToolTip(text);
        button->setAccessibleName(text);
        button->setFocusPolicy(Qt::NoFocus);
        choice->addWidget(button, 0, at, Qt::AlignCenter);
        choice->addWidget(new QLabel(text, &window), 1, at, Qt::AlignCenter);
        at += 2;
    }
    connect(m_startButton, &QAbstractButton::clicked, this,
            [this] { buttonAction(Button::Start); });
    connect(m_endButton, &QAbstractButton::clicked, this, [this] { buttonAction(Button::End); });
    auto* form = new QFormLayout;
    column->addLayout(form);
    m_distanceTextField = new KRVRealTextField(&window);
    m_distanceTextField->setObjectName(QStringLiteral("distance"));
    m_distanceTextField->setDoubleValue(0);
    pressDefaultOnReturnIn(m_distanceTextField);
    form->addRow(paletteText(QStringLiteral("Distance")), m_distanceTextField);
    setUpViewWithAngle(m_angle);
}

void KRVDAndDMovePaletteController::setUpViewWithAngle(float degrees)
{
    m_angle = degrees;
    if (m_PORForDirectionView)
        m_PORForDirectionView->update();
    for (KRVDirectionIndicatorButton* button : {m_startButton, m_endButton})
        if (button)
            button->setAngle(degrees);
}

double KRVDAndDMovePaletteController::distance() const
{
    return m_distanceTextField ? m_distanceTextField->doubleValue() : 0;
}

void KRVDAndDMovePaletteController::setMeasureValue()
{
    window();
    const std::shared_ptr<KRVCommand> command =
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(
            QStringLiteral("measurement"));
    const auto* measurement = dynamic_cast<const KRVMeasurementCommand*>(command.get());
    m_distanceTextField->setText(
        QString::asprintf("%g", measurement ? measurement->distance() : 0.0));
}

KRVRealTextField& KRVDAndDMovePaletteController::distanceTextField()
{
    window();
    return *m_distanceTextField;
}

KRVDirectionIndicatorButton& KRVDAndDMovePaletteController::startButton()
{
    window();
    return *m_startButton;
}

KRVDirectionIndicatorButton& KRVDAndDMovePaletteController::endButton()
{
    window();
    return *m_endButton;
}

void KRVDAndDMovePaletteController::buttonAction(Button button)
{
    window();
    if (!isRunning())
        return;
    // The field being edited commits its text first; a refusal keeps the palette up.
    if (window().focusWidget() == m_distanceTextField &&
        !m_distanceTextField->textShouldEndEditing())
        return;
    if (!KRVFieldHoldsFiniteNumber(*m_distanceTextField))
        return;
    endRun(button == Button::Start ? startCode : endCode);
}
