/*
 * Keeps the tools' numeric settings in one key-path store and shows the current tool's view in the
 * command box of the main document window. A command-change notification selects a view record,
 * and installInBox puts its view into the box and rebuilds the Tab loop. Window changes go through
 * setCurrentDocument, which empties the old box, picks or makes the new one and installs the same
 * record there. Writes to the store end in setValueForKeyPath, whose valueChanged signal keeps the
 * bound controls up to date. The remaining methods route button actions, end editing in the
 * panel's fields and move number keys and focus between the drawing and the view.
 */
#include "commands/core/KRVCommandViewController.h"

#include "commands/core/KRVEyedropperToolCommand.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVArrangeShapesActions.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandBox.h"
#include "commands/core/KRVCommandManager.h"
#include "platform/EventPump.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVDrawingView.h"
#include "ui/controls/KRVGetResponderValue.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVStylePopUpButton.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSnappedPoints.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>

#include <cmath>

namespace {

const QString commandViewSelectionPrefix = QStringLiteral("selection.");

QString selectionKeyPath(const QString& key)
{
    return commandViewSelectionPrefix + key;
}

// Numbers as the panel's fields store them; a real number asked for as an integer is cut
// toward zero, and anything that is no number reads 0.
double numberOf(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The conversion can succeed for an infinity or a NaN, so success alone is not enough; both
    // read 0 here.
    return ok && std::isfinite(number) ? number : 0;
}

} // namespace

KRVCommandViewController& KRVCommandViewController::sharedCommandViewController()
{
    static KRVCommandViewController controller;
    return controller;
}

KRVCommandViewController::KRVCommandViewController()
{
    // Fills the store before a tool or view can read it. No control is bound yet, so the signals
    // sent here reach nobody; loadViews later reads the stored values itself.
    resetValues();
    pf::NotificationCenter::defaultCenter().addObserver(
        this, KRVCurrentCommandDidChangeNotification, {},
        [this](const pf::Notification& notification) {
            if (const auto* manager = notification.object.as<KRVCommandManager>())
                receiveCurrentCommandDidChange(manager->currentCommand());
        });
    // Another section tab of the window whose box shows the panel: its view takes the
    // keyboard loop.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("currentViewDidChange"), {},
        [this](const pf::Notification& notification) {
            const auto* window = notification.object.as<KRVDrawWindowController>();
            // The test of m_box keeps a window without a command box from matching while the panel
            // has no box either, since two null pointers compare equal. A current view that is no
            // QWidget arrives as null and leaves the panel without a keyboard loop.
            if (window && m_box && window->commandBox() == m_box)
                receiveCurrentViewDidChange(dynamic_cast<QWidget*>(window->currentView()));
        });
}

KRVCommandViewController::~KRVCommandViewController()
{
    // m_viewHolder is a QPointer, so it reads null when the application object has already deleted
    // the views, and deleting null does nothing.
    delete m_viewHolder;
}

QVariantMap KRVCommandViewController::initialValues()
{
    struct DoubleSetting {
        const char* key;
        double value;
    };
    static constexpr DoubleSetting doubles[] = {
        {"angleA", 90},
        {"width", 0},
        {"height", 0},
        {"offsetY", 0},
        {"offsetX", 0},
        {"lineWidth", 20},
        {"pitchX", 0},
        {"pitchY", 0},
        {"deltaX", 0},
        {"deltaY", 0},
        {"distance", 0},
        {"offsetDistance", 10},
        {"radius", 0},
        {"length", 0},
        {"angleB", 0},
        {"edgeDistance1", 0},
        {"edgeDistance2", 0},
        {"edgeFlatness", 0.1},
        {"insHeight", 50},
        {"insPitch", 10},
        {"insRadius", 8},
        {"ratioOfLength", 0.38},
        {"wF", 0},
        {"hF", 0},
        {"rF", 0},
    };
    struct IntegerSetting {
        const char* key;
        long value;
    };
    // "lineJoinStyle" is the corner type of offsets: 0 miter, 1 round, 2 bevel.
    static constexpr IntegerSetting integers[] = {
        {"isPolygon", 0}, {"doubleLineIndex", 1}, {"copyNumber", 1},     {"copyTheLast", 1},
        {"edgeType", 1},  {"lineJoinStyle", 0},   {"insulatorIndex", 1}, {"numberOfPoints", 5},
    };
    QVariantMap values;
    for (const auto& setting : doubles)
        values.insert(selectionKeyPath(QLatin1String(setting.key)), QVariant(setting.value));
    // Stored as qlonglong, one of the two types integerForKey returns directly, without a detour
    // through double.
    for (const auto& setting : integers)
        values.insert(selectionKeyPath(QLatin1String(setting.key)),
                      QVariant::fromValue<qlonglong>(setting.value));
    return values;
}

void KRVCommandViewController::initValuesControllerWithDict(const QVariantMap& values)
{
    // Going through setValueForKeyPath announces the settings one by one, so bound controls
    // follow. Keys absent from the dictionary keep their values.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValueForKeyPath(it.value(), it.key());
}

void KRVCommandViewController::resetValues()
{
    initValuesControllerWithDict(initialValues());
}

double KRVCommandViewController::doubleForKey(const QString& key) const
{
    return numberOf(valueForKeyPath(selectionKeyPath(key)));
}

void KRVCommandViewController::setDouble(double value, const QString& key)
{
    setValueForKeyPath(QVariant(value), selectionKeyPath(key));
}

long KRVCommandViewController::integerForKey(const QString& key) const
{
    const QVariant value = valueForKeyPath(selectionKeyPath(key));
    // Whole numbers are returned as stored. A double holds 53 significant bits and would round
    // large ones.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return static_cast<long>(value.toLongLong());
    const double number = numberOf(value);
    // Casting a double that does not fit the integer type is undefined in C++, so the limit lies
    // just below 2^63, about 9.22e18. For example, 5.8 gives 5, -5.8 gives -5 and 1e19 gives 0.
    return std::abs(number) < 9.2e18 ? static_cast<long>(number) : 0;
}

void KRVCommandViewController::setInteger(long value, const QString& key)
{
    // A QVariant made from a plain long would carry the type Long, which integerForKey does not
    // test for.
    setValueForKeyPath(QVariant::fromValue<qlonglong>(value), selectionKeyPath(key));
}

QVariant KRVCommandViewController::valueForKeyPath(const QString& keyPath) const
{
    // An unknown path yields an invalid QVariant, which the typed accessors turn into 0.
    return m_values.value(keyPath);
}

void KRVCommandViewController::setValueForKeyPath(const QVariant& value, const QString& keyPath)
{
    // The value must be stored before the signal goes out, because the bound controls read it back
    // from the store in their slots. The signal is sent even when the value is unchanged.
    m_values.insert(keyPath, value);
    // Listeners get the plain key: "selection.width" is announced as "width". A path without the
    // prefix is stored silently.
    if (keyPath.startsWith(commandViewSelectionPrefix))
        emit valueChanged(keyPath.mid(commandViewSelectionPrefix.size()));
}

void KRVCommandViewController::setCurrentCommandViewWithDictionary(
    const KRVCommandViewRecord* record)
{
    // The record is copied, so the caller's pointer into the hash is not kept. Null leaves an
    // empty record, with neither view nor controls.
    m_record = record ? *record : KRVCommandViewRecord{};
}

void KRVCommandViewController::receiveCurrentCommandDidChange(
    const std::shared_ptr<KRVCommand>& command)
{
    // A null command changes nothing: the previous tool and its view stay current.
    if (!command)
        return;
    // Recorded whether or not a document window is main: a window that becomes main later
    // must show this tool, not the one before it.
    setCurrentCommand(command);
    // The eyedropper's check boxes show the switches of the eyedropper that is current.
    const auto eyedropper = std::dynamic_pointer_cast<KRVEyedropperToolCommand>(command);
    setEyedropperSwitches(eyedropper ? &eyedropper->switches() : nullptr);
    const QString name = command->commandViewName();
    if (name.isEmpty()) {
        setCurrentCommandViewWithDictionary(nullptr);
    } else {
        // The first call builds the views. Without a widget application the hash is empty, and
        // then, as for a name without a record, the tool gets no view.
        const auto& records = commandViewsDic();
        const auto record = records.constFind(name);
        setCurrentCommandViewWithDictionary(record == records.constEnd() ? nullptr : &*record);
    }
    // Without a box the record just waits; setCurrentDocument installs it when a window becomes
    // main.
    if (m_box)
        installInBox();
}

void KRVCommandViewController::installInBox()
{
    // Callers check m_box first, since it is used here untested. The holder is handed over before
    // the view, so the box already has it when it changes views.
    m_box->setViewKeeper(m_viewHolder);
    m_box->setCommandView(m_record.commandView, m_command ? m_command->commandName() : QString());
    // This comes after the view is in the box because QWidget::setTabOrder needs both widgets in
    // the same window.
    setNextKeyViews();
}

void KRVCommandViewController::setCurrentDocument(const std::shared_ptr<KRVDocument>& document,
                                                  QWidget* commandBox, QWidget* graphicView)
{
    // The old box gives up the view before m_box is replaced, as there is one set of views for the
    // windows. If the old window is gone, the QPointer is null and the step is skipped.
    if (m_box)
        m_box->setCommandView(nullptr, QString());
    m_box = nullptr;
    m_graphicView = graphicView;
    m_currentDocument = document;
    if (commandBox) {
        // A container that already got its box on an earlier call keeps using it, so a window that
        // becomes main again does not collect a second one.
        m_box = commandBox->findChild<KRVCommandBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (!m_box) {
            m_box = new KRVCommandBox(commandBox);
            if (commandBox->layout())
                commandBox->layout()->addWidget(m_box);
        }
    }
    // Must come before the pop-up is used: m_stylePopUp is null until the views are built, and
    // stays null without a widget application.
    loadViews();
    // The styles of the document now worked on; none (no main window) keeps the last ones.
    if (m_stylePopUp)
        m_stylePopUp->setMenuFromDocument(document);
    if (m_box)
        installInBox();
}

void KRVCommandViewController::mainWindowResigned()
{
    // The tool and its record are kept, so the next window that becomes main shows the same view.
    setCurrentDocument(nullptr, nullptr, nullptr);
}

void KRVCommandViewController::receiveCurrentViewDidChange(QWidget* graphicView)
{
    m_graphicView = graphicView;
    setNextKeyViews();
}

void KRVCommandViewController::setNextKeyViews()
{
    // The last field of the view shown before may still point to the graphic view, so the
    // hand-over is cleared in the whole panel first.
    for (auto* field : std::as_const(m_fields))
        field->setNextKeyView(nullptr);
    if (!m_graphicView || !m_record.fistControl || !m_record.lastControl)
        return;
    // The view's controls follow the graphic view in the focus chain, in their layout order;
    // the last one hands Tab back to the graphic view.
    QWidget* previous = m_graphicView;
    // The fields come in the order they were added to the view. In addEdgeByMouseView the chain
    // runs from the graphic view to edgeDistance1, edgeDistance2 and edgeFlatness, and back.
    // Display fields without focus are skipped.
    for (auto* field : m_record.commandView->findChildren<KRVRealTextField*>()) {
        if (field->focusPolicy() == Qt::NoFocus)
            continue;
        QWidget::setTabOrder(previous, field);
        previous = field;
        if (field == m_record.lastControl)
            break;
    }
    if (auto* last = qobject_cast<KRVRealTextField*>(m_record.lastControl))
        last->setNextKeyView(m_graphicView);
}

void KRVCommandViewController::buttonAction(int tag, int index)
{
    // Null when there is no current tool or it does not arrange shapes; tags 4, 5 and 7 then do
    // nothing.
    auto* arrange = dynamic_cast<KRVArrangeShapesActions*>(m_command.get());
    switch (tag) {
    case 4:
        if (arrange)
            arrange->arrangeMatrixAction(index);
        break;
    case 5:
        if (arrange)
            arrange->offsetYAction();
        break;
    case 7:
        if (arrange)
            arrange->offsetXAction();
        break;
    case 28: {
        const auto document = currentDocument();
        const auto general = document ? document->generalManager() : nullptr;
        // The document is held weakly and may be gone, so each step of the chain is tested, and a
        // missing link leaves the style unchanged.
        if (const auto styles = general ? general->styleManager() : nullptr)
            styles->setCurrentIndex(index);
        break;
    }
    case 29:
        KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(
            QStringLiteral("showStyleEditPalette"));
        break;
    default:
        break;
    }
}

bool KRVCommandViewController::textFieldShouldEndEditing(QWidget* typedInto)
{
    // A widget counts as a panel field only if it is the one registered under its own object name;
    // a number field elsewhere in the application is left alone.
    const auto panelField = [this](QWidget* widget) {
        auto* field = qobject_cast<KRVRealTextField*>(widget);
        return field && m_fields.value(field->objectName()) == field ? field : nullptr;
    };
    // A key aimed at the sheet while a field has the focus was typed before the focus moved:
    // the field being typed into ends its editing all the same.
    KRVRealTextField* field = panelField(typedInto);
    if (!field)
        field = panelField(QApplication::focusWidget());
    if (!field)
        return true;
    return field->textShouldEndEditing();
}

bool KRVCommandViewController::currentViewHoldsItsValues()
{
    // The typing must end first, so that a text refused just now is noticed before the fields are
    // checked together.
    if (!textFieldShouldEndEditing())
        return false;
    return !m_record.commandView || KRVFieldsHoldTheirValues(*m_record.commandView);
}

QLineEdit* KRVCommandViewController::fieldTypedInto(const pf::Event& key) const
{
    // Takes key presses of exactly one character. Shift is not in the mask, because some keyboard
    // layouts need it for digits or "=".
    if (key.type != pf::EventType::KeyDown || key.characters.size() != 1 ||
        (key.modifierFlags & (pf::CommandKeyMask | pf::AlternateKeyMask | pf::ControlKeyMask)))
        return nullptr;
    const QChar typed = key.characters.front();
    if (!(typed >= u'0' && typed <= u'9') && typed != u'.' && typed != u'-' && typed != u'=')
        return nullptr;
    // A number already being typed (keys queued for the sheet before the field took the
    // focus) goes on in its field; a new one starts in the first field.
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Focus in a line edit outside the current view does not count, so the number starts in the
    // view's first field. A view without a first control gives null below.
    if (!field || !m_record.commandView || !m_record.commandView->isAncestorOf(field))
        field = qobject_cast<QLineEdit*>(m_record.fistControl);
    if (!field || !field->isEnabled() || field->isReadOnly())
        return nullptr;
    return field;
}

bool KRVCommandViewController::typeIntoFirstField(const pf::Event& key)
{
    QLineEdit* field = fieldTypedInto(key);
    if (!field)
        return false;
    // Selecting the text happens only on entry. Doing it for later keys would make each digit
    // replace the one before.
    if (!field->hasFocus()) {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
    }
    // A number is no number that starts with its point: ".5" is taken as "0.5".
    const bool starting = field->selectedText() == field->text();
    // The two texts are equal when the whole field is selected or empty. With "20" selected, "."
    // gives "0." and a following "5" makes "0.5"; with the caret behind an unselected "2", "."
    // gives "2.".
    field->insert(key.characters.front() == u'.' && starting ? QStringLiteral("0.")
                                                             : key.characters);
    return true;
}

void KRVCommandViewController::returnFocusToView(QWidget* graphicView)
{
    if (!graphicView || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == graphicView)
        return;
    // Focus is taken back only from the command box or the current view; a control elsewhere keeps
    // it.
    const bool typing = (m_box && m_box->isAncestorOf(focus)) ||
                        (m_record.commandView && m_record.commandView->isAncestorOf(focus));
    if (typing)
        graphicView->setFocus(Qt::OtherFocusReason);
}
