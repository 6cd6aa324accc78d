#pragma once

#include "ui/panels/KRVEditSheetController.h"
#include "ui/panels/KRVSheetFields.h"

#include <memory>
#include <optional>

class KRVColorButton;
class KRVGrid;
class KRVSectionItem;
class QFormLayout;
class QLineEdit;

// The section sheet: the name, origin, position, angle and scale ratios of one section, and
// the grid of its view, edited on copies of both. OK writes the copies back field by field
// after checking the name (not blank, and no other section of the same document has it,
// case counting); Cancel drops them. A change of the origin or of the grid marks the document
// changed, as the other values do: all of them are stored with it.
class KRVSectionItemEditNibController : public KRVEditSheetController<KRVSectionItem> {
public:
    KRVSectionItemEditNibController();
    static KRVSectionItemEditNibController& sharedSectionItemEditNibController();

    // The section edited, its copy and the copy of its view's grid; none drops all three.
    void setContentObject(std::shared_ptr<KRVSectionItem> section);
    const std::shared_ptr<KRVSectionItem>& item() const { return contentObject(); }
    const std::shared_ptr<KRVSectionItem>& editItem() const { return m_editItem; }
    const std::shared_ptr<KRVGrid>& editGrid() const { return m_editGrid; }

    QLineEdit& titleField();
    // The number field of a key ("originX", "originY", "positionX", "positionY", "angle",
    // "ratio_x", "ratio_y", "spacing", "gridWidth", "subGridWidth").
    KRVRealTextField* numberField(const QString& key) const;
    // The count field of the sub-grid's divisions ("numOfDivide").
    KRVUIntegerTextField* countField(const QString& key) const;
    KRVColorButton& gridColorWell() { return *m_gridColorWell; }
    KRVColorButton& subGridColorWell() { return *m_subGridColorWell; }

protected:
    bool acceptEditProperties() override;
    void applyEditProperties() override;

private:
    void build();
    void addGridFields(QFormLayout& form);
    // What a copy shows or is given, through the copy's keys.
    QVariant editValue(const QString& key) const;
    void setEditValue(const QVariant& value, const QString& key);
    QVariant gridValue(const QString& key) const;
    void setGridValue(const QVariant& value, const QString& key);
    void showEditItem();

    std::shared_ptr<KRVSectionItem> m_editItem;
    std::shared_ptr<KRVGrid> m_editGrid;
    KRVSheetFields m_fields;
    QLineEdit* m_titleField = nullptr;
    KRVColorButton* m_gridColorWell = nullptr;
    KRVColorButton* m_subGridColorWell = nullptr;
};
