#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QDialog>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class KRVScriptTableView;
class QMenu;
class QPushButton;
class QTextEdit;

// The panel in which a script asks the user for a set of values: a two-column table (title,
// value) with an editor for each value by the family of its keyword, an explanation above it
// and the buttons OK and Cancel. One shared panel; it shows without a nested event loop
// (open) and reports through `finished` when a button or the window closes it.
//
// Rows (tableDatas) are the script's dictionaries {title: {"key": keyword, "value": [default,
// current]}}; for a list row element 0 holds the choices and element 1 the chosen index.
class KRVTableForScriptController : public QDialog {
    Q_OBJECT
public:
    // Families of table keywords ('AVle' … 'TAry'), by the keyword's last three letters.
    enum Family { NoFamily = -1, ValueFamily, BoolFamily, ListFamily, ColorFamily, ArrayFamily };
    // The family of a keyword; NoFamily for any other keyword.
    static int typeOfAEKeyword(KRVFourCharCode keyword);
    // The default row title: "a Value" for 'AVle', "c List" for 'CLst'; "no key" for a
    // keyword outside the families.
    static QString keywordOfAEKeyword(KRVFourCharCode keyword);
    // The chosen index of a list value: [choices, position] gives position − 1; a resource list
    // name with a code gives the code's index (line widths skip the code 10, dashes 16); any
    // other text first gives 0; none for a value that starts with neither.
    static std::optional<long> numberFromList(const QVariantList& value);

    static KRVTableForScriptController& sharedTableForScriptController();
    // 1 when the last panel closed with OK, -1 when it closed otherwise, 0 before the first.
    static long returnCode();
    static void setReturnCode(long code);

    void setTableDatas(const QVariantList& rows);
    const QVariantList& tableDatas() const { return m_tableDatas; }
    // The explanation over the table.
    void setText(const QString& text);
    QString text() const;

    QString titleAtRow(long row) const;
    KRVFourCharCode keywordAtRow(long row) const;
    QVariant defaultValueAtRow(long row) const;
    QVariant valueAtRow(long row) const;
    void replaceValue(const QVariant& value, long row);

    // The value cells by row, made when the rows are set: the editor of a row by its family
    // (none for a keyword outside them).
    const std::vector<QPointer<QObject>>& cells() const { return m_cells; }
    // The entries of a list row's pop-up: the current document's line widths, dashes, layers
    // or hatches when the first choice names them, else one entry per choice, tagged with its
    // index. None for other rows.
    std::shared_ptr<QMenu> popUpMenuAtRow(long row) const;

    // {"tableForScriptResult": the rows}.
    QVariantMap resultDictionary() const;
    // The result record: one item per row under its keyword, by family (see the cpp).
    static KRVScriptDescriptor resultDescriptor(const QVariantList& rows);

    KRVScriptTableView& tableView() const { return *m_tableView; }
    QPushButton& okButton() const { return *m_okButton; }
    QPushButton& cancelButton() const { return *m_cancelButton; }

    // Ends the panel: 1 for the OK button, -1 for any other.
    void buttonAction(QPushButton* sender);
    void done(int result) override;

protected:
    // Typing goes to the table: its first key starts the edit of the current value.
    void showEvent(QShowEvent* event) override;

private:
    KRVTableForScriptController();

    QObject* cellAtRow(long row);
    QVariantMap entryAtRow(long row) const;

    QVariantList m_tableDatas;
    std::vector<QPointer<QObject>> m_cells;
    KRVScriptTableView* m_tableView = nullptr;
    QTextEdit* m_explanation = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
