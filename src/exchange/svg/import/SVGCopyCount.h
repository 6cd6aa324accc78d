#pragma once

#include <vector>

class KRVGeneralManager;
class SVGParse;

// How many shapes the elements (written out in the file, each where it stands) will make as
// copies, counted without making any: all that a use makes of the element it draws, a marked
// outline's markers' content once for every vertex each stands on, and the content of the
// clip path and mask an element names, once for each element that names them. An element
// makes itself and what its children, the element it draws, its markers, clip path and mask
// make; one reached again inside itself makes nothing there. The count stops growing once
// past the limit, so that a file of nested uses is refused before its copies are made.
// Patterns make their content once, where they are drawn, and are not foreseen.
long SVGCopyCountOfElements(const std::vector<SVGParse*>& elements, long limit,
                            KRVGeneralManager& general);
