#pragma once

#include "ui/controls/KRVArrayController.h"
#include "ui/controls/KRVPaletteController.h"
#include "ui/controls/KRVTextAttributedView.h"
#include "ui/panels/KRVEditSheetController.h"
#include "ui/panels/KRVSheetFields.h"

#include <QPointer>

#include <memory>
#include <vector>

class KRVDimension;
class KRVStyleManager;
class QFormLayout;
class QTableView;
class QWidget;

// The style sheet. It edits the document's dimension styles in place and keeps a copy of
// every entry aside when it opens: Cancel puts the copies back, so nothing done in the sheet
// (imports included) stays; OK keeps the edits and makes the selected entry the current
// style. The fields edit the selected entry's style (number format, arrows, extension lines and
// their spaces) and its text (font, size, kerning, expansion and slant, the slant in degrees);
// a sample string follows its font, kerning, expansion and slant.
class KRVStyleEditNibController : public KRVEditSheetController<KRVStyleManager>,
                                  public KRVPaletteController {
public:
    KRVStyleEditNibController();
    ~KRVStyleEditNibController() override;
    static KRVStyleEditNibController& sharedStyleEditNibController();

    KRVEditManager paletteEditManager() const override;
    // Keeps copies of the manager's entries, shows its own list and selects its current
    // entry; none unbinds and drops the copies.
    void setContentObject(std::shared_ptr<KRVStyleManager> manager);
    KRVArrayController& dimensionWithStyleController() { return m_controller; }
    const std::vector<std::shared_ptr<KRVDimension>>& editStyles() const { return m_editStyles; }
    KRVTextAttributedView& textAttributedView() { return *m_sample; }
    QTableView& styleTable() { return *m_table; }
    // The control of a value by its key: a style key ("arrow1Scale") or a text key
    // ("fontPoint"); none for another key.
    QWidget* valueControl(const QString& key) const;

    // 0 sorts the list by style name ascending, any other value descending.
    unsigned itemOrder() const { return m_itemOrder; }
    void setItemOrder(unsigned order);
    // The import of styles from another drawing through the import list.
    void importAction();

protected:
    // OK: the first selected entry becomes the manager's current one.
    void applyEditProperties() override;
    // Cancel: the copies made on opening replace the manager's entries.
    void discardEditProperties() override;

private:
    void build();
    // The style's values, reached through the entry's "dimensionStyle".
    void addStyleFields(QFormLayout& form);
    // The entry's own text settings.
    void addTextFields(QFormLayout& form);
    KRVSheetFields::Getter getter(const QString& keyPath) const;
    KRVSheetFields::Setter setter(const QString& keyPath);
    void showSelection();

    KRVArrayController m_controller;
    std::vector<std::shared_ptr<KRVDimension>> m_editStyles;
    // The window may go first (its parent window deletes it); the sample must not outlive
    // its observation of the list.
    QPointer<KRVTextAttributedView> m_sample;
    QTableView* m_table = nullptr;
    KRVSheetFields m_fields;
    // Each value's control and the key path from the entry that reaches its value.
    std::vector<std::pair<QWidget*, QString>> m_controls;
    unsigned m_itemOrder = 0;
};
