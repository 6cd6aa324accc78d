/*
 * Checks what the arrow and marker pop-up buttons offer: how many entries, which tags, and what
 * their pictures look like. An arrow entry's icon is turned into an image, and one pixel inside
 * the arrowhead tells a hollow, solid and outlined head apart. The arrow table of the shared
 * application delegate is the reference for the entries, and a freshly made table shows that
 * building the pop-ups leaves the shared one unchanged.
 */
#include "annotations/KRVArrow.h"
#include "app/KRVAppDelegate.h"
#include "platform/BezierPath.h"
#include "ui/controls/KRVArrowPopUpButton.h"
#include "ui/controls/KRVMarkerPopUpButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>

namespace {

QImage pictureOf(const QAction& entry)
{
    const QIcon icon = entry.icon();
    // Calling first() on an empty list is not allowed, so an icon without sizes gives a null
    // image, which the caller asserts against.
    if (icon.availableSizes().isEmpty())
        return {};
    return icon.pixmap(icon.availableSizes().first()).toImage();
}

// The pixel under a point of the 50 by 14 point picture (y up, as it is drawn).
QColor pixelAt(const QImage& picture, QPointF point)
{
    const double perPoint = picture.width() / 50.0;
    // Image rows count downwards, hence 14 - y. In a picture 100 pixels wide perPoint is 2, so
    // point (9, 8) reads pixel (18, 12).
    return picture.pixelColor(int(point.x() * perPoint), int((14 - point.y()) * perPoint));
}

TEST(PicturePopUpsTest, ArrowEntriesShowEachHeadHollowSolidOrOutlined)
{
    const KRVArrow::ArrowTable& arrows = KRVAppDelegate::sharedAppDelegate().arrow().arrows();
    const auto menu = KRVArrowPopUpButton::createMenu();
    // The table has a slot per code and some may be empty; the menu has entries for the filled
    // ones alone.
    const long paths = std::count_if(arrows.begin(), arrows.end(),
                                     [](const auto& path) { return path.has_value(); });
    ASSERT_EQ(menu->actions().size(), paths);
    EXPECT_EQ(menu->actions().first()->property("tag").toLongLong(), 1);

    struct Row {
        const char* name;
        int code;
        QPointF inside;
        QColor expected;
    };
    const Row rows[] = {
        {"a square head is hollow", 2, {9, 8}, Qt::white},
        {"a triangle head is solid", 6, {20, 8}, Qt::black},
        {"a circle head is an outline", 4, {9, 8}, Qt::transparent},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Codes start at 1, so code 6 is looked up at index 5; the tag check below fails if a gap
        // in the table shifts the entries.
        const QAction* entry = menu->actions()[row.code - 1];
        ASSERT_EQ(entry->property("tag").toLongLong(), row.code);
        EXPECT_TRUE(entry->text().isEmpty());
        const QImage picture = pictureOf(*entry);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(double(picture.width()) / picture.height(), 50.0 / 14.0);
        // Comparing rgba includes the alpha, which separates a white filling from a transparent
        // one.
        EXPECT_EQ(pixelAt(picture, row.inside).rgba(), row.expected.rgba());
    }
}

TEST(PicturePopUpsTest, DrawingTheArrowPicturesLeavesTheArrowheadsAsTheyAre)
{
    // Two buttons are built, so a change to the shared arrowheads that adds up with each drawing
    // would also show in the bounds.
    KRVArrowPopUpButton first;
    KRVArrowPopUpButton second;
    EXPECT_EQ(first.count(), second.count());
    const KRVArrow::ArrowTable fresh = KRVArrow::createOriginalArrows();
    const KRVArrow::ArrowTable& used = KRVAppDelegate::sharedAppDelegate().arrow().arrows();
    for (size_t code = 0; code < fresh.size(); ++code) {
        SCOPED_TRACE(code);
        ASSERT_EQ(used[code].has_value(), fresh[code].has_value());
        if (fresh[code])
            EXPECT_EQ(used[code]->bounds(), fresh[code]->bounds());
    }
}

TEST(PicturePopUpsTest, MarkerEntriesAreTheSevenCodes)
{
    KRVMarkerPopUpButton popUp;
    ASSERT_EQ(popUp.count(), 7);
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(popUp.itemData(index).toLongLong(), index + 1);
        EXPECT_TRUE(popUp.itemText(index).isEmpty());
        EXPECT_FALSE(popUp.itemIcon(index).isNull());
    }
}

} // namespace
