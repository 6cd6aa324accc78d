#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class KRVRealTextField;
class KRVUIntegerTextField;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QWidget;

// The value fields of an editor sheet that edits a copy, added as rows of its forms: each field
// shows a value read through its getter and writes what the user confirms through its setter. A
// number is written when its field ends editing (Return, Tab, leaving it, or the sheet's OK asking
// the focused field first), a box or choice at once. showValues fills every field from the getters
// again; a value of none shows an empty field.
class KRVSheetFields {
public:
    using Getter = std::function<QVariant()>;
    using Setter = std::function<void(const QVariant&)>;

    // A number between the limits (both belong to the range; none: no limit).
    KRVRealTextField* addNumber(QFormLayout& form, const QString& name, const QString& label,
                                Getter get, Setter set,
                                std::optional<double> minimum = std::nullopt,
                                std::optional<double> maximum = std::nullopt);
    // A count, digits only; one outside the limits is taken as the nearest limit, which the
    // field then shows.
    KRVUIntegerTextField* addCount(QFormLayout& form, const QString& name, const QString& label,
                                   Getter get, Setter set, qulonglong minimum, qulonglong maximum);
    // Any text but the empty one, written when its field ends editing.
    KRVRealTextField* addText(QFormLayout& form, const QString& name, const QString& label,
                              Getter get, Setter set);
    QCheckBox* addBox(QFormLayout& form, const QString& name, const QString& label, Getter get,
                      Setter set);
    // The titles in the order of the values they stand for; a value not among them shows no
    // entry.
    QComboBox* addChoice(QFormLayout& form, const QString& name, const QString& label,
                         const QStringList& titles, const QVariantList& values, Getter get,
                         Setter set);
    // A pop-up made by the caller whose entries carry the values they stand for as data.
    void addPopUp(QFormLayout& form, QComboBox& popUp, const QString& label, Getter get,
                  Setter set);

    void showValues();
    // The number field of that name; none when there is none.
    KRVRealTextField* numberField(const QString& name) const;
    // The count field of that name; none when there is none.
    KRVUIntegerTextField* countField(const QString& name) const;

private:
    std::vector<std::function<void()>> m_shows;
    std::vector<KRVRealTextField*> m_numbers;
    std::vector<KRVUIntegerTextField*> m_counts;
    // Set while the fields are filled, whose signals then write nothing.
    bool m_showing = false;
};
