#include "ui/panels/KRVFormItemEditNibController.h"

#include "resources/KRVFormItem.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVUIntegerTextField.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>

KRVFormItemEditNibController::KRVFormItemEditNibController()
    : KRVEditSheetController(QStringLiteral("Paper Form"))
{
    setFrameAutosaveName(QStringLiteral("KRVFormItemEditPalette"));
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
    // The orientation turns the paper shown.
    const auto setAndShow = [this, set](const QString& key) {
        return [this, key, setKey = set(key)](const QVariant& value) {
            setKey(value);
            showValues();
        };
    };
    const auto choice = [&](const char* key, const QString& label, const QStringList& titles,
                            const QVariantList& values, const KRVSheetFields::Setter& setter) {
        m_fields.addChoice(form, QString::fromLatin1(key), label, titles, values,
                           get(QString::fromLatin1(key)), setter);
    };
    // The stored form keeps each page count in a signed byte.
    constexpr qulonglong mostPages = 127;
    const auto pages = [&](const char* key, const QString& label) {
        const QString name = QString::fromLatin1(key);
        m_fields.addCount(form, name, label, get(name), set(name), 1, mostPages);
    };
    // The paper of the sheet chosen, in millimetres: an A size turned by the orientation, or
    // the user size. A user side of 0 has no paper.
    const auto paper = [&](const char* key, const QString& label, bool width) {
        const QString name = QString::fromLatin1(key);
        m_fields.addNumber(
            form, name, label,
            [this, width]() -> QVariant {
                if (!m_editItem)
                    return {};
                const NSSize size = m_editItem->paperSizeFromType(int(m_editItem->sheetType()),
                                                                  int(m_editItem->orient()));
                return width ? size.width : size.height;
            },
            set(name), 1, std::nullopt);
    };
    choice("sheetType", QObject::tr("Sheet"),
           {QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
            QStringLiteral("A4"), QObject::tr("User size")},
           {qlonglong(KRVFormItem::A0), qlonglong(KRVFormItem::A1), qlonglong(KRVFormItem::A2),
            qlonglong(KRVFormItem::A3), qlonglong(KRVFormItem::A4),
            qlonglong(KRVFormItem::UserSize)},
           [this](const QVariant& type) { chooseSheetType(type); });
    choice("orient", QObject::tr("Orientation"),
           {QObject::tr("Portrait"), QObject::tr("Landscape")}, {0, 1},
           setAndShow(QStringLiteral("orient")));
    pages("numOfHeight", QObject::tr("Pages down"));
    pages("numOfWidth", QObject::tr("Pages across"));
    choice("printOrder", QObject::tr("Print order"),
           {QObject::tr("Down, then across"), QObject::tr("Across, then down")}, {0, 1},
           set(QStringLiteral("printOrder")));
    paper("paperWidth", QObject::tr("Paper width"), true);
    paper("paperHeight", QObject::tr("Paper height"), false);
}

void KRVFormItemEditNibController::chooseSheetType(const QVariant& type)
{
    if (!m_editItem)
        return;
    const NSSize shown =
        m_editItem->paperSizeFromType(int(m_editItem->sheetType()), int(m_editItem->orient()));
    m_editItem->setSheetType(type.toLongLong());
    if (m_editItem->sheetType() == KRVFormItem::UserSize) {
        if (!(m_editItem->paperWidth() > 0))
            m_editItem->setPaperWidth(float(shown.width));
        if (!(m_editItem->paperHeight() > 0))
            m_editItem->setPaperHeight(float(shown.height));
    }
    showValues();
}

void KRVFormItemEditNibController::showValues()
{
    m_fields.showValues();
    const bool userSize = m_editItem && m_editItem->sheetType() == KRVFormItem::UserSize;
    for (const char* key : {"paperWidth", "paperHeight"})
        if (KRVRealTextField* field = numberField(QString::fromLatin1(key)))
            field->setEnabled(userSize);
}

void KRVFormItemEditNibController::setContentObject(std::shared_ptr<KRVFormItem> form)
{
    KRVEditSheetController::setContentObject(form);
    m_editItem = form ? form->copy() : nullptr;
    showValues();
}

KRVRealTextField* KRVFormItemEditNibController::numberField(const QString& key) const
{
    return m_fields.numberField(key);
}

KRVUIntegerTextField* KRVFormItemEditNibController::countField(const QString& key) const
{
    return m_fields.countField(key);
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
