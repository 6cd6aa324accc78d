#pragma once

#include "resources/KRVManager.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class KRVGeneralManager;
class KRVSectionItem;
class KRVShape;

// The sections (sheets) of a document in order. It owns them; each refers back to it weakly
// and reaches the document through it and the general manager.
class KRVSectionManager : public KRVManager {
    PF_KEY_VALUE_CODING
public:
    using ItemPointer = std::shared_ptr<KRVSectionItem>;

    // No sections, current index 0, no owner.
    KRVSectionManager();
    ~KRVSectionManager() override;

    static QString className() { return QStringLiteral("KRVSectionManager"); }
    QString managerClassName() const override { return className(); }

    const std::vector<ItemPointer>& items() const { return m_items; }
    // Nothing for a missing section or a position outside 0 to the count. The section's
    // shapes get a list for every layer of the document.
    void insertSectionItem(const ItemPointer& section, long position);
    void addSectionItem(const ItemPointer& section);
    // Nothing for a position that holds no section.
    void removeSectionItemAtIndex(long position);
    void removeSectionItem(const KRVSectionItem* section);

    // The shapes of every section: the sections in list order, each one's shapes in drawing
    // order.
    std::vector<std::shared_ptr<KRVShape>> allSectionsOfShapes() const;

    // The index of the current section as the archives keep it.
    long currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(long index) { m_currentIndex = index; }

    // ["KRVSectionManager", [section arrays], current index as a 32-bit number]. The sections
    // go in list order: the window's tab order is the list order once the tab bar sorts the
    // list, and a document without a window must not lose its sections.
    QVariantList arrayOfArchiveManager() override;
    // Registers the manager with the general manager, then reads the sections; a section
    // array that names no section class is skipped. The not-found marker in place of the
    // sections means none. nullptr and an error for a form it cannot read.
    static std::shared_ptr<KRVSectionManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    // Keyed form: "section_manager_general" (conditional), "section_manager_items" in list
    // order, "section_manager_currentIndex".
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;
    static void addItemCodingClasses(pf::CodingClasses& classes);

private:
    std::vector<ItemPointer> m_items;
    long m_currentIndex = 0;
};
