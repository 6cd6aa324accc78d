#pragma once

#include <functional>

class KRVAnchorMatrix;
class KRVEditPaletteController;
class QFormLayout;

// The controls the palettes of rectangle-based shapes share: the nine-point anchor, the
// width and height fields (with a swap button when `swap` is given) and the angle field.
KRVAnchorMatrix& KRVAddRectanglePaletteParts(KRVEditPaletteController& palette, QFormLayout& form,
                                             std::function<void()> swap);
// The same without the angle field, for shapes that are never turned.
KRVAnchorMatrix& KRVAddAnchorAndSizeFields(KRVEditPaletteController& palette, QFormLayout& form,
                                           std::function<void()> swap);

// Swaps what the width and height fields show, on the copy; OK applies it.
void KRVExchangeWidthAndHeight(KRVEditPaletteController& palette);
