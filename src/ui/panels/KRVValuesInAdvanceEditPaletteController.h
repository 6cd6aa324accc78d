#pragma once

#include "ui/controls/KRVPaletteController.h"
#include "ui/panels/KRVEditSheetController.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class KRVValuesInAdvanceManager;
class QTableWidget;

// The sheet of a document's preset values: for each kind, the application's values and the
// document's in one table, each with a tick saying whether the document keeps it. OK
// replaces the document's five lists by the ticked values; the application lists are only
// shown (the preferences edit them).
class KRVValuesInAdvanceEditPaletteController
    : public KRVEditSheetController<KRVValuesInAdvanceManager>,
      public KRVPaletteController {
public:
    // One entry of a working list: the value, and whether the document keeps it.
    struct Entry {
        QVariant strings;
        bool enable = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    using Lists = QMap<QString, std::vector<Entry>>;

    static KRVValuesInAdvanceEditPaletteController& sharedValuesInAdvanceEditPaletteController();
    KRVValuesInAdvanceEditPaletteController();

    KRVEditManager paletteEditManager() const override;

    // Shows the manager's lists; none empties the tables.
    void setContentObject(std::shared_ptr<KRVValuesInAdvanceManager> manager);

    // The kinds, in the order the lists are built and written.
    static const QStringList& listKeys();
    // For each kind the application's values (not kept) then the document's (kept); the
    // distances and sizes sorted largest first.
    static Lists createTemporaryDictionaryFromManager(const KRVValuesInAdvanceManager& manager);
    // The kept values of a kind as the document stores them: numbers for the distances and
    // sizes, the values themselves for the texts.
    static QVariantList arrayFromTemporaryDict(const Lists& lists, const QString& key);
    // The working lists as the tables now hold them.
    Lists temporaryDict() const;

    QTableWidget& table(const QString& key) const;
    // Removes the selected entries of a kind when the first of them is the document's;
    // application entries cannot be removed here.
    void deleteSelectedEntries(const QString& key);

protected:
    void applyEditProperties() override;

private:
    void buildControls();
    void fillTables(const Lists& lists);

    QMap<QString, QTableWidget*> m_tables;
    bool m_filling = false;
};
