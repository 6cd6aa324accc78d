#include "resources/KRVGeneralManager.h"

#include "app/KRVDocument.h"
#include "resources/KRVManager.h"

KRVGeneralManager::KRVGeneralManager() = default;

KRVGeneralManager::~KRVGeneralManager() = default;

std::shared_ptr<KRVGeneralManager> KRVGeneralManager::make()
{
    return std::shared_ptr<KRVGeneralManager>(new KRVGeneralManager());
}

const QStringList& KRVGeneralManager::managerNamesArray()
{
    static const QStringList names = {
        QStringLiteral("KRVColorManager"),          QStringLiteral("KRVLineWidthManager"),
        QStringLiteral("KRVDashManager"),           QStringLiteral("KRVSymbolManager"),
        QStringLiteral("KRVHatchManager"),          QStringLiteral("KRVFontManager"),
        QStringLiteral("KRVLayerManager"),          QStringLiteral("KRVStyleManager"),
        QStringLiteral("KRVPartItemManager"),       QStringLiteral("KRVSectionManager"),
        QStringLiteral("KRVCompositeCurveManager"), QStringLiteral("KRVValuesInAdvanceManager"),
    };
    return names;
}

std::shared_ptr<KRVManager> KRVGeneralManager::managerWithName(const QString& name) const
{
    return m_managersDic.value(name);
}

void KRVGeneralManager::setManager(std::shared_ptr<KRVManager> manager)
{
    if (!manager)
        return;
    const QString name = manager->managerClassName();
    m_managersDic.insert(name, std::move(manager));
}

void KRVGeneralManager::setSvgUnArchiveManager(std::shared_ptr<KRVManager> manager)
{
    if (manager)
        m_managersDic.insert(svgUnArchiveManagerKey(), std::move(manager));
    else
        m_managersDic.remove(svgUnArchiveManagerKey());
}

void KRVGeneralManager::setSvgArchiveManager(std::shared_ptr<KRVManager> manager)
{
    if (manager)
        m_managersDic.insert(svgArchiveManagerKey(), std::move(manager));
    else
        m_managersDic.remove(svgArchiveManagerKey());
}

pf::UndoManager* KRVGeneralManager::undoManager() const
{
    const std::shared_ptr<KRVDocument> owner = document();
    return owner ? owner->undoManager() : nullptr;
}

QVariantMap& KRVGeneralManager::usedItemsDictionary()
{
    if (!m_usedItemsDictionary)
        m_usedItemsDictionary.emplace();
    return *m_usedItemsDictionary;
}

const pf::PropertyTable& KRVGeneralManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVGeneralManager>(KeyValueCoding::staticPropertyTable());
    return table;
}
