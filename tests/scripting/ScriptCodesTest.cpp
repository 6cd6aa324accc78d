/*
 * Checks the conversions between integer settings and the four-character codes that stand for them
 * in scripts, in both directions. The first test fixes sample codes and the answer for an unknown
 * code, the second sends ranges of values to codes and back, and the third covers gaps, hatch
 * symbol names and keyword lookups. The first two keep converters in tables of rows, so one loop
 * serves them all. The tests share no state and can run in any order.
 */
#include "scripting/KRVScriptCodes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Taking an array of exactly five chars admits four characters plus the terminating null, so a
// literal of another length does not compile. This is why "hUE " carries its trailing space.
constexpr KRVFourCharCode code(const char (&text)[5])
{
    return KRVMakeFourCharCode(text);
}

TEST(ScriptCodes, CodesGiveTheirValuesAndUnknownCodesTheTablesDefault)
{
    const KRVFourCharCode unknown = code("zzzz");
    struct Row {
        const char* name;
        std::function<long(KRVFourCharCode)> convert;
        KRVFourCharCode known;
        long value;
        // The fallback differs by converter and may equal a real value: "asRk" and an unknown code
        // both give marker type 1, so the result alone does not show that a code was unknown.
        long fallback;
    };
    const Row rows[] = {
        {"marker type", KRVMarkerTypeFromScriptCode, code("crOs"), 7, 1},
        {"marker type asterisk", KRVMarkerTypeFromScriptCode, code("asRk"), 1, 1},
        {"text placement", KRVStringPlacementFromScriptCode, code("upRt"), 9, 1},
        {"arrow style", KRVArrowStyleFromScriptCode, code("Unaw"), 11, 1},
        {"arrow position", KRVArrowPositionFromScriptCode, code("inSd"), 2, 0},
        {"align edge", KRVAlignEdgeFromScriptCode, code("hZbm"), 5, 0},
        {"stroke colour display", KRVStrokeColorDisplayFromScriptCode, code("wHbl"), 3, 0},
        {"group draw mode", KRVGroupDrawModeFromScriptCode, code("bDmD"), 3, 0},
        {"blend mode", KRVBlendModeFromScriptCode, code("hUE "), 12, 0},
        {"sheet type", KRVSheetTypeFromScriptCode, code("Othr"), 9, 0},
        {"sheet orientation", KRVSheetOrientationFromScriptCode, code("Paor"), 0, 1},
        {"preset value list", KRVValuesInAdvanceTypeFromScriptCode, code("RcSz"), 4, 0},
        {"hatch kind", KRVHatchKindFromScriptCode, code("hTcG"), 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.convert(row.known), row.value);
        EXPECT_EQ(row.convert(unknown), row.fallback);
    }
}

TEST(ScriptCodes, ValuesGiveTheirCodesBothWays)
{
    struct Row {
        const char* name;
        std::function<KRVFourCharCode(long)> toCode;
        std::function<long(KRVFourCharCode)> fromCode;
        // Both ends are included, so 0 to 15 makes sixteen round trips. Sheet type stops at 4
        // because 5 to 8 have no code; 9 is checked in the next test.
        long first, last;
    };
    const Row rows[] = {
        {"marker type", KRVScriptCodeFromMarkerType, KRVMarkerTypeFromScriptCode, 1, 7},
        {"text placement", KRVScriptCodeFromStringPlacement, KRVStringPlacementFromScriptCode, 1,
         9},
        {"arrow style", KRVScriptCodeFromArrowStyle, KRVArrowStyleFromScriptCode, 1, 11},
        {"arrow position", KRVScriptCodeFromArrowPosition, KRVArrowPositionFromScriptCode, 0, 2},
        {"align edge", KRVScriptCodeFromAlignEdge, KRVAlignEdgeFromScriptCode, 0, 5},
        {"stroke colour display", KRVScriptCodeFromStrokeColorDisplay,
         KRVStrokeColorDisplayFromScriptCode, 0, 3},
        {"group draw mode", KRVScriptCodeFromGroupDrawMode, KRVGroupDrawModeFromScriptCode, 0, 3},
        {"blend mode", KRVScriptCodeFromBlendMode, KRVBlendModeFromScriptCode, 0, 15},
        {"sheet type", KRVScriptCodeFromSheetType, KRVSheetTypeFromScriptCode, 0, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Two values sharing one code would fail here, since that code can be read back as only
        // one of them.
        for (long value = row.first; value <= row.last; ++value)
            EXPECT_EQ(row.fromCode(row.toCode(value)), value) << value;
    }
}

TEST(ScriptCodes, SheetsOrientationsHatchesAndKeywords)
{
    EXPECT_EQ(KRVScriptCodeFromSheetType(9), code("Othr"));
    // A sheet type inside the gap gives code 0 instead of borrowing a neighbour's code.
    for (long type = 5; type <= 8; ++type)
        EXPECT_EQ(KRVScriptCodeFromSheetType(type), 0u) << type;
    EXPECT_EQ(KRVScriptCodeFromSheetOrientation(0), code("Paor"));
    EXPECT_EQ(KRVScriptCodeFromSheetOrientation(2), code("Laor"));
    EXPECT_EQ(KRVScriptCodeFromHatchKind(0), code("hTcG"));
    EXPECT_EQ(KRVScriptCodeFromHatchKind(2), code("pTtN"));

    EXPECT_EQ(KRVHatchSymbolNameFromScriptCode(code("sBsE")),
              QStringLiteral("sxf_hatch_style_7_symbol"));
    EXPECT_EQ(KRVScriptCodeFromHatchSymbolName(QStringLiteral("sxf_hatch_style_7_symbol")),
              code("sBsE"));
    EXPECT_EQ(KRVScriptCodeFromHatchSymbolName(QStringLiteral("tralm_hatch_style_1_symbol")),
              code("sBoN"));
    EXPECT_TRUE(KRVHatchSymbolNameFromScriptCode(code("zzzz")).isNull());
    // Symbol names match by case: with "SXF" in capitals the answer is "sBeI", not the "sBsE" of
    // the lower-case name. A missed name still gives a code, while a missed code gives a null
    // string.
    EXPECT_EQ(KRVScriptCodeFromHatchSymbolName(QStringLiteral("SXF_hatch_style_7_symbol")),
              code("sBeI"));

    EXPECT_EQ(KRVRecordKeywordFromKey(QStringLiteral("zText")), code("ZtxT"));
    EXPECT_EQ(KRVRecordKeywordFromKey(QStringLiteral("xValue")), code("XvlE"));
    // Keys match by case too, so "ztext" misses where "zText" is found. A miss and a null key both
    // give -1.
    EXPECT_EQ(KRVRecordKeywordFromKey(QStringLiteral("ztext")), -1);
    EXPECT_EQ(KRVRecordKeywordFromKey(QString()), -1);

    EXPECT_EQ(KRVScriptTableKeywordFamily(code("AVle")), 0);
    EXPECT_EQ(KRVScriptTableKeywordFamily(code("TAry")), 4);
    EXPECT_EQ(KRVScriptTableKeywordFamily(code("CClr")), 3);
    // Here -1 means that the code belongs to no family; 0 is a real family, so callers must not
    // test the result as a truth value.
    EXPECT_EQ(KRVScriptTableKeywordFamily(code("UVle")), -1);
    EXPECT_EQ(KRVScriptTableKeywordFamily(code("aBol")), -1);
    EXPECT_EQ(KRVScriptTableKeywordFamily(code("pJnm")), -1);
}

} // namespace
