/*
 * Decides whether an object meets a set of key comparisons. evaluate() joins the results and stops
 * at the first comparison that settles them. holds() reads one key through the property table of
 * the object's class and hands the value to compare(), which sorts both sides into kinds before it
 * chooses a numeric or a text comparison. Accessors once found are remembered in the mutable
 * m_resolved, so even a const evaluation writes to the predicate, and one predicate must not be
 * evaluated on two threads at once.
 */
#include "shapes/KRVSearchPredicate.h"

#include "geometry/KRVNumberValue.h"

#include <QMetaType>

#include <optional>

namespace {

enum class SearchValueKind { Nil, Number, SingleNumber, Text, Other };

SearchValueKind valueKindOf(const QVariant& value)
{
    if (!value.isValid())
        return SearchValueKind::Nil;
    // Float is tested first so that it is reported as SingleNumber even where KRVIsNumberValue()
    // accepts it too; compare() rounds the other side for that kind alone.
    if (value.typeId() == QMetaType::Float)
        return SearchValueKind::SingleNumber;
    if (KRVIsNumberValue(value))
        return SearchValueKind::Number;
    if (value.typeId() == QMetaType::QString)
        return SearchValueKind::Text;
    return SearchValueKind::Other;
}

bool isNumberKind(SearchValueKind kind)
{
    return kind == SearchValueKind::Number || kind == SearchValueKind::SingleNumber;
}

// The order of the two values for the ordering operators: <0, 0 or >0.
bool holdsForOrder(KRVSearchPredicate::Operator op, int order)
{
    using Op = KRVSearchPredicate::Operator;
    switch (op) {
    case Op::Equal:
        return order == 0;
    case Op::NotEqual:
        return order != 0;
    case Op::LessThan:
        return order < 0;
    case Op::LessThanOrEqual:
        return order <= 0;
    case Op::GreaterThan:
        return order > 0;
    case Op::GreaterThanOrEqual:
        return order >= 0;
    // The three text operators are no orderings; compare() settles them before it would call here.
    default:
        return false;
    }
}

} // namespace

// m_resolved takes its size from the member and not from the moved-from parameter, which works
// because m_comparisons is declared before it. holds() uses one index for both.
KRVSearchPredicate::KRVSearchPredicate(Compound compound, std::vector<Comparison> comparisons)
    : m_isSet(true), m_compound(compound), m_comparisons(std::move(comparisons)),
      m_resolved(m_comparisons.size())
{
}

bool KRVSearchPredicate::compare(const QVariant& value, Operator op, const QVariant& constant,
                                 bool caseInsensitive)
{
    const SearchValueKind valueKind = valueKindOf(value);
    const SearchValueKind constantKind = valueKindOf(constant);
    if (isNumberKind(valueKind) && isNumberKind(constantKind)) {
        // A comparison with numbers is an order; the text operators never hold for them.
        if (op == Operator::Contains || op == Operator::BeginsWith || op == Operator::EndsWith)
            return false;
        // For example, a float 0.1 widens to about 0.1000000015 and would differ from a typed
        // double 0.1; narrowing the constant to float first gives both sides the same double.
        double a = value.toDouble();
        double b = constant.toDouble();
        // A single-precision value equals the typed constant it was rounded from.
        if (valueKind == SearchValueKind::SingleNumber)
            b = double(float(b));
        else if (constantKind == SearchValueKind::SingleNumber)
            a = double(float(a));
        // Without this test a < b and a > b would both be false for NaN, and the order below would
        // come out as 0, equal.
        if (a != a || b != b) // NaN is ordered with nothing
            return op == Operator::NotEqual;
        return holdsForOrder(op, a < b ? -1 : (a > b ? 1 : 0));
    }
    if (valueKind == SearchValueKind::Text && constantKind == SearchValueKind::Text) {
        const QString text = value.toString();
        const QString wanted = constant.toString();
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        switch (op) {
        case Operator::Contains:
            return text.contains(wanted, cs);
        case Operator::BeginsWith:
            return text.startsWith(wanted, cs);
        case Operator::EndsWith:
            return text.endsWith(wanted, cs);
        default:
            return holdsForOrder(op, QString::compare(text, wanted, cs));
        }
    }
    // Nil, or values of different kinds: unequal and nothing else.
    return op == Operator::NotEqual;
}

bool KRVSearchPredicate::holds(std::size_t index, const pf::KeyValueCoding& object) const
{
    const Comparison& comparison = m_comparisons[index];
    const pf::PropertyTable& table = object.propertyTable();
    Resolved& resolved = m_resolved[index];
    const pf::PropertyTable::Accessors* accessors = nullptr;
    bool found = false;
    // Tables are told apart by address, so a table has to stay where it is for as long as the
    // predicate is used.
    for (const auto& [known, knownAccessors] : resolved)
        if (known == &table) {
            accessors = knownAccessors;
            found = true;
            break;
        }
    if (!found) {
        accessors = table.find(comparison.key);
        // A miss is stored too, as a null pointer, which is why found is tracked apart from
        // accessors.
        resolved.emplace_back(&table, accessors);
    }
    // An undefined key reads as nil.
    const QVariant value = accessors ? accessors->get(object) : QVariant();
    return compare(value, comparison.op, comparison.constant, comparison.caseInsensitive);
}

bool KRVSearchPredicate::evaluate(const pf::KeyValueCoding& object) const
{
    if (!m_isSet)
        return true;
    switch (m_compound) {
    case Compound::All:
        for (std::size_t i = 0; i < m_comparisons.size(); ++i)
            if (!holds(i, object))
                return false;
        return true;
    case Compound::Any:
        for (std::size_t i = 0; i < m_comparisons.size(); ++i)
            if (holds(i, object))
                return true;
        return false;
    case Compound::None:
        for (std::size_t i = 0; i < m_comparisons.size(); ++i)
            if (holds(i, object))
                return false;
        return true;
    }
    return true;
}
