#pragma once

#include "platform/ApplicationOwned.h"

#include <QEasingCurve>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>

class KRVDisappearAnimationView;

// The puff of smoke shown where an item was dragged off and removed: a small frameless,
// see-through window centred on a screen point shows the five pictures of "poof" in turn,
// with the sound "disappear", and goes away after a fifth of a second. A start while it runs
// moves it to the new point and begins again with the first picture.
//
// It always lasts 0.2 s at 25 frames a second, whatever duration its maker asks for. Time is
// read from a clock that tests may replace; the frames come from a timer, or from
// advanceFrame.
class KRVDisappearAnimation : public QObject {
    Q_OBJECT
public:
    static constexpr int durationMs = 200;
    static constexpr int framesPerSecond = 25;
    static constexpr int windowSize = 30;

    // The duration is not used (see above); the curve shapes the progress.
    KRVDisappearAnimation(double durationSeconds, QEasingCurve curve);
    ~KRVDisappearAnimation() override;

    // A screen point, in the screen's own coordinates (y down).
    void startAnimationWithPoint(QPoint point);
    bool isAnimating() const { return m_timer.isActive(); }
    // One frame at the clock's present time.
    void advanceFrame();
    // The platform's frame: records the progress, draws the picture of the counter and counts
    // on; at the end hides the window and puts the counter back to 0.
    void setCurrentProgress(double progress);
    double currentProgress() const { return m_progress; }

    QWidget& window() { return *m_window; }
    KRVDisappearAnimationView& view() { return *m_view; }
    quint64 count() const { return m_count; }

    // Milliseconds from any fixed origin; by default the monotonic clock.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);

private:
    QEasingCurve m_curve;
    pf::ApplicationOwned<QWidget> m_window;
    KRVDisappearAnimationView* m_view = nullptr;
    QTimer m_timer;
    Clock m_clock;
    qint64 m_startedAt = 0;
    double m_progress = 0;
    quint64 m_count = 0;
};
