#include "scripting/KRVScriptCodes.h"

#include "platform/StringTable.h"
#include "scripting/KRVScriptCommand.h"

#include <QLocale>

#include <array>
#include <span>
#include <utility>

namespace {

using CodeRow = std::pair<KRVFourCharCode, long>;

long valueOf(std::span<const CodeRow> table, KRVFourCharCode key, long fallback)
{
    for (const auto& [rowCode, value] : table)
        if (rowCode == key)
            return value;
    return fallback;
}

KRVFourCharCode codeOf(std::span<const CodeRow> table, long value)
{
    for (const auto& [rowCode, rowValue] : table)
        if (rowValue == value)
            return rowCode;
    return 0;
}

constexpr std::array markerTypes{
    CodeRow{KRVMakeFourCharCode("asRk"), 1}, CodeRow{KRVMakeFourCharCode("ciCe"), 2},
    CodeRow{KRVMakeFourCharCode("doT "), 3}, CodeRow{KRVMakeFourCharCode("plUs"), 4},
    CodeRow{KRVMakeFourCharCode("sqUr"), 5}, CodeRow{KRVMakeFourCharCode("trGl"), 6},
    CodeRow{KRVMakeFourCharCode("crOs"), 7},
};

constexpr std::array stringPlacements{
    CodeRow{KRVMakeFourCharCode("unLf"), 1}, CodeRow{KRVMakeFourCharCode("unCt"), 2},
    CodeRow{KRVMakeFourCharCode("unRt"), 3}, CodeRow{KRVMakeFourCharCode("mdLf"), 4},
    CodeRow{KRVMakeFourCharCode("mdCt"), 5}, CodeRow{KRVMakeFourCharCode("mdRt"), 6},
    CodeRow{KRVMakeFourCharCode("upLf"), 7}, CodeRow{KRVMakeFourCharCode("upCt"), 8},
    CodeRow{KRVMakeFourCharCode("upRt"), 9},
};

constexpr std::array arrowStyles{
    CodeRow{KRVMakeFourCharCode("Blaw"), 1},  CodeRow{KRVMakeFourCharCode("Blbx"), 2},
    CodeRow{KRVMakeFourCharCode("Bldt"), 3},  CodeRow{KRVMakeFourCharCode("Diog"), 4},
    CodeRow{KRVMakeFourCharCode("Fibx"), 5},  CodeRow{KRVMakeFourCharCode("Fiaw"), 6},
    CodeRow{KRVMakeFourCharCode("Fidt"), 7},  CodeRow{KRVMakeFourCharCode("Insb"), 8},
    CodeRow{KRVMakeFourCharCode("Opaw"), 9},  CodeRow{KRVMakeFourCharCode("Slsh"), 10},
    CodeRow{KRVMakeFourCharCode("Unaw"), 11},
};

constexpr std::array arrowPositions{
    CodeRow{KRVMakeFourCharCode("noNe"), 0},
    CodeRow{KRVMakeFourCharCode("otSd"), 1},
    CodeRow{KRVMakeFourCharCode("inSd"), 2},
};

constexpr std::array alignEdges{
    CodeRow{KRVMakeFourCharCode("vTlf"), 0}, CodeRow{KRVMakeFourCharCode("hZtp"), 1},
    CodeRow{KRVMakeFourCharCode("vTcr"), 2}, CodeRow{KRVMakeFourCharCode("hZmd"), 3},
    CodeRow{KRVMakeFourCharCode("vTrt"), 4}, CodeRow{KRVMakeFourCharCode("hZbm"), 5},
};

constexpr std::array strokeColorDisplays{
    CodeRow{KRVMakeFourCharCode("bYlr"), 0},
    CodeRow{KRVMakeFourCharCode("bYsw"), 1},
    CodeRow{KRVMakeFourCharCode("bYsc"), 2},
    CodeRow{KRVMakeFourCharCode("wHbl"), 3},
};

constexpr std::array groupDrawModes{
    CodeRow{KRVMakeFourCharCode("nLmD"), 0},
    CodeRow{KRVMakeFourCharCode("cPmD"), 1},
    CodeRow{KRVMakeFourCharCode("mkmD"), 2},
    CodeRow{KRVMakeFourCharCode("bDmD"), 3},
};

constexpr std::array blendModes{
    CodeRow{KRVMakeFourCharCode("nRmL"), 0},  CodeRow{KRVMakeFourCharCode("mLtY"), 1},
    CodeRow{KRVMakeFourCharCode("sCrN"), 2},  CodeRow{KRVMakeFourCharCode("oRlY"), 3},
    CodeRow{KRVMakeFourCharCode("dRkN"), 4},  CodeRow{KRVMakeFourCharCode("lGtN"), 5},
    CodeRow{KRVMakeFourCharCode("cRdG"), 6},  CodeRow{KRVMakeFourCharCode("cRbN"), 7},
    CodeRow{KRVMakeFourCharCode("sTlT"), 8},  CodeRow{KRVMakeFourCharCode("hDlT"), 9},
    CodeRow{KRVMakeFourCharCode("dFrE"), 10}, CodeRow{KRVMakeFourCharCode("eXsN"), 11},
    CodeRow{KRVMakeFourCharCode("hUE "), 12}, CodeRow{KRVMakeFourCharCode("sTtN"), 13},
    CodeRow{KRVMakeFourCharCode("cLoR"), 14}, CodeRow{KRVMakeFourCharCode("lMsY"), 15},
};

constexpr std::array sheetTypes{
    CodeRow{KRVMakeFourCharCode("Azro"), 0}, CodeRow{KRVMakeFourCharCode("Aone"), 1},
    CodeRow{KRVMakeFourCharCode("Atwo"), 2}, CodeRow{KRVMakeFourCharCode("Athr"), 3},
    CodeRow{KRVMakeFourCharCode("Afor"), 4}, CodeRow{KRVMakeFourCharCode("Othr"), 9},
};

constexpr std::array valuesInAdvanceTypes{
    CodeRow{KRVMakeFourCharCode("LaSt"), 1},
    CodeRow{KRVMakeFourCharCode("BaSt"), 2},
    CodeRow{KRVMakeFourCharCode("MvVl"), 3},
    CodeRow{KRVMakeFourCharCode("RcSz"), 4},
};

struct SymbolRow {
    KRVFourCharCode code;
    const char* name;
};

constexpr std::array hatchSymbols{
    SymbolRow{KRVMakeFourCharCode("sBoN"), "tralm_hatch_style_1_symbol"},
    SymbolRow{KRVMakeFourCharCode("sBtO"), "tralm_hatch_style_2_symbol"},
    SymbolRow{KRVMakeFourCharCode("sBtH"), "tralm_hatch_style_3_symbol"},
    SymbolRow{KRVMakeFourCharCode("sBfO"), "tralm_hatch_style_4_symbol"},
    SymbolRow{KRVMakeFourCharCode("sBfI"), "tralm_hatch_style_5_symbol"},
    SymbolRow{KRVMakeFourCharCode("sBsI"), "tralm_hatch_style_6_symbol"},
    SymbolRow{KRVMakeFourCharCode("sBsE"), "sxf_hatch_style_7_symbol"},
    SymbolRow{KRVMakeFourCharCode("sBeI"), "sxf_hatch_style_8_symbol"},
};

struct KeywordRow {
    const char* key;
    KRVFourCharCode keyword;
};

constexpr std::array recordKeywords{
    KeywordRow{"xValue", KRVMakeFourCharCode("XvlE")},
    KeywordRow{"yValue", KRVMakeFourCharCode("YvlE")},
    KeywordRow{"zValue", KRVMakeFourCharCode("ZvlE")},
    KeywordRow{"xReal", KRVMakeFourCharCode("XraL")},
    KeywordRow{"yReal", KRVMakeFourCharCode("YraL")},
    KeywordRow{"zReal", KRVMakeFourCharCode("ZraL")},
    KeywordRow{"xType", KRVMakeFourCharCode("XtpE")},
    KeywordRow{"yType", KRVMakeFourCharCode("YtpE")},
    KeywordRow{"zType", KRVMakeFourCharCode("ZtpE")},
    KeywordRow{"xInteger", KRVMakeFourCharCode("XitR")},
    KeywordRow{"yInteger", KRVMakeFourCharCode("YitR")},
    KeywordRow{"zInteger", KRVMakeFourCharCode("ZitR")},
    KeywordRow{"xList", KRVMakeFourCharCode("XlsT")},
    KeywordRow{"yList", KRVMakeFourCharCode("YlsT")},
    KeywordRow{"zList", KRVMakeFourCharCode("ZlsT")},
    KeywordRow{"xArray", KRVMakeFourCharCode("XarY")},
    KeywordRow{"yArray", KRVMakeFourCharCode("YarY")},
    KeywordRow{"zArray", KRVMakeFourCharCode("ZarY")},
    KeywordRow{"xName", KRVMakeFourCharCode("XnmE")},
    KeywordRow{"yName", KRVMakeFourCharCode("YnmE")},
    KeywordRow{"zName", KRVMakeFourCharCode("ZnmE")},
    KeywordRow{"xText", KRVMakeFourCharCode("XtxT")},
    KeywordRow{"yText", KRVMakeFourCharCode("YtxT")},
    KeywordRow{"zText", KRVMakeFourCharCode("ZtxT")},
};

} // namespace

long KRVMarkerTypeFromScriptCode(KRVFourCharCode c)
{
    return valueOf(markerTypes, c, 1);
}
KRVFourCharCode KRVScriptCodeFromMarkerType(long type)
{
    return codeOf(markerTypes, type);
}

long KRVStringPlacementFromScriptCode(KRVFourCharCode c)
{
    return valueOf(stringPlacements, c, 1);
}
KRVFourCharCode KRVScriptCodeFromStringPlacement(long placement)
{
    return codeOf(stringPlacements, placement);
}

long KRVArrowStyleFromScriptCode(KRVFourCharCode c)
{
    return valueOf(arrowStyles, c, 1);
}
KRVFourCharCode KRVScriptCodeFromArrowStyle(long style)
{
    return codeOf(arrowStyles, style);
}

long KRVArrowPositionFromScriptCode(KRVFourCharCode c)
{
    return valueOf(arrowPositions, c, 0);
}
KRVFourCharCode KRVScriptCodeFromArrowPosition(long position)
{
    return codeOf(arrowPositions, position);
}

long KRVAlignEdgeFromScriptCode(KRVFourCharCode c)
{
    return valueOf(alignEdges, c, 0);
}
KRVFourCharCode KRVScriptCodeFromAlignEdge(long edge)
{
    return codeOf(alignEdges, edge);
}

long KRVStrokeColorDisplayFromScriptCode(KRVFourCharCode c)
{
    return valueOf(strokeColorDisplays, c, 0);
}
KRVFourCharCode KRVScriptCodeFromStrokeColorDisplay(long mode)
{
    return codeOf(strokeColorDisplays, mode);
}

long KRVGroupDrawModeFromScriptCode(KRVFourCharCode c)
{
    return valueOf(groupDrawModes, c, 0);
}
KRVFourCharCode KRVScriptCodeFromGroupDrawMode(long mode)
{
    return codeOf(groupDrawModes, mode);
}

long KRVBlendModeFromScriptCode(KRVFourCharCode c)
{
    return valueOf(blendModes, c, 0);
}
KRVFourCharCode KRVScriptCodeFromBlendMode(long mode)
{
    return codeOf(blendModes, mode);
}

long KRVSheetTypeFromScriptCode(KRVFourCharCode c)
{
    return valueOf(sheetTypes, c, 0);
}
KRVFourCharCode KRVScriptCodeFromSheetType(long type)
{
    return codeOf(sheetTypes, type);
}

long KRVSheetOrientationFromScriptCode(KRVFourCharCode c)
{
    return c == KRVMakeFourCharCode("Paor") ? 0 : 1;
}
KRVFourCharCode KRVScriptCodeFromSheetOrientation(long orientation)
{
    return orientation == 0 ? KRVMakeFourCharCode("Paor") : KRVMakeFourCharCode("Laor");
}

long KRVValuesInAdvanceTypeFromScriptCode(KRVFourCharCode c)
{
    return valueOf(valuesInAdvanceTypes, c, 0);
}

long KRVHatchKindFromScriptCode(KRVFourCharCode c)
{
    return c == KRVMakeFourCharCode("hTcG") ? 0 : 1;
}
KRVFourCharCode KRVScriptCodeFromHatchKind(long kind)
{
    return kind == 0 ? KRVMakeFourCharCode("hTcG") : KRVMakeFourCharCode("pTtN");
}

QString KRVHatchSymbolNameFromScriptCode(KRVFourCharCode c)
{
    for (const SymbolRow& row : hatchSymbols)
        if (row.code == c)
            return QString::fromLatin1(row.name);
    return QString();
}

KRVFourCharCode KRVScriptCodeFromHatchSymbolName(const QString& name)
{
    for (const SymbolRow& row : hatchSymbols)
        if (name == QLatin1StringView(row.name))
            return row.code;
    return KRVMakeFourCharCode("sBeI");
}

qint64 KRVRecordKeywordFromKey(const QString& key)
{
    for (const KeywordRow& row : recordKeywords)
        if (key == QLatin1StringView(row.key))
            return row.keyword;
    return -1;
}

int KRVScriptTableKeywordFamily(KRVFourCharCode keyword)
{
    const char first = char(keyword >> 24);
    if (first < 'A' || first > 'T')
        return -1;
    constexpr std::array endings{"Vle", "Bol", "Lst", "Clr", "Ary"};
    const KRVFourCharCode ending = keyword & 0xFFFFFF;
    for (int family = 0; family < int(endings.size()); ++family) {
        const char* e = endings[family];
        const KRVFourCharCode wanted = (KRVFourCharCode(quint8(e[0])) << 16) |
                                       (KRVFourCharCode(quint8(e[1])) << 8) |
                                       KRVFourCharCode(quint8(e[2]));
        if (ending == wanted)
            return family;
    }
    return -1;
}

namespace {

// The error on the running script command: the number, the message of the key, and after it
// what the script can put right.
void setScriptErrorWithReason(qint32 number, const QString& messageKey, const QString& reason)
{
    KRVScriptCommand* command = KRVScriptCommand::currentCommand();
    if (!command)
        return;
    command->setScriptError(
        number,
        pf::StringTable::localizedString(messageKey, QStringLiteral("LocalizableAlertMessage")) +
            (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
}

} // namespace

void KRVSetScriptError(qint32 number, const QString& messageKey)
{
    setScriptErrorWithReason(number, messageKey, QString());
}

void KRVSetScriptOutOfRange(const QString& messageKey, const QString& property,
                            const QString& accepted, double given)
{
    KRVSetScriptOutOfRange(messageKey, property, accepted,
                           QString::number(given, 'g', QLocale::FloatingPointShortest));
}

void KRVSetScriptOutOfRange(const QString& messageKey, const QString& property,
                            const QString& accepted, const QString& given)
{
    constexpr qint32 outOfRange = -10007;
    setScriptErrorWithReason(outOfRange, messageKey,
                             QStringLiteral("%1 takes %2, not %3.").arg(property, accepted, given));
}

void KRVSetScriptPropertiesInsufficient(const QString& reason)
{
    constexpr qint32 propertiesInsufficient = -10008;
    setScriptErrorWithReason(propertiesInsufficient,
                             QStringLiteral("your properties is insufficiency"), reason);
}
