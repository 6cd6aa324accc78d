#include "ui/panels/KRVFormItemEditNibController.h"

#include "resources/KRVFormItem.h"
#include "ui/controls/KRVRealTextField.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>

KRVFormItemEditNibController::KRVFormItemEditNibController()
    : KRVEditSheetController(QStringLiteral("Form"))
{
    window().setObjectName(QStringLiteral("KRVFormItemEditPalette"));
    build();
}

KRVFormItemEditNibController& KRVFormItemEditNibController::sharedFormItemEditNibController()
{
    static KRVFormItemEditNibController editor;
    return editor;
}

void KRVFormItemEditNibController::build()
{
    auto& form = *new QFormLayout(&contentArea());
    const auto get = [this](const QString& key) {
        return [this, key] { return m_editItem ? m_editItem->valueForKey(key) : QVariant(); };
    };
    // The copy keeps the document's general manager: its setters mark the document as the
    // form's own do.
    const auto set = [this](const QString& key) {
        return [this, key](const QVariant& value) {
            if (m_editItem)
                m_editItem->setValueForKey(value, key);
        };
    };
    const auto choice = [&](const char* key, const QString& label, const QStringList& titles,
                            const QVariantList& values) {
        const QString name = QString::fromLatin1(key);
        m_fields.addChoice(form, name, label, titles, values, get(name), set(name));
    };
    const auto number = [&](const char* key, const QString& label, double minimum, bool integral) {
        const QString name = QString::fromLatin1(key);
        m_fields.addNumber(form, name, label, get(name), set(name), minimum, std::nullopt,
                           integral);
    };
    choice("sheetType", QObject::tr("Sheet"),
           {QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
            QStringLiteral("A4"), QObject::tr("User size")},
           {qlonglong(KRVFormItem::A0), qlonglong(KRVFormItem::A1), qlonglong(KRVFormItem::A2),
            qlonglong(KRVFormItem::A3), qlonglong(KRVFormItem::A4),
            qlonglong(KRVFormItem::UserSize)});
    choice("orient", QObject::tr("Orientation"),
           {QObject::tr("Portrait"), QObject::tr("Landscape")}, {0, 1});
    number("numOfHeight", QObject::tr("Pages down"), 1, true);
    number("numOfWidth", QObject::tr("Pages across"), 1, true);
    choice("printOrder", QObject::tr("Print order"),
           {QObject::tr("Down, then across"), QObject::tr("Across, then down")}, {0, 1});
    // Millimetres of a user size; a side of 0 has no paper.
    number("paperWidth", QObject::tr("Paper width"), 1, false);
    number("paperHeight", QObject::tr("Paper height"), 1, false);
}

void KRVFormItemEditNibController::setContentObject(std::shared_ptr<KRVFormItem> form)
{
    KRVEditSheetController::setContentObject(form);
    m_editItem = form ? form->copy() : nullptr;
    m_fields.showValues();
}

KRVRealTextField* KRVFormItemEditNibController::numberField(const QString& key) const
{
    return m_fields.numberField(key);
}

QComboBox* KRVFormItemEditNibController::choice(const QString& key)
{
    return contentArea().findChild<QComboBox*>(key);
}

void KRVFormItemEditNibController::applyEditProperties()
{
    const std::shared_ptr<KRVFormItem>& form = item();
    if (!form || !m_editItem)
        return;
    form->setSheetType(m_editItem->sheetType());
    form->setOrient(m_editItem->orient());
    form->setNumOfHeight(m_editItem->numOfHeight());
    form->setNumOfWidth(m_editItem->numOfWidth());
    form->setPrintOrder(m_editItem->printOrder());
    form->setPaperWidth(m_editItem->paperWidth());
    form->setPaperHeight(m_editItem->paperHeight());
}
