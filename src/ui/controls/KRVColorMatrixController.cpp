#include "ui/controls/KRVColorMatrixController.h"

#include "ui/controls/KRVColorMatrix.h"

#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

KRVColorMatrixController& KRVColorMatrixController::sharedColorMatrixController()
{
    static KRVColorMatrixController controller;
    return controller;
}

KRVColorMatrixController::KRVColorMatrixController()
{
    m_colorMatrix = new KRVColorMatrix;
    m_myWindow.reset(createWindowWithSubView(m_colorMatrix));
}

QWidget* KRVColorMatrixController::createWindowWithSubView(QWidget* view)
{
    // A tool tip's window type: above the other windows, never activated, and placed by us
    // (no window manager decoration moves it).
    auto* window = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view->setParent(window);
    layout->addWidget(view);
    window->setFixedSize(view->size());
    return window;
}

QPoint KRVColorMatrixController::popUpTopLeft(QPoint anchor, QSize size, const QRect& visibleFrame)
{
    const int right = anchor.x() + size.width();
    const int bottom = anchor.y() + size.height();
    const int visibleRight = visibleFrame.x() + visibleFrame.width();
    const int visibleBottom = visibleFrame.y() + visibleFrame.height();
    return {anchor.x() - std::max(0, right - visibleRight),
            anchor.y() - std::max(0, bottom - visibleBottom)};
}
