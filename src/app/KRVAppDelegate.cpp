/*
 * Builds the objects that all documents share, runs the application's start and end, and passes
 * tool choices on to the command manager. The first call of sharedAppDelegate registers the user
 * defaults and then constructs the delegate, which makes its managers; the launching calls add the
 * menus, the panels and the first tool, and termination records three of the managers. Requests to
 * change the tool all end as a command name given to the command manager. fitConditionToCommand
 * and the mouse and status calls reach the windows by walking the open documents.
 */
#include "app/KRVAppDelegate.h"

#include "annotations/KRVArrow.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "boolean/KRVExternalBooleanToolMenu.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/core/KRVContextMenuManager.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVPanelManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "platform/Bundle.h"
#include "platform/Clipboard.h"
#include "platform/CursorStack.h"
#include "platform/NumberText.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradientManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVDisappearAnimation.h"
#include "ui/controls/KRVValueTransformer.h"
#include "view/KRVDrawWindowController.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPixmap>

namespace {

Q_LOGGING_CATEGORY(appDelegateLog, "tralm.app.delegate")

// The version taken where the system tells none of the form major.minor.patch: 10.8.1.
constexpr quint64 fallbackSystemVersion = 1008001;

// Every open document's window, for the tools' cursor and mouse-move state.
template <class Visit> void forEachDocumentWindow(Visit visit)
{
    // A document without a general manager, or whose manager has no window, is passed over, so the
    // visitor is handed a window that exists.
    for (const auto& document : KRVDocumentController::sharedDocumentController().documents()) {
        const auto general = document ? document->generalManager() : nullptr;
        if (KRVDrawWindowController* window = general ? general->drawWindowController() : nullptr)
            visit(*window);
    }
}

// No command counts as wanting none, so callers may pass null.
bool wantsMouseMoves(const KRVCommand* command)
{
    return command && (command->acceptSnap() || command->highlightType() > 0);
}

} // namespace

KRVAppDelegate& KRVAppDelegate::sharedAppDelegate()
{
    // The registration has to come before the constructor, which hands the defaults to managers
    // that set themselves up from them. Code run by the constructor must not call
    // sharedAppDelegate: entering the initialisation of a static local again while it runs is
    // undefined.
    static KRVAppDelegate& delegate = [&]() -> KRVAppDelegate& {
        pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
        initializeUserDefault(defaults);
        static KRVAppDelegate made(defaults);
        return made;
    }();
    return delegate;
}

// Leaves the application defaults unread and the version number at 1; the two launching calls fill
// those in.
KRVAppDelegate::KRVAppDelegate(pf::UserDefaults& defaults) : m_defaults(defaults)
{
    setUpApplicationsManagers();
    m_arrow = std::make_unique<KRVArrow>();
    setUpBezierPathDefault();
    createMarkerPaths();
}

// Defined here because the header only declares the manager classes, and unique_ptr needs the
// complete types to delete them.
KRVAppDelegate::~KRVAppDelegate() = default;

KRVDisappearAnimation& KRVAppDelegate::disappearAnimation()
{
    // Whatever duration is asked for, the puff lasts its own fifth of a second.
    if (!m_disappearAnimation)
        m_disappearAnimation.reset(
            new KRVDisappearAnimation(10.0, QEasingCurve(QEasingCurve::InOutSine)));
    return *m_disappearAnimation;
}

void KRVAppDelegate::startDisappearAnimetionWithPoint(QPoint screenPoint)
{
    disappearAnimation().startAnimationWithPoint(screenPoint);
}

// The command manager comes first because the context menu manager is given a bare pointer to it.
// The members are destroyed in reverse order of declaration, so the context menu manager is gone
// before the command manager it points to.
void KRVAppDelegate::setUpApplicationsManagers()
{
    m_commandManager = std::make_unique<KRVCommandManager>();
    m_commandManager->setUpCommandFromPlistName(QStringLiteral("commandClassList"));

    m_shortCutManager = std::make_unique<KRVShortCutManager>(m_defaults);
    m_shortCutManager->setUpShortCutFromPlistName(QStringLiteral("shortCutList"));
    m_shortCutManager->setUpCommandListFromPlistName(QStringLiteral("commandClassList"));

    m_panelManager = std::make_unique<KRVPanelManager>(m_defaults);
    m_panelManager->setUpPanelManagerFromPlistName(QStringLiteral("isShowPanelList"));

    m_contextMenuManager = std::make_unique<KRVContextMenuManager>();
    m_contextMenuManager->setCommandManager(m_commandManager.get());
    m_contextMenuManager->setUpContextMenuFromPlistName(QStringLiteral("contextMenuList"));

    m_mainMenuManager = std::make_unique<KRVMainMenuManager>();
    // The delegate is still being constructed when it is handed over here: the gradient manager
    // and the arrowhead library do not exist yet.
    m_mainMenuManager->setAppDelegate(this);

    m_gradientManager = std::make_unique<KRVGradientManager>();
    m_gradientManager->setUpGradientManagerFromPlistName(QStringLiteral("gradientList"),
                                                         m_defaults);
}

void KRVAppDelegate::setUpBezierPathDefault()
{
    pf::BezierPath::setDefaultLineCapStyle(pf::BezierPath::LineCapStyle::Butt);
    pf::BezierPath::setDefaultLineJoinStyle(pf::BezierPath::LineJoinStyle::Bevel);
    pf::BezierPath::setDefaultWindingRule(pf::BezierPath::WindingRule::NonZero);
}

// Builds a pixmap, so a QGuiApplication must exist by the time this is called. If the bundle
// yields no image the icon is null, and the about panel then shows no picture.
QIcon KRVAppDelegate::applicationIcon()
{
    return QIcon(QPixmap::fromImage(pf::Bundle::image(QStringLiteral("tralm"))));
}

void KRVAppDelegate::applicationWillFinishLaunching()
{
    // The bindings of every panel and palette convert through these.
    KRVValueTransformer::makeShared();
    QGuiApplication::setWindowIcon(applicationIcon());
    initAppDefault();
    // The menus already present are localised first, and the listed items and the external boolean
    // tool's menu are added after that.
    m_mainMenuManager->makeLocalizedStringOfExistingMenu();
    m_mainMenuManager->createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList"));
    KRVAddExternalBooleanToolMenu(*this);
    // The result is not used; the call is there so that the shared controller exists from now on.
    KRVCommandViewController::sharedCommandViewController();
}

bool KRVAppDelegate::applicationShouldOpenUntitledFile() const
{
    return m_defaults.boolForKey(QStringLiteral("shouldOpenUntitledFile"));
}

void KRVAppDelegate::applicationDidFinishLaunching()
{
    m_panelManager->showPanelAtApplicationDidFinishLaunching(*this);
    changeCurrentCommandToCommandName(QStringLiteral("select"));
    // Until this line OS_versionNumber answers 1, so code running earlier in the launch, the
    // panels included, must not rely on it.
    m_versionNumber = fallbackSystemVersion;
}

void KRVAppDelegate::applicationWillTerminate()
{
    // The panel controllers are prepared before the managers are recorded, while the panel
    // manager's state can still change.
    m_panelManager->preparationForPanelControllerAtWillTerminate();
    recordManagersValueToPlist();
}

void KRVAppDelegate::recordManagersValueToPlist()
{
    m_panelManager->recordPanelManagerToPlistName(QStringLiteral("isShowPanelList"));
    m_shortCutManager->recordShortCutManagerToPlistName(QStringLiteral("shortCutList"));
    m_gradientManager->recordGradientManagerToPlistName(QStringLiteral("gradientList"), m_defaults);
}

void KRVAppDelegate::initAppDefault()
{
    QString error;
    const QVariant values = pf::Bundle::propertyList(QStringLiteral("applicationDefault"), error);
    // A list that reads without an error but is not a map is treated as a failed read too.
    // Clearing drops the values of an earlier read, so defaultValueForKey then answers invalid for
    // every key.
    if (!error.isEmpty() || values.typeId() != QMetaType::QVariantMap) {
        qCWarning(appDelegateLog) << "no application defaults:" << error;
        m_applicationDefault.clear();
        return;
    }
    m_applicationDefault = values.toMap();
}

QVariant KRVAppDelegate::defaultValueForKey(const QString& key) const
{
    return m_applicationDefault.value(key);
}

// Zero padding makes the numbers sort as the versions do, as long as minor stays below 100 and
// patch below 1000. The widths are minimums, so a larger part pushes the digits before it up:
// 11.0.0 gives 1100000, and 1.100.0 gives "01100000", the same number.
quint64 KRVAppDelegate::systemVersion(qint64 major, qint64 minor, qint64 patch)
{
    const QString text = QString::asprintf(
        "%02llu%02llu%03llu", static_cast<unsigned long long>(major),
        static_cast<unsigned long long>(minor), static_cast<unsigned long long>(patch));
    return text.toULongLong();
}

QString KRVAppDelegate::applicationVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString() : version;
}

// "2.10.3" gives 20000 + 1000 + 3 = 21003. A negative part counts as 0. The second and third parts
// must stay below 100 to keep the order of versions: "1.100.0" gives 20000, as "2.0.0" does.
quint64 KRVAppDelegate::appVersionInInterger()
{
    const QStringList parts = applicationVersion().split(u'.', Qt::SkipEmptyParts);
    const auto part = [&](qsizetype i) -> quint64 {
        return i < parts.size() ? quint64(qMax(0, pf::intValue(parts[i]))) : 0;
    };
    return part(0) * 10000 + part(1) * 100 + part(2);
}

std::shared_ptr<KRVDocument> KRVAppDelegate::creatingDocument() const
{
    return KRVDocumentController::sharedDocumentController().creatingDocument();
}

void KRVAppDelegate::setCreatingDocument(const std::shared_ptr<KRVDocument>& document)
{
    KRVDocumentController::sharedDocumentController().setCreatingDocument(document);
}

// Only letting go with none touches the clipboard; replacing one manager by another leaves it as
// it is.
void KRVAppDelegate::setImportGeneral(const std::shared_ptr<KRVGeneralManager>& general)
{
    m_importGeneral = general;
    // Only our shapes name resources of the general manager let go; what another program
    // put on the clipboard since stays.
    if (!general)
        pf::clearOwnClipboardData();
}

KRVCommandManager& KRVAppDelegate::commandManager()
{
    return *m_commandManager;
}

void KRVAppDelegate::changeCurrentCommandToCommandName(const QString& name)
{
    m_commandManager->changeCurrentCommandFromName(name);
}

void KRVAppDelegate::changeCurrentCommandFromCommandContextMenuWithName(const QString& name)
{
    m_commandManager->changeCurrentCommandFromName(name);
}

void KRVAppDelegate::changeCurrentCommandFromContextMenu(const QAction* item)
{
    // Without an item the name is empty and goes to the manager like any other, so that the
    // manager alone decides what an unknown name does.
    m_commandManager->changeCurrentCommandFromName(item ? item->data().toString() : QString());
}

void KRVAppDelegate::shapeContextMenuAction(const QAction* item)
{
    shapeContextMenuActionInView(item, KRVCurrentDocumentView());
}

void KRVAppDelegate::shapeContextMenuActionInView(const QAction* item, KRVDrawingView* view)
{
    const KRVShapeMenuAction action = KRVShapeMenuActionOfItem(item);
    // Held here: the action may take the shape out of its section and out of the view.
    const std::shared_ptr<KRVShape> shape = view ? view->editingShape() : nullptr;
    // Both are needed: an item may carry no shape action, and the view may have no shape being
    // edited.
    if (action && shape)
        action(*shape, view);
}

void KRVAppDelegate::selectAll()
{
    changeCurrentCommandToCommandName(QStringLiteral("selectAllShapes"));
}

void KRVAppDelegate::preferences()
{
    changeCurrentCommandToCommandName(QStringLiteral("showUserDefaultsPanel"));
}

void KRVAppDelegate::showEditPaletteAction()
{
    changeCurrentCommandToCommandName(QStringLiteral("showPartItemEditPalette"));
}

void KRVAppDelegate::fitConditionToCommand(const KRVCommand* command)
{
    // The tool's cursor takes the place of the previous tool's on the cursor stack, so that
    // switching tools never grows it.
    pf::CursorStack::pop();
    // Returning here leaves the windows with the cursor and the mouse-move setting of the tool
    // before.
    if (!command || !command->commandCursor())
        return;
    const QCursor& cursor = *command->commandCursor();
    pf::CursorStack::push(cursor);
    // Worked out once, since the answer depends on the tool and not on the window.
    const bool mouseMoves = wantsMouseMoves(command);
    forEachDocumentWindow([&](KRVDrawWindowController& window) {
        window.sectionTabView().setDocumentCursor(cursor);
        window.setAcceptsMouseMovedEvents(mouseMoves);
        if (KRVDrawingView* view = window.currentView())
            view->setHighlightPath(std::nullopt);
    });
}

void KRVAppDelegate::clearStatusMessages()
{
    forEachDocumentWindow([](KRVDrawWindowController& window) { window.clearStatusMessage(); });
}

void KRVAppDelegate::mouseEnteredFromTabView(const KRVSectionTabView*)
{
    // A running action tool takes precedence over the current one. The answer is worked out afresh
    // on each entry because the tool may have changed while the mouse was elsewhere.
    const KRVCommand* command = m_commandManager->actionCommand();
    if (!command)
        command = m_commandManager->currentCommand().get();
    const bool mouseMoves = wantsMouseMoves(command);
    forEachDocumentWindow(
        [&](KRVDrawWindowController& window) { window.setAcceptsMouseMovedEvents(mouseMoves); });
}

// Mouse moves stop in every document's window, not just in the one that was left; the next entry
// turns them on again if the tool wants them.
void KRVAppDelegate::mouseExitedFromTabView(const KRVSectionTabView*)
{
    forEachDocumentWindow(
        [](KRVDrawWindowController& window) { window.setAcceptsMouseMovedEvents(false); });
}

// The four transforms are shared by all their users, and what one leaves in them stays until it is
// overwritten or this is called. Call it before building on them.
void KRVAppDelegate::initTransforms()
{
    m_flipform = pf::AffineTransform();
    m_translateform = pf::AffineTransform();
    m_rotateform = pf::AffineTransform();
    m_scaleform = pf::AffineTransform();
}
