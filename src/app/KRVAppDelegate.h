#pragma once

#include "platform/AffineTransform.h"
#include "platform/ApplicationOwned.h"
#include "platform/BezierPath.h"
#include "platform/Color.h"

#include <QIcon>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>

class KRVCommand;
class KRVCommandManager;
class KRVContextMenuManager;
class KRVDisappearAnimation;
class KRVDocument;
class KRVDrawingView;
class KRVGeneralManager;
class KRVArrow;
class KRVGradientManager;
class KRVMainMenuManager;
class KRVPanelManager;
class KRVSectionTabView;
class KRVShortCutManager;
class QAction;
namespace pf {
class UserDefaults;
}

// The clipboard format of shapes copied from a drawing. Their resources are named against the
// copying document's general manager, so the data means nothing once that is let go.
inline const QString KRVShapesPboardType = QStringLiteral("ShapesPboard");

// The application's delegate: one for the whole run, keeping what every document shares.
//
// Start-up, in order: the table of registered defaults goes into the user defaults before
// anything reads one (initializeUserDefault); the delegate is made (the application-wide
// managers, the arrowhead library, the path defaults, the marker figures, the scratch transforms,
// empty caches); applicationWillFinishLaunching reads the application defaults and makes the shared
// command panel; applicationDidFinishLaunching makes "select" the current tool and settles the
// system version. applicationWillTerminate records the shown panels, the short-cut keys and the
// gradients, in that order, and nothing else.
//
// Point-marker figures. Markers and the marker pop-up draw from one fixed table of outlines,
// one per marker code 1 to 7, each in a unit frame centred on the origin with y up: 1
// asterisk, 2 circle, 3 dot, 4 plus, 5 square, 6 triangle, 7 cross. Every figure but the
// triangle fits in the square (−1.25, −1.25)–(1.25, 1.25). The outlines carry no stroke or
// fill settings: whoever draws them decides.
class KRVAppDelegate {
public:
    // The application's delegate over the standard user defaults, made on first use after the
    // registered defaults went in.
    static KRVAppDelegate& sharedAppDelegate();
    // A delegate over other preferences; their registered defaults must be in already.
    explicit KRVAppDelegate(pf::UserDefaults& defaults);
    ~KRVAppDelegate();
    KRVAppDelegate(const KRVAppDelegate&) = delete;
    KRVAppDelegate& operator=(const KRVAppDelegate&) = delete;

    // Life cycle, in the order the application calls them.
    void applicationWillFinishLaunching();
    // The user default "shouldOpenUntitledFile".
    bool applicationShouldOpenUntitledFile() const;
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    // Steps of the above.
    void setUpApplicationsManagers();
    // New paths: butt caps, bevel joins, non-zero winding.
    static void setUpBezierPathDefault();
    // Reads the bundle's "applicationDefault"; a missing or unreadable list leaves none.
    void initAppDefault();
    void recordManagersValueToPlist();

    // The registered defaults: the table of every preference the application reads with its
    // default, built once (colours as PlainArchiver data of pf::Color).
    static const QVariantMap& userDefaultDic();
    // Registers the table with the user defaults.
    static void initializeUserDefault(pf::UserDefaults& defaults);
    // The user's own values of the table's keys, of the boolean engine's choice and of the
    // external boolean tool are removed, so the defaults apply again; other keys are left
    // alone.
    void removeObjectForAllKeys();
    // Empties the three caches below (flatness included, which is announced).
    void clearCacheUserDefaultValues();

    // The user default "handleColor", cached; none when the stored data is no colour (the
    // next call reads again).
    std::optional<pf::Color> handleColor();
    void setHandleColor(const std::optional<pf::Color>& color) { m_handleColor = color; }
    // The user default "backGroundColor", cached.
    std::optional<pf::Color> backGroundColor();
    // A colour equal to the held one changes nothing; another is held and given to the open
    // sections' views.
    void setBackGroundColor(const std::optional<pf::Color>& color);
    // Gives the colour to the scroll view of every section but the layout of every open
    // document.
    static void applyScrollViewsOnBackgroundColor(const std::optional<pf::Color>& color);
    // The user default "defalutFlatness" widened from single precision, cached while it is
    // positive (a stored 0 or less is read again on every call).
    double defaultsFlatness();
    // Holds the value and announces it (KRVDefaultFlatnessDidChangeNotification, the delegate
    // as object), emptied included.
    void setDefaultsFlatness(double flatness);
    void postDefaultsFlatnessDidChange();

    // The application's defaults (bundle list "applicationDefault"): empty until read.
    const QVariantMap& applicationDefault() const { return m_applicationDefault; }
    void setApplicationDefault(const QVariantMap& values) { m_applicationDefault = values; }
    // Invalid for a key the list does not have.
    QVariant defaultValueForKey(const QString& key) const;

    // The system version as one number, the three parts written "%02lu%02lu%03lu" and read
    // back: 10.9.5 is 1009005. 1 until launching has finished; 1008001 where the system tells
    // no version of that form.
    quint64 OS_versionNumber() const { return m_versionNumber; }
    static quint64 systemVersion(qint64 major, qint64 minor, qint64 patch);
    // The application's version text; null when it has none.
    static QString applicationVersion();
    // The application's own picture, the bundle image "tralm": its windows show it, and the
    // desktop launcher names the same drawing ("Icon=tralm"). Launching sets it as the
    // windows' icon.
    static QIcon applicationIcon();
    // That version as one number: first part × 10000 + second × 100 + third, runs of dots
    // skipped, later parts ignored, missing ones 0 ("1..2" is 10200).
    static quint64 appVersionInInterger();

    // The document being read or built, which model code without a document reference
    // reaches its document through (kept by the document controller).
    std::shared_ptr<KRVDocument> creatingDocument() const;
    void setCreatingDocument(const std::shared_ptr<KRVDocument>& document);
    // The general manager the shapes on the clipboard name their resources against. Letting
    // go of it (none) also takes those shapes off the clipboard; what other programs put
    // there stays.
    std::shared_ptr<KRVGeneralManager> importGeneral() const { return m_importGeneral; }
    void setImportGeneral(const std::shared_ptr<KRVGeneralManager>& general);

    // The application-wide managers.
    KRVCommandManager& commandManager();
    KRVShortCutManager& shortCutManager() { return *m_shortCutManager; }
    KRVPanelManager& panelManager() { return *m_panelManager; }
    KRVContextMenuManager& contextMenuManager() { return *m_contextMenuManager; }
    KRVMainMenuManager& mainMenuManager() { return *m_mainMenuManager; }
    // The application's gradient list, read from the user default "gradients" at start and
    // written back at shut-down.
    KRVGradientManager& gradientManager() { return *m_gradientManager; }
    // The arrowhead library every dimension style draws from, made after the managers.
    KRVArrow& arrow() { return *m_arrow; }

    // The puff of smoke where an item was dragged off and removed, at a point of the screen;
    // one for the whole run, made on first use.
    void startDisappearAnimetionWithPoint(QPoint screenPoint);
    KRVDisappearAnimation& disappearAnimation();

    // Tools are chosen by name from every place that offers them; a name not registered
    // beeps.
    void changeCurrentCommandToCommandName(const QString& name);
    void changeCurrentCommandFromCommandContextMenuWithName(const QString& name);
    // The item's data is the command name.
    void changeCurrentCommandFromContextMenu(const QAction* item);
    // An item of an edited shape's element menu: its action goes to the editing shape of the
    // current document's view, with that view; nothing without one.
    void shapeContextMenuAction(const QAction* item);
    void shapeContextMenuActionInView(const QAction* item, KRVDrawingView* view);
    void selectAll();
    void preferences();
    void showEditPaletteAction();
    // The windows follow a tool that has just become current or finished an action: its
    // cursor replaces the top of the cursor stack, each open document's section tabs take it,
    // its window reports mouse moves while the tool snaps or highlights, and the shown view
    // drops its highlight. A tool without a cursor (or none) only takes the previous cursor
    // off the stack and changes no window.
    void fitConditionToCommand(const KRVCommand* command);
    // Another tool was chosen: what a tool said in a window's status line (why a click did
    // nothing) was about the tool before, and goes from every window.
    void clearStatusMessages();
    // The mouse over a window's section tabs: windows report mouse moves while the running
    // tool (else the current one) snaps or highlights; leaving them stops it.
    void mouseEnteredFromTabView(const KRVSectionTabView* tabView);
    void mouseExitedFromTabView(const KRVSectionTabView* tabView);

    // The highest marker code that has a figure.
    static constexpr unsigned long lastMarkerCode = 7;
    // Builds the table of figures afresh.
    void createMarkerPaths();
    // The figure of the code, as a copy the caller may transform; none for 0 and for every
    // code above lastMarkerCode (files and imports may carry any code).
    std::optional<pf::BezierPath> markerPathFromCode(unsigned long code) const;

    // Four scratch transforms a shape may use while it works out its own; initTransforms puts
    // all four back to the identity.
    void initTransforms();
    pf::AffineTransform& flipform() { return m_flipform; }
    pf::AffineTransform& translateform() { return m_translateform; }
    pf::AffineTransform& rotateform() { return m_rotateform; }
    pf::AffineTransform& scaleform() { return m_scaleform; }

    // The application's data directory (not created): the user's application data location.
    // Empty when the system names none.
    static QString applicationDataDirectory();
    // The file of that name in the data directory; none when it cannot be read, the
    // directory is unknown, or the name is not a plain relative name inside it (absolute, or
    // with an empty, "." or ".." part). A name with "/" names a file in a subdirectory.
    static std::optional<QByteArray> readFromContainerWithFileName(const QString& fileName);
    // Creates or replaces that file with the data; false when it is not written (no such
    // directory, a refused name).
    static bool writeToContainerData(const QByteArray& data, const QString& fileName);

private:
    pf::UserDefaults& m_defaults;

    std::unique_ptr<KRVCommandManager> m_commandManager;
    std::unique_ptr<KRVShortCutManager> m_shortCutManager;
    std::unique_ptr<KRVPanelManager> m_panelManager;
    std::unique_ptr<KRVContextMenuManager> m_contextMenuManager;
    std::unique_ptr<KRVMainMenuManager> m_mainMenuManager;
    std::unique_ptr<KRVGradientManager> m_gradientManager;
    std::unique_ptr<KRVArrow> m_arrow;
    pf::ApplicationOwned<KRVDisappearAnimation> m_disappearAnimation;

    std::shared_ptr<KRVGeneralManager> m_importGeneral;
    // Index = marker code; entry 0 stays empty.
    std::array<std::optional<pf::BezierPath>, lastMarkerCode + 1> m_markers;
    pf::AffineTransform m_flipform;
    pf::AffineTransform m_translateform;
    pf::AffineTransform m_rotateform;
    pf::AffineTransform m_scaleform;

    std::optional<pf::Color> m_handleColor;
    std::optional<pf::Color> m_backGroundColor;
    double m_defaultsFlatness = -1.0;
    quint64 m_versionNumber = 1;
    QVariantMap m_applicationDefault;
};
