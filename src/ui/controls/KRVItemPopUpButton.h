#pragma once

#include "platform/NotificationCenter.h"

#include <QComboBox>

#include <memory>

class KRVDocument;
class QMenu;

// A pop-up of a document's line widths, dashes, hatches, dimension styles or symbols: a copy
// of the entries of that resource manager's item menu. It follows the main document window
// (another document window becoming main rebuilds it from that document; the main window
// resigning keeps what it shows) and its manager's items notification, taken only from the
// manager of the document it follows. A pop-up of one document's editor is kept on that
// document (setFollowsMainWindow off). Symbols read as their names in words. Optional extras:
// "byLayer" first (tag -1), and for hatches "None" first (tag -1); "Edit" last, which opens the
// resource's editor and, for hatches, leaves the previous entry shown. An entry's data is its tag
// (the item's place in its list where the manager gives none); the item itself is under itemRole.
class KRVItemPopUpButton : public QComboBox {
    Q_OBJECT
public:
    enum class Kind { LineWidth, Dash, Hatch, Style, Symbol };
    static constexpr int itemRole = Qt::UserRole + 1;
    static constexpr long byLayerTag = -1;
    static constexpr long noneTag = -1;
    static constexpr long editTag = -3;

    explicit KRVItemPopUpButton(Kind kind, QWidget* parent = nullptr);
    ~KRVItemPopUpButton() override;

    Kind kind() const { return m_kind; }
    // Off: another document window becoming main leaves the pop-up on its document.
    void setFollowsMainWindow(bool on) { m_followsMainWindow = on; }
    void setShowEditMenuItem(bool on);
    void setShowByLayerMenuItem(bool on);
    // Fills the pop-up from the document's manager; none keeps the entries it has.
    void setMenuFromDocument(const std::shared_ptr<KRVDocument>& document);
    // The document whose items are shown; none before the first.
    std::shared_ptr<KRVDocument> document() const { return m_document.lock(); }
    // Whether the entry is "Edit", which opens the editor rather than choosing a value.
    bool isEditEntry(int index) const;
    // The command that opens the editor of the resource; none for symbols.
    QString editCommandName() const;

    // Every pop-up follows the document window that became main; none (it resigned) keeps
    // their entries.
    static void mainDocumentWindowDidChange(const std::shared_ptr<KRVDocument>& document);
    // Appends the entries of a manager's menu: data the tag (else the place in the menu),
    // itemRole the item.
    static void appendMenuEntries(QComboBox& popUp, const QMenu& menu);

signals:
    // The entries were remade (another document followed, or its items changed); the owner
    // shows its choice again.
    void entriesDidChange();

protected:
    // After the entries were remade: from a document (fromItemsNotification false) or because
    // the followed manager's items changed.
    virtual void menuDidChange(bool fromItemsNotification);

private:
    void rebuild();
    void observeItemsOfDocument();
    void editChosen(int index);

    Kind m_kind;
    bool m_showEditMenuItem = false;
    bool m_showByLayerMenuItem = false;
    bool m_followsMainWindow = true;
    std::weak_ptr<KRVDocument> m_document;
    pf::ObserverToken m_itemsObserver;
    int m_lastIndex = -1;
};
