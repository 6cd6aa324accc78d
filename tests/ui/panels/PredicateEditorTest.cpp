/*
 * Exercises the condition rows of the search sheet through their real controls and reads the
 * result back from the predicate the editor builds. The fixture fills the document's resource
 * managers, opens the sheet and works on row 0: setting a key gives the row its value control, and
 * what is chosen or typed there becomes the constant of the comparison. The tests also cover the
 * menu of shape kinds, the signal sent after a change, and the order of a row's widgets, which
 * depends on the default locale.
 */
#include "SearchSheetSupport.h"

#include "platform/StringTable.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/panels/KRVPredicateRowTemplate.h"

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

using searchsheet::SearchSheetTest;
using Op = KRVSearchPredicate::Operator;

namespace {

// The editor of the shared sheet, opened on a document with two line widths (codes 1 and 4),
// two dashes (codes 1 and 2) and a hatch "brick".
struct PredicateEditorTest : SearchSheetTest {
    PredicateEditorTest()
    {
        // Registered before open(), so the sheet finds the items whenever it fills its pop-ups.
        const auto general = document->generalManager();
        // One pass makes a width and a dash together: code 1 gives width 1 and dash 1, code 4
        // gives width 4 and dash 2.
        for (const long code : {1L, 4L}) {
            auto width = std::make_shared<KRVLineWidthItem>();
            width->setLineWidthCode(code);
            width->setManager(general->lineWidthManager());
            general->lineWidthManager()->addLineWidthItem(width);
            auto dash = std::make_shared<KRVDashItem>();
            dash->setDashCode(code == 1 ? 1 : 2);
            dash->setManager(general->dashManager());
            general->dashManager()->addDashItem(dash);
        }
        auto hatch = KRVHatchItem::make();
        hatch->setHatchName(QStringLiteral("brick"));
        general->hatchManager()->addHatchItem(hatch);
        open();
    }

    // Row 0 on the key; its value control.
    QWidget& rowOn(const char* key)
    {
        // The key comes first because it decides which kind of control the row has: a colour
        // button, a combo box or a line edit.
        editor().setKey(0, QLatin1String(key));
        return editor().valueControl(0);
    }
    // For keys whose value control is a combo box; with another control the cast yields null.
    QComboBox& popUpOn(const char* key) { return *qobject_cast<QComboBox*>(&rowOn(key)); }
    KRVSearchPredicate::Comparison comparison()
    {
        // Meant for an editor with a single row. The predicate is a local value, so the comparison
        // is returned as a copy that outlives it.
        const KRVSearchPredicate predicate = editor().predicate();
        EXPECT_EQ(predicate.comparisons().size(), 1u);
        return predicate.comparisons().front();
    }
};

// The item entry of a resource pop-up that stands for the item with the property.
template <class Item, class Test> void chooseItem(QComboBox& popUp, Test test)
{
    // Entries that hold no item of the wanted type give null and are passed over. If nothing
    // matches, the test is marked failed and the selection stays as it was.
    for (int index = 0; index < popUp.count(); ++index) {
        const auto item =
            pf::objectFromVariant<Item>(popUp.itemData(index, KRVItemPopUpButton::itemRole));
        if (item && test(*item)) {
            popUp.setCurrentIndex(index);
            return;
        }
    }
    ADD_FAILURE() << "no such entry";
}

} // namespace

TEST_F(PredicateEditorTest, EachValueControlGivesTheConstantOfItsKey)
{
    auto& colour = *qobject_cast<KRVColorButton*>(&rowOn("colorOfStroke"));
    EXPECT_EQ(comparison().constant, QVariant(QString())) << "no colour chosen";
    // An empty string and an invalid variant are different answers: a row without a colour still
    // has a constant, the empty text.
    EXPECT_TRUE(comparison().constant.isValid());
    colour.setSelectedColor(pf::Color::redColor());
    // The colour constant is text with two decimals per component, so opaque red has 1.00 first
    // and last.
    EXPECT_EQ(comparison().constant, QVariant(QStringLiteral("( 1.00, 0.00, 0.00, 1.00 )")));
    EXPECT_EQ(comparison().key, QStringLiteral("colorOfStroke"));

    chooseItem<KRVLineWidthItem>(popUpOn("codeOfLineWidth"), [](const KRVLineWidthItem& item) {
        return item.lineWidthCode() == 4;
    });
    // The widths have codes 1 and 4, so a pop-up left on the other width would give 1 here.
    EXPECT_EQ(comparison().constant, QVariant::fromValue(qint32(4)));

    chooseItem<KRVDashItem>(popUpOn("codeOfDash"),
                            [](const KRVDashItem& item) { return item.dashCode() == 2; });
    EXPECT_EQ(comparison().constant, QVariant::fromValue(qint32(2)));

    chooseItem<KRVHatchItem>(popUpOn("nameOfHatch"),
                             [](const KRVHatchItem& item) { return item.hatchName() == "brick"; });
    EXPECT_EQ(comparison().constant, QVariant(QStringLiteral("brick")));

    auto& layers = popUpOn("nameOfLayer");
    layers.setCurrentIndex(layers.findText(QStringLiteral("B")));
    EXPECT_EQ(comparison().constant, QVariant(QStringLiteral("B")));

    choose(popUpOn("typeOfShape"), QStringLiteral("arc"));
    EXPECT_EQ(comparison().constant, QVariant(QStringLiteral("arc")));

    // The unit is accepted in the field but is not part of the constant: "12.5mm" gives the number
    // 12.5.
    qobject_cast<QLineEdit*>(&rowOn("boundsOfHeight"))->setText(QStringLiteral("12.5mm"));
    EXPECT_EQ(comparison().constant, QVariant(12.5));
    EXPECT_EQ(comparison().key, QStringLiteral("boundsOfHeight"));

    qobject_cast<QLineEdit*>(&rowOn("contentOfString"))->setText(QStringLiteral("Room"));
    // Set after the text on purpose, as the typed "Room" has to survive a change of operator.
    editor().setOperator(0, Op::BeginsWith);
    EXPECT_EQ(comparison().constant, QVariant(QStringLiteral("Room")));
    EXPECT_EQ(comparison().op, Op::BeginsWith);
    EXPECT_TRUE(comparison().caseInsensitive);

    // Back on the colour key the row shows the colour chosen before.
    rowOn("colorOfStroke");
    EXPECT_EQ(comparison().constant, QVariant(QStringLiteral("( 1.00, 0.00, 0.00, 1.00 )")));
}

TEST_F(PredicateEditorTest, TheKindMenuListsTwentyKinds)
{
    const std::unique_ptr<QMenu> menu = KRVPredicateRowTemplate::shapeTypeMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("shapeTypeMenu"));
    // Asserted, not just expected, because the entries at 4 and 12 are read next.
    ASSERT_EQ(menu->actions().size(), 20);
    EXPECT_EQ(menu->actions()[4]->text(),
              pf::StringTable::localizedString(QStringLiteral("KRVEllipse"),
                                               QStringLiteral("Localizable")));
    // The title is localized while the data is a fixed word, so the stored constant does not
    // change with the language.
    EXPECT_EQ(menu->actions()[4]->data(), QVariant(QStringLiteral("ellipse")));
    EXPECT_EQ(menu->actions()[12]->data(), QVariant(QStringLiteral("block")));
    // An entry without data would also turn into an empty string, so this catches a missing
    // constant too.
    for (const QAction* item : menu->actions())
        EXPECT_FALSE(item->data().toString().isEmpty());
}

TEST_F(PredicateEditorTest, EveryChangeOfARowIsAppliedAtOnce)
{
    QSignalSpy changed(&editor(), &KRVPredicateEditor::predicateChanged);
    struct Row {
        const char* name;
        std::function<void()> change;
    };
    // The order matters, since the steps build on each other. The width key gives row 0 the line
    // edit that the typed value needs, and the minus of row 1 exists because the plus was clicked
    // just before.
    const Row rows[] = {
        {"a key", [&] { editor().setKey(0, QStringLiteral("boundsOfWidth")); }},
        {"an operator", [&] { editor().setOperator(0, Op::GreaterThan); }},
        {"a typed value",
         [&] { qobject_cast<QLineEdit*>(&editor().valueControl(0))->setText("3"); }},
        {"the compound", [&] { editor().setCompound(KRVSearchPredicate::Compound::Any); }},
        {"a row added by its +", [&] { editor().addButton(0).click(); }},
        {"a row removed by its −", [&] { editor().removeButton(1).click(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared per step so that an earlier change cannot satisfy the check; one change may
        // signal more than once.
        changed.clear();
        row.change();
        EXPECT_GE(changed.count(), 1);
    }
    EXPECT_EQ(editor().predicate().compound(), KRVSearchPredicate::Compound::Any);
    // The operator set in the second step has outlived the typing, the compound and the row that
    // came and went.
    EXPECT_EQ(editor().predicate().comparisons().front().op, Op::GreaterThan);
}

TEST_F(PredicateEditorTest, JapaneseRowsReadKeyValueOperator)
{
    struct Row {
        const char* locale;
        int valueAt;
        int operatorAt;
    };
    // Positions in the row after the key at 0: key, operator, value in English, but key, value,
    // operator in Japanese.
    const Row rows[] = {{"en_US", 2, 1}, {"ja_JP", 1, 2}};
    // A default-constructed QLocale is the current default. It is kept because setDefault acts on
    // the whole process.
    const QLocale before;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        // Set before the row is added, and just the new last row is examined, as rows from before
        // were made under another locale.
        QLocale::setDefault(QLocale(QLatin1String(row.locale)));
        editor().addRow();
        const int last = editor().conditionCount() - 1;
        const std::vector<QWidget*> views = editor().rowViews(last);
        ASSERT_EQ(views.size(), 3u);
        EXPECT_EQ(views[0], &editor().keyPopUp(last));
        EXPECT_EQ(views[std::size_t(row.valueAt)], &editor().valueControl(last));
        EXPECT_EQ(views[std::size_t(row.operatorAt)], &editor().operatorPopUp(last));
    }
    QLocale::setDefault(before);
}
