/*
 * Stands in for a real paint target and logs what a painter sends to it instead of drawing. State
 * changes arrive through updateState, which keeps the latest pen, brush and transform; each path,
 * polygon or rectangle call then appends one entry with a copy of them to the device's list.
 * Pixmaps and images leave no entry.
 */
#include "support/RecordingDevice.h"

#include <cmath>

class RecordingDevice::Engine : public QPaintEngine {
public:
    // Claiming AllFeatures keeps QPainter from emulating what an engine lacks, which would change
    // the calls that get logged.
    explicit Engine(std::vector<Painted>& log) : QPaintEngine(AllFeatures), m_log(log) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override
    {
        // Only the parts flagged dirty are copied; the others keep their value from an earlier
        // update.
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    void drawPath(const QPainterPath&) override { note(Painted::Path); }
    void drawRects(const QRectF*, int) override { note(Painted::Rects); }
    void drawRects(const QRect*, int) override { note(Painted::Rects); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { note(Painted::Path); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
    }

private:
    // One entry per call, so a drawRects with several rectangles still counts once.
    void note(Painted::Kind kind) { m_log.push_back({kind, m_pen, m_brush, m_transform}); }

    std::vector<Painted>& m_log;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
};

// Uses the square root of the area scale: width 3 under a scale of 2 by 8 gives 3 * sqrt(16) = 12.
// A cosmetic pen ignores the transform.
double RecordingDevice::Painted::deviceWidth() const
{
    if (pen.isCosmetic())
        return pen.widthF();
    return pen.widthF() * std::sqrt(std::abs(transform.determinant()));
}

RecordingDevice::RecordingDevice(QInternal::PaintDeviceFlags kind, QSize size)
    : m_kind(kind), m_size(size), m_engine(std::make_unique<Engine>(m_painted))
{
}

// Defaulted here, where Engine is a complete type, as the unique_ptr needs to delete it.
RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const
{
    return m_engine.get();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // At 72 dots per inch, 720 dots make 254 mm, in step with the resolution reported below.
        return int(std::lround(m_size.width() * 25.4 / 72));
    case PdmHeightMM:
        return int(std::lround(m_size.height() * 25.4 / 72));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 72;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt expects the ratio times this fixed scale, so the scale alone means a ratio of 1.
        return int(devicePixelRatioFScale());
    case PdmNumColors:
        return 0xffffff;
    case PdmDepth:
        return 32;
    default:
        return 0;
    }
}
