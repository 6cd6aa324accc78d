/*
 * Brings in the full editor classes along with one access function for each, so a caller including
 * this header alone can fill an editor and run its sheet. Content is set first and beginSheet
 * called after, since OK writes back to whatever content the editor holds at that moment.
 */
#pragma once

#include "ui/panels/KRVDashItemEditNibController.h"
#include "ui/panels/KRVDocumentValueEditPaletteController.h"
#include "ui/panels/KRVEditSheetController.h"
#include "ui/panels/KRVFormItemEditNibController.h"
#include "ui/panels/KRVHatchItemEditNibController.h"
#include "ui/panels/KRVLineWidthItemEditNibController.h"
#include "ui/panels/KRVPartItemEditNibController.h"
#include "ui/panels/KRVSectionItemEditNibController.h"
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
KRVPartItemEditNibController& sharedPartItemEditNibController();
KRVStyleEditNibController& sharedStyleEditNibController();
KRVFormItemEditNibController& sharedFormItemEditNibController();
KRVSectionItemEditNibController& sharedSectionItemEditNibController();
// Call setContentObject through this exact type: it is not virtual, so through a reference to the
// base class the document would be stored without a working copy being built.
KRVDocumentValueEditPaletteController& sharedDocumentValueEditPaletteController();
KRVValuesInAdvanceEditPaletteController& sharedValuesInAdvanceEditPaletteController();
KRVPredicatePaletteController& sharedPredicatePaletteController();
