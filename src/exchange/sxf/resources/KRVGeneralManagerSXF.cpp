/*
 * Resets the record of export losses and supplies a font manager, registering a new one when none
 * is set yet.
 */
#include "resources/KRVGeneralManager.h"

#include "exchange/sxf/export/SXFExportLosses.h"
#include "resources/KRVFontManager.h"

KRVGeneralManager::KRVGeneralManager() : m_sxfExportLosses(std::make_unique<SXFExportLosses>()) {}

KRVGeneralManager::~KRVGeneralManager() = default;

void KRVGeneralManager::resetSxfExportLosses()
{
    *m_sxfExportLosses = SXFExportLosses{};
}

std::shared_ptr<KRVFontManager> KRVGeneralManager::sxfFontManager()
{
    if (std::shared_ptr<KRVFontManager> fonts = fontManager())
        return fonts;
    auto fonts = std::make_shared<KRVFontManager>();
    // This object must already be owned by a shared_ptr, or shared_from_this throws.
    fonts->setGeneral(shared_from_this());
    setManager(fonts);
    return fonts;
}
