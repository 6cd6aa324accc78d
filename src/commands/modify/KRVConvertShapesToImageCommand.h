#pragma once

#include "commands/core/KRVCommand.h"
#include "geometry/KRVPoint.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class KRVDrawingView;
class KRVShape;
struct KRVDrawingOptions;

// Replaces the selection by an image shape that shows it rendered into a bitmap. Its
// rendering is shared: the masked group and the pasteboard's image data find the command by
// its name, "convertShapesToImage", and ask it for bitmaps.
class KRVConvertShapesToImageCommand : public KRVCommand {
public:
    // A bitmap (premultiplied ARGB, transparent where nothing is drawn) of the shapes' drawing
    // bounds (KRVGeneralManager::realDrawingBoundsForShapes) at resolution pixels per display
    // unit of the view's section, each shape drawn in order at ratio 1 as in the view. A null
    // image for no shapes, no view, or bounds that are all zero.
    QImage bitmapImageRepFromShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                    unsigned long resolution, const KRVDrawingView* view) const;
    // The same over the given section rect, so that renderings of different shapes line up
    // pixel for pixel. A null image also for a rect that covers no pixel or whose bitmap
    // would exceed maxBitmapPixels.
    QImage bitmapImageRepFromShapesInRect(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                          KRVRect bounds, unsigned long resolution,
                                          const KRVDrawingView* view) const;
    // The bitmap of the rect with whatever the drawing draws into the current context in
    // section coordinates (given the options of the view's section); null as above.
    QImage bitmapImageRepInRect(KRVRect bounds, unsigned long resolution,
                                const KRVDrawingView* view,
                                const std::function<void(const KRVDrawingOptions&)>& draw) const;

    // A larger bitmap (a huge shape at a high resolution) is not made rather than exhausting
    // memory.
    static constexpr double maxBitmapPixels = 64.0 * 1024 * 1024;

protected:
    // The selection becomes one image shape on the current layer, with the current
    // attributes, over the selection's drawing bounds, at "resolutionTimes" pixels a point;
    // one undo step. The "shutter" sound is played. Nothing selected, empty bounds or a
    // bitmap too large to make: a beep, no sound, no change.
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
