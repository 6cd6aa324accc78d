/*
 * Reads length attributes of SVG text elements and settles which of their blanks survive. The
 * white-space rule is found by climbing the parents. It is applied to all pieces in one pass,
 * because a blank's fate depends on the last character kept, which may lie in an earlier piece; a
 * second pass from the end trims the trailing blanks.
 */
#include "exchange/svg/import/SVGTextRuns.h"

#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGParse_graphic.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"

std::optional<double> svgFirstLength(const SVGParse_graphic& element, const QString& name)
{
    const auto value = element.attributeDic().constFind(name);
    if (value == element.attributeDic().constEnd())
        return std::nullopt;
    const QStringList pieces = stringsWithGeneral(*value);
    if (pieces.isEmpty())
        return std::nullopt;
    return element.manager().svgValue(pieces.front());
}

bool svgPreservesSpace(const SVGParse& element)
{
    for (const SVGParse* e = &element; e; e = e->parent()) {
        const auto space = e->info().attributes.constFind(QStringLiteral("xml:space"));
        // The nearest attribute decides whatever its value, so "default" inside a "preserve" ends
        // it.
        if (space != e->info().attributes.constEnd())
            return space->trimmed() == QLatin1StringView("preserve");
    }
    return false;
}

QStringList svgTextsWithSpaceRule(const std::vector<SVGTextPiece>& pieces)
{
    QStringList texts;
    texts.reserve(qsizetype(pieces.size()));
    // The start of the text counts as a blank, so that blanks there go.
    bool afterBlank = true;
    for (const SVGTextPiece& piece : pieces) {
        QString text;
        text.reserve(piece.text.size());
        for (const QChar c : piece.text) {
            if (piece.preserve) {
                const bool blank = c == u'\n' || c == u'\r' || c == u'\t';
                text += blank ? QChar(u' ') : c;
                // Kept up to date here too: "a " under "preserve" followed by " b" by default
                // gives "a " and "b".
                afterBlank = blank || c == u' ';
                continue;
            }
            // Skipped without touching afterBlank, so blanks on both sides of a line feed still
            // merge into one.
            if (c == u'\n' || c == u'\r')
                continue;
            const bool blank = c == u' ' || c == u'\t';
            if (blank && afterBlank)
                continue;
            text += blank ? QChar(u' ') : c;
            afterBlank = blank;
        }
        // Emptied pieces are appended too, since the trimming below pairs texts and pieces by
        // index.
        texts.append(text);
    }
    // The blanks at the end go, back through pieces that are blank to their end.
    for (qsizetype i = texts.size() - 1; i >= 0 && !pieces[std::size_t(i)].preserve; --i) {
        QString& text = texts[i];
        while (text.endsWith(u' '))
            text.chop(1);
        if (!text.isEmpty())
            break;
    }
    return texts;
}
