#pragma once

#include "geometry/KRVPoint.h"
#include "platform/AffineTransform.h"

#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <optional>

// The "viewBox" attribute among the attributes: none when absent, and for a box whose width
// or height is not positive, which maps nothing.
std::optional<NSRect> SVGViewBoxAttribute(const QMap<QString, QString>& attributes);

// The transform that fits the view box into the viewport as a "preserveAspectRatio" text
// says: "none" stretches each axis; otherwise one scale for both, the smaller ("meet", the
// whole box inside, the default) or the larger ("slice", the viewport filled), and the box
// aligned at the minimum, middle (the default) or maximum of each axis. A leading "defer" is
// passed over.
pf::AffineTransform SVGViewBoxTransform(const NSRect& viewBox, const QRectF& viewport,
                                        QStringView preserveAspectRatio);
