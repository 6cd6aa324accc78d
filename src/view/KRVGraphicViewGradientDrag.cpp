#include "view/KRVGraphicView.h"

#include "platform/DragSession.h"
#include "platform/EventPump.h"
#include "resources/KRVGradient.h"
#include "shapes/KRVImage.h"

#include <QMimeData>

namespace {

// How long the press must be held still before the gradient drag starts.
constexpr double gradientDragHoldSeconds = 0.8;

} // namespace

bool KRVGraphicView::createGradientWithEvent(const pf::Event&, KRVImage& image)
{
    pf::EventPump& pump = pf::EventPump::shared();
    pump.startPeriodicEvents(gradientDragHoldSeconds, gradientDragHoldSeconds);
    const std::optional<pf::Event> next = pump.nextEventMatchingMask(pf::AnyEventMask);
    bool started = false;
    if (next && next->type == pf::EventType::Periodic) {
        const std::shared_ptr<KRVGradient> gradient = KRVGradient::make();
        if (image.image())
            gradient->setPatternImage(image.image()->image());
        gradient->setGradientType(KRVGradient::Pattern);
        const QImage swatch = gradient->gradientImage();
        auto data = std::make_unique<QMimeData>();
        data->setData(KRVGradient::dragType(), gradient->gradientData());
        // The picture is centred on the press; only a copy is offered, in and out of the
        // application.
        pf::DragSession::run(*this, std::move(data), swatch,
                             QPoint(swatch.width() / 2, swatch.height() / 2), Qt::CopyAction,
                             Qt::CopyAction);
        started = true;
    } else if (next) {
        // The release or drag that ended the wait belongs to the caller's loop: a quick click
        // must still end the move that follows.
        pump.postEvent(*next, true);
    }
    pump.stopPeriodicEvents();
    return started;
}
