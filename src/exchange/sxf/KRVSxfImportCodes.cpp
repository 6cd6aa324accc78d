/*
 * Looks up the colour, dash or line width for an SXF code through the matching manager of the
 * document, and decodes the fixed-size text fields of records. A missing manager gives an empty
 * result, so callers have to allow for none.
 */
#include "exchange/sxf/KRVSxfImportCodes.h"

#include "platform/CP932.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthManager.h"

#include <cstring>

std::optional<pf::Color> KRVSxfColorFromCode(const KRVGeneralManager& general, int code)
{
    const std::shared_ptr<KRVColorManager> colors = general.colorManager();
    return colors ? colors->colorFromSxfCode(code) : std::nullopt;
}

std::shared_ptr<KRVDashItem> KRVSxfDashFromCode(const KRVGeneralManager& general, int code)
{
    const std::shared_ptr<KRVDashManager> dashes = general.dashManager();
    return dashes ? dashes->dashItemFromSxfCode(code) : nullptr;
}

std::shared_ptr<KRVLineWidthItem> KRVSxfLineWidthFromCode(const KRVGeneralManager& general,
                                                          int code)
{
    const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager();
    return widths ? widths->lineWidthItemFromSxfCode(code) : nullptr;
}

QString KRVSxfTextOfField(const char* field, std::size_t size)
{
    // The search looks at no more than size bytes, where strlen would run on past a full field. A
    // field of 4 bytes holding A, B, NUL, x gives length 2, and the leftover x is not decoded.
    const void* end = std::memchr(field, '\0', size);
    const std::size_t length = end ? static_cast<const char*>(end) - field : size;
    return pf::fromCP932(QByteArrayView(field, static_cast<qsizetype>(length)));
}
