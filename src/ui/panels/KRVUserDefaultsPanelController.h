#pragma once

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QFormLayout;
class QStackedWidget;
class QTableWidget;
class QToolBar;
namespace pf {
class UserDefaults;
}

// The preferences panel: a working copy of the user defaults that the panel's controls
// edit, on three pages behind a toolbar ("general", "font&color", "valuesInAdvanced"), run
// application-modally. OK writes every key of the working copy to the user defaults and ends
// with 1; the button for the original settings ends with 0 and writes nothing (the caller
// removes the user's values); Cancel ends with -1.
//
// The five preset lists are kept in the copy as entries {key: value}, one per table row; an
// entry without a value is not stored. Colours stay archived data in the copy.
class KRVUserDefaultsPanelController {
public:
    static KRVUserDefaultsPanelController& sharedUserDefaultsPanelController();
    explicit KRVUserDefaultsPanelController(pf::UserDefaults& defaults);
    ~KRVUserDefaultsPanelController();
    KRVUserDefaultsPanelController(const KRVUserDefaultsPanelController&) = delete;
    KRVUserDefaultsPanelController& operator=(const KRVUserDefaultsPanelController&) = delete;

    // A copy of the values of the dictionary's keys as the user defaults hold them; none
    // drops the copy.
    void setEditDictionary(const std::optional<QVariantMap>& dictionary);
    const std::optional<QVariantMap>& temporaryDict() const { return m_temporaryDict; }
    void setTemporaryValue(const QString& key, const QVariant& value);

    // The preset lists and the font collections offered (stored names, in order).
    static const QStringList& listKeys();
    static const QStringList& fontCollectionNames();
    // The stored form of a list of the copy: its entries' values (numbers for the distances
    // and sizes), entries without a value left out.
    static QVariantList arrayFromTemporaryDict(const QVariantMap& dictionary, const QString& key);
    unsigned fontCollectionNum() const { return m_fontCollectionNum; }
    void setFontCollectionNum(unsigned index);

    QDialog& window();
    // Runs the window modally: 1 OK, 0 original settings, -1 Cancel.
    int runModal();
    // The buttons' action, ending the modal run with the code. OK first ends the editing of
    // the focused field or cell; a refused value keeps the window open.
    void buttonAction(int code);
    void applyEditPropertiesToUserDefault();
    // Adds an empty entry to the list of the key and opens it for typing.
    void addNewValue(const QString& key);
    void removeSelectedValues(const QString& key);
    // Shows the page of the identifier.
    void toolbarItemSelected(const QString& identifier);

    // The window's parts, for its tests.
    QTableWidget& table(const QString& key) const { return *m_tables.value(key); }
    QStackedWidget& pages() const { return *m_pages; }

private:
    void build();
    QWidget* buildGeneralPage();
    // The boolean operations' engine and the external boolean tool (program and arguments).
    void addBooleanOperationRows(QWidget& page, QFormLayout& form);
    QWidget* buildFontAndColorPage();
    QWidget* buildValuesPage();
    // Shows the copy's values in the controls.
    void showTemporaryDict();
    void takeListFromTable(const QString& key);
    void refreshRefrenceLetters() const;

    pf::UserDefaults& m_defaults;
    std::optional<QVariantMap> m_temporaryDict;
    unsigned m_fontCollectionNum = 0;
    QPointer<QDialog> m_window;
    QStackedWidget* m_pages = nullptr;
    QToolBar* m_toolbar = nullptr;
    QMap<QString, QTableWidget*> m_tables;
    // One for each control bound to a key: shows the copy's value.
    std::vector<std::function<void()>> m_showValues;
    // Set while the controls are filled from the copy, whose signals then change nothing.
    bool m_showing = false;
    int m_code = -1;
};
