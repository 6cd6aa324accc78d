#pragma once

#include "geometry/KRVPoint.h"
#include "platform/Color.h"
#include "shapes/KRVFill.h"
#include "shapes/KRVScriptContainer.h"
#include "shapes/KRVScriptingObject.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class KRVGradientManager;
class KRVGradientValue;
struct KRVDrawingOptions;
namespace pf {
class AffineTransform;
class BezierPath;
}

// A gradient or pattern fill, which may stand wherever a fill colour stands: a linear colour
// gradient (type 0), a radial one (type 1, and any type but 0 and 2 draws as radial) or a
// tiled pattern image (type 2).
//
// A colour gradient is its ordered stops (KRVGradientValue) and its placement: an angle
// (linear) or a centre relative to the filled bounds (radial), or, for a detail gradient,
// explicit start and end points and radii. The stops are expected in ascending location (the
// editors sort them). Three caches are built from the value on first use and dropped by the
// changes that affect them: the drawn stops (each stop and, between neighbours, a midpoint
// stop at the ratio: 2n − 1 in all), the plain stops, and a 26 × 26 thumbnail.
//
// Copies of a shape share their gradient object; the gradient panel and the readers make new
// ones.
class KRVGradient : public KRVScriptingObject, public KRVScriptContainer {
    PF_KEY_VALUE_CODING
public:
    // One colour at one location of a drawn gradient.
    struct ColorStop {
        double location = 0;
        pf::Color color;
        friend bool operator==(const ColorStop&, const ColorStop&) = default;
    };
    using ColorStops = QList<ColorStop>;
    using Values = QList<std::shared_ptr<KRVGradientValue>>;
    // A stop as a value, for setStops.
    struct Stop {
        pf::Color color;
        double location = 0;
        double ratio = 0.5;
    };

    enum GradientType : unsigned long { Linear = 0, Radial = 1, Pattern = 2 };

    // The stops of a new gradient are given it as owner: make() is how gradients are made.
    // Black at 0 and white at 1 (ratio 0.5), linear at angle 0, alpha 1, centre (0, 0),
    // pattern scale 1, rotation 0, alpha 1, not overlapped; everything else 0 or empty.
    static std::shared_ptr<KRVGradient> make();
    // A gradient without stops; make() is the default gradient.
    KRVGradient();
    ~KRVGradient() override;

    // A deep copy: new stops owned by the copy, the manager, every setting and a copy of the
    // pattern image; no caches, times or SVG name.
    std::shared_ptr<KRVGradient> copy() const;

    KRVGradientManager* manager() const { return m_gradientManager; }
    void setManager(KRVGradientManager* manager) { m_gradientManager = manager; }

    // The stops. setValues() takes the list as it is (owners unset, caches kept).
    const Values& values() const { return m_values; }
    void setValues(Values values) { m_values = std::move(values); }
    // New stops owned by this gradient, in the order given; the caches are dropped.
    void setStops(const QList<Stop>& stops);
    long countOfValues() const { return long(m_values.size()); }
    std::shared_ptr<KRVGradientValue> objectInValuesAtIndex(long index) const;
    // The mutators leave the stop's owner to the caller and drop the caches; an index out
    // of range or a null stop is ignored.
    void insertObjectInValuesAtIndex(std::shared_ptr<KRVGradientValue> value, long index);
    void removeObjectFromValuesAtIndex(long index);
    void replaceObjectInValuesAtIndex(long index, std::shared_ptr<KRVGradientValue> value);
    // Ascending location, stable for equal ones; the caches stay.
    void sortGradientValues();
    // The first stop whose location l has |l − location| ≤ l × FLT_EPSILON; KRVNotFound.
    long indexOfObjectWithLocation(double location) const;
    // The colour of the first stop; black for a gradient without stops.
    pf::Color firstColor() const;
    QList<pf::Color> colorArray() const;
    QList<double> giveLocations() const;
    // A stop colour is not opaque.
    bool hasAlpha() const;

    unsigned long gradientType() const { return m_gradientType; }
    void setGradientType(unsigned long type);
    double linerAngle() const { return m_angle; }
    void setLinerAngle(double angle);
    double gradientAlpha() const { return m_alpha; }
    void setGradientAlpha(double alpha);
    NSPoint rPosition() const { return m_rPosition; }
    void setRPosition(NSPoint position);
    double rPositionX() const { return m_rPosition.x; }
    double rPositionY() const { return m_rPosition.y; }
    // Clamped to −1…1, the other coordinate kept.
    void setRPositionX(double x);
    void setRPositionY(double y);

    // The tile of a pattern fill; a null image for none. Setting it keeps the caches.
    const QImage& patternImage() const { return m_patternImage; }
    void setPatternImage(const QImage& image) { m_patternImage = image; }
    double patternScale() const { return m_patternScale; }
    void setPatternScale(double scale);
    double patternRotation() const { return m_patternRotation; }
    void setPatternRotation(double degrees);
    double patternAlpha() const { return m_patternAlpha; }
    void setPatternAlpha(double alpha);
    bool patternOverlapped() const { return m_patternOverlapped; }
    void setPatternOverlapped(bool overlapped);

    // Detail placement; the setters keep the caches.
    bool isDetail() const { return m_isDetail; }
    void setIsDetail(bool detail) { m_isDetail = detail; }
    NSPoint sPoint() const { return m_startPoint; }
    void setSPoint(NSPoint point) { m_startPoint = point; }
    NSPoint ePoint() const { return m_endPoint; }
    void setEPoint(NSPoint point) { m_endPoint = point; }
    double sRadius() const { return m_startRadius; }
    void setSRadius(double radius) { m_startRadius = radius; }
    double eRadius() const { return m_endRadius; }
    void setERadius(double radius) { m_endRadius = radius; }
    long option() const { return m_option; }
    void setOption(long option) { m_option = option; }

    // Transient: the resolution multiple of the tile during a pattern fill, and the name an
    // SVG export gives the gradient.
    double times() const { return m_times; }
    void setTimes(double times) { m_times = times; }
    const QString& svgName() const { return m_svgName; }
    void setSvgName(const QString& name) { m_svgName = name; }

    // The drawn stops, built on first use: stop i at 2i, and for each stop but the last a
    // midpoint stop at l_i + (l_{i+1} − l_i) × ratio_i with the mean of the two colours.
    const ColorStops& cgGradientRef();
    void setCGGradientRef(std::optional<ColorStops> stops) { m_cgGradient = std::move(stops); }
    // The plain stops (no midpoints), built on first use.
    const ColorStops& gradient();
    // Stores the plain stops; a change drops the thumbnail.
    void setGradient(std::optional<ColorStops> stops);
    // The 26 × 26 thumbnail, built on first use.
    const QImage& gradientImage();
    void setGradientImage(const QImage& image) { m_gradientImage = image; }
    // Drops the plain stops (and with them a thumbnail made from them) and the drawn stops.
    void clearCacheValue();

    // Equality as stored gradients have always compared, quirks kept: only as many stops as the
    // shorter list holds are compared; the type must match; linear: detail points and option
    // exactly, else angle and alpha within the receiver's value × FLT_EPSILON (never for a negative
    // receiver value); radial: detail points exactly, radii within the receiver's × FLT_EPSILON
    // and option, else the centres exactly; pattern: scale, rotation, alpha within 2^-52 and
    // the overlap flag (not the images). Only the receiver's detail flag is looked at.
    bool isEqualTo(const KRVGradient& other) const;
    // False for no fill and for a plain colour; otherwise isEqualTo.
    bool isEqualToColor(const KRVFill& fill) const;

    // The 16-element array form: stops, type, angle, alpha, centre "{x, y}", the image as
    // TIFF data or the number NSNotFound, pattern scale, rotation, alpha, overlapped, detail,
    // start and end "{x, y}", start and end radius, option; reals as float numbers.
    QVariantList arrayOfArchiveGradient() const;
    // Reads the array form into a new gradient whose manager is the given one. Elements that
    // are missing or of another kind read as the platform reads nil (0, (0, 0), no image).
    static std::shared_ptr<KRVGradient> unArchiveGradientFromArray(const QVariantList& array,
                                                                   KRVGradientManager* manager);
    // The array form as a binary property list, and back with the application's gradient
    // manager as manager. Unreadable data gives a gradient without stops.
    QByteArray gradientData() const;
    static std::shared_ptr<KRVGradient> gradientFromData(const QByteArray& data);
    // The data form as outside input (a drop, the pasteboard) gives it: none and a message for
    // the user unless the data is a property-list array whose first element is the stop list
    // and whose second is a known gradient type.
    static std::shared_ptr<KRVGradient> gradientFromCheckedData(const QByteArray& data,
                                                                QString& error);
    // The pasteboard and drag type of the data form.
    static QString dragType() { return QStringLiteral("app.tralm.tralm-gradient"); }
    // One stop array per stop; setValuesFromArray builds new stops owned by this gradient
    // from such a list (elements that are no arrays are passed over).
    QVariantList arrayFromValues() const;
    void setValuesFromArray(const QVariantList& array);

    // Drawing (KRVGradientDrawing.cpp). The path and its bounds are in the coordinates of the
    // current graphics context.

    // A pattern with an image tiles the path; a pattern without one draws nothing; a colour
    // gradient is drawn clipped to the path.
    void fillGradientToBezierPath(const pf::BezierPath& path, const KRVDrawingOptions& options);
    // A colour gradient as into a rectangle path; a pattern's image tiled from the origin of
    // the user space, without the gradient's scale, rotation, alpha or overlap.
    void fillGradientToRect(NSRect rect);
    // The colour gradient clipped to the path, at the gradient's alpha, extended beyond both
    // ends. A path without elements or with a coordinate that is no number draws nothing.
    void drawDetailGradientInBezierPath(const pf::BezierPath& path);
    // The tiled pattern image, anchored at the top-left corner of the path's bounds (in a
    // section sheet's display coordinates, so that it keeps its place, scales with the zoom
    // and is printed as seen), stepped by the image size (one unit less when overlapped),
    // turned, scaled and faded by the pattern settings.
    void fillGradientPatternToBezierPath(const pf::BezierPath& path,
                                         const KRVDrawingOptions& options);

    // Placements in the path's control-point bounds.
    void setDetailLinerSPoint(NSPoint& start, NSPoint& end, const pf::BezierPath* path) const;
    void setDetailRadialSPoint(NSPoint& centre, double& startRadius, double& endRadius,
                               const pf::BezierPath* path) const;
    // From the corner from which the angle points into the bounds to the projection of the
    // opposite corner; angles outside 0…360 fall in the last range (start at the top-left).
    static void linearGradientSPoint(NSPoint& start, NSPoint& end, NSRect bounds, double angleDeg);
    // The centre at the relative position (−1 minimum side, +1 maximum side) and the
    // distance to the far corner, in single precision.
    static void radialGradientSPoint(NSPoint& centre, double& radius, NSRect bounds,
                                     NSPoint position);
    // The detail points through the transform; a radius that is not 0 becomes the distance
    // between the images of (0, 0) and (r, 0). The caches stay.
    void transformDetailValue(const pf::AffineTransform& transform);

    QString classNameForCoder() const override;
    QStringList classHierarchyForCoder() const override;
    // Gradients travel in their array form; the keyed form holds nothing of them.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVGradientScripting.cpp). A gradient is listed under the property stored on
    // it, else by the application under "gradients", and lists its stops under
    // "gradientValues". Writes register no undo and post nothing; the caches are dropped.
    QString containerProperty() const override;
    QVariantList gradientValues() const;
    // The properties a script gives when it makes the gradient, each through its setter.
    void setScriptingProperties(const QVariantMap& properties);
    // The stops under "gradientValues": made as a "gradientValue" of this gradient, inserted at
    // the front when no position is given, or at a position up to the count, removed; a
    // position outside the list sets -1719.
    bool answersInvalidIndex(const QString& key) const override;
    std::shared_ptr<pf::KeyValueCoding>
    newScriptingObjectOfClass(const QString& className, const QString& key,
                              const QVariant& contents, const QVariantMap& properties) override;
    void insertValue(const QVariant& value, const QString& key) override;
    void insertValueAtIndex(const QVariant& value, long index, const QString& key) override;
    void removeValueAtIndex(long index, const QString& key) override;

private:
    static pf::PropertyTableOf<KRVGradient>&
    withScriptingProperties(pf::PropertyTableOf<KRVGradient>&& table);
    std::shared_ptr<KRVGradient> sharedGradient();

    KRVGradientManager* m_gradientManager = nullptr;
    Values m_values;
    unsigned long m_gradientType = Linear;
    double m_angle = 0;
    double m_alpha = 1;
    NSPoint m_rPosition;
    QImage m_patternImage;
    double m_patternScale = 1;
    double m_patternRotation = 0;
    double m_patternAlpha = 1;
    bool m_patternOverlapped = false;
    bool m_isDetail = false;
    NSPoint m_startPoint;
    NSPoint m_endPoint;
    double m_startRadius = 0;
    double m_endRadius = 0;
    long m_option = 0;
    std::optional<ColorStops> m_gradient;
    std::optional<ColorStops> m_cgGradient;
    QImage m_gradientImage;
    double m_times = 0;
    QString m_svgName;
};
