#include "annotations/KRVShapeWithString.h"

#include "exchange/svg/import/SVGFontFamily.h"
#include "exchange/svg/import/SVGParse_graphic.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"

void KRVShapeWithString::setAttributesFromSVGGraphic(SVGParse_graphic& element,
                                                     KRVGeneralManager& general)
{
    setAttributesToLetterFromSVGGraphic(element, general);
    const SVGUnArchiveManager& manager = element.manager();
    const QString anchor = element.attributeFromName(QStringLiteral("text-anchor"), general);
    if (!anchor.isNull()) {
        const QString a = anchor.trimmed();
        setStringPlacement(a == QLatin1StringView("start")    ? 1
                           : a == QLatin1StringView("middle") ? 2
                                                              : 3);
    }
    for (const char* name : {"font", "font-family", "font-name"}) {
        const QString font = element.attributeFromName(QString::fromLatin1(name), general);
        if (font.isNull())
            continue;
        // A family list names fonts to try in turn; the other two name one font.
        setFontName(qstrcmp(name, "font-family") == 0 ? svgFontFamily(font) : font);
    }
    const QString size = element.attributeFromName(QStringLiteral("font-size"), general);
    if (!size.isNull())
        setFontSize(manager.svgValue(size) * 2.83464566929132);
    double kerning = 0;
    for (const char* name : {"letter-spacing", "kerning"}) {
        const QString spacing = element.attributeFromName(QString::fromLatin1(name), general);
        if (!spacing.isNull())
            kerning = manager.svgValue(spacing);
    }
    // "textLength" and "lengthAdjust" are read by nobody: fitting a text to a length leaves
    // the spacing as it is.
    setKerning(static_cast<float>(kerning));
    setExpansion(0.0f);
}
