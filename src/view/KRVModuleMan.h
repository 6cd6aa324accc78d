#pragma once

#include "geometry/KRVPoint.h"

#include <QImage>

#include <optional>

// The module overlay: the bundle image "moduleMan2.tif" painted over an ordinary sheet,
// centred in the visible area at its size × 10 over the section's scale, fading out as the
// view zooms in until it is no longer drawn.
class KRVModuleMan {
public:
    // The bundle's image; without one the overlay draws nothing.
    KRVModuleMan();
    explicit KRVModuleMan(QImage image);

    const QImage& moduleMan() const { return m_moduleMan; }
    // Origin (0, 0), the image's size.
    NSRect moduleManRect() const { return m_moduleManRect; }

    struct Placement {
        NSRect destination;
        float fraction = 0;
    };
    // Where and how opaque the image is drawn in the visible rect at the scale factor; none
    // when it is not drawn (the visible height 0.4 of the drawn height or less, no image, a
    // scale that is not a positive finite number).
    std::optional<Placement> placementInVisibleRect(NSRect visibleRect, double scaleFactor) const;
    // Paints the overlay into the current graphics context (view coordinates).
    void drawInViewWithVisibleRect(NSRect visibleRect, double scaleFactor) const;

private:
    QImage m_moduleMan;
    NSRect m_moduleManRect;
};
