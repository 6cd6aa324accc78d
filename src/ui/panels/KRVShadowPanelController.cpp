/*
 * Keeps the shadow values in a key-value controller that stands between the panel's controls and
 * the shapes selected in the inspector panel's view. A value the user changes goes from control to
 * controller, and an observer then writes it to the shapes; the on/off pop-up bypasses this path
 * and acts on the shapes directly. updateUI runs the other way, from selection to controller, with
 * m_ignoreChangeValue set so that the same observers write nothing back. A second group of
 * observers refreshes the controls through showValues. The widgets exist only once windowDidLoad
 * has run, so code that can run earlier calls window() or tests for null.
 */
#include "ui/panels/KRVShadowPanelController.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVPanelManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShadowValue.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "view/KRVSelectManager.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

const QString shadowEnabledKey = QStringLiteral("selection.enabled");
const QString shadowColorKey = QStringLiteral("selection.shadowColor");
const QString shadowBlurRadiusKey = QStringLiteral("selection.shadowBlurRadius");
const QString shadowLengthKey = QStringLiteral("selection.shadowLength");
const QString shadowAngleKey = QStringLiteral("selection.shadowAngle");
const QString shadowTypeKey = QStringLiteral("selection.shadowType");
// Also the text by which updateUI finds the temporary pop-up item again, so it has to differ from
// the titles of the two fixed items.
const QString mixedTitle = QStringLiteral("???");

// A number as the fields show it: at the single precision the panel keeps; no value, empty.
QString shadowPanelNumberText(const QVariant& value)
{
    // QString::number keeps six significant digits by default, so 12.3456789 shows as 12.3457 and
    // 1234567 as 1.23457e+06.
    return value.isValid() ? QString::number(value.toFloat()) : QString();
}

} // namespace

KRVShadowPanelController& KRVShadowPanelController::sharedShadowPanelController()
{
    static KRVShadowPanelController controller;
    return controller;
}

KRVShadowPanelController::KRVShadowPanelController()
    : KRVPanelController(QStringLiteral("Shadow"), QStringLiteral("KRVShadowPanel"))
{
    // The first values go in before any observer is registered, so building the panel cannot write
    // to the selected shapes.
    m_controller.setValueForKeyPath(true, shadowEnabledKey);
    setControllerFromShadowValue(nullptr);
    // Values put in while loading are not the user's: they are not written back.
    const auto write = [this](auto operation) {
        // The flag is read when a notification arrives, not when the observer is registered, so
        // updateUI can switch writing off and on around its own changes.
        return [this, operation](const QString&) {
            if (!m_ignoreChangeValue)
                (this->*operation)();
        };
    };
    m_controller.addObserverForKeyPath(
        this, shadowColorKey,
        write(&KRVShadowPanelController::updateSelectedShapesAboutShadowColor));
    // Length and angle share one operation, because a shape stores its shadow distance as a single
    // size that depends on both.
    m_controller.addObserverForKeyPath(
        this, shadowLengthKey,
        write(&KRVShadowPanelController::updateSelectedShapesAboutShadowSize));
    m_controller.addObserverForKeyPath(
        this, shadowAngleKey,
        write(&KRVShadowPanelController::updateSelectedShapesAboutShadowSize));
    m_controller.addObserverForKeyPath(
        this, shadowBlurRadiusKey,
        write(&KRVShadowPanelController::updateSelectedShapesAboutShadowBlurRadius));
    m_controller.addObserverForKeyPath(
        this, shadowTypeKey, write(&KRVShadowPanelController::updateselectedShapesAboutShadowType));
    // Whatever wrote a value, the controls show it.
    for (const QString& key : {shadowEnabledKey, shadowColorKey, shadowBlurRadiusKey,
                               shadowLengthKey, shadowAngleKey, shadowTypeKey})
        m_controller.addObserverForKeyPath(&m_controller, key,
                                           [this](const QString&) { showValues(); });
}

KRVShadowPanelController::~KRVShadowPanelController() = default;

void KRVShadowPanelController::windowDidLoad(QWidget& window)
{
    // The window is the parent of every control and destroys them; the members are plain pointers
    // into it.
    auto* form = new QFormLayout(&window);
    m_hasShadowPopUp = new QComboBox(&window);
    m_hasShadowPopUp->setObjectName(QStringLiteral("hasShadowPopUp"));
    // The item data carries the tag. Code that reads or sets the choice goes by this data, because
    // updateUI can add a third item that has none.
    m_hasShadowPopUp->addItem(QStringLiteral("Shadow"), hasShadowTag);
    m_hasShadowPopUp->addItem(QStringLiteral("No shadow"), noShadowTag);
    m_colorButton = new KRVColorButton(&window);
    m_colorButton->setObjectName(QStringLiteral("shadowColorButton"));
    m_blurRadiusField = new KRVRealTextField(&window);
    m_blurRadiusField->setObjectName(QStringLiteral("shadowBlurRadiusField"));
    m_lengthField = new KRVRealTextField(&window);
    m_lengthField->setObjectName(QStringLiteral("shadowLengthField"));
    m_angleField = new KRVRealTextField(&window);
    m_angleField->setObjectName(QStringLiteral("shadowAngleField"));
    m_typePopUp = new QComboBox(&window);
    m_typePopUp->setObjectName(QStringLiteral("shadowTypePopUp"));
    m_typePopUp->addItem(QStringLiteral("Fill"), 0);
    m_typePopUp->addItem(QStringLiteral("Stroke"), 1);
    form->addRow(QStringLiteral("Shadow"), m_hasShadowPopUp);
    form->addRow(QStringLiteral("Colour"), m_colorButton);
    form->addRow(QStringLiteral("Blur"), m_blurRadiusField);
    form->addRow(QStringLiteral("Length"), m_lengthField);
    form->addRow(QStringLiteral("Angle"), m_angleField);
    form->addRow(QStringLiteral("Type"), m_typePopUp);

    // activated is emitted for a choice by the user, not for setCurrentIndex, so updateUI and
    // showValues can move the pop-ups without starting these actions.
    QObject::connect(m_hasShadowPopUp, &QComboBox::activated, &window, [this] { setHasShadow(); });
    QObject::connect(m_colorButton, &KRVColorButton::colorPicked, &window, [this] {
        if (m_colorButton->selectedColor())
            setSColor(*m_colorButton->selectedColor());
    });
    const std::pair<KRVRealTextField*, QString> fields[] = {
        {m_blurRadiusField, shadowBlurRadiusKey},
        {m_lengthField, shadowLengthKey},
        {m_angleField, shadowAngleKey},
    };
    // Each lambda holds its own copy of the key, as the array is gone when this method returns.
    // The value is narrowed to float before it is stored, which is the precision updateUI uses
    // too.
    for (const auto& [field, key] : fields)
        QObject::connect(field, &KRVRealTextField::valueCommitted, &window,
                         [this, key = key](double value) {
                             m_controller.setValueForKeyPath(float(value), key);
                         });
    QObject::connect(m_typePopUp, &QComboBox::activated, &window, [this] {
        m_controller.setValueForKeyPath(m_typePopUp->currentData().toInt(), shadowTypeKey);
    });
    // The keyboard starts on the on/off choice, from which Tab reaches the values in order.
    m_hasShadowPopUp->setFocus();
    // The controller already holds values from the constructor, but showValues had no controls to
    // put them in until now.
    showValues();
}

// window() comes first because the pointer stays null until windowDidLoad has run. The other
// control accessors below follow the same rule.
QComboBox& KRVShadowPanelController::hasShadowPopUp()
{
    window();
    return *m_hasShadowPopUp;
}

KRVColorButton& KRVShadowPanelController::shadowColorButton()
{
    window();
    return *m_colorButton;
}

KRVRealTextField& KRVShadowPanelController::blurRadiusField()
{
    window();
    return *m_blurRadiusField;
}

KRVRealTextField& KRVShadowPanelController::lengthField()
{
    window();
    return *m_lengthField;
}

KRVRealTextField& KRVShadowPanelController::angleField()
{
    window();
    return *m_angleField;
}

QComboBox& KRVShadowPanelController::typePopUp()
{
    window();
    return *m_typePopUp;
}

void KRVShadowPanelController::showValues()
{
    // One pointer stands for all the controls, since windowDidLoad creates them together before it
    // first calls this method. Earlier changes stay in the controller and are shown when the
    // window loads.
    if (!m_hasShadowPopUp)
        return;
    // Enabled means that something is selected, not that a shadow is on: a single shape without a
    // shadow leaves the value fields usable, while an empty selection disables the on/off pop-up
    // as well.
    const bool enabled = m_controller.valueForKeyPath(shadowEnabledKey).toBool();
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_hasShadowPopUp, m_colorButton, m_blurRadiusField,
                                         m_lengthField, m_angleField, m_typePopUp})
        control->setEnabled(enabled);
    const QVariant color = m_controller.valueForKeyPath(shadowColorKey);
    // A stored value that is no colour empties the button instead of showing a default colour.
    m_colorButton->setSelectedColor(color.canConvert<pf::Color>()
                                        ? std::optional<pf::Color>(color.value<pf::Color>())
                                        : std::nullopt);
    m_blurRadiusField->setText(
        shadowPanelNumberText(m_controller.valueForKeyPath(shadowBlurRadiusKey)));
    m_lengthField->setText(shadowPanelNumberText(m_controller.valueForKeyPath(shadowLengthKey)));
    m_angleField->setText(shadowPanelNumberText(m_controller.valueForKeyPath(shadowAngleKey)));
    // A missing type has to be told apart from type 0, since an invalid QVariant also converts to
    // 0. Missing gives index -1, no entry; 0 gives "Fill"; 3 gives "Stroke".
    const QVariant type = m_controller.valueForKeyPath(shadowTypeKey);
    // Every type other than 0 casts the shadow of the stroke.
    m_typePopUp->setCurrentIndex(!type.isValid() ? -1 : type.toLongLong() == 0 ? 0 : 1);
}

void KRVShadowPanelController::showWindow()
{
    KRVPanelController::showWindow();
    updateUI();
}

bool KRVShadowPanelController::windowShouldClose()
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    // The menu item may not be found; then only the check mark is left alone and the rest still
    // runs.
    if (QAction* item = delegate.mainMenuManager().menuItemFromRepresentedObject(
            QStringLiteral("showShadowPanel")))
        item->setChecked(false);
    delegate.panelManager().setIsShowShadowPanel(true);
    return true;
}

// Callers use selectManager() without testing it, so a view that has none is reported as no view.
KRVDrawingView* KRVShadowPanelController::view()
{
    KRVDrawingView* view = KRVInspectorPanelController::sharedInspectorPanelController().view();
    return view && view->selectManager() ? view : nullptr;
}

// Needs the pop-up to exist, which updateUI ensures. It searches by data, so the result does not
// depend on the order of the items.
void KRVShadowPanelController::selectHasShadowTag(int tag)
{
    m_hasShadowPopUp->setCurrentIndex(m_hasShadowPopUp->findData(tag));
}

void KRVShadowPanelController::updateUI()
{
    // The pop-up is used directly below, so the window has to be loaded first.
    window();
    // Set before the first value goes in. Otherwise each value loaded would be written to all
    // selected shapes, and a mixed selection would be levelled just by being shown.
    m_ignoreChangeValue = true;
    if (KRVDrawingView* shown = view()) {
        const KRVSelectManager& selection = *shown->selectManager();
        const int mixed = m_hasShadowPopUp->findText(mixedTitle);
        if (mixed >= 0)
            m_hasShadowPopUp->removeItem(mixed);
        const unsigned long count =
            selection.isSelectedShapes() ? selection.countOfSelectedShapes() : 0;
        // With nothing selected only the enabled state changes; the other values stay in the
        // controller and show greyed out.
        if (count == 0) {
            m_controller.setValueForKeyPath(false, shadowEnabledKey);
        } else if (selection.isOnlyOneSelectedShapes()) {
            const auto shape = selection.selectedFirstShape();
            m_controller.setValueForKeyPath(true, shadowEnabledKey);
            selectHasShadowTag(shape->hasShadow() ? hasShadowTag : noShadowTag);
            // A shape without a shadow leaves the values shown before.
            if (shape->hasShadow())
                setControllerFromShadowValue(shape->shadowValue().get());
        } else {
            // The checks below compare every shape with the first, including shapes whose shadow
            // is off, so shadowValue() must not be null for any of them. Where a check finds no
            // difference, the first shape's value stands for the whole selection.
            const ShapeList& shapes = *selection.selectedShapes();
            const auto first = selection.selectedFirstShape();
            const auto shadow = first->shadowValue();
            m_controller.setValueForKeyPath(true, shadowEnabledKey);
            if (hasDiffAboutHasShadowInShapes(shapes)) {
                // Added without data, so it matches neither tag. It comes last, and its index is
                // therefore the count minus one, here 2.
                m_hasShadowPopUp->addItem(mixedTitle);
                m_hasShadowPopUp->setCurrentIndex(m_hasShadowPopUp->count() - 1);
            } else {
                selectHasShadowTag(first->hasShadow() ? hasShadowTag : noShadowTag);
            }
            // Grey is a real colour in the controller, unlike the invalid values used for mixed
            // numbers; only the ignore flag keeps it from reaching the shapes.
            m_controller.setValueForKeyPath(
                QVariant::fromValue(hasDiffAboutShadowColorInShapes(shapes)
                                        ? pf::Color::grayColor()
                                        : shadow->shadowColor()),
                shadowColorKey);
            m_controller.setValueForKeyPath(hasDiffAboutShadowBlurRadiusInShapes(shapes)
                                                ? QVariant()
                                                : QVariant(float(shadow->shadowBlurRadius())),
                                            shadowBlurRadiusKey);
            // Length and angle are emptied together, because the comparison is made on the size.
            // Sizes (3, 4) and (4, 3) both have length 5, yet the length is shown empty too.
            if (hasDiffAboutShadowSizeInShapes(shapes)) {
                m_controller.setValueForKeyPath(QVariant(), shadowLengthKey);
                m_controller.setValueForKeyPath(QVariant(), shadowAngleKey);
            } else {
                double length = 0, angle = 0;
                shadowLength(length, angle, *shadow);
                m_controller.setValueForKeyPath(float(length), shadowLengthKey);
                m_controller.setValueForKeyPath(float(angle), shadowAngleKey);
            }
            m_controller.setValueForKeyPath(hasDiffAboutShadowTypeInShapes(shapes)
                                                ? QVariant()
                                                : QVariant(qlonglong(shadow->shadowType())),
                                            shadowTypeKey);
        }
    }
    m_ignoreChangeValue = false;
}

// Does not set the ignore flag itself. Once the observers are registered, a call without it writes
// the values to the selected shapes one by one, the length still paired with the previous angle.
// The local default value lives to the end of the method, so the reference to it stays valid.
void KRVShadowPanelController::setControllerFromShadowValue(const KRVShadowValue* value)
{
    const KRVShadowValue defaults;
    const KRVShadowValue& shadow = value ? *value : defaults;
    double length = 0, angle = 0;
    shadowLength(length, angle, shadow);
    m_controller.setValueForKeyPath(QVariant::fromValue(shadow.shadowColor()), shadowColorKey);
    m_controller.setValueForKeyPath(float(shadow.shadowBlurRadius()), shadowBlurRadiusKey);
    m_controller.setValueForKeyPath(float(length), shadowLengthKey);
    m_controller.setValueForKeyPath(float(angle), shadowAngleKey);
    m_controller.setValueForKeyPath(qlonglong(shadow.shadowType()), shadowTypeKey);
}

void KRVShadowPanelController::shadowLength(double& length, double& angle,
                                            const KRVShadowValue& value)
{
    const double x = value.shadowSize().width;
    const double y = value.shadowSize().height;
    // A zero size has no direction, so the angle is fixed at 0.
    if (x == 0 && y == 0) {
        length = 0;
        angle = 0;
        return;
    }
    // Sizes on an axis get their exact angle here, free of the rounding in atan2 and the
    // conversion from radians.
    if (x == 0) {
        angle = y > 0 ? 90 : 270;
    } else if (y == 0) {
        angle = x < 0 ? 180 : 0;
    } else {
        // atan2 gives -180 to 180 degrees, and negative results move up by a full turn: (1, -1)
        // gives -45 and becomes 315.
        angle = std::atan2(y, x) * 180 / std::numbers::pi;
        if (angle < 0)
            angle += 360;
        else if (angle >= 360)
            angle -= 360;
    }
    // The tolerance catches sizes that were computed from an angle: length 10 at 90 degrees has a
    // width near 6e-16 instead of 0. The height is positive here and serves as the length
    // directly.
    if (std::fabs(angle - 90) <= 90 * DBL_EPSILON) {
        length = y;
    } else if (std::fabs(angle - 270) <= 270 * DBL_EPSILON) {
        // The last branch would fail on this axis: for (0, -5), x > y selects x / cos and yields 0
        // instead of 5.
        length = std::fabs(y);
    } else if (y == 0) {
        // The same holds for the horizontal axis: for (-5, 0), y / sin would yield 0 instead of 5.
        length = std::fabs(x);
    } else {
        // Neither x nor y is 0 here, and both quotients give the same hypotenuse. For (3, 4) the
        // angle is about 53.13 and 4 / sin gives 5; for (-3, -4), x > y holds and 3 / |cos| gives
        // 5 as well.
        const double radians = angle * std::numbers::pi / 180;
        length = x > y ? std::fabs(x / std::cos(radians)) : std::fabs(y / std::sin(radians));
    }
}

NSSize KRVShadowPanelController::shadowSizeFromLength(double length, double angle)
{
    const double l = float(length);
    const double radians = double(float(angle)) * std::numbers::pi / 180;
    // A negative length points the opposite way: -5 at 0 degrees gives (-5, 0), which shadowLength
    // reads back as 5 at 180.
    return {l * std::cos(radians), l * std::sin(radians)};
}

void KRVShadowPanelController::setHasShadow()
{
    KRVDrawingView* shown = view();
    if (!shown)
        return;
    const bool on = m_hasShadowPopUp->currentData() == QVariant(hasShadowTag);
    if (const auto& shapes = shown->selectManager()->selectedShapes()) {
        // The filter is canHasShadow and not hasShadow, since shapes without a shadow must be
        // reachable in order to switch it on.
        for (const auto& shape : *shapes) {
            if (shape && shape->canHasShadow()) {
                shape->setHasShadow(on);
                shape->didChangeBounds();
            }
        }
    }
    updateUI();
}

void KRVShadowPanelController::setSColor(const pf::Color& color)
{
    // The shapes are not touched here; the colour observer writes to them, unless the ignore flag
    // is set.
    m_controller.setValueForKeyPath(QVariant::fromValue(color), shadowColorKey);
}

// Common path of the four value updates: it does nothing without a view or selection and skips
// null entries and shapes whose shadow is off. didChangeBounds follows the change, so the shape
// already holds its new shadow when it is told.
template <class Change> void KRVShadowPanelController::updateSelectedShapesWithShadow(Change change)
{
    KRVDrawingView* shown = view();
    if (!shown)
        return;
    const auto& shapes = shown->selectManager()->selectedShapes();
    if (!shapes)
        return;
    for (const auto& shape : *shapes) {
        if (shape && shape->hasShadow()) {
            change(*shape);
            shape->didChangeBounds();
        }
    }
}

void KRVShadowPanelController::updateSelectedShapesAboutShadowColor()
{
    const QVariant value = m_controller.valueForKeyPath(shadowColorKey);
    // A missing colour writes nothing, whereas a missing number in the methods below reads as 0.
    if (!value.canConvert<pf::Color>())
        return;
    const pf::Color color = value.value<pf::Color>();
    updateSelectedShapesWithShadow([&](KRVShape& shape) { shape.setShadowColor(color); });
}

void KRVShadowPanelController::updateSelectedShapesAboutShadowBlurRadius()
{
    const double radius = m_controller.valueForKeyPath(shadowBlurRadiusKey).toFloat();
    updateSelectedShapesWithShadow([&](KRVShape& shape) { shape.setShadowBlurRadius(radius); });
}

void KRVShadowPanelController::updateSelectedShapesAboutShadowSize()
{
    // Runs when either the length or the angle changes and takes the other from the controller.
    // With length 10 stored, changing the angle from 0 to 90 turns the size from (10, 0) into
    // about (0, 10).
    const NSSize size =
        shadowSizeFromLength(m_controller.valueForKeyPath(shadowLengthKey).toFloat(),
                             m_controller.valueForKeyPath(shadowAngleKey).toFloat());
    updateSelectedShapesWithShadow([&](KRVShape& shape) { shape.setShadowSize(size); });
}

void KRVShadowPanelController::updateselectedShapesAboutShadowType()
{
    // Negative types are raised to 0 before the cast, because -1 would turn into a huge unsigned
    // number.
    const qlonglong type = m_controller.valueForKeyPath(shadowTypeKey).toLongLong();
    updateSelectedShapesWithShadow(
        [&](KRVShape& shape) { shape.setShadowType((unsigned long)std::max<qlonglong>(type, 0)); });
}

bool KRVShadowPanelController::hasDiffAboutHasShadowInShapes(const ShapeList& shapes)
{
    return std::any_of(shapes.begin(), shapes.end(), [&](const auto& shape) {
        return shape->hasShadow() != shapes.front()->hasShadow();
    });
}

bool KRVShadowPanelController::hasDiffAboutShadowColorInShapes(const ShapeList& shapes)
{
    // front() is read before the loop, so the list must not be empty. The first shape is also
    // compared with itself, which finds no difference.
    const pf::Color first = shapes.front()->shadowValue()->shadowColor();
    return std::any_of(shapes.begin(), shapes.end(), [&](const auto& shape) {
        return !first.isEqualToColor(shape->shadowValue()->shadowColor());
    });
}

bool KRVShadowPanelController::hasDiffAboutShadowBlurRadiusInShapes(const ShapeList& shapes)
{
    const double first = shapes.front()->shadowValue()->shadowBlurRadius();
    return std::any_of(shapes.begin(), shapes.end(), [&](const auto& shape) {
        // The tolerance is relative to the first radius: at 10, differences up to about 0.0000012
        // count as equal. At 0 there is none, and any other radius is a difference.
        return std::fabs(first - shape->shadowValue()->shadowBlurRadius()) > first * FLT_EPSILON;
    });
}

bool KRVShadowPanelController::hasDiffAboutShadowSizeInShapes(const ShapeList& shapes)
{
    const NSSize first = shapes.front()->shadowValue()->shadowSize();
    return std::any_of(shapes.begin(), shapes.end(), [&](const auto& shape) {
        return !(shape->shadowValue()->shadowSize() == first);
    });
}

bool KRVShadowPanelController::hasDiffAboutShadowTypeInShapes(const ShapeList& shapes)
{
    const unsigned long first = shapes.front()->shadowValue()->shadowType();
    return std::any_of(shapes.begin(), shapes.end(), [&](const auto& shape) {
        return shape->shadowValue()->shadowType() != first;
    });
}
