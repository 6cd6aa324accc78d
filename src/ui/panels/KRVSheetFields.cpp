#include "ui/panels/KRVSheetFields.h"

#include "ui/controls/KRVRealTextField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

#include <cmath>

KRVRealTextField* KRVSheetFields::addNumber(QFormLayout& form, const QString& name,
                                            const QString& label, Getter get, Setter set,
                                            std::optional<double> minimum,
                                            std::optional<double> maximum, bool integral)
{
    auto* field = new KRVRealTextField(form.parentWidget());
    field->setObjectName(name);
    field->setMinimum(minimum);
    field->setMaximum(maximum);
    form.addRow(label, field);
    QObject::connect(field, &KRVRealTextField::valueCommitted, field,
                     [this, field, set, integral](double value) {
                         if (m_showing)
                             return;
                         if (integral) {
                             value = std::round(value);
                             field->setDoubleValue(value);
                             set(QVariant(qlonglong(value)));
                         } else {
                             set(QVariant(value));
                         }
                     });
    m_shows.push_back([field, get] { field->setDoubleValue(get().toDouble()); });
    m_numbers.push_back(field);
    return field;
}

QCheckBox* KRVSheetFields::addBox(QFormLayout& form, const QString& name, const QString& label,
                                  Getter get, Setter set)
{
    auto* box = new QCheckBox(label, form.parentWidget());
    box->setObjectName(name);
    form.addRow(QString(), box);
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
    for (qsizetype i = 0; i < titles.size() && i < values.size(); ++i)
        choice->addItem(titles[i], values[i]);
    form.addRow(label, choice);
    QObject::connect(choice, &QComboBox::activated, choice, [this, choice, set](int index) {
        if (!m_showing && index >= 0)
            set(choice->itemData(index));
    });
    m_shows.push_back([choice, get] {
        const QVariant value = get();
        int found = -1;
        for (int i = 0; i < choice->count() && found < 0; ++i)
            if (choice->itemData(i).toLongLong() == value.toLongLong())
                found = i;
        choice->setCurrentIndex(found);
    });
    return choice;
}

void KRVSheetFields::showValues()
{
    m_showing = true;
    for (const auto& show : m_shows)
        show();
    m_showing = false;
}

KRVRealTextField* KRVSheetFields::numberField(const QString& name) const
{
    for (KRVRealTextField* field : m_numbers)
        if (field->objectName() == name)
            return field;
    return nullptr;
}
