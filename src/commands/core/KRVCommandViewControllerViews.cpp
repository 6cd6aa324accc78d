/*
 * Builds the panel's fifteen tool views once and ties their controls to the settings store. The
 * accessors call loadViews first, so the views come into being on first use, provided a widget
 * application exists. Inside it, small helpers make fields, switches and pop-ups that write user
 * input to the store and follow its valueChanged signal; a record per view then names the ends of
 * its Tab loop. The eyedropper's check boxes bypass the store: they work on the switches object
 * given to setEyedropperSwitches and are redrawn by refreshEyedropperSwitches when it reports a
 * change.
 */
#include "commands/core/KRVCommandViewController.h"

#include "platform/ApplicationOwned.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVArrangeShapesActions.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandBox.h"
#include "commands/core/KRVEyedropperSwitches.h"
#include "commands/create/KRVShapeOfStarView.h"
#include "commands/modify/KRVSelectionMoves.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVStylePopUpButton.h"
#include "ui/controls/KRVTitleText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr double greatestOffsetDistance = 1e6;

// The titles of the eyedropper's attribute groups, in switch order.
constexpr const char* commandViewEyedropperTitles[KRVEyedropperSwitches::count] = {
    "Line width",      "Dash",          "Stroke color", "Fill color",
    "Hatch",           "Shadow",        "Font",         "Character spacing",
    "String position", "Number format", "Arrows",       "Dimension lines",
};

// The object name serves later as the key of the view's record. The view starts hidden under the
// holder, and its layout must stay a QHBoxLayout because the finish helper casts to that type.
QWidget* commandViewMake(const QString& name, QWidget* holder)
{
    auto* view = new QWidget(holder);
    view->setObjectName(name);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    view->hide();
    return view;
}

} // namespace

KRVRealTextField* KRVCommandViewController::fieldForKey(const QString& key)
{
    loadViews();
    // Gives null for an unknown key, and for every key while no widget application exists.
    return m_fields.value(key);
}

const QHash<QString, KRVCommandViewRecord>& KRVCommandViewController::commandViewsDic()
{
    loadViews();
    return m_commandViewsDic;
}

QWidget* KRVCommandViewController::commandViewFromName(const QString& name)
{
    // The other views are reached through commandViewsDic; asking for them here gives null without
    // building anything.
    if (name != QLatin1String("eyedropperToolView"))
        return nullptr;
    return commandViewsDic().value(name).commandView;
}

int KRVCommandViewController::tallestCommandViewHeight()
{
    // For each view the larger of its preferred and minimum height counts. Views of 24, 30 and 28
    // give 30, and an empty hash leaves 0.
    int tallest = 0;
    for (const KRVCommandViewRecord& record : commandViewsDic())
        if (record.commandView)
            tallest = std::max({tallest, record.commandView->sizeHint().height(),
                                record.commandView->minimumSizeHint().height()});
    return tallest;
}

QAbstractButton* KRVCommandViewController::eyedropperCheckBox(int index)
{
    loadViews();
    // An index outside the switch range gives null, as does a valid one before the boxes exist.
    return index >= 0 && index < KRVEyedropperSwitches::count ? m_eyedropperBoxes[index] : nullptr;
}

void KRVCommandViewController::loadViews()
{
    // An existing holder means the views are built. It is set before the first view is made, so an
    // accessor called during the building returns here and does not start a second round.
    if (m_viewHolder || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_viewHolder = new QWidget;
    m_viewHolder->setObjectName(QStringLiteral("KRVCommandPanel"));
    // The views' widgets are deleted while the application object still exists.
    pf::deleteWithApplication(m_viewHolder);
    QWidget* holder = m_viewHolder;

    auto addLabel = [](QWidget* view, const QString& text) {
        view->layout()->addWidget(new QLabel(text, view));
    };
    // A number field bound both ways to its setting: it shows the stored value and every
    // later change, and a confirmed number is stored (cut toward zero for an integer).
    auto addField = [this, addLabel](QWidget* view, const QString& title, const QString& key,
                                     bool integer = false) {
        if (!title.isEmpty())
            addLabel(view, title);
        auto* field = new KRVRealTextField(view);
        // The name must equal the key under which the field is registered below:
        // textFieldShouldEndEditing looks the field up by its object name to tell whether it
        // belongs to the panel.
        field->setObjectName(key);
        field->setFixedWidth(72);
        // Tools may have changed the setting before the views existed, so the field starts from
        // the store and not from the initial values.
        field->setDoubleValue(doubleForKey(key));
        connect(this, &KRVCommandViewController::valueChanged, field,
                [this, field, key](const QString& changed) {
                    // The signal is sent for all settings, so the field picks out its own key.
                    if (changed == key)
                        field->setDoubleValue(doubleForKey(key));
                });
        // The stored number comes back through valueChanged, so the field ends up showing what was
        // kept: 3.7 in an integer field is stored as 3 and shown as 3. A number of 9.2e18 or more
        // in size is stored as 0, as its cast would be undefined.
        connect(field, &KRVRealTextField::valueCommitted, this, [this, key, integer](double v) {
            if (integer)
                setInteger(std::abs(v) < 9.2e18 ? static_cast<long>(v) : 0, key);
            else
                setDouble(v, key);
        });
        // m_command is read at the time of the question, so the tool then current decides whether
        // the text is accepted. Without a tool the field may end its editing.
        field->setDelegate([this](KRVRealTextField& control) {
            return !m_command || m_command->controlTextShouldEndEditing(&control);
        });
        view->layout()->addWidget(field);
        // One field per key: a second field with the same key would take the first one's place
        // here, and textFieldShouldEndEditing would no longer know the first.
        m_fields.insert(key, field);
        return field;
    };
    // A switch bound both ways to an integer setting: on is 1, off 0.
    auto addSwitch = [this](QWidget* view, const QString& title, const QString& key) {
        auto* box = new QCheckBox(title, view);
        box->setObjectName(key);
        // Without keyboard focus the box stays out of the Tab loop, and clicking it does not take
        // the keyboard from the field or the drawing.
        box->setFocusPolicy(Qt::NoFocus);
        // Set before toggled is connected, so showing the stored state does not write to the
        // store.
        box->setChecked(integerForKey(key) != 0);
        connect(box, &QCheckBox::toggled, this,
                [this, key](bool on) { setInteger(on ? 1 : 0, key); });
        // The two bindings do not chase each other: a click stores 1, the signal sets the box to
        // on again, and since its state is unchanged QCheckBox emits no further toggled.
        connect(this, &KRVCommandViewController::valueChanged, box,
                [this, box, key](const QString& changed) {
                    if (changed == key)
                        box->setChecked(integerForKey(key) != 0);
                });
        view->layout()->addWidget(box);
        return box;
    };
    // A pop-up bound both ways to an integer setting, the item's index as the value.
    auto addChoice = [this](QWidget* view, const QStringList& items, const QString& key) {
        auto* popUp = new QComboBox(view);
        popUp->setObjectName(key);
        popUp->addItems(items);
        popUp->setFocusPolicy(Qt::NoFocus);
        popUp->setCurrentIndex(static_cast<int>(integerForKey(key)));
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the update
        // below does not write back to the store.
        connect(popUp, &QComboBox::activated, this,
                [this, key](int index) { setInteger(index, key); });
        connect(this, &KRVCommandViewController::valueChanged, popUp,
                [this, popUp, key](const QString& changed) {
                    if (changed == key)
                        popUp->setCurrentIndex(static_cast<int>(integerForKey(key)));
                });
        view->layout()->addWidget(popUp);
        return popUp;
    };
    // Where the picked points lie between the two lines of a double line.
    const QStringList placements{tr("On the first line"), tr("Centred"), tr("On the second line")};
    // The name must match what a tool returns from commandViewName, or
    // receiveCurrentCommandDidChange finds no record and shows no view. First and last are the
    // ends of the Tab loop, null for a view without typed fields.
    auto addRecord = [this](const QString& name, QWidget* view, QWidget* first, QWidget* last) {
        m_commandViewsDic.insert(name, KRVCommandViewRecord{view, first, last});
    };
    // The stretch takes up the spare width so the controls stay together at the start of the row.
    // It has to be added after the last control.
    auto finish = [](QWidget* view) { static_cast<QHBoxLayout*>(view->layout())->addStretch(1); };

    {
        QWidget* view = commandViewMake(QStringLiteral("createRectangleView"), holder);
        auto* width = addField(view, tr("Width"), QStringLiteral("width"));
        auto* height = addField(view, tr("Height"), QStringLiteral("height"));
        finish(view);
        addRecord(view->objectName(), view, width, height);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("arrangeShapesView"), holder);
        auto* matrix = new QWidget(view);
        auto* grid = new QGridLayout(matrix);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        // Holds the matrix at the size of its cells: three columns of 56 by two rows of 20, with
        // no spacing, make 168 by 40.
        grid->setSizeConstraint(QLayout::SetFixedSize);
        auto* group = new QButtonGroup(matrix);
        // The six alignments by code, the horizontal ones on the upper row and the vertical
        // ones below, each under its counterpart.
        const QString titles[] = {tr("Left"),   tr("Top"),   tr("Center"),
                                  tr("Middle"), tr("Right"), tr("Bottom")};
        for (int cell = 0; cell < 6; ++cell) {
            auto* button = new QToolButton(matrix);
            button->setObjectName(QStringLiteral("arrangeCell%1").arg(cell));
            button->setText(titles[cell]);
            button->setFixedSize(56, 20);
            button->setFocusPolicy(Qt::NoFocus);
            // Even codes go to the upper row and odd ones to the lower, two codes to a column.
            // Code 2, Center, lands in row 0, column 1, and code 3, Middle, in row 1 of the same
            // column.
            grid->addWidget(button, cell % 2, cell / 2);
            // The cell number becomes the button's id, which idClicked hands to buttonAction as
            // the alignment code.
            group->addButton(button, cell);
        }
        connect(group, &QButtonGroup::idClicked, this, [this](int cell) { buttonAction(4, cell); });
        view->layout()->addWidget(matrix);
        auto* offsetY = addField(view, tr("Y"), QStringLiteral("offsetY"));
        auto* yButton = new QPushButton(tr("Offset Y"), view);
        yButton->setFocusPolicy(Qt::NoFocus);
        connect(yButton, &QPushButton::clicked, this, [this] { buttonAction(5); });
        view->layout()->addWidget(yButton);
        auto* offsetX = addField(view, tr("X"), QStringLiteral("offsetX"));
        auto* xButton = new QPushButton(tr("Offset X"), view);
        xButton->setFocusPolicy(Qt::NoFocus);
        connect(xButton, &QPushButton::clicked, this, [this] { buttonAction(7); });
        view->layout()->addWidget(xButton);
        finish(view);
        // The loop runs from Y to X, following the layout; the matrix and both buttons take no
        // focus and are not part of it.
        addRecord(view->objectName(), view, offsetY, offsetX);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("angleView"), holder);
        auto* angle = addField(view, tr("Angle"), QStringLiteral("angleA"));
        finish(view);
        // With a single field the first and last control are the same: Tab enters it from the
        // drawing and leaves it back to the drawing.
        addRecord(view->objectName(), view, angle, angle);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("createDoubleLineView"), holder);
        auto* width = addField(view, tr("Width"), QStringLiteral("lineWidth"));
        // The item index is the stored value, so the initial 1 shows "Centred". Reordering the
        // shared list would change the meaning of the stored index here and in the insulator view.
        addChoice(view, placements, QStringLiteral("doubleLineIndex"));
        addSwitch(view, tr("Polygon"), QStringLiteral("isPolygon"));
        finish(view);
        addRecord(view->objectName(), view, width, width);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("listCopyView"), holder);
        // Stored as an integer: typing 4.9 keeps 4 copies.
        auto* count = addField(view, tr("Copies"), QStringLiteral("copyNumber"), true);
        count->setAcceptedValuesText(tr("a whole number from 1 to %1").arg(KRVMostCopiesAtOnce));
        addSwitch(view, tr("Copy the last"), QStringLiteral("copyTheLast"));
        for (const char* key : {"pitchX", "pitchY"}) {
            // The step of the last row of copies, shown, not typed.
            auto* pitch =
                addField(view, KRVTitleText(QLatin1String(key)), QString::fromLatin1(key));
            // The field is still bound to its setting, so a step stored by a tool appears at once.
            // Read-only and without focus, it is passed over by the Tab loop and takes no typed
            // keys.
            pitch->setReadOnly(true);
            pitch->setFocusPolicy(Qt::NoFocus);
        }
        finish(view);
        addRecord(view->objectName(), view, count, count);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("measurementView"), holder);
        for (const char* key : {"deltaX", "deltaY", "distance"}) {
            auto* field =
                addField(view, KRVTitleText(QLatin1String(key)), QString::fromLatin1(key));
            // Measured values are shown, not typed.
            field->setReadOnly(true);
            field->setFocusPolicy(Qt::NoFocus);
        }
        finish(view);
        // Without a first control, fieldTypedInto finds no field here and number keys typed on the
        // drawing are not taken; setNextKeyViews builds no loop either.
        addRecord(view->objectName(), view, nullptr, nullptr);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("offsetCopyView"), holder);
        auto* distance = addField(view, tr("Distance"), QStringLiteral("offsetDistance"));
        // A kilometre either way: a drawing's offsets are far below it, and sizes far beyond
        // it lose the precision the offsets are drawn with.
        distance->setMinimum(-greatestOffsetDistance);
        distance->setMaximum(greatestOffsetDistance);
        // The item order must match the corner codes of lineJoinStyle in initialValues: 0 miter, 1
        // round, 2 bevel.
        addChoice(view, {tr("Miter"), tr("Round"), tr("Bevel")}, QStringLiteral("lineJoinStyle"));
        finish(view);
        addRecord(view->objectName(), view, distance, distance);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("createDimensionView"), holder);
        // Kept as a member because setCurrentDocument refills its menu from the document that
        // becomes current. It is not bound to the store; a choice goes to the document's style
        // manager through tag 28.
        m_stylePopUp = new KRVStylePopUpButton(view);
        m_stylePopUp->setObjectName(QStringLiteral("stylePopUp"));
        m_stylePopUp->setFocusPolicy(Qt::NoFocus);
        m_stylePopUp->setMinimumWidth(140);
        connect(m_stylePopUp, &QComboBox::activated, this,
                [this](int index) { buttonAction(28, index); });
        view->layout()->addWidget(m_stylePopUp);
        auto* edit = new QPushButton(tr("Edit…"), view);
        edit->setFocusPolicy(Qt::NoFocus);
        connect(edit, &QPushButton::clicked, this, [this] { buttonAction(29); });
        view->layout()->addWidget(edit);
        finish(view);
        addRecord(view->objectName(), view, nullptr, nullptr);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("createWithRadiusView"), holder);
        auto* radius = addField(view, tr("Radius"), QStringLiteral("radius"));
        finish(view);
        addRecord(view->objectName(), view, radius, radius);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("createLengthAndAngleView"), holder);
        auto* length = addField(view, tr("Length"), QStringLiteral("length"));
        // Uses its own key, angleB, so an angle typed here leaves angleA of the angle view alone.
        // They start at 0 and 90.
        auto* angle = addField(view, tr("Angle"), QStringLiteral("angleB"));
        finish(view);
        addRecord(view->objectName(), view, length, angle);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("addEdgeByMouseView"), holder);
        auto* first = addField(view, tr("Distance 1"), QStringLiteral("edgeDistance1"));
        // Needs no place in the record: setNextKeyViews finds the fields between the first and the
        // last by itself.
        addField(view, tr("Distance 2"), QStringLiteral("edgeDistance2"));
        auto* flatness = addField(view, tr("Flatness"), QStringLiteral("edgeFlatness"));
        // The index is stored as edgeType, whose initial 1 shows "Bevel".
        addChoice(view, {tr("None"), tr("Bevel"), tr("Hollow"), tr("Round")},
                  QStringLiteral("edgeType"));
        finish(view);
        addRecord(view->objectName(), view, first, flatness);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("createInsulatorView"), holder);
        auto* height = addField(view, tr("Height"), QStringLiteral("insHeight"));
        addField(view, tr("Pitch"), QStringLiteral("insPitch"));
        auto* radius = addField(view, tr("Radius"), QStringLiteral("insRadius"));
        addChoice(view, placements, QStringLiteral("insulatorIndex"));
        finish(view);
        addRecord(view->objectName(), view, height, radius);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("createShapeOfStarView"), holder);
        // The number of points is cut to a whole number, so 5.9 becomes 5, while the ratio beside
        // it keeps its fraction.
        auto* points = addField(view, tr("Points"), QStringLiteral("numberOfPoints"), true);
        auto* ratio = addField(view, tr("Ratio"), QStringLiteral("ratioOfLength"));
        auto* star = new KRVShapeOfStarView(this, view);
        star->setObjectName(QStringLiteral("shapeOfStarView"));
        view->layout()->addWidget(star);
        finish(view);
        addRecord(view->objectName(), view, points, ratio);
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("eyedropperToolView"), holder);
        // The loop index ties together title, box and switch, so the titles must stay in switch
        // order.
        for (int index = 0; index < KRVEyedropperSwitches::count; ++index) {
            auto* box = new QCheckBox(tr(commandViewEyedropperTitles[index]), view);
            box->setFocusPolicy(Qt::NoFocus);
            connect(box, &QCheckBox::toggled, this, [this, index](bool on) {
                // The switches are looked up at the moment of the click, so one connection serves
                // whichever eyedropper is current. Nothing is written when the switch already has
                // the state of the box.
                if (m_eyedropperSwitches && m_eyedropperSwitches->isChecked(index) != on)
                    m_eyedropperSwitches->setChecked(index, on);
            });
            view->layout()->addWidget(box);
            m_eyedropperBoxes[index] = box;
        }
        finish(view);
        addRecord(view->objectName(), view, nullptr, nullptr);
        // Needed because receiveCurrentCommandDidChange sets the switches before it asks for the
        // views: on the first tool change the boxes did not exist when the switches arrived.
        refreshEyedropperSwitches();
    }
    {
        QWidget* view = commandViewMake(QStringLiteral("createRectangleWithRadiusView"), holder);
        // The keys wF, hF and rF are separate from width, height and radius, so sizes typed here
        // do not show up in the plain rectangle and radius views.
        auto* width = addField(view, tr("Width"), QStringLiteral("wF"));
        addField(view, tr("Height"), QStringLiteral("hF"));
        auto* radius = addField(view, tr("Radius"), QStringLiteral("rF"));
        finish(view);
        addRecord(view->objectName(), view, width, radius);
    }
}

// The switches are not owned here, so the object must outlive its use as the current one or be
// replaced by another or by null first.
void KRVCommandViewController::setEyedropperSwitches(KRVEyedropperSwitches* switches)
{
    // The old switches lose their observer, so later changes in them no longer redraw boxes that
    // now belong to others. Setting the same object again skips this step.
    if (m_eyedropperSwitches && m_eyedropperSwitches != switches)
        m_eyedropperSwitches->setObserver({});
    m_eyedropperSwitches = switches;
    // The tool enables and disables switches as its source changes: the boxes follow.
    if (switches)
        switches->setObserver([this](int) { refreshEyedropperSwitches(); });
    // Shows the new state at once, as the observer reports later changes only. With null this
    // clears and disables the boxes.
    refreshEyedropperSwitches();
}

void KRVCommandViewController::refreshEyedropperSwitches()
{
    for (int index = 0; index < KRVEyedropperSwitches::count; ++index) {
        QAbstractButton* box = m_eyedropperBoxes[index];
        // The boxes are null until loadViews has run, and switches may be set before that.
        if (!box)
            continue;
        // Without the blocker, setChecked would emit toggled, and showing a state could be taken
        // for a click that sets the switch.
        const QSignalBlocker blocker(box);
        // Without switches both tests are false, leaving the box unchecked and disabled.
        box->setChecked(m_eyedropperSwitches && m_eyedropperSwitches->isChecked(index));
        box->setEnabled(m_eyedropperSwitches && m_eyedropperSwitches->isEnabled(index));
    }
}
