#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>

#include <vector>

class KRVDrawWindowController;
class KRVToolbarCustomizationDialog;
class QAbstractButton;
class QAction;
class QComboBox;
class QContextMenuEvent;
class QMenu;
class QWidgetAction;

namespace pf {
class UserDefaults;
}

// The document window's toolbar: the window's display settings (how strokes are coloured,
// the snap kinds, real line widths, antialiasing) and buttons that run tools by name.
//
// Its eighteen items are built once, each a widget action whose widget the toolbar shows,
// with a menu form (a menu item, often with a sub-menu) for menus that list the items. Which
// items are shown, in which order, is the user's choice: the customization dialog offers the
// allowed items and a separator and keeps the choice in the user defaults under
// shownItemIdentifiersKey(); without a choice the registered default set is shown.
//
// The controls show the window controller's settings and follow every change of them
// (windowSettingsDidChange); the controller knows the toolbar through setDocumentToolbar.
class KRVDocumentToolbar : public QToolBar {
    Q_OBJECT
public:
    // Builds the items, shows the user's choice and takes the window's settings. The toolbar
    // installs itself as the window's toolbar, and leaves it when destroyed.
    explicit KRVDocumentToolbar(KRVDrawWindowController& window, QWidget* parent = nullptr);
    ~KRVDocumentToolbar() override;

    // The eighteen items in the order they are built.
    static const QStringList& itemIdentifiers();
    static QString separatorItemIdentifier() { return QStringLiteral("Separator"); }
    static QString shownItemIdentifiersKey()
    {
        return QStringLiteral("toolbarShownItemIdentifiers");
    }

    // The registered sets of the user defaults; each keeps only the identifiers of items and
    // the separator.
    static QStringList defaultItemIdentifiers(const pf::UserDefaults& defaults);
    static QStringList allowedItemIdentifiers(const pf::UserDefaults& defaults);
    // The user's choice when it is a list of allowed identifiers (anything else in it is
    // passed over, and an item is shown once); otherwise the default set.
    static QStringList shownItemIdentifiers(const pf::UserDefaults& defaults);
    // Stores the choice and shows it.
    void setShownItemIdentifiers(const QStringList& identifiers);
    // The identifiers shown now, separators included.
    const QStringList& itemIdentifiersShown() const { return m_shown; }

    // The item of the identifier, the same object every time; none for another identifier.
    QWidgetAction* itemForItemIdentifier(const QString& identifier) const;
    // The item's form in a menu; none for another identifier.
    QAction* menuFormRepresentation(const QString& identifier) const;

    // The controls take the window's settings: the colour pop-up its mode, each snap cell
    // the bit of its tag, the two switches their states.
    void windowSettingsDidChange();
    void setAntiAndLineWidthButtonsEnabled(bool enabled);

    // What the controls and their menu forms do.
    // A colour mode chosen: the window takes it (redrawing only for a new mode), and the
    // document is marked as changed even for the mode it had.
    void selectedStrokeColor(unsigned long mode);
    // The snap cells as they are now become the window's snap mask; the document changes.
    void selectedSnap();
    // The real-line-width switch changed: the document changes, the view redraws.
    void isDrawTrueLineWidth();
    void isDrawTrueLineWidthFromToolMenu();
    // The antialias switch changed: only the view redraws; the document keeps its count.
    void switchShouldAntialias();
    void switchShouldAntialiasFromToolMenu();
    // Tags 1 to 5 and 0 to 1 choose a tool by name; other tags do nothing.
    void alignDimStringPosition(long tag);
    void changeFormatter(long tag);
    // Opens the customization dialog on the window; OK shows and stores the choice.
    void showToolBarCustomizationPalette();
    // The dialog while it is open; none otherwise.
    KRVToolbarCustomizationDialog* customizationDialog() const;
    // The menu a secondary click on the toolbar opens: the tool that customizes the toolbar,
    // chosen by name like the items' tools.
    QMenu& toolbarContextMenu() const { return *m_contextMenu; }

    // The controls.
    QComboBox& colorPopUpButton() const { return *m_colorPopUp; }
    // The snap cell of the column (0 to 6); its "tag" property is its bit.
    QAbstractButton& snapCell(int column) const { return *m_snapCells.at(std::size_t(column)); }
    QAbstractButton& isDrawLineButton() const { return *m_isDrawLineButton; }
    QAbstractButton& shouldAntialiasButton() const { return *m_shouldAntialiasButton; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

signals:
    // A tool is to be made current by name (the application's tool switch is connected).
    void commandRequested(const QString& commandName);
    // The print item's two entries: the document prints or sets up its pages.
    void printDocumentRequested();
    void runPageLayoutRequested();

private:
    void setToolbarItems();
    QWidgetAction* addItem(const QString& identifier, QWidget* view, QAction* menuForm);
    QWidget* makeColorView();
    QWidget* makeSnapView();
    QWidget* makeCommandButtonView(const QStringList& commandNames, const QStringList& titles);
    // Buttons that send the action with their tags, each showing the tool its tag runs.
    QWidget* makeTaggedView(const QList<long>& tags, const QStringList& titles,
                            const QStringList& commandNames,
                            void (KRVDocumentToolbar::*action)(long));
    QWidget* makePrintView();
    QAction* makeMenuForm(const QString& identifier, void (KRVDocumentToolbar::*action)());
    void showItems();

    KRVDrawWindowController& m_window;
    QHash<QString, QWidgetAction*> m_items;
    QHash<QString, QAction*> m_menuForms;
    QStringList m_shown;
    std::vector<QAction*> m_separators;
    QComboBox* m_colorPopUp = nullptr;
    std::vector<QAbstractButton*> m_snapCells;
    QAbstractButton* m_isDrawLineButton = nullptr;
    QAbstractButton* m_shouldAntialiasButton = nullptr;
    QPointer<KRVToolbarCustomizationDialog> m_customization;
    QMenu* m_contextMenu = nullptr;
};
