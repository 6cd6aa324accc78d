#pragma once

#include "app/KRVAppDelegate.h"
#include "platform/IndexSet.h"
#include "resources/KRVArchiveValues.h"
#include "resources/PartItemFixtures.h"
#include "shapes/KRVShapeRecord.h"
#include "ui/panels/KRVPartItemImportPaletteController.h"

#include <gtest/gtest.h>

namespace recordtest {

using partitems::PartItemDocument;

// A document whose user colour list is rebuilt from the shapes about to be written, the
// predefined colours in use in front, as every writer of records does first.
struct RecordDocument : PartItemDocument {
    std::shared_ptr<KRVHatchItem> addHatch(const QString& name)
    {
        return HatchDocument::addItem(name);
    }

    void collectColors(const std::vector<std::shared_ptr<KRVShape>>& shapes)
    {
        const QVariantMap used = general->usedColorToDictionaryFromShapes(shapes);
        colors->insertColorToUserColorsFromIndexSet(
            used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
    }

    QVariantList write(const std::shared_ptr<KRVShape>& shape)
    {
        collectColors({shape});
        return KRVArrayOfArchiveShape(*shape, *general);
    }

    // The record read back; no skipped record and no error expected.
    std::shared_ptr<KRVShape> read(const QVariantList& record)
    {
        QStringList skipped;
        QString error;
        std::shared_ptr<KRVShape> shape =
            KRVUnArchiveShapeFromArray(QVariant(record), general, skipped, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(skipped.isEmpty()) << skipped.join(QStringLiteral("; ")).toStdString();
        if (shape)
            shape->makeRealBounds();
        return shape;
    }

    // Why the record is skipped; no shape and no error (which refuses the whole input) expected.
    QString skippedBecause(const QVariantList& record)
    {
        QStringList skipped;
        QString error;
        EXPECT_FALSE(KRVUnArchiveShapeFromArray(QVariant(record), general, skipped, error));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(skipped.size(), 1);
        return skipped.join(QStringLiteral("; "));
    }

    template <class Shape> std::shared_ptr<Shape> readAs(const QVariantList& record)
    {
        auto shape = std::dynamic_pointer_cast<Shape>(read(record));
        EXPECT_TRUE(shape) << "not read as the class written";
        return shape;
    }
};

// Shapes of another document on the clipboard for the length of a scope.
class ImportGeneralScope {
public:
    explicit ImportGeneralScope(const std::shared_ptr<KRVGeneralManager>& general)
    {
        KRVAppDelegate::sharedAppDelegate().setImportGeneral(general);
    }
    ~ImportGeneralScope() { KRVAppDelegate::sharedAppDelegate().setImportGeneral(nullptr); }
    ImportGeneralScope(const ImportGeneralScope&) = delete;
    ImportGeneralScope& operator=(const ImportGeneralScope&) = delete;
};

// A document open in the part item import palette for the length of a scope.
class ImportPaletteScope {
public:
    explicit ImportPaletteScope(const std::shared_ptr<KRVPartItemManager>& manager)
    {
        KRVPartItemImportPaletteController::sharedPartItemImportPaletteController()
            .setImportManager(manager);
    }
    ~ImportPaletteScope()
    {
        KRVPartItemImportPaletteController::sharedPartItemImportPaletteController()
            .setImportManager(nullptr);
    }
    ImportPaletteScope(const ImportPaletteScope&) = delete;
    ImportPaletteScope& operator=(const ImportPaletteScope&) = delete;
};

inline QVariant marker()
{
    return KRVArchiveNotFoundMarker();
}

} // namespace recordtest
