#include "platform/PageLayoutDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPageSize>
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

    const QSizeF a3(297 * pointsPerMillimetre, 420 * pointsPerMillimetre);
    choosePaper(dialog, QStringLiteral("A3"));
    EXPECT_EQ(dialog.printInfo().paperSize(), a3.transposed()) << "landscape stays";
    dialog.portraitButton().click();
    EXPECT_EQ(dialog.printInfo().paperSize(), a3);

    choosePaper(dialog, QStringLiteral("Custom"));
    ASSERT_TRUE(dialog.paperWidthField().isEnabled());
    EXPECT_EQ(dialog.paperSizeBox().currentText(), QStringLiteral("Custom"))
        << "still custom though the size has a name";
    dialog.paperWidthField().setValue(100);
    EXPECT_NEAR(dialog.printInfo().paperSize().width(), 100 * pointsPerMillimetre, 1e-9);
    EXPECT_EQ(dialog.printInfo().paperSize().height(), a3.height()) << "the other length is kept";
    EXPECT_TRUE(dialog.portraitButton().isChecked());

    const QSizeF custom = dialog.printInfo().paperSize();
    dialog.landscapeButton().click();
    EXPECT_EQ(dialog.printInfo().paperSize(), custom.transposed()) << "turned exactly";
}

// A named paper was stored in whole points: A4 across as 842 × 595, which the fields showed as
// 297.0 × 209.9 mm, and on which a sheet twice its height took three pages down.
TEST(PageLayoutDialog, ANamedPaperKeepsItsExactSize)
{
    const struct {
        const char* name;
        QPageSize::PageSizeId id;
        QSizeF before;
        QSizeF points;
        QSizeF shown;
    } rows[] = {
        {"A4 across",
         QPageSize::A4,
         {842, 595},
         {841.8897637795276, 595.2755905511812},
         {297, 210}},
        {"A4 upright",
         QPageSize::A4,
         {600, 800},
         {595.2755905511812, 841.8897637795276},
         {210, 297}},
        {"A3 across",
         QPageSize::A3,
         {842, 595},
         {1190.5511811023623, 841.8897637795276},
         {420, 297}},
        {"A2 upright",
         QPageSize::A2,
         {595, 842},
         {1190.5511811023623, 1683.7795275590552},
         {420, 594}},
        {"B5 of JIS upright",
         QPageSize::JisB5,
         {595, 842},
         {515.9055118110236, 728.503937007874},
         {182, 257}},
        {"Letter across", QPageSize::Letter, {842, 595}, {792, 612}, {279.4, 215.9}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pf::PageLayoutDialog dialog(paperOf(row.before.width(), row.before.height()));
        choosePaper(dialog, QPageSize::name(row.id));
        const QSizeF stored = dialog.printInfo().paperSize();
        EXPECT_NEAR(stored.width(), row.points.width(), 1e-9);
        EXPECT_NEAR(stored.height(), row.points.height(), 1e-9);
        EXPECT_EQ(dialog.landscapeButton().isChecked(), row.before.width() > row.before.height());
        EXPECT_DOUBLE_EQ(dialog.paperWidthField().value(), row.shown.width());
        EXPECT_DOUBLE_EQ(dialog.paperHeightField().value(), row.shown.height());
        EXPECT_EQ(dialog.paperSizeBox().currentText(), QPageSize::name(row.id))
            << "the stored size has its name";
    }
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
