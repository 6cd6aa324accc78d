#pragma once

#include "platform/KeyValueCoding.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

// A condition over objects' key-value values, as the shape search builds it: comparisons of a
// key's value with a constant, joined as all, any or none of them. An empty condition (no
// comparisons given at all) holds for every object.
//
// Numbers compare as doubles (a single-precision value against the constant rounded the same
// way), texts with QString::compare, case-insensitively on request. "contains", "begins with"
// and "ends with" apply to texts only. A nil value, or a value of another kind than the
// constant, holds for ≠ alone. Nothing here runs a pattern of typed text.
class KRVSearchPredicate {
public:
    enum class Operator {
        Equal,
        NotEqual,
        LessThan,
        LessThanOrEqual,
        GreaterThan,
        GreaterThanOrEqual,
        Contains,
        BeginsWith,
        EndsWith,
    };
    enum class Compound { All, Any, None };

    struct Comparison {
        QString key;
        Operator op = Operator::Equal;
        QVariant constant;
        bool caseInsensitive = false;
    };

    // No condition: every object matches.
    KRVSearchPredicate() = default;
    // All of no comparisons and none of them hold; any of none does not.
    KRVSearchPredicate(Compound compound, std::vector<Comparison> comparisons);

    bool isEmpty() const { return !m_isSet; }
    Compound compound() const { return m_compound; }
    const std::vector<Comparison>& comparisons() const { return m_comparisons; }

    bool evaluate(const pf::KeyValueCoding& object) const;
    // One comparison of a value with a constant.
    static bool compare(const QVariant& value, Operator op, const QVariant& constant,
                        bool caseInsensitive);

    // The objects that match, in their order.
    template <class T>
    std::vector<std::shared_ptr<T>> filtered(const std::vector<std::shared_ptr<T>>& objects) const
    {
        if (isEmpty())
            return objects;
        std::vector<std::shared_ptr<T>> matching;
        for (const std::shared_ptr<T>& object : objects)
            if (object && evaluate(*object))
                matching.push_back(object);
        return matching;
    }

private:
    bool holds(std::size_t index, const pf::KeyValueCoding& object) const;

    bool m_isSet = false;
    Compound m_compound = Compound::All;
    std::vector<Comparison> m_comparisons;
    // Per comparison, the key's accessors in each class's table met so far: the tables of a
    // class chain hold the keys of its bases, and a search walks many shapes of few classes.
    using Resolved =
        std::vector<std::pair<const pf::PropertyTable*, const pf::PropertyTable::Accessors*>>;
    mutable std::vector<Resolved> m_resolved;
};
