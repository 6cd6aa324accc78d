#include "annotations/KRVVerticalForms.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The blocks of East Asian width W and F, in ascending order. Narrow and ambiguous characters
// inside them (there are few) are taken as wide: a vertical line sets them upright as well.
constexpr std::array<std::pair<char32_t, char32_t>, 22> fullWidthRanges{{
    {0x1100, 0x115F},   // hangul leading jamo
    {0x231A, 0x231B},   // watch, hourglass
    {0x2329, 0x232A},   // angle brackets
    {0x2E80, 0x303E},   // CJK radicals, ideographic description, CJK symbols and punctuation
    {0x3041, 0x33FF},   // kana, bopomofo, hangul compatibility jamo, kanbun, CJK compatibility
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xA960, 0xA97F},   // hangul jamo extended A
    {0xAC00, 0xD7A3},   // hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE10, 0xFE19},   // vertical forms
    {0xFE30, 0xFE6F},   // CJK compatibility forms, small form variants
    {0xFF00, 0xFF60},   // full-width forms
    {0xFFE0, 0xFFE6},   // full-width signs
    {0x16FE0, 0x16FE4}, // ideographic symbols
    {0x17000, 0x18AFF}, // Tangut
    {0x1B000, 0x1B2FF}, // kana supplement and extensions, Nushu
    {0x1F300, 0x1F64F}, // pictographs, emoticons
    {0x1F900, 0x1F9FF}, // supplemental pictographs
    {0x20000, 0x2FFFD}, // CJK extensions B to F, compatibility supplement
    {0x30000, 0x3FFFD}, // CJK extension G and after
}};

// Sorted by the horizontal character.
constexpr std::array<std::pair<char32_t, char32_t>, 32> verticalFormTable{{
    {0x2013, 0xFE32},                   // en dash
    {0x2014, 0xFE31},                   // em dash
    {0x2025, 0xFE30},                   // two dot leader
    {0x2026, 0xFE19},                   // horizontal ellipsis
    {0x3001, 0xFE11},                   // ideographic comma
    {0x3002, 0xFE12},                   // ideographic full stop
    {0x3008, 0xFE3F},                   // angle brackets
    {0x3009, 0xFE40}, {0x300A, 0xFE3D}, // double angle brackets
    {0x300B, 0xFE3E}, {0x300C, 0xFE41}, // corner brackets
    {0x300D, 0xFE42}, {0x300E, 0xFE43}, // white corner brackets
    {0x300F, 0xFE44}, {0x3010, 0xFE3B}, // black lenticular brackets
    {0x3011, 0xFE3C}, {0x3014, 0xFE39}, // tortoise shell brackets
    {0x3015, 0xFE3A}, {0x3016, 0xFE17}, // white lenticular brackets
    {0x3017, 0xFE18}, {0xFF01, 0xFE15}, // full-width exclamation mark
    {0xFF08, 0xFE35},                   // full-width parentheses
    {0xFF09, 0xFE36}, {0xFF0C, 0xFE10}, // full-width comma
    {0xFF1A, 0xFE13},                   // full-width colon
    {0xFF1B, 0xFE14},                   // full-width semicolon
    {0xFF1F, 0xFE16},                   // full-width question mark
    {0xFF3B, 0xFE47},                   // full-width square brackets
    {0xFF3D, 0xFE48}, {0xFF3F, 0xFE33}, // full-width low line
    {0xFF5B, 0xFE37},                   // full-width curly brackets
    {0xFF5D, 0xFE38},
}};

} // namespace

bool KRVIsFullWidthCharacter(char32_t character)
{
    const auto range = std::upper_bound(
        fullWidthRanges.begin(), fullWidthRanges.end(), character,
        [](char32_t c, const std::pair<char32_t, char32_t>& r) { return c < r.first; });
    return range != fullWidthRanges.begin() && character <= std::prev(range)->second;
}

char32_t KRVVerticalFormOfCharacter(char32_t character)
{
    const auto form = std::lower_bound(
        verticalFormTable.begin(), verticalFormTable.end(), character,
        [](const std::pair<char32_t, char32_t>& f, char32_t c) { return f.first < c; });
    return form != verticalFormTable.end() && form->first == character ? form->second : character;
}
