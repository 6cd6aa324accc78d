/*
 * Opens the program's palettes, sheets and panels in tests and fails on any text in them that
 * reads as an internal name or is too wide for its place. shownTexts() gathers a window's texts as
 * ShownText records, whatIsNotEnglish() judges one of them, cutOffLabels() measures the laid-out
 * widgets, and expectEnglish() applies all three to one window. The WindowTextsTest fixture
 * supplies a front document with shapes, a selection and resources, so that the windows have
 * something to show. A table of WindowRow entries says how each window is opened and closed; its
 * rows run one after another on the same document, so what one row leaves behind is seen by the
 * next. The last two tests do without the fixture and measure header columns and command names.
 */
#include "app/KRVAboutPanel.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommandBox.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVToolPanelController.h"
#include "commands/sheets/KRVShowDashItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowDocumentValueEditPaletteCommand.h"
#include "commands/sheets/KRVShowFormItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowHatchItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowLineWidthItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowPartItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowPredicatePaletteCommand.h"
#include "commands/sheets/KRVShowSectionItemEditPaletteCommand.h"
#include "commands/sheets/KRVShowStyleEditPaletteCommand.h"
#include "commands/sheets/KRVShowValuesInAdvanceEditPaletteCommand.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "scripting/KRVTableForScriptController.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVNumberCellDelegate.h"
#include "ui/controls/KRVPanel.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVShapeColorMatrixController.h"
#include "ui/palettes/KRVCircleCreatePaletteController.h"
#include "ui/palettes/KRVDAndDMovePaletteController.h"
#include "ui/palettes/KRVEditPaletteController.h"
#include "ui/palettes/KRVElementMovePaletteController.h"
#include "ui/palettes/KRVGLOperationPaletteController.h"
#include "ui/palettes/KRVMarkerCreatePaletteController.h"
#include "ui/palettes/KRVMovePaletteController.h"
#include "ui/palettes/KRVRectangleCreatePaletteController.h"
#include "ui/palettes/KRVRequestFlatnessPaletteController.h"
#include "ui/palettes/KRVRequestStringPaletteController.h"
#include "ui/palettes/KRVRequestTimesPaletteController.h"
#include "ui/palettes/KRVRotateByNumberPaletteController.h"
#include "ui/palettes/KRVSXFFileInfomationPaletteController.h"
#include "ui/palettes/KRVScaleByNumberPaletteController.h"
#include "ui/palettes/KRVSplitShapesPaletteController.h"
#include "ui/panels/KRVAttachArrowPaletteController.h"
#include "ui/panels/KRVEditSheets.h"
#include "ui/panels/KRVGradientPanelController.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "ui/panels/KRVLayerPanelController.h"
#include "ui/panels/KRVMacToWindowsChangeFontNameController.h"
#include "ui/panels/KRVPartCreatePaletteController.h"
#include "ui/panels/KRVPartItemCreatePaletteController.h"
#include "ui/panels/KRVPartItemImportPaletteController.h"
#include "ui/panels/KRVRequestLayerAtPastboardPaletteController.h"
#include "ui/panels/KRVResourceImportPaletteController.h"
#include "ui/panels/KRVShadowPanelController.h"
#include "ui/panels/KRVShortCutKeyEditPaletteController.h"
#include "ui/panels/KRVUserDefaultsPanelController.h"
#include "ui/panels/KRVWindowsToMacChangeFontNameController.h"
#include "view/KRVDocumentToolbar.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVToolbarCustomizationDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// What a person reads in a window, each with where it stands, and for a number the decimal
// places its field shows (none: the text is no number field's). What a field takes is the
// user's to type ("sxf_hatch_style_7_symbol" names a symbol): only its numbers must read as
// the field shows them.
struct ShownText {
    // Read by people in failure messages, except for the value "window title", by which
    // expectEnglish() finds the title again.
    std::string where;
    QString text;
    // Left empty, it does not switch the number check off: whatIsNotEnglish() then allows six
    // decimals.
    std::optional<int> decimalPlaces;
    bool typed = false;
};

// A widget without an object name goes by its class, so an unnamed label is reported as "QLabel
// label" and can still be told from a button or a field.
std::string placeOf(const QWidget& widget, const char* what)
{
    const QString name = widget.objectName().isEmpty()
                             ? QString::fromLatin1(widget.metaObject()->className())
                             : widget.objectName();
    return name.toStdString() + " " + what;
}

// The decimal places of a field: its own where it has them, else those of the fields of real
// numbers.
int decimalPlacesOf(const QLineEdit& field)
{
    // The default stands in for a plain line edit too, so a long raw number in an ordinary field
    // is caught at the same limit as in a number field.
    if (const auto* real = qobject_cast<const KRVRealTextField*>(&field))
        return real->decimalPlaces();
    return KRVRealTextField::defaultDecimalPlaces;
}

// The cells of a list, table or tree as their delegates draw them, with the headers.
void addCells(const QAbstractItemView& view, std::vector<ShownText>& texts)
{
    const QAbstractItemModel* model = view.model();
    // A view may have no model yet; it then shows no cells.
    if (!model)
        return;
    // A std::function, because a lambda held in auto could not name itself for the recursion. An
    // invalid QModelIndex stands for the root, so the first call covers the top rows; in a flat
    // list their children have no rows and the walk ends there.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                const QVariant value = index.data(Qt::DisplayRole);
                // A cell without display data shows no words, only an icon or a mark perhaps. Only
                // that column is passed over: the row's children are still walked after the inner
                // loop.
                if (!value.isValid())
                    continue;
                // displayText() belongs to QStyledItemDelegate, hence the cast. Judging the
                // delegate's text rather than the raw value matters for numbers: a model may hold
                // 0.6000000238418579 while its delegate draws 0.6, and the drawn text is what
                // counts.
                auto* delegate =
                    qobject_cast<QStyledItemDelegate*>(view.itemDelegateForIndex(index));
                const QString text =
                    delegate ? delegate->displayText(value, view.locale()) : value.toString();
                // A null delegate gives a null result here as well, so such cells fall back to the
                // default decimal places.
                const auto* numbers = dynamic_cast<const KRVNumberCellDelegate*>(delegate);
                if (!text.isEmpty())
                    texts.push_back({placeOf(view, "cell"), text,
                                     numbers ? numbers->decimalPlaces()
                                             : KRVRealTextField::defaultDecimalPlaces});
            }
            // Children are looked for under column 0 only, where Qt's tree models keep them;
            // walking the other columns too could list the same rows again.
            walk(model->index(row, 0, parent));
        }
    };
    walk(QModelIndex());
}

// The title goes in even when it is empty, while add drops other empty texts. Words of hidden
// widgets are gathered as well, so closed drawers and tab pages not in front are judged too; only
// tool tips are limited to widgets that would show.
std::vector<ShownText> shownTexts(QWidget& window)
{
    std::vector<ShownText> texts{{"window title", window.windowTitle(), std::nullopt}};
    const auto add = [&](const QWidget& widget, const char* what, const QString& text,
                         std::optional<int> decimalPlaces = std::nullopt, bool typed = false) {
        if (!text.isEmpty())
            texts.push_back({placeOf(widget, what), text, decimalPlaces, typed});
    };
    // findChildren() goes through the whole tree below the window but leaves out the window
    // itself, which may have a tool tip or be a view in its own right.
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        // isVisibleTo() tells whether a widget would show if the window did, so windows never put
        // on screen can be read. For the hidden window itself it answers false, which is why that
        // case is let in separately.
        if (widget->isVisibleTo(&window) || widget == &window)
            add(*widget, "tool tip", widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(*label, "label", label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(*button, "button", button->text());
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            add(*box, "box", box->title());
        else if (auto* field = qobject_cast<QLineEdit*>(widget))
            add(*field, "field", field->text(), decimalPlacesOf(*field), !field->isReadOnly());
        else if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(widget))
            add(*spinBox, "number", spinBox->text(), KRVRealTextField::defaultDecimalPlaces);
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int index = 0; index < tabs->count(); ++index) {
                add(*tabs, "tab", tabs->tabText(index));
                add(*tabs, "tab tip", tabs->tabToolTip(index));
            }
        // A combo box matches no class in the chain above, so it gets a test of its own. All its
        // entries are read, not just the current one, without opening the list.
        if (auto* popUp = qobject_cast<QComboBox*>(widget))
            for (int index = 0; index < popUp->count(); ++index)
                add(*popUp, "entry", popUp->itemText(index));
        // QHeaderView is itself a QAbstractItemView and has to be tested first, or its table's
        // cells would be read once more through it. A header without a model drops to the second
        // branch, where addCells() returns at once.
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int section = 0; section < header->count(); ++section)
                add(*header, "header",
                    header->model()->headerData(section, header->orientation()).toString());
        else if (auto* list = qobject_cast<QAbstractItemView*>(widget))
            addCells(*list, texts);
    }
    return texts;
}

// The default string table: a text that is one of its names while the table reads that name
// as other words shows the name rather than the words.
const QHash<QString, QString>& titleTable()
{
    // Built on the first call and kept for the run. If the file cannot be opened the table is
    // empty and the name check in whatIsNotEnglish() finds nothing; the rows "font&color" and
    // "general" in the first test then fail, since no other check catches them.
    static const QHash<QString, QString> table = [] {
        QFile file(QStringLiteral(TRALM_SOURCE_DIR "/bundle/en.lproj/Localizable.strings"));
        QStringList problems;
        return file.open(QIODevice::ReadOnly)
                   ? pf::StringTable::entriesFromData(file.readAll(), problems)
                   : QHash<QString, QString>();
    }();
    return table;
}

// What reads as a program's own name rather than as English: the class prefix, a key in camel
// case ("pitchX", "lineWidthCode", "ShowPanelForPrinting") or with an underscore
// ("dashItem_name"), a name of the string table shown as itself ("font&color"), a number with
// more decimals than its field shows (0.6000000238418579 for a single-precision 0.6).
std::string whatIsNotEnglish(const QString& text, std::optional<int> decimalPlaces)
{
    // Small letters followed by a capital inside one word: "lineWidth" matches at its W, while
    // "Line Width" does not because the space ends the word.
    static const QRegularExpression camelCase(QStringLiteral("\\b[a-z]+[A-Z]\\w*"));
    // Both parts need small letters after their capital, so "ShowPanel" matches and a plain
    // abbreviation such as "PDF" does not.
    static const QRegularExpression joinedWords(QStringLiteral("\\b[A-Z][a-z]+[A-Z][a-z]+\\w*"));
    // A letter is required on both sides of the underscore: "dashItem_name" matches, "sheet_1"
    // does not.
    static const QRegularExpression underscore(QStringLiteral("\\b[A-Za-z]+_[A-Za-z]\\w*"));
    // Group 1 holds just the digits after the point, so its length is the number of decimals: 16
    // for "0.6000000238418579".
    static const QRegularExpression fraction(QStringLiteral("\\d\\.(\\d+)"));
    // The checks run in a fixed order and the first hit is the one reported, so a text with
    // several faults shows only one until that is mended.
    if (text.contains(QLatin1String("KRV")))
        return "a class name";
    // Keys as this platform names them: Alt, not Option; "Shift+8", not "⇧8".
    static const QRegularExpression otherKeys(QStringLiteral("\\bOption\\b|[⌘⌥⇧⌃]"));
    // Word boundaries keep the ordinary word "Options" apart from the key name in "Times with
    // Option". One of the four key symbols anywhere in the text is enough by itself.
    if (const auto match = otherKeys.match(text); match.hasMatch())
        return "the key name " + match.captured().toStdString() + " of another platform";
    // A name of plain words ("Flatness") reads as English whatever the table makes of it.
    static const QRegularExpression plainWords(QStringLiteral("^[A-Z][a-z]*( [A-Za-z]+)*$"));
    // The lookup takes the whole text, exactly as written. A hit counts only if the table's words
    // differ from the name and the text is not plain capitalised words: "general" is told as a
    // name, "Flatness" passes.
    const auto table = titleTable().constFind(text);
    if (table != titleTable().cend() && table.value() != text && !plainWords.match(text).hasMatch())
        return "the name the string table reads as \"" + table.value().toStdString() + "\"";
    if (const auto match = camelCase.match(text); match.hasMatch())
        return "the key " + match.captured().toStdString();
    // Font names are the fonts' own ("DejaVu Sans").
    if (const auto match = joinedWords.match(text);
        match.hasMatch() && !QFontDatabase::families().contains(text))
        return "the key " + match.captured().toStdString();
    if (const auto match = underscore.match(text); match.hasMatch())
        return "the key " + match.captured().toStdString();
    // A number outside any number field has no places of its own. Six lets "12.5 mm" through and
    // still catches a single-precision value written out in full.
    const int allowed = decimalPlaces.value_or(6);
    // Goes through all the numbers, as a text may hold several: with 4 places allowed, "0.5 x
    // 0.12345" fails on the second. Trailing zeros count as decimals too.
    for (auto numbers = fraction.globalMatch(text); numbers.hasNext();) {
        const auto match = numbers.next();
        if (match.capturedLength(1) > allowed)
            return "the number " + match.captured().toStdString() + " with more than " +
                   std::to_string(allowed) + " decimals";
    }
    // An empty result means the text reads as English; callers test for that and otherwise print
    // the returned words after "shows".
    return {};
}

// The numbers of a text, apart.
QString numbersOf(const QString& text)
{
    // Signs, units and letters fall away: "sxf_hatch_style_7_symbol" leaves "7" and "12.5 mm x 3"
    // leaves "12.5 3". With no letters left, the patterns for keys have nothing to match and the
    // decimals are what gets judged.
    static const QRegularExpression number(QStringLiteral("\\d+(\\.\\d+)?"));
    QStringList numbers;
    for (auto match = number.globalMatch(text); match.hasNext();)
        numbers.append(match.next().captured());
    // The space keeps neighbouring numbers from running together into one longer number.
    return numbers.join(u' ');
}

// The cells of a list, table or tree too narrow for their text and icon; the editors of
// what the list shows are not asked.
std::vector<std::string> cutOffCells(QAbstractItemView& list)
{
    std::vector<std::string> cut;
    // The list must have a model, since the pointer is followed unchecked; cutOffLabels() tests
    // for it before calling.
    const QAbstractItemModel& model = *list.model();
    // Measures the top rows alone, whereas addCells() goes down into child rows as well.
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            // An empty rectangle means the view gives the cell no place, as in a hidden column, so
            // there is no width to compare.
            const QRect shown = list.visualRect(index);
            if (text.isEmpty() || shown.isEmpty())
                continue;
            // The option must carry the view's font and icon size, because the delegate works out
            // its size hint from them. A view with no icon size set reports an invalid one, and 16
            // by 16 is taken instead.
            QStyleOptionViewItem option;
            option.initFrom(&list);
            option.decorationSize = list.iconSize().isValid() ? list.iconSize() : QSize(16, 16);
            // The hint takes in margins and icon besides the text, so it is compared with the full
            // width of the cell; a cell exactly as wide as its hint fits.
            const int needed = list.itemDelegateForIndex(index)->sizeHint(option, index).width();
            if (shown.width() < needed)
                cut.push_back(text.toStdString());
        }
    }
    return cut;
}

// Labels, buttons and other controls that are narrower than their text or drawing needs: a
// person sees them cut off.
std::vector<std::string> cutOffLabels(QWidget& window)
{
    // A window not shown yet is laid out as it would show.
    if (!window.isVisible())
        window.adjustSize();
    // A shown window takes the room its contents now ask for, as the event loop gives it.
    if (QLayout* layout = window.layout()) {
        // activate() works out the layout's sizes again and setGeometry() deals out the window's
        // present rectangle. Without both, a text changed a moment ago would be measured against
        // the width its widget had before.
        layout->activate();
        layout->setGeometry(window.rect());
    }
    std::vector<std::string> cut;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Widgets on closed drawers and hidden pages may never have been given their place, so
        // their widths say nothing yet.
        if (!widget->isVisibleTo(&window))
            continue;
        // The width of the plain text tells nothing for a label that wraps, holds rich text or
        // shows a picture, so those are passed over.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty() || label->wordWrap() ||
                label->textFormat() == Qt::RichText || !label->pixmap().isNull())
                continue;
            // "&Name" shows as "Name" with the N underlined; lines stand one under another.
            const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
            // contentsRect() leaves out frame and margins, the room really free for text. Without
            // a buddy the label draws the "&" itself, so it is then measured as a character. For
            // several lines the widest one counts.
            if (label->contentsRect().width() <
                label->fontMetrics().size(flags, label->text()).width())
                cut.push_back(label->text().toStdString());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // A button with only an icon has no words to cut off.
            if (button->text().isEmpty())
                continue;
            // A check box or radio button needs its mark beside the text as well.
            const bool marked =
                qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
            // The size hint of an ordinary button includes generous padding; comparing with it
            // would report buttons whose words can be read whole. So only the text is measured
            // there, with its mnemonic "&" left out.
            const int needed =
                marked ? button->sizeHint().width()
                       : button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
            if (button->width() < needed)
                cut.push_back(button->text().toStdString());
        } else if (auto* list = qobject_cast<QAbstractItemView*>(widget);
                   list && list->model() && !qobject_cast<QHeaderView*>(widget)) {
            // Headers are kept out by the condition above, for they draw sections rather than
            // cells; their texts are still read by shownTexts().
            for (const std::string& cell : cutOffCells(*list))
                cut.push_back(cell);
        } else if (QByteArray(widget->metaObject()->className()).startsWith("KRV") &&
                   !qobject_cast<QLineEdit*>(widget) && !qobject_cast<QComboBox*>(widget) &&
                   widget->width() < widget->minimumSizeHint().width()) {
            // A control of our own that draws its text says how much room it needs.
            cut.push_back(placeOf(*widget, "control"));
        }
    }
    return cut;
}

// A part of a window (a command view) has no title of its own.
void expectEnglish(QWidget& window, const std::string& name, bool titled = true)
{
    // Names the window in all failures below. The checks expect rather than assert, so a single
    // run lists all the faults of a window and the caller goes on to close it.
    SCOPED_TRACE(name);
    EXPECT_TRUE(!titled || !window.windowTitle().isEmpty()) << "a window without a title";
    for (const ShownText& shown : shownTexts(window)) {
        // shownTexts() puts the title in for any widget, so for a part or a pop-up it is passed
        // over here.
        if (!titled && shown.where == "window title")
            continue;
        // What the user may type is cut down to its numbers first, but is still held to the
        // decimal places of its own field.
        const std::string fault =
            whatIsNotEnglish(shown.typed ? numbersOf(shown.text) : shown.text, shown.decimalPlaces);
        EXPECT_TRUE(fault.empty())
            << shown.where << " \"" << shown.text.toStdString() << "\" shows " << fault;
    }
    for (const std::string& label : cutOffLabels(window))
        ADD_FAILURE() << "\"" << label << "\" is cut off";
}

// The texts the users reported, and what reads as English beside them.
TEST(WindowTexts, KeysClassNamesAndRawNumbersAreTold)
{
    // Several rows are near misses that fix where a rule ends: with 4 places "0.1234" passes and
    // "0.12345" fails, "Options" passes and "Times with Option" fails, "Flatness" passes and
    // "general" fails.
    const struct {
        const char* text;
        std::optional<int> decimalPlaces;
        bool english;
    } rows[] = {
        {"lineWidth", std::nullopt, false},
        {"dashItemName", std::nullopt, false},
        {"valuesInAdvanced", std::nullopt, false},
        {"font&color", std::nullopt, false},
        {"ShowPanelForPrinting", std::nullopt, false},
        {"dashItem_name", std::nullopt, false},
        {"KRVCircle", std::nullopt, false},
        {"0.6000000238418579", 4, false},
        {"0.6000000238418579", std::nullopt, false},
        {"0.12345", 4, false},
        {"Line Width", std::nullopt, true},
        {"Presets", std::nullopt, true},
        {"Flatness", std::nullopt, true},
        {"general", std::nullopt, false},
        {"0.6", 4, true},
        {"0.1234", 4, true},
        {"12.5 mm", std::nullopt, true},
        {"Circle", std::nullopt, true},
        {"Times with Option", std::nullopt, false},
        {"⇧8", std::nullopt, false},
        {"⌥⇧S", std::nullopt, false},
        {"Times with Alt", std::nullopt, true},
        {"Shift+8", std::nullopt, true},
        {"Options", std::nullopt, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The texts hold key symbols beyond Latin-1, so they have to be read as UTF-8 for the
        // pattern to find them.
        EXPECT_EQ(whatIsNotEnglish(QString::fromUtf8(row.text), row.decimalPlaces).empty(),
                  row.english);
    }
}

// An untitled document with its window, holding what the windows list: line widths as files
// give them (single precision), dashes, a hatch, a second layer, and a circle and a rectangle
// on the sheet, the circle selected.
struct WindowTextsTest : ::testing::Test {
    // Declared first and so made before the constructor's body, which reaches the window, the view
    // and the managers through it.
    std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    // Not owned by the fixture. The destructor uses it one last time before it closes the
    // document.
    KRVGraphicView* view = nullptr;
    std::shared_ptr<KRVSectionItem> section;
    // Kept as members, with the rectangle, so that a row of the window table can select two
    // different kinds together.
    std::shared_ptr<KRVCircle> circle = std::make_shared<KRVCircle>();
    std::shared_ptr<KRVRectangle> rectangle = std::make_shared<KRVRectangle>();
    // A window the test makes for itself.
    std::unique_ptr<QWidget> ownWindow;

    WindowTextsTest()
    {
        // The result is not needed; the window is asked for before its current view is.
        document->drawWindowController()->window();
        // The current view has to be a KRVGraphicView: the next line uses the cast's result
        // without a check.
        view = dynamic_cast<KRVGraphicView*>(document->drawWindowController()->currentView());
        section = view->sectionItem();
        KRVGeneralManager& general = *document->generalManager();
        // Floats on purpose: 0.6f widened to double reads 0.6000000238418579, just the sort of
        // text the decimals check is there to find in a window.
        for (const float width : {0.13f, 0.6f}) {
            auto item = std::make_shared<KRVLineWidthItem>();
            item->setLineWidth(width);
            general.lineWidthManager()->addLineWidthItem(item);
            auto dash = std::make_shared<KRVDashItem>();
            general.dashManager()->addDashItem(dash);
        }
        general.hatchManager()->addHatchItem(KRVHatchItem::make());
        general.layerManager()->addLayerItem(
            KRVLayerItem::makeWithName(QStringLiteral("Walls"), general.layerManager()));
        circle->setRectangle({{0, 0, 0}, {20, 20}});
        rectangle->setRectangle({{30, 0, 0}, {20, 10}});
        for (const std::shared_ptr<KRVShape>& shape :
             std::vector<std::shared_ptr<KRVShape>>{circle, rectangle}) {
            // Section, layer and line width are all set before the bounds are made and the shape
            // joins the section, so the shape is complete once the section holds it. addShape()
            // below keeps a like order.
            shape->setSectionItem(section);
            shape->setLayerItem(general.layerManager()->currentLayerItem());
            shape->setLineWidthItem(general.lineWidthManager()->items().back());
            shape->makeRealBounds();
            section->shapeManager()->addShape(shape);
        }
        // Selected before the window is told that it is main, so the selection is already in place
        // when the panels turn to this document.
        view->selectManager()->replaceSelectedShapes({circle});
        // The panels show the front document's contents.
        document->drawWindowController()->windowDidBecomeMain();
    }
    ~WindowTextsTest() override
    {
        // The selection goes while the view still stands. The change count is cleared next, so the
        // shapes added for the test do not count as unsaved changes when the document closes.
        view->selectManager()->clearSelectedShapes();
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        document->close();
        // Events queued by the closing run here instead of in the middle of the next test.
        QCoreApplication::processEvents();
    }
    std::shared_ptr<KRVShape> addShape(const char* kind);
};

// The kinds of shape by their scripting names.
const char* const shapeKinds[] = {
    "rect",         "circle",     "arc",       "ellipse arc", "line",   "spline",
    "string",       "label",      "balloon",   "group",       "marker", "straight dim",
    "diameter dim", "radius dim", "angle dim", "text area",   "image",  "block",
};

// A new shape of the kind on the sheet.
std::shared_ptr<KRVShape> WindowTextsTest::addShape(const char* kind)
{
    // Callers assert on the result, so a kind for which no shape is made ends the test at once and
    // the failure names that kind.
    auto shape = KRVShape::newScriptingShape(QLatin1String(kind), document->generalManager().get());
    if (!shape)
        return nullptr;
    shape->setSectionItem(section);
    shape->setLayerItem(document->generalManager()->layerManager()->currentLayerItem());
    // An arc made without its angles has none to show yet.
    shape->setValueForKey(10.0, QStringLiteral("startAngle"));
    // Both angles go to each kind alike, not only to arcs, and before makeRealBounds(), so that
    // the bounds are made with them.
    shape->setValueForKey(80.0, QStringLiteral("endAngle"));
    shape->makeRealBounds();
    section->shapeManager()->addShape(shape);
    return shape;
}

TEST_F(WindowTextsTest, EveryEditPaletteReadsAsEnglish)
{
    int opened = 0;
    for (const char* kind : shapeKinds) {
        SCOPED_TRACE(kind);
        const auto shape = addShape(kind);
        ASSERT_TRUE(shape);
        KRVEditPaletteController* palette = KRVEditPaletteController::paletteForShape(*shape);
        // Not a failure by itself: the count after the loop settles whether the right number of
        // kinds had a palette.
        if (!palette)
            continue;
        ++opened;
        // The runner has to exist before startEditingShape() is called, which hands it the open
        // palette. It acts for the user: it reads the window and then presses Cancel, so the
        // editing ends without anyone at the screen. It lasts for one turn of the loop.
        KRVEditPaletteController::ModalRunnerScope runner{[&](KRVEditPaletteController& shown) {
            // With the drawer's settings out, then in again for the palette's next use.
            shown.toggleBottomDrawer();
            expectEnglish(shown.window(), kind);
            shown.toggleBottomDrawer();
            shown.buttonAction(KRVEditPaletteController::Button::Cancel);
        }};
        view->selectManager()->replaceSelectedShapes({shape});
        KRVEditPaletteController::startEditingShape(shape, *view);
    }
    // shapeKinds lists 18 kinds and "spline" is the one without a palette, which leaves 17. The
    // exact count also shows when a palette is lost, which the continue above would hide. Adding a
    // kind with a palette to the list means raising it.
    EXPECT_EQ(opened, 17) << "every kind but the curve, which is edited in the view";
}

// The inspector names the kind of every shape in words.
TEST_F(WindowTextsTest, TheInspectorNamesEveryKind)
{
    KRVInspectorPanelController& inspector =
        KRVInspectorPanelController::sharedInspectorPanelController();
    for (const char* kind : shapeKinds) {
        const auto shape = addShape(kind);
        ASSERT_TRUE(shape) << kind;
        // Only the view's selection is changed; the inspector has to follow by itself, since the
        // test never hands it the shape.
        view->selectManager()->replaceSelectedShapes({shape});
        // Asked for separately because shownTexts() drops empty texts: a kind without a name would
        // otherwise pass unseen.
        EXPECT_FALSE(inspector.classField().text().isEmpty()) << kind;
        expectEnglish(inspector.window(), kind);
    }
}

// A window as the user comes to see it: opened (for a sheet, by its command on the document
// window) and later closed again.
struct WindowRow {
    // Serves as the label in failures and also as the key by which the Escape test looks up its
    // list of windows, so renaming a row means changing both.
    const char* name;
    // Gets the fixture for its view, shapes and ownWindow. It returns a reference, so the window
    // has to live at least until the row is closed.
    std::function<QWidget&(WindowTextsTest&)> open;
    // Doing nothing by default suits shared windows that need no undoing after being read.
    std::function<void()> close = [] {};
    // A pop-up has no title.
    bool titled = true;
};

template <auto shared> WindowRow panel(const char* name)
{
    // The accessor is a template argument, so the lambda captures nothing, and it is called only
    // when the row is opened, not while the table is being built.
    return {name, [](WindowTextsTest&) -> QWidget& { return shared().window(); }};
}

template <class Command> WindowRow sheet(const char* name, KRVEditSheetWindow& (*editor)())
{
    // Only the command is given the view, so it has to run before the editor's window is handed
    // out to be read. It gets no event. The row's close step passes false to the same editor's
    // buttonAction(), so the sheet does not stay open for the next row.
    return {name,
            [editor](WindowTextsTest& test) -> QWidget& {
                Command command;
                command.actionCommandWithEvent(nullptr, test.view);
                return editor().window();
            },
            [editor] { editor().buttonAction(false); }};
}

template <auto shared> KRVEditSheetWindow& editorOf()
{
    // Gives each accessor the one signature sheet() takes. The returned reference converts to
    // KRVEditSheetWindow& here, whereas a pointer to a function returning a derived type would not
    // convert by itself.
    return shared();
}

// Every palette, sheet and panel the program shows, but the shapes' edit palettes.
std::vector<WindowRow> everyPaletteSheetAndPanel()
{
    // Made anew on each call. The order matters to a degree, as the rows of a test share one
    // document and its selection.
    return {
        panel<&KRVCircleCreatePaletteController::sharedCircleCreatePaletteController>(
            "circle by numbers"),
        panel<&KRVRectangleCreatePaletteController::sharedRectangleCreatePaletteController>(
            "rectangle by numbers"),
        panel<&KRVMovePaletteController::sharedMovePaletteController>("move"),
        panel<&KRVElementMovePaletteController::sharedElementMovePaletteController>("element move"),
        panel<&KRVDAndDMovePaletteController::sharedDAndDMovePaletteController>(
            "move along an edge"),
        panel<&KRVRotateByNumberPaletteController::sharedRotateByNumberPaletteController>("rotate"),
        panel<&KRVScaleByNumberPaletteController::sharedScaleByNumberPaletteController>("scale"),
        panel<&KRVSplitShapesPaletteController::sharedSplitShapesPaletteController>("split"),
        panel<&KRVRequestStringPaletteController::sharedRequestStringPaletteController>(
            "request string"),
        panel<&KRVRequestTimesPaletteController::sharedRequestTimesPaletteController>(
            "request times"),
        panel<&KRVRequestFlatnessPaletteController::sharedRequestFlatnessPaletteController>(
            "request flatness"),
        panel<&KRVGLOperationPaletteController::sharedGLOperationPaletteController>(
            "boolean operation"),
        panel<&KRVSXFFileInfomationPaletteController::sharedSXFFileInfomationPaletteController>(
            "file information"),
        panel<&KRVPartCreatePaletteController::sharedPartCreatePaletteController>("parts"),
        panel<&KRVPartItemCreatePaletteController::sharedPartItemCreatePaletteController>(
            "new part"),
        panel<&KRVMarkerCreatePaletteController::sharedMarkerCreatePaletteController>(
            "point marker"),
        panel<&KRVInspectorPanelController::sharedInspectorPanelController>("inspector"),
        {"inspector, two kinds selected",
         [](WindowTextsTest& test) -> QWidget& {
             // Two kinds at once make the inspector show a mixed selection. This row has no close
             // step, so it does not put the single circle back for the rows after it.
             test.view->selectManager()->replaceSelectedShapes({test.circle, test.rectangle});
             return KRVInspectorPanelController::sharedInspectorPanelController().window();
         }},
        panel<&KRVLayerPanelController::sharedLayerPanelController>("layers"),
        {"layer sheet",
         [](WindowTextsTest&) -> QWidget& {
             return KRVLayerPanelController::sharedLayerPanelController().editWindow();
         }},
        {"delete layers sheet",
         [](WindowTextsTest&) -> QWidget& {
             return KRVLayerPanelController::sharedLayerPanelController().deleteWindow();
         }},
        panel<&KRVGradientPanelController::sharedGradientPanelController>("gradients"),
        panel<&KRVShadowPanelController::sharedShadowPanelController>("shadow"),
        panel<&KRVToolPanelController::sharedToolPanelController>("tools"),
        panel<&KRVAttachArrowPaletteController::sharedAttachArrowPaletteController>(
            "attach arrows"),
        sheet<KRVShowLineWidthItemEditPaletteCommand>(
            "line widths", editorOf<&sharedLineWidthItemEditNibController>),
        sheet<KRVShowDashItemEditPaletteCommand>("dashes",
                                                 editorOf<&sharedDashItemEditNibController>),
        sheet<KRVShowHatchItemEditPaletteCommand>("hatches",
                                                  editorOf<&sharedHatchItemEditNibController>),
        sheet<KRVShowStyleEditPaletteCommand>("styles", editorOf<&sharedStyleEditNibController>),
        sheet<KRVShowPartItemEditPaletteCommand>("part items",
                                                 editorOf<&sharedPartItemEditNibController>),
        sheet<KRVShowFormItemEditPaletteCommand>("form",
                                                 editorOf<&sharedFormItemEditNibController>),
        sheet<KRVShowSectionItemEditPaletteCommand>("section",
                                                    editorOf<&sharedSectionItemEditNibController>),
        sheet<KRVShowDocumentValueEditPaletteCommand>(
            "document values", editorOf<&sharedDocumentValueEditPaletteController>),
        sheet<KRVShowValuesInAdvanceEditPaletteCommand>(
            "preset values", editorOf<&sharedValuesInAdvanceEditPaletteController>),
        sheet<KRVShowPredicatePaletteCommand>("search",
                                              editorOf<&sharedPredicatePaletteController>),
        panel<&KRVResourceImportPaletteController::sharedHatchItemImportPaletteController>(
            "hatch import"),
        panel<&KRVResourceImportPaletteController::sharedStyleImportPaletteController>(
            "style import"),
        panel<&KRVPartItemImportPaletteController::sharedPartItemImportPaletteController>(
            "part import"),
        {"short-cuts",
         [](WindowTextsTest&) -> QWidget& {
             KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
             auto& editor =
                 KRVShortCutKeyEditPaletteController::sharedShortCutKeyEditPaletteController();
             // The managers go in before the window is handed out, so the editor has the program's
             // short-cuts and menus to work with when its texts are read.
             editor.setEditManager(&delegate.shortCutManager(), &delegate.mainMenuManager());
             return editor.window();
         }},
        {"preferences",
         [](WindowTextsTest&) -> QWidget& {
             auto& panel = KRVUserDefaultsPanelController::sharedUserDefaultsPanelController();
             panel.setEditDictionary(
                 pf::UserDefaults::standardUserDefaults().dictionaryRepresentation());
             return panel.window();
         },
         [] {
             // Takes the dictionary away again, so the shared panel does not go on holding the
             // values given to it for this row.
             KRVUserDefaultsPanelController::sharedUserDefaultsPanelController().setEditDictionary(
                 std::nullopt);
         }},
        panel<&KRVRequestLayerAtPastboardPaletteController::
                  sharedRequestLayerAtPastboardPaletteController>("paste layers"),
        panel<&KRVMacToWindowsChangeFontNameController::
                  sharedMacToWindowsChangeFontNamePaletteController>("fonts to Windows"),
        panel<&KRVWindowsToMacChangeFontNameController::
                  sharedWindowsToMacChangeFontNamePaletteController>("fonts to Mac"),
        // Its title, its rows and their titles are the script's.
        {"script table",
         [](WindowTextsTest&) -> QWidget& {
             // Here the controller itself is the widget, so it is returned directly.
             return KRVTableForScriptController::sharedTableForScriptController();
         },
         [] {}, false},
        {"toolbar customization",
         [](WindowTextsTest& test) -> QWidget& {
             const pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
             // Held by the fixture because the row returns a reference: a dialog local to the
             // lambda would be destroyed before its texts were read.
             test.ownWindow = std::make_unique<KRVToolbarCustomizationDialog>(
                 KRVDocumentToolbar::allowedItemIdentifiers(defaults),
                 KRVDocumentToolbar::allowedItemIdentifiers(defaults),
                 KRVDocumentToolbar::defaultItemIdentifiers(defaults));
             return *test.ownWindow;
         }},
        {"about",
         [](WindowTextsTest&) -> QWidget& {
             KRVAboutPanel* about = KRVAboutPanel::orderFrontStandardAboutPanel();
             return *about;
         },
         [] { KRVAboutPanel::orderFrontStandardAboutPanel()->close(); }},
        {"shape colours",
         [](WindowTextsTest&) -> QWidget& {
             return KRVShapeColorMatrixController::sharedShapeColorMatrixController().myWindow();
         },
         [] {}, false},
    };
}

TEST_F(WindowTextsTest, EveryPaletteSheetAndPanelReadsAsEnglish)
{
    for (const WindowRow& row : everyPaletteSheetAndPanel()) {
        // expectEnglish() does not assert, so the close step is reached even when texts fail, and
        // a faulty sheet does not stay open under the next row.
        expectEnglish(row.open(*this), row.name, row.titled);
        row.close();
    }
}

// Escape did not close the New Part dialog, only its Cancel button did. In every window with a
// Cancel button, shown with the keyboard where it starts, Escape presses that button.
TEST_F(WindowTextsTest, EscapePressesTheCancelButtonOfEveryWindowWithOne)
{
    // The mnemonic mark and the case are ignored, but the whole text has to match: "&Cancel"
    // counts, "Cancel All" does not.
    const auto readsCancel = [](const QAbstractButton& button) {
        return button.text().remove(u'&').compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) ==
               0;
    };
    QStringList cancelled;
    for (const WindowRow& row : everyPaletteSheetAndPanel()) {
        SCOPED_TRACE(row.name);
        QWidget& window = row.open(*this);
        // The table's open steps mostly just fetch a window; it is shown here so that the focus
        // stands where a user would find it.
        window.show();
        QAbstractButton* cancel = nullptr;
        // findChildren() also reaches into dialogs that are children of this window. The test on
        // window() leaves their buttons out, since a key sent to this window is not meant for
        // them.
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (button->isVisibleTo(&window) && button->window() == &window && readsCancel(*button))
                cancel = button;
        if (cancel) {
            int presses = 0;
            // The connection is kept so that it can be cut again: the lambda holds a reference to
            // the local presses, while the button of a shared window lives on after this turn of
            // the loop.
            const QMetaObject::Connection counting =
                QObject::connect(cancel, &QAbstractButton::clicked, [&presses] { ++presses; });
            // The key goes to the widget with the focus, because a field may handle Escape itself
            // and keep it from the window. With no focus widget the window gets the key directly.
            QWidget* keys = window.focusWidget() ? window.focusWidget() : &window;
            QTest::keyClick(keys, Qt::Key_Escape);
            QObject::disconnect(counting);
            // Exactly one press: none means the key was swallowed, two would mean that it was
            // handled in two places.
            EXPECT_EQ(presses, 1);
            cancelled.append(QString::fromLatin1(row.name));
        }
        // Hidden before the close step, since for many rows that step does nothing and the window
        // would stay on screen.
        window.hide();
        row.close();
    }
    // The loop above checks nothing for a window in which it finds no Cancel button. These names,
    // spelt as in the window table, make sure that the check really took place for them.
    for (const char* name : {"new part", "parts", "boolean operation", "request flatness",
                             "file information", "line widths", "short-cuts", "preferences"})
        EXPECT_TRUE(cancelled.contains(QString::fromLatin1(name))) << name;
}

TEST_F(WindowTextsTest, EveryCommandViewReadsAsEnglish)
{
    KRVCommandViewController& commands = KRVCommandViewController::sharedCommandViewController();
    for (auto record = commands.commandViewsDic().cbegin();
         record != commands.commandViewsDic().cend(); ++record) {
        // Checked as a part without a title; the record's key names the command in a failure.
        expectEnglish(*record->commandView, record.key().toStdString(), false);
    }
}

// The SXF font palettes' first header read "ont on this compute": each column is at least as
// wide as its header, in the window as it first shows.
TEST(FontNamePalettes, EveryColumnShowsItsHeaderWhole)
{
    KRVChangeFontNameController* palettes[] = {
        &KRVMacToWindowsChangeFontNameController::
            sharedMacToWindowsChangeFontNamePaletteController(),
        &KRVWindowsToMacChangeFontNameController::
            sharedWindowsToMacChangeFontNamePaletteController(),
    };
    for (KRVChangeFontNameController* palette : palettes) {
        SCOPED_TRACE(palette->window().windowTitle().toStdString());
        palette->window().show();
        // Column widths may settle only when the window is really on screen and its queued events
        // have run; measured sooner, they could be those from before the layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette->window()));
        QCoreApplication::processEvents();
        const QHeaderView& header = *palette->table().horizontalHeader();
        // The size hint is the room a section needs for its header text and margins, so an equal
        // size is enough.
        for (int column = 0; column < header.count(); ++column)
            EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column))
                << header.model()->headerData(column, Qt::Horizontal).toString().toStdString();
        palette->window().hide();
    }
}

// "Horizontal or Vertical Dimension" was cut off after "Dimens".
TEST(CommandBox, EveryCommandNameFits)
{
    QFile table(QStringLiteral(TRALM_SOURCE_DIR "/bundle/en.lproj/LocalizableCommandName.strings"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    QStringList problems;
    const QHash<QString, QString> names =
        pf::StringTable::entriesFromData(table.readAll(), problems);
    // Guards against a table that was read wrongly or came out nearly empty, for which the loop
    // below would pass with little or nothing checked.
    ASSERT_GT(names.size(), 50);
    KRVCommandBox box;
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        // A null view with a name's key leaves the name as the thing to fit. The box is never
        // shown, so cutOffLabels() sizes it afresh for each name before measuring.
        box.setCommandView(nullptr, name.key());
        // Makes sure that the box shows the table's words for the key; otherwise the width check
        // would pass or fail on some other text.
        ASSERT_EQ(box.textField()->text(), name.value());
        EXPECT_TRUE(cutOffLabels(box).empty()) << name.value().toStdString();
    }
}

} // namespace
