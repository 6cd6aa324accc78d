#pragma once

#include <vector>

class KRVGeneralManager;
class SVGParse;

// How many shapes the elements will make at most through their groups, uses and markers,
// counted without making any: each element one, a group or use plus what its children or the
// element it names make, a marked outline plus its markers' content once for every vertex
// each stands on. An element reached again inside itself counts nothing, as it makes nothing
// there. The count stops growing once past the limit, so that a file of nested uses is refused
// before a million copies are made. Patterns are not foreseen: their tiles are counted as made.
long SVGShapeCountOfElements(const std::vector<SVGParse*>& elements, long limit,
                             KRVGeneralManager& general);
