#pragma once

#include "platform/KeyValueCoding.h"
#include "shapes/KRVScriptReference.h"

#include <QString>

// What scripts know a document by: an identifier unique in the run and a name. Documents are
// listed by the application under "documents" and addressed there by identifier.
class KRVScriptingDocument : public pf::KeyValueCoding {
    PF_KEY_VALUE_CODING
public:
    // A new identifier from the counter shared with every scripting object, and the name of a
    // new document, "Untitled": the document controller names each new document it opens
    // apart from the others (see pf::untitledDocumentName).
    KRVScriptingDocument();
    ~KRVScriptingDocument() override;
    KRVScriptingDocument(const KRVScriptingDocument&) = delete;
    KRVScriptingDocument& operator=(const KRVScriptingDocument&) = delete;

    const QString& uniqueID() const { return m_uniqueID; }
    void setUniqueID(const QString& uniqueID) { m_uniqueID = uniqueID; }
    // The name until the document has a file, which its window's title shows.
    const QString& propertyName() const { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }

    // The key under which the application lists its documents.
    static QString containerProperty() { return QStringLiteral("documents"); }
    // The document by identifier among the application's documents; the container is the
    // application, the top of every chain.
    KRVScriptReference objectSpecifier() const;

private:
    QString m_uniqueID;
    QString m_propertyName;
};
