#pragma once

#include "platform/KeyValueCoding.h"

#include <QString>
#include <QVariant>

#include <memory>

class KRVDocument;

// A document's print settings as scripts reach them through its scriptingPrintInfo: reading
// the property answers the settings as a record, and a path through it
// (documents[1]/scriptingPrintInfo/NSCopies) reaches this object, an item as every object
// scripts know: it answers an identifier of its own (uniqueID), a name, and each entry of the
// record, which it reads from and writes to the document's print settings.
class KRVScriptPrintSettings : public pf::KeyValueCoding {
    PF_KEY_VALUE_CODING
public:
    explicit KRVScriptPrintSettings(std::weak_ptr<KRVDocument> document);

    const QString& uniqueID() const { return m_uniqueID; }
    const QString& propertyName() const { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }

private:
    // The entry of the document's record; none when the settings have no such entry.
    QVariant entry(const QString& key) const;
    // Copied into the document's settings as a script's record of one entry is.
    void setEntry(const QString& key, const QVariant& value);

    std::weak_ptr<KRVDocument> m_document;
    QString m_uniqueID;
    QString m_propertyName;
};
