/*
 * Steps a short picture animation by hand and checks its window, its sound and the picture shown.
 * The fixture replaces the clock with its own counter; framesAt moves that counter and calls
 * advanceFrame, so timing is exact and nothing waits. One test goes through the application
 * delegate and its shared animation, and the last draws the view alone into an image.
 */
#include "app/KRVAppDelegate.h"
#include "platform/Sound.h"
#include "ui/controls/KRVDisappearAnimation.h"
#include "ui/controls/KRVDisappearAnimationView.h"

#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QImage>
#include <QWidget>

#include <vector>

namespace {

// An animation on a clock the test sets, with the sounds it plays recorded.
struct DisappearAnimation : ::testing::Test {
    // The maker asks for 10 s, as the application does.
    KRVDisappearAnimation animation{10.0, QEasingCurve(QEasingCurve::InOutSine)};
    // Starts away from zero, so only the time elapsed since a start can give the right picture.
    qint64 now = 1000;
    QStringList sounds;
    // Catches sounds by name while the fixture lives, including those of the delegate's animation.
    pf::SoundHookScope soundHook{[this](const QString& name) { sounds.append(name); }};

    DisappearAnimation()
    {
        animation.setClock([this] { return now; });
    }
    // The pictures drawn by frames at the given times from the start, up to the end.
    std::vector<quint64> framesAt(const std::vector<qint64>& times)
    {
        // Times count from the moment of this call, not from the animation's start; a second call
        // goes on from where the first left the clock.
        const qint64 start = now;
        std::vector<quint64> drawn;
        for (qint64 time : times) {
            now = start + time;
            animation.advanceFrame();
            drawn.push_back(animation.view().animationCount());
            // The ending frame is still recorded, but later times are skipped, so the result can
            // be shorter than the list given.
            if (!animation.isAnimating())
                break;
        }
        return drawn;
    }
};

TEST_F(DisappearAnimation, OpensCentredOnThePointWithItsSound)
{
    animation.startAnimationWithPoint(QPoint(100, 100));
    // Half of the 30-point window is 15, and 100 - 15 = 85.
    EXPECT_EQ(animation.window().pos(), QPoint(85, 85));
    EXPECT_EQ(animation.window().size(), QSize(30, 30));
    EXPECT_TRUE(animation.window().isVisible());
    EXPECT_EQ(sounds, QStringList{QStringLiteral("disappear")});
}

TEST_F(DisappearAnimation, ShowsFivePicturesInAFifthOfASecondAndEnds)
{
    animation.startAnimationWithPoint(QPoint(100, 100));
    // Pictures advance every 40 ms. The frame at 200 ms shows picture 4 and closes the window in
    // the same step.
    EXPECT_EQ(framesAt({40, 80, 120, 160, 200}), (std::vector<quint64>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(animation.isAnimating()) << "the 10 s asked for are not waited";
    EXPECT_FALSE(animation.window().isVisible());
    EXPECT_EQ(animation.count(), 0u);
    EXPECT_DOUBLE_EQ(animation.currentProgress(), 1.0);
}

TEST_F(DisappearAnimation, AStartWhileRunningBeginsAgainAtTheFirstPicture)
{
    animation.startAnimationWithPoint(QPoint(100, 100));
    framesAt({40, 80, 120});
    animation.startAnimationWithPoint(QPoint(300, 200));
    EXPECT_EQ(animation.window().pos(), QPoint(285, 185));
    EXPECT_EQ(framesAt({40, 80}), (std::vector<quint64>{0, 1}));
    EXPECT_TRUE(animation.isAnimating());
    // The clock is already 80 ms past the restart, so this frame comes at 280 ms. A late frame
    // skips no picture: it shows the next one, 2, and ends the run because the 200 ms are over.
    EXPECT_EQ(framesAt({200}), std::vector<quint64>{2});
    EXPECT_FALSE(animation.window().isVisible());
}

TEST_F(DisappearAnimation, ApplicationDelegateStartsTheOneAnimation)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    delegate.startDisappearAnimetionWithPoint(QPoint(100, 100));
    KRVDisappearAnimation& shared = delegate.disappearAnimation();
    EXPECT_EQ(&shared, &delegate.disappearAnimation());
    EXPECT_TRUE(shared.isAnimating());
    EXPECT_EQ(shared.window().pos(), QPoint(85, 85));
    EXPECT_EQ(sounds, QStringList{QStringLiteral("disappear")});
}

// Whether any pixel of the picture shows.
bool anyInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

QImage rendered(KRVDisappearAnimationView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Asking for the children alone leaves out the widget's background, which would otherwise
    // count as ink.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(DisappearAnimationView, DrawsPicturesZeroToFourAndNothingPastThem)
{
    KRVDisappearAnimationView view;
    view.resize(30, 30);
    ASSERT_FALSE(view.image().isNull()) << "the bundle image \"poof\"";
    EXPECT_EQ(view.image().width(), 128);
    // Five pictures of 128 points each, one above the other, need a height of 5 * 128 = 640.
    EXPECT_GE(view.image().height(), 640);
    for (quint64 picture : {0u, 4u}) {
        view.setAnimationCount(picture);
        EXPECT_TRUE(anyInk(rendered(view))) << "picture " << picture;
    }
    // The first number past the strip: it draws nothing instead of failing or wrapping round to
    // picture 0.
    view.setAnimationCount(5);
    EXPECT_FALSE(anyInk(rendered(view)));
}

} // namespace
