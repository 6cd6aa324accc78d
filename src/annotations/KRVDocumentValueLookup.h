#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class KRVDocument;

// What a letter asks its document about a "$$" line: the two answers of the document's values
// that placeholders show. The application installs the document's own answers at start.
struct KRVDocumentValueLookup {
    // The text the document shows for the placeholder (documentValueForKey); none for a
    // placeholder outside its table or a missing value.
    std::function<std::optional<QString>(const KRVDocument&, const QString& placeholder)>
        valueForKey;
    // The "date" of the dated value under the key ("document_date_3"); none without one.
    std::function<std::optional<QDateTime>(const KRVDocument&, const QString& key)> dateOfValue;
};

// The lookup letters use; both answers are none until one is installed.
const KRVDocumentValueLookup& KRVCurrentDocumentValueLookup();
// Replaces the lookup; a missing function answers none.
void KRVInstallDocumentValueLookup(KRVDocumentValueLookup lookup);
