#pragma once

#include "ui/panels/KRVDashItemEditNibController.h"
#include "ui/panels/KRVDocumentValueEditPaletteController.h"
#include "ui/panels/KRVEditSheetController.h"
#include "ui/panels/KRVHatchItemEditNibController.h"
#include "ui/panels/KRVLineWidthItemEditNibController.h"
#include "ui/panels/KRVPredicatePaletteController.h"
#include "ui/panels/KRVStyleEditNibController.h"
#include "ui/panels/KRVValuesInAdvanceEditPaletteController.h"

class KRVDashItem;
class KRVDashManager;
class KRVDocument;
class KRVFormItem;
class KRVHatchItem;
class KRVHatchManager;
class KRVLineWidthItem;
class KRVLineWidthManager;
class KRVPartItemManager;
class KRVSectionItem;
class KRVStyleManager;
class KRVValuesInAdvanceManager;

// The shared resource editors, one of each for the whole application, as the sheet commands
// open them.
KRVLineWidthItemEditNibController& sharedLineWidthItemEditNibController();
KRVDashItemEditNibController& sharedDashItemEditNibController();
KRVHatchItemEditNibController& sharedHatchItemEditNibController();
KRVEditSheetController<KRVPartItemManager>& sharedPartItemEditNibController();
KRVStyleEditNibController& sharedStyleEditNibController();
KRVEditSheetController<KRVFormItem>& sharedFormItemEditNibController();
KRVEditSheetController<KRVSectionItem>& sharedSectionItemEditNibController();
KRVDocumentValueEditPaletteController& sharedDocumentValueEditPaletteController();
KRVValuesInAdvanceEditPaletteController& sharedValuesInAdvanceEditPaletteController();
KRVPredicatePaletteController& sharedPredicatePaletteController();
