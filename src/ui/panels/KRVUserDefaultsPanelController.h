#pragma once

#include <QPointer>
#include <QVariantMap>

#include <optional>

class QDialog;
namespace pf {
class UserDefaults;
}

// The preferences panel: a working copy of the user defaults that the panel's controls
// edit, run application-modally. OK writes every key of the working copy to the user
// defaults and ends with 1; the button for the original settings ends with 0 and writes
// nothing (the caller removes the user's values); Cancel ends with -1.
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

    QDialog& window();
    // Runs the window modally: 1 OK, 0 original settings, -1 Cancel.
    int runModal();
    // The buttons' action, ending the modal run with the code.
    void buttonAction(int code);
    void applyEditPropertiesToUserDefault();

private:
    pf::UserDefaults& m_defaults;
    std::optional<QVariantMap> m_temporaryDict;
    QPointer<QDialog> m_window;
    int m_code = -1;
};
