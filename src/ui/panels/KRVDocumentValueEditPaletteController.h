#pragma once

#include "ui/panels/KRVEditSheetController.h"

#include <QVariantMap>

#include <array>
#include <memory>

class KRVDocument;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The sheet of a document's values: a field for each value, the memo, and five dated values
// with their style and their text in that style. It edits a copy of the values (each dated
// value and the memo copied again, so that nothing touches the document's own); OK stores
// every value back, marking the document changed once for each value that differs, and lets
// the letters showing "$$" values measure again.
//
// The drawing number and the scale keep what is typed: a whole number as a number, any other
// text ("KC-012", "1:10") as it is, which the "$$" letters then show. The number of drawings
// takes digits only and refuses anything else with a note, keeping the sheet open.
class KRVDocumentValueEditPaletteController : public KRVEditSheetController<KRVDocument> {
public:
    static KRVDocumentValueEditPaletteController& sharedDocumentValueEditPaletteController();
    KRVDocumentValueEditPaletteController();

    // Builds the working copy of the document's values and shows it; none drops it.
    void setContentObject(std::shared_ptr<KRVDocument> document);
    const QVariantMap& editItem() const { return m_editItem; }
    void setEditValue(const QString& key, const QVariant& value);

    // The text of dated value 1 to 5 in its style, from the working copy; other numbers do
    // nothing.
    void refreshDateStringWithTag(int tag);
    void refreshDateStringAll();
    // Sets dated value n to now.
    void todayButtonAction(int tag);

    // The controls, for the window's tests.
    QLineEdit* fieldForKey(const QString& key) const;
    QDateTimeEdit& datePicker(int tag) { return *m_rows[std::size_t(tag - 1)].picker; }
    QComboBox& stylePopUp(int tag) { return *m_rows[std::size_t(tag - 1)].style; }
    QPushButton& todayButton(int tag) { return *m_rows[std::size_t(tag - 1)].today; }
    QLabel& dateString(int tag) { return *m_rows[std::size_t(tag - 1)].text; }
    QPlainTextEdit& memoField() { return *m_memo; }

protected:
    void applyEditProperties() override;

private:
    struct DateRow {
        QDateTimeEdit* picker = nullptr;
        QComboBox* style = nullptr;
        QPushButton* today = nullptr;
        QLabel* text = nullptr;
    };
    void buildControls();
    void showEditItem();
    void setDatedValue(int tag, const QString& field, const QVariant& value);

    QVariantMap m_editItem;
    std::array<DateRow, 5> m_rows;
    QPlainTextEdit* m_memo = nullptr;
    // Set while the controls are filled from the working copy, whose signals then change
    // nothing.
    bool m_showing = false;
};
