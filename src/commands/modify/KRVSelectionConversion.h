#pragma once

#include <functional>
#include <memory>
#include <vector>

class KRVCommand;
class KRVDrawingView;
class KRVShape;

// What the tools share that turn selected shapes of one kind into plain ones.

// Asks the conversion for each selected shape, in selection order, to append what replaces
// it and answer true, or answer false to leave the shape alone; then takes the converted
// shapes out of their sections and files their replacements on top of their layers, one undo
// step. The selection is not changed (unless the tool files its shapes selected). Beeps while
// nothing is selected; a selection with nothing to convert changes nothing, and beeps when
// the tool asks for it.
using KRVShapeConversion = std::function<bool(const std::shared_ptr<KRVShape>& shape,
                                              std::vector<std::shared_ptr<KRVShape>>& made)>;
enum class KRVNothingToConvert { PassOver, Beep };
void KRVReplaceSelectedShapesByConversion(
    KRVCommand& tool, KRVDrawingView* view, const KRVShapeConversion& convert,
    KRVNothingToConvert nothing = KRVNothingToConvert::PassOver);
