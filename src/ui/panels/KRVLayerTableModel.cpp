#include "ui/panels/KRVLayerTableModel.h"

#include "app/KRVDocument.h"
#include "platform/StringTable.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionManager.h"
#include "ui/controls/KRVTitleText.h"
#include "ui/panels/KRVLayerPanelController.h"

#include <QBrush>
#include <QColor>
#include <QHash>

KRVLayerTableModel::KRVLayerTableModel(KRVLayerPanelController& controller)
    : m_controller(controller)
{
}

const QStringList& KRVLayerTableModel::columnIdentifiers()
{
    static const QStringList identifiers = {QStringLiteral("c"), QStringLiteral("name"),
                                            QStringLiteral("v"), QStringLiteral("s"),
                                            QStringLiteral("e"), QStringLiteral("shapes")};
    return identifiers;
}

QString KRVLayerTableModel::columnIdentifier(int column)
{
    return columnIdentifiers().value(column);
}

void KRVLayerTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

void KRVLayerTableModel::shapesCountsDidChange()
{
    const int rows = rowCount();
    const int column = int(columnIdentifiers().indexOf(QLatin1String("shapes")));
    if (rows > 0)
        emit dataChanged(index(0, column), index(rows - 1, column), {Qt::DisplayRole});
}

int KRVLayerTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_controller.manager())
        return 0;
    return m_controller.manager()->layerItemCount();
}

int KRVLayerTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnIdentifiers().size());
}

QVariant KRVLayerTableModel::data(const QModelIndex& index, int role) const
{
    const auto& manager = m_controller.manager();
    const auto layer =
        manager && index.isValid() ? manager->layerItemAtIndex(index.row()) : nullptr;
    if (!layer)
        return {};
    const QString identifier = columnIdentifier(index.column());
    if (role == Qt::ToolTipRole) {
        const QString format = pf::StringTable::localizedString(
            QStringLiteral("name:%@ \nlineWidthCode: %d   dashCode: %d"),
            QStringLiteral("LocalizableToolTip"));
        const long lineWidthCode =
            layer->lineWidthItem() ? layer->lineWidthItem()->lineWidthCode() : 0;
        const long dashCode = layer->dashItem() ? layer->dashItem()->dashCode() : 0;
        // The arguments fill the placeholders in their order; a name holding "%d" stays as
        // it is.
        const QStringList arguments = {layer->layerName(), QString::number(lineWidthCode),
                                       QString::number(dashCode)};
        QString text;
        qsizetype next = 0;
        for (qsizetype at = 0; at < format.size(); ++at) {
            const QStringView rest = QStringView(format).mid(at);
            if (next < arguments.size() &&
                (rest.startsWith(QLatin1String("%@")) || rest.startsWith(QLatin1String("%d")))) {
                text += arguments[next++];
                ++at;
            } else {
                text += format[at];
            }
        }
        return text;
    }
    if (identifier == QLatin1String("name")) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return layer->layerName();
        case Qt::BackgroundRole:
            return QBrush(layer->layerColor().toQColor());
        case Qt::ForegroundRole:
            return QBrush(layer->layerColor().whiteComponent() < 0.4 ? Qt::white : Qt::black);
        default:
            return {};
        }
    }
    if (identifier == QLatin1String("shapes")) {
        if (role != Qt::DisplayRole)
            return {};
        const auto general = manager->general();
        const auto sections = general ? general->sectionManager() : nullptr;
        const unsigned long count = sections ? sections->shapesCountAtLayerItem(layer.get()) : 0;
        return QString::asprintf("%d", int(count));
    }
    if (role != Qt::DecorationRole)
        return {};
    if (identifier == QLatin1String("c"))
        return index.row() == manager->currentLayerItemIndex() ? m_controller.dotImage()
                                                               : m_controller.voidImage();
    if (identifier == QLatin1String("v"))
        return layer->isVisible() ? m_controller.eyeImage() : m_controller.voidImage();
    if (identifier == QLatin1String("s"))
        return layer->isSnap() ? m_controller.snapImage() : m_controller.voidImage();
    if (identifier == QLatin1String("e"))
        return layer->isEditable() ? m_controller.voidImage() : m_controller.lockImage();
    return {};
}

QVariant KRVLayerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The mark columns are too narrow for a word: their mark heads them, and the tip says it.
    static const QHash<QString, std::pair<const char*, const char*>> titles = {
        {QStringLiteral("c"), {nullptr, "Current Layer"}},
        {QStringLiteral("name"), {"Name", nullptr}},
        {QStringLiteral("v"), {nullptr, "Visible"}},
        {QStringLiteral("s"), {nullptr, "Snaps"}},
        {QStringLiteral("e"), {nullptr, "Locked"}},
        {QStringLiteral("shapes"), {"Shapes", "Shapes on the Layer"}},
    };
    const QString identifier = columnIdentifier(section);
    const auto [title, tip] = titles.value(identifier);
    switch (role) {
    case Qt::DisplayRole:
        return title ? KRVTitleText(QLatin1String(title)) : QVariant();
    case Qt::ToolTipRole:
        return tip ? KRVTitleText(QLatin1String(tip)) : QVariant();
    case Qt::DecorationRole:
        if (identifier == QLatin1String("c"))
            return m_controller.dotImage();
        if (identifier == QLatin1String("v"))
            return m_controller.eyeImage();
        if (identifier == QLatin1String("s"))
            return m_controller.snapImage();
        if (identifier == QLatin1String("e"))
            return m_controller.lockImage();
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags KRVLayerTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
