#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class SVGParse;
class SVGParse_graphic;

// Services of the text import: the place attributes of texts and spans, and SVG's rule for
// the white space of their characters.

// The first length of the element's own attribute list ("10 20" gives 10), in points; nothing
// when the attribute is absent or holds no length.
std::optional<double> svgFirstLength(const SVGParse_graphic& element, const QString& name);

// Whether "xml:space" is "preserve" on the element or, when it does not say, on the nearest
// enclosing element that does.
bool svgPreservesSpace(const SVGParse& element);

// A stretch of a text's characters, in reading order, and the white-space rule it is under.
struct SVGTextPiece {
    QString text;
    bool preserve = false;
};

// The pieces of one text element with SVG's white-space rule applied over them as one text.
// By default line feeds (and carriage returns) go, tabs become blanks, a run of blanks becomes
// one (across piece boundaries too), and the blanks at the text's start and end go. A piece
// under "preserve" has its line feeds, carriage returns and tabs made blanks and keeps every
// blank. One text a piece, in order.
QStringList svgTextsWithSpaceRule(const std::vector<SVGTextPiece>& pieces);
