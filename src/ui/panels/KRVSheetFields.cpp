/*
 * Builds form rows that tie a widget to a getter and a setter. Each add method connects the
 * widget's confirmation to the setter and stores a closure in m_shows that refills the widget from
 * the getter. showValues runs these closures in the order the rows were added, with m_showing set
 * so that signals raised by the filling do not reach the setters. The handlers capture this
 * object, so it has to live as long as the widgets can report changes.
 */
#include "ui/panels/KRVSheetFields.h"

#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVUIntegerTextField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

#include <algorithm>

KRVRealTextField* KRVSheetFields::addNumber(QFormLayout& form, const QString& name,
                                            const QString& label, Getter get, Setter set,
                                            std::optional<double> minimum,
                                            std::optional<double> maximum)
{
    // The form must already be set on a widget, which becomes the field's owner; m_numbers keeps
    // plain pointers that are valid only as long as that widget.
    auto* field = new KRVRealTextField(form.parentWidget());
    field->setObjectName(name);
    field->setMinimum(minimum);
    field->setMaximum(maximum);
    form.addRow(label, field);
    QObject::connect(field, &KRVRealTextField::valueCommitted, field, [this, set](double value) {
        if (!m_showing)
            set(QVariant(value));
    });
    m_shows.push_back([field, get] {
        const QVariant value = get();
        if (value.isValid())
            field->setDoubleValue(value.toDouble());
        else
            field->clear();
    });
    m_numbers.push_back(field);
    return field;
}

KRVUIntegerTextField* KRVSheetFields::addCount(QFormLayout& form, const QString& name,
                                               const QString& label, Getter get, Setter set,
                                               qulonglong minimum, qulonglong maximum)
{
    auto* field = new KRVUIntegerTextField(form.parentWidget());
    field->setObjectName(name);
    form.addRow(label, field);
    QObject::connect(field, &KRVUIntegerTextField::valueCommitted, field,
                     [this, field, set, minimum, maximum](qulonglong value) {
                         if (m_showing)
                             return;
                         // The minimum must not exceed the maximum, as std::clamp requires. With
                         // limits 1 and 100, an entry of 0 becomes 1, and the field is rewritten
                         // before the setter runs, so both hold the same count.
                         const qulonglong count = std::clamp(value, minimum, maximum);
                         field->setText(QString::number(count));
                         set(QVariant(count));
                     });
    m_shows.push_back([field, get] {
        const QVariant value = get();
        field->setText(value.isValid() ? QString::number(value.toLongLong()) : QString());
    });
    m_counts.push_back(field);
    return field;
}

KRVRealTextField* KRVSheetFields::addText(QFormLayout& form, const QString& name,
                                          const QString& label, Getter get, Setter set)
{
    auto* field = new KRVRealTextField(form.parentWidget());
    field->setObjectName(name);
    field->setTakesAnyText(true);
    // Empty text answers false and never reaches the setter. While the fields are being filled the
    // answer is true, but nothing is written.
    field->setDelegate([this, set](KRVRealTextField& self) {
        if (self.text().isEmpty())
            return false;
        if (!m_showing)
            set(QVariant(self.text()));
        return true;
    });
    form.addRow(label, field);
    m_shows.push_back([field, get] { field->setText(get().toString()); });
    return field;
}

QCheckBox* KRVSheetFields::addBox(QFormLayout& form, const QString& name, const QString& label,
                                  Getter get, Setter set)
{
    auto* box = new QCheckBox(label, form.parentWidget());
    box->setObjectName(name);
    form.addRow(QString(), box);
    // setChecked also emits toggled when the state changes, so without the m_showing test each
    // refill could write the value back.
    QObject::connect(box, &QCheckBox::toggled, box, [this, set](bool on) {
        if (!m_showing)
            set(QVariant(on));
    });
    m_shows.push_back([box, get] { box->setChecked(get().toBool()); });
    return box;
}

QComboBox* KRVSheetFields::addChoice(QFormLayout& form, const QString& name, const QString& label,
                                     const QStringList& titles, const QVariantList& values,
                                     Getter get, Setter set)
{
    auto* choice = new QComboBox(form.parentWidget());
    choice->setObjectName(name);
    // Stops at the end of the shorter list, so a title without a value, or a value without a
    // title, gets no entry.
    for (qsizetype i = 0; i < titles.size() && i < values.size(); ++i)
        choice->addItem(titles[i], values[i]);
    addPopUp(form, *choice, label, std::move(get), std::move(set));
    return choice;
}

void KRVSheetFields::addPopUp(QFormLayout& form, QComboBox& popUp, const QString& label, Getter get,
                              Setter set)
{
    QComboBox* choice = &popUp;
    form.addRow(label, choice);
    QObject::connect(choice, &QComboBox::activated, choice, [this, choice, set](int index) {
        if (!m_showing && index >= 0)
            set(choice->itemData(index));
    });
    m_shows.push_back([choice, get] {
        const QVariant value = get();
        // The first entry with an equal integer value wins, and -1 shows no entry. Entries without
        // data are skipped, because an invalid QVariant converts to 0 and would pass for the value
        // 0.
        int found = -1;
        for (int i = 0; value.isValid() && i < choice->count() && found < 0; ++i)
            if (choice->itemData(i).isValid() &&
                choice->itemData(i).toLongLong() == value.toLongLong())
                found = i;
        choice->setCurrentIndex(found);
    });
}

void KRVSheetFields::showValues()
{
    // The flag covers the whole run, so a signal from one field cannot write while later fields
    // still show old values.
    m_showing = true;
    for (const auto& show : m_shows)
        show();
    m_showing = false;
}

KRVRealTextField* KRVSheetFields::numberField(const QString& name) const
{
    // Fields made by addText have the same type but are not in this list, so they are not found
    // here. If a name occurs twice, the field added first is returned.
    for (KRVRealTextField* field : m_numbers)
        if (field->objectName() == name)
            return field;
    return nullptr;
}

KRVUIntegerTextField* KRVSheetFields::countField(const QString& name) const
{
    for (KRVUIntegerTextField* field : m_counts)
        if (field->objectName() == name)
            return field;
    return nullptr;
}
