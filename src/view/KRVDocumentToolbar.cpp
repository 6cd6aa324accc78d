#include "view/KRVDocumentToolbar.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "platform/Bundle.h"
#include "platform/ModalLoop.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "ui/controls/KRVTitleText.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVToolbarCustomizationDialog.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace {

QString toolTipText(const QString& key)
{
    return pf::StringTable::localizedString(key, QStringLiteral("LocalizableToolTip"));
}

// The colour modes as the pop-up lists them, each tagged with the window's mode: the tags are
// the drawing's numbers, not the places in the list.
struct ColorModeEntry {
    const char* title;
    unsigned long mode;
    QKeyCombination key;
};
const ColorModeEntry colorModeEntries[] = {
    {"byLayer", KRVDrawWindowController::LayerStrokeColor, Qt::CTRL | Qt::Key_R},
    {"byLineWidth", KRVDrawWindowController::LineWidthStrokeColor, Qt::CTRL | Qt::Key_T},
    {"byObject", KRVDrawWindowController::OwnStrokeColor, Qt::CTRL | Qt::Key_Y},
    {"black&white", KRVDrawWindowController::BlackAndWhiteStrokeColor, Qt::CTRL | Qt::Key_U},
};

// The snap cells by column: the bit of the snap mask each one stands for and its tool tip,
// which also names the cell's picture.
struct SnapCellEntry {
    long bit;
    const char* toolTipKey;
};
const SnapCellEntry snapCellEntries[] = {
    {1, "snapToCorner"},       {2, "snapToMiddleOfLine"}, {3, "snapToCrossPointOfLines"},
    {4, "snapToCenterOfRect"}, {5, "snapToLine"},         {6, "snapToExtensionalPoint"},
    {7, "snapToGrid"},
};

const QString customizationCommand = QStringLiteral("showToolBarCustomizationPalette");

const QStringList alignDimStringCommands{
    QStringLiteral("horizontalOffsetDimStringSmaller"),
    QStringLiteral("horizontalOffsetDimStringLarger"),
    QStringLiteral("changeStringArrangement"),
    QStringLiteral("verticalOffsetDimStringSmaller"),
    QStringLiteral("verticalOffsetDimStringLarger"),
};
const QStringList alignDimStringTitles{
    QStringLiteral("ContractHorizontalOffset"), QStringLiteral("ExpandHorizontalOffset"),
    QStringLiteral("ChangeStringPosition"),     QStringLiteral("ContractVerticalOffset"),
    QStringLiteral("ExpandVerticalOffset"),
};
const QStringList formatterCommands{QStringLiteral("increaseDecimalPlace"),
                                    QStringLiteral("decreaseDecimalPlace")};
const QStringList formatterTitles{QStringLiteral("increaseDecimalPlace"),
                                  QStringLiteral("decreaseDecimalPlace")};

// The items whose whole work is one tool, and that tool.
const QHash<QString, QString>& commandOfItem()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("LineWidthEdit"), QStringLiteral("showLineWidthItemEditPalette")},
        {QStringLiteral("DashEdit"), QStringLiteral("showDashItemEditPalette")},
        {QStringLiteral("HatchEdit"), QStringLiteral("showHatchItemEditPalette")},
        {QStringLiteral("FormEdit"), QStringLiteral("showFormItemEditPalette")},
        {QStringLiteral("ShortCutEdit"), QStringLiteral("showShortCutKeyEditPalette")},
        {QStringLiteral("StyleEdit"), QStringLiteral("showStyleEditPalette")},
        {QStringLiteral("ValuesEdit"), QStringLiteral("showValuesInAdvanceEditPalette")},
        {QStringLiteral("PreferencesEdit"), QStringLiteral("showUserDefaultsPanel")},
        {QStringLiteral("ShowPredicatePalette"), QStringLiteral("showPredicatePalette")},
        {QStringLiteral("ShowAttachArrows"), QStringLiteral("showAttachArrowPalette")},
    };
    return table;
}

// A flat button that shows the picture, or its title where there is none.
QToolButton* makeButton(const QImage& picture, const QString& title, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setAutoRaise(true);
    if (!picture.isNull()) {
        button->setIcon(QIcon(QPixmap::fromImage(picture)));
        button->setIconSize(picture.deviceIndependentSize().toSize());
    }
    return button;
}

// The button of a tool: its picture, disabled while the tool is not built, so that a click
// does nothing rather than beep.
QToolButton* makeCommandButton(const QString& commandName, const QString& title, QWidget* parent)
{
    const KRVCommandManager& commands = KRVAppDelegate::sharedAppDelegate().commandManager();
    QToolButton* button = makeButton(commands.iconImageFromCommandName(commandName), title, parent);
    button->setObjectName(commandName);
    button->setEnabled(commands.commandFromName(commandName) != nullptr);
    return button;
}

// The identifiers of a stored or registered list that name an item or the separator.
QStringList knownIdentifiers(const QVariantList& values)
{
    QStringList known;
    for (const QVariant& value : values) {
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString identifier = value.toString();
        if (identifier == KRVDocumentToolbar::separatorItemIdentifier() ||
            KRVDocumentToolbar::itemIdentifiers().contains(identifier))
            known.append(identifier);
    }
    return known;
}

} // namespace

KRVDocumentToolbar::KRVDocumentToolbar(KRVDrawWindowController& window, QWidget* parent)
    : QToolBar(parent), m_window(window)
{
    setObjectName(QStringLiteral("documentToolbar"));
    setMovable(false);
    // The application's switch registers the toolbar defaults too.
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    connect(this, &KRVDocumentToolbar::commandRequested, this,
            [&delegate](const QString& name) { delegate.changeCurrentCommandToCommandName(name); });
    setToolbarItems();
    m_contextMenu = new QMenu(this);
    QAction* customize =
        KRVMakeCommandMenuItem(customizationCommand, &delegate.commandManager(), m_contextMenu);
    connect(customize, &QAction::triggered, this,
            [this] { emit commandRequested(customizationCommand); });
    m_contextMenu->addAction(customize);
    m_shown = shownItemIdentifiers(pf::UserDefaults::standardUserDefaults());
    showItems();
    m_window.setDocumentToolbar(this);
    windowSettingsDidChange();
}

KRVDocumentToolbar::~KRVDocumentToolbar()
{
    if (m_window.documentToolbar() == this)
        m_window.setDocumentToolbar(nullptr);
}

const QStringList& KRVDocumentToolbar::itemIdentifiers()
{
    static const QStringList identifiers{
        QStringLiteral("SelectStrokeColor"),
        QStringLiteral("SelectSnaps"),
        QStringLiteral("SelectLineWidthType"),
        QStringLiteral("LineWidthEdit"),
        QStringLiteral("DashEdit"),
        QStringLiteral("HatchEdit"),
        QStringLiteral("FormEdit"),
        QStringLiteral("ShortCutEdit"),
        QStringLiteral("StyleEdit"),
        QStringLiteral("ValuesEdit"),
        QStringLiteral("PreferencesEdit"),
        QStringLiteral("ShowPanelForPrinting"),
        QStringLiteral("ChangeTextSize"),
        QStringLiteral("ShouldAntialias"),
        QStringLiteral("ShowPredicatePalette"),
        QStringLiteral("ShowAttachArrows"),
        QStringLiteral("alignDimStringPosition"),
        QStringLiteral("ChangeFormatter"),
    };
    return identifiers;
}

QStringList KRVDocumentToolbar::defaultItemIdentifiers(const pf::UserDefaults& defaults)
{
    return knownIdentifiers(defaults.arrayForKey(QStringLiteral("toolBarDefaultItemIdentifiers")));
}

QStringList KRVDocumentToolbar::allowedItemIdentifiers(const pf::UserDefaults& defaults)
{
    return knownIdentifiers(defaults.arrayForKey(QStringLiteral("toolbarAllowedItemIdentifiers")));
}

QStringList KRVDocumentToolbar::shownItemIdentifiers(const pf::UserDefaults& defaults)
{
    const QVariant stored = defaults.objectForKey(shownItemIdentifiersKey());
    if (stored.typeId() != QMetaType::QVariantList && stored.typeId() != QMetaType::QStringList)
        return defaultItemIdentifiers(defaults);
    const QStringList allowed = allowedItemIdentifiers(defaults);
    QStringList shown;
    for (const QString& identifier : knownIdentifiers(stored.toList())) {
        if (!allowed.contains(identifier))
            continue;
        if (identifier == separatorItemIdentifier() || !shown.contains(identifier))
            shown.append(identifier);
    }
    return shown;
}

void KRVDocumentToolbar::setShownItemIdentifiers(const QStringList& identifiers)
{
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    QVariantList stored;
    for (const QString& identifier : identifiers)
        stored.append(identifier);
    defaults.setObject(stored, shownItemIdentifiersKey());
    m_shown = shownItemIdentifiers(defaults);
    showItems();
}

QWidgetAction* KRVDocumentToolbar::itemForItemIdentifier(const QString& identifier) const
{
    return m_items.value(identifier);
}

QAction* KRVDocumentToolbar::menuFormRepresentation(const QString& identifier) const
{
    return m_menuForms.value(identifier);
}

void KRVDocumentToolbar::showItems()
{
    for (QAction* action : actions())
        removeAction(action);
    for (QAction* separator : m_separators)
        delete separator;
    m_separators.clear();
    for (const QString& identifier : m_shown) {
        if (identifier == separatorItemIdentifier())
            m_separators.push_back(addSeparator());
        else if (QWidgetAction* item = itemForItemIdentifier(identifier))
            addAction(item);
    }
}

QWidgetAction* KRVDocumentToolbar::addItem(const QString& identifier, QWidget* view,
                                           QAction* menuForm)
{
    auto* item = new QWidgetAction(this);
    item->setObjectName(identifier);
    item->setText(KRVTitleText(identifier));
    if (identifier != QStringLiteral("SelectSnaps"))
        view->setToolTip(toolTipText(identifier));
    // Items never stretch.
    view->setFixedSize(view->sizeHint());
    item->setDefaultWidget(view);
    m_items.insert(identifier, item);
    if (menuForm)
        m_menuForms.insert(identifier, menuForm);
    return item;
}

QAction* KRVDocumentToolbar::makeMenuForm(const QString& identifier,
                                          void (KRVDocumentToolbar::*action)())
{
    auto* form = new QAction(KRVTitleText(identifier), this);
    if (action)
        connect(form, &QAction::triggered, this, action);
    return form;
}

void KRVDocumentToolbar::setToolbarItems()
{
    const auto subMenuForm = [this](const QString& identifier, const QString& title) {
        auto* form = new QAction(KRVTitleText(identifier), this);
        auto* menu = new QMenu(KRVTitleText(title), this);
        form->setMenu(menu);
        return std::pair{form, menu};
    };

    // The colour modes.
    {
        auto [form, menu] =
            subMenuForm(QStringLiteral("SelectStrokeColor"), QStringLiteral("menuForColorSelect"));
        for (const ColorModeEntry& entry : colorModeEntries) {
            QAction* choice = menu->addAction(KRVTitleText(QString::fromLatin1(entry.title)));
            choice->setData(qulonglong(entry.mode));
            choice->setShortcut(QKeySequence(entry.key));
            choice->setShortcutContext(Qt::WidgetShortcut);
            connect(choice, &QAction::triggered, this,
                    [this, mode = entry.mode] { selectedStrokeColor(mode); });
        }
        addItem(QStringLiteral("SelectStrokeColor"), makeColorView(), form);
    }
    addItem(QStringLiteral("SelectSnaps"), makeSnapView(), nullptr);
    {
        auto* view = new QWidget(this);
        auto* layout = new QHBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        m_isDrawLineButton = makeButton(pf::Bundle::image(QStringLiteral("SelectLineWidthType")),
                                        KRVTitleText(QStringLiteral("SelectLineWidthType")), view);
        m_isDrawLineButton->setObjectName(QStringLiteral("SelectLineWidthType"));
        m_isDrawLineButton->setCheckable(true);
        layout->addWidget(m_isDrawLineButton);
        connect(m_isDrawLineButton, &QAbstractButton::clicked, this,
                &KRVDocumentToolbar::isDrawTrueLineWidth);
        addItem(QStringLiteral("SelectLineWidthType"), view,
                makeMenuForm(QStringLiteral("SelectLineWidthType"),
                             &KRVDocumentToolbar::isDrawTrueLineWidthFromToolMenu));
    }
    for (const QString& identifier :
         {QStringLiteral("LineWidthEdit"), QStringLiteral("DashEdit"), QStringLiteral("HatchEdit"),
          QStringLiteral("FormEdit"), QStringLiteral("ShortCutEdit"), QStringLiteral("StyleEdit"),
          QStringLiteral("ValuesEdit"), QStringLiteral("PreferencesEdit")}) {
        const QString command = commandOfItem().value(identifier);
        QAction* form = makeMenuForm(identifier, nullptr);
        connect(form, &QAction::triggered, this,
                [this, command] { emit commandRequested(command); });
        addItem(identifier, makeCommandButtonView({command}, {identifier}), form);
    }
    {
        auto [form, menu] = subMenuForm(QStringLiteral("print"), QStringLiteral("menuForPrint"));
        connect(menu->addAction(KRVTitleText(QStringLiteral("print..."))), &QAction::triggered,
                this, &KRVDocumentToolbar::printDocumentRequested);
        connect(menu->addAction(KRVTitleText(QStringLiteral("pageLayout..."))), &QAction::triggered,
                this, &KRVDocumentToolbar::runPageLayoutRequested);
        addItem(QStringLiteral("ShowPanelForPrinting"), makePrintView(), form);
    }
    {
        const QStringList commands{QStringLiteral("makeStringsLarger"),
                                   QStringLiteral("makeStringsSmaller")};
        const QStringList titles{QStringLiteral("LargerTextSize"),
                                 QStringLiteral("SmallerTextSize")};
        auto [form, menu] =
            subMenuForm(QStringLiteral("ChangeTextSize"), QStringLiteral("ChangeTextSize"));
        for (qsizetype i = 0; i < commands.size(); ++i)
            connect(menu->addAction(KRVTitleText(titles[i])), &QAction::triggered, this,
                    [this, command = commands[i]] { emit commandRequested(command); });
        addItem(QStringLiteral("ChangeTextSize"), makeCommandButtonView(commands, titles), form);
    }
    {
        auto* view = new QWidget(this);
        auto* layout = new QHBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        m_shouldAntialiasButton = makeButton(pf::Bundle::image(QStringLiteral("ShouldAntialias")),
                                             KRVTitleText(QStringLiteral("ShouldAntialias")), view);
        m_shouldAntialiasButton->setObjectName(QStringLiteral("ShouldAntialias"));
        m_shouldAntialiasButton->setCheckable(true);
        layout->addWidget(m_shouldAntialiasButton);
        connect(m_shouldAntialiasButton, &QAbstractButton::clicked, this,
                &KRVDocumentToolbar::switchShouldAntialias);
        addItem(QStringLiteral("ShouldAntialias"), view,
                makeMenuForm(QStringLiteral("ShouldAntialias"),
                             &KRVDocumentToolbar::switchShouldAntialiasFromToolMenu));
    }
    for (const QString& identifier :
         {QStringLiteral("ShowPredicatePalette"), QStringLiteral("ShowAttachArrows")}) {
        const QString command = commandOfItem().value(identifier);
        QAction* form = makeMenuForm(identifier, nullptr);
        connect(form, &QAction::triggered, this,
                [this, command] { emit commandRequested(command); });
        addItem(identifier, makeCommandButtonView({command}, {identifier}), form);
    }
    {
        auto [form, menu] = subMenuForm(QStringLiteral("alignDimStringPosition"),
                                        QStringLiteral("alignDimStringPosition"));
        for (long tag = 1; tag <= 5; ++tag)
            connect(menu->addAction(KRVTitleText(alignDimStringTitles[tag - 1])),
                    &QAction::triggered, this, [this, tag] { alignDimStringPosition(tag); });
        addItem(QStringLiteral("alignDimStringPosition"),
                makeTaggedView({1, 2, 3, 4, 5}, alignDimStringTitles, alignDimStringCommands,
                               &KRVDocumentToolbar::alignDimStringPosition),
                form);
    }
    {
        auto [form, menu] =
            subMenuForm(QStringLiteral("ChangeFormatter"), QStringLiteral("ChangeFormatter"));
        for (long tag = 0; tag <= 1; ++tag)
            connect(menu->addAction(KRVTitleText(formatterTitles[tag])), &QAction::triggered, this,
                    [this, tag] { changeFormatter(tag); });
        addItem(QStringLiteral("ChangeFormatter"),
                makeTaggedView({0, 1}, formatterTitles, formatterCommands,
                               &KRVDocumentToolbar::changeFormatter),
                form);
    }
}

QWidget* KRVDocumentToolbar::makeColorView()
{
    auto* view = new QWidget(this);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_colorPopUp = new QComboBox(view);
    for (const ColorModeEntry& entry : colorModeEntries)
        m_colorPopUp->addItem(KRVTitleText(QString::fromLatin1(entry.title)),
                              qulonglong(entry.mode));
    layout->addWidget(m_colorPopUp);
    // Chosen again, the mode the window has still counts as a change of the document.
    connect(m_colorPopUp, &QComboBox::activated, this, [this](int index) {
        selectedStrokeColor(m_colorPopUp->itemData(index).toULongLong());
    });
    return view;
}

QWidget* KRVDocumentToolbar::makeSnapView()
{
    auto* view = new QWidget(this);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const SnapCellEntry& entry : snapCellEntries) {
        const QString key = QString::fromLatin1(entry.toolTipKey);
        QToolButton* cell = makeButton(pf::Bundle::image(key), toolTipText(key), view);
        cell->setObjectName(key);
        cell->setCheckable(true);
        cell->setProperty("tag", qlonglong(entry.bit));
        cell->setToolTip(toolTipText(key));
        connect(cell, &QAbstractButton::clicked, this, &KRVDocumentToolbar::selectedSnap);
        layout->addWidget(cell);
        m_snapCells.push_back(cell);
    }
    return view;
}

QWidget* KRVDocumentToolbar::makeCommandButtonView(const QStringList& commandNames,
                                                   const QStringList& titles)
{
    auto* view = new QWidget(this);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < commandNames.size(); ++i) {
        QToolButton* button = makeCommandButton(commandNames[i], KRVTitleText(titles[i]), view);
        // One button shows the item's own tool tip; of two, each names its tool.
        if (commandNames.size() > 1)
            button->setToolTip(KRVTitleText(titles[i]));
        connect(button, &QAbstractButton::clicked, this,
                [this, command = commandNames[i]] { emit commandRequested(command); });
        layout->addWidget(button);
    }
    return view;
}

QWidget* KRVDocumentToolbar::makeTaggedView(const QList<long>& tags, const QStringList& titles,
                                            const QStringList& commandNames,
                                            void (KRVDocumentToolbar::*action)(long))
{
    auto* view = new QWidget(this);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < tags.size(); ++i) {
        QToolButton* button = makeCommandButton(commandNames[i], KRVTitleText(titles[i]), view);
        button->setToolTip(KRVTitleText(titles[i]));
        button->setProperty("tag", qlonglong(tags[i]));
        connect(button, &QAbstractButton::clicked, this,
                [this, action, tag = tags[i]] { (this->*action)(tag); });
        layout->addWidget(button);
    }
    return view;
}

QWidget* KRVDocumentToolbar::makePrintView()
{
    auto* view = new QWidget(this);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolButton* print = makeButton(pf::Bundle::image(QStringLiteral("print")),
                                    KRVTitleText(QStringLiteral("print...")), view);
    print->setObjectName(QStringLiteral("print"));
    print->setToolTip(print->text());
    connect(print, &QAbstractButton::clicked, this, &KRVDocumentToolbar::printDocumentRequested);
    QToolButton* pageLayout = makeButton(pf::Bundle::image(QStringLiteral("pageLayout")),
                                         KRVTitleText(QStringLiteral("pageLayout...")), view);
    pageLayout->setObjectName(QStringLiteral("pageLayout"));
    pageLayout->setToolTip(pageLayout->text());
    connect(pageLayout, &QAbstractButton::clicked, this,
            &KRVDocumentToolbar::runPageLayoutRequested);
    layout->addWidget(print);
    layout->addWidget(pageLayout);
    return view;
}

void KRVDocumentToolbar::windowSettingsDidChange()
{
    {
        const QSignalBlocker blocker(m_colorPopUp);
        m_colorPopUp->setCurrentIndex(
            m_colorPopUp->findData(qulonglong(m_window.currentStrokeColorIndex())));
    }
    // Every cell from its bit: a cell left on for a kind the mask has off would be counted
    // by the next click on the matrix.
    const quint64 mask = m_window.selectedSnapMask();
    for (QAbstractButton* cell : m_snapCells) {
        const long bit = long(cell->property("tag").toLongLong());
        const QSignalBlocker blocker(cell);
        cell->setChecked(bit >= 0 && bit < 64 && (mask >> bit) & 1U);
    }
    const QSignalBlocker lineBlocker(m_isDrawLineButton);
    m_isDrawLineButton->setChecked(m_window.isActualLineWidth());
    const QSignalBlocker antialiasBlocker(m_shouldAntialiasButton);
    m_shouldAntialiasButton->setChecked(m_window.shouldAntialias());
}

void KRVDocumentToolbar::setAntiAndLineWidthButtonsEnabled(bool enabled)
{
    m_shouldAntialiasButton->setEnabled(enabled);
    m_isDrawLineButton->setEnabled(enabled);
}

void KRVDocumentToolbar::selectedStrokeColor(unsigned long mode)
{
    m_window.selectedStrokeColor(mode);
}

void KRVDocumentToolbar::selectedSnap()
{
    quint64 mask = 0;
    for (const QAbstractButton* cell : m_snapCells) {
        const long bit = long(cell->property("tag").toLongLong());
        if (cell->isChecked() && bit >= 0 && bit < 64)
            mask += quint64(1) << bit;
    }
    m_window.setSelectedSnapMask(mask);
    m_window.markDocumentChanged();
}

void KRVDocumentToolbar::isDrawTrueLineWidth()
{
    m_window.setIsActualLineWidth(m_isDrawLineButton->isChecked());
    m_window.markDocumentChanged();
    m_window.refreshCurrentGraphicView();
}

void KRVDocumentToolbar::isDrawTrueLineWidthFromToolMenu()
{
    m_isDrawLineButton->setChecked(!m_isDrawLineButton->isChecked());
    isDrawTrueLineWidth();
}

void KRVDocumentToolbar::switchShouldAntialias()
{
    m_window.setShouldAntialias(m_shouldAntialiasButton->isChecked());
    m_window.refreshCurrentGraphicView();
}

void KRVDocumentToolbar::switchShouldAntialiasFromToolMenu()
{
    m_shouldAntialiasButton->setChecked(!m_shouldAntialiasButton->isChecked());
    switchShouldAntialias();
}

void KRVDocumentToolbar::alignDimStringPosition(long tag)
{
    if (tag >= 1 && tag <= alignDimStringCommands.size())
        emit commandRequested(alignDimStringCommands[tag - 1]);
}

void KRVDocumentToolbar::changeFormatter(long tag)
{
    if (tag >= 0 && tag < formatterCommands.size())
        emit commandRequested(formatterCommands[tag]);
}

KRVToolbarCustomizationDialog* KRVDocumentToolbar::customizationDialog() const
{
    return m_customization;
}

void KRVDocumentToolbar::contextMenuEvent(QContextMenuEvent* event)
{
    pf::execMenu(*m_contextMenu, event->globalPos(), *this);
    event->accept();
}

void KRVDocumentToolbar::showToolBarCustomizationPalette()
{
    if (m_customization) {
        m_customization->raise();
        return;
    }
    const pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    m_customization = new KRVToolbarCustomizationDialog(allowedItemIdentifiers(defaults), m_shown,
                                                        defaultItemIdentifiers(defaults), window());
    m_customization->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_customization, &QDialog::accepted, this, [this, dialog = m_customization] {
        setShownItemIdentifiers(dialog->chosenItemIdentifiers());
    });
    m_customization->open();
}
