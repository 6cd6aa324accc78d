#pragma once

#include "platform/BlendMode.h"
#include "platform/PathChunks.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pf {

// How images are resampled when drawn scaled; High is what bitmap renderings
// of shapes ask for.
enum class ImageInterpolation : int { Default = 0, None = 1, Low = 2, High = 3, Medium = 4 };

// A drop shadow: offset and blur radius in points of the base space, which is
// y-up and unaffected by the current transform; (3, -5) falls right and down.
struct Shadow {
    QPointF offset;
    double blurRadius = 0.0;
    QColor color = QColor(0, 0, 0, 85);
};

// The place drawing goes to: a QPainter plus the state the drawing model
// expects of its platform (fill and stroke colours, shadow, blend mode, mask
// clips, transparency layers, a save/restore stack of all of it).
//
// Contexts form a per-thread stack: a Scope makes one current for its
// lifetime, so code that draws asks current() instead of passing a painter
// around. The user space is whatever the painter's transform gives; the model
// draws y-up, so views and image renderings set up the flip first (an image
// Scope does it itself). Images and masks are placed upright in that y-up
// space: their top row lies at the maximum y of the destination rectangle.
//
// Plain drawing (no shadow, no mask clip, a mode QPainter has) goes straight
// to the painter. Shadows, mask clips and the modes QPainter lacks (hue,
// saturation, color, luminosity, plus darker) are drawn off screen and
// combined. The latter two need the pixels under the drawing; they are
// reachable when the painter draws into a QImage or inside a transparency
// layer. On a widget, printer or PDF writer the missing modes draw as source
// over and a mask clip composites source over.
class GraphicsContext {
public:
    class Scope;

    static GraphicsContext* current();

    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;
    ~GraphicsContext();

    // The painter drawing goes to now (a transparency layer's inside one).
    // Changes made straight to it bypass the context's state, but the next
    // restore undoes them.
    QPainter& painter();
    // User space to the device units of the painter drawn to now.
    QTransform deviceTransform() const { return m_painter->deviceTransform(); }
    bool isDrawingToScreen() const { return m_drawingToScreen; }

    // Screen shortcuts: drawing meant for pixels on screen may give up what
    // the eye cannot tell. A stroke at most one device pixel wide goes
    // through a cosmetic pen of its width on the device (no outline of the
    // stroke is made; without antialiasing any device with pixels draws it
    // one whole pixel wide in its full colour, shortcuts or not), and shapes
    // that come out smaller than a pixel or two may be drawn as a dot (a
    // filled rect) or not at all. On from the start when drawing to screen on
    // a device with pixels, and may be turned on for other drawing into
    // pixels; a device without pixels (printer, PDF writer, picture) keeps
    // exact widths and refuses to turn them on.
    bool screenShortcuts() const { return m_screenShortcuts; }
    void setScreenShortcuts(bool on);

    // Saves or restores the whole state: clip, transform, colours, shadow,
    // blend mode, alpha, antialiasing, image interpolation, mask clips. A
    // restore with nothing saved (or past the start of a transparency layer)
    // is refused with a warning and answers false. The painter's own state is
    // saved only once something is about to change it, so that a save and
    // restore around drawing that changes nothing (a shape that only strokes
    // and fills) costs the painter nothing.
    void saveGraphicsState();
    bool restoreGraphicsState();

    bool shouldAntialias() const { return m_state.antialias; }
    void setShouldAntialias(bool on);
    ImageInterpolation imageInterpolation() const { return m_state.interpolation; }
    void setImageInterpolation(ImageInterpolation interpolation);

    BlendMode blendMode() const { return m_state.blendMode; }
    void setBlendMode(BlendMode mode);
    CompositingOperation compositingOperation() const;
    void setCompositingOperation(CompositingOperation op);
    // Opacity applied to everything drawn, 0 to 1.
    double alpha() const { return m_state.alpha; }
    void setAlpha(double alpha);

    const std::optional<Shadow>& shadow() const { return m_state.shadow; }
    // Applies to every fill, stroke and image drawn until changed or restored.
    void setShadow(const Shadow& shadow);
    void clearShadow();

    QColor fillColor() const { return m_state.fillColor; }
    QColor strokeColor() const { return m_state.strokeColor; }
    void setFillColor(const QColor& color);
    void setStrokeColor(const QColor& color);
    // Both fill and stroke colour.
    void setColor(const QColor& color);

    // Prepends a transform to the current one.
    void concat(const QTransform& transform);

    void fillPath(const QPainterPath& path); // in the fill colour
    void fillPath(const QPainterPath& path, const QBrush& brush);
    // A rect of user space filled in the colour, cheaper than its path where
    // the transform keeps rects upright.
    void fillRect(const QRectF& rect, const QColor& color);
    void strokePath(const QPainterPath& path, const QPen& pen);
    // Each chunk as strokePath would stroke it, but only the chunks whose stroke can meet the
    // clip.
    void strokeChunks(const PathChunks& chunks, const QPen& pen);
    // The lines through the points, as strokePath would stroke their path, when the pen
    // comes out cosmetic on the device (a cosmetic line has no joins) and drawing goes
    // straight to the painter; false, with nothing drawn, otherwise.
    bool strokePolyline(const QPointF* points, int count, const QPen& pen);
    // The source rectangle of the image (all of it when empty) into the
    // destination rectangle, upright in y-up space.
    void drawImage(const QImage& image, const QRectF& destination, const QRectF& source = {},
                   double opacity = 1.0);
    // A picture that renders itself at any size (a vector picture) into the destination
    // rectangle, upright in y-up space. `render` is asked for the part (pixels, rows
    // downwards) of the picture rendered `whole` pixels large that the device shows, at the
    // device's own resolution (off-screen resolution on printers and PDF), coarser where that
    // would be huge; a null answer draws nothing.
    using ScalableImage = std::function<QImage(const QSize& whole, const QRect& part)>;
    void drawScalableImage(const QRectF& destination, const ScalableImage& render,
                           double opacity = 1.0);
    // Drawing of any other kind (text, gradients) that honours the shadow,
    // blend mode and mask clips; `bounds` encloses it in user space.
    void draw(const QRectF& bounds, const std::function<void(QPainter&)>& drawing);

    // The bounds of the clip in user space; none without a clip.
    std::optional<QRectF> clipBounds() const;
    // Intersects the clip with the path filled by the rule.
    void clipToPath(const QPainterPath& path, Qt::FillRule rule = Qt::WindingFill);
    // Replaces the clip by the path.
    void setClip(const QPainterPath& path);
    // Intersects the clip with a soft mask: the grey levels of `mask`,
    // stretched over `rect`, are the opacity (white shows, black hides);
    // outside the rect nothing shows.
    void clipToMask(const QRectF& rect, const QImage& mask);

    // Until the matching end, drawing goes into an off-screen layer that then
    // is composited as one with the shadow, alpha, blend mode and mask clips
    // in force at the begin (inside, those start cleared).
    void beginTransparencyLayer();
    void endTransparencyLayer();

private:
    using Drawing = std::function<void(QPainter&)>;

    struct MaskClip {
        QImage coverage; // premultiplied grey: the alpha is the opacity
        QTransform imageToDevice;
        QRectF deviceBounds;
    };

    struct State {
        QColor fillColor = Qt::black;
        QBrush fillBrush = QBrush(Qt::black);
        QColor strokeColor = Qt::black;
        std::optional<Shadow> shadow;
        BlendMode blendMode = BlendMode::Normal;
        double alpha = 1.0;
        bool antialias = true;
        ImageInterpolation interpolation = ImageInterpolation::Default;
        std::vector<MaskClip> masks;
    };

    struct SavedState {
        State state;
        bool layerStart = false;
        // The painter's state was saved with it (see touchPainter).
        bool painterSaved = false;
    };

    struct Layer;

    GraphicsContext(QPainter& painter, bool drawingToScreen);

    void adoptDevice();
    // Saves the painter's state for each save not yet carried to it: to be
    // called before anything changes the painter's state.
    void touchPainter();
    void applyHints(QPainter& painter) const;
    void applyComposition();
    void updateDirect();
    const QPen& penOnDevice(const QPen& pen);
    QTransform deviceToUser() const;
    QRectF visibleDeviceRect() const;
    QRectF shadowExtent(const QRectF& deviceBounds) const;
    void perform(const QRectF& userBounds, double deviceMargin, const Drawing& drawing);
    void performWithPixels(const QRectF& deviceBounds, const Drawing& drawing);
    void performWithoutPixels(const QRectF& deviceBounds, const Drawing& drawing);
    void paintShadow(QPainter& target, const QRectF& deviceBounds, const Drawing& drawing);
    double offscreenScale(const QRectF& deviceRect) const;
    void prepareOffscreenPainter(QPainter& painter, const QTransform& deviceToImage) const;
    QImage maskCoverage(const QSize& size, const QTransform& deviceToImage) const;
    QRectF maskBounds() const;
    void drawInDeviceSpace(QPainter& painter, const std::function<void(QPainter&)>& drawing) const;
    void endLayersAndStates();

    QPainter* m_painter;
    QImage* m_pixels = nullptr; // the image under m_painter, when it has one
    double m_deviceUnitsPerPoint = 1.0;
    double m_rasterScale = 1.0; // off-screen pixels per device unit without m_pixels
    bool m_drawingToScreen;
    bool m_devicePixels = false; // the device (not a layer) has pixels
    bool m_screenShortcuts = false;
    bool m_direct = true; // drawing goes straight to the painter
    State m_state;
    std::vector<SavedState> m_saved;
    // The pen of the last stroke: the one asked for, under which transform,
    // shortcuts and antialiasing, and the one drawn with.
    struct PenOnDevice {
        QPen asked;
        QTransform device;
        bool screenShortcuts;
        bool antialias;
        QPen drawn;
    };
    std::optional<PenOnDevice> m_penOnDevice;
    std::vector<std::unique_ptr<Layer>> m_layers;
};

// The user-space bounds of a stroke of the rect's points: grown by what the pen can add
// (nothing for a cosmetic pen, whose width is in device pixels).
QRectF strokeBounds(const QRectF& r, const QPen& pen);
QRectF strokeBounds(const QPainterPath& path, const QPen& pen);
// Device units per user unit along the transform's longer axis.
double largestScale(const QTransform& t);

// Makes a context current for its lifetime and restores the painter as it
// found it at the end (open saves and layers are closed with a warning). A
// painter that is not active (or a null image) is refused with a warning and
// the drawing goes nowhere.
class GraphicsContext::Scope {
public:
    // Drawing through a painter set up by the caller (a view's flip, a page).
    Scope(QPainter& painter, bool drawingToScreen);
    // Drawing into an image like a bitmap context: y-up, one unit a pixel,
    // origin at the bottom-left corner, not to the screen.
    explicit Scope(QImage& image);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    GraphicsContext& context() { return *m_context; }

private:
    QPainter& scratchPainter();

    QImage m_scratch; // stands in for a device that cannot be painted on
    std::unique_ptr<QPainter> m_ownPainter;
    std::unique_ptr<GraphicsContext> m_context;
};

} // namespace pf
