#pragma once

#include "shapes/KRVSearchPredicate.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class KRVDocument;
class KRVPredicateRowTemplate;
class QComboBox;
class QToolButton;
class QVBoxLayout;

// The conditions of the shape search as rows: a compound row (all, any or none of the
// following) over condition rows, each with a key pop-up, an operator pop-up and the value
// control of the template that serves its key, and − and + buttons. An empty editor shows no
// row at all and gives no condition; the first condition row brings the compound row with it.
//
// Every change of a key, an operator, a value or the rows emits predicateChanged at once.
class KRVPredicateEditor : public QWidget {
    Q_OBJECT
public:
    using Operator = KRVSearchPredicate::Operator;
    using Compound = KRVSearchPredicate::Compound;

    explicit KRVPredicateEditor(QWidget* parent = nullptr);
    ~KRVPredicateEditor() override;

    // The document whose resources the value controls list; none: the current document's.
    void setDocument(const std::shared_ptr<KRVDocument>& document);

    // Rows shown, the compound row included; 0 when the editor is empty.
    int numberOfRows() const { return m_rows.empty() ? 0 : int(m_rows.size()) + 1; }
    int conditionCount() const { return int(m_rows.size()); }
    // The height each row takes.
    static int rowHeight();

    // A condition row on the first template's first key, after the row `after` (at the end
    // for -1).
    void addRow(int after = -1);
    // Removing the last condition row leaves the editor empty.
    void removeRow(int condition);
    void clearRows();

    Compound compound() const;
    void setCompound(Compound compound);
    // The rows' condition; none (every object matches) while the editor is empty.
    KRVSearchPredicate predicate() const;

    // Parts of a condition row.
    QComboBox& keyPopUp(int condition) const;
    QComboBox& operatorPopUp(int condition) const;
    QWidget& valueControl(int condition) const;
    const KRVPredicateRowTemplate& rowTemplate(int condition) const;
    // The row's key, operator and value views in display order.
    std::vector<QWidget*> rowViews(int condition) const;
    QToolButton& removeButton(int condition) const;
    QToolButton& addButton(int condition) const;
    // Chooses the key (switching the row to its template) and the operator, as the user does.
    void setKey(int condition, const QString& key);
    void setOperator(int condition, Operator op);

    // Every row's resource pop-ups list the document's values again.
    void refreshMenus(const std::shared_ptr<KRVDocument>& document);

signals:
    void predicateChanged();

private:
    struct Row;

    void keyChosen(Row& row);
    void showTemplate(Row& row, const KRVPredicateRowTemplate& chosen);
    void layOutRow(Row& row);
    int indexOfRow(const Row& row) const;
    void updateCompoundRow();

    std::weak_ptr<KRVDocument> m_document;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_compoundRow = nullptr;
    QComboBox* m_compoundPopUp = nullptr;
    std::vector<std::unique_ptr<Row>> m_rows;
};
