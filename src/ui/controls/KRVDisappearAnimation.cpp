#include "ui/controls/KRVDisappearAnimation.h"

#include "geometry/KRVPoint.h"
#include "platform/Sound.h"
#include "ui/controls/KRVDisappearAnimationView.h"

#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

KRVDisappearAnimation::KRVDisappearAnimation(double /*durationSeconds*/, QEasingCurve curve)
    : m_curve(std::move(curve)), m_clock(monotonicMs)
{
    m_window.reset(new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                            Qt::WindowTransparentForInput |
                                            Qt::WindowDoesNotAcceptFocus));
    m_window->setObjectName(QStringLiteral("disappearAnimation"));
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->resize(windowSize, windowSize);
    m_view = new KRVDisappearAnimationView(m_window.get());
    m_view->setGeometry(0, 0, windowSize, windowSize);

    m_timer.setInterval(1000 / framesPerSecond);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &KRVDisappearAnimation::advanceFrame);
}

KRVDisappearAnimation::~KRVDisappearAnimation() = default;

void KRVDisappearAnimation::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(monotonicMs);
}

void KRVDisappearAnimation::startAnimationWithPoint(QPoint point)
{
    pf::playSound(QStringLiteral("disappear"));
    m_window->move(point - QPoint(windowSize / 2, windowSize / 2));
    m_window->show();
    m_window->raise();
    m_count = 0;
    m_progress = 0;
    m_startedAt = m_clock();
    m_timer.start();
}

void KRVDisappearAnimation::advanceFrame()
{
    const double elapsed = double(m_clock() - m_startedAt) / durationMs;
    const double linear = std::clamp(elapsed, 0.0, 1.0);
    setCurrentProgress(linear >= 1 ? 1.0 : m_curve.valueForProgress(linear));
}

void KRVDisappearAnimation::setCurrentProgress(double progress)
{
    m_progress = progress;
    m_view->setAnimationCount(m_count);
    m_view->repaint();
    ++m_count;
    if (KRVEqualFloats(float(progress), 1.0f)) {
        m_timer.stop();
        m_window->hide();
        m_count = 0;
    }
}
