/*
 * Edits a search condition as rows of widgets and reads it back from them on demand; the widgets
 * are the only record of it. A chosen key goes through keyChosen to showTemplate, which swaps the
 * row's operators and value control and has layOutRow arrange them. The signal says only that
 * something changed, and a listener then asks for predicate(). A row must be in the list and have
 * a shown template before that, which addRow sees to before it emits.
 */
#include "ui/panels/KRVPredicateEditor.h"

#include "app/KRVDocument.h"
#include "platform/StringTable.h"
#include "ui/panels/KRVPredicateRowTemplate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int editorRowHeight = 26;

QToolButton* rowButton(const QString& title, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setObjectName(name);
    // By default a tool button takes focus from Tab alone; this lets a click give it too.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

// The widgets of one condition. Qt's parent links own them, through the row widget, so destroying
// a Row deletes none of them. Signal handlers keep references to the Row, so its address must not
// change while it is in the list.
struct KRVPredicateEditor::Row {
    QWidget* widget = nullptr;
    QHBoxLayout* layout = nullptr;
    QComboBox* key = nullptr;
    QComboBox* op = nullptr;
    QToolButton* remove = nullptr;
    QToolButton* add = nullptr;
    // Null only until the first showTemplate. Templates are told apart by address, here and as map
    // keys, so they must outlive the rows.
    const KRVPredicateRowTemplate* shown = nullptr;
    // Each template's control is made once for the row and kept, so that a value chosen
    // survives switching the key to another template and back.
    std::map<const KRVPredicateRowTemplate*, QWidget*> controls;
};

KRVPredicateEditor::KRVPredicateEditor(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_compoundRow = new QWidget(this);
    m_compoundRow->setFixedHeight(editorRowHeight);
    auto* compoundLayout = new QHBoxLayout(m_compoundRow);
    compoundLayout->setContentsMargins(4, 0, 4, 0);
    m_compoundPopUp = new QComboBox(m_compoundRow);
    m_compoundPopUp->setObjectName(QStringLiteral("compoundPopUp"));
    // The enum value travels as item data, so reading the choice depends on neither the order nor
    // the translation of the entries.
    m_compoundPopUp->addItem(KRVPredicateRowTemplate::localized(QStringLiteral("All")),
                             int(Compound::All));
    m_compoundPopUp->addItem(KRVPredicateRowTemplate::localized(QStringLiteral("Any")),
                             int(Compound::Any));
    m_compoundPopUp->addItem(KRVPredicateRowTemplate::localized(QStringLiteral("None")),
                             int(Compound::None));
    compoundLayout->addWidget(m_compoundPopUp);
    compoundLayout->addWidget(
        new QLabel(KRVPredicateRowTemplate::localized(QStringLiteral("of the following are true")),
                   m_compoundRow));
    compoundLayout->addStretch(1);
    QToolButton* addFirst =
        rowButton(QStringLiteral("+"), QStringLiteral("compoundAddButton"), m_compoundRow);
    compoundLayout->addWidget(addFirst);
    connect(addFirst, &QToolButton::clicked, this, [this] { addRow(); });
    connect(m_compoundPopUp, &QComboBox::currentIndexChanged, this,
            &KRVPredicateEditor::predicateChanged);
    m_layout->addWidget(m_compoundRow);
    // Takes the spare height, which keeps the rows together at the top.
    m_layout->addStretch(1);
    m_compoundRow->hide();
}

// Defined here because destroying the row list needs the complete Row type, which the header only
// declares.
KRVPredicateEditor::~KRVPredicateEditor() = default;

void KRVPredicateEditor::setDocument(const std::shared_ptr<KRVDocument>& document)
{
    // Held weakly, and used only for value controls made from now on; refreshMenus refills those
    // that exist.
    m_document = document;
}

int KRVPredicateEditor::rowHeight()
{
    return editorRowHeight;
}

void KRVPredicateEditor::addRow(int after)
{
    auto row = std::make_unique<Row>();
    Row& made = *row;
    made.widget = new QWidget(this);
    made.widget->setFixedHeight(editorRowHeight);
    made.layout = new QHBoxLayout(made.widget);
    made.layout->setContentsMargins(20, 0, 4, 0);
    made.key = new QComboBox(made.widget);
    made.key->setObjectName(QStringLiteral("keyPopUp"));
    for (const KRVPredicateRowTemplate& candidate : KRVPredicateRowTemplate::searchTemplates())
        for (const QString& key : candidate.keys())
            made.key->addItem(KRVPredicateRowTemplate::titleOfKey(key), key);
    made.op = new QComboBox(made.widget);
    made.op->setObjectName(QStringLiteral("operatorPopUp"));
    made.remove = rowButton(QStringLiteral("−"), QStringLiteral("removeRowButton"), made.widget);
    made.add = rowButton(QStringLiteral("+"), QStringLiteral("addRowButton"), made.widget);

    // The handlers capture the Row itself, which stays at its place on the heap when its
    // unique_ptr moves into the list or the list grows.
    connect(made.key, &QComboBox::currentIndexChanged, this, [this, &made] { keyChosen(made); });
    connect(made.op, &QComboBox::currentIndexChanged, this, &KRVPredicateEditor::predicateChanged);
    // The index is looked up at the click, since rows added or removed meanwhile shift it.
    connect(made.remove, &QToolButton::clicked, this,
            [this, &made] { removeRow(indexOfRow(made)); });
    connect(made.add, &QToolButton::clicked, this, [this, &made] { addRow(indexOfRow(made)); });

    // With three rows, after = 0 gives position 1, while -1 or anything from 3 up gives 3, the
    // end.
    const int position = after < 0 || after >= int(m_rows.size()) ? int(m_rows.size()) : after + 1;
    // Below the compound row.
    m_layout->insertWidget(position + 1, made.widget);
    // Must come before showTemplate: layOutRow finds the row by its index, and a row not in the
    // list would give -1 and make at() throw.
    m_rows.insert(m_rows.begin() + position, std::move(row));
    {
        // Keeps keyChosen from running on a row that has no template yet; the emit at the end
        // covers the whole new row.
        const QSignalBlocker blocker(made.key);
        made.key->setCurrentIndex(0);
    }
    // Keys were added template by template, so the first template goes with the first key. The
    // template list must not be empty.
    showTemplate(made, KRVPredicateRowTemplate::searchTemplates().front());
    updateCompoundRow();
    emit predicateChanged();
}

void KRVPredicateEditor::removeRow(int condition)
{
    // Also catches the -1 that indexOfRow gives for an unknown row.
    if (condition < 0 || condition >= int(m_rows.size()))
        return;
    // The row's own button may be what is running: delete its widgets later.
    m_rows[std::size_t(condition)]->widget->hide();
    m_rows[std::size_t(condition)]->widget->deleteLater();
    // Destroys the Row at once, while its widgets live on until the event loop deletes them.
    m_rows.erase(m_rows.begin() + condition);
    updateCompoundRow();
    emit predicateChanged();
}

void KRVPredicateEditor::clearRows()
{
    for (const std::unique_ptr<Row>& row : m_rows) {
        row->widget->hide();
        row->widget->deleteLater();
    }
    m_rows.clear();
    updateCompoundRow();
}

void KRVPredicateEditor::updateCompoundRow()
{
    m_compoundRow->setVisible(!m_rows.empty());
}

KRVPredicateEditor::Compound KRVPredicateEditor::compound() const
{
    return Compound(m_compoundPopUp->currentData().toInt());
}

void KRVPredicateEditor::setCompound(Compound compound)
{
    // A changed choice emits predicateChanged through the pop-up's connection; setting the present
    // one again emits nothing.
    m_compoundPopUp->setCurrentIndex(m_compoundPopUp->findData(int(compound)));
}

KRVSearchPredicate KRVPredicateEditor::predicate() const
{
    if (m_rows.empty())
        return KRVSearchPredicate();
    std::vector<KRVSearchPredicate::Comparison> comparisons;
    // Only the control of the shown template counts; values kept in a row's hidden controls do not
    // enter the condition.
    for (const std::unique_ptr<Row>& row : m_rows) {
        const KRVPredicateRowTemplate& shown = *row->shown;
        comparisons.push_back(
            {row->key->currentData().toString(), Operator(row->op->currentData().toInt()),
             shown.constantOfControl(*row->controls.at(&shown)), shown.caseInsensitive()});
    }
    return KRVSearchPredicate(compound(), std::move(comparisons));
}

QComboBox& KRVPredicateEditor::keyPopUp(int condition) const
{
    // at() throws std::out_of_range for a bad index, a negative one included, as that turns into a
    // huge unsigned number. The accessors below do the same.
    return *m_rows.at(std::size_t(condition))->key;
}

QComboBox& KRVPredicateEditor::operatorPopUp(int condition) const
{
    return *m_rows.at(std::size_t(condition))->op;
}

QWidget& KRVPredicateEditor::valueControl(int condition) const
{
    const Row& row = *m_rows.at(std::size_t(condition));
    return *row.controls.at(row.shown);
}

const KRVPredicateRowTemplate& KRVPredicateEditor::rowTemplate(int condition) const
{
    return *m_rows.at(std::size_t(condition))->shown;
}

std::vector<QWidget*> KRVPredicateEditor::rowViews(int condition) const
{
    const Row& row = *m_rows.at(std::size_t(condition));
    return KRVPredicateRowTemplate::orderedViews(row.key, row.op, row.controls.at(row.shown));
}

QToolButton& KRVPredicateEditor::removeButton(int condition) const
{
    return *m_rows.at(std::size_t(condition))->remove;
}

QToolButton& KRVPredicateEditor::addButton(int condition) const
{
    return *m_rows.at(std::size_t(condition))->add;
}

// A key that no template offers leaves the row as it is. Otherwise the index change runs keyChosen
// directly, so the new template is in place on return.
void KRVPredicateEditor::setKey(int condition, const QString& key)
{
    QComboBox& popUp = keyPopUp(condition);
    const int index = popUp.findData(key);
    if (index >= 0)
        popUp.setCurrentIndex(index);
}

// The pop-up lists only the operators of the row's present template, so the key has to be set
// first; an operator it lacks changes nothing.
void KRVPredicateEditor::setOperator(int condition, Operator op)
{
    QComboBox& popUp = operatorPopUp(condition);
    const int index = popUp.findData(int(op));
    if (index >= 0)
        popUp.setCurrentIndex(index);
}

void KRVPredicateEditor::refreshMenus(const std::shared_ptr<KRVDocument>& document)
{
    // Goes through the hidden controls too, so that switching a key back does not bring up an old
    // list.
    for (const std::unique_ptr<Row>& row : m_rows)
        for (const auto& [rowTemplate, control] : row->controls)
            rowTemplate->setMenuFromDocument(*control, document);
}

// Gives -1 for a row not in the list, which removeRow ignores and addRow takes as the end.
int KRVPredicateEditor::indexOfRow(const Row& row) const
{
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(),
                     [&row](const std::unique_ptr<Row>& r) { return r.get() == &row; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

void KRVPredicateEditor::keyChosen(Row& row)
{
    const KRVPredicateRowTemplate* chosen =
        KRVPredicateRowTemplate::templateForKey(row.key->currentData().toString());
    // Keys served by one template share its operators and control, so moving between them keeps
    // the chosen operator and value. The condition has still changed, hence the emit in either
    // case.
    if (chosen && chosen != row.shown)
        showTemplate(row, *chosen);
    emit predicateChanged();
}

void KRVPredicateEditor::showTemplate(Row& row, const KRVPredicateRowTemplate& chosen)
{
    // Nothing is shown yet when addRow calls this for a new row.
    if (row.shown)
        row.controls.at(row.shown)->hide();
    row.shown = &chosen;
    {
        // Clearing and filling change the index. A listener called then would ask for predicate()
        // while the new template may have no control in the map, and at() would throw. Callers
        // emit once the row is complete.
        const QSignalBlocker blocker(row.op);
        row.op->clear();
        for (const Operator op : chosen.operators())
            row.op->addItem(KRVPredicateRowTemplate::titleOfOperator(op), int(op));
        row.op->setCurrentIndex(0);
    }
    // The lookup adds a null entry for a template new to this row, and the reference lets the
    // control made below be stored in it.
    QWidget*& control = row.controls[&chosen];
    if (!control) {
        control = chosen.makeValueControl(m_document.lock(), row.widget);
        control->setObjectName(QStringLiteral("valueControl"));
        chosen.connectValueChanged(*control, this, [this] { emit predicateChanged(); });
    }
    // Needed in both cases: a kept control was hidden when its template was left, and a child
    // added to a visible parent starts hidden.
    control->show();
    layOutRow(row);
}

void KRVPredicateEditor::layOutRow(Row& row)
{
    // Deletes only the layout's items; the widgets stay, as children of the row widget, and are
    // added again in the order the template's views are read.
    while (row.layout->count() > 0)
        delete row.layout->takeAt(0);
    for (QWidget* view :
         KRVPredicateRowTemplate::orderedViews(row.key, row.op, row.controls.at(row.shown)))
        row.layout->addWidget(view);
    row.layout->addStretch(1);
    row.layout->addWidget(row.remove);
    row.layout->addWidget(row.add);
    // The keyboard walks the row in the order it reads.
    const std::vector<QWidget*> views = rowViews(indexOfRow(row));
    // Each call puts the second widget right after the first, so the chain is built from left to
    // right and ends with the remove and add buttons.
    for (std::size_t i = 1; i < views.size(); ++i)
        QWidget::setTabOrder(views[i - 1], views[i]);
    QWidget::setTabOrder(views.back(), row.remove);
    QWidget::setTabOrder(row.remove, row.add);
}
