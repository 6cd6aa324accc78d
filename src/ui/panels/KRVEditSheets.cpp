/*
 * Hands the sheet commands the application's editors through plain functions, each passing on the
 * reference it gets from the editor class's own static function. Nothing is kept or set up here:
 * making and holding the editor is left to its class, and the caller sets the content and begins
 * the sheet on the reference it receives.
 */
#include "ui/panels/KRVEditSheets.h"

#include "app/KRVDocument.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVStyleManager.h"
#include "resources/KRVValuesInAdvanceManager.h"

KRVLineWidthItemEditNibController& sharedLineWidthItemEditNibController()
{
    // The class name in front is needed: without it the name would find this very function, which
    // would then call itself without end.
    return KRVLineWidthItemEditNibController::sharedLineWidthItemEditNibController();
}

KRVDashItemEditNibController& sharedDashItemEditNibController()
{
    return KRVDashItemEditNibController::sharedDashItemEditNibController();
}

KRVHatchItemEditNibController& sharedHatchItemEditNibController()
{
    return KRVHatchItemEditNibController::sharedHatchItemEditNibController();
}

KRVPartItemEditNibController& sharedPartItemEditNibController()
{
    return KRVPartItemEditNibController::sharedPartItemEditNibController();
}

KRVStyleEditNibController& sharedStyleEditNibController()
{
    return KRVStyleEditNibController::sharedStyleEditNibController();
}

KRVFormItemEditNibController& sharedFormItemEditNibController()
{
    return KRVFormItemEditNibController::sharedFormItemEditNibController();
}

KRVSectionItemEditNibController& sharedSectionItemEditNibController()
{
    return KRVSectionItemEditNibController::sharedSectionItemEditNibController();
}

KRVDocumentValueEditPaletteController& sharedDocumentValueEditPaletteController()
{
    // The editor keeps the document it was last given until setContentObject is called again; a
    // null document drops the working copy.
    return KRVDocumentValueEditPaletteController::sharedDocumentValueEditPaletteController();
}

KRVValuesInAdvanceEditPaletteController& sharedValuesInAdvanceEditPaletteController()
{
    return KRVValuesInAdvanceEditPaletteController::sharedValuesInAdvanceEditPaletteController();
}

KRVPredicatePaletteController& sharedPredicatePaletteController()
{
    return KRVPredicatePaletteController::sharedPredicatePaletteController();
}
