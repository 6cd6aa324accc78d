/*
 * Checks that Escape presses the Cancel button of a dialog, and which button counts as that. The
 * main test builds one window for each row, sends the key to its focus and counts the clicks on
 * the button. The rows without a click cover a modifier, a disabled button, a field that accepts
 * the key and a window that is no dialog. The last two tests call the search for the button and
 * the check of its title directly.
 */
#include "platform/DialogCancel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A dialog that ignores reject, as a running modal palette does: only its buttons end it.
class ButtonsOnlyDialog : public QDialog {
public:
    // QDialog answers Escape by calling reject. With that empty the key has no effect of its own,
    // so a click has to come from the code under test.
    void reject() override {}
};

// A field that takes Escape for itself, as an edited cell or an open list does.
class EscapeTakingField : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // An accepted key does not travel on to the parent, and the row with this field expects no
        // click.
        if (event->key() == Qt::Key_Escape)
            event->accept();
        else
            QLineEdit::keyPressEvent(event);
    }
};

struct Built {
    // Owns the widgets below it; the other two pointers are borrowed and hold while this lives.
    std::unique_ptr<QWidget> window;
    QAbstractButton* cancel = nullptr;
    // Where the key is typed: the window's focus.
    QWidget* focus = nullptr;
};

// The window needs its layout beforehand, which withColumn provides. The button belongs to the
// window.
QPushButton* addButton(QWidget& window, const QString& title)
{
    auto* button = new QPushButton(title, &window);
    window.layout()->addWidget(button);
    return button;
}

// Takes the window and gives it back, so that it can wrap make_unique inside an initializer. The
// layout is owned by the window it is made for, hence no pointer is kept.
std::unique_ptr<QWidget> withColumn(std::unique_ptr<QWidget> window)
{
    new QVBoxLayout(window.get());
    return window;
}

TEST(DialogCancel, EscapePressesTheCancelButtonOfADialog)
{
    // The rows that expect a click rest on this call; a ButtonsOnlyDialog alone would let Escape
    // pass without effect.
    pf::installEscapePressesCancel();
    const struct {
        const char* name;
        // A function and not a finished window, so that each row's widgets exist just while that
        // row runs.
        std::function<Built()> build;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        bool pressed;
    } rows[] = {
        {"a button box's Cancel",
         [] {
             Built built{withColumn(std::make_unique<QDialog>())};
             auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                              built.window.get());
             built.window->layout()->addWidget(box);
             built.cancel = box->button(QDialogButtonBox::Cancel);
             return built;
         },
         Qt::NoModifier, true},
        {"a button titled Cancel, with a field holding the keyboard",
         [] {
             Built built{withColumn(std::make_unique<QDialog>())};
             built.focus = new QLineEdit(built.window.get());
             built.window->layout()->addWidget(built.focus);
             addButton(*built.window, QStringLiteral("OK"));
             built.cancel = addButton(*built.window, QStringLiteral("Cancel"));
             return built;
         },
         Qt::NoModifier, true},
        {"a dialog that ignores reject, its Cancel in capitals",
         [] {
             Built built{withColumn(std::make_unique<ButtonsOnlyDialog>())};
             built.cancel = addButton(*built.window, QStringLiteral("CANCEL"));
             return built;
         },
         Qt::NoModifier, true},
        {"a tool window",
         [] {
             // Not a QDialog, yet its Tool flag makes it count as one; the last row uses the same
             // class without the flag and expects no click. The "&" marks the mnemonic and does
             // not spoil the title.
             Built built{withColumn(std::make_unique<QWidget>(nullptr, Qt::Tool))};
             built.cancel = addButton(*built.window, QStringLiteral("&Cancel"));
             return built;
         },
         Qt::NoModifier, true},
        {"Shift+Escape",
         [] {
             Built built{withColumn(std::make_unique<ButtonsOnlyDialog>())};
             built.cancel = addButton(*built.window, QStringLiteral("Cancel"));
             return built;
         },
         Qt::ShiftModifier, false},
        {"a disabled Cancel",
         [] {
             Built built{withColumn(std::make_unique<ButtonsOnlyDialog>())};
             built.cancel = addButton(*built.window, QStringLiteral("Cancel"));
             built.cancel->setEnabled(false);
             return built;
         },
         Qt::NoModifier, false},
        {"a field that takes Escape",
         [] {
             Built built{withColumn(std::make_unique<ButtonsOnlyDialog>())};
             // Made without a parent: adding it to the window's layout makes the window its owner.
             built.focus = new EscapeTakingField;
             built.window->layout()->addWidget(built.focus);
             built.cancel = addButton(*built.window, QStringLiteral("Cancel"));
             return built;
         },
         Qt::NoModifier, false},
        {"a document window is no dialog",
         [] {
             Built built{withColumn(std::make_unique<QWidget>())};
             built.cancel = addButton(*built.window, QStringLiteral("Cancel"));
             return built;
         },
         Qt::NoModifier, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Built built = row.build();
        built.window->show();
        int clicks = 0;
        // Counted rather than flagged, so a key that pressed the button twice would fail as well.
        QObject::connect(built.cancel, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        // A row that names no field has the key sent to the window itself.
        QWidget* target = built.focus ? built.focus : built.window.get();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape, row.modifiers);
        EXPECT_EQ(clicks, row.pressed ? 1 : 0);
    }
}

// The window's own Cancel only: not one of a dialog inside it, nor one it hides; a button box's
// reject button whatever its title.
TEST(DialogCancel, TheCancelButtonIsTheWindowsOwn)
{
    QDialog outer;
    auto* column = new QVBoxLayout(&outer);
    auto* inner = new QDialog(&outer);
    // This button is a descendant of the outer dialog too, so a plain search through all children
    // would wrongly find it.
    new QPushButton(QStringLiteral("Cancel"), inner);
    auto* hidden = new QPushButton(QStringLiteral("Cancel"), &outer);
    hidden->hide();
    column->addWidget(hidden);
    EXPECT_EQ(pf::cancelButtonOfWindow(outer), nullptr);

    auto* box = new QDialogButtonBox(&outer);
    // Found by its role, as the title "Close" does not read as Cancel.
    QPushButton* close = box->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    column->addWidget(box);
    // The dialogs here are never shown, so no button is visible yet. What rules a button out is
    // having been hidden on purpose, not merely waiting for its window to appear.
    EXPECT_EQ(pf::cancelButtonOfWindow(outer), close);
    EXPECT_EQ(pf::cancelButtonOfWindow(*inner), inner->findChild<QAbstractButton*>());
}

TEST(DialogCancel, TitlesThatReadCancel)
{
    // Case, outer blanks and the mnemonic sign are ignored, but the rest has to match as a whole:
    // "Cancelled" and "Cancel All" start with the word and are refused.
    for (const char* title : {"Cancel", "&Cancel", "CANCEL", "cancel", " Cancel "})
        EXPECT_TRUE(pf::readsCancel(QString::fromLatin1(title))) << title;
    for (const char* title : {"", "OK", "Cancelled", "Don't Save", "Cancel All"})
        EXPECT_FALSE(pf::readsCancel(QString::fromLatin1(title))) << title;
}

} // namespace
