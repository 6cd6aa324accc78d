#include "ui/controls/KRVShapeColorMatrixController.h"

#include "ui/controls/KRVColorMatrix.h"
#include "ui/controls/KRVColorMatrixController.h"
#include "ui/controls/KRVShapeColorCell.h"

KRVShapeColorMatrixController& KRVShapeColorMatrixController::sharedShapeColorMatrixController()
{
    static KRVShapeColorMatrixController controller;
    return controller;
}

KRVShapeColorMatrixController::KRVShapeColorMatrixController()
{
    auto* container = new QWidget;
    m_colorMatrix = new KRVColorMatrix(container);
    const QSize grid = m_colorMatrix->size();
    m_colorMatrix->move(0, 0);
    m_colorPanelControl = new KRVShapeColorCell(container);
    m_colorPanelControl->setGeometry(0, grid.height(), grid.width(), KRVShapeColorCell::rowHeight);
    container->setFixedSize(grid.width(), grid.height() + KRVShapeColorCell::rowHeight);
    m_myWindow.reset(KRVColorMatrixController::createWindowWithSubView(container));
}
