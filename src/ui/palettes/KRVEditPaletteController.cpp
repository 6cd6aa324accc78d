#include "ui/palettes/KRVEditPaletteController.h"

#include "annotations/KRVSetNilValueInDimension.h"
#include "platform/Alert.h"
#include "platform/ModalLoop.h"
#include "platform/WindowFrameAutosave.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVSetNilValueInShape.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVDrawFrameCell.h"
#include "ui/controls/KRVDrawerIndicatorButton.h"
#include "ui/controls/KRVGetResponderValue.h"
#include "ui/controls/KRVPanel.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVTitleText.h"
#include "ui/controls/KRVValueConversion.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/palettes/KRVADimensionEditPaletteController.h"
#include "ui/palettes/KRVArcEditPaletteController.h"
#include "ui/palettes/KRVBalloonEditPaletteController.h"
#include "ui/palettes/KRVCircleEditPaletteController.h"
#include "ui/palettes/KRVDDimensionEditPaletteController.h"
#include "ui/palettes/KRVEllipseArcEditPaletteController.h"
#include "ui/palettes/KRVGroupEditPaletteController.h"
#include "ui/palettes/KRVImageEditPaletteController.h"
#include "ui/palettes/KRVLeaderNoteEditPaletteController.h"
#include "ui/palettes/KRVLetterEditPaletteController.h"
#include "ui/palettes/KRVMarkerCreatePaletteController.h"
#include "ui/palettes/KRVPartEditPaletteController.h"
#include "ui/palettes/KRVPolygonEditPaletteController.h"
#include "ui/palettes/KRVRDimensionEditPaletteController.h"
#include "ui/palettes/KRVRectangleEditPaletteController.h"
#include "ui/palettes/KRVSDimensionEditPaletteController.h"
#include "ui/palettes/KRVTextEditPaletteController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

KRVEditPaletteController::ModalRunner& editPaletteRunner()
{
    static KRVEditPaletteController::ModalRunner runner;
    return runner;
}

QString selectionPath(const QString& key)
{
    return QStringLiteral("selection.") + key;
}

// The palette's window hands what the user does to the window itself (Escape, the close box,
// activation) and the shape's request to refill an emptied field to its controller.
class KRVEditPaletteWindow : public KRVPanel,
                             public KRVSetNilValueInShape,
                             public KRVSetNilValueInDimension {
public:
    explicit KRVEditPaletteWindow(KRVEditPaletteController& controller) : m_controller(controller)
    {
    }

    void reject() override
    {
        // Escape cancels: a run must never end with the document's undo still paused.
        if (m_controller.isRunning())
            m_controller.buttonAction(KRVEditPaletteController::Button::Cancel);
        else
            QDialog::reject();
    }
    void setNilValueInShapeForKey(const QString& key) override
    {
        m_controller.setNilValueInShapeForKey(key);
    }
    void setNilValueInDimensionForKey(const QString& key) override
    {
        m_controller.setNilValueInDimensionForKey(key);
    }
    void setNilValueInStyleForKey(const QString& key) override
    {
        m_controller.setNilValueInStyleForKey(key);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (m_controller.isRunning()) {
            event->ignore();
            m_controller.buttonAction(KRVEditPaletteController::Button::Cancel);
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
    KRVEditPaletteController& m_controller;
};

// A number field of a shape key: an emptied field hands the copy no value (the shape then
// asks for its refill) rather than keeping the field in editing.
class KRVShapeValueField : public KRVRealTextField {
public:
    using NilHandler = std::function<void()>;
    KRVShapeValueField(QWidget* parent, NilHandler onNil)
        : KRVRealTextField(parent), m_onNil(std::move(onNil))
    {
    }
    bool textShouldEndEditing() override
    {
        if (!text().trimmed().isEmpty())
            return KRVRealTextField::textShouldEndEditing();
        keepShownText();
        m_onNil();
        return true;
    }

private:
    NilHandler m_onNil;
};

} // namespace

KRVEditPaletteController::KRVEditPaletteController(QString nibName) : m_nibName(std::move(nibName))
{
    m_isHiddenController.setValueForKeyPath(true, QStringLiteral("selection.isHidden"));
}

KRVEditPaletteController::~KRVEditPaletteController() = default;

KRVEditPaletteController::ModalRunner KRVEditPaletteController::setModalRunner(ModalRunner runner)
{
    return std::exchange(editPaletteRunner(), std::move(runner));
}

QString KRVEditPaletteController::paletteText(const QString& key)
{
    return KRVTitleText(key);
}

KRVEditPaletteController* KRVEditPaletteController::paletteForShape(const KRVShape& shape)
{
    // By the exact class: a class built on another (a circle on the rectangle) has a palette
    // of its own, or none yet.
    const QString name = shape.classNameForCoder();
    if (name == QLatin1String("KRVRectangle"))
        return &KRVRectangleEditPaletteController::sharedRectangleEditPaletteController();
    if (name == QLatin1String("KRVCircle"))
        return &KRVCircleEditPaletteController::sharedCircleEditPaletteController();
    if (name == QLatin1String("KRVEllipseArc"))
        return &KRVEllipseArcEditPaletteController::sharedEllipseArcEditPaletteController();
    if (name == QLatin1String("KRVArc"))
        return &KRVArcEditPaletteController::sharedArcEditPaletteController();
    if (name == QLatin1String("KRVPolygon"))
        return &KRVPolygonEditPaletteController::sharedPolygonEditPaletteController();
    if (name == QLatin1String("KRVImage"))
        return &KRVImageEditPaletteController::sharedImageEditPaletteController();
    if (name == QLatin1String("KRVGroup"))
        return &KRVGroupEditPaletteController::sharedGroupEditPaletteController();
    if (name == QLatin1String("KRVPart"))
        return &KRVPartEditPaletteController::sharedPartEditPaletteController();
    if (name == QLatin1String("KRVText"))
        return &KRVTextEditPaletteController::sharedTextEditPaletteController();
    if (name == QLatin1String("KRVLetter"))
        return &KRVLetterEditPaletteController::sharedLetterEditPaletteController();
    if (name == QLatin1String("KRVMarker"))
        return &KRVMarkerCreatePaletteController::sharedMarkerCreatePaletteController();
    // The shapes that carry a style.
    if (name == QLatin1String("KRVStraightDimension"))
        return &KRVSDimensionEditPaletteController::sharedSDimensionEditPaletteController();
    if (name == QLatin1String("KRVRadiusDimension"))
        return &KRVRDimensionEditPaletteController::sharedRDimensionEditPaletteController();
    if (name == QLatin1String("KRVDiameterDimension"))
        return &KRVDDimensionEditPaletteController::sharedDDimensionEditPaletteController();
    if (name == QLatin1String("KRVAngleDimension"))
        return &KRVADimensionEditPaletteController::sharedADimensionEditPaletteController();
    if (name == QLatin1String("KRVLeaderNote"))
        return &KRVLeaderNoteEditPaletteController::sharedLeaderNoteEditPaletteController();
    if (name == QLatin1String("KRVBalloon"))
        return &KRVBalloonEditPaletteController::sharedBalloonEditPaletteController();
    return nullptr;
}

void KRVEditPaletteController::startEditingShape(const std::shared_ptr<KRVShape>& shape,
                                                 KRVGraphicView& view)
{
    KRVEditPaletteController* palette = shape ? paletteForShape(*shape) : nullptr;
    if (!palette || palette->isRunning())
        return;
    palette->window();
    palette->willStartEditing();
    palette->setIsPlural(false);
    palette->setEditShape(shape);
    palette->runModal();
    palette->setEditShape(nullptr);
    view.setEditingShape(nullptr);
}

void KRVEditPaletteController::startEditingSelection(KRVGraphicView& view)
{
    const std::optional<KRVSelectManager::ShapeList>& shapes =
        view.selectManager()->selectedShapes();
    if (!shapes || shapes->empty() || !shapes->front())
        return;
    KRVEditPaletteController* palette = paletteForShape(*shapes->front());
    if (!palette || palette->isRunning())
        return;
    palette->window();
    palette->willStartEditing();
    palette->setIsPlural(true);
    palette->setEditShape(shapes->front());
    palette->runModal();
    palette->setEditShape(nullptr);
}

KRVPanel& KRVEditPaletteController::window()
{
    if (!m_window)
        build();
    return *m_window;
}

QPushButton& KRVEditPaletteController::okButton()
{
    window();
    return *m_okButton;
}

QPushButton& KRVEditPaletteController::cancelButton()
{
    window();
    return *m_cancelButton;
}

KRVRealTextField* KRVEditPaletteController::fieldForKey(const QString& key)
{
    window();
    const auto found = m_controls.find(key);
    return found == m_controls.end() ? nullptr : qobject_cast<KRVRealTextField*>(found->second);
}

QCheckBox* KRVEditPaletteController::checkBoxForKey(const QString& key)
{
    window();
    const auto found = m_controls.find(key);
    return found == m_controls.end() ? nullptr : qobject_cast<QCheckBox*>(found->second);
}

QWidget* KRVEditPaletteController::controlForKey(const QString& key)
{
    window();
    const auto found = m_controls.find(key);
    return found == m_controls.end() ? nullptr : found->second;
}

QCheckBox* KRVEditPaletteController::tickBoxForKey(const QString& key)
{
    window();
    const auto found = m_ticks.find(key);
    return found == m_ticks.end() ? nullptr : found->second;
}

void KRVEditPaletteController::build()
{
    auto* dialog = new KRVEditPaletteWindow(*this);
    m_window.reset(dialog);
    dialog->setObjectName(m_nibName);
    dialog->setWindowTitle(paletteText(m_nibName));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* root = new QHBoxLayout(dialog);
    auto* column = new QVBoxLayout;
    root->addLayout(column);
    auto* form = new QFormLayout;
    column->addLayout(form);

    m_drawer = new QWidget(dialog);
    m_drawer->setObjectName(QStringLiteral("drawer"));
    auto* drawerLayout = new QVBoxLayout(m_drawer);
    if (hasDrawer())
        m_drawerControl.setPanel(*dialog, *m_drawer);

    awakeFromNib(*form, *drawerLayout);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    m_drawerButton = new KRVDrawerIndicatorButton(dialog);
    buttons->addWidget(m_drawerButton);
    buttons->addStretch();
    m_cancelButton = new QPushButton(paletteText(QStringLiteral("Cancel")), dialog);
    m_okButton = new QPushButton(paletteText(QStringLiteral("OK")), dialog);
    m_okButton->setDefault(true);
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{m_drawerButton, m_cancelButton, m_okButton}) {
        // A pressed button must not take the focus from the field being edited: the field
        // commits its text when the button acts, and may refuse it.
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    connect(m_okButton, &QPushButton::clicked, this, [this] { buttonAction(Button::OK); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { buttonAction(Button::Cancel); });
    connect(m_drawerButton, &QToolButton::clicked, this, [this] { toggleBottomDrawer(); });
    root->addWidget(m_drawer);
    if (!hasDrawer()) {
        m_drawerButton->hide();
        m_drawer->hide();
    }

    m_isHiddenController.addObserverForKeyPath(
        this, QStringLiteral("selection.isHidden"), [this](const QString& path) {
            const bool hidden = m_isHiddenController.valueForKeyPath(path).toBool();
            for (const auto& [key, tick] : m_ticks)
                tick->setHidden(hidden);
        });
    const bool hidden =
        m_isHiddenController.valueForKeyPath(QStringLiteral("selection.isHidden")).toBool();
    for (const auto& [key, tick] : m_ticks)
        tick->setHidden(hidden);
    KRVDrawFrameCell::frameEveryPopUp(*dialog);
    dialog->adjustSize();
    pf::setFrameAutosaveName(*dialog, m_nibName);
}

void KRVEditPaletteController::bindKey(const QString& key, QWidget& control, QCheckBox& tick)
{
    m_controls[key] = &control;
    m_ticks[key] = &tick;
    tick.setObjectName(key + QStringLiteral("Tick"));
    // Reached by Tab (a click leaves the field being edited alone): in plural mode the
    // fields stay disabled until ticked, so the keyboard must reach the ticks.
    tick.setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(&tick, &control);
    const QString path = selectionPath(key);
    controllerForKey(key).addObserverForKeyPath(this, path,
                                                [this, key](const QString&) { refreshField(key); });
    m_isEnableController.addObserverForKeyPath(
        this, path, [this, key, &control, &tick](const QString& changed) {
            const bool on = m_isEnableController.valueForKeyPath(changed).toBool();
            control.setEnabled(isControlEnabledForKey(key));
            const QSignalBlocker blocker(&tick);
            tick.setChecked(on);
        });
    connect(&tick, &QCheckBox::toggled, this,
            [this, path](bool on) { m_isEnableController.setValueForKeyPath(on, path); });
}

KRVRealTextField& KRVEditPaletteController::addRealField(QFormLayout& form, const QString& key,
                                                         const QString& label)
{
    // No value for the copy: the shape beeps and asks for the refill shortly afterwards, so
    // the field is left empty until then.
    return addRealField(form, key, label, nullptr);
}

KRVRealTextField&
KRVEditPaletteController::addRealField(QFormLayout& form, const QString& key, const QString& label,
                                       std::shared_ptr<const KRVValueConversion> conversion)
{
    auto* field = new KRVShapeValueField(form.parentWidget(), [this, key] {
        if (const pf::ObjectPointer object = editObjectForKey(key))
            object->setValueForKey(QVariant(), key);
    });
    field->setObjectName(key);
    field->installEventFilter(this);
    connect(field, &KRVRealTextField::valueCommitted, this, [this, key, conversion](double value) {
        setEditValue(conversion ? conversion->reverseTransformedValue(value) : QVariant(value),
                     key);
    });
    if (conversion)
        m_shows[key] = [field, conversion](const QVariant& value) {
            const QVariant shown = conversion->transformedValue(value);
            if (shown.isValid())
                field->setDoubleValue(shown.toDouble());
            else
                field->clear();
        };
    addTickedRow(form, key, label, *field);
    return *field;
}

KRVValuesTextField& KRVEditPaletteController::addValuesField(QFormLayout& form, const QString& key,
                                                             const QString& label, bool takesText)
{
    auto* field = new KRVValuesTextField(form.parentWidget());
    field->setObjectName(key);
    field->installEventFilter(this);
    if (takesText) {
        field->setTakesAnyText(true);
        field->setDelegate([this, key](KRVRealTextField& edited) {
            setEditValue(edited.text(), key);
            return true;
        });
    } else {
        connect(field, &KRVRealTextField::valueCommitted, this,
                [this, key](double value) { setEditValue(value, key); });
    }
    addTickedRow(form, key, label, *field);
    return *field;
}

void KRVEditPaletteController::addPopUp(QFormLayout& form, const QString& key, const QString& label,
                                        QComboBox& popUp)
{
    popUp.setObjectName(key);
    connect(&popUp, &QComboBox::activated, this, [this, key, &popUp](int index) {
        const QVariant value = popUp.itemData(index);
        if (value.isValid())
            setEditValue(value, key);
    });
    addTickedRow(form, key, label, popUp);
}

KRVRealTextField& KRVEditPaletteController::addTextField(QFormLayout& form, const QString& key,
                                                         const QString& label)
{
    auto* field = new KRVRealTextField(form.parentWidget());
    field->setObjectName(key);
    field->setTakesAnyText(true);
    field->installEventFilter(this);
    field->setDelegate([this, key](KRVRealTextField& self) {
        setEditValue(self.text(), key);
        return true;
    });
    addBoundControl(form, key, label, *field,
                    [field](const QVariant& value) { field->setText(value.toString()); });
    return *field;
}

void KRVEditPaletteController::addBoundControl(QFormLayout& form, const QString& key,
                                               const QString& label, QWidget& control,
                                               ShowValue show)
{
    m_shows[key] = std::move(show);
    addTickedRow(form, key, label, control);
}

void KRVEditPaletteController::updateControlEnabled(const QString& key)
{
    const auto found = m_controls.find(key);
    if (found != m_controls.end())
        found->second->setEnabled(isControlEnabledForKey(key));
}

QCheckBox& KRVEditPaletteController::addCheckBox(QFormLayout& form, const QString& key,
                                                 const QString& label)
{
    auto* box = new QCheckBox(paletteText(label), form.parentWidget());
    box->setObjectName(key);
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) { setEditValue(on, key); });
    addTickedRow(form, key, QString(), *box);
    return *box;
}

QComboBox&
KRVEditPaletteController::addPopUp(QFormLayout& form, const QString& key, const QString& label,
                                   const std::vector<std::pair<QString, QVariant>>& entries)
{
    auto* popUp = new QComboBox(form.parentWidget());
    for (const auto& [title, value] : entries)
        popUp->addItem(paletteText(title), value);
    addPopUp(form, key, label, *popUp);
    return *popUp;
}

void KRVEditPaletteController::addControl(QFormLayout& form, const QString& key, QWidget& control,
                                          const QString& label)
{
    m_unboundKeys.insert(key);
    addTickedRow(form, key, label, control);
}

void KRVEditPaletteController::addTickedRow(QFormLayout& form, const QString& key,
                                            const QString& label, QWidget& control)
{
    auto* tick = new QCheckBox(form.parentWidget());
    auto* row = new QHBoxLayout;
    row->addWidget(tick);
    row->addWidget(&control);
    form.addRow(label.isEmpty() ? QString() : paletteText(label), row);
    bindKey(key, control, *tick);
}

void KRVEditPaletteController::refreshField(const QString& key)
{
    const auto found = m_controls.find(key);
    if (found == m_controls.end() || m_unboundKeys.count(key))
        return;
    const QVariant value = editValue(key);
    if (const auto show = m_shows.find(key); show != m_shows.end()) {
        show->second(value);
    } else if (auto* field = qobject_cast<KRVRealTextField*>(found->second)) {
        if (value.typeId() == QMetaType::QString)
            field->setText(value.toString());
        else if (value.isValid())
            field->setDoubleValue(value.toDouble());
        else
            field->clear();
    } else if (auto* popUp = qobject_cast<QComboBox*>(found->second)) {
        const QSignalBlocker blocker(popUp);
        popUp->setCurrentIndex(popUp->findData(value));
    } else if (auto* box = qobject_cast<QCheckBox*>(found->second)) {
        const QSignalBlocker blocker(box);
        box->setChecked(value.toBool());
    }
}

void KRVEditPaletteController::refreshAllFields()
{
    for (const auto& [key, control] : m_controls)
        refreshField(key);
}

void KRVEditPaletteController::setIsPlural(bool plural)
{
    window();
    if (plural)
        setViewsAllDisEnable();
    else
        setViewsAllEnable();
    m_isHiddenController.setValueForKeyPath(!plural, QStringLiteral("selection.isHidden"));
    m_plural = plural;
}

void KRVEditPaletteController::setViewsAllEnable()
{
    for (const QString& key : editKeys())
        m_isEnableController.setValueForKeyPath(true, selectionPath(key));
}

void KRVEditPaletteController::setViewsAllDisEnable()
{
    for (const QString& key : editKeys())
        m_isEnableController.setValueForKeyPath(false, selectionPath(key));
}

bool KRVEditPaletteController::isEnabledKey(const QString& key) const
{
    return m_isEnableController.valueForKeyPath(selectionPath(key)).toBool();
}

void KRVEditPaletteController::setEditShape(const std::shared_ptr<KRVShape>& shape)
{
    window();
    if (!shape) {
        releaseEditShape();
        m_editShapeController.setContentObject(nullptr);
        m_undoPause.reset();
        m_editShape.reset();
        m_handedShape.reset();
        m_fieldShape.reset();
        return;
    }
    m_handedShape = shape;
    m_editShape = shape->copy();
    m_fieldShape = m_editShape;
    setUpEditShape();
    pauseUndoRegistration();
    m_editShapeController.setContentObject(m_editShape);
    refreshAllFields();
}

void KRVEditPaletteController::bindFieldsToShape(const std::shared_ptr<KRVShape>& shape)
{
    window();
    m_fieldShape = shape;
    m_editShapeController.setContentObject(shape);
    if (shape)
        refreshAllFields();
}

void KRVEditPaletteController::pauseUndoRegistration()
{
    if (m_editShape && !m_undoPause)
        m_undoPause.emplace(m_editShape->undoManager());
}

void KRVEditPaletteController::setEditValue(const QVariant& value, const QString& key)
{
    controllerForKey(key).setValueForKeyPath(value, selectionPath(key));
}

QVariant KRVEditPaletteController::editValue(const QString& key) const
{
    const pf::ObjectPointer object = editObjectForKey(key);
    return object ? object->valueForKey(key) : QVariant();
}

pf::ObjectPointer KRVEditPaletteController::editObjectForKey(const QString&) const
{
    return m_fieldShape;
}

KRVObjectController& KRVEditPaletteController::controllerForKey(const QString&)
{
    return m_editShapeController;
}

KRVDrawingView* KRVEditPaletteController::editView() const
{
    const std::shared_ptr<KRVSectionItem> section =
        m_editShape ? m_editShape->sectionItem() : nullptr;
    return section && section->tabViewItem() ? section->tabViewItem()->graphicView() : nullptr;
}

KRVEditPaletteController::ShapeList KRVEditPaletteController::selectedShapesOfEditView() const
{
    const KRVDrawingView* view = editView();
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->selectedShapes())
        return {};
    return *selection->selectedShapes();
}

bool KRVEditPaletteController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return in a field is the default button, which commits the field first.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            buttonAction(Button::OK);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

long KRVEditPaletteController::runModal()
{
    if (m_running)
        return cancelCode;
    KRVPanel& dialog = window();
    m_code = cancelCode;
    m_running = true;
    dialog.adjustSize();
    dialog.center();
    // Each run starts on the first control, as the window showed it the first time: the
    // anchor picker of the palettes that have one (a digit key picks the point), else the
    // first field, ready to be typed over.
    KRVFocusFirstControl(dialog);
    if (const ModalRunner runner = editPaletteRunner()) {
        dialog.show();
        runner(*this);
    } else {
        pf::execModal(dialog);
    }
    // A run left without a button (the application quitting) writes nothing.
    if (m_running) {
        m_undoPause.reset();
        endRun(cancelCode);
    }
    return m_code;
}

void KRVEditPaletteController::buttonAction(Button button)
{
    if (!m_window)
        return;
    // Cancel closes whatever the fields hold; a text they refused is dropped.
    if (!KRVGetResponderValue(*m_window)) {
        if (button == Button::OK)
            return;
        KRVDropRefusedTexts(*m_window);
    }
    m_undoPause.reset();
    if (button != Button::OK) {
        endRun(cancelCode);
        return;
    }
    if (!validateOK()) {
        pauseUndoRegistration();
        return;
    }
    applyEditPropertiesToShapes(shapesToApply());
    endRun(okCode);
}

void KRVEditPaletteController::applyEditPropertiesToShapes(const ShapeList& shapes)
{
    const QStringList keys = editKeys();
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (!shape)
            continue;
        for (const QString& key : keys)
            if (isEnabledKey(key))
                shape->setValueForKey(editValue(key), key);
        shape->makeRealBounds();
        shape->didChangeBounds();
    }
}

void KRVEditPaletteController::endRun(long code)
{
    m_code = code;
    m_running = false;
    if (m_window) {
        m_window->done(code == okCode ? QDialog::Accepted : QDialog::Rejected);
        m_window->hide();
    }
    didEndRun(code);
}

void KRVEditPaletteController::setNilValueInShapeForKey(const QString& key)
{
    const QVariant value = editValue(key);
    if (value.isValid())
        setEditValue(value, key);
}

void KRVEditPaletteController::openSender()
{
    window();
    m_drawerControl.open();
}
