/*
 * Checks that the name field and the kind list of a save dialog follow each other in both
 * directions. Each case builds a new SaveDialog, whose constructor links the two and then finds
 * the dialog's own widgets. The tests type into one widget or pick from the other, and read the
 * outcome back from the dialog.
 */
#include "platform/SaveTypeFollowsName.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kinds = QStringLiteral(
    "Drawing (*.vexo);;Drawing, keyed form (*.vebu);;SXF (SFC) (*.sfc);;SXF (Part 21) (*.p21)");

struct SaveDialog {
    QFileDialog dialog{nullptr, QStringLiteral("Save"), QString(), kinds};
    // Both pointers refer to children of the dialog, which owns them.
    QLineEdit* name = nullptr;
    QComboBox* kind = nullptr;

    SaveDialog()
    {
        // A native dialog has no child widgets to find, so Qt's own must be chosen before the
        // lookups below.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        pf::linkSaveTypeToName(dialog);
        name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        kind = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    }

    // As a user picks a kind from the pop-up.
    void choose(const QString& filter)
    {
        // findText gives -1 for a filter not in the list; the assertion then leaves this helper
        // only, not the calling test.
        const int index = kind->findText(filter);
        ASSERT_GE(index, 0) << filter.toStdString();
        kind->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice.
        emit kind->activated(index);
    }
};

} // namespace

// The fault: with a name ending ".sfc" the dialog still showed "Drawing (*.vexo)".
TEST(SaveTypeFollowsName, TheKindShownFollowsTheExtensionTyped)
{
    struct Row {
        const char* name;
        const char* typed;
        const char* kind;
    };
    const Row rows[] = {
        {"SFC", "plan.sfc", "SXF (SFC) (*.sfc)"},
        {"Part 21 in capitals", "plan.P21", "SXF (Part 21) (*.p21)"},
        {"keyed form", "plan.vebu", "Drawing, keyed form (*.vebu)"},
        {"an extension no kind has leaves the kind", "plan.txt", "Drawing (*.vexo)"},
        {"no extension leaves the kind", "plan", "Drawing (*.vexo)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row starts again on the first kind, which the last two rows expect
        // to stay.
        SaveDialog save;
        ASSERT_TRUE(save.name && save.kind);
        // Keys arrive one at a time, so "plan.P21" passes through "plan.P2", which matches no
        // kind.
        QTest::keyClicks(save.name, QString::fromLatin1(row.typed));
        EXPECT_EQ(save.dialog.selectedNameFilter(), QString::fromLatin1(row.kind));
    }
}

TEST(SaveTypeFollowsName, TheNameTakesTheExtensionOfTheKindChosen)
{
    SaveDialog save;
    ASSERT_TRUE(save.name && save.kind);
    QTest::keyClicks(save.name, QStringLiteral("plan.vexo"));
    save.choose(QStringLiteral("SXF (SFC) (*.sfc)"));
    EXPECT_EQ(save.name->text(), QStringLiteral("plan.sfc"));
    save.choose(QStringLiteral("SXF (Part 21) (*.p21)"));
    EXPECT_EQ(save.name->text(), QStringLiteral("plan.p21"));

    // A name without an extension gets the chosen kind's, and on accepting too.
    save.name->clear();
    QTest::keyClicks(save.name, QStringLiteral("survey"));
    save.choose(QStringLiteral("SXF (SFC) (*.sfc)"));
    EXPECT_EQ(save.name->text(), QStringLiteral("survey.sfc"));
    EXPECT_EQ(save.dialog.defaultSuffix(), QStringLiteral("sfc"));
}
