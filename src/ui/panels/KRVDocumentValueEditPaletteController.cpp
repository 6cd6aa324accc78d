/*
 * Edits a document's descriptive values in a sheet: one-line fields, dates with a display style,
 * and a memo. setContentObject takes a working copy into m_editItem and showEditItem fills the
 * widgets from it; their handlers write user changes back to that copy alone. applyEditProperties
 * then merges the copy into the document's current values. m_showing marks the times when the code
 * itself sets the widgets, so that their change signals are not taken for the user's.
 */
#include "ui/panels/KRVDocumentValueEditPaletteController.h"

#include "app/KRVDateTranslator.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/KeyValueCoding.h"
#include "platform/TextStorage.h"
#include "ui/controls/KRVUIntegerTextField.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The one-line values in the order the sheet shows them, with their labels.
const std::vector<std::pair<QString, QString>>& documentValueFields()
{
    // Built once, on the first call. Both the form and showEditItem walk this list, so each key
    // shown has a field made for it.
    static const std::vector<std::pair<QString, QString>> fields = [] {
        std::vector<std::pair<QString, QString>> list{
            {KRVContractNameKey, QStringLiteral("Contract name")},
            {KRVContractPurposeKey, QStringLiteral("Contract purpose")},
            {KRVContractTypeKey, QStringLiteral("Contract type")},
            {KRVDraughtingTitleKey, QStringLiteral("Drawing title")},
            {KRVDraughtingNumberKey, QStringLiteral("Drawing number")},
            {KRVDraughtingNumberTotalKey, QStringLiteral("Number of drawings")},
            {KRVDrawingTypeKey, QStringLiteral("Drawing type")},
            {KRVDrawingScaleKey, QStringLiteral("Scale")},
            {KRVOrdererOrganizationKey, QStringLiteral("Orderer")},
            {KRVReceiverOrganizationKey, QStringLiteral("Receiver")},
            {KRVFileAuthorKey, QStringLiteral("Author")},
            {KRVFileOrganizationKey, QStringLiteral("Organization")},
        };
        // Keywords are numbered from 1 up to and including the count, and follow the fixed
        // entries.
        for (int i = 1; i <= KRVDocumentKeywordCount; ++i)
            list.emplace_back(KRVDocumentKeywordKey(i), QStringLiteral("Keyword %1").arg(i));
        return list;
    }();
    return fields;
}

QString valueText(const QVariant& value)
{
    return value.isValid() ? value.toString() : QString();
}

// What a number value's field stores of its text: a whole number where the text is exactly
// one as it would be written ("12", "-3"), the text as typed otherwise. A drawing number
// "KC-012" or a scale "1:10" is often no number, and "012" keeps its zero.
QVariant typedNumberValue(const QString& text)
{
    // "+5" parses as 5 but would be written "5", so it stays text. Empty text and numbers too
    // large for 64 bits fail to parse and stay text as well.
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (ok && QString::number(number) == text)
        return number;
    return text;
}

// Dated values compare by content, the memo by its text and attributes, all else as values.
bool documentValuesDiffer(const QVariant& edited, const QVariant& stored)
{
    const auto editedMemo = pf::objectFromVariant<pf::TextStorage>(edited);
    const auto storedMemo = pf::objectFromVariant<pf::TextStorage>(stored);
    // The edited memo is a separate object from the stored one, so identity says nothing and the
    // contents are compared. A memo on one side only counts as a difference.
    if (editedMemo || storedMemo)
        return !editedMemo || !storedMemo || !(*editedMemo == *storedMemo);
    return edited != stored;
}

} // namespace

KRVDocumentValueEditPaletteController&
KRVDocumentValueEditPaletteController::sharedDocumentValueEditPaletteController()
{
    static KRVDocumentValueEditPaletteController editor;
    return editor;
}

// Builds no fields yet; the first setContentObject does that.
KRVDocumentValueEditPaletteController::KRVDocumentValueEditPaletteController()
    : KRVEditSheetController<KRVDocument>(QStringLiteral("Document Values"))
{
}

void KRVDocumentValueEditPaletteController::buildControls()
{
    // The memo is the last input made below, so a set pointer means the sheet is already built and
    // a second call adds nothing.
    if (m_memo)
        return;
    QWidget& area = contentArea();
    setFrameAutosaveName(QStringLiteral("KRVDocumentValuesEditPalette"));
    auto* layout = new QVBoxLayout(&area);
    auto* form = new QFormLayout;
    for (const auto& [key, label] : documentValueFields()) {
        // Only a typed change reaches the copy: a value the user leaves alone stays as the
        // document holds it (a number stays a number, numeric text stays text).
        if (key == KRVDraughtingNumberTotalKey) {
            // A count: the field refuses anything but digits with a note under it, and keeps
            // the text it last took when emptied. Passing through it changes nothing.
            auto* field = new KRVUIntegerTextField(&area);
            // The key doubles as the object name by which fieldForKey finds the field again. It
            // searches for QLineEdit, so this type has to be one.
            field->setObjectName(key);
            form->addRow(label, field);
            QObject::connect(field, &KRVUIntegerTextField::valueCommitted, field,
                             [this, key = key, field] {
                                 // A commit without a change must not alter the type: stored text
                                 // "12" shows as "12" and is left as text, while typing 15 stores
                                 // the number 15.
                                 if (field->text() != valueText(m_editItem.value(key)))
                                     setEditValue(key, typedNumberValue(field->text()));
                             });
            continue;
        }
        auto* field = new QLineEdit(&area);
        field->setObjectName(key);
        form->addRow(label, field);
        // textEdited is emitted for typing but not for setText, so filling the fields needs no
        // m_showing test here.
        QObject::connect(
            field, &QLineEdit::textEdited, field, [this, key = key](const QString& text) {
                setEditValue(key, KRVIntegerDocumentValueKeys.contains(key) ? typedNumberValue(text)
                                                                            : QVariant(text));
            });
    }
    layout->addLayout(form);

    auto* dates = new QGridLayout;
    for (int tag = 1; tag <= KRVDocumentDatedValueCount; ++tag) {
        // Tags count from 1 and rows from 0, hence the offset.
        DateRow& row = m_rows[std::size_t(tag - 1)];
        row.picker = new QDateTimeEdit(&area);
        row.picker->setObjectName(QStringLiteral("datePicker_%1").arg(tag));
        row.picker->setCalendarPopup(true);
        row.style = new QComboBox(&area);
        row.style->setObjectName(QStringLiteral("stylePopUp_%1").arg(tag));
        // Each entry shows a sample date in its style, and its index is the style number that gets
        // stored. A style without a string still adds an empty entry, since skipping it would
        // shift the numbers after it.
        for (unsigned long style = 0; style <= KRVDateTranslator::lastStyle; ++style)
            row.style->addItem(
                KRVDateTranslator::dateStringWithStyle(style, 2026, 12, 5).value_or(QString()));
        row.today = new QPushButton(QStringLiteral("Today"), &area);
        row.today->setObjectName(QStringLiteral("todayButton_%1").arg(tag));
        // Push buttons in a dialog are auto-default, so Enter could otherwise press Today instead
        // of the sheet's default button.
        row.today->setAutoDefault(false);
        row.text = new QLabel(&area);
        row.text->setObjectName(QStringLiteral("dateString_%1").arg(tag));
        dates->addWidget(new QLabel(QStringLiteral("Date %1").arg(tag), &area), tag, 0);
        dates->addWidget(row.picker, tag, 1);
        dates->addWidget(row.style, tag, 2);
        dates->addWidget(row.today, tag, 3);
        dates->addWidget(row.text, tag, 4);
        QObject::connect(row.picker, &QDateTimeEdit::dateTimeChanged, row.picker,
                         [this, tag](const QDateTime& date) {
                             if (m_showing)
                                 return;
                             // The date is stored at once and only the text waits, so closing the
                             // sheet within those 60 ms does not lose it. The window is the
                             // timer's context: if it is destroyed, the call is dropped.
                             setDatedValue(tag, KRVDatedValueDateKey, date);
                             // The text follows once the picker has settled on the date.
                             QTimer::singleShot(60, &window(),
                                                [this, tag] { refreshDateStringWithTag(tag); });
                         });
        QObject::connect(row.style, &QComboBox::currentIndexChanged, row.style,
                         [this, tag](int index) {
                             // Index -1 means that no style is chosen, which is not a style to
                             // store.
                             if (m_showing || index < 0)
                                 return;
                             setDatedValue(tag, KRVDatedValueStyleKey, qint64(index));
                             refreshDateStringWithTag(tag);
                         });
        QObject::connect(row.today, &QPushButton::clicked, row.today,
                         [this, tag] { todayButtonAction(tag); });
    }
    layout->addLayout(dates);

    m_memo = new QPlainTextEdit(&area);
    m_memo->setObjectName(KRVDocumentMemoKey);
    // Tab moves on to the next control instead of putting a tab character into the memo.
    m_memo->setTabChangesFocus(true);
    layout->addWidget(new QLabel(QStringLiteral("Memo"), &area));
    layout->addWidget(m_memo, 1);
    QObject::connect(m_memo, &QPlainTextEdit::textChanged, m_memo, [this] {
        // setPlainText emits textChanged too, so without this test showing a document would
        // rewrite its memo copy.
        if (m_showing)
            return;
        // The copy's memo is changed in place, so nothing has to be inserted again. The whole new
        // text takes the attributes of the old first character; an empty memo has no such
        // character and gets default ones. Where there is no memo yet, one is created.
        if (auto memo = KRVDocument::memoOf(m_editItem))
            memo->setString(m_memo->toPlainText(),
                            memo->length() ? memo->attributesAtIndex(0) : pf::TextAttributes{});
        else
            setEditValue(KRVDocumentMemoKey, pf::objectVariant(std::make_shared<pf::TextStorage>(
                                                 m_memo->toPlainText())));
    });
}

void KRVDocumentValueEditPaletteController::setContentObject(std::shared_ptr<KRVDocument> document)
{
    // The widgets must exist before showEditItem below fills them.
    buildControls();
    KRVEditSheetController<KRVDocument>::setContentObject(document);
    // With a null document the copy stays empty, and showing it blanks the text fields and the
    // memo.
    m_editItem.clear();
    if (document) {
        m_editItem = document->documentValuesDic().value_or(QVariantMap());
        // The memo and the dated values are edited in copies of their own: Cancel must leave
        // the document's untouched.
        if (auto memo = KRVDocument::memoOf(m_editItem))
            m_editItem.insert(KRVDocumentMemoKey,
                              pf::objectVariant(std::make_shared<pf::TextStorage>(*memo)));
        for (int tag = 1; tag <= KRVDocumentDatedValueCount; ++tag) {
            const QString key = KRVDocumentDatedValueKey(tag);
            m_editItem.insert(key, m_editItem.value(key).toMap());
        }
    }
    showEditItem();
}

void KRVDocumentValueEditPaletteController::showEditItem()
{
    m_showing = true;
    for (const auto& [key, label] : documentValueFields())
        fieldForKey(key)->setText(valueText(m_editItem.value(key)));
    for (int tag = 1; tag <= KRVDocumentDatedValueCount; ++tag) {
        const QVariantMap dated = m_editItem.value(KRVDocumentDatedValueKey(tag)).toMap();
        DateRow& row = m_rows[std::size_t(tag - 1)];
        const QDateTime date = dated.value(KRVDatedValueDateKey).toDateTime();
        // A missing date shows the current time, but only in the picker: m_showing is set, so the
        // copy still has no date.
        row.picker->setDateTime(date.isValid() ? date : QDateTime::currentDateTime());
        row.style->setCurrentIndex(dated.contains(KRVDatedValueStyleKey)
                                       ? dated.value(KRVDatedValueStyleKey).toInt()
                                       : -1);
    }
    const auto memo = KRVDocument::memoOf(m_editItem);
    m_memo->setPlainText(memo ? memo->string() : QString());
    m_showing = false;
    // Runs after the flag is cleared and reads the copy, not the pickers, so a row without a
    // stored date gets an empty text.
    refreshDateStringAll();
}

QLineEdit* KRVDocumentValueEditPaletteController::fieldForKey(const QString& key) const
{
    // The memo's parent is the content area that holds the fields as well. Before the sheet is
    // built there is no memo and the result is null.
    return m_memo ? m_memo->parentWidget()->findChild<QLineEdit*>(key) : nullptr;
}

void KRVDocumentValueEditPaletteController::setEditValue(const QString& key, const QVariant& value)
{
    // Without a document there is nothing to edit, and the change is dropped.
    if (contentObject())
        m_editItem.insert(key, value);
}

void KRVDocumentValueEditPaletteController::setDatedValue(int tag, const QString& field,
                                                          const QVariant& value)
{
    const QString key = KRVDocumentDatedValueKey(tag);
    // toMap returns a copy, so the changed map has to be stored again. The other entry is carried
    // along: setting the date keeps the style.
    QVariantMap dated = m_editItem.value(key).toMap();
    dated.insert(field, value);
    setEditValue(key, dated);
}

void KRVDocumentValueEditPaletteController::refreshDateStringWithTag(int tag)
{
    // The labels in m_rows exist only once the sheet is built, which m_memo tells.
    if (tag < 1 || tag > KRVDocumentDatedValueCount || !m_memo)
        return;
    const QVariantMap dated = m_editItem.value(KRVDocumentDatedValueKey(tag)).toMap();
    const QDateTime date = dated.value(KRVDatedValueDateKey).toDateTime();
    // A missing style reads as 0, so a date without a chosen style is written in style 0.
    const qint64 style = dated.value(KRVDatedValueStyleKey).toLongLong();
    QString text;
    if (date.isValid() && style >= 0)
        text = KRVDateTranslator::dateStringWithStyle(static_cast<unsigned long>(style), date)
                   .value_or(QString());
    m_rows[std::size_t(tag - 1)].text->setText(text);
}

void KRVDocumentValueEditPaletteController::refreshDateStringAll()
{
    for (int tag = 1; tag <= KRVDocumentDatedValueCount; ++tag)
        refreshDateStringWithTag(tag);
}

void KRVDocumentValueEditPaletteController::todayButtonAction(int tag)
{
    if (tag < 1 || tag > KRVDocumentDatedValueCount)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // Stored directly, not through the picker's signal: a picker already showing this time would
    // emit none, and the date would never reach the copy.
    setDatedValue(tag, KRVDatedValueDateKey, now);
    // With the flag set, the picker's handler neither stores the date a second time nor starts its
    // delayed refresh; the text is updated directly below.
    m_showing = true;
    m_rows[std::size_t(tag - 1)].picker->setDateTime(now);
    m_showing = false;
    refreshDateStringWithTag(tag);
}

void KRVDocumentValueEditPaletteController::applyEditProperties()
{
    const std::shared_ptr<KRVDocument>& document = contentObject();
    if (!document)
        return;
    // Starts from what the document holds now, so values whose keys are not in the edited copy are
    // kept.
    QVariantMap values = document->documentValuesDic().value_or(QVariantMap());
    for (auto it = m_editItem.cbegin(); it != m_editItem.cend(); ++it) {
        // Compared before the insert below, which overwrites the stored value in this map.
        if (documentValuesDiffer(it.value(), values.value(it.key())))
            document->updateChangeCount(pf::UndoManager::Change::Done);
        values.insert(it.key(), it.value());
    }
    // The texts showing the values follow them from the document.
    document->setDocumentValuesDic(values);
}
