#include "ui/panels/KRVUserDefaultsPanelController.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "boolean/KRVGLCommand.h"
#include "platform/ApplicationOwned.h"
#include "platform/ModalLoop.h"
#include "platform/PlainArchiver.h"
#include "platform/UserDefaults.h"
#include "platform/WindowFrameAutosave.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionManager.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVGetResponderValue.h"
#include "ui/controls/KRVNumberCellDelegate.h"
#include "ui/controls/KRVPresetValueTables.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVTitleText.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString showKeyDefault = QStringLiteral("showKeyWhenEntryIsBlank");
const QString fontCollectionKey = QStringLiteral("fontCollection");

QVariantList listEntries(const QVariant& stored, const QString& key)
{
    QVariantList entries;
    for (const QVariant& value : stored.toList())
        entries.append(QVariantMap{{key, value}});
    return entries;
}

std::optional<pf::Color> colorFromData(const QVariant& value)
{
    if (value.typeId() == qMetaTypeId<pf::Color>())
        return value.value<pf::Color>();
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    QString error;
    const QVariant color = pf::PlainArchiver::unarchive(value.toByteArray(), error);
    if (!error.isEmpty() || color.typeId() != qMetaTypeId<pf::Color>())
        return std::nullopt;
    return color.value<pf::Color>();
}

const QString booleanEngineKey = QStringLiteral("defaultGLOperation");
const QString externalToolKey = QStringLiteral("externalBooleanTool");

// A program and its arguments as one line that QProcess::splitCommand reads back: a word
// with spaces or quotes in double quotes, each quote in it written three times. An empty
// word shows as "" (which reads back as no word).
QString commandLineText(const QStringList& words)
{
    QStringList shown;
    for (QString word : words) {
        const bool quoted = word.isEmpty() || std::any_of(word.cbegin(), word.cend(), [](QChar c) {
                                return c.isSpace() || c == u'"';
                            });
        word.replace(u'"', QStringLiteral("\"\"\""));
        shown.append(quoted ? u'"' + word + u'"' : word);
    }
    return shown.join(u' ');
}

const QStringList& pageIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("general"), QStringLiteral("font&color"),
                                         QStringLiteral("valuesInAdvanced")};
    return identifiers;
}

} // namespace

KRVUserDefaultsPanelController& KRVUserDefaultsPanelController::sharedUserDefaultsPanelController()
{
    static KRVUserDefaultsPanelController controller(pf::UserDefaults::standardUserDefaults());
    return controller;
}

KRVUserDefaultsPanelController::KRVUserDefaultsPanelController(pf::UserDefaults& defaults)
    : m_defaults(defaults)
{
}

KRVUserDefaultsPanelController::~KRVUserDefaultsPanelController()
{
    delete m_window.data();
}

const QStringList& KRVUserDefaultsPanelController::listKeys()
{
    static const QStringList keys{QStringLiteral("moveValue"), QStringLiteral("createRect"),
                                  QStringLiteral("letterStr"), QStringLiteral("leaderNoteStr"),
                                  QStringLiteral("balloonStr")};
    return keys;
}

const QStringList& KRVUserDefaultsPanelController::fontCollectionNames()
{
    static const QStringList names{QStringLiteral("UserFonts"), QStringLiteral("AllFonts")};
    return names;
}

void KRVUserDefaultsPanelController::setEditDictionary(const std::optional<QVariantMap>& dictionary)
{
    if (!dictionary) {
        m_temporaryDict.reset();
        return;
    }
    QVariantMap copy;
    for (auto it = dictionary->cbegin(); it != dictionary->cend(); ++it) {
        const QVariant value = m_defaults.objectForKey(it.key());
        copy.insert(it.key(),
                    listKeys().contains(it.key()) ? QVariant(listEntries(value, it.key())) : value);
    }
    m_temporaryDict = copy;
    const qsizetype found =
        fontCollectionNames().indexOf(dictionary->value(fontCollectionKey).toString());
    m_fontCollectionNum = found < 0 ? 0 : unsigned(found);
    if (m_window)
        showTemporaryDict();
}

void KRVUserDefaultsPanelController::setTemporaryValue(const QString& key, const QVariant& value)
{
    if (m_temporaryDict && !m_showing)
        m_temporaryDict->insert(key, value);
}

void KRVUserDefaultsPanelController::setFontCollectionNum(unsigned index)
{
    if (index < unsigned(fontCollectionNames().size()))
        m_fontCollectionNum = index;
}

QVariantList KRVUserDefaultsPanelController::arrayFromTemporaryDict(const QVariantMap& dictionary,
                                                                    const QString& key)
{
    QVariantList stored;
    for (const QVariant& entry : dictionary.value(key).toList()) {
        const QVariant value = entry.toMap().value(key);
        if (!value.isValid() ||
            (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            continue;
        stored.append(KRVIsNumericPresetList(key) ? QVariant(value.toDouble()) : value);
    }
    return stored;
}

QDialog& KRVUserDefaultsPanelController::window()
{
    if (!m_window)
        build();
    return *m_window;
}

void KRVUserDefaultsPanelController::build()
{
    m_window = new QDialog;
    m_window->setObjectName(QStringLiteral("KRVUserDefaultsPanel"));
    m_window->setWindowTitle(QStringLiteral("Preferences"));
    m_window->setWindowModality(Qt::ApplicationModal);
    pf::deleteWithApplication(m_window);
    auto* layout = new QVBoxLayout(m_window);
    m_toolbar = new QToolBar(m_window);
    m_pages = new QStackedWidget(m_window);
    auto* group = new QActionGroup(m_window);
    const std::vector<QWidget*> pages{buildGeneralPage(), buildFontAndColorPage(),
                                      buildValuesPage()};
    for (qsizetype i = 0; i < pageIdentifiers().size(); ++i) {
        const QString identifier = pageIdentifiers()[i];
        pages[std::size_t(i)]->setObjectName(identifier);
        m_pages->addWidget(pages[std::size_t(i)]);
        QAction* item = m_toolbar->addAction(KRVTitleText(identifier));
        item->setObjectName(identifier);
        item->setCheckable(true);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, m_window,
                         [this, identifier] { toolbarItemSelected(identifier); });
    }
    layout->addWidget(m_toolbar);
    layout->addWidget(m_pages, 1);
    auto* buttons = new QDialogButtonBox(m_window);
    QPushButton* original =
        buttons->addButton(QStringLiteral("Original Settings"), QDialogButtonBox::ResetRole);
    original->setObjectName(QStringLiteral("originalButton"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    QObject::connect(ok, &QPushButton::clicked, m_window, [this] { buttonAction(1); });
    QObject::connect(original, &QPushButton::clicked, m_window, [this] { buttonAction(0); });
    QObject::connect(cancel, &QPushButton::clicked, m_window, [this] { buttonAction(-1); });
    layout->addWidget(buttons);
    toolbarItemSelected(pageIdentifiers().front());
    showTemporaryDict();
    pf::setFrameAutosaveName(*m_window, m_window->objectName());
}

QWidget* KRVUserDefaultsPanelController::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const std::pair<const char*, const char*> checks[] = {
        {"isSelectedOnCreateShape", "Select a shape when it is drawn"},
        {"shouldOpenUntitledFile", "Open an untitled drawing at start"},
        {"showKeyWhenEntryIsBlank", "Show the placeholder of a blank document value"},
        {"lineColorChange", "Change the line colour with the fill"},
        {"speedyLiveMagnify", "Fast live magnification"},
        {"oppositeFillColor", "Opposite fill colour"},
        {"reflectChildren", "Reflect children"},
    };
    for (const auto& [key, title] : checks) {
        auto* box = new QCheckBox(QString::fromUtf8(title), page);
        const QString name = QString::fromUtf8(key);
        box->setObjectName(name);
        form->addRow(box);
        QObject::connect(box, &QCheckBox::toggled, box,
                         [this, name](bool on) { setTemporaryValue(name, on); });
        m_showValues.push_back([this, box, name] {
            box->setChecked(m_temporaryDict && m_temporaryDict->value(name).toBool());
        });
    }
    const std::pair<const char*, const char*> fields[] = {
        {"authorNameForSXF", "Author"},
        {"organizationForSXF", "Organization"},
        {"subTextSeparator", "Sub-text separator"},
        {"strokeByArrowKey", "Arrow key step"},
        {"multipleAtArrowWithShiftKey", "Times with Shift"},
        {"multipleAtArrowWithOptionKey", "Times with Alt"},
        {"defalutFlatness", "Flatness"},
        {"snapMarkSize", "Snap mark size"},
        {"snapMarkStrokeWidth", "Snap mark line width"},
        {"controlOfSplinePointWidth", "Spline control point size"},
    };
    for (const auto& [key, title] : fields) {
        auto* field = new QLineEdit(page);
        const QString name = QString::fromUtf8(key);
        field->setObjectName(name);
        const bool text = name == QLatin1String("authorNameForSXF") ||
                          name == QLatin1String("organizationForSXF") ||
                          name == QLatin1String("subTextSeparator");
        if (!text) {
            field->setValidator(KRVNumberCellDelegate::numberValidator(field));
        }
        form->addRow(QString::fromUtf8(title), field);
        QObject::connect(field, &QLineEdit::textChanged, field,
                         [this, name, text, field](const QString& value) {
                             if (text)
                                 setTemporaryValue(name, value);
                             else if (field->hasAcceptableInput())
                                 setTemporaryValue(name, value.toDouble());
                         });
        // Numbers as the fields of real numbers show them: a single-precision 0.6 as "0.6".
        m_showValues.push_back([this, field, name, text] {
            const QVariant value = m_temporaryDict ? m_temporaryDict->value(name) : QVariant();
            field->setText(text || !value.isValid()
                               ? value.toString()
                               : KRVRealTextField::numberText(value.toDouble()));
        });
    }
    addBooleanOperationRows(*page, *form);
    return page;
}

void KRVUserDefaultsPanelController::addBooleanOperationRows(QWidget& page, QFormLayout& form)
{
    // The first item is the outline engine ("defaultGLOperation" YES).
    auto* engines = new QComboBox(&page);
    engines->setObjectName(booleanEngineKey);
    engines->addItem(QStringLiteral("The first engine (crossings found on the curves)"));
    engines->addItem(QStringLiteral("The second engine (points rounded to a fine grid)"));
    form.addRow(QStringLiteral("Boolean operations run on"), engines);
    QObject::connect(engines, &QComboBox::currentIndexChanged, engines, [this](int index) {
        if (index >= 0)
            setTemporaryValue(booleanEngineKey, index == 0);
    });
    // Until the user chooses, the application's own choice.
    m_showValues.push_back([this, engines] {
        const QVariant chosen =
            m_temporaryDict ? m_temporaryDict->value(booleanEngineKey) : QVariant();
        const bool outline = chosen.isValid() ? chosen.toBool() : KRVGLCommand::usesOutlineEngine();
        engines->setCurrentIndex(outline ? 0 : 1);
    });

    // Stored as the program and its arguments, a list; the tool runs without a shell.
    auto* tool = new QLineEdit(&page);
    tool->setObjectName(externalToolKey);
    tool->setPlaceholderText(QStringLiteral("Program and its arguments"));
    form.addRow(QStringLiteral("External boolean tool"), tool);
    QObject::connect(tool, &QLineEdit::textChanged, tool, [this](const QString& text) {
        const QStringList words = QProcess::splitCommand(text);
        setTemporaryValue(externalToolKey, words.isEmpty() ? QVariant() : QVariant(words));
    });
    m_showValues.push_back([this, tool] {
        const QVariant value =
            m_temporaryDict ? m_temporaryDict->value(externalToolKey) : QVariant();
        // An older single program path is one word.
        tool->setText(commandLineText(value.typeId() == QMetaType::QString
                                          ? QStringList{value.toString()}
                                          : value.toStringList()));
    });
}

QWidget* KRVUserDefaultsPanelController::buildFontAndColorPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    auto* collections = new QComboBox(page);
    collections->setObjectName(fontCollectionKey);
    // Shown by their localized names; the stored name is the collection's own.
    for (const QString& name : fontCollectionNames())
        collections->addItem(KRVTitleText(name));
    form->addRow(QStringLiteral("Font collection"), collections);
    QObject::connect(collections, &QComboBox::currentIndexChanged, collections, [this](int index) {
        if (!m_showing && index >= 0)
            setFontCollectionNum(unsigned(index));
    });
    m_showValues.push_back(
        [this, collections] { collections->setCurrentIndex(int(m_fontCollectionNum)); });
    auto* express = new QCheckBox(QStringLiteral("Show font names in their fonts"), page);
    express->setObjectName(QStringLiteral("expressFontStyle"));
    form->addRow(express);
    QObject::connect(express, &QCheckBox::toggled, express, [this](bool on) {
        setTemporaryValue(QStringLiteral("expressFontStyle"), on);
    });
    m_showValues.push_back([this, express] {
        express->setChecked(m_temporaryDict &&
                            m_temporaryDict->value(QStringLiteral("expressFontStyle")).toBool());
    });
    const std::pair<const char*, const char*> colors[] = {
        {"backGroundColor", "Background"},
        {"handleColor", "Handles"},
        {"highlightColor", "Highlight"},
        {"snapMarkColor", "Snap marks"},
        {"gridColor", "Grid"},
        {"subGridColor", "Sub-grid"},
        {"controlOfSplineColor", "Spline control points"},
    };
    for (const auto& [key, title] : colors) {
        auto* button = new KRVColorButton(page);
        const QString name = QString::fromUtf8(key);
        button->setObjectName(name);
        form->addRow(QString::fromUtf8(title), button);
        // The copy keeps colours as the preferences store them: archived data.
        QObject::connect(button, &KRVColorButton::colorPicked, button, [this, button, name] {
            if (button->selectedColor())
                setTemporaryValue(name, pf::PlainArchiver::archivedData(
                                            QVariant::fromValue(*button->selectedColor())));
        });
        m_showValues.push_back([this, button, name] {
            button->setSelectedColor(m_temporaryDict ? colorFromData(m_temporaryDict->value(name))
                                                     : std::nullopt);
        });
    }
    return page;
}

QWidget* KRVUserDefaultsPanelController::buildValuesPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const QStringList titles{QStringLiteral("Move distances"), QStringLiteral("Rectangle sizes"),
                             QStringLiteral("Letters"), QStringLiteral("Leader notes"),
                             QStringLiteral("Balloons")};
    for (qsizetype i = 0; i < listKeys().size(); ++i) {
        const QString key = listKeys()[i];
        auto* table = new QTableWidget(0, 1, page);
        table->setObjectName(key);
        table->setHorizontalHeaderLabels({titles[i]});
        table->horizontalHeader()->setStretchLastSection(true);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        if (KRVIsNumericPresetList(key))
            table->setItemDelegateForColumn(0, new KRVNumberCellDelegate(table));
        m_tables.insert(key, table);
        auto* add = new QPushButton(QStringLiteral("+"), page);
        add->setObjectName(QStringLiteral("add_%1").arg(key));
        add->setAutoDefault(false);
        auto* remove = new QPushButton(QStringLiteral("-"), page);
        remove->setObjectName(QStringLiteral("remove_%1").arg(key));
        remove->setAutoDefault(false);
        grid->addWidget(table, 0, int(i));
        grid->addWidget(add, 1, int(i));
        grid->addWidget(remove, 2, int(i));
        QObject::connect(add, &QPushButton::clicked, table, [this, key] { addNewValue(key); });
        QObject::connect(remove, &QPushButton::clicked, table,
                         [this, key] { removeSelectedValues(key); });
        QObject::connect(table, &QTableWidget::itemChanged, table, [this, key] {
            if (!m_showing)
                takeListFromTable(key);
        });
        m_showValues.push_back([this, table, key] {
            const QVariantList entries =
                m_temporaryDict ? m_temporaryDict->value(key).toList() : QVariantList();
            table->clearContents();
            table->setRowCount(int(entries.size()));
            for (qsizetype row = 0; row < entries.size(); ++row) {
                auto* item = new QTableWidgetItem;
                item->setData(Qt::EditRole, entries[row].toMap().value(key));
                table->setItem(int(row), 0, item);
            }
        });
    }
    return page;
}

void KRVUserDefaultsPanelController::showTemporaryDict()
{
    m_showing = true;
    for (const auto& show : m_showValues)
        show();
    m_showing = false;
}

void KRVUserDefaultsPanelController::takeListFromTable(const QString& key)
{
    const QTableWidget& list = table(key);
    QVariantList entries;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QTableWidgetItem* item = list.item(row, 0);
        const QVariant value = item ? item->data(Qt::EditRole) : QVariant();
        entries.append(value.isValid() ? QVariantMap{{key, value}} : QVariantMap());
    }
    setTemporaryValue(key, entries);
}

void KRVUserDefaultsPanelController::addNewValue(const QString& key)
{
    window();
    QTableWidget* list = m_tables.value(key);
    if (!list)
        return;
    const int row = list->rowCount();
    list->setRowCount(row + 1);
    list->setItem(row, 0, new QTableWidgetItem);
    // The new row is typed into once the table has laid it out.
    QTimer::singleShot(10, list, [list, row] {
        if (row >= list->rowCount())
            return;
        list->setCurrentCell(row, 0);
        list->setFocus();
        list->editItem(list->item(row, 0));
    });
}

void KRVUserDefaultsPanelController::removeSelectedValues(const QString& key)
{
    QTableWidget* list = m_tables.value(key);
    if (!list)
        return;
    KRVRemoveRows(*list, KRVSelectedRows(*list));
    takeListFromTable(key);
}

void KRVUserDefaultsPanelController::toolbarItemSelected(const QString& identifier)
{
    window();
    const qsizetype index = pageIdentifiers().indexOf(identifier);
    if (index < 0)
        return;
    m_pages->setCurrentIndex(int(index));
    if (QAction* item = m_toolbar->findChild<QAction*>(identifier))
        item->setChecked(true);
}

int KRVUserDefaultsPanelController::runModal()
{
    // Closing the window or Escape ends without a button: Cancel.
    m_code = -1;
    pf::execModal(window());
    return m_code;
}

void KRVUserDefaultsPanelController::buttonAction(int code)
{
    if (code == 1) {
        // A value still being typed counts; one its field refuses keeps the window open.
        if (!KRVEndEditingInWindow(window())) {
            QApplication::beep();
            return;
        }
        // Letters showing "$$" placeholders read differently once this setting changes.
        const bool showKeyBefore = m_defaults.boolForKey(showKeyDefault);
        applyEditPropertiesToUserDefault();
        if (m_defaults.boolForKey(showKeyDefault) != showKeyBefore)
            refreshRefrenceLetters();
    } else if (code == 0) {
        refreshRefrenceLetters();
    }
    m_code = code == 1 || code == 0 ? code : -1;
    window().done(QDialog::Accepted);
}

void KRVUserDefaultsPanelController::applyEditPropertiesToUserDefault()
{
    if (!m_temporaryDict)
        return;
    for (auto it = m_temporaryDict->cbegin(); it != m_temporaryDict->cend(); ++it) {
        if (listKeys().contains(it.key()))
            m_defaults.setObject(arrayFromTemporaryDict(*m_temporaryDict, it.key()), it.key());
        else if (it.key() == fontCollectionKey)
            m_defaults.setObject(fontCollectionNames().value(m_fontCollectionNum), it.key());
        else
            m_defaults.setObject(it.value(), it.key());
    }
}

void KRVUserDefaultsPanelController::refreshRefrenceLetters() const
{
    for (const auto& document : KRVDocumentController::sharedDocumentController().documents())
        if (const auto general = document ? document->generalManager() : nullptr)
            if (const auto sections = general->sectionManager())
                sections->refreshRefernceLetter();
}
