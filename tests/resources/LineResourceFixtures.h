/*
 * Builds small sets of line widths, dashes and layers, and gives tests the helpers to watch,
 * archive and draw with them. Resources fills its lists when it is made and links its three
 * managers with one general manager in both directions; tests then take items by position or make
 * loose ones. Values go through throughBinaryPlist for the positional form, or through
 * keyedArchive and an unarchiver given lineResourceClasses for the keyed form. The helpers check
 * with EXPECT, so a failure is recorded and the calling test still runs on.
 */
#pragma once

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "shapes/KRVShape.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lineresources {

// A document's line widths, dashes and layers, registered with one general manager. Width i
// is (i + 1) / 10 mm with stored code i + 1; dash i is named "D<i>" and stores the code of its
// position, so references by code read back to the same item.
struct Resources {
    std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    std::shared_ptr<KRVLineWidthManager> widths = KRVLineWidthManager::make();
    std::shared_ptr<KRVDashManager> dashes = KRVDashManager::make();
    std::shared_ptr<KRVLayerManager> layers = KRVLayerManager::make();

    Resources(int widthCount, int dashCount)
    {
        // The three pointers have different types, so the list names the base type they convert
        // to.
        for (const std::shared_ptr<KRVManager>& manager :
             std::initializer_list<std::shared_ptr<KRVManager>>{widths, dashes, layers}) {
            manager->setGeneral(general);
            general->setManager(manager);
        }
        for (int i = 0; i < widthCount; ++i)
            widths->addLineWidthItem(widthItem((i + 1) / 10.0, i + 1));
        for (int i = 0; i < dashCount; ++i) {
            auto dash = std::make_shared<KRVDashItem>();
            dash->setManager(dashes);
            dash->setDashItemName(QStringLiteral("D%1").arg(i));
            // Code 16 is skipped: dash 14 stores 15 and dash 15 stores 17.
            dash->setDashCode(i <= 14 ? i + 1 : i + 2);
            dashes->addDashItem(dash);
        }
    }

    // The item knows its manager but is not in the list. A test adds it, or leaves it out as an
    // item the manager must not find.
    std::shared_ptr<KRVLineWidthItem> widthItem(double mm, long code) const
    {
        auto item = std::make_shared<KRVLineWidthItem>();
        item->setManager(widths);
        item->setLineWidth(mm);
        item->setLineWidthCode(code);
        return item;
    }

    std::shared_ptr<KRVLayerItem> layer(const QString& name) const
    {
        return KRVLayerItem::makeWithName(name, layers);
    }
};

// The notifications of the given names, from any sender, in the order posted.
class NotificationLog {
public:
    struct Entry {
        QString name;
        pf::ObjectId object;
        QVariantMap userInfo;
    };

    // The callbacks hold this log's address, so it must stay where it was made: a copied or moved
    // log would not get what they append.
    explicit NotificationLog(const QStringList& names)
    {
        for (const QString& name : names)
            m_tokens.push_back(pf::NotificationCenter::defaultCenter().observe(
                name, {}, [this](const pf::Notification& n) {
                    entries.push_back({n.name, n.object, n.userInfo});
                }));
    }

    QStringList names() const
    {
        QStringList list;
        for (const Entry& entry : entries)
            list.append(entry.name);
        return list;
    }

    // Declared before the tokens and so destroyed after them, as members go in reverse order: the
    // callbacks append here.
    std::vector<Entry> entries;

private:
    std::vector<pf::ObserverToken> m_tokens;
};

// Writes the value and reads it back, so a test compares what the binary format keeps and not what
// was put in. One error string serves both steps.
inline QVariant throughBinaryPlist(const QVariant& value)
{
    QString error;
    const QByteArray bytes = pf::PropertyList::write(value, pf::PropertyListFormat::Binary, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QVariant read = pf::PropertyList::read(bytes, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return read;
}

// Pairs class names with types for the unarchiver, managers and their items alike. A keyed test
// that brings in another class needs an entry for it here.
inline pf::CodingClasses lineResourceClasses()
{
    pf::CodingClasses classes;
    KRVGeneralManager::addCodingClasses(classes);
    classes.add<KRVLineWidthManager>(KRVLineWidthManager::className());
    classes.add<KRVDashManager>(KRVDashManager::className());
    classes.add<KRVLayerManager>(KRVLayerManager::className());
    KRVLineWidthManager::addItemCodingClasses(classes);
    KRVDashManager::addItemCodingClasses(classes);
    KRVLayerManager::addItemCodingClasses(classes);
    return classes;
}

// A keyed archive with each value encoded at the root under its key.
inline QByteArray keyedArchive(const QVariantMap& roots)
{
    pf::KeyedArchiver archiver;
    // A QVariantMap runs in key order, so "general" is encoded before "widths" however the caller
    // lists them.
    for (auto it = roots.cbegin(); it != roots.cend(); ++it)
        archiver.encodeObject(it.value(), it.key());
    // Errors are asked for once, after finishing, not after each value.
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return data;
}

// A shape with no geometry of its own, for what every shape does with its resources.
class PlainShape : public KRVShape {
public:
    QString classNameForCoder() const override { return QStringLiteral("PlainShape"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<PlainShape>();
    }
};

} // namespace lineresources
