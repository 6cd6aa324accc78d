/*
 * Gives a document its scripting identity, an identifier and a name set at construction, and lists
 * both by key in the property table for reading and writing.
 */
#include "app/KRVScriptingDocument.h"

#include "platform/UntitledDocumentName.h"
#include "shapes/KRVScriptingObject.h"

KRVScriptingDocument::KRVScriptingDocument()
    : m_uniqueID(KRVScriptingObject::calculateNewUniqueID()),
      m_propertyName(pf::untitledDocumentName({}))
{
}

KRVScriptingDocument::~KRVScriptingDocument() = default;

KRVScriptReference KRVScriptingDocument::objectSpecifier() const
{
    KRVScriptReference specifier;
    specifier.key = containerProperty();
    specifier.uniqueID = m_uniqueID;
    return specifier;
}

const pf::PropertyTable& KRVScriptingDocument::staticPropertyTable()
{
    // Built once, on the first call, and then shared; it starts from the base class's table and
    // adds the two properties to it.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVScriptingDocument>(KeyValueCoding::staticPropertyTable())
            .property("uniqueID", &KRVScriptingDocument::uniqueID,
                      &KRVScriptingDocument::setUniqueID)
            .property("propertyName", &KRVScriptingDocument::propertyName,
                      &KRVScriptingDocument::setPropertyName);
    return table;
}
