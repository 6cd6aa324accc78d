#include "resources/KRVSectionManager.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "view/KRVShapeManager.h"

#include <algorithm>

KRVSectionManager::KRVSectionManager() = default;

KRVSectionManager::~KRVSectionManager() = default;

void KRVSectionManager::insertSectionItem(const ItemPointer& section, long position)
{
    if (!section || position < 0 || position > long(m_items.size()))
        return;
    if (section->shapeManager())
        section->shapeManager()->setUpWithSectionManager(
            std::static_pointer_cast<KRVSectionManager>(shared_from_this()));
    m_items.insert(m_items.begin() + position, section);
}

void KRVSectionManager::addSectionItem(const ItemPointer& section)
{
    insertSectionItem(section, long(m_items.size()));
}

void KRVSectionManager::removeSectionItemAtIndex(long position)
{
    if (position < 0 || position >= long(m_items.size()))
        return;
    m_items.erase(m_items.begin() + position);
}

void KRVSectionManager::removeSectionItem(const KRVSectionItem* section)
{
    const auto it =
        std::find_if(m_items.begin(), m_items.end(),
                     [section](const ItemPointer& held) { return held.get() == section; });
    if (it != m_items.end())
        removeSectionItemAtIndex(long(it - m_items.begin()));
}

std::vector<std::shared_ptr<KRVShape>> KRVSectionManager::allSectionsOfShapes() const
{
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (const ItemPointer& section : m_items) {
        if (!section->shapeManager())
            continue;
        const KRVShapeManager::ShapeList sectionShapes = section->shapeManager()->allShapes();
        shapes.insert(shapes.end(), sectionShapes.begin(), sectionShapes.end());
    }
    return shapes;
}

QVariantList KRVSectionManager::arrayOfArchiveManager()
{
    QVariantList sections;
    for (const ItemPointer& section : m_items)
        sections.append(QVariant(section->arrayOfArchiveSectionItem()));
    return {className(), sections, QVariant(qint32(m_currentIndex))};
}

std::shared_ptr<KRVSectionManager> KRVSectionManager::unArchiveManagerFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    if (array.size() < 2) {
        error = QStringLiteral("the sections have %1 of their 2 elements").arg(array.size());
        return nullptr;
    }
    if (!KRVArchiveIsNotFound(array[1]) && !KRVArchiveIsArray(array[1])) {
        error = QStringLiteral("the sections are not an array");
        return nullptr;
    }
    const auto manager = std::make_shared<KRVSectionManager>();
    manager->registerWithGeneral(general);
    if (KRVArchiveIsArray(array[1])) {
        for (const QVariant& entry : array[1].toList()) {
            ItemPointer section =
                KRVSectionItem::unArchiveSectionItemFromArray(entry, manager, error);
            if (!error.isEmpty())
                return nullptr;
            manager->addSectionItem(section);
        }
    }
    if (array.size() > 2)
        manager->m_currentIndex = KRVArchiveIntValue(array[2]);
    return manager;
}

void KRVSectionManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), QStringLiteral("section_manager_general"));
    coder.encodeObject(m_items, QStringLiteral("section_manager_items"));
    coder.encodeInt32(qint32(m_currentIndex), QStringLiteral("section_manager_currentIndex"));
}

void KRVSectionManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(
        coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("section_manager_general")));
    m_items =
        coder.decodeArrayOfObjectsOfClass<KRVSectionItem>(QStringLiteral("section_manager_items"));
    m_currentIndex = coder.decodeInt32(QStringLiteral("section_manager_currentIndex"));
}

void KRVSectionManager::addItemCodingClasses(pf::CodingClasses& classes)
{
    KRVSectionItem::addCodingClasses(classes);
}

const pf::PropertyTable& KRVSectionManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVSectionManager>(KRVManager::staticPropertyTable())
            .property("currentIndex", &KRVSectionManager::currentIndex,
                      &KRVSectionManager::setCurrentIndex);
    return table;
}
