#pragma once

#include <QImage>
#include <QWidget>

// Draws one picture of the puff of smoke: the bundle image "poof" is a strip of five
// 128 × 128 pictures from top to bottom, and animationCount names the one drawn, scaled to
// the view. A count of 5 or more draws nothing, and so does a missing image.
class KRVDisappearAnimationView : public QWidget {
    Q_OBJECT
public:
    static constexpr int pictureSize = 128;

    explicit KRVDisappearAnimationView(QWidget* parent = nullptr);

    quint64 animationCount() const { return m_animationCount; }
    void setAnimationCount(quint64 count) { m_animationCount = count; }
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    quint64 m_animationCount = 0;
};
