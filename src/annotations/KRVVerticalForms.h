#pragma once

#include <QString>

// Characters of vertical text. Text set vertically turns the line a quarter turn clockwise;
// wide characters are then turned back to stand upright, and the punctuation that differs
// between the two directions is replaced by its vertical presentation form.

// Whether the character is wide or full width (East Asian width W or F): ideographs, kana,
// hangul, full-width forms and the like.
bool KRVIsFullWidthCharacter(char32_t character);
// The vertical presentation form of the character ("、" → U+FE11, "「" → U+FE41, "（" →
// U+FE35, …); the character itself when it has none.
char32_t KRVVerticalFormOfCharacter(char32_t character);
