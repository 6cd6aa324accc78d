#pragma once

#include "platform/HookScope.h"

#include <QImage>
#include <QPoint>
#include <Qt>

#include <functional>
#include <memory>

class QMimeData;
class QWidget;

namespace pf {

// A drag out of a widget: the data it offers and the picture that follows the pointer, held at
// the hot spot. run returns when the drag has ended, with the action the drop took
// (IgnoreAction when nothing took it); within the application the drop has been handled by
// then. The drag is a loop run for the source widget (ModalLoopScope): closing its window
// cancels it.
//
// Every drag goes through the presenter, the platform's drag by default; tests put one in its
// place that sees the data (the very object the drag offers) while the drag is under way, and
// can drop it where they like.
struct DragSession {
    static Qt::DropAction run(QWidget& source, std::unique_ptr<QMimeData> data,
                              const QImage& picture, QPoint hotSpot, Qt::DropActions actions,
                              Qt::DropAction defaultAction);

    using Presenter = std::function<Qt::DropAction(const QMimeData& data, const QImage& picture)>;
    // Puts the presenter in place (an empty one restores the platform's drag) and answers the
    // one it replaces.
    static Presenter setPresenter(Presenter presenter);
};

// Puts a presenter in place for its lifetime.
using DragPresenterScope = HookScope<DragSession::Presenter, &DragSession::setPresenter>;

} // namespace pf
