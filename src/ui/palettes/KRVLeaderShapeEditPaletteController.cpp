/*
 * Lets the text of a leader shape be typed or be completed from a second field, and lets it be
 * recorded as a preset. Both ways of editing end in setEditValue under the same key, while
 * recording takes the text from the field. The values type given at construction picks the preset
 * kind that is both offered and added to. A subclass has to call addTextEntryControls while
 * building its window, since the accessors dereference the pointers set there.
 */
#include "ui/palettes/KRVLeaderShapeEditPaletteController.h"

#include "resources/KRVValuesInAdvanceManager.h"
#include "ui/controls/KRVGetResponderValue.h"
#include "ui/controls/KRVPanel.h"
#include "ui/controls/KRVPlaceholderFill.h"
#include "ui/controls/KRVSubTextField.h"
#include "ui/controls/KRVValuesTextField.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>

namespace {

const QString leaderTextKey = QStringLiteral("numberString");

} // namespace

KRVLeaderShapeEditPaletteController::KRVLeaderShapeEditPaletteController(QString nibName,
                                                                         long valuesType)
    : KRVDimensionEditPaletteController(std::move(nibName)), m_valuesType(valuesType)
{
}

KRVValuesTextField& KRVLeaderShapeEditPaletteController::textCombo()
{
    window();
    return *m_textCombo;
}

KRVSubTextField& KRVLeaderShapeEditPaletteController::subTextField()
{
    window();
    return *m_subTextField;
}

QPushButton& KRVLeaderShapeEditPaletteController::recButton()
{
    window();
    return *m_recButton;
}

QPushButton& KRVLeaderShapeEditPaletteController::addButton()
{
    window();
    return *m_addButton;
}

void KRVLeaderShapeEditPaletteController::addTextEntryControls(QFormLayout& form)
{
    m_textCombo = new KRVValuesTextField(form.parentWidget());
    m_textCombo->setObjectName(leaderTextKey);
    m_textCombo->setValuesType(m_valuesType);
    m_textCombo->installEventFilter(this);
    // Any text is accepted, an empty one too, as the answer is true whatever was typed.
    m_textCombo->setDelegate([this](KRVRealTextField& field) {
        setEditValue(field.text(), leaderTextKey);
        return true;
    });
    addBoundControl(form, leaderTextKey, QStringLiteral("Text"), *m_textCombo,
                    [this](const QVariant& value) { m_textCombo->setText(value.toString()); });

    m_subTextField = new KRVSubTextField(form.parentWidget());
    m_subTextField->setObjectName(QStringLiteral("subText"));
    m_subTextField->setDelegate(
        [this](KRVSubTextField& field) { return controlTextShouldEndEditing(field); });
    form.addRow(paletteText(QStringLiteral("Values")), m_subTextField);

    auto* buttons = new QHBoxLayout;
    m_recButton = new QPushButton(paletteText(QStringLiteral("REC")), form.parentWidget());
    m_recButton->setObjectName(QStringLiteral("REC"));
    // Reached from the keyboard too; the focus stays in the field being edited.
    m_recButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_addButton = new QPushButton(paletteText(QStringLiteral("Add")), form.parentWidget());
    m_addButton->setObjectName(QStringLiteral("addValuesInAdvance"));
    for (QPushButton* button : {m_recButton, m_addButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        // In a QDialog push buttons are auto-default and could take the Return key meant for OK.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    form.addRow(buttons);
    connect(m_recButton, &QPushButton::clicked, this, [this] { recordAction(); });
    connect(m_addButton, &QPushButton::clicked, this, [this] { addValuesInAdvance(); });
}

void KRVLeaderShapeEditPaletteController::recordAction()
{
    // The buttons take no focus, so a click leaves the text being typed uncommitted. It has to be
    // committed first, or the old value would be applied; after a refusal nothing is recorded
    // either.
    if (!KRVGetResponderValue(window()))
        return;
    addValuesInAdvance();
    buttonAction(Button::OK);
}

// Adds the text as it stands in the field, and does nothing when there is no current preset
// manager.
void KRVLeaderShapeEditPaletteController::addValuesInAdvance()
{
    // A text already listed is not added again.
    if (const std::shared_ptr<KRVValuesInAdvanceManager> presets =
            KRVValuesTextField::currentValuesInAdvanceManager())
        presets->valueTypeAppendNewValue(m_valuesType, textCombo().text());
}

bool KRVLeaderShapeEditPaletteController::controlTextShouldEndEditing(KRVSubTextField& control)
{
    // The text "%@-%@" needs two values; given just one, there is no fill and nothing is written.
    // The pattern is read from the text field, so once a fill is shown there its placeholders are
    // used up.
    if (const std::optional<QString> filled =
            KRVFillPlaceholders(textCombo().text(), control.text()))
        setEditValue(*filled, leaderTextKey);
    return true;
}
