#pragma once

#include "ui/panels/KRVEditSheetController.h"
#include "ui/panels/KRVSheetFields.h"

#include <memory>

class KRVFormItem;
class QComboBox;

// The paper form sheet: sheet type, orientation, pages down and across, print order and the
// user paper size, edited on a copy of the document's form. The paper fields show the size of
// the sheet chosen and take typing only for a user size. OK takes the value still being typed
// first (a refused one keeps the sheet open), then writes the copy back field by field;
// Cancel drops it.
class KRVFormItemEditNibController : public KRVEditSheetController<KRVFormItem> {
public:
    KRVFormItemEditNibController();
    static KRVFormItemEditNibController& sharedFormItemEditNibController();

    // The form edited and its copy; none drops both.
    void setContentObject(std::shared_ptr<KRVFormItem> form);
    const std::shared_ptr<KRVFormItem>& item() const { return contentObject(); }
    const std::shared_ptr<KRVFormItem>& editItem() const { return m_editItem; }

    // The number field of a key ("paperWidth", "paperHeight").
    KRVRealTextField* numberField(const QString& key) const;
    // The count field of a key ("numOfHeight", "numOfWidth").
    KRVUIntegerTextField* countField(const QString& key) const;
    // The choice of a key ("sheetType", "orient", "printOrder").
    QComboBox* choice(const QString& key);

protected:
    void applyEditProperties() override;

private:
    void build();
    // The copy's sheet type becomes the one chosen; a user size not given yet starts from the
    // paper shown until then.
    void chooseSheetType(const QVariant& type);
    void showValues();

    std::shared_ptr<KRVFormItem> m_editItem;
    KRVSheetFields m_fields;
};
