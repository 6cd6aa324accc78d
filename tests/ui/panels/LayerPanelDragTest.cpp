#include "LayerPanelSupport.h"

#include "platform/PropertyList.h"
#include "ui/panels/KRVTableView.h"

#include <QMimeData>

#include <memory>

namespace {

using LayerPanelDragTest = LayerPanelFixture;

QByteArray rowsList(const QVariant& rows)
{
    QString error;
    return pf::PropertyList::write(rows, pf::PropertyListFormat::Binary, error);
}

std::unique_ptr<QMimeData> rowDrag(const QByteArray& rows)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(KRVLayerPanelController::layerItemDragType(), QByteArray());
    data->setData(KRVLayerPanelController::rowsDragType(), rows);
    return data;
}

} // namespace

TEST_F(LayerPanelDragTest, OnlyOneRowIsDraggedAndItReadsBack)
{
    setLayers({"A", "B", "C"});
    EXPECT_EQ(panel.writeRows({}), nullptr);
    EXPECT_EQ(panel.writeRows({0, 1}), nullptr);
    std::unique_ptr<QMimeData> data(panel.writeRows({2}));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(KRVLayerPanelController::layerItemDragType()));
    QString error;
    EXPECT_EQ(pf::PropertyList::read(data->data(KRVLayerPanelController::rowsDragType()), error),
              QVariant(QVariantList{2}));
    EXPECT_EQ(panel.validateDrop(data.get(), &panel.layerTable(), 0), Qt::MoveAction);
}

TEST_F(LayerPanelDragTest, DropsOnTheRowItselfOrJustBelowAreRefused)
{
    setLayers({"A", "B", "C"});
    const auto data = rowDrag(rowsList(QVariantList{0}));
    KRVTableView& table = panel.layerTable();
    EXPECT_EQ(panel.validateDrop(data.get(), &table, 0), Qt::IgnoreAction);
    EXPECT_EQ(panel.validateDrop(data.get(), &table, 1), Qt::IgnoreAction);
    EXPECT_FALSE(panel.acceptDrop(data.get(), &table, 1));
    EXPECT_EQ(layerNames(), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(LayerPanelDragTest, TheCurrentLayerStaysCurrentThroughAMove)
{
    const struct {
        const char* name;
        int current;
        int from;
        int to;
        QStringList order;
        int newCurrent;
    } rows[] = {
        {"the first above the last: the last stays current", 2, 0, 2, {"B", "A", "C", "D"}, 2},
        {"the moved layer itself, down", 0, 0, 3, {"B", "C", "A", "D"}, 2},
        {"the moved layer itself, up", 3, 3, 1, {"A", "D", "B", "C"}, 1},
        {"moving up over the current layer", 1, 3, 0, {"D", "A", "B", "C"}, 2},
        {"moving down over the current layer", 2, 0, 4, {"B", "C", "D", "A"}, 1},
        {"moving elsewhere", 3, 0, 2, {"B", "A", "C", "D"}, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        setLayers({"A", "B", "C", "D"});
        manager().setCurrentLayerItemIndex(row.current);
        const QString current = manager().currentLayerItem()->layerName();
        const auto data = rowDrag(rowsList(QVariantList{row.from}));
        EXPECT_TRUE(panel.acceptDrop(data.get(), &panel.layerTable(), row.to));
        EXPECT_EQ(layerNames(), row.order);
        EXPECT_EQ(manager().currentLayerItemIndex(), row.newCurrent);
        EXPECT_EQ(manager().currentLayerItem()->layerName(), current);
        EXPECT_TRUE(document->isDocumentEdited());
    }
}

TEST_F(LayerPanelDragTest, ForeignOrDamagedDropsAreRefused)
{
    setLayers({"A", "B", "C"});
    KRVTableView& table = panel.layerTable();
    KRVTableView stranger;
    const struct {
        const char* name;
        std::shared_ptr<QMimeData> data;
        const QObject* source;
    } rows[] = {
        {"from another table", rowDrag(rowsList(QVariantList{0})), &stranger},
        {"from another program", rowDrag(rowsList(QVariantList{0})), nullptr},
        {"without the drag type",
         [] {
             auto data = std::make_shared<QMimeData>();
             data->setData(KRVLayerPanelController::rowsDragType(), rowsList(QVariantList{0}));
             return data;
         }(),
         &table},
        {"row -1", rowDrag(rowsList(QVariantList{-1})), &table},
        {"a row past the end", rowDrag(rowsList(QVariantList{3})), &table},
        {"a huge row", rowDrag(rowsList(QVariantList{qulonglong(1) << 63})), &table},
        {"two rows", rowDrag(rowsList(QVariantList{0, 1})), &table},
        {"no rows", rowDrag(rowsList(QVariantList{})), &table},
        {"a number, not a list", rowDrag(rowsList(0)), &table},
        {"a text row", rowDrag(rowsList(QVariantList{"0"})), &table},
        {"a real row", rowDrag(rowsList(QVariantList{0.5})), &table},
        {"no property list", rowDrag("bplist00garbage"), &table},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(panel.validateDrop(row.data.get(), row.source, 3), Qt::IgnoreAction);
        EXPECT_FALSE(panel.acceptDrop(row.data.get(), row.source, 3));
        EXPECT_EQ(layerNames(), (QStringList{"A", "B", "C"}));
    }
    EXPECT_EQ(panel.validateDrop(nullptr, &table, 3), Qt::IgnoreAction);
}
