#pragma once

// Single-precision steps that stored values and callers rely on. A float widened back to
// double must keep its float value: GCC 12.2's SLP vectoriser at -O2 folds a pair of
// double → float → double conversions into nothing, so
//     struct S { double w, h; };  S f(S s) { float a = s.w, b = s.h; return {a, b}; }
// returns s unchanged. The empty asm makes the float opaque, so the rounding survives.

inline double KRVWidenedFloat(float value) noexcept
{
#if defined(__GNUC__)
    asm("" : "+r"(value));
#endif
    return value;
}

// value rounded to the nearest float, as a double.
inline double KRVRoundedToFloat(double value) noexcept
{
    return KRVWidenedFloat(static_cast<float>(value));
}
