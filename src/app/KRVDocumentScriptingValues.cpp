#include "app/KRVDocument.h"

#include "app/KRVDocumentValueKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/NumberText.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionItem.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptDefinition.h"
#include "view/KRVDrawWindowController.h"

#include <QSizeF>

#include <cmath>

namespace {

enum class ValueKind { Text, Keyword, Integer, Date };

struct DocumentValueProperty {
    const char* property;
    QString key;
    ValueKind kind;
};

const std::vector<DocumentValueProperty>& documentValueProperties()
{
    static const std::vector<DocumentValueProperty> properties = [] {
        std::vector<DocumentValueProperty> list{
            {"scriptingOrganization", KRVFileOrganizationKey, ValueKind::Text},
            {"scriptingAuthor", KRVFileAuthorKey, ValueKind::Text},
            {"scriptingProjectName", KRVContractNameKey, ValueKind::Text},
            {"scriptingContractTitle", KRVContractPurposeKey, ValueKind::Text},
            {"scriptingDrawingName", KRVDraughtingTitleKey, ValueKind::Text},
            {"scriptingContractType", KRVContractTypeKey, ValueKind::Text},
            {"scriptingContractReciever", KRVReceiverOrganizationKey, ValueKind::Text},
            {"scriptingContractOrder", KRVOrdererOrganizationKey, ValueKind::Text},
            {"scriptingDrawingType", KRVDrawingTypeKey, ValueKind::Text},
            {"scriptingDrawingNumber", KRVDraughtingNumberKey, ValueKind::Integer},
            {"scriptingDrawingTotalNumber", KRVDraughtingNumberTotalKey, ValueKind::Integer},
            {"scriptingDrawingScale", KRVDrawingScaleKey, ValueKind::Integer},
            {"scriptingDrawingYear", KRVDateYearKey, ValueKind::Integer},
            {"scriptingDrawingMonth", KRVDateMonthKey, ValueKind::Integer},
            {"scriptingDrawingDay", KRVDateDayKey, ValueKind::Integer},
        };
        static const char* const keywords[] = {"scriptingKeyword1", "scriptingKeyword2",
                                               "scriptingKeyword3", "scriptingKeyword4",
                                               "scriptingKeyword5"};
        static const char* const dates[] = {"scriptingDate1", "scriptingDate2", "scriptingDate3",
                                            "scriptingDate4", "scriptingDate5"};
        for (int i = 0; i < KRVDocumentKeywordCount; ++i)
            list.push_back({keywords[i], KRVDocumentKeywordKey(i + 1), ValueKind::Keyword});
        for (int i = 0; i < KRVDocumentDatedValueCount; ++i)
            list.push_back({dates[i], KRVDocumentDatedValueKey(i + 1), ValueKind::Date});
        return list;
    }();
    return properties;
}

const DocumentValueProperty* documentValueProperty(const QString& key)
{
    for (const DocumentValueProperty& property : documentValueProperties())
        if (property.key == key)
            return &property;
    return nullptr;
}

void refuseValue(const QString& what, const QVariant& value)
{
    if (KRVScriptCommand* command = KRVScriptCommand::currentCommand())
        command->setScriptError(KRVScriptCommand::errorCoercionFailed,
                                QStringLiteral("Can't make %1 into %2.")
                                    .arg(value.toString().isEmpty()
                                             ? QString::fromLatin1(value.typeName())
                                             : value.toString(),
                                         what));
}

std::optional<KRVFourCharCode> enumeratedCode(const QVariant& value, const QString& what)
{
    const std::optional<KRVFourCharCode> code = KRVEnumeratedCodeFromValue(value);
    if (!code)
        refuseValue(what, value);
    return code;
}

// A number a script sent: a number, or a text that is one whole; none otherwise.
std::optional<double> scriptNumber(const QVariant& value)
{
    bool ok = KRVIsNumberValue(value);
    double number = ok ? value.toDouble() : 0;
    if (value.typeId() == QMetaType::QString)
        number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A stored number, held as a number or as numeric text.
qint64 storedInteger(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return pf::integerValue(value.toString());
    return KRVIsNumberValue(value) ? value.toLongLong() : 0;
}

QVariant enumerated(KRVFourCharCode code)
{
    return QVariant::fromValue(KRVScriptEnumerated{code});
}

} // namespace

std::shared_ptr<KRVFormItem> KRVDocument::scriptingForm() const
{
    return m_generalManager ? m_generalManager->formItem() : nullptr;
}

void KRVDocument::refreshCurrentGraphicView() const
{
    if (m_drawWindowController)
        m_drawWindowController->refreshCurrentGraphicView();
}

QVariant KRVDocument::scriptingShowStrokeColor() const
{
    const unsigned long mode = m_drawWindowController
                                   ? m_drawWindowController->currentStrokeColorIndex()
                                   : KRVDrawWindowController::OwnStrokeColor;
    return enumerated(KRVScriptCodeFromStrokeColorDisplay(long(mode)));
}

void KRVDocument::setScriptingShowStrokeColor(const QVariant& code)
{
    const auto value = enumeratedCode(code, QStringLiteral("a stroke colour display"));
    // The window redraws only for a mode it did not have.
    if (value && m_drawWindowController)
        m_drawWindowController->setCurrentStrokeColorIndex(
            (unsigned long)KRVStrokeColorDisplayFromScriptCode(*value));
}

bool KRVDocument::scriptingAntiAliasing() const
{
    return m_drawWindowController && m_drawWindowController->shouldAntialias();
}

void KRVDocument::setScriptingAntiAliasing(bool on)
{
    if (m_drawWindowController)
        m_drawWindowController->setShouldAntialias(on);
}

bool KRVDocument::scriptingShowTrueStrokeWidth() const
{
    return m_drawWindowController && m_drawWindowController->isActualLineWidth();
}

void KRVDocument::setScriptingShowTrueStrokeWidth(bool on)
{
    if (m_drawWindowController)
        m_drawWindowController->setIsActualLineWidth(on);
}

QVariant KRVDocument::scriptingSheetType() const
{
    const auto form = scriptingForm();
    return enumerated(KRVScriptCodeFromSheetType(form ? form->sheetType() : 0));
}

void KRVDocument::setScriptingSheetType(const QVariant& code)
{
    const auto form = scriptingForm();
    const auto value = enumeratedCode(code, QStringLiteral("a sheet type"));
    if (!form || !value)
        return;
    form->setSheetType(KRVSheetTypeFromScriptCode(*value));
    refreshCurrentGraphicView();
}

QVariant KRVDocument::scriptingSheetOrientation() const
{
    const auto form = scriptingForm();
    return enumerated(KRVScriptCodeFromSheetOrientation(form ? form->orient() : 0));
}

void KRVDocument::setScriptingSheetOrientation(const QVariant& code)
{
    const auto form = scriptingForm();
    const auto value = enumeratedCode(code, QStringLiteral("a sheet orientation"));
    if (!form || !value)
        return;
    form->setOrient(KRVSheetOrientationFromScriptCode(*value));
    refreshCurrentGraphicView();
}

long KRVDocument::scriptingHorizontalNumber() const
{
    const auto form = scriptingForm();
    return form ? form->numOfWidth() : 0;
}

void KRVDocument::setScriptingHorizontalNumber(long count)
{
    if (const auto form = scriptingForm()) {
        form->setNumOfWidth(count);
        refreshCurrentGraphicView();
    }
}

long KRVDocument::scriptingVerticalNumber() const
{
    const auto form = scriptingForm();
    return form ? form->numOfHeight() : 0;
}

void KRVDocument::setScriptingVerticalNumber(long count)
{
    if (const auto form = scriptingForm()) {
        form->setNumOfHeight(count);
        refreshCurrentGraphicView();
    }
}

long KRVDocument::scriptingPrintOrder() const
{
    const auto form = scriptingForm();
    return form ? form->printOrder() : 0;
}

void KRVDocument::setScriptingPrintOrder(long order)
{
    if (const auto form = scriptingForm()) {
        form->setPrintOrder(order);
        refreshCurrentGraphicView();
    }
}

double KRVDocument::scriptingSheetWidth() const
{
    const auto form = scriptingForm();
    return form ? double(form->paperWidth()) : 0;
}

void KRVDocument::setScriptingSheetWidth(double width)
{
    if (const auto form = scriptingForm()) {
        form->setPaperWidth(float(width));
        refreshCurrentGraphicView();
    }
}

double KRVDocument::scriptingSheetHeight() const
{
    const auto form = scriptingForm();
    return form ? double(form->paperHeight()) : 0;
}

void KRVDocument::setScriptingSheetHeight(double height)
{
    if (const auto form = scriptingForm()) {
        form->setPaperHeight(float(height));
        refreshCurrentGraphicView();
    }
}

QVariantMap KRVDocument::scriptingPrintInfo() const
{
    // Only what a record can carry: entries the definition has codes for, the paper size as
    // its width and height.
    QVariantMap record;
    const QVariantMap& settings = m_printInfo.dictionary();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        if (!KRVScriptDefinition::shared().codeForKey(it.key()))
            continue;
        if (it.key() == pf::PrintInfo::PaperSizeKey)
            record.insert(it.key(),
                          QVariantList{pf::formatGeneral(m_printInfo.paperSize().width()),
                                       pf::formatGeneral(m_printInfo.paperSize().height())});
        else if (KRVIsNumberValue(it.value()) || it.value().typeId() == QMetaType::QString ||
                 it.value().typeId() == QMetaType::Bool)
            record.insert(it.key(), it.value());
    }
    return record;
}

void KRVDocument::setScriptingPrintInfo(const QVariantMap& record)
{
    copyScriptPrintSettings(record);
}

std::optional<QVariantMap> KRVDocument::checkedScriptPrintSettings(const QVariantMap& settings)
{
    QVariantMap checked;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        if (it.key() == pf::PrintInfo::PaperSizeKey) {
            const QVariantList size = it.value().toList();
            const auto width = size.size() == 2 ? scriptNumber(size[0]) : std::nullopt;
            const auto height = size.size() == 2 ? scriptNumber(size[1]) : std::nullopt;
            if (!width || !height || *width <= 0 || *height <= 0) {
                refuseValue(QStringLiteral("a paper size"), it.value());
                return std::nullopt;
            }
            checked.insert(it.key(), QSizeF(*width, *height));
        } else if (KRVIsNumberValue(it.value()) || it.value().typeId() == QMetaType::QString ||
                   it.value().typeId() == QMetaType::Bool) {
            checked.insert(it.key(), it.value());
        } else {
            refuseValue(QStringLiteral("a print setting"), it.value());
            return std::nullopt;
        }
    }
    return checked;
}

void KRVDocument::copyScriptPrintSettings(const QVariantMap& settings)
{
    // Checked whole before anything is copied.
    const std::optional<QVariantMap> checked = checkedScriptPrintSettings(settings);
    if (!checked)
        return;
    for (auto it = checked->cbegin(); it != checked->cend(); ++it) {
        m_printInfo.dictionary().insert(it.key(), it.value());
        // A print job's entries leave the paper as it was; a paper, a margin or a scale is
        // the user's setting.
        if (!pf::PrintInfo::isJobKey(it.key()))
            m_printInfoFollowsPaperForm = false;
    }
    // Not undoable, but a change: closing asks to save it.
    if (!checked->isEmpty())
        updateChangeCount(pf::UndoManager::Change::Done);
    postPrintInfoDidChange();
}

QVariant KRVDocument::scriptingDocumentValue(const QString& key) const
{
    const DocumentValueProperty* property = documentValueProperty(key);
    if (!property)
        return QVariant();
    const QVariant stored = m_documentValuesDic ? m_documentValuesDic->value(key) : QVariant();
    switch (property->kind) {
    case ValueKind::Text:
        return stored.isValid() ? QVariant(stored.toString()) : QVariant();
    case ValueKind::Keyword:
        return stored.isValid() ? stored.toString() : QString(QLatin1String(""));
    case ValueKind::Integer:
        return QVariant(qlonglong(storedInteger(stored)));
    case ValueKind::Date: {
        const QVariant date = stored.toMap().value(KRVDatedValueDateKey);
        return date.typeId() == QMetaType::QDateTime ? date : QVariant();
    }
    }
    return QVariant();
}

void KRVDocument::setScriptingDocumentValue(const QString& key, const QVariant& value)
{
    const DocumentValueProperty* property = documentValueProperty(key);
    if (!property)
        return;
    QVariant stored;
    switch (property->kind) {
    case ValueKind::Text:
    case ValueKind::Keyword:
        if (value.isValid() && value.typeId() != QMetaType::QString && !KRVIsNumberValue(value))
            return refuseValue(QStringLiteral("a text"), value);
        // A missing value clears the text.
        if (value.isValid())
            stored = value.toString();
        break;
    case ValueKind::Integer: {
        const std::optional<double> number = scriptNumber(value);
        if (!number || std::abs(*number) > 9e15)
            return refuseValue(QStringLiteral("an integer"), value);
        stored = QVariant(qlonglong(*number));
        break;
    }
    case ValueKind::Date: {
        if (value.typeId() != QMetaType::QDateTime)
            return refuseValue(QStringLiteral("a date"), value);
        // A script changes the date, never the style it is shown in.
        QVariantMap dated{{KRVDatedValueDateKey, value}};
        const QVariant style =
            m_documentValuesDic
                ? m_documentValuesDic->value(key).toMap().value(KRVDatedValueStyleKey)
                : QVariant();
        if (style.isValid())
            dated.insert(KRVDatedValueStyleKey, style);
        stored = dated;
        break;
    }
    }
    if (!m_documentValuesDic)
        m_documentValuesDic.emplace();
    if (stored.isValid())
        m_documentValuesDic->insert(key, stored);
    else
        m_documentValuesDic->remove(key);
    documentValuesDidChange();
    // Not undoable, but a change: closing asks to save it.
    updateChangeCount(pf::UndoManager::Change::Done);
}

const pf::PropertyTable& KRVDocument::staticPropertyTable()
{
    static const pf::PropertyTable table = [] {
        using D = KRVDocument;
        pf::PropertyTableOf<D> built(KRVScriptingDocument::staticPropertyTable());
        built.readOnly(QStringLiteral("sections"), &D::sections)
            .readOnly(QStringLiteral("layers"), &D::layers)
            .readOnly(QStringLiteral("lineWidths"), &D::lineWidths)
            .readOnly(QStringLiteral("dashes"), &D::dashes)
            .readOnly(QStringLiteral("hatches"), &D::hatches)
            .readOnly(QStringLiteral("propertyName"), &D::scriptingName)
            .readOnly(QStringLiteral("scriptingNameWithoutExtension"),
                      &D::scriptingNameWithoutExtension)
            .property(QStringLiteral("scriptingCurrentSection"), &D::scriptingCurrentSection,
                      &D::setScriptingCurrentSection)
            .property(QStringLiteral("scriptingCurrentLayer"), &D::scriptingCurrentLayer,
                      &D::setScriptingCurrentLayer)
            .property(QStringLiteral("scriptingCurrentHatch"), &D::scriptingCurrentHatch,
                      &D::setScriptingCurrentHatch)
            .property(QStringLiteral("scriptingCurrentLineWidth"), &D::scriptingCurrentLineWidth,
                      &D::setScriptingCurrentLineWidth)
            .property(QStringLiteral("scriptingCurrentDash"), &D::scriptingCurrentDash,
                      &D::setScriptingCurrentDash)
            .property(QStringLiteral("scriptingCurrentStrokeColor"),
                      &D::scriptingCurrentStrokeColor, &D::setScriptingCurrentStrokeColor)
            .property(QStringLiteral("scriptingCurrentFillColor"), &D::scriptingCurrentFillColor,
                      &D::setScriptingCurrentFillColor)
            .property(QStringLiteral("scriptingShowStrokeColor"), &D::scriptingShowStrokeColor,
                      &D::setScriptingShowStrokeColor)
            .property(QStringLiteral("scriptingAntiAliasing"), &D::scriptingAntiAliasing,
                      &D::setScriptingAntiAliasing)
            .property(QStringLiteral("scriptingShowTrueStrokeWidth"),
                      &D::scriptingShowTrueStrokeWidth, &D::setScriptingShowTrueStrokeWidth)
            .property(QStringLiteral("scriptingSheetType"), &D::scriptingSheetType,
                      &D::setScriptingSheetType)
            .property(QStringLiteral("scriptingSheetOrientation"), &D::scriptingSheetOrientation,
                      &D::setScriptingSheetOrientation)
            .property(QStringLiteral("scriptingHorizontalNumber"), &D::scriptingHorizontalNumber,
                      &D::setScriptingHorizontalNumber)
            .property(QStringLiteral("scriptingVerticalNumber"), &D::scriptingVerticalNumber,
                      &D::setScriptingVerticalNumber)
            .property(QStringLiteral("scriptingPrintOrder"), &D::scriptingPrintOrder,
                      &D::setScriptingPrintOrder)
            .property(QStringLiteral("scriptingSheetWidth"), &D::scriptingSheetWidth,
                      &D::setScriptingSheetWidth)
            .property(QStringLiteral("scriptingSheetHeight"), &D::scriptingSheetHeight,
                      &D::setScriptingSheetHeight)
            .property(QStringLiteral("scriptingPrintInfo"), &D::scriptingPrintInfo,
                      &D::setScriptingPrintInfo);
        for (const DocumentValueProperty& property : documentValueProperties()) {
            const QString key = property.key;
            built.property(
                QString::fromLatin1(property.property),
                [key](const D& document) { return document.scriptingDocumentValue(key); },
                [key](D& document, const QVariant& value) {
                    document.setScriptingDocumentValue(key, value);
                });
        }
        return built;
    }();
    return table;
}
