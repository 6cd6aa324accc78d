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

KRVEditSheetController<KRVPartItemManager>& sharedPartItemEditNibController()
{
    static KRVEditSheetController<KRVPartItemManager> editor(QStringLiteral("Parts"));
    return editor;
}

KRVStyleEditNibController& sharedStyleEditNibController()
{
    return KRVStyleEditNibController::sharedStyleEditNibController();
}

KRVEditSheetController<KRVFormItem>& sharedFormItemEditNibController()
{
    static KRVEditSheetController<KRVFormItem> editor(QStringLiteral("Form"));
    return editor;
}

KRVEditSheetController<KRVSectionItem>& sharedSectionItemEditNibController()
{
    static KRVEditSheetController<KRVSectionItem> editor(QStringLiteral("Section"));
    return editor;
}

KRVDocumentValueEditPaletteController& sharedDocumentValueEditPaletteController()
{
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
