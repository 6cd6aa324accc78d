#include "scripting/KRVTableForScriptController.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/ApplicationOwned.h"
#include "platform/Color.h"
#include "platform/NumberText.h"
#include "platform/WindowFrameAutosave.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVResourceMenu.h"
#include "scripting/KRVColorWellCell.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptTableView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

long lastReturnCode = 0;

const QString keyKey = QStringLiteral("key");
const QString valueKey = QStringLiteral("value");
const QString lineWidthList = QStringLiteral("LineWidthList");
const QString dashList = QStringLiteral("DashList");
const QString layerList = QStringLiteral("LayerList");
const QString hatchList = QStringLiteral("HatchList");

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// A number as scripts send it (a number or its text), read the lenient way; 0 for anything
// else.
long integerOf(const QVariant& value)
{
    if (isText(value))
        return pf::integerValue(value.toString());
    if (!KRVIsNumberValue(value) && value.typeId() != QMetaType::Bool)
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return 0;
    return long(std::clamp(number, -2147483648.0, 2147483647.0));
}

// The resource list a list row's choices name by their first item; empty for plain choices.
QString resourceListOf(const QVariant& choices)
{
    const QVariantList list = choices.toList();
    if (!KRVIsListValue(choices) || list.isEmpty() || !isText(list.first()))
        return QString();
    const QString first = list.first().toString();
    for (const QString& name : {lineWidthList, dashList, layerList, hatchList})
        if (first == name)
            return name;
    return QString();
}

std::shared_ptr<KRVGeneralManager> currentGeneralManager()
{
    const std::shared_ptr<KRVDocument> document = KRVApplicationCurrentDocument();
    return document ? document->generalManager() : nullptr;
}

// The list row's answer by the resource its choices name, or the chosen choice's text.
KRVScriptDescriptor listResult(const QVariantList& value)
{
    if (value.size() < 2 || !KRVIsListValue(value.at(0)))
        return {};
    const long index = integerOf(value.at(1));
    const QString resource = resourceListOf(value.at(0));
    if (resource == lineWidthList)
        return KRVScriptDescriptor::integer(qint32(index + 1 + (index > 8 ? 1 : 0)));
    if (resource == dashList)
        return KRVScriptDescriptor::integer(qint32(index + 1 + (index > 14 ? 1 : 0)));
    const auto general = currentGeneralManager();
    if (resource == layerList) {
        const auto layers = general ? general->layerManager() : nullptr;
        if (!layers || index < 0 || index >= long(layers->items().size()))
            return {};
        return KRVScriptDescriptor::text(layers->items()[std::size_t(index)]->layerName());
    }
    if (resource == hatchList) {
        const auto hatches = general ? general->hatchManager() : nullptr;
        const auto hatch = hatches && index >= 0 && index < long(hatches->items().size())
                               ? hatches->items()[std::size_t(index)]
                               : nullptr;
        if (!hatch || hatch->hatchName().isEmpty())
            return {};
        return KRVScriptDescriptor::text(hatch->hatchName());
    }
    const QVariantList choices = value.at(0).toList();
    if (index < 0 || index >= choices.size())
        return {};
    const QVariant& choice = choices.at(index);
    return KRVScriptDescriptor::text(isText(choice) ? choice.toString()
                                                    : pf::formatGeneral(choice.toDouble()));
}

} // namespace

int KRVTableForScriptController::typeOfAEKeyword(KRVFourCharCode keyword)
{
    return KRVScriptTableKeywordFamily(keyword);
}

QString KRVTableForScriptController::keywordOfAEKeyword(KRVFourCharCode keyword)
{
    static const char* const words[] = {"Value", "Bool", "List", "Color", "Array"};
    const int family = typeOfAEKeyword(keyword);
    if (family < 0)
        return QStringLiteral("no key");
    const QChar letter = QChar(char(keyword >> 24)).toLower();
    return letter + QLatin1Char(' ') + QLatin1String(words[family]);
}

std::optional<long> KRVTableForScriptController::numberFromList(const QVariantList& value)
{
    if (value.isEmpty())
        return std::nullopt;
    const QVariant& first = value.first();
    const long code = value.size() > 1 ? integerOf(value.at(1)) : 0;
    if (KRVIsListValue(first))
        return value.size() == 1 ? 0 : code - 1;
    if (!isText(first))
        return std::nullopt;
    if (value.size() == 1)
        return 0;
    const QString name = first.toString();
    // The one-byte codes of line widths leave out 10, and those of dashes 16.
    if (name == lineWidthList)
        return code < 10 ? code - 1 : code - 2;
    if (name == dashList)
        return code < 16 ? code - 1 : code - 2;
    if (name == layerList || name == hatchList)
        return code - 1;
    return 0;
}

KRVTableForScriptController& KRVTableForScriptController::sharedTableForScriptController()
{
    static QPointer<KRVTableForScriptController> shared;
    if (!shared) {
        shared = new KRVTableForScriptController;
        pf::deleteWithApplication(shared);
    }
    return *shared;
}

long KRVTableForScriptController::returnCode()
{
    return lastReturnCode;
}

void KRVTableForScriptController::setReturnCode(long code)
{
    lastReturnCode = code;
}

KRVTableForScriptController::KRVTableForScriptController()
{
    setObjectName(QStringLiteral("KRVTableForScriptPanel"));
    m_explanation = new QTextEdit(this);
    m_explanation->setReadOnly(true);
    m_explanation->setFocusPolicy(Qt::NoFocus);
    m_explanation->setMaximumHeight(80);
    m_tableView = new KRVScriptTableView(this);
    auto* buttons = new QDialogButtonBox(this);
    m_cancelButton = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_okButton = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_okButton->setDefault(true);
    for (QPushButton* button : {m_okButton, m_cancelButton})
        connect(button, &QPushButton::clicked, this, [this, button] { buttonAction(button); });
    connect(m_tableView, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const int family = typeOfAEKeyword(keywordAtRow(item->row()));
        if (item->column() == 1 && (family == ValueFamily || family == ArrayFamily))
            replaceValue(item->text(), item->row());
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_explanation);
    layout->addWidget(m_tableView, 1);
    layout->addWidget(buttons);
    resize(360, 320);
    pf::setFrameAutosaveName(*this, objectName());
}

void KRVTableForScriptController::setTableDatas(const QVariantList& rows)
{
    KRVScriptTableView& table = *m_tableView;
    table.setColorCell(nullptr, -1);
    const QSignalBlocker blocker(table);
    // The widgets of the old rows go with their rows, their delegates here.
    for (int row = 0; row < table.rowCount(); ++row)
        table.setItemDelegateForRow(row, nullptr);
    for (const QPointer<QObject>& cell : m_cells)
        if (qobject_cast<QAbstractItemDelegate*>(cell))
            cell->deleteLater();
    m_cells.clear();
    table.setRowCount(0);
    m_tableDatas = rows;
    {
        table.setRowCount(int(rows.size()));
        for (int row = 0; row < int(rows.size()); ++row) {
            auto* title = new QTableWidgetItem(titleAtRow(row));
            // Titles are the script's: an edit there would land in the row's value.
            title->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table.setItem(row, 0, title);
            auto* value = new QTableWidgetItem;
            value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table.setItem(row, 1, value);
            m_cells.push_back(cellAtRow(row));
        }
    }
    if (!rows.isEmpty())
        table.setCurrentCell(0, 1);
}

QObject* KRVTableForScriptController::cellAtRow(long row)
{
    KRVScriptTableView& table = *m_tableView;
    QTableWidgetItem* item = table.item(int(row), 1);
    switch (typeOfAEKeyword(keywordAtRow(row))) {
    case ValueFamily:
    case ArrayFamily: {
        auto* cell = new QStyledItemDelegate(&table);
        table.setItemDelegateForRow(int(row), cell);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setText(valueAtRow(row).toString());
        return cell;
    }
    case BoolFamily: {
        auto* cell = new QCheckBox;
        cell->setChecked(valueAtRow(row).toBool());
        connect(cell, &QCheckBox::toggled, this, [this, row](bool on) { replaceValue(on, row); });
        table.setCellWidget(int(row), 1, cell);
        return cell;
    }
    case ListFamily: {
        auto* cell = new QComboBox;
        cell->setFont(QFont(cell->font().family(), 10));
        if (const auto menu = popUpMenuAtRow(row))
            for (const QAction* entry : menu->actions())
                cell->addItem(entry->icon(), entry->text());
        const QVariant chosen = valueAtRow(row);
        cell->setCurrentIndex(chosen.isValid() ? int(integerOf(chosen)) : -1);
        connect(cell, &QComboBox::currentIndexChanged, this,
                [this, row](int index) { replaceValue(index, row); });
        table.setCellWidget(int(row), 1, cell);
        return cell;
    }
    case ColorFamily: {
        auto* cell = new KRVColorWellCell(&table);
        table.setItemDelegateForRow(int(row), cell);
        return cell;
    }
    default:
        return nullptr;
    }
}

std::shared_ptr<QMenu> KRVTableForScriptController::popUpMenuAtRow(long row) const
{
    if (typeOfAEKeyword(keywordAtRow(row)) != ListFamily)
        return nullptr;
    const QVariant choices = defaultValueAtRow(row);
    if (!KRVIsListValue(choices))
        return nullptr;
    const QString resource = resourceListOf(choices);
    if (!resource.isEmpty()) {
        const auto general = currentGeneralManager();
        if (!general)
            return std::make_shared<QMenu>();
        if (resource == lineWidthList)
            return general->lineWidthManager()->itemsMenu();
        if (resource == dashList)
            return general->dashManager()->itemsMenu();
        if (resource == layerList)
            return general->layerManager()->createLayerItemsMenu();
        return general->hatchManager()->itemsMenu();
    }
    auto menu = std::make_shared<QMenu>();
    const QVariantList list = choices.toList();
    for (long i = 0; i < list.size(); ++i) {
        const QVariant& choice = list.at(i);
        KRVAddResourceMenuEntry(
            *menu, isText(choice) ? choice.toString() : pf::formatGeneral(choice.toDouble()),
            QImage(), QVariant(), i);
    }
    return menu;
}

void KRVTableForScriptController::setText(const QString& text)
{
    m_explanation->document()->setDefaultFont(QFont(QStringLiteral("Helvetica"), 12));
    m_explanation->setPlainText(text);
}

QString KRVTableForScriptController::text() const
{
    return m_explanation->toPlainText();
}

QVariantMap KRVTableForScriptController::entryAtRow(long row) const
{
    if (row < 0 || row >= m_tableDatas.size())
        return {};
    const QVariantMap dictionary = m_tableDatas.at(row).toMap();
    return dictionary.isEmpty() ? QVariantMap() : dictionary.first().toMap();
}

QString KRVTableForScriptController::titleAtRow(long row) const
{
    if (row < 0 || row >= m_tableDatas.size())
        return QString();
    const QVariantMap dictionary = m_tableDatas.at(row).toMap();
    return dictionary.isEmpty() ? QString() : dictionary.firstKey();
}

KRVFourCharCode KRVTableForScriptController::keywordAtRow(long row) const
{
    return KRVFourCharCode(entryAtRow(row).value(keyKey).toLongLong());
}

QVariant KRVTableForScriptController::defaultValueAtRow(long row) const
{
    return entryAtRow(row).value(valueKey).toList().value(0);
}

QVariant KRVTableForScriptController::valueAtRow(long row) const
{
    return entryAtRow(row).value(valueKey).toList().value(1);
}

void KRVTableForScriptController::replaceValue(const QVariant& value, long row)
{
    if (row < 0 || row >= m_tableDatas.size())
        return;
    QVariantMap dictionary = m_tableDatas.at(row).toMap();
    if (dictionary.isEmpty())
        return;
    QVariantMap entry = dictionary.first().toMap();
    QVariantList values = entry.value(valueKey).toList();
    while (values.size() < 2)
        values.append(QVariant());
    values[1] = value;
    entry.insert(valueKey, values);
    dictionary.insert(dictionary.firstKey(), entry);
    m_tableDatas[row] = dictionary;
}

QVariantMap KRVTableForScriptController::resultDictionary() const
{
    return {{QStringLiteral("tableForScriptResult"), m_tableDatas}};
}

KRVScriptDescriptor KRVTableForScriptController::resultDescriptor(const QVariantList& rows)
{
    KRVScriptDescriptor record = KRVScriptDescriptor::record();
    for (const QVariant& row : rows) {
        const QVariantMap dictionary = row.toMap();
        if (dictionary.isEmpty())
            continue;
        const QVariantMap entry = dictionary.first().toMap();
        const KRVFourCharCode keyword = KRVFourCharCode(entry.value(keyKey).toLongLong());
        const QVariantList value = entry.value(valueKey).toList();
        const QVariant current = value.value(1);
        KRVScriptDescriptor item;
        switch (typeOfAEKeyword(keyword)) {
        case ValueFamily:
            item = KRVScriptDescriptor::text(current.toString());
            break;
        case BoolFamily:
            item = KRVScriptDescriptor::boolean(current.toBool());
            break;
        case ListFamily:
            item = listResult(value);
            break;
        case ColorFamily:
            if (current.metaType() == QMetaType::fromType<pf::Color>())
                item = KRVScriptingRGBColorDescriptor(current.value<pf::Color>());
            break;
        case ArrayFamily:
            item = KRVScriptingListDescriptorOfNumbersIn(current.toString());
            break;
        default:
            break;
        }
        record.setItemForKeyword(keyword, item);
    }
    return record;
}

void KRVTableForScriptController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_tableView->setFocus(Qt::OtherFocusReason);
}

void KRVTableForScriptController::buttonAction(QPushButton* sender)
{
    done(sender == m_okButton ? 1 : -1);
}

void KRVTableForScriptController::done(int result)
{
    // A value still being typed belongs to the answer, also when Return ends the panel.
    m_tableView->commitOpenEditor();
    m_tableView->setColorCell(nullptr, -1);
    setReturnCode(result == 1 ? 1 : -1);
    QDialog::done(result);
}
