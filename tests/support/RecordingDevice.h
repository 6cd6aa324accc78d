#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

#include <memory>
#include <vector>

// A paint device that keeps no picture but notes what is painted on it: each path or rects
// drawn, with the pen, brush and transform in force. It passes for a device of the kind given
// (a printer, an OpenGL surface: not a widget, pixmap or image, which QPainter takes apart) at
// 72 dots an inch, so that drawing code takes the road it takes there.
class RecordingDevice : public QPaintDevice {
public:
    struct Painted {
        enum Kind { Path, Rects } kind;
        QPen pen;
        QBrush brush;
        QTransform transform;
        // The pen's width on the device: cosmetic pens as they are, others through the
        // transform.
        double deviceWidth() const;
        bool strokes() const { return pen.style() != Qt::NoPen; }
        bool fills() const { return brush.style() != Qt::NoBrush; }
    };

    explicit RecordingDevice(QInternal::PaintDeviceFlags kind, QSize size = {400, 400});
    ~RecordingDevice() override;

    int devType() const override { return m_kind; }
    QPaintEngine* paintEngine() const override;
    const std::vector<Painted>& painted() const { return m_painted; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QInternal::PaintDeviceFlags m_kind;
    QSize m_size;
    std::vector<Painted> m_painted;
    std::unique_ptr<Engine> m_engine;
};
