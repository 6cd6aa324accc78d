#include "ui/controls/KRVShapeColorMatrixController.h"

#include "ui/controls/KRVColorMatrix.h"
#include "ui/controls/KRVColorMatrixController.h"
#include "ui/controls/KRVShapeColorCell.h"

#include <algorithm>

KRVShapeColorMatrixController& KRVShapeColorMatrixController::sharedShapeColorMatrixController()
{
    static KRVShapeColorMatrixController controller;
    return controller;
}

KRVShapeColorMatrixController::KRVShapeColorMatrixController()
{
    auto* container = new QWidget;
    m_colorMatrix = new KRVColorMatrix(container);
    m_colorPanelControl = new KRVShapeColorCell(container);
    m_colorPanelControl->setObjectName(QStringLiteral("colorPanelRow"));
    // The row's text may need more room than the grid: the grid then stands in the middle.
    const QSize grid = m_colorMatrix->size();
    const int width = std::max(grid.width(), m_colorPanelControl->minimumSizeHint().width());
    m_colorMatrix->move((width - grid.width()) / 2, 0);
    m_colorPanelControl->setGeometry(0, grid.height(), width, KRVShapeColorCell::rowHeight);
    container->setFixedSize(width, grid.height() + KRVShapeColorCell::rowHeight);
    m_myWindow.reset(KRVColorMatrixController::createWindowWithSubView(container));
}
