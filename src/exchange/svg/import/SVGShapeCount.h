#pragma once

#include <vector>

class SVGParse;

// How many shapes the elements will make at most through their groups and uses, counted
// without making any: each group and use one, plus what its children or the element it names
// make; a use reached again inside itself counts nothing, as it makes nothing. The count
// stops growing once past the limit, so that nested uses are refused before a million copies
// are made. Markers and patterns are not foreseen: the shapes they make are counted as made.
long SVGShapeCountOfElements(const std::vector<SVGParse*>& elements, long limit);
