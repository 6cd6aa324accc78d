/*
 * Fills the group palette with two pop-ups whose entries pair a shown name with the value stored
 * in the group. The keys to edit come from KRVGroup, and showing and applying them is left to the
 * base class.
 */
#include "ui/palettes/KRVGroupEditPaletteController.h"

#include "platform/BlendMode.h"
#include "shapes/KRVGroup.h"

#include <QComboBox>

#include <iterator>
#include <vector>

KRVGroupEditPaletteController& KRVGroupEditPaletteController::sharedGroupEditPaletteController()
{
    static KRVGroupEditPaletteController controller;
    return controller;
}

KRVGroupEditPaletteController::KRVGroupEditPaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVGroupEditPalette"))
{
}

QStringList KRVGroupEditPaletteController::editKeys() const
{
    return KRVGroup::keysForEditProperties();
}

void KRVGroupEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout&)
{
    // The separable and non-separable modes, numbered as stored: the first sixteen.
    const char* const blendNames[] = {"Normal",     "Multiply",   "Screen",      "Overlay",
                                      "Darken",     "Lighten",    "Color Dodge", "Color Burn",
                                      "Soft Light", "Hard Light", "Difference",  "Exclusion",
                                      "Hue",        "Saturation", "Color",       "Luminosity"};
    // Names are matched to modes by position alone, so the table must end exactly at Luminosity;
    // one name too many or too few stops the build. Two names swapped would still compile.
    static_assert(std::size(blendNames) == int(pf::BlendMode::Luminosity) + 1);
    std::vector<std::pair<QString, QVariant>> blendModes;
    // The index is the stored number: "Normal" gives 0, "Multiply" 1 and "Luminosity" 15. It is
    // kept as unsigned long in the variant.
    for (unsigned long mode = 0; mode < std::size(blendNames); ++mode)
        blendModes.emplace_back(QString::fromLatin1(blendNames[mode]), QVariant::fromValue(mode));
    addPopUp(form, QStringLiteral("blendMode"), QStringLiteral("Blend mode"), blendModes);
    addPopUp(form, QStringLiteral("drawMode"), QStringLiteral("Draw mode"),
             {{QStringLiteral("Normal"), QVariant::fromValue(KRVGroupDrawModeNormal)},
              {QStringLiteral("Clip"), QVariant::fromValue(KRVGroupDrawModeClip)},
              {QStringLiteral("Mask"), QVariant::fromValue(KRVGroupDrawModeMask)},
              {QStringLiteral("Blend"), QVariant::fromValue(KRVGroupDrawModeBlend)}});
}
