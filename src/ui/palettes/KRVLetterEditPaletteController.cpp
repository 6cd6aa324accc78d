/*
 * Runs one window for two jobs: editing letters that exist and entering a letter being created.
 * For a new letter the fields are bound to a model letter kept by the controller, so the values
 * entered last come up again, and m_createShape directs shapesToApply to the new letter alone.
 * Applying writes the enabled keys, then drops the cached string measurements before the bounds
 * are remade. The line can also be completed from the sub-text field, and REC records it as a
 * preset before it presses OK.
 */
#include "ui/palettes/KRVLetterEditPaletteController.h"

#include "annotations/KRVLetter.h"
#include "platform/Bundle.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "ui/controls/KRVFontNamePopUpButton.h"
#include "ui/controls/KRVGetResponderValue.h"
#include "ui/controls/KRVPanel.h"
#include "ui/controls/KRVSubTextField.h"
#include "ui/controls/KRVTextAttributedView.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/controls/KRVPlaceholderFill.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The values type of the preset letter texts.
constexpr long letterTextValuesType = 0;

// A missing key gives an empty list, so callers need no check. Entries that are not strings are
// dropped, not converted: 8, "10", "12" gives "10" and "12".
QStringList bundleStringList(const QVariantMap& lists, const QString& key)
{
    QStringList strings;
    for (const QVariant& value : lists.value(key).toList())
        if (value.typeId() == QMetaType::QString)
            strings.push_back(value.toString());
    return strings;
}

} // namespace

KRVLetterEditPaletteController& KRVLetterEditPaletteController::sharedLetterEditPaletteController()
{
    static KRVLetterEditPaletteController controller;
    return controller;
}

KRVLetterEditPaletteController::KRVLetterEditPaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVLetterEditPalette"))
{
    // Makes the model letter along with the controller; later calls return the same one.
    modleShape();
}

QStringList KRVLetterEditPaletteController::editKeys() const
{
    return KRVLetter::keysForEditProperties();
}

const std::shared_ptr<KRVLetter>& KRVLetterEditPaletteController::modleShape()
{
    if (!m_modleShape)
        m_modleShape = std::make_shared<KRVLetter>();
    return m_modleShape;
}

void KRVLetterEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout& drawer)
{
    QWidget* parent = form.parentWidget();
    // The letter field first: each run starts in it.
    m_letterField = &addValuesField(form, QStringLiteral("line"), QStringLiteral("Text"), true);
    m_letterField->setValuesType(letterTextValuesType);

    m_subTextField = new KRVSubTextField(parent);
    m_subTextField->setObjectName(QStringLiteral("subText"));
    m_subTextField->setDelegate(
        [this](KRVSubTextField& control) { return controlTextShouldEndEditing(control); });
    form.addRow(paletteText(QStringLiteral("sub text:")), m_subTextField);

    m_fontSizeValueField =
        &addValuesField(form, QStringLiteral("fontPoint"), QStringLiteral("Font size"));
    m_stringAngleValueField =
        &addValuesField(form, QStringLiteral("stringAngle"), QStringLiteral("Angle"));
    QString error;
    // A property list that is no map becomes an empty one here, and both fields then offer no
    // choices.
    const QVariantMap lists = pf::Bundle::propertyList(QStringLiteral("valuesList"), error).toMap();
    m_fontSizeValueField->setStringList(bundleStringList(lists, QStringLiteral("sizeOfFontList")));
    m_stringAngleValueField->setStringList(
        bundleStringList(lists, QStringLiteral("angleOfShapeList")));

    addPopUp(form, QStringLiteral("fontName"), QStringLiteral("Font"),
             *new KRVFontNamePopUpButton(parent));

    auto* placement = new QComboBox(parent);
    // The data is the stored placement, 1 to 9, and not the entry's index, 0 to 8: the entry at
    // index 4 stores 5.
    for (int index = 1; index <= 9; ++index)
        placement->addItem(QString::number(index), index);
    addPopUp(form, QStringLiteral("stringPlacement"), QStringLiteral("Placement"), *placement);

    auto* direction = new QComboBox(parent);
    direction->addItem(paletteText(QStringLiteral("Horizontal")),
                       static_cast<qulonglong>(KRVShapeWithString::horizontalDirect));
    direction->addItem(paletteText(QStringLiteral("Vertical")),
                       static_cast<qulonglong>(KRVShapeWithString::verticalDirect));
    addPopUp(form, QStringLiteral("stringDirect"), QStringLiteral("Direction"), *direction);

    m_recButton = new QPushButton(paletteText(QStringLiteral("REC")), parent);
    m_recButton->setObjectName(QStringLiteral("REC"));
    // As OK and Cancel: the field being edited keeps the focus until the button acts.
    m_recButton->setFocusPolicy(Qt::NoFocus);
    connect(m_recButton, &QPushButton::clicked, this, [this] { addValuesInAdvance(); });
    form.addRow(m_recButton);

    // The drawer: the spacing settings and their sample.
    auto* drawerForm = new QFormLayout;
    drawer.addLayout(drawerForm);
    addRealField(*drawerForm, QStringLiteral("stringSlant"), QStringLiteral("Slant"));
    addRealField(*drawerForm, QStringLiteral("kerningPoint"), QStringLiteral("Kerning"));
    addRealField(*drawerForm, QStringLiteral("expansion"), QStringLiteral("Expansion"));
    m_textAttributedView = new KRVTextAttributedView(drawer.parentWidget());
    m_textAttributedView->setMinimumSize(120, 40);
    drawer.addWidget(m_textAttributedView);
    // One binding name is bound to three key paths, so the sample follows kerning, expansion and
    // slant alike.
    for (const char* key :
         {"selection.kerningPoint", "selection.expansion", "selection.stringSlant"})
        m_textAttributedView->bind(KRVTextAttributedView::attributedValueBinding,
                                   &editShapeController(), QString::fromLatin1(key));
}

KRVValuesTextField& KRVLetterEditPaletteController::letterField()
{
    window();
    return *m_letterField;
}

KRVSubTextField& KRVLetterEditPaletteController::subTextField()
{
    window();
    return *m_subTextField;
}

KRVValuesTextField& KRVLetterEditPaletteController::fontSizeValueField()
{
    window();
    return *m_fontSizeValueField;
}

KRVValuesTextField& KRVLetterEditPaletteController::stringAngleValueField()
{
    window();
    return *m_stringAngleValueField;
}

QPushButton& KRVLetterEditPaletteController::recordButton()
{
    window();
    return *m_recButton;
}

KRVTextAttributedView& KRVLetterEditPaletteController::textAttributedView()
{
    window();
    return *m_textAttributedView;
}

QString KRVLetterEditPaletteController::letterFieldText() const
{
    // Unlike letterField(), this does not build the window; before the field exists the text is
    // empty.
    return m_letterField ? m_letterField->text() : QString();
}

// Refuses a null letter, and also a call during a run, which would otherwise replace m_createShape
// and the bound shape under the run in progress.
long KRVLetterEditPaletteController::showWindowInCreating(const std::shared_ptr<KRVLetter>& letter)
{
    if (!letter || isRunning())
        return cancelCode;
    // The fields have to exist before they are bound to the model below.
    window();
    setIsPlural(false);
    // Set before the run, because shapesToApply consults it to find where the values go.
    m_createShape = letter;
    bindFieldsToShape(modleShape());
    const long code = runModal();
    // Unbinding and the reset below belong together: a letter left in m_createShape would draw the
    // values of a later editing run to itself.
    bindFieldsToShape(nullptr);
    m_createShape.reset();
    // An empty line counts as cancelled even after OK, so the caller is not told to keep a letter
    // without text. The model is asked, as it is the shape the fields were bound to.
    if (modleShape()->line().isEmpty())
        return cancelCode;
    return code;
}

KRVEditPaletteController::ShapeList KRVLetterEditPaletteController::shapesToApply() const
{
    // Creation is tested first and wins over the other cases. Otherwise a single edit goes to the
    // handed shape, and only a plural one to the base class's list.
    if (m_createShape)
        return {m_createShape};
    if (!plural())
        return {handedShape()};
    return KRVEditPaletteController::shapesToApply();
}

// Shapes that are not letters are passed over. Switched-off keys are skipped, so letters that
// differ in such a value keep their own.
void KRVLetterEditPaletteController::applyEditPropertiesToShapes(const ShapeList& shapes)
{
    const QStringList keys = editKeys();
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        auto* letter = dynamic_cast<KRVLetter*>(shape.get());
        if (!letter)
            continue;
        for (const QString& key : keys)
            if (isEnabledKey(key))
                letter->setValueForKey(editValue(key), key);
        // The caches may still describe the old text, font or spacing, so they are cleared before
        // makeRealBounds; the other way round, the new bounds could rest on old measurements.
        letter->clearCacheValue();
        letter->clearCacheStringSize();
        letter->clearCacheStringRect();
        letter->makeRealBounds();
        letter->didChangeBounds();
    }
}

void KRVLetterEditPaletteController::addValuesInAdvance()
{
    // Committing the field being edited comes before reading it, as the button takes no focus and
    // a click alone ends no editing. A refusal stops here, with nothing recorded and the palette
    // still open.
    if (!isRunning() || !KRVGetResponderValue(window()))
        return;
    if (const std::shared_ptr<KRVValuesInAdvanceManager> presets =
            KRVValuesTextField::currentValuesInAdvanceManager())
        presets->valueTypeAppendNewValue(m_letterField->valuesType(), m_letterField->text());
    // Reached without a preset manager too: the text is then not recorded, but OK still applies
    // it.
    buttonAction(Button::OK);
}

bool KRVLetterEditPaletteController::controlTextShouldEndEditing(KRVSubTextField& control)
{
    // A fill that does not fit (counts that differ, more values than a fill takes) leaves the
    // line as it was.
    if (const std::optional<QString> filled =
            KRVFillPlaceholders(letterFieldText(), control.text()))
        setEditValue(*filled, QStringLiteral("line"));
    return true;
}

void KRVLetterEditPaletteController::windowDidBecomeKey()
{
    // Typing goes to the line whenever the window becomes key. The test covers a window that
    // becomes key before its fields are made.
    if (m_letterField)
        m_letterField->setFocus(Qt::ActiveWindowFocusReason);
    KRVEditPaletteController::windowDidBecomeKey();
}
