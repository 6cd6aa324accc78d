#include "ui/controls/KRVDisappearAnimationView.h"

#include "platform/Bundle.h"

#include <QPainter>

KRVDisappearAnimationView::KRVDisappearAnimationView(QWidget* parent)
    : QWidget(parent), m_image(pf::Bundle::image(QStringLiteral("poof")))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void KRVDisappearAnimationView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull() || m_animationCount >= 5)
        return;
    // The strip may be stored at a finer pixel ratio than 128 pixels a picture.
    const double scale = m_image.width() / double(pictureSize);
    const QRectF source(0, scale * pictureSize * double(m_animationCount), scale * pictureSize,
                        scale * pictureSize);
    if (source.bottom() > m_image.height())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRectF(rect()), m_image, source);
}
