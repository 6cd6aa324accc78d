#include "platform/DragSession.h"

#include "platform/ModalLoop.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace pf {

namespace {

DragSession::Presenter& dragPresenter()
{
    static DragSession::Presenter presenter;
    return presenter;
}

} // namespace

Qt::DropAction DragSession::run(QWidget& source, std::unique_ptr<QMimeData> data,
                                const QImage& picture, QPoint hotSpot, Qt::DropActions actions,
                                Qt::DropAction defaultAction)
{
    if (!data)
        return Qt::IgnoreAction;
    // The drag runs a loop of its own until the drop: a window going meanwhile cancels it
    // first, as Escape would.
    QPointer<QDrag> drag;
    const ModalLoopScope running(&source, [&drag] {
        if (drag)
            QDrag::cancel();
    });
    if (const Presenter& presenter = dragPresenter())
        return presenter(*data, picture);
    drag = new QDrag(&source);
    drag->setMimeData(data.release());
    if (!picture.isNull()) {
        drag->setPixmap(QPixmap::fromImage(picture));
        drag->setHotSpot(hotSpot);
    }
    return drag->exec(actions, defaultAction);
}

DragSession::Presenter DragSession::setPresenter(Presenter presenter)
{
    return std::exchange(dragPresenter(), std::move(presenter));
}

} // namespace pf
