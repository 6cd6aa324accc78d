#include "scripting/KRVScriptPrintSettings.h"

#include "app/KRVDocument.h"
#include "platform/PrintInfo.h"
#include "shapes/KRVScriptingObject.h"

KRVScriptPrintSettings::KRVScriptPrintSettings(std::weak_ptr<KRVDocument> document)
    : m_document(std::move(document)), m_uniqueID(KRVScriptingObject::calculateNewUniqueID()),
      m_propertyName(QStringLiteral("print settings"))
{
}

QVariant KRVScriptPrintSettings::entry(const QString& key) const
{
    const std::shared_ptr<KRVDocument> document = m_document.lock();
    return document ? document->scriptingPrintInfo().value(key) : QVariant();
}

void KRVScriptPrintSettings::setEntry(const QString& key, const QVariant& value)
{
    if (const std::shared_ptr<KRVDocument> document = m_document.lock())
        document->setScriptingPrintInfo({{key, value}});
}

const pf::PropertyTable& KRVScriptPrintSettings::staticPropertyTable()
{
    static const pf::PropertyTable table = []() -> pf::PropertyTable {
        using P = pf::PrintInfo;
        pf::PropertyTableOf<KRVScriptPrintSettings> settings(KeyValueCoding::staticPropertyTable());
        settings.readOnly("uniqueID", &KRVScriptPrintSettings::uniqueID)
            .property("propertyName", &KRVScriptPrintSettings::propertyName,
                      &KRVScriptPrintSettings::setPropertyName);
        for (const QString& key :
             {P::PaperSizeKey, P::LeftMarginKey, P::RightMarginKey, P::TopMarginKey,
              P::BottomMarginKey, P::ScalingFactorKey, P::PrinterNameKey, P::CopiesKey,
              P::FirstPageKey, P::LastPageKey, P::JobDispositionKey, P::JobSavingURLKey})
            settings.property(
                key, [key](const KRVScriptPrintSettings& s) { return s.entry(key); },
                [key](KRVScriptPrintSettings& s, const QVariant& value) {
                    s.setEntry(key, value);
                });
        return settings;
    }();
    return table;
}
