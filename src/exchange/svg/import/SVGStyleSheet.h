#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>
#include <vector>

class SVGParse;

// One declaration of a style text: its value without "!important", and whether it carried it.
struct SVGDeclaration {
    QString value;
    bool important = false;
};
using SVGDeclarations = QMap<QString, SVGDeclaration>;

// Style texts and style sheets as SVG files write them, read and matched against the element
// tree.
//
// What is understood of CSS: comments, at-rules (skipped with their blocks), rules whose
// selector lists hold type selectors, "*", "#id" and ".class" and their compounds joined by
// descendant (blank) and child (">") combinators. A rule with any other selector (attributes,
// pseudo-classes, sibling combinators) is dropped whole, as CSS drops a rule it cannot read.
class SVGStyleSheet {
public:
    // Ids, classes, types: compared in that order.
    struct Specificity {
        int ids = 0;
        int classes = 0;
        int types = 0;
        friend auto operator<=>(const Specificity&, const Specificity&) = default;
    };
    struct Compound {
        QString type; // empty for any element ("*" or none written)
        QString id;
        QStringList classes;
        bool childOfNext = false; // joined to the compound before it by ">"
    };
    // The compounds from right to left: the first must match the element itself.
    struct Selector {
        std::vector<Compound> compounds;
        Specificity specificity;
    };
    struct Rule {
        Selector selector;
        SVGDeclarations declarations;
    };
    // A declaration found for an element, with what decides between candidates.
    struct Match {
        SVGDeclaration declaration;
        Specificity specificity;
        qsizetype order = -1; // the rule's position in the sheet
    };

    // Declarations "name: value; …". Blanks and line feeds around names and values are
    // dropped, those inside a value stay ("Times New Roman", "5 3"); a later declaration of a
    // name replaces an earlier one unless only the earlier is important. Declarations without
    // a name or a colon are passed over. Semicolons inside quotes or parentheses belong to the
    // value.
    static SVGDeclarations declarationsFromString(QStringView text);

    // Appends the rules of a style sheet text, one rule per selector of a list, in the order
    // they stand.
    void addStyleSheet(QStringView text);
    const std::vector<Rule>& rules() const { return m_rules; }
    bool isEmpty() const { return m_rules.empty(); }

    // Every property the sheet sets for the element: for each, the declaration that wins by
    // importance, then specificity, then the later rule.
    QMap<QString, Match> declarationsForElement(const SVGParse& element) const;

    // A selector text as one selector; nothing when it is not understood.
    static std::optional<Selector> selectorFromString(QStringView text);
    static bool matches(const Selector& selector, const SVGParse& element);

    // Whether a candidate declaration beats the current one for the same property.
    static bool isStronger(const Match& candidate, const Match& current);

private:
    std::vector<Rule> m_rules;
};
