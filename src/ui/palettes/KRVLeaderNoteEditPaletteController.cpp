/*
 * Edits leader notes, with line width and dash handled as items of the document and not as
 * numbers. Choosing an entry writes its item to the edited copy; the show function goes the other
 * way and looks up the entry for the copy's item. The two pop-ups are made in awakeFromNib and
 * refilled from the copy's document at each set-up.
 */
#include "ui/palettes/KRVLeaderNoteEditPaletteController.h"

#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"

#include "resources/KRVSectionItem.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVItemPopUpButton.h"

#include <QFormLayout>
#include <QVBoxLayout>

KRVLeaderNoteEditPaletteController&
KRVLeaderNoteEditPaletteController::sharedLeaderNoteEditPaletteController()
{
    static KRVLeaderNoteEditPaletteController controller;
    return controller;
}

KRVLeaderNoteEditPaletteController::KRVLeaderNoteEditPaletteController()
    : KRVLeaderShapeEditPaletteController(QStringLiteral("KRVLeaderNoteStyleEditPalette"),
                                          leaderNoteValuesType)
{
}

QStringList KRVLeaderNoteEditPaletteController::styleKeys() const
{
    return KRVLeaderNoteStyle::keysForEditProperties();
}

QStringList KRVLeaderNoteEditPaletteController::dimensionKeys() const
{
    return KRVLeaderNote::keysForEditProperties();
}

void KRVLeaderNoteEditPaletteController::setUpEditShape()
{
    const std::shared_ptr<KRVSectionItem> section = editShape()->sectionItem();
    // A copy without a section item hands the pop-ups a null document.
    for (KRVItemPopUpButton* popUp : m_itemPopUps)
        popUp->setMenuFromDocument(section ? section->document() : nullptr);
    // Called after the menus are filled, so that a value shown from here on is looked up among the
    // entries of the right document.
    KRVLeaderShapeEditPaletteController::setUpEditShape();
}

void KRVLeaderNoteEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout& drawer)
{
    addTextEntryControls(form);
    addStyleControls(form);
    for (const auto& [key, label, kind] :
         {std::tuple{"lineWidthItem", "Line width", KRVItemPopUpButton::Kind::LineWidth},
          std::tuple{"dashItem", "Dash", KRVItemPopUpButton::Kind::Dash}}) {
        const QString name = QLatin1String(key);
        auto* popUp = new KRVItemPopUpButton(kind, form.parentWidget());
        popUp->setObjectName(name);
        m_itemPopUps.push_back(popUp);
        // The entry holds the item itself; the copy takes it as the shape's value.
        connect(popUp, &QComboBox::activated, this, [this, popUp, name](int index) {
            setEditValue(popUp->itemData(index, KRVItemPopUpButton::itemRole), name);
        });
        // Captures the pop-up by value, because the function outlives this round of the loop in
        // the connections below.
        const auto show = [popUp](const QVariant& value) {
            const pf::ObjectPointer item = pf::objectFromVariant(value);
            // Stays -1, which leaves the pop-up blank, when the value holds no item or the item is
            // not listed. Should an item be listed twice, the later entry is shown.
            int shown = -1;
            for (int index = 0; index < popUp->count() && item; ++index)
                if (pf::objectFromVariant(popUp->itemData(index, KRVItemPopUpButton::itemRole)) ==
                    item)
                    shown = index;
            // Showing a value must not reach listeners as if the user had changed it.
            const QSignalBlocker blocker(popUp);
            popUp->setCurrentIndex(shown);
        };
        addBoundControl(form, name, QLatin1String(label), *popUp, show);
        // Once the entries change, the old index may stand for another item, so the copy's value
        // is looked up again.
        connect(popUp, &KRVItemPopUpButton::entriesDidChange, this,
                [this, show, name] { show(editValue(name)); });
    }
    auto* text = new QFormLayout;
    drawer.addLayout(text);
    addTextControls(*text);
    addTextSpaceControls(*text);
}
