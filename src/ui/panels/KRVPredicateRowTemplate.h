#pragma once

#include "shapes/KRVSearchPredicate.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class KRVDocument;
class QMenu;
class QObject;
class QWidget;

// What a condition row of the shape search offers for one group of search keys: the keys
// (with their titles), the operators, and the kind of value control that gives the constant.
// The resource controls list the document's own values (colours, line width and dash codes,
// hatch and layer names, fonts, shape kinds, arrow styles); text and number keys take typed
// values.
class KRVPredicateRowTemplate {
public:
    using Operator = KRVSearchPredicate::Operator;
    enum class Value {
        StrokeColor,
        FillColor,
        ArrowStyle,
        Dash,
        LineWidth,
        Hatch,
        Layer,
        FontName,
        ShapeKind,
        Text,
        Number,
    };

    KRVPredicateRowTemplate(Value value, QStringList keys, std::vector<Operator> operators,
                            bool caseInsensitive = false);

    // The search palette's templates, one per group of keys, in the order of the key pop-up.
    static const std::vector<KRVPredicateRowTemplate>& searchTemplates();
    // The template that serves the key; nullptr for a key none serves.
    static const KRVPredicateRowTemplate* templateForKey(const QString& key);

    Value value() const { return m_value; }
    const QStringList& keys() const { return m_keys; }
    const std::vector<Operator>& operators() const { return m_operators; }
    bool caseInsensitive() const { return m_caseInsensitive; }

    // A text of the search from the default string table.
    static QString localized(const QString& key);
    // The shown title of a key and of an operator.
    static QString titleOfKey(const QString& key);
    static QString titleOfOperator(Operator op);

    // A new value control, its resource entries taken from the document (none: the current
    // document's).
    QWidget* makeValueControl(const std::shared_ptr<KRVDocument>& document, QWidget* parent) const;
    // Connects the control's value changes to the handler.
    void connectValueChanged(QWidget& control, QObject* context,
                             const std::function<void()>& handler) const;
    // The comparison's constant taken from the control: colours as "( r, g, b, a )" or "",
    // codes as 32-bit integers, names as texts ("" for no hatch), kinds as kind strings,
    // typed texts as they are and typed numbers as doubles.
    QVariant constantOfControl(const QWidget& control) const;
    // Fills the control's entries again from the document, for the resource pop-ups; nothing
    // for other controls or without a document.
    void setMenuFromDocument(QWidget& control, const std::shared_ptr<KRVDocument>& document) const;

    // The kind menu: twenty kinds, each titled by its class's localized name, its data the
    // kind string typeOfShape answers.
    static std::unique_ptr<QMenu> shapeTypeMenu();
    // The row's views in display order: key, operator, value; under the "ja_JP" locale key,
    // value, operator.
    static std::vector<QWidget*> orderedViews(QWidget* key, QWidget* op, QWidget* value);

private:
    Value m_value;
    QStringList m_keys;
    std::vector<Operator> m_operators;
    bool m_caseInsensitive;
};
