/*
 * Checks that clearing our own clipboard data takes back what setOwnClipboardData placed there,
 * but leaves text that has replaced it since.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

TEST(Clipboard, OnlyOurOwnDataIsWithdrawn)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* own = new QMimeData;
    own->setText(QStringLiteral("ours"));
    pf::setOwnClipboardData(own);
    EXPECT_TRUE(pf::clipboardHoldsOwnData());
    pf::clearOwnClipboardData();
    EXPECT_FALSE(pf::clipboardHoldsOwnData());
    EXPECT_NE(clipboard->text(), QStringLiteral("ours"));

    own = new QMimeData;
    own->setText(QStringLiteral("ours"));
    pf::setOwnClipboardData(own);
    // Goes round pf, as another program's copy would, so the clear below has to notice the change.
    clipboard->setText(QStringLiteral("someone else's"));
    EXPECT_FALSE(pf::clipboardHoldsOwnData());
    pf::clearOwnClipboardData();
    EXPECT_EQ(clipboard->text(), QStringLiteral("someone else's"));
    // The clipboard is shared by the whole process, so it is left empty.
    clipboard->clear();
}

} // namespace
