#include "ui/palettes/KRVNumericPaletteController.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVMeasurementCommand.h"
#include "platform/ModalLoop.h"
#include "platform/WindowFrameAutosave.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "ui/controls/KRVDrawFrameCell.h"
#include "ui/controls/KRVDrawerIndicatorButton.h"
#include "ui/controls/KRVGetResponderValue.h"
#include "ui/controls/KRVPanel.h"
#include "ui/controls/KRVTitleText.h"
#include "ui/controls/KRVValuesTextField.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

KRVNumericPaletteController::ModalRunner& numericPaletteRunner()
{
    static KRVNumericPaletteController::ModalRunner runner;
    return runner;
}

// The palette's window hands what the user does to the window itself (Escape, the close
// box, activation) to its controller.
class KRVNumericPaletteWindow : public KRVPanel {
public:
    KRVNumericPaletteWindow(KRVNumericPaletteController& controller) : m_controller(controller) {}

    void reject() override
    {
        m_controller.buttonAction(KRVNumericPaletteController::Button::Cancel);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The close box cancels whatever the fields hold.
        if (m_controller.isRunning()) {
            event->ignore();
            m_controller.buttonAction(KRVNumericPaletteController::Button::Cancel);
            return;
        }
        QDialog::closeEvent(event);
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange) {
            if (isActiveWindow())
                m_controller.windowDidBecomeKey();
            else
                m_controller.windowDidResignKey();
        }
        QDialog::changeEvent(event);
    }

private:
    KRVNumericPaletteController& m_controller;
};

// A preset value as the drawer lists it: numbers in their shortest form.
QString presetValueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QString::asprintf("%g", number) : value.toString();
}

} // namespace

KRVNumericPaletteController::KRVNumericPaletteController(QString nibName, QString widthLabel,
                                                         QString heightLabel)
    : m_nibName(std::move(nibName)), m_widthLabel(std::move(widthLabel)),
      m_heightLabel(std::move(heightLabel))
{
}

KRVNumericPaletteController::~KRVNumericPaletteController() = default;

KRVNumericPaletteController::ModalRunner
KRVNumericPaletteController::setModalRunner(ModalRunner runner)
{
    return std::exchange(numericPaletteRunner(), std::move(runner));
}

QString KRVNumericPaletteController::paletteText(const QString& key)
{
    return KRVTitleText(key);
}

QDialog& KRVNumericPaletteController::window()
{
    if (!m_window) {
        build();
        awakeFromNib();
        windowDidLoad();
    }
    return *m_window;
}

KRVValuesTextField& KRVNumericPaletteController::widthCombo()
{
    window();
    return *m_widthCombo;
}

KRVValuesTextField& KRVNumericPaletteController::heightCombo()
{
    window();
    return *m_heightCombo;
}

QPushButton& KRVNumericPaletteController::okButton()
{
    window();
    return *m_okButton;
}

QPushButton& KRVNumericPaletteController::recButton()
{
    window();
    return *m_recButton;
}

QPushButton& KRVNumericPaletteController::cancelButton()
{
    window();
    return *m_cancelButton;
}

void KRVNumericPaletteController::build()
{
    auto* dialog = new KRVNumericPaletteWindow(*this);
    m_window.reset(dialog);
    dialog->setObjectName(m_nibName);
    dialog->setWindowTitle(paletteText(m_nibName));
    dialog->setWindowModality(Qt::ApplicationModal);

    auto* root = new QHBoxLayout(dialog);
    auto* column = new QVBoxLayout;
    root->addLayout(column);
    auto* form = new QFormLayout;
    m_form = form;
    column->addLayout(form);
    m_widthCombo = new KRVValuesTextField(dialog);
    m_widthCombo->setObjectName(QStringLiteral("width"));
    m_heightCombo = new KRVValuesTextField(dialog);
    m_heightCombo->setObjectName(QStringLiteral("height"));
    for (KRVValuesTextField* field : {m_widthCombo, m_heightCombo}) {
        field->setDoubleValue(0);
        field->installEventFilter(this);
    }
    m_widthCombo->setNextKeyView(m_heightCombo);
    m_heightCombo->setNextKeyView(m_widthCombo);
    form->addRow(paletteText(m_widthLabel), m_widthCombo);
    form->addRow(paletteText(m_heightLabel), m_heightCombo);
    m_extraLayout = new QVBoxLayout;
    column->addLayout(m_extraLayout);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    m_drawerButton = new KRVDrawerIndicatorButton(dialog);
    m_drawerButton->setToolTip(paletteText(QStringLiteral("Preset values")));
    buttons->addWidget(m_drawerButton);
    buttons->addStretch();
    m_recButton = new QPushButton(paletteText(QStringLiteral("REC")), dialog);
    m_cancelButton = new QPushButton(paletteText(QStringLiteral("Cancel")), dialog);
    m_okButton = new QPushButton(paletteText(QStringLiteral("OK")), dialog);
    m_okButton->setDefault(true);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             m_drawerButton, m_recButton, m_cancelButton, m_okButton}) {
        // A pressed button must not take the focus from the field being edited: the field
        // commits its text when the button acts, and may refuse it.
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    connect(m_okButton, &QPushButton::clicked, this, [this] { buttonAction(Button::OK); });
    connect(m_recButton, &QPushButton::clicked, this, [this] { buttonAction(Button::REC); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { buttonAction(Button::Cancel); });
    connect(m_drawerButton, &QToolButton::clicked, this, [this] { toggleBottomDrawer(); });

    m_drawer = new QListWidget(dialog);
    m_drawer->setObjectName(QStringLiteral("drawer"));
    m_drawer->setFocusPolicy(Qt::NoFocus);
    m_drawer->setMaximumWidth(120);
    m_drawerControl.setPanel(*dialog, *m_drawer, [this] { fillDrawer(); });
    root->addWidget(m_drawer);
    connect(m_drawer, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseFromDrawer(item->text()); });
}

void KRVNumericPaletteController::setUpFields(long valuesType, const QString& originString)
{
    for (KRVValuesTextField* field : {m_widthCombo, m_heightCombo}) {
        field->setValuesType(valuesType);
        field->setOriginString(originString);
    }
}

void KRVNumericPaletteController::setUpSideFields()
{
    setUpFields(createRectValuesType, QStringLiteral("150"));
    for (KRVValuesTextField* side : {m_widthCombo, m_heightCombo}) {
        side->setMinimum(leastSide);
        side->setMaximum(greatestSide);
        side->setDoubleValue(firstSide);
    }
}

void KRVNumericPaletteController::windowDidLoad()
{
    // A floating panel that opens with its OK button under the pointer.
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint);
    KRVDrawFrameCell::frameEveryPopUp(*m_window);
    m_window->adjustSize();
    static_cast<KRVPanel*>(m_window.get())->center();
    // Under the pointer the first time; where the user left it after that.
    if (m_keepsFrame)
        pf::setFrameAutosaveName(*m_window, m_nibName);
}

bool KRVNumericPaletteController::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<KRVValuesTextField*>(watched);
    if (!field)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        m_lastFocusedField = field;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return in a field is the default button, which commits the field first.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            buttonAction(Button::OK);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

long KRVNumericPaletteController::runModal()
{
    if (m_running)
        return cancelCode;
    QDialog& dialog = window();
    m_code = cancelCode;
    m_running = true;
    // Each run starts on the first field, ready to be typed over, whichever field was used
    // last.
    KRVFocusFirstControl(dialog);
    if (const ModalRunner runner = numericPaletteRunner()) {
        dialog.show();
        runner(*this);
    } else {
        pf::execModal(dialog);
    }
    // A run left without a button (the application quitting) creates nothing.
    if (m_running)
        endRun(cancelCode);
    return m_code;
}

bool KRVNumericPaletteController::commitEditing()
{
    return KRVGetResponderValue(*m_window);
}

void KRVNumericPaletteController::buttonAction(Button button)
{
    if (!m_window)
        return;
    if (button == Button::Cancel) {
        // Cancel closes whatever the fields hold; a text they refused is dropped.
        if (!commitEditing())
            KRVDropRefusedTexts(*m_window);
        endRun(cancelCode);
        return;
    }
    if (!commitEditing())
        return;
    if (!checkValues())
        return;
    if (button == Button::REC)
        if (const std::shared_ptr<KRVValuesInAdvanceManager> presets =
                KRVValuesTextField::currentValuesInAdvanceManager())
            recordValues(*presets);
    endRun(okCode);
}

void KRVNumericPaletteController::recordValues(KRVValuesInAdvanceManager& presets)
{
    for (const KRVValuesTextField* field : {m_widthCombo, m_heightCombo})
        // A text that is no number is no value to offer again.
        if (const std::optional<double> value = field->finiteDoubleValue())
            presets.valueTypeAppendNewValue(field->valuesType(), *value);
}

void KRVNumericPaletteController::setFieldRowVisible(QWidget& field, bool visible)
{
    window();
    m_form->setRowVisible(&field, visible);
}

void KRVNumericPaletteController::setFieldLabel(QWidget& field, const QString& text)
{
    window();
    if (auto* label = qobject_cast<QLabel*>(m_form->labelForField(&field)))
        label->setText(text);
}

void KRVNumericPaletteController::addFieldRow(const QString& label, QWidget& field)
{
    window();
    m_form->addRow(label, &field);
}

void KRVNumericPaletteController::endRun(long code)
{
    m_code = code;
    m_running = false;
    m_window->done(code == okCode ? QDialog::Accepted : QDialog::Rejected);
}

void KRVNumericPaletteController::getWidth(double& width, double& height) const
{
    width = m_widthCombo ? m_widthCombo->doubleValue() : 0;
    height = m_heightCombo ? m_heightCombo->doubleValue() : 0;
}

void KRVNumericPaletteController::setMeasureValue()
{
    window();
    const std::shared_ptr<KRVCommand> command =
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(
            QStringLiteral("measurement"));
    const auto* measurement = dynamic_cast<const KRVMeasurementCommand*>(command.get());
    m_widthCombo->setText(QString::asprintf("%g", measurement ? measurement->deltaX() : 0.0));
    m_heightCombo->setText(QString::asprintf("%g", measurement ? measurement->deltaY() : 0.0));
}

void KRVNumericPaletteController::exchangeEachValue()
{
    window();
    const QString width = m_widthCombo->text();
    m_widthCombo->setText(m_heightCombo->text());
    m_heightCombo->setText(width);
}

void KRVNumericPaletteController::openSender()
{
    window();
    m_drawerControl.open();
}

void KRVNumericPaletteController::fillDrawer()
{
    QStringList values;
    if (const std::shared_ptr<KRVValuesInAdvanceManager> presets =
            KRVValuesTextField::currentValuesInAdvanceManager())
        for (const QVariant& value : presets->arrayForValuesType(m_widthCombo->valuesType()))
            values.append(presetValueText(value));
    m_widthCombo->setStringList(values);
    m_heightCombo->setStringList(values);
    m_drawer->clear();
    m_drawer->addItems(values);
}

void KRVNumericPaletteController::chooseFromDrawer(const QString& value)
{
    KRVValuesTextField* field = focusedField();
    if (field->chooseString(value))
        field->setFocus();
}

KRVValuesTextField* KRVNumericPaletteController::focusedField()
{
    if (auto* field = qobject_cast<KRVValuesTextField*>(m_window->focusWidget()))
        return field;
    return m_lastFocusedField ? m_lastFocusedField : m_widthCombo;
}
