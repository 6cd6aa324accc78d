/*
 * Fills a sheet record from the form item of the general manager. A null manager, form item or
 * record gives false before anything is written.
 */
#include "resources/KRVLayoutSectionItem.h"

#include "exchange/sxf/lib/SXFTableRecords.h"
#include "platform/CP932.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"

bool KRVLayoutSectionItem::archiveFormItemToSXFStruct(
    Sheet_StructDF* record, const std::shared_ptr<KRVGeneralManager>& general) const
{
    const std::shared_ptr<KRVFormItem> form = general ? general->formItem() : nullptr;
    if (!record || !form)
        return false;
    pf::copyToCP932(form->formName(), record->name);
    record->sheet_type = int(form->sheetType());
    record->orient = int(form->orient());
    // The cast drops any fraction of the paper size.
    record->width = int(form->paperWidth());
    record->height = int(form->paperHeight());
    return true;
}
