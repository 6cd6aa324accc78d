#pragma once

#include <QComboBox>

#include <memory>

class KRVDocument;
class QMenu;

// A pop-up of a document's line widths, dashes or hatches: a copy of the entries of that
// resource manager's item menu, remade when another document becomes the panel's. Optional
// extras: "byLayer" first (data -1), and for hatches "None" first (data -1); "Edit" last,
// which opens the resource's editor and, for hatches, leaves the previous entry shown.
// A resource item's data is its menu item's tag.
class KRVItemPopUpButton : public QComboBox {
    Q_OBJECT
public:
    enum class Kind { LineWidth, Dash, Hatch };
    explicit KRVItemPopUpButton(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setShowEditMenuItem(bool on);
    void setShowByLayerMenuItem(bool on);
    // Fills the pop-up from the document's manager; none keeps the entries it has.
    void setMenuFromDocument(const std::shared_ptr<KRVDocument>& document);
    // The command that opens the editor of the resource.
    QString editCommandName() const;

private:
    void rebuild();
    void editChosen(int index);

    Kind m_kind;
    bool m_showEditMenuItem = false;
    bool m_showByLayerMenuItem = false;
    std::weak_ptr<KRVDocument> m_document;
    int m_lastIndex = -1;
};
