#pragma once

#include "ui/panels/KRVPanelController.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class KRVColorButton;
class KRVItemPopUpButton;
class KRVLayerItem;
class KRVLayerManager;
class KRVLayerTableModel;
class KRVTableView;
class QDialog;
class QLineEdit;
class QListWidget;
class QMimeData;
class QObject;
class QPushButton;

// The floating layer panel: the layers of the main window's document in a table, one row per
// layer in list order. A click in the "c" column makes a layer current, in "v", "s" and "e"
// switches its flags (never hiding or locking the current layer); the header switches a flag
// on every layer but the current one. A sheet edits a copy of a layer (or of a new one), a
// second sheet deletes layers with their shapes, and a row dragged within the table reorders
// the layers. The current layer stays the same layer through every change of the list.
//
// Every change marks the document changed; none of them can be undone, and deleting layers
// empties the undo stack, since the undo steps of the deleted shapes could not be replayed.
class KRVLayerPanelController : public KRVPanelController {
public:
    static KRVLayerPanelController& sharedLayerPanelController();
    KRVLayerPanelController();
    ~KRVLayerPanelController() override;

    // The drag types of a row dragged within the layer table: the first marks the drag, the
    // second holds a property list, the array of the dragged row numbers.
    static QString layerItemDragType() { return QStringLiteral("KRVLayerItemDragDropPboard"); }
    static QString rowsDragType() { return QStringLiteral("KRVRows"); }

    // The layer manager shown: that of the document given, none without one. A new document
    // (the main window's) reloads the table.
    void setDocument(const std::shared_ptr<KRVDocument>& document) override;
    const std::shared_ptr<KRVLayerManager>& manager() const { return m_manager; }
    void setManager(std::shared_ptr<KRVLayerManager> manager);

    // Opens the edit sheet for a new layer, for the layer given, or for the layer of a row
    // (another row is ignored).
    void showEditLayerWindow() { showEditWindowWithItem(nullptr); }
    void showEditWindowWithItem(std::shared_ptr<KRVLayerItem> item);
    void editLayerItemAtRow(int row);
    // OK checks the name typed (blank, or another layer's: an alert, the sheet stays open);
    // Cancel ends the sheet.
    void closeEditLayerWindow(bool ok);
    // 1: the copy's values go to the layer (a new one is inserted on top); -1: nothing.
    void sheetDidEnd(int returnCode);
    const std::shared_ptr<KRVLayerItem>& originalItem() const { return m_originalItem; }
    const std::shared_ptr<KRVLayerItem>& editItem() const { return m_editItem; }

    // Opens the delete sheet; with one layer or none an alert instead.
    void showDeleteLayerWindow();
    // OK asks for confirmation of the rows selected in the delete sheet; no row, or every
    // row, gives an alert and keeps the sheet open.
    void closeDeleteLayerWindow(bool ok);
    // 1: the selected rows are removed, the highest first.
    void deleteWindowDidEnd(int returnCode);

    // "untitled", else the first of "untitled-1", "untitled-2" … no layer bears.
    QString newLayerName() const;

    // A click on a cell or on the header, the column named by its identifier; row -1 is
    // below the last row.
    void clickedColumn(const QString& identifier, int row);
    void clickedHeaderViewColumn(const QString& identifier, long clickCount);

    // Changes of the list that keep the current layer current.
    void removeObjectAtIndex(unsigned long index);
    void insertObject(std::shared_ptr<KRVLayerItem> item, unsigned long index);
    void replaceObjectFromIndex(unsigned long from, unsigned long to);

    // Reloads the table and asks the views to redraw.
    void updateUI();

    // A row drag. Only one row is dragged (none: no data). A drop is taken only from this
    // panel's own table (the source), with exactly one row from 0 to the count - 1 that is
    // neither the drop row nor the row just above it; anything else is refused.
    QMimeData* writeRows(const std::vector<int>& rows) const;
    Qt::DropAction validateDrop(const QMimeData* data, const QObject* source,
                                int proposedRow) const;
    bool acceptDrop(const QMimeData* data, const QObject* source, int row);

    // The window's parts, for its tests.
    KRVTableView& layerTable();
    KRVLayerTableModel& tableModel() { return *m_model; }
    QDialog& editWindow();
    QLineEdit& layerNameField();
    KRVColorButton& layerColorButton();
    KRVItemPopUpButton& lineWidthPopUp();
    KRVItemPopUpButton& dashPopUp();
    QDialog& deleteWindow();
    QListWidget& deleteLayerTable();

    // The marks of the image columns.
    const QImage& dotImage() const { return m_dot; }
    const QImage& voidImage() const { return m_void; }
    const QImage& eyeImage() const { return m_eye; }
    const QImage& snapImage() const { return m_snap; }
    const QImage& lockImage() const { return m_lock; }

protected:
    void windowDidLoad(QWidget& window) override;

private:
    void makeImages();
    void buildEditWindow();
    void buildDeleteWindow();
    void reloadDeleteLayerTable();
    void loadEditWindow();
    void markDocumentChanged() const;
    std::optional<long> draggedRow(const QMimeData* data, const QObject* source) const;
    void observe();

    std::shared_ptr<KRVLayerManager> m_manager;
    std::unique_ptr<KRVLayerTableModel> m_model;
    KRVTableView* m_layerTable = nullptr;
    QPointer<QDialog> m_editWindow;
    QLineEdit* m_layerNameField = nullptr;
    KRVColorButton* m_layerColorButton = nullptr;
    KRVItemPopUpButton* m_lineWidthPopUp = nullptr;
    KRVItemPopUpButton* m_dashPopUp = nullptr;
    QPushButton* m_okButton = nullptr;
    QPointer<QDialog> m_deleteWindow;
    QListWidget* m_deleteLayerTable = nullptr;
    QPushButton* m_deleteOkButton = nullptr;
    QImage m_dot;
    QImage m_void;
    QImage m_eye;
    QImage m_snap;
    QImage m_lock;
    std::shared_ptr<KRVLayerItem> m_originalItem;
    std::shared_ptr<KRVLayerItem> m_editItem;
};
