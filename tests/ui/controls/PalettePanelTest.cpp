#include "ui/controls/KRVDAndDMovePanel.h"
#include "ui/controls/KRVGetResponderValue.h"
#include "ui/controls/KRVPanel.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/palettes/KRVDAndDMovePaletteController.h"
#include "ui/palettes/KRVRectangleCreatePaletteController.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QPoint pointer(600, 500);

// Where the widget's centre lies on the screen.
QPoint centreOnScreen(const QWidget& widget)
{
    return widget.mapToGlobal(widget.rect().center());
}

void expectNear(QPoint actual, QPoint expected, int pixels = 1)
{
    EXPECT_LE((actual - expected).manhattanLength(), pixels)
        << "(" << actual.x() << ", " << actual.y() << ") vs (" << expected.x() << ", "
        << expected.y() << ")";
}

struct PalettePanelPlacement : ::testing::Test {
    void SetUp() override
    {
        QCursor::setPos(pointer);
        if (QCursor::pos() != pointer)
            GTEST_SKIP() << "this platform does not move the pointer";
    }
};

TEST_F(PalettePanelPlacement, FirstOwnOKButtonOpensUnderThePointer)
{
    KRVPanel panel;
    auto* layout = new QVBoxLayout(&panel);
    // A button titled "OK" inside a box is not one of the panel's own buttons.
    auto* box = new QWidget(&panel);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->addWidget(new QPushButton(QStringLiteral("OK"), box));
    layout->addWidget(box);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &panel);
    auto* ok = new QPushButton(QStringLiteral("OK"), &panel);
    auto* laterOk = new QPushButton(QStringLiteral("OK"), &panel);
    for (QWidget* button :
         {static_cast<QWidget*>(cancel), static_cast<QWidget*>(ok), static_cast<QWidget*>(laterOk)})
        layout->addWidget(button);
    panel.adjustSize();
    panel.center();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    expectNear(centreOnScreen(*ok), pointer);
}

TEST_F(PalettePanelPlacement, WithoutAnOKButtonThePanelIsCentredOnTheScreen)
{
    KRVPanel panel;
    auto* layout = new QVBoxLayout(&panel);
    layout->addWidget(new QPushButton(QStringLiteral("Cancel"), &panel));
    panel.adjustSize();
    panel.center();
    expectNear(panel.geometry().center(),
               QGuiApplication::primaryScreen()->availableGeometry().center(), 2);
}

TEST_F(PalettePanelPlacement, DragAndDropMovePanelCentresItsContentsUnderThePointer)
{
    KRVDAndDMovePanel panel;
    panel.resize(200, 120);
    panel.center();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    expectNear(centreOnScreen(panel), pointer);
}

// The distance of a move along an edge is asked right where the edge was clicked.
TEST_F(PalettePanelPlacement, MoveAlongAnEdgePaletteOpensUnderThePointer)
{
    QDialog& window = KRVDAndDMovePaletteController::sharedDAndDMovePaletteController().window();
    EXPECT_TRUE(qobject_cast<KRVDAndDMovePanel*>(&window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectNear(centreOnScreen(window), pointer);
    window.hide();
}

TEST_F(PalettePanelPlacement, NumbersPaletteOpensWithItsOKButtonUnderThePointer)
{
    KRVRectangleCreatePaletteController palette;
    palette.window();
    expectNear(centreOnScreen(palette.okButton()), pointer);
}

// A shown, active panel with two preset-value fields and an ordinary line edit.
struct PalettePanelFields : ::testing::Test {
    KRVPanel panel;
    KRVValuesTextField* first = new KRVValuesTextField(&panel);
    KRVValuesTextField* second = new KRVValuesTextField(&panel);
    QLineEdit* plain = new QLineEdit(&panel);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &panel);

    PalettePanelFields()
    {
        auto* layout = new QVBoxLayout(&panel);
        for (QWidget* widget : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                                static_cast<QWidget*>(plain), static_cast<QWidget*>(ok)})
            layout->addWidget(widget);
        ok->setFocusPolicy(Qt::NoFocus);
        for (KRVValuesTextField* field : {first, second}) {
            field->setValuesType(3);
            field->setStringList({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20")});
            field->setText(QStringLiteral("5"));
        }
        panel.show();
        panel.activateWindow();
    }
    void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowActive(&panel)); }
    void focus(QWidget* widget)
    {
        widget->setFocus();
        ASSERT_TRUE(widget->hasFocus());
    }
    // One wheel step down, over the panel's button.
    void wheelOverButton()
    {
        const QPointF at = ok->geometry().center();
        QWheelEvent wheel(at, panel.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&panel, &wheel);
    }
};

TEST_F(PalettePanelFields, WheelStepsGoToTheValuesFieldBeingEditedOnly)
{
    focus(second);
    wheelOverButton();
    EXPECT_EQ(second->text(), QStringLiteral("10"));
    EXPECT_EQ(first->text(), QStringLiteral("5"));

    focus(plain);
    wheelOverButton();
    EXPECT_EQ(first->text(), QStringLiteral("5"));
    EXPECT_EQ(second->text(), QStringLiteral("10"));
}

TEST_F(PalettePanelFields, BackAndForwardMouseButtonsMoveTheFocusBetweenFields)
{
    focus(first);
    QTest::mouseClick(first, Qt::ForwardButton);
    EXPECT_TRUE(second->hasFocus());
    QTest::mouseClick(second, Qt::BackButton);
    EXPECT_TRUE(first->hasFocus());
    // Over any part of the panel.
    QTest::mouseClick(ok, Qt::ForwardButton);
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(PalettePanelFields, ARefusedTextKeepsTheFocusWhereItIs)
{
    focus(first);
    first->setText(QStringLiteral("abc"));
    QTest::mouseClick(first, Qt::ForwardButton);
    EXPECT_TRUE(first->hasFocus());
}

TEST(PalettePanelResponderValue, TheFocusedFieldsTypedTextEndsItsEditing)
{
    QWidget window;
    auto* field = new KRVRealTextField(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    QStringList asked;
    field->setDelegate([&](KRVRealTextField& f) {
        asked.append(f.text());
        return true;
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->clearFocus();

    EXPECT_TRUE(KRVGetResponderValue(window)) << "nothing edited yet: nothing to refuse";
    EXPECT_TRUE(asked.isEmpty());

    field->setFocus();
    field->setText(QStringLiteral("12"));
    EXPECT_TRUE(KRVGetResponderValue(window));
    EXPECT_EQ(asked, QStringList{QStringLiteral("12")});

    field->setText(QStringLiteral("twelve"));
    EXPECT_FALSE(KRVGetResponderValue(window)) << "no number: refused";
}

} // namespace
