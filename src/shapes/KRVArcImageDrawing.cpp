/*
 * Draws arcs and elliptical arcs into an image by passing their fill and stroke paths to one
 * shared outline routine.
 */
#include "shapes/KRVArc.h"
#include "shapes/KRVEllipseArc.h"

void KRVArc::drawInImageWithScale(const KRVImageDrawing& drawing)
{
    drawOutlinesInImage(drawing, fillPath(), strokePath());
}

void KRVEllipseArc::drawInImageWithScale(const KRVImageDrawing& drawing)
{
    drawOutlinesInImage(drawing, fillPath(), strokePath());
}
