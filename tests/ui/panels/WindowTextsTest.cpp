#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommandBox.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/core/KRVToolPanelController.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVPanel.h"
#include "ui/palettes/KRVCircleCreatePaletteController.h"
#include "ui/palettes/KRVDAndDMovePaletteController.h"
#include "ui/palettes/KRVEditPaletteController.h"
#include "ui/palettes/KRVElementMovePaletteController.h"
#include "ui/palettes/KRVGLOperationPaletteController.h"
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
#include "ui/panels/KRVDashItemEditNibController.h"
#include "ui/panels/KRVDocumentValueEditPaletteController.h"
#include "ui/panels/KRVFormItemEditNibController.h"
#include "ui/panels/KRVGradientPanelController.h"
#include "ui/panels/KRVHatchItemEditNibController.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "ui/panels/KRVLayerPanelController.h"
#include "ui/panels/KRVLineWidthItemEditNibController.h"
#include "ui/panels/KRVMacToWindowsChangeFontNameController.h"
#include "ui/panels/KRVPartCreatePaletteController.h"
#include "ui/panels/KRVPartItemCreatePaletteController.h"
#include "ui/panels/KRVPartItemEditNibController.h"
#include "ui/panels/KRVPartItemImportPaletteController.h"
#include "ui/panels/KRVPredicatePaletteController.h"
#include "ui/panels/KRVRequestLayerAtPastboardPaletteController.h"
#include "ui/panels/KRVResourceImportPaletteController.h"
#include "ui/panels/KRVSectionItemEditNibController.h"
#include "ui/panels/KRVShadowPanelController.h"
#include "ui/panels/KRVShortCutKeyEditPaletteController.h"
#include "ui/panels/KRVStyleEditNibController.h"
#include "ui/panels/KRVUserDefaultsPanelController.h"
#include "ui/panels/KRVValuesInAdvanceEditPaletteController.h"
#include "ui/panels/KRVWindowsToMacChangeFontNameController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVShapeManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a person reads in a window, each with where it stands.
struct ShownText {
    std::string where;
    QString text;
};

std::string placeOf(const QWidget& widget, const char* what)
{
    const QString name = widget.objectName().isEmpty()
                             ? QString::fromLatin1(widget.metaObject()->className())
                             : widget.objectName();
    return name.toStdString() + " " + what;
}

std::vector<ShownText> shownTexts(QWidget& window)
{
    std::vector<ShownText> texts{{"window title", window.windowTitle()}};
    const auto add = [&](const QWidget& widget, const char* what, const QString& text) {
        if (!text.isEmpty())
            texts.push_back({placeOf(widget, what), text});
    };
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        add(*widget, "tool tip", widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(*label, "label", label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(*button, "button", button->text());
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            add(*box, "box", box->title());
        else if (auto* field = qobject_cast<QLineEdit*>(widget))
            add(*field, "field", field->text());
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int index = 0; index < tabs->count(); ++index)
                add(*tabs, "tab", tabs->tabText(index));
        if (auto* popUp = qobject_cast<QComboBox*>(widget))
            for (int index = 0; index < popUp->count(); ++index)
                add(*popUp, "entry", popUp->itemText(index));
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int section = 0; section < header->count(); ++section)
                add(*header, "header",
                    header->model()->headerData(section, header->orientation()).toString());
    }
    return texts;
}

// What reads as a program's own name rather than as English: the class prefix, a key in
// camel case ("pitchX", "lineWidthCode"), a single-precision number with all its digits
// (0.319999992847).
std::string whatIsNotEnglish(const QString& text)
{
    static const QRegularExpression camelCase(QStringLiteral("\\b[a-z]+[A-Z]\\w*"));
    static const QRegularExpression longFraction(QStringLiteral("\\d\\.\\d{7,}"));
    if (text.contains(QLatin1String("KRV")))
        return "a class name";
    if (const auto match = camelCase.match(text); match.hasMatch())
        return "the key " + match.captured().toStdString();
    if (const auto match = longFraction.match(text); match.hasMatch())
        return "the number " + match.captured().toStdString();
    return {};
}

// Labels whose text does not fit: a person sees it cut off.
std::vector<std::string> cutOffLabels(QWidget& window)
{
    // A window not shown yet is laid out as it would show.
    if (!window.isVisible())
        window.adjustSize();
    if (QLayout* layout = window.layout())
        layout->setGeometry(window.rect());
    std::vector<std::string> cut;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText ||
            !label->pixmap().isNull() || !label->isVisibleTo(&window))
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (label->contentsRect().width() < needed)
            cut.push_back(label->text().toStdString());
    }
    return cut;
}

// A part of a window (a command view) has no title of its own.
void expectEnglish(QWidget& window, const std::string& name, bool titled = true)
{
    SCOPED_TRACE(name);
    EXPECT_TRUE(!titled || !window.windowTitle().isEmpty()) << "a window without a title";
    for (const ShownText& shown : shownTexts(window)) {
        if (!titled && shown.where == "window title")
            continue;
        const std::string fault = whatIsNotEnglish(shown.text);
        EXPECT_TRUE(fault.empty())
            << shown.where << " \"" << shown.text.toStdString() << "\" shows " << fault;
    }
    for (const std::string& label : cutOffLabels(window))
        ADD_FAILURE() << "the label \"" << label << "\" is cut off";
}

// The window of a shared controller, and a window belonging to one.
template <auto shared> QWidget& windowOf()
{
    return shared().window();
}
template <auto shared, auto part> QWidget& partOf()
{
    return (shared().*part)();
}

// An untitled document with its window, in which the shapes of every kind are edited.
struct WindowTextsTest : ::testing::Test {
    std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    KRVGraphicView* view = nullptr;
    std::shared_ptr<KRVSectionItem> section;

    WindowTextsTest()
    {
        document->drawWindowController()->window();
        view = dynamic_cast<KRVGraphicView*>(document->drawWindowController()->currentView());
        section = view->sectionItem();
    }
    ~WindowTextsTest() override
    {
        view->selectManager()->clearSelectedShapes();
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        document->close();
        QCoreApplication::processEvents();
    }
};

TEST_F(WindowTextsTest, EveryEditPaletteReadsAsEnglish)
{
    const char* const kinds[] = {
        "rect",         "circle",     "arc",       "ellipse arc", "line",   "spline",
        "string",       "label",      "balloon",   "group",       "marker", "straight dim",
        "diameter dim", "radius dim", "angle dim", "text area",   "image",  "block",
    };
    int opened = 0;
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        const auto shape =
            KRVShape::newScriptingShape(QLatin1String(kind), document->generalManager().get());
        ASSERT_TRUE(shape);
        shape->setSectionItem(section);
        shape->setLayerItem(document->generalManager()->layerManager()->currentLayerItem());
        // An arc made without its angles has none to show yet.
        shape->setValueForKey(10.0, QStringLiteral("startAngle"));
        shape->setValueForKey(80.0, QStringLiteral("endAngle"));
        shape->makeRealBounds();
        section->shapeManager()->addShape(shape);
        KRVEditPaletteController* palette = KRVEditPaletteController::paletteForShape(*shape);
        if (!palette)
            continue;
        ++opened;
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
    EXPECT_EQ(opened, 17) << "every kind but the curve, which is edited in the view";
}

TEST_F(WindowTextsTest, EveryPaletteSheetAndPanelReadsAsEnglish)
{
    // The panels show the front document's contents.
    document->drawWindowController()->windowDidBecomeMain();
    struct Row {
        const char* name;
        QWidget& (*window)();
    };
    const Row rows[] = {
        {"circle by numbers",
         windowOf<&KRVCircleCreatePaletteController::sharedCircleCreatePaletteController>},
        {"rectangle by numbers",
         windowOf<&KRVRectangleCreatePaletteController::sharedRectangleCreatePaletteController>},
        {"move", windowOf<&KRVMovePaletteController::sharedMovePaletteController>},
        {"element move",
         windowOf<&KRVElementMovePaletteController::sharedElementMovePaletteController>},
        {"move along an edge",
         windowOf<&KRVDAndDMovePaletteController::sharedDAndDMovePaletteController>},
        {"rotate",
         windowOf<&KRVRotateByNumberPaletteController::sharedRotateByNumberPaletteController>},
        {"scale",
         windowOf<&KRVScaleByNumberPaletteController::sharedScaleByNumberPaletteController>},
        {"split", windowOf<&KRVSplitShapesPaletteController::sharedSplitShapesPaletteController>},
        {"request string",
         windowOf<&KRVRequestStringPaletteController::sharedRequestStringPaletteController>},
        {"request times",
         windowOf<&KRVRequestTimesPaletteController::sharedRequestTimesPaletteController>},
        {"request flatness",
         windowOf<&KRVRequestFlatnessPaletteController::sharedRequestFlatnessPaletteController>},
        {"boolean operation",
         windowOf<&KRVGLOperationPaletteController::sharedGLOperationPaletteController>},
        {"file information",
         windowOf<
             &KRVSXFFileInfomationPaletteController::sharedSXFFileInfomationPaletteController>},
        {"parts", windowOf<&KRVPartCreatePaletteController::sharedPartCreatePaletteController>},
        {"new part",
         windowOf<&KRVPartItemCreatePaletteController::sharedPartItemCreatePaletteController>},
        {"inspector", windowOf<&KRVInspectorPanelController::sharedInspectorPanelController>},
        {"layers", windowOf<&KRVLayerPanelController::sharedLayerPanelController>},
        {"layer sheet", partOf<&KRVLayerPanelController::sharedLayerPanelController,
                               &KRVLayerPanelController::editWindow>},
        {"delete layers sheet", partOf<&KRVLayerPanelController::sharedLayerPanelController,
                                       &KRVLayerPanelController::deleteWindow>},
        {"gradients", windowOf<&KRVGradientPanelController::sharedGradientPanelController>},
        {"shadow", windowOf<&KRVShadowPanelController::sharedShadowPanelController>},
        {"tools", windowOf<&KRVToolPanelController::sharedToolPanelController>},
        {"attach arrows",
         windowOf<&KRVAttachArrowPaletteController::sharedAttachArrowPaletteController>},
        {"dashes", windowOf<&KRVDashItemEditNibController::sharedDashItemEditNibController>},
        {"line widths",
         windowOf<&KRVLineWidthItemEditNibController::sharedLineWidthItemEditNibController>},
        {"hatches", windowOf<&KRVHatchItemEditNibController::sharedHatchItemEditNibController>},
        {"styles", windowOf<&KRVStyleEditNibController::sharedStyleEditNibController>},
        {"form", windowOf<&KRVFormItemEditNibController::sharedFormItemEditNibController>},
        {"section", windowOf<&KRVSectionItemEditNibController::sharedSectionItemEditNibController>},
        {"part items", windowOf<&KRVPartItemEditNibController::sharedPartItemEditNibController>},
        {"document values",
         windowOf<
             &KRVDocumentValueEditPaletteController::sharedDocumentValueEditPaletteController>},
        {"search", windowOf<&KRVPredicatePaletteController::sharedPredicatePaletteController>},
        {"hatch import",
         windowOf<&KRVResourceImportPaletteController::sharedHatchItemImportPaletteController>},
        {"style import",
         windowOf<&KRVResourceImportPaletteController::sharedStyleImportPaletteController>},
        {"part import",
         windowOf<&KRVPartItemImportPaletteController::sharedPartItemImportPaletteController>},
        {"short-cuts",
         windowOf<&KRVShortCutKeyEditPaletteController::sharedShortCutKeyEditPaletteController>},
        {"preferences",
         windowOf<&KRVUserDefaultsPanelController::sharedUserDefaultsPanelController>},
        {"preset values",
         windowOf<
             &KRVValuesInAdvanceEditPaletteController::sharedValuesInAdvanceEditPaletteController>},
        {"paste layers", windowOf<&KRVRequestLayerAtPastboardPaletteController::
                                      sharedRequestLayerAtPastboardPaletteController>},
        {"fonts to Windows", windowOf<&KRVMacToWindowsChangeFontNameController::
                                          sharedMacToWindowsChangeFontNamePaletteController>},
        {"fonts to Mac", windowOf<&KRVWindowsToMacChangeFontNameController::
                                      sharedWindowsToMacChangeFontNamePaletteController>},
    };
    for (const Row& row : rows)
        expectEnglish(row.window(), row.name);
}

TEST_F(WindowTextsTest, EveryCommandViewReadsAsEnglish)
{
    KRVCommandViewController& commands = KRVCommandViewController::sharedCommandViewController();
    for (auto record = commands.commandViewsDic().cbegin();
         record != commands.commandViewsDic().cend(); ++record) {
        expectEnglish(*record->commandView, record.key().toStdString(), false);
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
    ASSERT_GT(names.size(), 50);
    KRVCommandBox box;
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        box.setCommandView(nullptr, name.key());
        ASSERT_EQ(box.textField()->text(), name.value());
        EXPECT_TRUE(cutOffLabels(box).empty()) << name.value().toStdString();
    }
}

} // namespace
