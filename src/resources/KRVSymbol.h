#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "platform/KeyValueCoding.h"

#include <QString>

#include <memory>
#include <optional>

class KRVDashItem;
class KRVDocument;
class KRVLineWidthItem;
class KRVSymbolManager;
namespace pf {
class UndoManager;
}

// A named drawing of segments and closed outlines in its own units, which a pattern hatch
// repeats on its lattice (one unit is one millimetre at marker scale 1). Its colour, line
// width and dash are named by SXF codes and found in the document's managers on first read.
// It travels by key as an object (a hatch item's "symbol").
class KRVSymbol : public pf::KeyValueCoding, public std::enable_shared_from_this<KRVSymbol> {
public:
    KRVSymbol();
    ~KRVSymbol() override;

    std::shared_ptr<KRVSymbolManager> manager() const { return m_manager.lock(); }
    void setManager(const std::shared_ptr<KRVSymbolManager>& manager) { m_manager = manager; }
    // manager → general → document; nullptr when a link is missing.
    std::shared_ptr<KRVDocument> document() const;
    pf::UndoManager* undoManager() const;

    const QString& symbolName() const { return m_symbolName; }
    void setSymbolName(const QString& name) { m_symbolName = name; }
    const std::shared_ptr<pf::BezierPath>& symbolPath() const { return m_symbolPath; }
    void setSymbolPath(std::shared_ptr<pf::BezierPath> path) { m_symbolPath = std::move(path); }

    // Stored for scripts and files; the placement does not use them. The setters register
    // their inverse while the document's undo manager records.
    KRVPoint originPoint() const { return m_originPoint; }
    void setOriginPoint(KRVPoint point);
    double rotateAngle() const { return m_rotateAngle; }
    void setRotateAngle(double degrees);
    double scale() const { return m_scale; }
    void setScale(double scale);

    double defaultXStep() const { return m_defaultXStep; }
    void setDefaultXStep(double mm) { m_defaultXStep = mm; }
    double defaultYStep() const { return m_defaultYStep; }
    void setDefaultYStep(double mm) { m_defaultYStep = mm; }
    unsigned long strokeColorCode() const { return m_strokeColorCode; }
    void setStrokeColorCode(unsigned long code) { m_strokeColorCode = code; }
    unsigned long lineWidthCode() const { return m_lineWidthCode; }
    void setLineWidthCode(unsigned long code) { m_lineWidthCode = code; }
    unsigned long dashCode() const { return m_dashCode; }
    void setDashCode(unsigned long code) { m_dashCode = code; }
    unsigned long tag() const { return m_symbolTag; }
    void setTag(unsigned long tag) { m_symbolTag = tag; }

    // The stored value, or, while none is stored, the one the code names in the document's
    // managers (nullopt / nullptr when a link is missing). Resolving is reading: it stores the
    // found value without registering an undo action, so a read never dirties the document.
    std::optional<pf::Color> strokeColor();
    std::shared_ptr<KRVLineWidthItem> lineWidthItem();
    std::shared_ptr<KRVDashItem> dashItem();
    // These register their inverse with the old value while the undo manager records.
    void setStrokeColor(std::optional<pf::Color> color);
    void setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item);
    void setDashItem(std::shared_ptr<KRVDashItem> item);

    // A copy of the outline scaled by (sx, sy), then rotated by the angle, then moved to the
    // origin; the scales and the angle are taken in single precision. An empty path when the
    // symbol has none.
    pf::BezierPath bezierPathFromOrigin(NSPoint origin, double angleDeg, double scaleX,
                                        double scaleY) const;

private:
    std::weak_ptr<KRVSymbolManager> m_manager;
    QString m_symbolName = QStringLiteral("symbol");
    KRVPoint m_originPoint{0, 0, 0};
    double m_rotateAngle = 0;
    double m_scale = 0;
    double m_defaultXStep = 200;
    double m_defaultYStep = 200;
    unsigned long m_strokeColorCode = 1;
    unsigned long m_lineWidthCode = 1;
    unsigned long m_dashCode = 1;
    unsigned long m_symbolTag = 0;
    std::optional<pf::Color> m_strokeColor;
    std::shared_ptr<KRVLineWidthItem> m_lineWidthItem;
    std::shared_ptr<KRVDashItem> m_dashItem;
    std::shared_ptr<pf::BezierPath> m_symbolPath;
};
