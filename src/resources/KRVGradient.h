#pragma once

#include "platform/Color.h"
#include "shapes/KRVScriptingObject.h"

#include <QByteArray>
#include <QList>
#include <QVariantList>

#include <memory>

struct KRVDrawingOptions;
namespace pf {
class BezierPath;
}

// A gradient fill, which may stand wherever a fill colour stands; copies of a shape share
// their gradient object.
//
// So far a gradient is its list of stops, drawn as a linear gradient towards +x across the
// bounds of what it fills; the stored forms hold the stop list as their first element.
class KRVGradient : public KRVScriptingObject {
    PF_KEY_VALUE_CODING
public:
    struct Stop {
        pf::Color color;
        double location = 0; // 0 to 1 along the gradient
        double ratio = 0.5;  // where between this stop and the next the colours meet halfway
    };

    // Black at 0, white at 1.
    KRVGradient();
    ~KRVGradient() override;

    const QList<Stop>& stops() const { return m_stops; }
    void setStops(QList<Stop> stops) { m_stops = std::move(stops); }

    // True when a stop colour is not opaque.
    bool hasAlpha() const;

    // Paints the gradient into the path in the current graphics context, under the options of
    // the drawing, at the zoom.
    void fillGradientToBezierPath(const pf::BezierPath& path, const KRVDrawingOptions& options,
                                  double zoomFactor) const;

    // [stops, ...], each stop [colour text, location, ratio] with float numbers.
    QVariantList arrayOfArchiveGradient() const;
    // A gradient read from such an array; what it lacks keeps the defaults, and a list that
    // holds no stop array gives a gradient without stops.
    static std::shared_ptr<KRVGradient> unArchiveGradientFromArray(const QVariantList& array);
    // The array form as a binary property list, and back. Unreadable data gives a gradient
    // without stops.
    QByteArray gradientData() const;
    static std::shared_ptr<KRVGradient> gradientFromData(const QByteArray& data);

    QString classNameForCoder() const override;
    QStringList classHierarchyForCoder() const override;
    // Gradients travel in their array form; the keyed form holds nothing of them.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    QList<Stop> m_stops;
};
