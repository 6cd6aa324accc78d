#pragma once

#include "app/KRVDocument.h"
#include "platform/PropertyList.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVShape.h"

#include <gtest/gtest.h>

#include <memory>

namespace textform {

// A document made from the new-document template, without a window, and its first section:
// what scripts read shapes into.
struct TextFormDocument {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVSectionItem> section;

    TextFormDocument()
    {
        QString path;
        QString error;
        const QByteArray data = KRVDocument::dataFromNewFileWithURL(path, error);
        EXPECT_TRUE(document->unArchiveFromData(data, error).has_value()) << error.toStdString();
        section = general()->sectionManager()->items().at(0);
    }

    std::shared_ptr<KRVGeneralManager> general() const { return document->generalManager(); }
    KRVLayerManager& layers() const { return *general()->layerManager(); }

    // The shape of a record in property-list text; nullptr and the reason for text that is no
    // record, or a record refused.
    std::shared_ptr<KRVShape> readText(const QString& text, QString& error) const
    {
        const QVariant record = pf::PropertyList::fromOpenStepText(text, error);
        if (record.typeId() != QMetaType::QVariantMap) {
            if (error.isEmpty())
                error = QStringLiteral("no record");
            return nullptr;
        }
        return KRVShape::unArchiveShapeFromDictionary(record.toMap(), section, error);
    }

    QString writeText(const KRVShape& shape) const
    {
        QString error;
        const QString text = pf::PropertyList::toOpenStepText(
            shape.dictionaryOfArchiveShapeWithGeneral(general().get()), error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return text;
    }
};

} // namespace textform
