#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// The document toolbar's customization: the items the toolbar may show (the allowed ones, in
// their registered order, then a separator) on the left, the items shown, in order, on the
// right. Add puts the chosen offer at the end of the shown ones (an item at most once, a
// separator as often as wanted), Remove takes the chosen shown item out, Up and Down move it,
// Default shows the registered default set. OK keeps the choice; Cancel forgets it.
class KRVToolbarCustomizationDialog : public QDialog {
    Q_OBJECT
public:
    KRVToolbarCustomizationDialog(const QStringList& allowed, const QStringList& shown,
                                  const QStringList& defaultSet, QWidget* parent = nullptr);

    // The identifiers offered and those chosen, in order.
    QStringList offeredItemIdentifiers() const;
    QStringList chosenItemIdentifiers() const;

    QListWidget& offeredList() const { return *m_offered; }
    QListWidget& chosenList() const { return *m_chosen; }
    void addOffered();
    void removeChosen();
    void moveChosen(int step);
    void showDefaultSet();

private:
    void appendChosen(const QString& identifier);
    static QStringList identifiersOf(const QListWidget& list);

    QStringList m_defaultSet;
    QListWidget* m_offered = nullptr;
    QListWidget* m_chosen = nullptr;
};
