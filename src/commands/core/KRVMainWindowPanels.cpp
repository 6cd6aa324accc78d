/*
 * Passes the main window's document on to the shared panel controllers, so one set of panels
 * serves whichever window is main. Both entry points go through one helper that hands the same
 * document, or null, to the tool, layer, inspector, gradient and shadow panels and the item pop-up
 * buttons. The command view controller is handled apart, because it also needs the window's
 * widgets.
 */
#include "commands/core/KRVMainWindowPanels.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/core/KRVToolPanelController.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/panels/KRVGradientPanelController.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "ui/panels/KRVLayerPanelController.h"
#include "ui/panels/KRVShadowPanelController.h"

namespace {

// A null document is the detached state; a panel that follows the main window has to be listed
// here to get both the change and the release.
void mainWindowPanelsSetDocument(const std::shared_ptr<KRVDocument>& document)
{
    KRVToolPanelController::sharedToolPanelController().setCurrentDocument(document);
    KRVLayerPanelController::sharedLayerPanelController().setDocument(document);
    KRVInspectorPanelController::sharedInspectorPanelController().setDocument(document);
    KRVGradientPanelController::sharedGradientPanelController().setDocument(document);
    KRVShadowPanelController::sharedShadowPanelController().setDocument(document);
    KRVItemPopUpButton::mainDocumentWindowDidChange(document);
}

} // namespace

void KRVPanelsMainDocumentWindowDidChange(const std::shared_ptr<KRVDocument>& document,
                                          QWidget* commandBox, QWidget* graphicView)
{
    KRVCommandViewController::sharedCommandViewController().setCurrentDocument(document, commandBox,
                                                                               graphicView);
    mainWindowPanelsSetDocument(document);
}

void KRVPanelsMainDocumentWindowDidResign()
{
    // The command view controller has its own call for losing the main window, and it comes before
    // the other panels drop their document.
    KRVCommandViewController::sharedCommandViewController().mainWindowResigned();
    mainWindowPanelsSetDocument(nullptr);
}
