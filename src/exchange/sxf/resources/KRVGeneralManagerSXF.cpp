#include "resources/KRVGeneralManager.h"

#include "exchange/sxf/export/SXFExportLosses.h"

KRVGeneralManager::KRVGeneralManager() : m_sxfExportLosses(std::make_unique<SXFExportLosses>()) {}

KRVGeneralManager::~KRVGeneralManager() = default;

void KRVGeneralManager::resetSxfExportLosses()
{
    *m_sxfExportLosses = SXFExportLosses{};
}
