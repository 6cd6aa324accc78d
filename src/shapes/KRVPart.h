#pragma once

#include "platform/AffineTransform.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVSxfReadValues.h"

#include <memory>
#include <optional>

struct Sfigloc_StructDF;

class SVGShapeWriter;

class KRVPartItem;

// One placement of a part definition (KRVPartItem) on a sheet: the definition's shapes drawn
// through a placement of their own, position, angle and x and y ratios. The part owns none of
// the shapes; copies of a part refer to the same definition, so changing its shapes changes
// every placement.
//
// Placement: with B the definition's bounds, a point of the definition is moved by −B.origin,
// scaled by the ratios, turned by the angle (degrees, counter-clockwise) and moved to the
// position. The four points are the corners of the placed bounds: p0 the position, p1 along
// the turned width, p2 along the turned height (angle + 90), p3 opposite p0. The placement
// transform and its inverse are caches, dropped with the bounds.
//
// A part has no fill, hatch, dash, line width or shadow of its own; it is hit anywhere inside
// its placed bounds, and snaps to the characteristic points of the definition's shapes.
// General maps reach it through its corners, so moves, turns, scales along its own axes and
// mirrors survive (a mirror as a negative ratio) and a shear is dropped.
//
// The setters register their inverse on a real change (a NaN compares unequal, but values
// that are no finite numbers are refused) and make the bounds only while undoing or
// redoing; a forward caller makes them afterwards.
class KRVPart : public KRVShape {
    PF_KEY_VALUE_CODING
public:
    // No definition, position and angle 0, ratios 1; no fill, hatch, dash, line width or
    // shadow.
    KRVPart();
    ~KRVPart() override;

    static QString className() { return QStringLiteral("KRVPart"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVPartTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    bool acceptSVGWriter(SVGShapeWriter& writer) override;

    const std::shared_ptr<KRVPartItem>& partItem() const { return m_item; }
    // Undoable; another item drops the placement's cached transforms and outline. Bounds and
    // redraw follow the setters' rule (made while undoing or redoing, else by the caller).
    void setPartItem(std::shared_ptr<KRVPartItem> item);
    double position_x() const { return m_positionX; }
    void setPosition_x(double x);
    double position_y() const { return m_positionY; }
    void setPosition_y(double y);
    double angle() const { return m_angle; }
    void setAngle(double degrees);
    float ratio_x() const { return m_ratioX; }
    void setRatio_x(float ratio);
    float ratio_y() const { return m_ratioY; }
    void setRatio_y(float ratio);

    // The definition's name; a null string without one.
    QString itemName() const;
    // Search keys: no line width or dash of its own; the definition's name.
    QVariant codeOfLineWidth() const override { return {}; }
    QVariant codeOfDash() const override { return {}; }
    QVariant nameOfPartItem() const override { return itemName(); }
    // The placed definition, or one that it places through nested parts.
    bool hasPartItem(const std::shared_ptr<KRVPartItem>& item) const;
    bool hasPartItem(const KRVPartItem* item) const;

    // Definition to section coordinates, and back; built when missing. A placement with a
    // ratio of 0 has no inverse.
    const pf::AffineTransform& regularTransform();
    const std::optional<pf::AffineTransform>& invertTransform();
    void setRegularTransform(std::optional<pf::AffineTransform> transform);
    void setInvertTransform(std::optional<pf::AffineTransform> transform);
    void refreshTransform();
    void clearCacheTransform();

    // The four corners from the values, and the values from the corners (no undo). A side of
    // the definition's bounds that is 0 cannot give its ratio: that ratio stays, and the angle
    // is then read from the height side. mirrored tells that the corners were mapped by a
    // mirror since they were made: one ratio then changes its sign.
    void conversionPartValuesToPoints();
    void conversionPointsToPartValues(bool mirrored);

    // A part has no fill and no hatch of its own: both do nothing.
    void setFillColor(KRVFill fill) override;
    void setHatchItem(std::shared_ptr<KRVHatchItem> item) override;

    // The corners' bounds; the transforms and caches are dropped.
    void makeRealBounds() override;
    // The definition's shapes under the placement, at the size of ratio_x (the ratio given is
    // not passed on). Nothing without a definition, or while the definition is busy with another
    // placement.
    void drawInView(const KRVDrawingOptions& options, float ratio) override;
    void drawInImageWithScale(const KRVImageDrawing& drawing) override;

    // A part is sized through its ratios, never by a handle: the corners of its bounds show
    // it selected but are neither found nor given resize cursors, so that a press there (on a
    // small part, near anywhere) moves the selection rather than starting a resize that
    // could change nothing.
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;
    // The corner squares drawn, though no handle is found there: a press on them moves it.
    bool isHandleUnderPoint(KRVPoint point, double side) override;

    // Inside the placed bounds, edges included; the range is not used.
    bool isUnderPoint(KRVPoint point, double range) override;
    // On a hit: shape type 32 and the part.
    bool isElementUnderPoint(KRVPoint point, double range, QVariantMap& record) override;
    // The definition's shapes are asked in order with the rect's centre carried into their
    // coordinates (the size is kept) and the definition as their mark, which passes their
    // points on to the mark given here.
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;

    // The part's own stroke colour, which its record names, then the definition's, which
    // records the colours of its shapes once per definition name.
    void checkUsedColorAtGeneral(KRVGeneralManager& general,
                                 QVariantMap& dictionary) const override;
    // Its own layer when it is no child, then its part item, whose shapes are checked the
    // first time its name comes.
    void checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) override;

    void moveBySize(KRVSize delta) override;
    // The corners are mapped and the values read back from them. Undo puts the values back.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // The placement: position, angle and ratios.
    GeometryRestore geometryRestore() const override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    // The base copy, then the part's copy list; the copy places the same definition.
    // Edited in its palette, not in the view.
    void startEditingWithEvent(const pf::Event*, KRVGraphicView& view) override
    {
        startEditingInPalette(view);
    }
    std::shared_ptr<KRVShape> copy() const override;

    // Keyed form: the base's keys, then the definition (conditional: the document writes its
    // definitions), position, angle and ratios. The y ratio's key is "Part_y_ratio".
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // The placement of its part item's figure at the part's position (moved by its export
    // offset), angle and ratios (KRVPartSXFExport.cpp).
    void archivePartToSXFStruct(Sfigloc_StructDF& record, KRVGeneralManager& general) const;
    // What the SXF file that placed it said of the placement (KRVSxfReadValues.h); not copied
    // or stored.
    const KRVSxfPlacementRead& sxfPlacementRead() const { return m_sxfPlacementRead; }
    void setSxfPlacementRead(KRVSxfPlacementRead read) { m_sxfPlacementRead = std::move(read); }

    // Scripting (KRVPartScripting.cpp). A make takes "scriptingBlockName" (a part item of the
    // document), "xOrigin" and "yOrigin", which later change nothing, and the angle and ratios
    // (0, 1 and 1 when absent). A ratio of 0 or one that is no finite number sets -10007 and
    // changes nothing.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;
    void setScriptingRotationAngle(double degrees);
    void setScriptingXRatio(double ratio);
    void setScriptingYRatio(double ratio);
    void refreshScriptingCommand() override;

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;
    // The scripting keys, added to the class's table where it is built.
    static pf::PropertyTableOf<KRVPart>&
    withScriptingProperties(pf::PropertyTableOf<KRVPart>&& table);

private:
    KRVSxfPlacementRead m_sxfPlacementRead;
    // The ratio as stored, when it is a finite number other than 0 there; none, with -10007
    // set naming the key, otherwise.
    static std::optional<float> scriptingRatio(double ratio, const QString& key);
    struct Placement {
        double positionX;
        double positionY;
        double angle;
        float ratioX;
        float ratioY;
    };
    Placement placement() const { return {m_positionX, m_positionY, m_angle, m_ratioX, m_ratioY}; }
    // Undo and redo of a transform.
    void restorePlacement(const Placement& placement);
    template <class T> void setValueWithUndo(T& field, T value, void (KRVPart::*setter)(T));
    // Bounds and redraw while the undo manager undoes or redoes.
    void refreshIfReplaying();
    // The definition's bounds, the zero rect without a definition.
    KRVRect itemBounds() const;
    // Places the item (none: nothing), moving this part from the old item's placements to the
    // new one's.
    void placeItem(std::shared_ptr<KRVPartItem> item);

    // Through placeItem, which keeps the item's list of its placements.
    std::shared_ptr<KRVPartItem> m_item;
    double m_positionX = 0;
    double m_positionY = 0;
    double m_angle = 0;
    float m_ratioX = 1;
    float m_ratioY = 1;
    std::optional<pf::AffineTransform> m_regularTransform;
    std::optional<pf::AffineTransform> m_invertTransform;
};
