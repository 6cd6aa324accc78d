/*
 * Edits a document's line dashes in a sheet: a table of copies, fields for the selected copy's
 * values and a preview line. The fields write through key paths on the list controller's
 * selection, and an observer on the segment count calls showSelection to fill them again, with
 * m_showing keeping the two directions from feeding each other. When the edits are applied,
 * writeBack changes the original items, applyListChanges removes and adds items, and
 * applyListOrder moves them; the last two then have the manager number the codes by position.
 */
#include "ui/panels/KRVDashItemEditNibController.h"

#include "platform/Alert.h"
#include "platform/StringTable.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVResourceUsers.h"
#include "ui/panels/KRVDashView.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The segment box writes to this path and showSelection is observed on it, so both must use the
// same string.
const QString segmentKeyPath = QStringLiteral("selection.segment");
const QString dashNameKey = QStringLiteral("dashItemName");
QString lengthKeyPath(int index)
{
    // The index starts at 0: the first length is "selection.dash0".
    return QStringLiteral("selection.dash%1").arg(index);
}

// The predefined line types' names are the SXF names of their codes.
bool isPredefinedDash(const KRVDashItem& item)
{
    return item.dashCode() < KRVDashManager::firstUserDashCode;
}

// The key is looked up with its %@ still in place, since the string table knows only the raw
// sentence; the item's name goes in afterwards.
QString dashRefusal(const QString& key, const KRVDashItem& item)
{
    return pf::StringTable::localizedString(key, QStringLiteral("LocalizableAlertMessage"))
        .replace(QStringLiteral("%@"), item.dashItemName());
}
} // namespace

KRVDashItemEditNibController::KRVDashItemEditNibController()
    : KRVListEditSheetController(QStringLiteral("Dashes"), KRVListContent::Copies)
{
    setFrameAutosaveName(QStringLiteral("KRVDashItemEditPalette"));
    build();
}

KRVDashItemEditNibController::~KRVDashItemEditNibController()
{
    // The list controller goes before the window that holds the view.
    if (m_dashView) {
        // The view watches the list controller and holds a plain pointer to this object. Both
        // links are cut while this object is still whole. m_dashView is already null here if the
        // window was destroyed first.
        m_dashView->unbindValue();
        m_dashView->setEditController(nullptr);
    }
}

KRVDashItemEditNibController& KRVDashItemEditNibController::sharedDashItemEditNibController()
{
    // The sheet is built on the first call, as the constructor runs build().
    static KRVDashItemEditNibController editor;
    return editor;
}

void KRVDashItemEditNibController::build()
{
    KRVArrayController& items = itemsController();
    items.setColumnKeys({dashNameKey});
    items.setNameKey(dashNameKey);
    // Only the name column can be locked. A row added in this sheet has no original yet, so its
    // name stays editable, while a row whose original is predefined refuses.
    items.setEditableTest([this](const KRVArrayController::Object& entry, const QString& key) {
        const std::shared_ptr<KRVDashItem> item = originalOf(entry);
        return key != dashNameKey || !item || !isPredefinedDash(*item);
    });
    // A new dash has the class's pattern and the first free name; the codes are given on OK.
    items.setNewObjectMaker([this]() -> KRVArrayController::Object {
        // The count is that of the list in the sheet, so rows added but not yet applied count
        // towards the limit too. At the limit the null result means there is no new object to add.
        if (long(itemsController().content().size()) >= KRVDashManager::maximumItemCount) {
            pf::beep();
            return nullptr;
        }
        auto item = std::make_shared<KRVDashItem>();
        item->setDashItemName(newEntryName(dashNameKey));
        return item;
    });
    QWidget& area = contentArea();
    m_table = new QTableView(&area);
    m_table->setObjectName(QStringLiteral("dashTable"));
    items.bindTableView(*m_table);
    m_addButton = sheetButton(QStringLiteral("addDashButton"), QObject::tr("&Add"), &area);
    m_removeButton = sheetButton(QStringLiteral("removeDashButton"), QObject::tr("Remove"), &area);
    // The button is also the context object, so the connection ends with it.
    QObject::connect(m_addButton, &QPushButton::clicked, m_addButton,
                     [this] { itemsController().add(); });
    QObject::connect(m_removeButton, &QPushButton::clicked, m_removeButton,
                     [this] { itemsController().remove(); });

    m_dashView = new KRVDashView(&area);
    m_dashView->setObjectName(QStringLiteral("dashView"));
    m_dashView->setMinimumSize(240, 40);
    m_dashView->setEditController(this);
    m_timesString = new QLabel(&area);
    m_timesString->setObjectName(QStringLiteral("timesString"));
    // Fills the label at once, with "1.00" at the starting scale.
    m_dashView->setTimesString(m_timesString);
    auto* enlarge = new QPushButton(QStringLiteral("+"), &area);
    enlarge->setObjectName(QStringLiteral("enlargeScale"));
    auto* reduce = new QPushButton(QStringLiteral("−"), &area);
    reduce->setObjectName(QStringLiteral("reduceScale"));
    QObject::connect(enlarge, &QPushButton::clicked, m_dashView,
                     [this] { m_dashView->enlargeScale(); });
    QObject::connect(reduce, &QPushButton::clicked, m_dashView,
                     [this] { m_dashView->reduceScale(); });

    // An item holds ten lengths: the box offers no count beyond them.
    m_segmentBox = new QSpinBox(&area);
    m_segmentBox->setObjectName(QStringLiteral("segmentBox"));
    m_segmentBox->setRange(0, KRVDashItem::lengthCount);
    m_phaseField = new QLineEdit(&area);
    m_phaseField->setObjectName(QStringLiteral("phase"));
    auto* lengths = new QGridLayout;
    for (int i = 0; i < KRVDashItem::lengthCount; ++i) {
        m_dashFields[std::size_t(i)] = new QLineEdit(&area);
        m_dashFields[std::size_t(i)]->setObjectName(QStringLiteral("dash_%1").arg(i));
        // Two fields a row: index 4 goes to row 2, column 0 and index 5 to row 2, column 1. Drawn
        // lengths thus stand on the left, each with its gap on the right.
        lengths->addWidget(m_dashFields[std::size_t(i)], i / 2, i % 2);
    }

    auto* zoom = new QHBoxLayout;
    zoom->addWidget(reduce);
    zoom->addWidget(m_timesString);
    zoom->addWidget(enlarge);
    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("Segments"), &area));
    counts->addWidget(m_segmentBox);
    counts->addWidget(new QLabel(QStringLiteral("Phase"), &area));
    counts->addWidget(m_phaseField);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_addButton);
    listButtons->addWidget(m_removeButton);
    listButtons->addStretch(1);
    addRowDragging(*m_table, *listButtons);
    auto* layout = new QVBoxLayout(&area);
    layout->addWidget(m_table, 1);
    layout->addLayout(listButtons);
    layout->addWidget(m_dashView);
    layout->addLayout(zoom);
    layout->addLayout(counts);
    layout->addLayout(lengths);

    // showSelection calls setValue, which emits valueChanged as well. Without the m_showing test,
    // merely selecting another row would write to the list.
    QObject::connect(m_segmentBox, &QSpinBox::valueChanged, m_segmentBox, [this](int count) {
        if (!m_showing)
            itemsController().setValueForKeyPath(count, segmentKeyPath);
    });
    QObject::connect(m_phaseField, &QLineEdit::editingFinished, m_phaseField, [this] {
        if (!m_showing)
            itemsController().setValueForKeyPath(m_phaseField->text(),
                                                 QStringLiteral("selection.phase"));
    });
    for (int i = 0; i < KRVDashItem::lengthCount; ++i) {
        QLineEdit* field = m_dashFields[std::size_t(i)];
        // The field and index are captured by value, because the handler runs long after the loop
        // variables are gone.
        QObject::connect(field, &QLineEdit::editingFinished, field, [this, field, i] {
            if (!m_showing)
                itemsController().setValueForKeyPath(field->text(), lengthKeyPath(i));
        });
    }
    // The path starts at the selection, so the observer serves a newly selected row as well as a
    // changed count in the same row.
    items.addObserverForKeyPath(this, segmentKeyPath, [this](const QString&) { showSelection(); });

    setBackgroundColorDashTextBoxes();
    // The box starts at 0, so every length field is hidden until a selection is shown.
    setHiddenDashTextBoxes();
}

void KRVDashItemEditNibController::setContentObject(std::shared_ptr<KRVDashManager> manager)
{
    // Read before the pointer is moved from below; afterwards it would be null in either case.
    const bool opening = bool(manager);
    // On closing, the preview lets go of the list before the base class takes the contents away;
    // on opening, it is bound only after the base class has been given the manager.
    if (!opening)
        m_dashView->unbindValue();
    KRVListEditSheetController::setContentObject(std::move(manager));
    if (opening)
        m_dashView->bindValue(&itemsController());
}

void KRVDashItemEditNibController::showSelection()
{
    // A nested call, set off by the changes made below, returns here and leaves the outer one to
    // finish.
    if (!m_table || m_showing)
        return;
    m_showing = true;
    const auto selected = itemsController().selectedObjectAs<KRVDashItem>();
    m_segmentBox->setEnabled(bool(selected));
    m_phaseField->setEnabled(bool(selected));
    if (selected) {
        m_segmentBox->setValue(int(selected->segment()));
        m_phaseField->setText(QString::number(selected->phase()));
        for (int i = 0; i < KRVDashItem::lengthCount; ++i)
            m_dashFields[std::size_t(i)]->setText(QString::number(selected->dashLength(i)));
    }
    m_showing = false;
    // Comes after the box has its new value, because the number of visible fields is read from the
    // box and not from the item.
    setHiddenDashTextBoxes();
}

void KRVDashItemEditNibController::setHiddenDashTextBoxes()
{
    const int count = m_segmentBox->value();
    // With a count of 3, index 2 gives 3 < 3 and stays visible, while index 3 gives 3 < 4 and is
    // hidden.
    for (int i = 0; i < KRVDashItem::lengthCount; ++i)
        m_dashFields[std::size_t(i)]->setHidden(count < i + 1);
}

void KRVDashItemEditNibController::setBackgroundColorDashTextBoxes()
{
    // Steps by two to reach the drawn lengths only. Base is the palette role that a line edit
    // paints behind its text.
    for (int i = 0; i < KRVDashItem::lengthCount; i += 2) {
        QPalette palette = m_dashFields[std::size_t(i)]->palette();
        palette.setColor(QPalette::Base, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f));
        m_dashFields[std::size_t(i)]->setPalette(palette);
    }
}

QTableView& KRVDashItemEditNibController::tableView()
{
    return *m_table;
}

KRVDashView& KRVDashItemEditNibController::dashView()
{
    return *m_dashView;
}

QSpinBox& KRVDashItemEditNibController::segmentBox()
{
    return *m_segmentBox;
}

QLineEdit& KRVDashItemEditNibController::dashField(int index)
{
    // at() checks the range: an index past the last field throws std::out_of_range, and so does a
    // negative one, which becomes a huge size_t.
    return *m_dashFields.at(std::size_t(index));
}

QLabel& KRVDashItemEditNibController::timesString()
{
    return *m_timesString;
}

QPushButton& KRVDashItemEditNibController::addButton()
{
    return *m_addButton;
}

QPushButton& KRVDashItemEditNibController::removeButton()
{
    return *m_removeButton;
}

// The values go into the existing item instead of replacing it, so pointers to that item elsewhere
// remain valid.
void KRVDashItemEditNibController::writeBack(KRVDashItem& item, const KRVDashItem& copy)
{
    item.setDashItemName(copy.dashItemName());
    item.setDashValue(copy.dashValue());
    item.setPhase(copy.phase());
    item.setSegment(copy.segment());
}

QString KRVDashItemEditNibController::refusalToRemove(const KRVDashItem& item)
{
    // Tested first, so a standard line type gets this message even when it is also in use.
    if (isPredefinedDash(item))
        return dashRefusal(
            QStringLiteral("The line type %@ is one of the standard line types and stays."), item);
    const std::shared_ptr<KRVDashManager>& manager = editManager();
    // With no manager, or a manager without a general one, there is nothing to search for uses,
    // and only the rule for standard line types applies.
    const std::shared_ptr<KRVGeneralManager> general = manager ? manager->general() : nullptr;
    if (general && KRVIsDashItemUsed(*general, &item))
        return dashRefusal(QStringLiteral("The line type %@ is in use and cannot be removed."),
                           item);
    // An empty string means there is no objection.
    return QString();
}

bool KRVDashItemEditNibController::isFixedInPlace(const pf::ObjectPointer& entry) const
{
    // A row added in the sheet has no original and is therefore free to move.
    const std::shared_ptr<KRVDashItem> item = originalOf(entry);
    return item && isPredefinedDash(*item);
}

void KRVDashItemEditNibController::applyListOrder(KRVDashManager& manager, const Items& listed)
{
    moveItemsIntoOrder(
        listed, [&](const auto* item) { return manager.indexOfDashItem(item); },
        [&](long from, long to) { manager.moveDashItemAtIndex(from, to); });
    // Numbered once after the last move; codes given in between would not match the final
    // positions.
    manager.setCodesFromPositions();
}

void KRVDashItemEditNibController::applyListChanges(KRVDashManager& manager, const Items& removed,
                                                    const Items& added)
{
    // The index is looked up again for each item because every removal shifts those behind it:
    // with items at 17 and 20 to remove, the second is at 19 once the first is gone.
    for (const auto& item : removed)
        manager.removeDashItemAtIndex(manager.indexOfDashItem(item.get()));
    for (const auto& item : added) {
        // The item gets its manager before it joins the list. Its code comes from the numbering
        // below, when its position is settled.
        item->setManager(editManager());
        manager.addDashItem(item);
    }
    manager.setCodesFromPositions();
}
