#pragma once

#include "exchange/sxf/lib/SXFFeatureRecords.h"
#include "platform/BezierPath.h"
#include "resources/KRVManager.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class KRVCurves;
class KRVGeneralManager;
class KRVVertexes;
namespace pf {
class IndexSet;
}

// The composite curves of the SXF file being read: the outlines that area features name by
// number. The reader fills it curve by curve (newCurve, then appendPiece for each piece);
// an area then asks for a numbered curve as a point list or an anchor list carrying the
// curve's stroke attributes.
//
// Curves are numbered from 1 and position 0 holds none, so that a curve's number is its
// position. Every query answers its default for position 0 and for any position outside the
// list. The curves are working state of one read: neither archive form holds them.
class KRVCompositeCurveManager : public KRVManager {
    PF_KEY_VALUE_CODING
public:
    struct Curve {
        bool containCurves = false;
        int strokeColorCode = -1;
        int dashCode = -1;
        int linewidthCode = -1;
        bool canStroke = false;
        pf::BezierPath bezierPath; // the pieces appended in file order
        // The pieces while there are at most two and each is an arc, an ellipse arc, a circle
        // or an ellipse (which a Part 21 file gives for an arc of the whole round); roundIsOpen
        // false once another piece came.
        std::vector<sxf::FeatureRecord> roundPieces;
        bool roundIsOpen = true;
    };

    KRVCompositeCurveManager();
    ~KRVCompositeCurveManager() override;

    static QString className() { return QStringLiteral("KRVCompositeCurveManager"); }
    QString managerClassName() const override { return className(); }

    // Position 0 is always none.
    const std::vector<std::optional<Curve>>& compositeCurves() const { return m_curves; }
    long count() const { return static_cast<long>(m_curves.size()); }

    // Building: setNewDic appends a curve with the initial values; the setters change the last
    // curve (nothing while there is none).
    void setNewDic();
    void setCurrentDicStrokeColorCode(int code);
    void setCurrentDicDashCode(int code);
    void setCurrentDicLineWidthCode(int code);
    void setCurrentDicCanStroke(bool canStroke);
    void setCurrentDicIsCurves(bool isCurves);
    // Appends the path to the last curve's path as it is (its own sub-paths).
    void appendSubPathInCurrentDic(const pf::BezierPath& path);

    // The reader's use: a new curve from the assembly record (drawn when its flag is 1), then
    // each of its pieces by feature name. A "POLYLINE", "SPLINE", "ARC", "ELLIPSE_ARC",
    // "CIRCLE" or "ELLIPSE" piece adds its path, all but a polyline marking the curve as
    // holding curves; any other piece, and a piece whose record is of another kind, adds
    // nothing.
    void newCurve(const Ccurve_Org_StructDF& record);
    void appendPiece(const sxf::Feature& piece);

    bool isCurvesAtIndex(long i) const;
    int strokeColorCodeAtIndex(long i) const;
    int dashCodeAtIndex(long i) const;
    int lineWidthCodeAtIndex(long i) const;
    bool canStrokeAtIndex(long i) const;
    std::optional<pf::BezierPath> bezierPathAtIndex(long i) const;
    // The circle (Circle_StructDF) or ellipse (Ellipse_StructDF) a curve traces with the
    // file's own elements: one piece that runs the whole round, or two arcs of one circle or
    // ellipse, one after the other, that run it together. None for any other curve.
    std::optional<sxf::FeatureRecord> roundAtIndex(long i) const;
    // Whether any curve of the set holds curves.
    bool hasCurveAtIndexSet(const pf::IndexSet& indexes) const;

    // The curve as a new anchor list or point list with the curve's colour, dash, line width
    // (through the general manager's resource managers) and stroke flag; none for a position
    // holding no curve or a curve without a path.
    std::shared_ptr<KRVCurves> createCurvesAtIndex(long i) const;
    std::shared_ptr<KRVVertexes> createVertexesAtIndex(long i) const;

    // Positional archive: the class name only. The reader makes an empty manager and
    // registers it, whatever the array holds.
    QVariantList arrayOfArchiveManager() override { return {className()}; }
    static std::shared_ptr<KRVCompositeCurveManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);
    // Keyed form: the owner (conditional) and the class name.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    const Curve* curveAt(long i) const;
    Curve* currentCurve();
    // The path of the curve with the curve's stroke attributes given to the list made from it.
    template <class List, class Convert>
    std::shared_ptr<List> createAtIndex(long i, Convert convert) const;

    std::vector<std::optional<Curve>> m_curves;
};
