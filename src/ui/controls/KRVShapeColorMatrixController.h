#pragma once

#include "platform/ApplicationOwned.h"

#include <QWidget>

class KRVColorMatrix;
class KRVShapeColorCell;

// The pop-up of the shape colour wells: a colour grid of its own (apart from the colour
// buttons') with the "show color panel" row under it, made on the first press of any shape
// colour well and kept for the rest of the run.
class KRVShapeColorMatrixController {
public:
    static KRVShapeColorMatrixController& sharedShapeColorMatrixController();
    KRVShapeColorMatrixController();
    KRVShapeColorMatrixController(const KRVShapeColorMatrixController&) = delete;
    KRVShapeColorMatrixController& operator=(const KRVShapeColorMatrixController&) = delete;

    KRVColorMatrix& colorMatrix() const { return *m_colorMatrix; }
    KRVShapeColorCell& colorPanelControl() const { return *m_colorPanelControl; }
    QWidget& myWindow() const { return *m_myWindow.get(); }

private:
    KRVColorMatrix* m_colorMatrix = nullptr;
    KRVShapeColorCell* m_colorPanelControl = nullptr;
    pf::ApplicationOwned<QWidget> m_myWindow;
};
