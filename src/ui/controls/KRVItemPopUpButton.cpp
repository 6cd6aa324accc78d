/*
 * Copies a resource manager's item menu into a combo box and refills it when the followed document
 * or that manager's items change. setMenuFromDocument stores the document, moves the observation
 * to its manager and refills; the notification handler and the two setters for extra entries end
 * with the same steps: rebuild, then the menuDidChange hook, then entriesDidChange. That order
 * lets a subclass settle the new entries before the owner shows its choice. A static list of live
 * pop-ups lets one call bring those that follow the main window to a new document.
 */
#include "ui/controls/KRVItemPopUpButton.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVResourceMenu.h"
#include "resources/KRVStyleManager.h"
#include "resources/KRVSymbolManager.h"
#include "ui/controls/KRVTitleText.h"
#include "view/KRVDrawWindowController.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <vector>

namespace {

std::vector<KRVItemPopUpButton*>& livePopUps()
{
    // A function's static exists by its first use, so the first pop-up can register whatever the
    // order in which files are initialised. The list holds plain pointers: the constructor adds
    // them and the destructor must take them out.
    static std::vector<KRVItemPopUpButton*> popUps;
    return popUps;
}

// The manager whose items the pop-up lists, as the sender of its items notification, with
// that notification's name and the menu it lists.
struct ItemSource {
    pf::ObjectId manager;
    QString notification;
    std::unique_ptr<QMenu> menu;
};

ItemSource itemSourceOf(KRVItemPopUpButton::Kind kind, const KRVGeneralManager* general)
{
    using Kind = KRVItemPopUpButton::Kind;
    // Without a general manager, or without the manager of this kind, the source stays empty:
    // nothing to observe and no menu to copy.
    ItemSource source;
    if (!general)
        return source;
    switch (kind) {
    case Kind::LineWidth:
        if (const auto manager = general->lineWidthManager())
            source = {manager, QStringLiteral("lineWidthItemsDidChange"), manager->itemsMenu()};
        break;
    case Kind::Dash:
        if (const auto manager = general->dashManager())
            source = {manager, KRVDashItemsDidChangeNotification, manager->itemsMenu()};
        break;
    case Kind::Hatch:
        if (const auto manager = general->hatchManager())
            source = {manager, KRVHatchItemsDidChangeNotification, manager->itemsMenu()};
        break;
    case Kind::Style:
        if (const auto manager = general->styleManager())
            source = {manager, KRVStylesDidChangeNotification, manager->itemsMenu()};
        break;
    case Kind::Symbol:
        // Symbols have a menu but no notification name, which observeItemsOfDocument takes as
        // nothing to observe.
        if (const auto manager = general->symbolManager())
            source = {manager, QString(), manager->symbolsMenu()};
        break;
    }
    return source;
}

} // namespace

KRVItemPopUpButton::KRVItemPopUpButton(Kind kind, QWidget* parent) : QComboBox(parent), m_kind(kind)
{
    connect(this, &QComboBox::activated, this, &KRVItemPopUpButton::editChosen);
    livePopUps().push_back(this);
    // A dash is told by its pattern, which the style's small square icon shrinks to nothing:
    // the pictures are shown at their own size.
    if (kind == Kind::Dash)
        setIconSize(QSize(100, 10));
    if (const KRVDrawWindowController* main =
            KRVDrawWindowController::mainDocumentWindowController())
        setMenuFromDocument(main->document());
}

KRVItemPopUpButton::~KRVItemPopUpButton()
{
    auto& popUps = livePopUps();
    popUps.erase(std::remove(popUps.begin(), popUps.end(), this), popUps.end());
}

void KRVItemPopUpButton::mainDocumentWindowDidChange(const std::shared_ptr<KRVDocument>& document)
{
    if (!document)
        return;
    // A rebuild may make or destroy pop-ups: walk a copy, skipping those gone meanwhile.
    const std::vector<KRVItemPopUpButton*> popUps = livePopUps();
    // The lookup has to come before m_followsMainWindow is read, since the pointer of a pop-up
    // gone meanwhile must not be followed.
    for (KRVItemPopUpButton* popUp : popUps)
        if (std::find(livePopUps().begin(), livePopUps().end(), popUp) != livePopUps().end() &&
            popUp->m_followsMainWindow)
            popUp->setMenuFromDocument(document);
}

QString KRVItemPopUpButton::editCommandName() const
{
    switch (m_kind) {
    case Kind::LineWidth:
        return QStringLiteral("showLineWidthItemEditPalette");
    case Kind::Dash:
        return QStringLiteral("showDashItemEditPalette");
    case Kind::Hatch:
        return QStringLiteral("showHatchItemEditPalette");
    case Kind::Style:
        return QStringLiteral("showStyleEditPalette");
    case Kind::Symbol:
        break;
    }
    return QString();
}

void KRVItemPopUpButton::setShowEditMenuItem(bool on)
{
    m_showEditMenuItem = on;
    rebuild();
    menuDidChange(false);
    emit entriesDidChange();
}

void KRVItemPopUpButton::setShowByLayerMenuItem(bool on)
{
    m_showByLayerMenuItem = on;
    rebuild();
    menuDidChange(false);
    emit entriesDidChange();
}

void KRVItemPopUpButton::setMenuFromDocument(const std::shared_ptr<KRVDocument>& document)
{
    if (!document)
        return;
    // Stored first, because both calls below read the document from m_document.
    m_document = document;
    observeItemsOfDocument();
    rebuild();
    menuDidChange(false);
    emit entriesDidChange();
}

void KRVItemPopUpButton::observeItemsOfDocument()
{
    // Only the followed document's manager: another document's items in this pop-up would
    // give shapes a resource their document does not hold.
    const auto document = m_document.lock();
    const auto general = document ? document->generalManager() : nullptr;
    ItemSource source = itemSourceOf(m_kind, general.get());
    // Dropped before the early return, so a pop-up with nothing new to observe does not go on
    // listening to its former manager.
    m_itemsObserver.reset();
    if (source.notification.isEmpty())
        return;
    m_itemsObserver = pf::NotificationCenter::defaultCenter().observe(
        source.notification, source.manager, [this](const pf::Notification&) {
            rebuild();
            menuDidChange(true);
            emit entriesDidChange();
        });
}

// The constructor's own fill ends up here even for a subclass, whose override is not yet in force
// while its base is being constructed.
void KRVItemPopUpButton::menuDidChange(bool) {}

void KRVItemPopUpButton::appendMenuEntries(QComboBox& popUp, const QMenu& menu)
{
    long position = 0;
    for (const QAction* entry : menu.actions()) {
        if (entry->isSeparator())
            continue;
        // Separators are left out of the count: untagged entries on either side of one get 0 and
        // 1. A tagged entry still takes up a place, so an untagged one after a first entry tagged
        // 7 gets 1.
        const long tag = KRVResourceMenuEntryTag(*entry).value_or(position);
        popUp.addItem(entry->icon(), entry->text(), QVariant::fromValue(qint64(tag)));
        popUp.setItemData(popUp.count() - 1, entry->data(), itemRole);
        ++position;
    }
}

void KRVItemPopUpButton::rebuild()
{
    // The weak pointer does not keep the document alive; once it is gone, a rebuild leaves just
    // the optional entries.
    const auto document = m_document.lock();
    const auto general = document ? document->generalManager() : nullptr;
    const ItemSource source = itemSourceOf(m_kind, general.get());
    // Clearing and filling move the current index, which the owner must not take for a choice. The
    // block ends with this method, so the callers' entriesDidChange gets through.
    const QSignalBlocker blocker(this);
    clear();
    if (m_showByLayerMenuItem)
        addItem(KRVTitleText(QStringLiteral("byLayer")), QVariant::fromValue(qint64(byLayerTag)));
    if (m_kind == Kind::Hatch && m_showEditMenuItem) {
        addItem(tr("None"), QVariant::fromValue(qint64(noneTag)));
        // A separator takes an index too: with byLayer, None and three hatches, the hatches stand
        // at 3 to 5 and Edit at 7. Index and tag are therefore not interchangeable.
        insertSeparator(count());
    }
    if (source.menu) {
        const int first = count();
        appendMenuEntries(*this, *source.menu);
        // The built-in symbols are named by keys ("sxf_hatch_style_7_symbol").
        if (m_kind == Kind::Symbol)
            for (int index = first; index < count(); ++index)
                setItemText(index, KRVTitleText(itemText(index)));
    }
    if (m_showEditMenuItem && !editCommandName().isEmpty()) {
        insertSeparator(count());
        addItem(tr("Edit"), QVariant::fromValue(qint64(editTag)));
    }
    // An index from before the refill could now point to another entry, so the one to go back to
    // after Edit is taken afresh.
    m_lastIndex = currentIndex();
}

bool KRVItemPopUpButton::isEditEntry(int index) const
{
    // A separator or an index out of range has no data and so is not taken for Edit.
    return itemData(index) == QVariant::fromValue(qint64(editTag));
}

void KRVItemPopUpButton::editChosen(int index)
{
    if (!isEditEntry(index)) {
        m_lastIndex = index;
        return;
    }
    KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(editCommandName());
    // Goes back to the hatch chosen before Edit. setCurrentIndex emits no activated, so this does
    // not run editChosen again.
    if (m_kind == Kind::Hatch)
        setCurrentIndex(m_lastIndex);
}
