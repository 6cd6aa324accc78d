#pragma once

#include <QComboBox>

#include <memory>

class KRVDocument;
class KRVLayerManager;

// A copy of a document's layer menu (the entries as KRVItemPopUpButton makes them). It
// follows nothing by itself: an owner that wants it current calls the receive… functions
// from its own observers.
class KRVLayerPopUpButton : public QComboBox {
    Q_OBJECT
public:
    explicit KRVLayerPopUpButton(QWidget* parent = nullptr);

    const std::shared_ptr<KRVLayerManager>& manager() const { return m_manager; }
    // None keeps the entries.
    void setMenuFromDocument(const std::shared_ptr<KRVDocument>& document);
    // The layers of that manager changed: shown again when it is the one followed.
    void receiveLayerItemsDidChange(KRVLayerManager* sender);
    // The manager followed becomes that of the new main document; the entries stay.
    void receiveMainWindowChanged(const std::shared_ptr<KRVDocument>& document);
    void receiveMainWindowResigned();

private:
    void showMenuOf(KRVLayerManager& manager);

    std::shared_ptr<KRVLayerManager> m_manager;
};
