/*
 * Describes the condition rows of the shape search in one static table and makes their value
 * controls. Each entry ties a group of keys to its operators and to one Value, which decides both
 * the control that makeValueControl() creates and the way constantOfControl() reads it back. A row
 * finds its template by key, has the control made and connected, and reads the constant when the
 * handler runs; setMenuFromDocument() can refill the resource pop-ups in between. A control has to
 * be read through a template of the same Value that made it. The templates hold neither widgets
 * nor documents, so one list can be shared by many rows.
 */
#include "ui/panels/KRVPredicateRowTemplate.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/NumberText.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "ui/controls/KRVArrowPopUpButton.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVFontNamePopUpButton.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/controls/KRVLayerPopUpButton.h"
#include "ui/controls/KRVShapeKinds.h"
#include "ui/controls/KRVTitleText.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>

#include <array>
#include <utility>

namespace {

using SearchOp = KRVSearchPredicate::Operator;

constexpr int popUpWidth = 120;
constexpr int popUpHeight = 16;
constexpr int colorButtonWidth = 60;
// The typed fields: a text wide enough for a name, a number for some ten digits.
constexpr int textFieldWidth = 116;
constexpr int numberFieldWidth = 70;

std::shared_ptr<KRVDocument> documentOrCurrent(const std::shared_ptr<KRVDocument>& document)
{
    return document ? document
                    : KRVDocumentController::sharedDocumentController().currentDocument();
}

// Takes and returns the base class pointer, so a new pop-up of a derived class can be made, sized
// and returned in one expression. The sizes are minimums, which leaves the layout free to widen
// it.
QComboBox* smallPopUp(QComboBox* popUp, int height = popUpHeight)
{
    popUp->setMinimumWidth(popUpWidth);
    popUp->setMinimumHeight(height);
    // Focus comes by Tab or click but not by the wheel, so scrolling over a row does not move the
    // focus into its pop-up.
    popUp->setFocusPolicy(Qt::StrongFocus);
    return popUp;
}

// The item an entry of a resource pop-up stands for.
template <class Item> std::shared_ptr<Item> itemOfChosenEntry(const QComboBox& popUp)
{
    // An empty pop-up or one without a choice has index -1 and gives null, which
    // constantOfControl() turns into a fallback of the right type.
    if (popUp.currentIndex() < 0)
        return nullptr;
    return pf::objectFromVariant<Item>(popUp.currentData(KRVItemPopUpButton::itemRole));
}

// The layer manager keeps its menu across renames; a condition row lists the names as they are
// now, so that a renamed layer is found by its new name.
void showLayersNow(KRVLayerPopUpButton& popUp, const std::shared_ptr<KRVDocument>& document)
{
    // The document is used unchecked here, so the caller must have ruled out null.
    const std::shared_ptr<KRVGeneralManager> general = document->generalManager();
    // The kept menu is dropped before the pop-up is filled; in the opposite order the pop-up would
    // still be given the old names.
    if (const std::shared_ptr<KRVLayerManager> layers = general ? general->layerManager() : nullptr)
        layers->setItemsMenu(nullptr);
    popUp.setMenuFromDocument(document);
}

} // namespace

QString KRVPredicateRowTemplate::localized(const QString& key)
{
    return KRVTitleText(key);
}

KRVPredicateRowTemplate::KRVPredicateRowTemplate(Value value, QStringList keys,
                                                 std::vector<Operator> operators,
                                                 bool caseInsensitive)
    : m_value(value), m_keys(std::move(keys)), m_operators(std::move(operators)),
      m_caseInsensitive(caseInsensitive)
{
}

const std::vector<KRVPredicateRowTemplate>& KRVPredicateRowTemplate::searchTemplates()
{
    // Values picked from a list are mostly just equal or not; ordering is offered for numbers
    // alone, and parts of a text for typed texts and, with "contains" only, for hatch names.
    const std::vector<Operator> equality{SearchOp::Equal, SearchOp::NotEqual};
    const std::vector<Operator> texts{SearchOp::Equal, SearchOp::NotEqual, SearchOp::Contains,
                                      SearchOp::BeginsWith, SearchOp::EndsWith};
    const std::vector<Operator> numbers{SearchOp::Equal,       SearchOp::NotEqual,
                                        SearchOp::LessThan,    SearchOp::LessThanOrEqual,
                                        SearchOp::GreaterThan, SearchOp::GreaterThanOrEqual};
    // Built on the first call and never changed afterwards, so the pointers from templateForKey()
    // stay valid. A key should stand in one entry only, since the first entry holding it wins.
    // Entries without a fourth value compare with regard to case; only the text entry sets the
    // flag.
    static const std::vector<KRVPredicateRowTemplate> templates{
        {Value::ShapeKind, {QStringLiteral("typeOfShape")}, equality},
        {Value::Layer, {QStringLiteral("nameOfLayer")}, equality},
        {Value::LineWidth, {QStringLiteral("codeOfLineWidth")}, equality},
        {Value::Dash, {QStringLiteral("codeOfDash")}, equality},
        {Value::Hatch,
         {QStringLiteral("nameOfHatch")},
         {SearchOp::Equal, SearchOp::NotEqual, SearchOp::Contains}},
        {Value::StrokeColor, {QStringLiteral("colorOfStroke")}, equality},
        {Value::FillColor, {QStringLiteral("colorOfFill")}, equality},
        {Value::FontName, {QStringLiteral("nameOfFont")}, equality},
        {Value::ArrowStyle, {QStringLiteral("styleOfArrow1")}, equality},
        {Value::Text,
         {QStringLiteral("contentOfString"), QStringLiteral("nameOfPartItem")},
         texts,
         true},
        {Value::Number,
         {QStringLiteral("boundsOfWidth"), QStringLiteral("boundsOfHeight"),
          QStringLiteral("sizeOfFont"), QStringLiteral("scaleOfArrow1")},
         numbers},
    };
    return templates;
}

// Searches in table order, with regard to case: "sizeOfFont" is passed over by ten templates and
// found in the eleventh, the one for numbers, while "sizeoffont" gives nullptr.
const KRVPredicateRowTemplate* KRVPredicateRowTemplate::templateForKey(const QString& key)
{
    for (const KRVPredicateRowTemplate& candidate : searchTemplates())
        if (candidate.keys().contains(key))
            return &candidate;
    return nullptr;
}

QString KRVPredicateRowTemplate::titleOfKey(const QString& key)
{
    // The search key doubles as the key of its title in the string table, so a new search key
    // needs an entry there too.
    return localized(key);
}

QString KRVPredicateRowTemplate::titleOfOperator(Operator op)
{
    // The signs are the same in every language and only the three text operators are looked up.
    // There is no default case, which lets the compiler warn when an operator is added without a
    // title.
    switch (op) {
    case SearchOp::Equal:
        return QStringLiteral("=");
    case SearchOp::NotEqual:
        return QStringLiteral("≠");
    case SearchOp::LessThan:
        return QStringLiteral("<");
    case SearchOp::LessThanOrEqual:
        return QStringLiteral("≤");
    case SearchOp::GreaterThan:
        return QStringLiteral(">");
    case SearchOp::GreaterThanOrEqual:
        return QStringLiteral("≥");
    case SearchOp::Contains:
        return localized(QStringLiteral("contains"));
    case SearchOp::BeginsWith:
        return localized(QStringLiteral("begins with"));
    case SearchOp::EndsWith:
        return localized(QStringLiteral("ends with"));
    }
    return QString();
}

std::unique_ptr<QMenu> KRVPredicateRowTemplate::shapeTypeMenu()
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("shapeTypeMenu"));
    for (const KRVShapeKind& kind : KRVShapeKinds()) {
        QAction* item = menu->addAction(localized(QLatin1String(kind.titleKey)));
        // The title is only shown; this string is what constantOfControl() later returns, so it
        // must stay untranslated.
        item->setData(QString::fromLatin1(kind.kind));
    }
    return menu;
}

// Only the order differs, so callers should tell the views apart by their own pointers and not by
// position. The whole name of the default locale is compared, language and country together.
std::vector<QWidget*> KRVPredicateRowTemplate::orderedViews(QWidget* key, QWidget* op,
                                                            QWidget* value)
{
    // Japanese puts the value before the verb.
    if (QLocale().name() == QLatin1String("ja_JP"))
        return {key, value, op};
    return {key, op, value};
}

// The parent, if given, owns the new control; without one the caller does. The control is returned
// unconnected, so filling it here runs no handler, and connectValueChanged() is a separate step.
QWidget* KRVPredicateRowTemplate::makeValueControl(const std::shared_ptr<KRVDocument>& given,
                                                   QWidget* parent) const
{
    const std::shared_ptr<KRVDocument> document = documentOrCurrent(given);
    switch (m_value) {
    case Value::StrokeColor:
    case Value::FillColor: {
        auto* button = new KRVColorButton(parent);
        button->setFixedSize(colorButtonWidth, popUpHeight);
        return button;
    }
    case Value::ArrowStyle:
        return smallPopUp(new KRVArrowPopUpButton(parent));
    case Value::Dash:
    case Value::LineWidth:
    case Value::Hatch: {
        // The three resource kinds share one pop-up class, and the kind given here has to agree
        // with the item class that constantOfControl() asks for.
        const KRVItemPopUpButton::Kind kind =
            m_value == Value::Dash        ? KRVItemPopUpButton::Kind::Dash
            : m_value == Value::LineWidth ? KRVItemPopUpButton::Kind::LineWidth
                                          : KRVItemPopUpButton::Kind::Hatch;
        auto* popUp = new KRVItemPopUpButton(kind, parent);
        popUp->setMenuFromDocument(document);
        return smallPopUp(popUp);
    }
    case Value::Layer: {
        auto* popUp = new KRVLayerPopUpButton(parent);
        popUp->setMenuFromDocument(document);
        popUp->receiveMainWindowChanged(document);
        return smallPopUp(popUp);
    }
    case Value::FontName:
        return smallPopUp(new KRVFontNamePopUpButton(parent), 18);
    case Value::ShapeKind: {
        auto* popUp = new QComboBox(parent);
        // The menu lives only to the end of this case. Titles and data are copied into the pop-up,
        // so nothing refers to its actions once they are gone.
        const std::unique_ptr<QMenu> menu = shapeTypeMenu();
        for (const QAction* item : menu->actions())
            popUp->addItem(item->text(), item->data());
        return smallPopUp(popUp);
    }
    case Value::Text: {
        auto* field = new QLineEdit(parent);
        field->setMinimumWidth(textFieldWidth);
        return field;
    }
    case Value::Number: {
        auto* field = new QLineEdit(parent);
        field->setMinimumWidth(numberFieldWidth);
        // Gives a new row a definite number to compare with before anything has been typed.
        field->setText(QStringLiteral("0"));
        return field;
    }
    }
    return nullptr;
}

// The special pop-ups are combo boxes too and are served by the last branch. The handler runs for
// changes made by code as well as by the user, and for a text field at every keystroke. The
// connection ends with the context object, which must not outlive what the handler uses.
void KRVPredicateRowTemplate::connectValueChanged(QWidget& control, QObject* context,
                                                  const std::function<void()>& handler) const
{
    if (auto* button = qobject_cast<KRVColorButton*>(&control))
        QObject::connect(button, &KRVColorButton::colorPicked, context, handler);
    else if (auto* field = qobject_cast<QLineEdit*>(&control))
        QObject::connect(field, &QLineEdit::textChanged, context, handler);
    else if (auto* popUp = qobject_cast<QComboBox*>(&control))
        QObject::connect(popUp, &QComboBox::currentIndexChanged, context, handler);
}

// The type of the result follows from the Value alone: a missing choice or a control of another
// class still gives a text, a 32-bit integer or a double as that Value requires, so the comparison
// does not meet a different type.
QVariant KRVPredicateRowTemplate::constantOfControl(const QWidget& control) const
{
    const auto* popUp = qobject_cast<const QComboBox*>(&control);
    switch (m_value) {
    case Value::StrokeColor:
    case Value::FillColor: {
        const auto* button = qobject_cast<const KRVColorButton*>(&control);
        // The conditional makes a temporary, and binding it to a const reference keeps it alive to
        // the end of the case.
        const std::optional<pf::Color>& color =
            button ? button->selectedColor() : std::optional<pf::Color>();
        return color ? color->colorString() : QString(QLatin1String(""));
    }
    case Value::ArrowStyle:
        // Without a current entry the data is invalid and converts to 0, the same code that the
        // dash and line width cases give without an item.
        return QVariant::fromValue(qint32(popUp ? popUp->currentData().toLongLong() : 0));
    case Value::Dash: {
        const auto item = popUp ? itemOfChosenEntry<KRVDashItem>(*popUp) : nullptr;
        // The code comes from the item itself and not from the entry's position, so the order of
        // the menu does not matter.
        return QVariant::fromValue(qint32(item ? item->dashCode() : 0));
    }
    case Value::LineWidth: {
        const auto item = popUp ? itemOfChosenEntry<KRVLineWidthItem>(*popUp) : nullptr;
        return QVariant::fromValue(qint32(item ? item->lineWidthCode() : 0));
    }
    case Value::Hatch: {
        const auto item = popUp ? itemOfChosenEntry<KRVHatchItem>(*popUp) : nullptr;
        return item ? item->hatchName() : QString(QLatin1String(""));
    }
    case Value::Layer: {
        const auto item = popUp ? itemOfChosenEntry<KRVLayerItem>(*popUp) : nullptr;
        // The name is asked of the item at each reading, not taken from the text that the entry
        // shows.
        return item ? item->layerName() : QString(QLatin1String(""));
    }
    case Value::FontName:
    case Value::ShapeKind:
        // The entry's data is used because its title may be translated: for a kind it is the
        // string set in shapeTypeMenu().
        return popUp ? popUp->currentData().toString() : QString(QLatin1String(""));
    case Value::Text: {
        const auto* field = qobject_cast<const QLineEdit*>(&control);
        return field ? field->text() : QString(QLatin1String(""));
    }
    case Value::Number: {
        const auto* field = qobject_cast<const QLineEdit*>(&control);
        // Converted anew at each reading, so a number still being typed is already used as far as
        // it goes.
        return field ? pf::doubleValue(field->text()) : 0.0;
    }
    }
    return QVariant();
}

void KRVPredicateRowTemplate::setMenuFromDocument(QWidget& control,
                                                  const std::shared_ptr<KRVDocument>& given) const
{
    const std::shared_ptr<KRVDocument> document = documentOrCurrent(given);
    // Without a document the control keeps the entries it has.
    if (!document)
        return;
    auto* popUp = qobject_cast<QComboBox*>(&control);
    // The entry chosen stays chosen where the new list still has it.
    const int chosen = popUp ? popUp->currentIndex() : -1;
    // Only these two classes list values of the document; other controls leave through the last
    // branch with their value untouched.
    if (auto* items = qobject_cast<KRVItemPopUpButton*>(&control))
        items->setMenuFromDocument(document);
    else if (auto* layers = qobject_cast<KRVLayerPopUpButton*>(&control))
        showLayersNow(*layers, document);
    else
        return;
    // An index of 0 or more also proves that popUp is not null, as it stays -1 for a control that
    // is no combo box.
    if (chosen >= 0 && chosen < popUp->count())
        popUp->setCurrentIndex(chosen);
}
