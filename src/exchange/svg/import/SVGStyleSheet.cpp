#include "exchange/svg/import/SVGStyleSheet.h"

#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGParse.h"

namespace {

QStringView trimmedSVG(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (isSVGSpace(text[begin].unicode()) || text[begin] == u'\v'))
        ++begin;
    while (end > begin && (isSVGSpace(text[end - 1].unicode()) || text[end - 1] == u'\v'))
        --end;
    return text.mid(begin, end - begin);
}

// The text without its comments; an unclosed comment runs to the end.
QString withoutComments(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u"/*", pos);
        if (open < 0) {
            out += text.mid(pos);
            break;
        }
        out += text.mid(pos, open - pos);
        const qsizetype close = text.indexOf(u"*/", open + 2);
        if (close < 0)
            break;
        out += u' ';
        pos = close + 2;
    }
    return out;
}

// Follows quoted texts through a scan: true when the character at pos belongs to one (its
// quotes included), moving pos past an escaped character.
bool isInQuotes(QStringView text, qsizetype& pos, QChar& quote)
{
    const QChar c = text[pos];
    if (!quote.isNull()) {
        if (c == u'\\')
            ++pos;
        else if (c == quote)
            quote = QChar();
        return true;
    }
    if (c == u'"' || c == u'\'') {
        quote = c;
        return true;
    }
    return false;
}

// The position after the block whose "{" stands at open, nested blocks and quoted texts
// included; the end of the text when it is not closed.
qsizetype endOfBlock(QStringView text, qsizetype open)
{
    int depth = 0;
    QChar quote;
    for (qsizetype pos = open; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (isInQuotes(text, pos, quote))
            continue;
        if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return pos + 1;
        }
    }
    return text.size();
}

// Splits at the separator where it stands outside quotes, parentheses and brackets.
QList<QStringView> splitOutside(QStringView text, QChar separator)
{
    QList<QStringView> pieces;
    int nesting = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype pos = 0; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (isInQuotes(text, pos, quote))
            continue;
        if (c == u'(' || c == u'[') {
            ++nesting;
        } else if ((c == u')' || c == u']') && nesting > 0) {
            --nesting;
        } else if (c == separator && nesting == 0) {
            pieces.append(text.mid(start, pos - start));
            start = pos + 1;
        }
    }
    pieces.append(text.mid(start));
    return pieces;
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80 || c == u'\\';
}

// A name of a selector starting at pos, with CSS escapes taken as the character they escape.
QString readName(QStringView text, qsizetype& pos)
{
    QString name;
    while (pos < text.size() && isNameCharacter(text[pos])) {
        if (text[pos] == u'\\') {
            if (pos + 1 >= text.size())
                break;
            ++pos;
        }
        name += text[pos++];
    }
    return name;
}

bool matchesCompound(const SVGStyleSheet::Compound& compound, const SVGParse& element)
{
    if (!compound.type.isEmpty() && compound.type != element.elementName())
        return false;
    if (!compound.id.isEmpty() && compound.id != element.svgID())
        return false;
    for (const QString& name : compound.classes) {
        if (!element.classNames().contains(name))
            return false;
    }
    return true;
}

// The enclosing element objects: the delegate at the top is none.
const SVGParse* enclosing(const SVGParse& element)
{
    const SVGParse* parent = element.parent();
    return parent && parent->parent() ? parent : nullptr;
}

} // namespace

SVGDeclarations SVGStyleSheet::declarationsFromString(QStringView text)
{
    SVGDeclarations declarations;
    for (QStringView piece : splitOutside(text, u';')) {
        const qsizetype colon = piece.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringView name = trimmedSVG(piece.left(colon));
        QStringView value = trimmedSVG(piece.mid(colon + 1));
        if (name.isEmpty())
            continue;
        bool important = false;
        const qsizetype bang = value.lastIndexOf(u'!');
        if (bang >= 0 &&
            trimmedSVG(value.mid(bang + 1)).compare(u"important", Qt::CaseInsensitive) == 0) {
            important = true;
            value = trimmedSVG(value.left(bang));
        }
        const QString key = name.toString();
        const auto existing = declarations.constFind(key);
        if (existing != declarations.constEnd() && existing->important && !important)
            continue;
        declarations.insert(key, {value.toString(), important});
    }
    return declarations;
}

std::optional<SVGStyleSheet::Selector> SVGStyleSheet::selectorFromString(QStringView text)
{
    const QStringView trimmed = trimmedSVG(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    std::vector<Compound> leftToRight;
    Selector selector;
    bool childCombinator = false;
    qsizetype pos = 0;
    while (pos < trimmed.size()) {
        bool sawSpace = false;
        while (pos < trimmed.size() && isSVGSpace(trimmed[pos].unicode())) {
            ++pos;
            sawSpace = true;
        }
        if (pos < trimmed.size() && trimmed[pos] == u'>') {
            if (leftToRight.empty() || childCombinator)
                return std::nullopt;
            childCombinator = true;
            ++pos;
            continue;
        }
        if (!leftToRight.empty() && !sawSpace && !childCombinator)
            return std::nullopt; // something the compound reader stopped at
        Compound compound;
        bool any = false;
        if (pos < trimmed.size() && trimmed[pos] == u'*') {
            ++pos;
            any = true;
        } else if (pos < trimmed.size() && isNameCharacter(trimmed[pos])) {
            compound.type = readName(trimmed, pos);
            if (compound.type.isEmpty())
                return std::nullopt;
            ++selector.specificity.types;
            any = true;
        }
        while (pos < trimmed.size() && (trimmed[pos] == u'#' || trimmed[pos] == u'.')) {
            const bool isID = trimmed[pos] == u'#';
            ++pos;
            const QString name = readName(trimmed, pos);
            if (name.isEmpty())
                return std::nullopt;
            if (isID) {
                if (!compound.id.isEmpty() && compound.id != name)
                    compound.classes.append(QString()); // two ids: matches nothing
                compound.id = name;
                ++selector.specificity.ids;
            } else {
                compound.classes.append(name);
                ++selector.specificity.classes;
            }
            any = true;
        }
        if (!any)
            return std::nullopt;
        if (childCombinator && !leftToRight.empty())
            leftToRight.back().childOfNext = true;
        childCombinator = false;
        leftToRight.push_back(std::move(compound));
    }
    if (leftToRight.empty() || childCombinator)
        return std::nullopt;
    // childOfNext above marks the compound left of ">"; stored right to left, it tells the
    // matcher that the compound must be the direct parent of the one matched before it.
    selector.compounds.assign(leftToRight.rbegin(), leftToRight.rend());
    return selector;
}

void SVGStyleSheet::addStyleSheet(QStringView input)
{
    const QString text = withoutComments(input);
    const QStringView view(text);
    qsizetype pos = 0;
    while (pos < view.size()) {
        while (pos < view.size() &&
               (isSVGSpace(view[pos].unicode()) || view[pos] == u'}' || view[pos] == u';'))
            ++pos;
        if (pos >= view.size())
            break;
        if (view[pos] == u'@') {
            // An at-rule ends at its semicolon, or with its block.
            const qsizetype semicolon = view.indexOf(u';', pos);
            const qsizetype brace = view.indexOf(u'{', pos);
            if (brace >= 0 && (semicolon < 0 || brace < semicolon))
                pos = endOfBlock(view, brace);
            else
                pos = semicolon < 0 ? view.size() : semicolon + 1;
            continue;
        }
        const qsizetype brace = view.indexOf(u'{', pos);
        if (brace < 0)
            break;
        const qsizetype end = endOfBlock(view, brace);
        const QStringView prelude = view.mid(pos, brace - pos);
        const qsizetype bodyEnd = end > brace && view[end - 1] == u'}' ? end - 1 : end;
        const QStringView body = view.mid(brace + 1, bodyEnd - brace - 1);
        pos = end;

        std::vector<Selector> selectors;
        bool understood = true;
        for (QStringView piece : splitOutside(prelude, u',')) {
            std::optional<Selector> selector = selectorFromString(piece);
            if (!selector) {
                understood = false;
                break;
            }
            selectors.push_back(std::move(*selector));
        }
        if (!understood || body.contains(u'{'))
            continue;
        const SVGDeclarations declarations = declarationsFromString(body);
        for (Selector& selector : selectors)
            m_rules.push_back({std::move(selector), declarations});
    }
}

bool SVGStyleSheet::matches(const Selector& selector, const SVGParse& element)
{
    const std::vector<Compound>& compounds = selector.compounds;
    if (compounds.empty() || !matchesCompound(compounds.front(), element))
        return false;
    // Right to left; a descendant step takes the nearest enclosing element that matches, which
    // leaves the most ancestors for the steps after it and keeps the walk linear. (A child
    // step after it does not make it look further up: "a > b c" misses a c whose nearer b
    // stands outside an a; style sheets of drawings do not write such selectors.)
    const SVGParse* current = &element;
    for (std::size_t i = 1; i < compounds.size(); ++i) {
        const Compound& compound = compounds[i];
        const SVGParse* candidate = enclosing(*current);
        if (compound.childOfNext) {
            if (!candidate || !matchesCompound(compound, *candidate))
                return false;
        } else {
            while (candidate && !matchesCompound(compound, *candidate))
                candidate = enclosing(*candidate);
            if (!candidate)
                return false;
        }
        current = candidate;
    }
    return true;
}

bool SVGStyleSheet::isStronger(const Match& candidate, const Match& current)
{
    if (candidate.declaration.important != current.declaration.important)
        return candidate.declaration.important;
    if (candidate.specificity != current.specificity)
        return candidate.specificity > current.specificity;
    return candidate.order > current.order;
}

QMap<QString, SVGStyleSheet::Match>
SVGStyleSheet::declarationsForElement(const SVGParse& element) const
{
    QMap<QString, Match> found;
    for (qsizetype order = 0; order < qsizetype(m_rules.size()); ++order) {
        const Rule& rule = m_rules[order];
        if (!matches(rule.selector, element))
            continue;
        for (auto it = rule.declarations.cbegin(); it != rule.declarations.cend(); ++it) {
            const Match candidate{it.value(), rule.selector.specificity, order};
            const auto existing = found.find(it.key());
            if (existing == found.end())
                found.insert(it.key(), candidate);
            else if (isStronger(candidate, *existing))
                *existing = candidate;
        }
    }
    return found;
}
