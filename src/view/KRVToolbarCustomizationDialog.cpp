/*
 * Lets the user put together a list of toolbar items from a list of offered ones. Both lists keep
 * each item's identifier in the entry's user data, and the result is read back from there in row
 * order. The dialog changes only its own list: the caller takes the chosen identifiers from it
 * after it is accepted.
 */
#include "view/KRVToolbarCustomizationDialog.h"

#include "ui/controls/KRVTitleText.h"
#include "view/KRVDocumentToolbar.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QListWidgetItem* makeEntry(const QString& identifier)
{
    const QString title = identifier == KRVDocumentToolbar::separatorItemIdentifier()
                              ? QStringLiteral("――――")
                              : KRVTitleText(identifier);
    auto* entry = new QListWidgetItem(title);
    // The title is only for show; every later step goes by this identifier.
    entry->setData(Qt::UserRole, identifier);
    return entry;
}

} // namespace

KRVToolbarCustomizationDialog::KRVToolbarCustomizationDialog(const QStringList& allowed,
                                                             const QStringList& shown,
                                                             const QStringList& defaultSet,
                                                             QWidget* parent)
    : QDialog(parent), m_defaultSet(defaultSet)
{
    setWindowTitle(tr("Customize Toolbar"));
    m_offered = new QListWidget(this);
    m_chosen = new QListWidget(this);
    for (const QString& identifier : allowed) {
        if (identifier != KRVDocumentToolbar::separatorItemIdentifier())
            m_offered->addItem(makeEntry(identifier));
    }
    // The separator is left out of the loop above and added here, so it is offered exactly once
    // and last, wherever the allowed list has it or even if it does not.
    m_offered->addItem(makeEntry(KRVDocumentToolbar::separatorItemIdentifier()));
    for (const QString& identifier : shown)
        m_chosen->addItem(makeEntry(identifier));

    auto* add = new QPushButton(tr("Add"), this);
    auto* remove = new QPushButton(tr("Remove"), this);
    auto* up = new QPushButton(tr("Up"), this);
    auto* down = new QPushButton(tr("Down"), this);
    auto* defaults = new QPushButton(tr("Default Set"), this);
    connect(add, &QPushButton::clicked, this, &KRVToolbarCustomizationDialog::addOffered);
    connect(m_offered, &QListWidget::itemDoubleClicked, this,
            &KRVToolbarCustomizationDialog::addOffered);
    connect(remove, &QPushButton::clicked, this, &KRVToolbarCustomizationDialog::removeChosen);
    connect(up, &QPushButton::clicked, this, [this] { moveChosen(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveChosen(1); });
    connect(defaults, &QPushButton::clicked, this, &KRVToolbarCustomizationDialog::showDefaultSet);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, remove, up, down, defaults})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_offered);
    lists->addLayout(buttons);
    lists->addWidget(m_chosen);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(box);
}

QStringList KRVToolbarCustomizationDialog::identifiersOf(const QListWidget& list)
{
    QStringList identifiers;
    for (int row = 0; row < list.count(); ++row)
        identifiers.append(list.item(row)->data(Qt::UserRole).toString());
    return identifiers;
}

QStringList KRVToolbarCustomizationDialog::offeredItemIdentifiers() const
{
    return identifiersOf(*m_offered);
}

QStringList KRVToolbarCustomizationDialog::chosenItemIdentifiers() const
{
    return identifiersOf(*m_chosen);
}

void KRVToolbarCustomizationDialog::appendChosen(const QString& identifier)
{
    // A separator may be chosen many times, any other item once. Adding an item already chosen
    // changes nothing, not even the current row.
    if (identifier != KRVDocumentToolbar::separatorItemIdentifier() &&
        chosenItemIdentifiers().contains(identifier))
        return;
    m_chosen->addItem(makeEntry(identifier));
    // The new entry becomes current, so that Up, Down and Remove act on it next.
    m_chosen->setCurrentRow(m_chosen->count() - 1);
}

void KRVToolbarCustomizationDialog::addOffered()
{
    if (const QListWidgetItem* entry = m_offered->currentItem())
        appendChosen(entry->data(Qt::UserRole).toString());
}

void KRVToolbarCustomizationDialog::removeChosen()
{
    // takeItem hands the entry over to the caller, which must delete it. With no current row it
    // gives null, and deleting that does nothing.
    delete m_chosen->takeItem(m_chosen->currentRow());
}

void KRVToolbarCustomizationDialog::moveChosen(int step)
{
    const int row = m_chosen->currentRow();
    const int target = row + step;
    // The row needs its own test: with nothing selected it is -1, and a step of 1 would give the
    // valid-looking target 0.
    if (row < 0 || target < 0 || target >= m_chosen->count())
        return;
    // The entry is taken out before the insertion, so the target counts the shortened list. Moving
    // A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
    m_chosen->insertItem(target, m_chosen->takeItem(row));
    // The selection follows the moved entry, so repeated clicks carry it further.
    m_chosen->setCurrentRow(target);
}

void KRVToolbarCustomizationDialog::showDefaultSet()
{
    // Replaces the whole choice, but Cancel still leaves the caller free to ignore it.
    m_chosen->clear();
    for (const QString& identifier : m_defaultSet)
        m_chosen->addItem(makeEntry(identifier));
}
