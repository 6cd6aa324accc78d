/*
 * Runs the two font name palettes, Mac to Windows and Windows to Mac, and checks which edits reach
 * the font manager. A palette run blocks until it is answered, so each run is answered by a timer,
 * by an installed runner or by a running script command. The palettes are shared while the font
 * managers are local to a test, so a manager must be taken away from its palette before it goes
 * out of scope.
 */
#include "resources/KRVFontManager.h"
#include "scripting/KRVScriptCommand.h"
#include "ui/panels/KRVMacToWindowsChangeFontNameController.h"
#include "ui/panels/KRVWindowsFontNamePopUpButtonCell.h"
#include "ui/panels/KRVWindowsToMacChangeFontNameController.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Once the palette's window shows: edits the given cell through the table's model, as the
// user's editor does, then presses OK or Cancel.
struct PaletteAnswer {
    QTimer timer;
    // Counts the firings that found the window visible; a value of 1 also shows that the click
    // closed it at once.
    int shown = 0;

    PaletteAnswer(KRVChangeFontNameController& palette, int row, int column, QString name, bool ok)
    {
        // A zero interval fires whenever the event loop is idle, also in the loop that runs while
        // the palette is open.
        timer.setInterval(0);
        // The lambda holds this and the palette by reference. The timer is a member, so leaving
        // the scope of the answer ends its firing.
        QObject::connect(&timer, &QTimer::timeout, [&palette, this, row, column, name, ok] {
            // The timer may fire before the palette is up; such rounds change nothing and are not
            // counted.
            if (!palette.window().isVisible())
                return;
            ++shown;
            QAbstractItemModel* model = palette.table().model();
            model->setData(model->index(row, column), name, Qt::EditRole);
            (ok ? palette.okButton() : palette.cancelButton()).click();
        });
        timer.start();
    }
};

// The mapping of a write: two fonts, each proposed under its own name.
void addWriteMapping(KRVFontManager& fonts)
{
    // Each added name is proposed for both columns: entry 0 reads Osaka and Osaka, entry 1
    // Hiragino and Hiragino.
    fonts.addMacFontName("Osaka");
    fonts.addMacFontName("Hiragino");
}

} // namespace

TEST(FontNamePalettes, MacToWindowsOkKeepsTheEditAndCancelStopsTheWrite)
{
    auto& palette = KRVMacToWindowsChangeFontNameController::
        sharedMacToWindowsChangeFontNamePaletteController();
    KRVFontManager fonts;
    addWriteMapping(fonts);
    {
        // Column 1 holds the Windows names, so this edits the proposal for Hiragino.
        PaletteAnswer answer(palette, 1, 1, QStringLiteral("ＭＳ ゴシック"), true);
        EXPECT_TRUE(fonts.showMacToWindowsChangeFontNamePalette());
        EXPECT_EQ(answer.shown, 1);
    }
    EXPECT_EQ(fonts.fontNameDics()[1].windowsFontName, QStringLiteral("ＭＳ ゴシック"));
    // The palette outlives the local manager, so a pointer kept after the run would dangle.
    EXPECT_EQ(palette.manager(), nullptr) << "the manager is taken away after the run";
    EXPECT_EQ(palette.table().model()->rowCount(), 0);

    // Cancel: the write is abandoned and the names are as they were.
    const auto before = fonts.fontNameDics();
    {
        PaletteAnswer answer(palette, 0, 1, QStringLiteral("Arial"), false);
        EXPECT_FALSE(fonts.showMacToWindowsChangeFontNamePalette());
        EXPECT_EQ(answer.shown, 1);
    }
    // The names kept by the earlier OK are part of the expected state: Cancel takes back the edits
    // of its own run alone.
    EXPECT_EQ(fonts.fontNameDics(), before);
}

// A read proposes the file's own fonts: Cancel keeps them.
TEST(FontNamePalettes, WindowsToMacCancelKeepsTheProposedNames)
{
    auto& palette = KRVWindowsToMacChangeFontNameController::
        sharedWindowsToMacChangeFontNamePaletteController();
    KRVFontManager fonts;
    fonts.addWindowsFontName(QStringLiteral("ＭＳ 明朝"));
    {
        // In this direction the Mac name in column 0 is the one edited.
        PaletteAnswer answer(palette, 0, 0, QStringLiteral("Hiragino"), false);
        EXPECT_FALSE(fonts.showWindowsToMacChangeFontNamePalette());
    }
    // Codes count from 1: the first font added answers to 1, not 0.
    EXPECT_EQ(fonts.macFontNameFromWindowsFontSxfCode(1), QStringLiteral("ＭＳ 明朝"));
    {
        PaletteAnswer answer(palette, 0, 0, QStringLiteral("Hiragino"), true);
        EXPECT_TRUE(fonts.showWindowsToMacChangeFontNamePalette());
    }
    EXPECT_EQ(fonts.macFontNameFromWindowsFontSxfCode(1), QStringLiteral("Hiragino"));
}

TEST(FontNamePalettes, EachPaletteEditsItsOwnColumnOnly)
{
    struct Row {
        const char* name;
        // A function, so that the shared palette is fetched when its row runs; the base reference
        // lets one loop serve both classes.
        std::function<KRVChangeFontNameController&()> palette;
        int editable;
    };
    const Row rows[] = {
        {"Mac to Windows",
         []() -> KRVChangeFontNameController& {
             return KRVMacToWindowsChangeFontNameController::
                 sharedMacToWindowsChangeFontNamePaletteController();
         },
         1},
        {"Windows to Mac",
         []() -> KRVChangeFontNameController& {
             return KRVWindowsToMacChangeFontNameController::
                 sharedWindowsToMacChangeFontNamePaletteController();
         },
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared inside the loop, so the palette must let go of it at the end of each round.
        KRVFontManager fonts;
        addWriteMapping(fonts);
        KRVChangeFontNameController& palette = row.palette();
        palette.setManager(&fonts);
        QAbstractItemModel* model = palette.table().model();
        ASSERT_EQ(model->rowCount(), 2);
        EXPECT_EQ(model->index(1, 0).data().toString(), "Hiragino");
        EXPECT_EQ(model->index(1, 1).data().toString(), "Hiragino");
        EXPECT_TRUE(model->flags(model->index(0, row.editable)) & Qt::ItemIsEditable);
        // 1 - editable names the other column: 0 for the first palette, 1 for the second.
        EXPECT_FALSE(model->flags(model->index(0, 1 - row.editable)) & Qt::ItemIsEditable);
        // The model itself must refuse the write, as a direct setData does not ask for the flags.
        EXPECT_FALSE(model->setData(model->index(0, 1 - row.editable), "x", Qt::EditRole));
        palette.setManager(nullptr);
        EXPECT_EQ(model->rowCount(), 0);
    }
}

TEST(FontNamePalettes, WindowsNameEditorOffersFourNamesAndKeepsATypedOne)
{
    auto& palette = KRVMacToWindowsChangeFontNameController::
        sharedMacToWindowsChangeFontNamePaletteController();
    KRVFontManager fonts;
    addWriteMapping(fonts);
    palette.setManager(&fonts);
    QTableView& table = palette.table();
    QAbstractItemDelegate* delegate = table.itemDelegateForColumn(1);
    ASSERT_TRUE(delegate);
    const QModelIndex cell = table.model()->index(0, 1);
    // The delegate is driven by hand in the order a view uses: create the editor, fill it from the
    // cell, write it back.
    QWidget* editor = delegate->createEditor(table.viewport(), QStyleOptionViewItem(), cell);
    auto* box = qobject_cast<QComboBox*>(editor);
    ASSERT_TRUE(box);
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered.append(box->itemText(i));
    EXPECT_EQ(offered, KRVWindowsFontNamePopUpButtonCell::fontMenu());
    EXPECT_EQ(offered.size(), 4);
    delegate->setEditorData(box, cell);
    EXPECT_EQ(box->currentText(), "Osaka") << "a name the menu does not offer is shown as typed";

    box->setEditText("Meiryo");
    delegate->setModelData(box, table.model(), cell);
    EXPECT_EQ(fonts.fontNameDics()[0].windowsFontName, "Meiryo");
    EXPECT_EQ(box->count(), 4) << "a typed name is not added to the menu";
    // The editor's parent is the viewport of a shared palette, which would keep it alive after the
    // test.
    delete editor;
    palette.setManager(nullptr);
}

// Nothing may wait for a user who is not there: a runner answers the palette in tests, and a
// script takes the names as proposed without a window.
TEST(FontNamePalettes, ARunnerOrAScriptAnswersInPlaceOfTheUser)
{
    KRVFontManager fonts;
    addWriteMapping(fonts);
    int shown = 0;
    // The runner captures this by reference, so the test can change its answer between runs.
    bool ok = true;
    // The runner stays installed while this object lives, so it would also count a window opened
    // by the script case below.
    const KRVChangeFontNameController::ModalRunnerScope runner{
        [&](KRVChangeFontNameController& palette) {
            ++shown;
            EXPECT_TRUE(palette.window().isVisible());
            QAbstractItemModel* model = palette.table().model();
            model->setData(model->index(0, 1), QStringLiteral("Arial"), Qt::EditRole);
            if (ok)
                palette.okButton().click();
        }};
    EXPECT_TRUE(fonts.showMacToWindowsChangeFontNamePalette());
    EXPECT_EQ(fonts.fontNameDics()[0].windowsFontName, QStringLiteral("Arial"));

    // A run the runner leaves open is cancelled: the names stay as they were.
    const auto before = fonts.fontNameDics();
    ok = false;
    EXPECT_FALSE(fonts.showMacToWindowsChangeFontNamePalette());
    EXPECT_EQ(fonts.fontNameDics(), before);
    EXPECT_EQ(shown, 2);

    KRVScriptCommand command(QStringLiteral("open"));
    const KRVScriptCommand::RunningScope running(command);
    // The script gets true without an answer from anyone: the proposed names are accepted as they
    // stand.
    EXPECT_TRUE(fonts.showWindowsToMacChangeFontNamePalette());
    EXPECT_EQ(shown, 2) << "no window for a script";
    EXPECT_EQ(fonts.fontNameDics(), before);
}
