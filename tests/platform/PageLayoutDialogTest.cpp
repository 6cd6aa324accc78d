#include "platform/PageLayoutDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr double pointsPerMillimetre = 72.0 / 25.4;

pf::PrintInfo paperOf(double width, double height)
{
    pf::PrintInfo info;
    info.setPaperSize(QSizeF(width, height));
    return info;
}

// The user picks an entry of the paper list.
void choosePaper(pf::PageLayoutDialog& dialog, const QString& name)
{
    QComboBox& box = dialog.paperSizeBox();
    const int index = box.findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    box.setCurrentIndex(index);
    emit box.activated(index);
}

// The fields round to a tenth of a millimetre; what the user did not touch must not be
// rounded with them, nor may an entry the dialog does not show be lost.
TEST(PageLayoutDialog, UntouchedSettingsComeBackExactly)
{
    pf::PrintInfo odd = paperOf(595.3, 841.9);
    odd.setLeftMargin(20.123456);
    odd.setTopMargin(33.3333333);
    odd.setScalingFactor(0.987654321);
    odd.dictionary().insert(QStringLiteral("NSJobDisposition"), QStringLiteral("NSPrintSaveJob"));
    pf::PrintInfo broken;
    broken.dictionary().insert(pf::PrintInfo::ScalingFactorKey, QStringLiteral("large"));
    const struct {
        const char* name;
        pf::PrintInfo info;
    } rows[] = {
        {"nothing stored", pf::PrintInfo()},
        {"odd numbers and a foreign entry", odd},
        {"a scale that is no number", broken},
        {"a paper wider than the fields reach", paperOf(1e6, 20)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pf::PageLayoutDialog dialog(row.info);
        EXPECT_TRUE(dialog.printInfo().dictionary() == row.info.dictionary());
        // Clicking the orientation the paper has already changes nothing either.
        (row.info.paperSize().width() > row.info.paperSize().height() ? dialog.landscapeButton()
                                                                      : dialog.portraitButton())
            .click();
        EXPECT_TRUE(dialog.printInfo().dictionary() == row.info.dictionary());
    }
}

TEST(PageLayoutDialog, PaperIsChosenByNameOrLengthAndTurnedByOrientation)
{
    pf::PageLayoutDialog dialog(paperOf(842, 595));
    EXPECT_EQ(dialog.paperSizeBox().currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(dialog.landscapeButton().isChecked());
    EXPECT_FALSE(dialog.paperWidthField().isEnabled()) << "a named paper has its lengths";

    choosePaper(dialog, QStringLiteral("A3"));
    EXPECT_EQ(dialog.printInfo().paperSize(), QSizeF(1191, 842)) << "landscape stays";
    dialog.portraitButton().click();
    EXPECT_EQ(dialog.printInfo().paperSize(), QSizeF(842, 1191));

    choosePaper(dialog, QStringLiteral("Custom"));
    ASSERT_TRUE(dialog.paperWidthField().isEnabled());
    EXPECT_EQ(dialog.paperSizeBox().currentText(), QStringLiteral("Custom"))
        << "still custom though the size has a name";
    dialog.paperWidthField().setValue(100);
    EXPECT_NEAR(dialog.printInfo().paperSize().width(), 100 * pointsPerMillimetre, 1e-9);
    EXPECT_EQ(dialog.printInfo().paperSize().height(), 1191) << "the other length is kept";
    EXPECT_TRUE(dialog.portraitButton().isChecked());

    const QSizeF custom = dialog.printInfo().paperSize();
    dialog.landscapeButton().click();
    EXPECT_EQ(dialog.printInfo().paperSize(), custom.transposed()) << "turned exactly";
}

TEST(PageLayoutDialog, MarginsAndScaleTakeTheFieldsAndOkNeedsRoomToPrint)
{
    pf::PageLayoutDialog dialog{pf::PrintInfo()};
    dialog.marginField(pf::PageLayoutDialog::Left).setValue(10);
    dialog.scaleField().setValue(50);
    const pf::PrintInfo& edited = dialog.printInfo();
    EXPECT_NEAR(edited.leftMargin(), 10 * pointsPerMillimetre, 1e-9);
    EXPECT_DOUBLE_EQ(edited.scalingFactor(), 0.5);
    EXPECT_FALSE(edited.dictionary().contains(pf::PrintInfo::TopMarginKey))
        << "an untouched margin is not written";
    EXPECT_TRUE(dialog.okButton().isEnabled());

    // 200 mm on the left and a inch on the right leave nothing of a 210 mm wide page.
    dialog.marginField(pf::PageLayoutDialog::Left).setValue(200);
    EXPECT_FALSE(dialog.okButton().isEnabled());
    dialog.marginField(pf::PageLayoutDialog::Left).setValue(20);
    EXPECT_TRUE(dialog.okButton().isEnabled());
    dialog.marginField(pf::PageLayoutDialog::Top).setValue(150);
    dialog.marginField(pf::PageLayoutDialog::Bottom).setValue(150);
    EXPECT_FALSE(dialog.okButton().isEnabled());
}

} // namespace
