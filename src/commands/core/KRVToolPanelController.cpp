/*
 * Builds the content of the tool panel and keeps it in step with the current tool and document. A
 * click on a tool button only asks the application delegate for the tool; the highlight moves when
 * the notification of a changed command arrives, so a tool chosen elsewhere takes the same path.
 * The colour buttons follow a weakly held document and send picks as notifications, while the
 * pop-ups write the chosen index straight to a manager of the document they list. The widgets are
 * created in windowDidLoad, which is why their accessors call window() first.
 */
#include "commands/core/KRVToolPanelController.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "commands/core/KRVToolButton.h"
#include "geometry/KRVStringHelpers.h"
#include "platform/Bundle.h"
#include "platform/KeyValueCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTable.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLineWidthManager.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVItemCell.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "view/KRVSnappedPoints.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QSignalBlocker>
#include <QToolTip>
#include <QVBoxLayout>

#include <optional>

namespace {

// Shows each button's tool tip, and that of each cell of its row of alternatives (named after
// its tool), as the controller words it at that moment, so a changed short-cut key or
// alternative shows at once.
class KRVToolPanelToolTips : public QObject {
public:
    explicit KRVToolPanelToolTips(KRVToolPanelController* controller) : m_controller(controller) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false passes the event on to the widget. The test for a widget also makes the
        // cast below valid.
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // A cell of the row is not a KRVToolButton, so the cast gives null and the cell's object
        // name, which is its command name, is used instead.
        const auto* button = qobject_cast<KRVToolButton*>(watched);
        const QString tip = button ? m_controller->toolTipOfButton(*button)
                                   : KRVToolPanelController::toolTipOfCommand(widget->objectName());
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, widget);
        return true;
    }

private:
    KRVToolPanelController* m_controller;
};

} // namespace

KRVToolPanelController& KRVToolPanelController::sharedToolPanelController()
{
    static KRVToolPanelController controller;
    return controller;
}

KRVToolPanelController::KRVToolPanelController()
    : KRVPanelController(QStringLiteral("Tools"), QStringLiteral("KRVToolPanel"))
{
    // Made first, the notification centre is destroyed after the shared controller, whose
    // destructor still stops observing.
    (void)pf::NotificationCenter::defaultCenter();
}

KRVToolPanelController::~KRVToolPanelController()
{
    // The observers' lambdas capture this, so they must not be called once the controller is gone.
    // The id is the one they were added with.
    pf::NotificationCenter::defaultCenter().removeObserver(pf::ObjectId(this));
}

KRVCommandManager* KRVToolPanelController::commandManager() const
{
    return &KRVAppDelegate::sharedAppDelegate().commandManager();
}

void KRVToolPanelController::windowDidLoad(QWidget& window)
{
    pf::NotificationCenter::defaultCenter().addObserver(
        pf::ObjectId(this), KRVCurrentCommandDidChangeNotification, {},
        [this](const pf::Notification& notification) {
            // A notification from another kind of object, or from a manager with no current
            // command, leaves the highlight as it is.
            const auto* manager = notification.object.as<KRVCommandManager>();
            const auto command = manager ? manager->currentCommand() : nullptr;
            if (command)
                rquestChangeToolPanel(command->commandName());
        });
    pf::NotificationCenter::defaultCenter().addObserver(
        pf::ObjectId(this), QStringLiteral("revert"), {},
        [this](const pf::Notification&) { setCurrentDocument(nullptr); });

    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_matrix = new QWidget(&window);
    m_grid = new QGridLayout(m_matrix);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    m_toolTips = new KRVToolPanelToolTips(this);
    // The filter belongs to the same parent as the buttons it watches, so it lives as long as they
    // can need it.
    m_toolTips->setParent(m_matrix);
    layout->addWidget(m_matrix);

    auto* box = new QWidget(&window);
    box->setObjectName(QStringLiteral("box"));
    auto* boxLayout = new QVBoxLayout(box);
    auto* colors = new QHBoxLayout;
    m_fillColorButton = new KRVColorButton(box);
    m_fillColorButton->setObjectName(QStringLiteral("fillColorButton"));
    m_strokeColorButton = new KRVColorButton(box);
    m_strokeColorButton->setObjectName(QStringLiteral("strokeColorButton"));
    colors->addWidget(m_fillColorButton);
    colors->addWidget(m_strokeColorButton);
    boxLayout->addLayout(colors);
    // The button is the context of its own connection, which therefore ends with it. The pointer
    // is captured by value, as the loop variable changes.
    for (KRVColorButton* button : {m_fillColorButton, m_strokeColorButton})
        QObject::connect(button, &KRVColorButton::colorPicked, button,
                         [this, button] { colorAction(*button); });
    m_lineWidthPopUp = new KRVItemPopUpButton(KRVItemPopUpButton::Kind::LineWidth, box);
    m_dashPopUp = new KRVItemPopUpButton(KRVItemPopUpButton::Kind::Dash, box);
    m_hatchPopUp = new KRVItemPopUpButton(KRVItemPopUpButton::Kind::Hatch, box);
    m_lineWidthPopUp->setShowByLayerMenuItem(true);
    m_dashPopUp->setShowByLayerMenuItem(true);
    m_hatchPopUp->setShowEditMenuItem(true);
    for (KRVItemPopUpButton* popUp : {m_lineWidthPopUp, m_dashPopUp, m_hatchPopUp}) {
        KRVItemCell::setShowsBorderOnlyWhileMouseInside(*popUp);
        boxLayout->addWidget(popUp);
        // QComboBox emits activated only for a choice by the user, so showCurrentItem setting the
        // index does not come back here as a new choice.
        QObject::connect(popUp, &QComboBox::activated, popUp,
                         [this, popUp] { itemPopUpAction(*popUp); });
        QObject::connect(popUp, &KRVItemPopUpButton::entriesDidChange, popUp,
                         [this, popUp] { showCurrentItem(*popUp); });
        showCurrentItem(*popUp);
    }
    layout->addWidget(box);
    layout->addStretch(1);

    // A document set before the window was loaded was only stored, as there were no colour buttons
    // to show it. Setting it again now fills them in.
    setCurrentDocument(m_currentDocument.lock());
    QString error;
    // Comes after the matrix, grid and tool tip filter are made, since the buttons are placed in
    // the first two and watched by the third.
    toolButtonsSetting(pf::Bundle::propertyList(QStringLiteral("toolButtonsList"), error).toList());
}

void KRVToolPanelController::toolButtonsSetting(const QVariantList& groups)
{
    // Called for its effect: the matrix and grid exist only once the window is loaded.
    window();
    // Deleting a button also takes it out of the grid and deletes its row of alternatives. The
    // current cell is cleared below because it may point to one of these buttons, and the next
    // change of tool would otherwise use it.
    for (KRVToolButton* button : m_buttons)
        delete button;
    m_buttons.clear();
    m_currentCell = nullptr;
    // Whole rows only: 7 groups give 3 rows and 6 buttons.
    const int rows = static_cast<int>(groups.size() / 2);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 2; ++column) {
            const int tag = 2 * row + column;
            QStringList names;
            // Entries that are not strings are skipped. A group left with no names still gets a
            // button, without a tool, so the later groups keep their places.
            for (const QVariant& name : groups[tag].toList())
                if (name.typeId() == QMetaType::QString)
                    names.append(name.toString());
            auto* button = new KRVToolButton(m_matrix);
            button->setProperty("tag", tag);
            button->setCells(names, commandManager());
            button->installEventFilter(m_toolTips);
            // The cells sit in a window of their own, so the filter on the button does not see
            // their events. A button with one tool has no row, and popUpCell gives null.
            for (int index = 0; index < names.size(); ++index)
                if (QAbstractButton* cell = button->popUpCell(index))
                    cell->installEventFilter(m_toolTips);
            QObject::connect(button, &KRVToolButton::toolSelected, button,
                             [this](KRVToolButton* chosen) { selectToolAction(*chosen); });
            m_grid->addWidget(button, row, column);
            // Added row by row, so the position in the vector equals the tag, which toolButtonAt
            // relies on.
            m_buttons.push_back(button);
        }
    }
    m_matrix->adjustSize();
}

const std::vector<KRVToolButton*>& KRVToolPanelController::toolButtons()
{
    window();
    return m_buttons;
}

KRVToolButton* KRVToolPanelController::toolButtonAt(int row, int column)
{
    // The check on the column matters: row 0, column 2 also gives index 2, which is the button at
    // row 1, column 0. A negative row or column is refused before the index is used, and
    // toolButtons() loads the window before m_buttons is read.
    const size_t index = static_cast<size_t>(2 * row + column);
    return row >= 0 && column >= 0 && column < 2 && index < toolButtons().size() ? m_buttons[index]
                                                                                 : nullptr;
}

QString KRVToolPanelController::toolTipOfButton(const KRVToolButton& button) const
{
    return toolTipOfCommand(button.selectedCommandName());
}

QString KRVToolPanelController::toolTipOfCommand(const QString& commandName)
{
    const QString name =
        pf::StringTable::localizedString(commandName, QStringLiteral("LocalizableCommandName"));
    const QString key =
        KRVAppDelegate::sharedAppDelegate().shortCutManager().shortCutKeyFromCommandName(
            commandName);
    if (key.isEmpty())
        return name;
    const QString shownKey = KRVShortCutManager::shownShortCutKey(key);
    const QString format = pf::StringTable::localizedString(QStringLiteral("%@ \nshortCutKey:%@"),
                                                            QStringLiteral("LocalizableToolTip"));
    // The name fills the first %@ and the key the second. If the formatting gives no result, the
    // name alone is shown.
    return KRVStringWithFormatAndArray(format, {name, shownKey}).value_or(name);
}

void KRVToolPanelController::selectToolAction(KRVToolButton& button)
{
    const QString name = button.selectedCommandName();
    // A button without tools changes nothing, but the keyboard still goes back to the document
    // window.
    if (!name.isEmpty())
        KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(name);
    // The tool works in the drawing, which takes the keys back as after any panel's choice.
    returnKeyboardToDocumentWindow(button);
}

void KRVToolPanelController::rquestChangeToolPanel(const QString& commandName)
{
    // Cleared before the search, so two buttons are not left highlighted. If the same button
    // matches again, the loop turns it back on.
    if (m_currentCell)
        m_currentCell->setHighlighted(false);
    for (KRVToolButton* button : m_buttons) {
        // Looks through the alternatives too: a button with tools A, B and C that stands for A
        // switches to B when B becomes current. The first button holding the name wins, and the
        // search ends there.
        const int index = static_cast<int>(button->cells().indexOf(commandName));
        if (index < 0)
            continue;
        button->setSelectCell(index);
        button->setHighlighted(true);
        m_currentCell = button;
        return;
    }
}

void KRVToolPanelController::setCurrentDocument(const std::shared_ptr<KRVDocument>& document)
{
    // Held weakly, so the panel does not keep a closed document alive. It is stored before the
    // check below so that windowDidLoad can apply it later.
    m_currentDocument = document;
    if (!m_fillColorButton)
        return;
    const auto general = document ? document->generalManager() : nullptr;
    // The colours are read once here, not watched. If the document, its general manager or its
    // colour manager is missing, the defaults below are shown.
    const auto colors = general ? general->colorManager() : nullptr;
    if (colors) {
        m_fillColorButton->setSelectedColor(colors->currentFillColor());
        m_strokeColorButton->setSelectedColor(colors->currentStrokeColor());
    } else {
        m_fillColorButton->setSelectedColor(std::nullopt);
        m_strokeColorButton->setSelectedColor(pf::Color(0, 0, 0, 1));
    }
}

KRVColorButton* KRVToolPanelController::fillColorButton()
{
    window();
    return m_fillColorButton;
}

KRVColorButton* KRVToolPanelController::strokeColorButton()
{
    window();
    return m_strokeColorButton;
}

void KRVToolPanelController::colorAction(KRVColorButton& sender)
{
    const auto document = m_currentDocument.lock();
    if (!document)
        return;
    // The sender is told apart by its address, so a button other than the fill one counts as the
    // stroke button.
    const QString name = &sender == m_fillColorButton
                             ? KRVRequestCurrentFillColorChangeNotification
                             : KRVRequestCurrentStrokeColorChangeNotification;
    // The object of the notification is the button, so the document has to travel in the user info
    // for a receiver to know which one is meant.
    pf::NotificationCenter::defaultCenter().post(
        name, &sender, {{QStringLiteral("currentDocument"), pf::objectVariant(document)}});
}

namespace {

// The current index of the resource a pop-up lists, in the document it follows; none when
// the document or its manager is gone.
std::optional<long> currentIndexOfPopUp(const KRVItemPopUpButton& popUp)
{
    // The pop-up's own document is asked, not m_currentDocument, because the index has to fit the
    // entries the pop-up lists.
    const auto document = popUp.document();
    const auto general = document ? document->generalManager() : nullptr;
    if (!general)
        return std::nullopt;
    switch (popUp.kind()) {
    case KRVItemPopUpButton::Kind::LineWidth:
        if (const auto manager = general->lineWidthManager())
            return manager->currentIndex();
        break;
    case KRVItemPopUpButton::Kind::Dash:
        if (const auto manager = general->dashManager())
            return manager->currentIndex();
        break;
    case KRVItemPopUpButton::Kind::Hatch:
        if (const auto manager = general->hatchManager())
            return manager->currentIndex();
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace

KRVItemPopUpButton* KRVToolPanelController::itemPopUp(int kind)
{
    window();
    // A number that matches none of the three kinds shown in the panel gives null.
    switch (KRVItemPopUpButton::Kind(kind)) {
    case KRVItemPopUpButton::Kind::LineWidth:
        return m_lineWidthPopUp;
    case KRVItemPopUpButton::Kind::Dash:
        return m_dashPopUp;
    case KRVItemPopUpButton::Kind::Hatch:
        return m_hatchPopUp;
    default:
        return nullptr;
    }
}

void KRVToolPanelController::itemPopUpAction(KRVItemPopUpButton& popUp)
{
    // The data is invalid when no entry is selected or the entry carries none, and then nothing is
    // changed.
    const QVariant data = popUp.currentData();
    const auto document = popUp.document();
    const auto general = document ? document->generalManager() : nullptr;
    if (!data.isValid() || !general)
        return;
    const long tag = long(data.toLongLong());
    // "Edit" (below -1) opens the editor and chooses nothing.
    if (tag < -1)
        return;
    // The tag is passed on unchanged, so -1 reaches the manager just like 0 and above.
    switch (popUp.kind()) {
    case KRVItemPopUpButton::Kind::LineWidth:
        if (const auto manager = general->lineWidthManager())
            manager->setCurrentIndex(tag);
        break;
    case KRVItemPopUpButton::Kind::Dash:
        if (const auto manager = general->dashManager())
            manager->setCurrentIndex(tag);
        break;
    case KRVItemPopUpButton::Kind::Hatch:
        if (const auto manager = general->hatchManager())
            manager->setCurrentIndex(tag);
        break;
    default:
        break;
    }
}

void KRVToolPanelController::showCurrentItem(KRVItemPopUpButton& popUp)
{
    // Without a current index the pop-up keeps the entry it shows.
    const std::optional<long> current = currentIndexOfPopUp(popUp);
    if (!current)
        return;
    // The entry is found by its data, not its position, since the two need not agree: an index of
    // -1 can be current but is no row of the pop-up. If no entry has that data, the shown one
    // stays.
    const int entry = popUp.findData(QVariant::fromValue(qint64(*current)));
    if (entry >= 0) {
        // Keeps listeners from hearing of this change, which only displays the document's state
        // and is not a choice.
        const QSignalBlocker blocker(popUp);
        popUp.setCurrentIndex(entry);
    }
}
