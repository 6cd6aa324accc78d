/*
 * Keeps one flag for each of five floating panels, carries the flags to and from the user
 * defaults, and reopens panels at launch. The flags change meaning on the way: as read from the
 * defaults, set means shown; once the launch step has run, set means hidden. The calls therefore
 * have an order: read the defaults, run the launch step once, and record only after that. String
 * keys and the named accessors reach the same five members.
 */
#include "commands/core/KRVPanelManager.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"
#include "ui/panels/KRVGradientPanelController.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "ui/panels/KRVLayerPanelController.h"

#include <QAction>

namespace {

const QString panelManagerShowingPanels = QStringLiteral("showingPanels");

// The stored keys in the order the flags are read and written.
constexpr const char* panelManagerKeys[] = {"isShowLayerPanel", "isShowInspectorPanel",
                                            "isShowToolPanel", "isShowGradientPanel",
                                            "isShowShadowPanel"};

} // namespace

KRVPanelManager::KRVPanelManager(pf::UserDefaults& defaults) : m_defaults(defaults) {}

// The pointers stand in the same order as the key table, and the index found in one is used in the
// other. A new panel needs an entry at the same place in both and a higher loop bound.
bool* KRVPanelManager::flagOf(const QString& key)
{
    bool* flags[] = {&m_isShowLayerPanel, &m_isShowInspectorPanel, &m_isShowToolPanel,
                     &m_isShowGradientPanel, &m_isShowShadowPanel};
    for (int i = 0; i < 5; ++i)
        if (key == QLatin1String(panelManagerKeys[i]))
            return flags[i];
    return nullptr;
}

bool KRVPanelManager::isShowPanel(const QString& flag) const
{
    // The cast lets the const reader share the lookup; the flag is only read through the pointer.
    const bool* found = const_cast<KRVPanelManager*>(this)->flagOf(flag);
    return found && *found;
}

void KRVPanelManager::setIsShowPanel(const QString& flag, bool on)
{
    if (bool* found = flagOf(flag))
        *found = on;
}

void KRVPanelManager::setUpPanelManagerFromPlistName(const QString&)
{
    // With nothing stored, or something other than a dictionary, the flags keep their values,
    // which are all clear in a new manager.
    const QVariant stored = m_defaults.objectForKey(panelManagerShowingPanels);
    if (stored.typeId() == QMetaType::QVariantMap)
        setUpPanelManagerFromDictionary(stored.toMap());
}

void KRVPanelManager::setUpPanelManagerFromDictionary(const QVariantMap& dictionary)
{
    for (const char* key : panelManagerKeys) {
        // A key that is missing is skipped and not taken as false. A value the lenient reading
        // can't interpret falls back to the variant's own conversion.
        const auto value = dictionary.constFind(QLatin1String(key));
        if (value != dictionary.constEnd())
            setIsShowPanel(QLatin1String(key),
                           pf::kvc_detail::lenientBool(*value).value_or(value->toBool()));
    }
}

void KRVPanelManager::recordPanelManagerToDictionary(QVariantMap& dictionary) const
{
    // The negation turns the running meaning into the stored one: a clear flag, a panel on screen,
    // is written as true. Recording before the launch step would store the opposite of what was
    // read.
    for (const char* key : panelManagerKeys)
        dictionary.insert(QLatin1String(key), !isShowPanel(QLatin1String(key)));
}

void KRVPanelManager::recordPanelManagerToPlistName(const QString&) const
{
    QVariantMap dictionary;
    recordPanelManagerToDictionary(dictionary);
    m_defaults.setObject(dictionary, panelManagerShowingPanels);
}

// Turns the stored meaning into the running one. A second call would take the clear flag of a
// visible panel for "was hidden" and set it, so the flag would no longer match the screen.
void KRVPanelManager::showPanelAtApplicationDidFinishLaunching(KRVAppDelegate& delegate)
{
    const std::pair<const char*, const char*> panels[] = {
        {"isShowLayerPanel", "showLayerPanel"},
        {"isShowInspectorPanel", "showInspectorPanel"},
        {"isShowGradientPanel", "showGradientPanel"},
        {"isShowToolPanel", "showToolPanel"},
        {"isShowShadowPanel", "showShadowPanel"},
    };
    for (const auto& [key, command] : panels) {
        const QString flag = QLatin1String(key);
        // Clear here still means the panel was not shown last time; setting the flag marks it
        // hidden, so its command will show it next.
        if (!isShowPanel(flag)) {
            setIsShowPanel(flag, true);
            continue;
        }
        // The flag is still set at this point, which is what makes the command show the panel and
        // not hide it. The lookup needs the main menu to hold the tool items already.
        KRVMainMenuManager& menus = delegate.mainMenuManager();
        if (QAction* item = menus.menuItemFromRepresentedObject(QLatin1String(command)))
            menus.changeCurrentCommandFromMenu(item);
    }
}

void KRVPanelManager::preparationForPanelControllerAtWillTerminate()
{
    // By now a set flag means hidden, so these are the panels that are off screen.
    if (m_isShowLayerPanel)
        KRVLayerPanelController::sharedLayerPanelController().setDocument(nullptr);
    if (m_isShowInspectorPanel)
        KRVInspectorPanelController::sharedInspectorPanelController().setDocument(nullptr);
    if (m_isShowGradientPanel)
        KRVGradientPanelController::sharedGradientPanelController().setDocument(nullptr);
}
