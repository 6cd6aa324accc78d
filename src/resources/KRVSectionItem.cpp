/*
 * Maps one sheet between display points and full-size inner millimetres, and stores, moves, copies
 * and archives its placement. The setters only record values: the first change of position, angle
 * or ratio raises m_placementChanging and has the layout view redraw the area being left, and
 * conversions keep the old mapping until setTransform rebuilds the transforms and redraws the new
 * area. Every batch of changes therefore has to end with setTransform. Both readers check numbers
 * and scales before the transforms are built, the positional one through the setters and the keyed
 * one straight into the fields.
 */
#include "resources/KRVSectionItem.h"

#include "shapes/KRVShapeCodingClasses.h"

#include "app/KRVDocument.h"
#include "geometry/KRVPathDashing.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTextForms.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "view/KRVGrid.h"
#include "view/KRVLayoutTabViewItem.h"
#include "view/KRVTabViewItem.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using SectionFactory =
    std::function<std::shared_ptr<KRVSectionItem>(const std::shared_ptr<KRVSectionManager>&)>;

// The section classes the positional reader builds, by the name element 0 holds.
const QHash<QString, SectionFactory>& sectionClasses()
{
    // Built on the first call and kept. The factories take the manager as argument, but the
    // positional reader passes null and sets the manager itself afterwards.
    static const QHash<QString, SectionFactory> classes = {
        {QStringLiteral("KRVSectionItem"), &KRVSectionItem::makeWithSectionManager},
        {KRVLayoutSectionItem::className(), &KRVLayoutSectionItem::makeWithSectionManager},
    };
    return classes;
}

// Points go through the transforms with fused multiply-adds: the translation by the origin
// then cancels exactly, so 72 points right of the origin are 25.400000000000162 mm (72 × k
// rounded once), where separate roundings of 16456 × k and 16384 × k leave
// 25.400000000000546.
NSPoint applied(const pf::AffineTransform& transform, double x, double y)
{
    // Row-vector form: x' = m11·x + m21·y + tX. The inner fma joins the translation to the y term
    // before the outer one adds the x term, so each result is rounded twice rather than four
    // times.
    const pf::AffineTransformStruct m = transform.transformStruct();
    return {std::fma(m.m11, x, std::fma(m.m21, y, m.tX)),
            std::fma(m.m12, x, std::fma(m.m22, y, m.tY))};
}

// A size has no place, so tX and tY are left out; only the scaling and turning terms of the matrix
// act on it.
NSSize appliedToSize(const pf::AffineTransform& transform, double width, double height)
{
    const pf::AffineTransformStruct m = transform.transformStruct();
    return {std::fma(m.m11, width, m.m21 * height), std::fma(m.m12, width, m.m22 * height)};
}

// The rect that covers a rect of that size at the mapped origin once the transform has turned
// and scaled it: the bounds of its four mapped corners. The spread of the corners about the
// origin is taken first, so that where the transform does not turn the size is the mapped
// size itself, with no rounding of its own.
NSRect coveringRect(NSPoint origin, const pf::AffineTransform& transform, double width,
                    double height)
{
    // The two edges leaving the origin are mapped separately. With a quarter turn and no scaling,
    // 10 × 4 gives across = (0, 10) and up = (-4, 0).
    const NSSize across = appliedToSize(transform, width, 0);
    const NSSize up = appliedToSize(transform, 0, height);
    // The corners relative to the origin: none, one or both of the edges. In the quarter-turn
    // example x runs from -4 to 0 and y from 0 to 10, so the covering rect is 4 wide and 10 high
    // and starts 4 to the left of the mapped origin.
    const double xs[] = {0, across.width, up.width, across.width + up.width};
    const double ys[] = {0, across.height, up.height, across.height + up.height};
    const auto [left, right] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [bottom, top] = std::minmax_element(std::begin(ys), std::end(ys));
    return {{origin.x + *left, origin.y + *bottom}, {*right - *left, *top - *bottom}};
}

// The type is tested first, so that text or a list is refused before its value is asked for.
bool isFiniteNumber(const QVariant& value)
{
    return KRVArchiveIsNumber(value) && std::isfinite(KRVArchiveDoubleValue(value));
}

// Why a stored scale of a sheet cannot be read, or empty: a scale of 0 or less maps the
// sheet onto nothing (line widths and texts divide by it), and no editor or script sets one.
QString scaleRefusal(const QString& sectionName, float ratio, const QString& key)
{
    // Asking for more than 0, instead of refusing 0 or less, also refuses NaN, for which every
    // comparison is false.
    if (ratio > 0)
        return QString();
    return QStringLiteral("the scale of section \"%1\" (%2) is %3, where a scale is more than 0")
        .arg(sectionName, key)
        .arg(double(ratio));
}

} // namespace

KRVSectionItem::KRVSectionItem() = default;

KRVSectionItem::~KRVSectionItem() = default;

// ratio_x and scaleFactor write the same field, and setting ratio_x overwrites scaleRatio. Values
// given back in this order leave scaleRatio as it was stored, because it comes last.
QStringList KRVSectionItem::keysForStoreProperties()
{
    return {QStringLiteral("sectionName"), QStringLiteral("originPointValue"),
            QStringLiteral("positionX"),   QStringLiteral("positionY"),
            QStringLiteral("angle"),       QStringLiteral("ratio_x"),
            QStringLiteral("ratio_y"),     QStringLiteral("scaleFactor"),
            QStringLiteral("scaleRatio")};
}

// Building takes two steps because the store and the tab are handed a shared pointer to the
// section, which does not exist yet while the constructor runs.
std::shared_ptr<KRVSectionItem>
KRVSectionItem::makeWithSectionManager(const std::shared_ptr<KRVSectionManager>& manager)
{
    auto section = std::make_shared<KRVSectionItem>();
    setUp(section, manager);
    return section;
}

// The store and the manager have to be in place before the store is told to observe that manager.
// The tab comes from the virtual makeTabViewItem, so a subclass gets its own kind. No placement
// change is pending on a new section, so the closing setTransform builds the transforms and
// redraws nothing.
void KRVSectionItem::setUp(const std::shared_ptr<KRVSectionItem>& section,
                           const std::shared_ptr<KRVSectionManager>& manager)
{
    section->m_shapeManager = std::make_shared<KRVShapeManager>();
    section->m_shapeManager->setSectionItem(section);
    section->setManager(manager);
    section->m_shapeManager->setNotificationObseverWithSectionManager(manager);
    section->m_tabViewItem = section->makeTabViewItem();
    section->m_tabViewItem->setSectionItem(section);
    section->observeShowLayoutView();
    section->setTransform();
}

// Called by setUp, and by initWithCoder when an archive holds no tab; a subclass with another kind
// of tab overrides it.
std::shared_ptr<KRVTabViewItem> KRVSectionItem::makeTabViewItem() const
{
    return std::make_shared<KRVTabViewItem>();
}

// No tab view reports its sender yet, so a section hears the layout sheet of every window;
// the cost is a recomputed bounds cache.
void KRVSectionItem::observeShowLayoutView()
{
    // The callback captures the bare this, so the observation must not outlast the section; the
    // token is kept as a member for that reason.
    m_showLayoutViewObservation = pf::NotificationCenter::defaultCenter().observe(
        KRVShowLayoutViewNotification, nullptr,
        [this](const pf::Notification&) { makeRealBounds(); });
}

std::shared_ptr<KRVSectionItem> KRVSectionItem::copy() const
{
    // make() gives the copy an empty store and a tab but no manager, so the setters called on it
    // find no document to mark.
    const auto section = make();
    copyValuesTo(*section);
    return section;
}

void KRVSectionItem::copyValuesTo(KRVSectionItem& copy) const
{
    // The pause is on the receiver's undo manager; a copy from copy() has none of its own.
    const pf::UndoRegistrationPause pause(undoManager());
    copy.setSectionName(m_sectionName);
    copy.setOriginPoint(m_originPoint);
    copy.setPositionX(m_positionX);
    copy.setPositionY(m_positionY);
    copy.setAngle(m_angle);
    // This also sets the copy's scaleRatio, which is not taken from the receiver: a fresh copy of
    // a sheet at ratio 100 goes from 1 to 100 and ends with 1 / 100 = 0.01.
    copy.setRatio_x(m_ratioX);
    copy.setRatio_y(m_ratioY);
}

// The first link of the chain to the document. The manager is held weakly, so this gives null both
// for a section that never had one and for one whose manager is gone; document() and undoManager()
// pass the null on.
std::shared_ptr<KRVGeneralManager> KRVSectionItem::generalManager() const
{
    const auto manager = this->manager();
    return manager ? manager->general() : nullptr;
}

std::shared_ptr<KRVDocument> KRVSectionItem::document() const
{
    const auto general = generalManager();
    return general ? general->document() : nullptr;
}

// The result is a bare pointer into the document, and the shared pointer taken here is released on
// return. Use it at once and do not keep it.
pf::UndoManager* KRVSectionItem::undoManager() const
{
    const auto document = this->document();
    return document ? document->undoManager() : nullptr;
}

void KRVSectionItem::documentChangeDone() const
{
    if (const auto document = this->document())
        document->updateChangeCount(pf::UndoManager::Change::Done);
}

// A change below the machine epsilon of the value's width is no change to the document, but
// is drawn.
template <class Real> void KRVSectionItem::storeMarkingChange(Real& field, Real value)
{
    // The negated less-than makes a NaN difference count as a change. The epsilon is absolute:
    // from a magnitude of 1 up, two different values always mark the document, while 0 and 1e-17
    // in a double differ without marking it.
    if (!(std::abs(field - value) < std::numeric_limits<Real>::epsilon()))
        documentChangeDone();
    // Called for every difference, however small, so that the drawing follows even where the
    // document is not marked.
    if (field != value)
        placementWillChange();
    field = value;
}

void KRVSectionItem::placementWillChange()
{
    // Only the first change of a batch has to draw the area being left. When positionY follows
    // positionX, the transforms are still the old ones and the second call would give the same
    // area.
    if (m_placementChanging)
        return;
    // Stays set until setTransform clears it. Without that call, later changes would no longer
    // redraw the area they leave.
    m_placementChanging = true;
    refreshPlacementOnLayout();
}

// Serves both ends of a change. The area comes from the transforms as they stand, so the call
// before setTransform gives the old place and the call from within it the new one.
void KRVSectionItem::refreshPlacementOnLayout()
{
    const std::shared_ptr<KRVSectionManager> sections = manager();
    const std::shared_ptr<KRVSectionItem> layout =
        sections ? sections->layoutSectionItem() : nullptr;
    // The layout sheet does not lie on itself; a change to its own placement is drawn by the full
    // refresh in setTransform.
    if (!layout || layout.get() == this)
        return;
    layout->refreshGraphicViewWithRect(KRVInsetDisplayRect(drawingBounds(), -2, -2));
}

void KRVSectionItem::setDirtyFlag(bool)
{
    documentChangeDone();
}

void KRVSectionItem::setSectionName(const QString& name)
{
    if (name != m_sectionName)
        documentChangeDone();
    m_sectionName = name;
}

void KRVSectionItem::setPositionX(double x)
{
    storeMarkingChange(m_positionX, x);
}

void KRVSectionItem::setPositionY(double y)
{
    storeMarkingChange(m_positionY, y);
}

void KRVSectionItem::setAngle(double degrees)
{
    storeMarkingChange(m_angle, degrees);
}

void KRVSectionItem::setRatio_x(float ratio)
{
    // Has to come before the store, while m_ratioX still holds the old ratio. Going from 100 to 50
    // gives 2; setting the ratio it already has gives 1.
    m_scaleRatio = m_ratioX / ratio;
    storeMarkingChange(m_ratioX, ratio);
}

void KRVSectionItem::setRatio_y(float ratio)
{
    storeMarkingChange(m_ratioY, ratio);
}

QString KRVSectionItem::originPointValue() const
{
    return KRVStringFromNSPoint(m_originPoint);
}

void KRVSectionItem::setOriginPointValue(const QString& text)
{
    setOriginPoint(KRVNSPointFromString(text));
}

// A subclass may override this, but buildTransforms reads the ratios directly, so an override
// changes lengths such as dashes and handles and not the coordinate mapping.
double KRVSectionItem::scaleFactor() const
{
    return KRVWidenedFloat(m_ratioX);
}

double KRVSectionItem::zoomFactor() const
{
    return m_tabViewItem ? m_tabViewItem->zoomFactor() : 1.0;
}

double KRVSectionItem::recipZoom() const
{
    return m_tabViewItem ? m_tabViewItem->recipZoom() : 1.0;
}

KRVDrawingView* KRVSectionItem::graphicView() const
{
    return m_tabViewItem ? m_tabViewItem->graphicView() : nullptr;
}

// Bypasses storeMarkingChange, so scaleRatio stays and no placement change is noted. A
// setTransform after this alone rebuilds the mapping but redraws no view.
void KRVSectionItem::setScaleFactor(double factor)
{
    m_ratioX = static_cast<float>(factor);
}

void KRVSectionItem::setTransform()
{
    // Built before the refreshes below, which take the sheet's new area from these transforms.
    buildTransforms();
    // Without a noted change the call only rebuilds. That is the case for a new section, for one
    // read in keyed form and after a change of the origin alone.
    if (!m_placementChanging)
        return;
    m_placementChanging = false;
    refreshPlacementOnLayout();
    // The sheet's own view shows all of it moved, turned or scaled.
    if (m_tabViewItem)
        m_tabViewItem->refreshGraphicView();
}

void KRVSectionItem::buildTransforms()
{
    const double rx = KRVWidenedFloat(m_ratioX);
    const double ry = KRVWidenedFloat(m_ratioY);
    // Inner millimetres per display point. At ratio 100 this is 35.277777777778, so 72 points,
    // which are 25.4 mm of paper, span 2540 mm of the drawn object.
    const double scaleX = rx * KRVMillimetresPerPoint;
    const double scaleY = ry * KRVMillimetresPerPoint;

    pf::AffineTransform toOrigin, scale, rotation, toPosition;
    toOrigin.translateXBy(-m_originPoint.x, -m_originPoint.y);
    scale.scaleXBy(scaleX, scaleY);
    rotation.rotateByDegrees(-m_angle);
    // The position is in paper millimetres already, so it takes the ratio but not the millimetres
    // per point: 10 at ratio 100 shifts by 1000 inner mm.
    toPosition.translateXBy(-(m_positionX * rx), -(m_positionY * ry));

    // Each append acts after the ones before it, so the order is part of the mapping. Scaling
    // comes before turning, which matters as soon as the two ratios differ, and the position is
    // subtracted last, along the inner axes.
    m_toInnerTransform = {};
    m_toInnerTransform.appendTransform(toOrigin);
    m_toInnerTransform.appendTransform(scale);
    m_toInnerTransform.appendTransform(rotation);
    m_toInnerTransform.appendTransform(toPosition);
    m_toInnerLengthTransform = {};
    m_toInnerLengthTransform.appendTransform(scale);

    // Reset before the test below, so that a scale that cannot be inverted leaves the identity and
    // not the transforms of the previous values.
    m_toDisplayTransform = {};
    m_toDisplayLengthTransform = {};
    const double determinant = scaleX * scaleY;
    // A ratio of 0, an infinite one or NaN ends here. The reciprocal is tested as well because a
    // tiny determinant can be nonzero and still have an inverse that overflows.
    if (determinant == 0 || !std::isfinite(determinant) || !std::isfinite(1 / determinant))
        return;
    // Each step is inverted in place and then appended in the opposite order, since the last step
    // has to be undone first. The inner transforms must be complete by now, because the four steps
    // no longer hold their forward values afterwards.
    toOrigin.invert();
    scale.invert();
    rotation.invert();
    toPosition.invert();
    m_toDisplayTransform.appendTransform(toPosition);
    m_toDisplayTransform.appendTransform(rotation);
    m_toDisplayTransform.appendTransform(scale);
    m_toDisplayTransform.appendTransform(toOrigin);
    m_toDisplayLengthTransform.appendTransform(scale);
}

KRVPoint KRVSectionItem::convertPointToInnerFromDisplay(KRVPoint p) const
{
    const NSPoint inner = applied(m_toInnerTransform, p.x, p.y);
    return {inner.x, inner.y, 0};
}

KRVSize KRVSectionItem::convertSizeToInnerFromDisplay(KRVSize s) const
{
    return KRVSizeFromNSSize(appliedToSize(m_toInnerLengthTransform, s.width, s.height));
}

// The origin goes through the whole transform and the size only through its scaling and turning.
// On an unturned sheet at ratio 100, a rect of 72 × 36 points covers 2540 × 1270 mm.
KRVRect KRVSectionItem::convertRectToInnerFromDisplay(KRVRect r) const
{
    const KRVPoint origin = convertPointToInnerFromDisplay(r.origin);
    return KRVRectFromNSRect(
        coveringRect({origin.x, origin.y}, m_toInnerTransform, r.size.width, r.size.height));
}

// A length has no direction, so it is put on both axes and the x result is taken: with ratios 100
// and 50, 72 points give 2540 mm. convertLengthToDisplayFromInner chooses the x axis too, so the
// two stay inverse to each other.
double KRVSectionItem::convertLengthToInnerFromDisplay(double length) const
{
    return convertSizeToInnerFromDisplay({length, length}).width;
}

// Paths go through the transform's own method and not through applied(), so their last digits may
// differ from those of converted points.
pf::BezierPath KRVSectionItem::convertPathToInnerFromDisplay(const pf::BezierPath& path) const
{
    return m_toInnerTransform.transformBezierPath(path);
}

// Single precision coarsens large coordinates: around 100000 mm its steps are 0.0078125 mm, so
// 100000.003 is drawn as 100000.
NSPoint KRVSectionItem::convertPointToDisplayFromInner(KRVPoint p) const
{
    return applied(m_toDisplayTransform, KRVRoundedToFloat(p.x), KRVRoundedToFloat(p.y));
}

NSSize KRVSectionItem::convertSizeToDisplayFromInner(KRVSize s) const
{
    return appliedToSize(m_toDisplayLengthTransform, KRVRoundedToFloat(s.width),
                         KRVRoundedToFloat(s.height));
}

NSRect KRVSectionItem::convertRectToDisplayFromInner(KRVRect r) const
{
    return coveringRect(convertPointToDisplayFromInner(r.origin), m_toDisplayTransform,
                        KRVRoundedToFloat(r.size.width), KRVRoundedToFloat(r.size.height));
}

float KRVSectionItem::convertLengthToDisplayFromInner(double length) const
{
    return static_cast<float>(convertSizeToDisplayFromInner({length, length}).width);
}

// Unlike the other conversions in this direction, no value of the path is rounded to single
// precision here beforehand.
pf::BezierPath KRVSectionItem::convertPathToDisplayFromInner(const pf::BezierPath& path) const
{
    return m_toDisplayTransform.transformBezierPath(path);
}

KRVRect KRVSectionItem::realBounds()
{
    // Because the zero rect means "not computed", a section whose bounds really are zero, or one
    // without a general manager, goes through makeRealBounds on every read.
    if (KRVEqualRects(m_realBounds, KRVRect{}))
        makeRealBounds();
    return m_realBounds;
}

void KRVSectionItem::makeRealBounds()
{
    const auto general = generalManager();
    // Unturned: the conversion to display coordinates turns the rect with the sheet, and
    // bounds turned here as well would be turned twice.
    m_realBounds = general && m_shapeManager
                       ? general->realBoundsForShapes(m_shapeManager->allShapes())
                       : KRVRect{};
}

// Only the inner bounds are cached; the conversion runs on each call, so a changed placement shows
// as soon as the transforms are rebuilt.
NSRect KRVSectionItem::drawingBounds()
{
    return convertRectToDisplayFromInner(realBounds());
}

bool KRVSectionItem::sectionItemIsContainedTheRect(NSRect rect)
{
    return KRVDisplayRectContainsRect(rect, drawingBounds());
}

bool KRVSectionItem::sectionItemIsIntersectedTheRect(NSRect rect)
{
    return KRVDisplayRectsOverlap(rect, drawingBounds());
}

void KRVSectionItem::moveBySize(NSSize delta)
{
    moveToPosition(m_positionX + delta.width, m_positionY + delta.height);
}

// The single path for moves, undo and redo. The restoration calls this same method, which
// registers the position it replaces, and that registration becomes the redo.
void KRVSectionItem::moveToPosition(double x, double y)
{
    // The old position is captured by value before the setters run. Moving back by the distance
    // would not do: 0.1 + 0.2 - 0.2 in doubles is 0.10000000000000003.
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [oldX = m_positionX, oldY = m_positionY](KRVSectionItem& s) {
            s.moveToPosition(oldX, oldY);
        });
    // Has to be taken before setTransform replaces the mapping; the same point converted
    // afterwards shows how far the drawing moved on the display.
    const NSPoint before = convertPointToDisplayFromInner(KRVPoint());
    setPositionX(x);
    setPositionY(y);
    setTransform();
    if (m_tabViewItem) {
        const NSPoint after = convertPointToDisplayFromInner(KRVPoint());
        // The ratio cancels out of this distance: 10 mm of position on an unturned sheet scrolls
        // by 10 / 0.35277777777778, about 28.35 points, at any scale.
        m_tabViewItem->scrollViewBy({after.x - before.x, after.y - before.y});
    }
}

void KRVSectionItem::refreshGraphicViewWithRect(NSRect rect) const
{
    if (m_tabViewItem)
        m_tabViewItem->refreshGraphicViewWithRect(rect);
    // The layout sheet draws every other sheet where it lies, in the same display space: the
    // change shows there too, also while a script makes it with the layout tab in front.
    const std::shared_ptr<KRVSectionManager> sections = manager();
    const std::shared_ptr<KRVSectionItem> layout =
        sections ? sections->layoutSectionItem() : nullptr;
    // The test also ends the recursion: in the layout section's own call, layout is this.
    if (layout && layout.get() != this)
        layout->refreshGraphicViewWithRect(rect);
}

// setAttributesToLinePath takes its width from here, so an override also decides the width of the
// outlines.
double KRVSectionItem::strokeWidthOnShape(const KRVShape& shape, const KRVDrawingOptions& options,
                                          float ratio) const
{
    return options.strokeWidthOnShape(shape, ratio);
}

std::optional<pf::Color> KRVSectionItem::strokeColorOnShape(const KRVShape& shape,
                                                            const KRVDrawingOptions& options) const
{
    return options.strokeColorOnShape(shape);
}

KRVFill KRVSectionItem::fillColorOnShape(const KRVShape& shape,
                                         const KRVDrawingOptions& options) const
{
    return options.fillColorOnShape(shape);
}

// Not virtual, and it asks the options directly: an override of strokeWidthOnShape has no effect
// on the separate stroke paths.
double KRVSectionItem::strokeWidthOnPath(const KRVStrokePath& path, const KRVShape& shape,
                                         const KRVDrawingOptions& options, float ratio) const
{
    return options.strokeWidthOnPath(path, shape, ratio);
}

std::optional<pf::Color> KRVSectionItem::strokeColorOnPath(const KRVStrokePath& path,
                                                           const KRVShape& shape,
                                                           const KRVDrawingOptions& options) const
{
    return options.strokeColorOnPath(path, shape);
}

void KRVSectionItem::stringRectWidth(double& width, double& judgeValue,
                                     const KRVDrawingOptions& options, const KRVShape& shape,
                                     float ratio) const
{
    options.stringRectWidth(width, judgeValue, shape, ratio);
}

void KRVSectionItem::setAttributesToLinePath(pf::BezierPath& path, const KRVShape& shape,
                                             const KRVDrawingOptions& options, double ratio) const
{
    // A shape without a dash leaves the path's dash pattern as it came, so a path used again keeps
    // an earlier one.
    if (shape.dashItem())
        setDash(path, shape, options, scaleFactor());
    path.setLineWidth(strokeWidthOnShape(shape, options, static_cast<float>(ratio)));
    // The shape's cap and join are cast by number, so their values have to agree with those of the
    // path's enums.
    path.setLineCapStyle(static_cast<pf::BezierPath::LineCapStyle>(shape.lineCapStyle()));
    path.setLineJoinStyle(static_cast<pf::BezierPath::LineJoinStyle>(shape.lineJoinStyle()));
}

void KRVSectionItem::setDash(pf::BezierPath& path, const KRVShape& shape,
                             const KRVDrawingOptions& options, double scale) const
{
    // Outside PDF output the pattern is scaled to inner millimetres: at scale 100, one point of
    // dash becomes about 35.28 mm.
    const bool inPoints = options.isKind(KRVDrawingView::Kind::PDFData);
    KRVSetDash(path, shape.dashItem().get(), inPoints ? 1.0 : scale * KRVMillimetresPerPoint);
}

// The place in the list is the only key, so the order has to match the indexes in
// unArchiveSectionItemFromArray. The angle is narrowed to single precision here, whereas the keyed
// form writes it as a double.
QVariantList KRVSectionItem::arrayOfArchiveSectionItem() const
{
    return {
        classNameForCoder(),
        m_sectionName,
        originPointValue(),
        QVariant(m_positionX),
        QVariant(m_positionY),
        QVariant(static_cast<float>(m_angle)),
        QVariant(m_ratioX),
        QVariant(m_ratioY),
        QVariant(m_shapeManager ? m_shapeManager->arrayOfArchiveShapeManager() : QVariantList()),
        QVariant(m_tabViewItem ? m_tabViewItem->arrayOfArchiveTabViewItem() : QVariantList())};
}

// Checks the class, name, origin, numbers and scales before it builds anything, so a refusal for
// one of these leaves the manager's document unmarked. Only the shape store and the tab are read
// with a section already made. The error must come in empty, as its state decides what a missing
// tab means.
std::shared_ptr<KRVSectionItem> KRVSectionItem::unArchiveSectionItemFromArray(
    const QVariant& entry, const std::shared_ptr<KRVSectionManager>& manager, QString& error)
{
    const QVariantList array = entry.toList();
    // Further elements after the tenth are accepted and not read.
    if (!KRVArchiveIsArray(entry) || array.size() < 10) {
        error = QStringLiteral("a section is not an array of its 10 values");
        return nullptr;
    }
    // Done before the name and class are used, since the messages below quote them.
    if (!KRVArchiveIsString(array[0]) || !KRVArchiveIsString(array[1]) ||
        !KRVArchiveIsString(array[2])) {
        error = QStringLiteral("the class, name or origin of a section is not text");
        return nullptr;
    }
    const auto factory = sectionClasses().constFind(array[0].toString());
    // Left out, the section would take its shapes with it.
    if (factory == sectionClasses().constEnd()) {
        error =
            QStringLiteral("section \"%1\" is of the class \"%2\", which is no section read here")
                .arg(array[1].toString(), array[0].toString());
        return nullptr;
    }
    const NSPoint origin = KRVNSPointFromString(array[2].toString());
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) {
        error = QStringLiteral("the origin of section %1 is not finite").arg(array[1].toString());
        return nullptr;
    }
    // Elements 3 and 4 are the positions, kept as doubles; 5 to 7 are the angle and the two
    // ratios. A value of 1e39 passes as a position but is refused as an angle, being infinite in
    // single precision.
    for (int i = 3; i < 8; ++i) {
        // The angle and the ratios are kept in single precision: a number past its range
        // would be infinite once read, and the drawing saved would not open again.
        const bool single = i >= 5;
        if (!isFiniteNumber(array[i]) ||
            (single && !std::isfinite(KRVArchiveFloatValue(array[i])))) {
            error = QStringLiteral("value %1 of section %2 is no finite number")
                        .arg(i)
                        .arg(array[1].toString());
            return nullptr;
        }
    }
    // The ratios are tested as the floats they will become, so a positive number too small for
    // single precision counts as 0 and is refused.
    for (const auto& [i, key] : {std::pair{6, "ratio_x"}, std::pair{7, "ratio_y"}}) {
        if (const QString refusal =
                scaleRefusal(array[1].toString(), KRVArchiveFloatValue(array[i]),
                             QStringLiteral("value %1, \"%2\"").arg(i).arg(QLatin1String(key)));
            !refusal.isEmpty()) {
            error = refusal;
            return nullptr;
        }
    }

    // Made without a manager, so the default store, which is replaced below, is not set to observe
    // the real one.
    const std::shared_ptr<KRVSectionItem> section = (*factory)(nullptr);
    // Set before the values, so that the setters reach the document and the layout section through
    // it.
    section->setManager(manager);
    section->setSectionName(array[1].toString());
    section->setOriginPointValue(array[2].toString());
    section->setPositionX(KRVArchiveDoubleValue(array[3]));
    section->setPositionY(KRVArchiveDoubleValue(array[4]));
    section->setAngle(KRVWidenedFloat(KRVArchiveFloatValue(array[5])));
    section->setRatio_x(KRVArchiveFloatValue(array[6]));
    section->setRatio_y(KRVArchiveFloatValue(array[7]));

    // The store is given the section it will belong to, which already has its manager and its
    // values.
    auto store = KRVShapeManager::unArchiveShapeManagerFromArray(array[8], section, error);
    if (!store)
        return nullptr;
    section->setShapeManager(std::move(store));
    // Three outcomes: a tab replaces the default one, no tab and no error keeps the default, and
    // no tab with an error gives up the whole section.
    if (auto tab = KRVTabViewItem::unArchiveTabViewItemFromArray(array[9], section, error))
        section->setTabViewItem(std::move(tab));
    else if (!error.isEmpty())
        return nullptr;
    // Ends the batch the setters began: until here the section still converts with the default
    // transforms.
    section->setTransform();
    return section;
}

// Also element 0 of the positional form, so the name has to be a key of sectionClasses for the
// section to be read back.
QString KRVSectionItem::classNameForCoder() const
{
    return QStringLiteral("KRVSectionItem");
}

QStringList KRVSectionItem::classHierarchyForCoder() const
{
    return {classNameForCoder(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

void KRVSectionItem::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    // Conditional, so that archiving a section on its own does not pull in the manager and,
    // through it, the other sheets; the reference is kept only if the manager is itself part of
    // the archive.
    coder.encodeConditionalObject(manager(), QStringLiteral("sectionItem_manager"));
    coder.encodeObject(originPointValue(), QStringLiteral("sectionItem_originPoint"));
    coder.encodeObject(m_sectionName, QStringLiteral("sectionItem_name"));
    coder.encodeDouble(m_positionX, QStringLiteral("sectionItem_x_position"));
    coder.encodeDouble(m_positionY, QStringLiteral("sectionItem_y_position"));
    coder.encodeDouble(m_angle, QStringLiteral("sectionItem_angle"));
    coder.encodeDouble(KRVWidenedFloat(m_ratioX), QStringLiteral("sectionItem_x_ratio"));
    coder.encodeDouble(KRVWidenedFloat(m_ratioY), QStringLiteral("sectionItem_y_ratio"));
    coder.encodeObject(m_shapeManager, QStringLiteral("sectionItem_shapeManager"));
    coder.encodeObject(m_tabViewItem, QStringLiteral("sectionItem_tabViewItem"));
}

// Writes the fields directly and not through the setters, so opening a document neither marks it
// changed nor notes a placement change, and the setTransform at the end redraws nothing.
void KRVSectionItem::initWithCoder(pf::KeyedUnarchiver& coder)
{
    // Kept only weakly; the decoded manager has to be owned elsewhere to be found later.
    m_manager = coder.decodeObjectOfClass<KRVSectionManager>(QStringLiteral("sectionItem_manager"));
    m_sectionName = KRVDecodeString(coder, QStringLiteral("sectionItem_name"),
                                    QStringLiteral("the name of a section"))
                        .value_or(QString());
    m_positionX = coder.decodeDouble(QStringLiteral("sectionItem_x_position"));
    m_positionY = coder.decodeDouble(QStringLiteral("sectionItem_y_position"));
    m_angle = coder.decodeDouble(QStringLiteral("sectionItem_angle"));
    m_ratioX = static_cast<float>(coder.decodeDouble(QStringLiteral("sectionItem_x_ratio")));
    m_ratioY = static_cast<float>(coder.decodeDouble(QStringLiteral("sectionItem_y_ratio")));
    m_shapeManager =
        coder.decodeObjectOfClass<KRVShapeManager>(QStringLiteral("sectionItem_shapeManager"));
    m_tabViewItem =
        coder.decodeObjectOfClass<KRVTabViewItem>(QStringLiteral("sectionItem_tabViewItem"));
    m_originPoint =
        KRVNSPointFromString(KRVDecodeString(coder, QStringLiteral("sectionItem_originPoint"),
                                             QStringLiteral("the origin of a section"))
                                 .value_or(QString()));
    m_scaleRatio = 0;
    m_realBounds = {};
    // failWithError does not leave this method: the rest still runs, and buildTransforms copes
    // with an unusable ratio by keeping the display transforms at the identity.
    if (!std::isfinite(m_positionX) || !std::isfinite(m_positionY) || !std::isfinite(m_angle) ||
        !std::isfinite(m_ratioX) || !std::isfinite(m_ratioY) || !std::isfinite(m_originPoint.x) ||
        !std::isfinite(m_originPoint.y))
        coder.failWithError(
            QStringLiteral("section %1 has a value that is no finite number").arg(m_sectionName));
    for (const auto& [ratio, key] : {std::pair{m_ratioX, "\"sectionItem_x_ratio\""},
                                     std::pair{m_ratioY, "\"sectionItem_y_ratio\""}}) {
        if (const QString refusal = scaleRefusal(m_sectionName, ratio, QLatin1String(key));
            !refusal.isEmpty())
            coder.failWithError(refusal);
    }

    // A section always has its store and tab, even when the archive lacks them.
    const auto self = std::static_pointer_cast<KRVSectionItem>(shared_from_this());
    // Both replacements need the section as a shared pointer. shared_from_this gives it only when
    // one already owns the object, so the reader must not be run on a section held in any other
    // way.
    if (!m_shapeManager) {
        m_shapeManager = std::make_shared<KRVShapeManager>();
        m_shapeManager->setSectionItem(self);
    }
    if (!m_tabViewItem) {
        m_tabViewItem = makeTabViewItem();
        m_tabViewItem->setSectionItem(self);
    }
    observeShowLayoutView();
    setTransform();
}

void KRVSectionItem::addCodingClasses(pf::CodingClasses& classes)
{
    classes.add<KRVSectionItem>(QStringLiteral("KRVSectionItem"));
    classes.add<KRVLayoutSectionItem>(KRVLayoutSectionItem::className());
    classes.add<KRVShapeManager>(KRVShapeManager::className());
    classes.add<KRVTabViewItem>(KRVTabViewItem::className());
    classes.add<KRVGrid>(KRVGrid::className());
    classes.add<KRVLayoutTabViewItem>(KRVLayoutTabViewItem::className());
    KRVAddShapeCodingClasses(classes);
}

// Built once, on top of the base class's table. Access by key runs the same setters as code does,
// so a placement set this way is noted but not mapped until setTransform; the scaleFactor getter
// is virtual, so an override answers here too.
const pf::PropertyTable& KRVSectionItem::staticPropertyTable()
{
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVSectionItem>(KRVScriptingObject::staticPropertyTable()))
            .property("sectionName", &KRVSectionItem::sectionName, &KRVSectionItem::setSectionName)
            .property("originPointValue", &KRVSectionItem::originPointValue,
                      &KRVSectionItem::setOriginPointValue)
            .property("positionX", &KRVSectionItem::positionX, &KRVSectionItem::setPositionX)
            .property("positionY", &KRVSectionItem::positionY, &KRVSectionItem::setPositionY)
            .property("angle", &KRVSectionItem::angle, &KRVSectionItem::setAngle)
            .property("ratio_x", &KRVSectionItem::ratio_x, &KRVSectionItem::setRatio_x)
            .property("ratio_y", &KRVSectionItem::ratio_y, &KRVSectionItem::setRatio_y)
            .property("scaleRatio", &KRVSectionItem::scaleRatio, &KRVSectionItem::setScaleRatio)
            .property("scaleFactor", &KRVSectionItem::scaleFactor, &KRVSectionItem::setScaleFactor)
            .property("isSelected", &KRVSectionItem::isSelected, &KRVSectionItem::setIsSelected)
            .property("manager", &KRVSectionItem::manager, &KRVSectionItem::setManager);
    return table;
}

KRVEditHandleStyle KRVSectionItem::editHandleStyle(const KRVDrawingView* view,
                                                   const KRVShape* shape) const
{
    KRVEditHandleStyle style;
    if (!shape)
        return style;
    if (view && view->drawingViewKind() == KRVDrawingView::Kind::Layout) {
        style.strokeColor = pf::Color::blackColor();
        style.fillColor = pf::Color::whiteColor();
    } else {
        const pf::Color background = KRVSheetBackgroundColor();
        // The frame takes the opposite of the background's darkness; the fill is the background
        // itself, so a handle looks hollow until the shape is being created, when it is solid.
        style.strokeColor =
            KRVIsDarkBackground(background) ? pf::Color::whiteColor() : pf::Color::blackColor();
        style.fillColor =
            shape->shapeCondition() == KRVShapeConditionCreating ? style.strokeColor : background;
    }
    // Inner millimetres for one paper millimetre on the screen. At scale 100 and zoom 2 the unit
    // is 50 and the side about 105.83 mm, so the handle keeps its size on screen at any scale and
    // zoom. The zoom is that of this section's own tab, whichever view is passed.
    const double unit = scaleFactor() * (m_tabViewItem ? m_tabViewItem->recipZoom() : 1.0);
    const double side = KRVWidenedFloat(static_cast<float>(2.11666666666668 * unit));
    style.square = {{-side / 2, -side / 2}, {side, side}};
    const pf::GraphicsContext* context = pf::GraphicsContext::current();
    // Without a current context the wider frame of 0.4 is used, as with antialiasing: 20 inner mm
    // for a unit of 50, against 5 when antialiasing is off.
    style.frameWidth = unit * (context && !context->shouldAntialias() ? 0.1 : 0.4);
    return style;
}
