#pragma once

#include "shapes/KRVScriptContainer.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVSxfReadValues.h"

#include <QImage>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct Sfigloc_StructDF;

class SVGShapeWriter;

class KRVDocument;
class KRVScriptCommand;

// How a group shows its members.
inline constexpr unsigned long KRVGroupDrawModeNormal = 0; // each member in turn
inline constexpr unsigned long KRVGroupDrawModeClip = 1;   // clipped by the last member
inline constexpr unsigned long KRVGroupDrawModeMask = 2;   // masked by the last member
inline constexpr unsigned long KRVGroupDrawModeBlend = 3;  // the last member blended on the rest

// A shape that holds other shapes. The members are kept in drawing order (the first is drawn
// first, the last is lastShape()); each has its isChild flag set and its parent pointing back
// at the group, so that it reaches the section, the layer and the undo manager through the
// group.
//
// The draw mode decides how the members are combined: drawn in turn; clipped to the outline of
// the last member, which then also lends the group its attributes (reads and writes of the
// stroke colour, fill, cap, join, line width, dash and hatch go to the last member alone); shown
// through a mask made from the last member; or with the last member composited on the others in
// a blend mode (pf::BlendMode numbers). Any other mode draws nothing.
//
// Outside clip mode the attribute setters change the group's own value and, when the user
// default "reflectChildren" is on, every member's first (each member registering its own
// undo); the group's own hatch item is never changed there.
//
// Caches: the bounds, the outline (the members that are areas, one path) and the masked
// picture, all made from the members. A group's own moves, transforms and mode changes make
// them again at their end; a member changed by anything else (a script, a palette, Undo or
// Redo of the member's own change) tells the group, which makes them again then.
//
// Undo of the group's moves and transforms puts every member's geometry back as it was
// (geometryRestore), in one step: mapping the members back through the inverse would leave
// them off by rounding, or wrong for the kinds whose transform is no linear map of their
// values.
class KRVGroup : public KRVShape, public KRVScriptContainer {
    PF_KEY_VALUE_CODING
public:
    using Children = std::vector<std::shared_ptr<KRVShape>>;

    // Empty, not editable, without hatch, with fill.
    KRVGroup();
    ~KRVGroup() override;

    static QString className() { return QStringLiteral("KRVGroup"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVGroupTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    bool acceptSVGWriter(SVGShapeWriter& writer) override;
    QStringList classHierarchyForCoder() const override;

    // Members. The setters make each shape a member (isChild, parent) and leave the bounds as
    // they are, except removeChildAtIndex, which remakes them. The removed shape keeps its
    // flag and parent. Indexes outside the list change nothing, and a shape that is the group
    // or holds it is not taken (a group inside itself would never end drawing).
    const Children& children() const { return m_children; }
    void setChildren(Children children);
    void addChild(const std::shared_ptr<KRVShape>& child);
    void insertChild(const std::shared_ptr<KRVShape>& child, long index);
    void removeChildAtIndex(long index);
    // Undoable: the shapes become the members, shown; the members left out are members no
    // more. The bounds are made again and the group redrawn.
    void replaceChildren(Children children);
    // None for an empty group.
    std::shared_ptr<KRVShape> lastShape() const;
    // The members as a list of objects, for key lists and scripts; setting takes the shapes of
    // the list and skips anything else.
    QVariantList childrenValue() const;
    void setChildrenValue(const QVariantList& children);

    // Search keys: no line width or dash of its own; the hatch names of its children, each
    // once, in child order, each followed by ", " ("" without hatched children).
    QVariant codeOfLineWidth() const override { return {}; }
    QVariant codeOfDash() const override { return {}; }
    QVariant nameOfHatch() const override;

    const QString& groupName() const { return m_groupName; }
    void setGroupName(const QString& name) { m_groupName = name; }
    // The document of the group's section; none outside a section.
    std::shared_ptr<KRVDocument> document() const;

    // Undoable: a change registers its inverse; the caches are dropped (draw mode) and the
    // group redrawn while undoing or redoing.
    unsigned long drawMode() const { return m_drawMode; }
    void setDrawMode(unsigned long mode);
    unsigned long blendMode() const { return m_blendMode; }
    void setBlendMode(unsigned long mode);
    // Read by the off-screen picture only; drops the cached outline.
    bool isClip() const { return m_isClip; }
    void setIsClip(bool on);
    // Number forms for the positional record: stored as they are, without undo or caches.
    long drawModeValue() const { return long(m_drawMode); }
    void setDrawModeValue(long mode) { m_drawMode = static_cast<unsigned long>(mode); }
    long blendModeValue() const { return long(m_blendMode); }
    void setBlendModeValue(long mode) { m_blendMode = static_cast<unsigned long>(mode); }
    bool isClipValue() const { return m_isClip; }
    void setIsClipValue(bool on) { m_isClip = on; }

    // The picture of mask mode: the members but the last, shown where the last member is
    // painted, over the section rect it covers.
    struct MaskedImage {
        QImage image;
        KRVRect bounds;
    };
    const std::optional<MaskedImage>& maskedImageRep() const { return m_maskedImage; }
    void setMaskedImageRep(std::optional<MaskedImage> image) { m_maskedImage = std::move(image); }

    // Attributes, routed by draw mode (see the class comment).
    KRVFill fillColor() const override;
    void setFillColor(KRVFill fill) override;
    std::optional<pf::Color> strokeColor() const override;
    void setStrokeColor(std::optional<pf::Color> color) override;
    unsigned long lineCapStyle() const override;
    void setLineCapStyle(unsigned long style) override;
    unsigned long lineJoinStyle() const override;
    void setLineJoinStyle(unsigned long style) override;
    std::shared_ptr<KRVLineWidthItem> lineWidthItem() const override;
    void setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item) override;
    std::shared_ptr<KRVDashItem> dashItem() const override;
    void setDashItem(std::shared_ptr<KRVDashItem> item) override;
    std::shared_ptr<KRVHatchItem> hatchItem() const override;
    void setHatchItem(std::shared_ptr<KRVHatchItem> item) override;
    // The group's own colours, which its record names, then every member's.
    void checkUsedColorAtGeneral(KRVGeneralManager& general,
                                 QVariantMap& dictionary) const override;
    // Its own layer when it is no child, every member (inner groups before this one), then
    // the group itself under "KRVGroupArray".
    void checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) override;

    // Every member first, then the group.
    void setShapeCondition(quint32 condition) override;

    // Clip mode: the last member's bounds. Otherwise the union of the members' bounds, a
    // member whose bounds are all zero being skipped while nothing has been united yet.
    void makeRealBounds() override;
    // By the same rule from the members' transformBounds.
    KRVRect transformBounds() const override;
    // SVG import: the group keeps the values for itself, whatever writes to a group do to its
    // members otherwise.
    void setAttributesFromSVGGraphic(SVGParse_graphic& element,
                                     KRVGeneralManager& general) override;
    // The outlines of the members that are areas, as one path made once and then answered
    // whatever the ratio until the cache is dropped; none when no member is an area.
    std::optional<pf::BezierPath> bezierPathWithRatio(float ratio) override;
    bool isArea() const override;
    double areaOfShape() const override;
    double lengthOfShape() const override;
    void clearCacheValue() override;

    // The base copy and the group's copy list, holding copies of the members.
    // Edited in its palette, not in the view.
    void startEditingWithEvent(const pf::Event*, KRVGraphicView& view) override
    {
        startEditingInPalette(view);
    }
    std::shared_ptr<KRVShape> copy() const override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    // Drawing (KRVGroupDrawing.cpp).
    void drawInView(const KRVDrawingOptions& options, float ratio) override;
    void drawClipModeInView(const KRVDrawingOptions& options, double ratio);
    void drawMaskModeInView(const KRVDrawingOptions& options, double ratio);
    void drawBlendModeInView(const KRVDrawingOptions& options, double ratio);
    // Made on first use and cached; none when the group has no content and mask members or
    // nothing of them can be rendered.
    const std::optional<MaskedImage>& maskedImageRepInView(const KRVDrawingOptions& options);
    void drawHandlesWithReal(double side) override;
    // The members' pictures, clipped to the last member's outline when isClip is set.
    void drawInImageWithScale(const KRVImageDrawing& drawing) override;

    // Hit testing, moves, transforms and coding (KRVGroupHitTesting.cpp).
    bool isUnderPoint(KRVPoint point, double range) override;
    bool isElementOverRect(KRVRect rect) override;
    // The group as a whole ("shapeType" object, "object" the group), never a member's element.
    bool isElementUnderPoint(KRVPoint point, double range, QVariantMap& record) override;
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;
    // One undo step, in every condition; the members register nothing of their own.
    void moveBySize(KRVSize delta) override;
    // Whole (rect holds the group), part (the members' elements in the rect) or none. A member
    // that must become another kind of shape is replaced in place; undo puts it back.
    long moveElementBySize(KRVSize delta, KRVRect rect) override;
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // Every member's geometry (nested groups' members included); putting it back makes the
    // group's caches and bounds again.
    GeometryRestore geometryRestore() const override;
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;

    // Keyed form: the base's keys, "group_children", then "group_name" (when there is one),
    // "group_isClip", "group_drawMode" and "group_blendMode"; a key that is missing reads as
    // the value of a new group.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // The placement of the group's figure, which holds its children where they stand: at the
    // origin, unturned, unscaled, under the name the write gave the group (KRVGroupSXFExport.cpp).
    void archiveGroupToSXFStruct(Sfigloc_StructDF& record, const SXF_IO_Main& main) const;
    // What the SXF file that placed it said of the placement (KRVSxfReadValues.h); not copied
    // or stored.
    const KRVSxfPlacementRead& sxfPlacementRead() const { return m_sxfPlacementRead; }
    void setSxfPlacementRead(KRVSxfPlacementRead read) { m_sxfPlacementRead = std::move(read); }

    // Scripting (KRVGroupScripting.cpp). To scripts a group is the container of its members:
    // each element key lists the members of that kind in member order, a member of a subclass
    // counting for its base class's key as well ("rects" lists circles, images and text areas
    // too); "shapes" lists them all. A member is found by its identifier under any key, never
    // by name.
    QVariantList childrenWithElementKey(const QString& key) const;
    // Setting takes top-level shapes of the group's own section, the group and what holds it
    // excepted, each once, as the members: they leave the section, and the members the group
    // had go back to it, on their layers (the current layer for one whose layer is gone), in
    // one undo step. Any other list, or anything that is no list, sets -10008 on the running
    // command and changes nothing.
    void setScriptingChildren(const QVariant& value);
    // The draw and blend modes as the definition's codes; a blend code is the blend mode + 1,
    // 1 to 16 (others set -10007 and change nothing).
    QVariant scriptingDrawMode() const;
    void setScriptingDrawMode(const QVariant& code);
    QVariant scriptingBlendMode() const;
    void setScriptingBlendMode(const QVariant& code);
    long scriptingBlendCode() const { return long(m_blendMode) + 1; }
    void setScriptingBlendCode(long code);
    void refreshScriptingCommand() override;
    // The section's make-shapes-with-text, the shapes joining the group as members (no undo).
    void makeShapeWithTextInGroupScriptCommand(KRVScriptCommand& command);

    QVariant valueAtIndex(long index, const QString& key) const override;
    QVariant valueWithName(const QString&, const QString&) const override { return {}; }
    QVariant valueWithUniqueID(const QString& uniqueID, const QString& key) const override;
    // A shape of the class made as a member (no undo), reaching the section and its managers
    // through the group while its properties are applied; none for a class that is no shape's.
    std::shared_ptr<pf::KeyValueCoding>
    newScriptingObjectOfClass(const QString& className, const QString& key,
                              const QVariant& contents, const QVariantMap& properties) override;
    bool answersInvalidIndex(const QString& key) const override;

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;
    // The scripting keys, added to the class's table where it is built.
    static pf::PropertyTableOf<KRVGroup>&
    withScriptingProperties(pf::PropertyTableOf<KRVGroup>&& table);

private:
    KRVSxfPlacementRead m_sxfPlacementRead;
    // Whether a write of an attribute reaches the members ("reflectChildren").
    static bool reflectsChildren();
    // Clip mode: the write goes to the last member and the answer is true. Otherwise it goes
    // to every member when "reflectChildren" is on, and the answer is false: the group then
    // stores its own value.
    template <class Write> bool routeWrite(const Write& write);
    // Clip mode: the last member's value (T's empty value for an empty group); otherwise own.
    template <class T, class Read> T routeRead(const Read& read, T own) const;
    // Makes the shape a member of this group.
    void adopt(const std::shared_ptr<KRVShape>& child);
    // Undo and redo of a member replaced during an element move: the member at the index
    // becomes the shape, registering the one it replaces.
    void replaceChildAtIndex(std::size_t index, const std::shared_ptr<KRVShape>& shape);
    // Each member with the restore of its geometry.
    using MemberGeometries = std::vector<std::pair<std::shared_ptr<KRVShape>, GeometryRestore>>;
    // Puts the members' geometry back, registering the geometry it replaces as one action;
    // caches and bounds made again, redrawn.
    void restoreMembers(const MemberGeometries& members);
    // Caches and bounds made from the members, the group redrawn: the end of every change of
    // the group's members.
    void refreshFromMembers();
    // The bounds by the rule of the draw mode from the members' bounds as they are, or from
    // those the function gives.
    KRVRect boundsOfMembers() const;
    KRVRect boundsOfMembers(KRVRect (*boundsOf)(const KRVShape&)) const;
    // A member changed: the group follows, unless it is changing its members itself (it
    // follows at the end of that).
    void memberDidChange(bool boundsChanged) override;
    // Holds the members' reports while the group changes them itself.
    class MemberChangesHeld {
    public:
        explicit MemberChangesHeld(KRVGroup& group) : m_group(group) { ++m_group.m_heldChanges; }
        ~MemberChangesHeld() { --m_group.m_heldChanges; }
        MemberChangesHeld(const MemberChangesHeld&) = delete;
        MemberChangesHeld& operator=(const MemberChangesHeld&) = delete;

    private:
        KRVGroup& m_group;
    };
    // Whether the shape is this group or holds it at any depth.
    bool isOrContains(const KRVShape& shape) const;

    Children m_children;
    QString m_groupName;
    bool m_isClip = false;
    unsigned long m_drawMode = KRVGroupDrawModeNormal;
    unsigned long m_blendMode = 0;
    std::optional<MaskedImage> m_maskedImage;
    int m_heldChanges = 0;
};
