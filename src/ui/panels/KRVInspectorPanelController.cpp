#include "ui/panels/KRVInspectorPanelController.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVPanelManager.h"
#include "platform/NotificationCenter.h"
#include "shapes/KRVShape.h"
#include "ui/panels/KRVShadowPanelController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <algorithm>
#include <typeinfo>

KRVInspectorPanelController& KRVInspectorPanelController::sharedInspectorPanelController()
{
    static KRVInspectorPanelController controller;
    return controller;
}

KRVInspectorPanelController::KRVInspectorPanelController()
    : KRVPanelController(QStringLiteral("Inspector"), QStringLiteral("KRVInspectorPanel"))
{
    // Made first, the notification centre outlives the shared controller, whose destructor
    // still stops observing.
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    const auto refreshing = [this](const pf::Notification&) { refresh(); };
    center.addObserver(pf::ObjectId(this), KRVSelectedShapesDidChangeNotification, {}, refreshing);
    center.addObserver(pf::ObjectId(this), KRVCurrentViewDidChangeNotification, {}, refreshing);
}

KRVInspectorPanelController::~KRVInspectorPanelController()
{
    pf::NotificationCenter::defaultCenter().removeObserver(pf::ObjectId(this));
}

KRVDrawingView* KRVInspectorPanelController::view() const
{
    const auto followed = document();
    KRVDrawWindowController* window = followed ? followed->drawWindowController() : nullptr;
    return window ? window->currentView() : nullptr;
}

void KRVInspectorPanelController::setDocument(const std::shared_ptr<KRVDocument>& document)
{
    KRVPanelController::setDocument(document);
    refresh();
}

void KRVInspectorPanelController::refresh()
{
    // The panel manager's flag is clear while the shadow panel is open.
    if (!KRVAppDelegate::sharedAppDelegate().panelManager().isShowShadowPanel() &&
        KRVShadowPanelController::sharedShadowPanelController().isVisible())
        KRVShadowPanelController::sharedShadowPanelController().updateUI();
}

bool KRVInspectorPanelController::hasDiffAboutClassInShapes(
    const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    if (shapes.empty() || !shapes.front())
        return false;
    const std::type_info& first = typeid(*shapes.front());
    return std::any_of(shapes.begin() + 1, shapes.end(),
                       [&](const auto& shape) { return !shape || typeid(*shape) != first; });
}
