#include "annotations/KRVDocumentValueLookup.h"

namespace {

KRVDocumentValueLookup& installedLookup()
{
    static KRVDocumentValueLookup lookup;
    return lookup;
}

} // namespace

const KRVDocumentValueLookup& KRVCurrentDocumentValueLookup()
{
    return installedLookup();
}

void KRVInstallDocumentValueLookup(KRVDocumentValueLookup lookup)
{
    installedLookup() = std::move(lookup);
}
