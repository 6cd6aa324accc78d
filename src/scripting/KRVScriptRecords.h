#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QVariantMap>

#include <optional>

// Script records as dictionaries keyed the way the model and the text system key their
// values: document values (texts under the document-value keys, dates under
// "document_date_1" to "document_date_5"), text attributes, and the entries of the script
// table panel. Each item adds at most one entry; null items and keywords no table knows are
// skipped.
void KRVScriptingRecordToDictionary(const KRVScriptDescriptor& record, QVariantMap& dictionary);

// The keyword of a document-value key ("document_date_1" → 'dAt1'); none for a key that
// scripts do not see (the memo, the versions, the date style, the translator's name).
std::optional<KRVFourCharCode> KRVDocumentValueKeywordFromKey(const QString& key);

// A table entry {"key": keyword, "value": the item by its family} stored under the text of
// the item's 1-based position in the record. Families: 0 value (text), 1 boolean, 2 list,
// 3 colour, 4 array (text); any other adds nothing.
void KRVTableForScriptWithType(int type, KRVFourCharCode keyword, const KRVScriptDescriptor& item,
                               qsizetype index, QVariantMap& dictionary);
