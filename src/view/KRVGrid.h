#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"
#include "platform/Coding.h"
#include "platform/Color.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace pf {
class GraphicsContext;
}

// The grid of a section tab: lines or dots every `spacing` section millimetres through the
// section's origin, with an optional sub-grid of `numOfDivide` intervals per grid interval.
// It is drawn behind the sheet and snapped to; its tab item owns it and archives it.
//
// The drawing works in view coordinates: one section millimetre is 2.83464566929132 / the
// section's scale factor view units, widths are screen points (divided by the zoom), and no
// grid finer than 4 screen points is drawn. A spacing that is not a finite positive number
// has no grid at all, neither drawn nor snapped to; a division below 1 has no sub-grid.
// Documents carry such values (nothing ever checked them), so they are read and kept as they
// are.
class KRVGrid : public pf::Coding {
    PF_KEY_VALUE_CODING
public:
    // Hidden, lines every 20 mm of width 1, 2 sub-grid divisions (off); the colours from the
    // user defaults "gridColor" and "subGridColor".
    KRVGrid();

    static QString className() { return QStringLiteral("KRVGrid"); }
    std::shared_ptr<KRVGrid> copy() const;

    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool on) { m_showGrid = on; }
    bool showOnlyInSheet() const { return m_showOnlyInSheet; }
    void setShowOnlyInSheet(bool on) { m_showOnlyInSheet = on; }
    // 1: dots; any other value: lines.
    long gridType() const { return m_gridType; }
    void setGridType(long type) { m_gridType = type; }
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing) { m_spacing = spacing; }
    double gridWidth() const { return m_gridWidth; }
    void setGridWidth(double width) { m_gridWidth = width; }
    // None only when read from a keyed archive that lacks it; then that grid is not drawn.
    const std::optional<pf::Color>& gridColor() const { return m_gridColor; }
    void setGridColor(const std::optional<pf::Color>& color) { m_gridColor = color; }
    bool subGrid() const { return m_subGrid; }
    void setSubGrid(bool on) { m_subGrid = on; }
    long numOfDivide() const { return m_numOfDivide; }
    void setNumOfDivide(long divide) { m_numOfDivide = divide; }
    const std::optional<pf::Color>& subGridColor() const { return m_subGridColor; }
    void setSubGridColor(const std::optional<pf::Color>& color) { m_subGridColor = color; }
    double subGridWidth() const { return m_subGridWidth; }
    void setSubGridWidth(double width) { m_subGridWidth = width; }

    // The grid (or sub-grid) in the rect of the view (view coordinates) whose section origin
    // lies at `origin` (view coordinates), at the section's scale factor and the tab's zoom;
    // none when its interval is below 4 screen points or it has none. Vertical grid lines go
    // up to the rect's maximum x inclusive, everything else stops before the maximum.
    std::optional<pf::BezierPath> gridPathInRect(NSRect rect, NSPoint origin, double scaleFactor,
                                                 double zoom) const;
    // The sub-grid leaves out the positions that lie on grid lines (dots: both coordinates).
    std::optional<pf::BezierPath> subGridPathInRect(NSRect rect, NSPoint origin, double scaleFactor,
                                                    double zoom) const;
    // Draws the sub-grid (when on) and the grid over it into the context, within the rect,
    // turned counter-clockwise by the section's angle about the origin: along the section's
    // own axes, so that the drawn grid points are those points snap to.
    void drawInRect(pf::GraphicsContext& context, NSRect rect, NSPoint origin, double turnDegrees,
                    double scaleFactor, double zoom) const;
    // The nearest grid point (sub-grid point with the sub-grid on) in section coordinates,
    // halves rounding towards plus infinity; z is 0. The point unchanged without a grid.
    KRVPoint snappedPointAtGrid(KRVPoint point) const;

    // Positional form: [showGrid, showOnlyInSheet, gridType, spacing (float), gridWidth
    // (float), gridColor text, subGrid, numOfDivide, subGridColor text, subGridWidth (float)].
    QVariantList arrayOfArchiveGrid() const;
    // Takes the settings from such an array; anything with 9 elements or fewer, or that is no
    // array, changes nothing. A colour that is not text is left as it is.
    void setUpGridFromArray(const QVariant& entry);

    // Keyed form: "GR_shg", "GR_sos", "GR_t", "GR_s", "GR_gw", "GR_gc", "GR_sg", "GR_nd",
    // "GR_sgc", "GR_sgw"; a missing key reads as zero (no colour).
    QString classNameForCoder() const override { return className(); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    // drawInRect along the view's axes.
    void drawUnturnedInRect(pf::GraphicsContext& context, NSRect rect, NSPoint origin,
                            double scaleFactor, double zoom) const;
    // The grid's interval in section millimetres; none without a grid.
    std::optional<double> gridSpacing() const;
    // The sub-grid's divisions; none without a sub-grid.
    std::optional<long> divisions() const;

    bool m_showGrid = false;
    bool m_showOnlyInSheet = false;
    long m_gridType = 0;
    double m_spacing = 20.0;
    double m_gridWidth = 1.0;
    std::optional<pf::Color> m_gridColor;
    bool m_subGrid = false;
    long m_numOfDivide = 2;
    std::optional<pf::Color> m_subGridColor;
    double m_subGridWidth = 1.0;
};
