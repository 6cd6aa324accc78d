#pragma once

#include "geometry/KRVPoint.h"
#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyValueCoding.h"

#include <QString>
#include <QVariantList>

#include <memory>

class KRVShape;

// Posted with the value as object by postShadowValueDidChange().
inline const QString KRVShadowValueDidChangeNotification = QStringLiteral("shadowValueDidChange");

// The drop shadow of one shape: offset and blur radius in display points at zoom 1, colour,
// and whether the filled area (type 0) or the stroked outline (any other type) casts it.
// Whether it is drawn is the shape's hasShadow flag. Setters only store: no undo, no
// notification, no redraw.
class KRVShadowValue : public pf::KeyValueCoding {
    PF_KEY_VALUE_CODING
public:
    // About 10 points towards the lower right (315 degrees).
    static constexpr NSSize defaultShadowSize{7.0710678118655, -7.0710678118655};
    static constexpr double defaultShadowBlurRadius = 8.0;

    // The defaults, owned by the shape (which may be none).
    explicit KRVShadowValue(const std::shared_ptr<KRVShape>& shape = nullptr);
    ~KRVShadowValue() override;

    // A value with the same size, blur, colour and type and no shape; the owner that keeps it
    // points it at itself.
    std::shared_ptr<KRVShadowValue> copy() const;

    std::shared_ptr<KRVShape> shape() const { return m_shape.lock(); }
    void setShape(const std::shared_ptr<KRVShape>& shape) { m_shape = shape; }

    NSSize shadowSize() const { return m_shadowSize; }
    void setShadowSize(NSSize size) { m_shadowSize = size; }
    double shadowBlurRadius() const { return m_shadowBlurRadius; }
    void setShadowBlurRadius(double radius) { m_shadowBlurRadius = radius; }
    const pf::Color& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const pf::Color& color) { m_shadowColor = color; }
    unsigned long shadowType() const { return m_shadowType; }
    void setShadowType(unsigned long type) { m_shadowType = type; }

    // The shadow as it stands, unscaled by any zoom.
    pf::Shadow shadow() const;
    // The shadow for drawing at a zoom: offset and blur radius times the factor, which is 1
    // when the current graphics context does not draw to the screen.
    pf::Shadow shadowAtZoomFactor(double zoomFactor) const;

    // [size text "{w, h}", blur radius as a 32-bit float, colour text, type as an integer].
    QVariantList arrayOfArchiveShadowValue() const;
    // A value of the shape read from such an array. Items that are missing, of the wrong kind
    // or not finite keep their defaults.
    static std::shared_ptr<KRVShadowValue>
    unArchiveShadowValueFromArray(const QVariantList& array,
                                  const std::shared_ptr<KRVShape>& shape);

    QString description() const;
    void postShadowValueDidChange() const;

private:
    std::weak_ptr<KRVShape> m_shape;
    NSSize m_shadowSize = defaultShadowSize;
    double m_shadowBlurRadius = defaultShadowBlurRadius;
    pf::Color m_shadowColor = pf::Color::grayColor();
    unsigned long m_shadowType = 0;
};
