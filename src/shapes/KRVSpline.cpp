#include "shapes/KRVSpline.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyListValues.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(splineLog, "tralm.shapes.spline")

const QString splineOutlineCodingKey = QStringLiteral("outsideCurve");
const QString splineHolesCodingKey = QStringLiteral("insideCurves");

// Fewer anchors than this make a line; this many or more can enclose an area.
constexpr unsigned long splineAreaAnchorCount = 3;

std::shared_ptr<KRVGeneralManager> splineGeneralOf(const KRVShape& shape)
{
    const std::shared_ptr<KRVSectionItem> section = shape.sectionItem();
    return section ? section->generalManager() : nullptr;
}

} // namespace

KRVSpline::KRVSpline() : m_outCurve(std::make_shared<KRVCurves>())
{
    observeDefaultFlatness();
    setFlag(isCurvedFlag, true);
    setFlag(isAreaFlag, true);
}

KRVSpline::~KRVSpline() = default;

std::shared_ptr<KRVShape> KRVSpline::makeShapeOfSameClass() const
{
    return std::make_shared<KRVSpline>();
}

void KRVSpline::adopt(const std::shared_ptr<KRVCurves>& curve) const
{
    curve->setShape(std::const_pointer_cast<KRVShape>(sharedShape()));
}

KRVCurvesArray KRVSpline::allCurves() const
{
    KRVCurvesArray curves{m_outCurve};
    if (m_insideCurves)
        curves.insert(curves.end(), m_insideCurves->begin(), m_insideCurves->end());
    return curves;
}

bool KRVSpline::isLine() const
{
    return m_outCurve->count() < splineAreaAnchorCount;
}

bool KRVSpline::isArea() const
{
    return m_outCurve->count() >= splineAreaAnchorCount && m_outCurve->isSmoothEnd();
}

bool KRVSpline::drawsHatch() const
{
    return m_outCurve->count() >= splineAreaAnchorCount;
}

bool KRVSpline::hasInside() const
{
    return !insideCurves().empty();
}

std::optional<pf::Color> KRVSpline::strokeColor() const
{
    return m_outCurve->strokeColor();
}

void KRVSpline::setStrokeColor(std::optional<pf::Color> color)
{
    outCurve()->setStrokeColor(color);
    if (m_insideCurves) {
        for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves)
            hole->setStrokeColor(color);
    }
}

std::shared_ptr<KRVLineWidthItem> KRVSpline::lineWidthItem() const
{
    return m_outCurve->lineWidthItem();
}

void KRVSpline::setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item)
{
    outCurve()->setLineWidthItem(item);
    if (m_insideCurves) {
        for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves)
            hole->setLineWidthItem(item);
    }
}

std::shared_ptr<KRVDashItem> KRVSpline::dashItem() const
{
    return m_outCurve->dashItem();
}

void KRVSpline::setDashItem(std::shared_ptr<KRVDashItem> item)
{
    outCurve()->setDashItem(item);
    if (m_insideCurves) {
        for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves)
            hole->setDashItem(item);
    }
}

bool KRVSpline::canDrawStroke() const
{
    return m_outCurve->canDrawStroke();
}

void KRVSpline::setCanDrawStroke(bool on)
{
    outCurve()->setCanDrawStroke(on);
    if (m_insideCurves) {
        for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves)
            hole->setCanDrawStroke(on);
    }
}

// A hole may have been given a colour of its own; the document's colour table must hold it
// for the hole's stored form to refer to it.
void KRVSpline::checkUsedColorAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const
{
    KRVShape::checkUsedColorAtGeneral(general, dictionary);
    if (m_insideCurves) {
        for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves)
            general.checkUsedColor(hole->strokeColor(), dictionary);
    }
}

std::shared_ptr<KRVCurves> KRVSpline::outCurve() const
{
    if (!m_outCurve->shape())
        adopt(m_outCurve);
    return m_outCurve;
}

void KRVSpline::setOutCurve(std::shared_ptr<KRVCurves> curve)
{
    if (!curve || curve == m_outCurve)
        return;
    registerUndo(
        [old = m_outCurve](KRVShape& shape) { static_cast<KRVSpline&>(shape).setOutCurve(old); });
    m_outCurve->setShape({});
    adopt(curve);
    m_outCurve = std::move(curve);
    makeRealBounds();
    didChangeBounds();
}

const KRVCurvesArray& KRVSpline::insideCurves() const
{
    if (!m_insideCurves)
        m_insideCurves.emplace();
    return *m_insideCurves;
}

void KRVSpline::setInsideCurves(std::optional<KRVCurvesArray> curves)
{
    if (curves)
        std::erase(*curves, nullptr);
    if (curves == m_insideCurves)
        return;
    registerUndo([old = m_insideCurves](KRVShape& shape) {
        static_cast<KRVSpline&>(shape).setInsideCurves(old);
    });
    if (m_insideCurves) {
        for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves)
            hole->setShape({});
    }
    if (curves) {
        for (const std::shared_ptr<KRVCurves>& hole : *curves)
            adopt(hole);
    }
    m_insideCurves = std::move(curves);
    makeRealBounds();
    didChangeBounds();
}

// A list held already (as a hole or as the outline) is not added a second time: it would
// move and be drawn twice, and a removal would take both.
void KRVSpline::addInsideCurve(const std::shared_ptr<KRVCurves>& curve)
{
    insertInsideCurve(curve, insideCurves().size());
}

void KRVSpline::insertInsideCurve(const std::shared_ptr<KRVCurves>& curve, std::size_t index)
{
    if (!curve || curve == m_outCurve)
        return;
    insideCurves();
    KRVCurvesArray& holes = *m_insideCurves;
    if (std::find(holes.begin(), holes.end(), curve) != holes.end())
        return;
    registerUndo(
        [curve](KRVShape& shape) { static_cast<KRVSpline&>(shape).removeInsideCurve(curve); });
    adopt(curve);
    holes.insert(holes.begin() + std::ptrdiff_t(std::min(index, holes.size())), curve);
}

// The undo puts the hole back where it was, so that the holes keep their order (snapping and
// hit testing take them in order).
void KRVSpline::removeInsideCurve(const std::shared_ptr<KRVCurves>& curve)
{
    if (!m_insideCurves)
        return;
    KRVCurvesArray& holes = *m_insideCurves;
    const auto found = std::find(holes.begin(), holes.end(), curve);
    if (found == holes.end())
        return;
    const auto index = static_cast<std::size_t>(found - holes.begin());
    registerUndo([curve, index](KRVShape& shape) {
        static_cast<KRVSpline&>(shape).insertInsideCurve(curve, index);
    });
    holes.erase(found);
}

bool KRVSpline::isContainsPoint(KRVPoint point) const
{
    if (!m_outCurve->isContainsPoint(point))
        return false;
    if (m_insideCurves) {
        for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves) {
            if (hole->isContainsPoint(point))
                return false;
        }
    }
    return true;
}

double KRVSpline::areaOfShape() const
{
    double area = m_outCurve->areaOfCurves();
    if (m_insideCurves) {
        for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves)
            area -= hole->areaOfCurves();
    }
    return area;
}

double KRVSpline::lengthOfShape() const
{
    double length = 0;
    for (const std::shared_ptr<KRVCurves>& curve : allCurves())
        length += curve->lengthOfCurves();
    return length;
}

// While the spline is created or edited its handles must lie inside the redrawn area: the
// bounds take the control points, and while it is created the outgoing handle of the anchor
// being placed, which no segment uses yet.
void KRVSpline::makeRealBounds()
{
    clearCacheValue();
    const quint32 condition = shapeCondition();
    KRVRect bounds;
    if (condition == KRVShapeConditionCreating || condition == KRVShapeConditionEditing) {
        bounds = m_outCurve->KRVControlPointBounds();
        if (condition == KRVShapeConditionCreating && m_outCurve->count() > 0)
            bounds = KRVUnionRectAndPoint(bounds, m_outCurve->curves().back()->control2Point());
    } else {
        bounds = m_outCurve->KRVBounds();
    }
    setRealBounds(bounds);
}

void KRVSpline::clearCacheValue()
{
    KRVShape::clearCacheValue();
    for (const std::shared_ptr<KRVCurves>& curve : allCurves())
        curve->clearCacheValue();
}

std::optional<pf::BezierPath> KRVSpline::bezierPathWithRatio(float)
{
    if (drawPath())
        return drawPath();
    std::optional<pf::BezierPath> path = m_outCurve->bezierPath();
    if (!path)
        return std::nullopt;
    if (m_insideCurves) {
        for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves) {
            if (const std::optional<pf::BezierPath> holePath = hole->bezierPath())
                path->appendBezierPath(*holePath);
        }
    }
    path->setWindingRule(pf::BezierPath::WindingRule::EvenOdd);
    path->setFlatness(KRVDefaultsFlatness());
    setDrawPath(path);
    return path;
}

// Splines are edited in the section sheets, whose handle look the lists take without a
// view; the layout sheet's look is never wanted here.
void KRVSpline::drawInView(const KRVDrawingOptions& options, float ratio)
{
    if (!visible())
        return;
    KRVShape::drawInView(options, ratio);
    const quint32 condition = shapeCondition();
    if (condition == KRVShapeConditionEditing || condition == KRVShapeConditionCreating)
        drawEditHandlesInView(nullptr);
}

void KRVSpline::drawHandlesWithReal(double side)
{
    if (!visible() || shapeCondition() == KRVShapeConditionEditing)
        return;
    drawHandlesInRect(KRVRectToNSRect(realBounds()), KRVHandleColor(), side);
}

QStringList KRVSpline::keysForStoreProperties()
{
    return {QStringLiteral("outCurveValue"), QStringLiteral("insideCurvesValue")};
}

QStringList KRVSpline::keysForCopyProperties()
{
    return {QStringLiteral("outCurveCopy"), QStringLiteral("insideCurvesCopy")};
}

QVariant KRVSpline::outCurveCopy() const
{
    return pf::objectVariant(outCurve());
}

void KRVSpline::setOutCurveCopy(const QVariant& value)
{
    if (const std::shared_ptr<KRVCurves> curve = pf::objectFromVariant<KRVCurves>(value))
        setOutCurve(curve->copy());
}

QVariant KRVSpline::insideCurvesCopy() const
{
    if (!m_insideCurves)
        return QVariant();
    QVariantList holes;
    for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves)
        holes.append(pf::objectVariant(hole));
    return holes;
}

void KRVSpline::setInsideCurvesCopy(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return;
    KRVCurvesArray copies;
    for (const QVariant& element : value.toList()) {
        if (const std::shared_ptr<KRVCurves> hole = pf::objectFromVariant<KRVCurves>(element))
            copies.push_back(hole->copy());
    }
    setInsideCurves(std::move(copies));
}

QVariantList KRVSpline::outCurveValueWithGeneral(const KRVGeneralManager& general) const
{
    return m_outCurve->curvesValueWithGeneral(general);
}

QVariant KRVSpline::insideCurvesValueWithGeneral(const KRVGeneralManager& general) const
{
    if (!hasInside())
        return QVariant();
    QVariantList values;
    for (const std::shared_ptr<KRVCurves>& hole : *m_insideCurves)
        values.append(QVariant(hole->curvesValueWithGeneral(general)));
    return values;
}

bool KRVSpline::setOutCurveValue(const QVariant& value, const KRVGeneralManager& general,
                                 QString& error)
{
    error.clear();
    if (!value.isValid())
        return true;
    if (pf::plistValueKind(value) != pf::PlistValueKind::Array) {
        error = QStringLiteral("the outline of a spline is stored as no list");
        return false;
    }
    if (!outCurve()->setCurvesValue(pf::plistArray(value), general, error))
        return false;
    makeRealBounds();
    return true;
}

bool KRVSpline::setInsideCurvesValue(const QVariant& value, const KRVGeneralManager& general,
                                     QString& error)
{
    error.clear();
    if (!value.isValid())
        return true;
    if (pf::plistValueKind(value) != pf::PlistValueKind::Array) {
        error = QStringLiteral("the holes of a spline are stored as no list");
        return false;
    }
    KRVCurvesArray holes;
    for (const QVariant& form : pf::plistArray(value)) {
        if (pf::plistValueKind(form) != pf::PlistValueKind::Array) {
            error = QStringLiteral("hole %1 of a spline is stored as no list").arg(holes.size());
            return false;
        }
        auto hole = std::make_shared<KRVCurves>();
        adopt(hole);
        if (!hole->setCurvesValue(pf::plistArray(form), general, error)) {
            error = QStringLiteral("hole %1 of a spline: %2").arg(holes.size()).arg(error);
            return false;
        }
        holes.push_back(std::move(hole));
    }
    setInsideCurves(std::move(holes));
    return true;
}

std::shared_ptr<KRVShape> KRVSpline::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVShape::copy();
    if (auto* spline = dynamic_cast<KRVSpline*>(shape.get())) {
        spline->applyProperties(KRVSpline::keysForCopyProperties(), *this);
        spline->makeRealBounds();
    }
    return shape;
}

void KRVSpline::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVShape::encodeWithCoder(coder);
    coder.encodeObject(m_outCurve, splineOutlineCodingKey);
    if (hasInside())
        coder.encodeObject(*m_insideCurves, splineHolesCodingKey);
}

// Lists are stored directly: reading registers no undo. The flag word comes back as saved:
// reading once cleared the shadow switch, so that the shadow of a spline read from this form
// could never be switched on. An archive without an outline (the writer always stores one)
// reads as an empty spline; a hole that is the outline again, or another hole again, is
// refused: it would be moved and drawn twice.
void KRVSpline::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVShape::initWithCoder(coder);
    if (!archiveHoldsFlagWord(coder)) {
        setFlag(isCurvedFlag, true);
        setFlag(isAreaFlag, true);
    }

    KRVDecodeNeededKeys(coder, *this, {splineOutlineCodingKey});
    std::shared_ptr<KRVCurves> outline =
        coder.decodeObjectOfClass<KRVCurves>(splineOutlineCodingKey);
    m_outCurve = outline ? std::move(outline) : std::make_shared<KRVCurves>();
    adopt(m_outCurve);

    m_insideCurves.reset();
    if (coder.containsValueForKey(splineHolesCodingKey)) {
        KRVCurvesArray holes = coder.decodeArrayOfObjectsOfClass<KRVCurves>(splineHolesCodingKey);
        for (std::size_t i = 0; i < holes.size(); ++i) {
            const auto previous = holes.begin() + std::ptrdiff_t(i);
            if (holes[i] == m_outCurve ||
                std::find(holes.begin(), previous, holes[i]) != previous) {
                coder.failWithError(
                    QStringLiteral("hole %1 of a spline is its outline or another of its holes")
                        .arg(i));
                holes.clear();
                break;
            }
        }
        for (const std::shared_ptr<KRVCurves>& hole : holes)
            adopt(hole);
        m_insideCurves = std::move(holes);
    }

    m_selected = KRVSelected();
    m_selected.firstIndex = 0;
    m_selected.secondIndex = 0;
    makeRealBounds();
}

const pf::PropertyTable& KRVSpline::staticPropertyTable()
{
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<KRVSpline>(KRVShape::staticPropertyTable()))
            .property("outCurve", &KRVSpline::outCurve, &KRVSpline::setOutCurve)
            .readOnly("insideCurves",
                      [](const KRVSpline& spline) {
                          QVariantList holes;
                          for (const std::shared_ptr<KRVCurves>& hole : spline.insideCurves())
                              holes.append(pf::objectVariant(hole));
                          return holes;
                      })
            .property("outCurveCopy", &KRVSpline::outCurveCopy, &KRVSpline::setOutCurveCopy)
            .property("insideCurvesCopy", &KRVSpline::insideCurvesCopy,
                      &KRVSpline::setInsideCurvesCopy)
            .property(
                "outCurveValue",
                [](const KRVSpline& spline) {
                    const std::shared_ptr<KRVGeneralManager> general = splineGeneralOf(spline);
                    return general ? QVariant(spline.outCurveValueWithGeneral(*general))
                                   : QVariant();
                },
                [](KRVSpline& spline, const QVariant& value) {
                    const std::shared_ptr<KRVGeneralManager> general = splineGeneralOf(spline);
                    QString error;
                    if (!general)
                        qCWarning(splineLog, "A spline outside a document reads no outline");
                    else if (!spline.setOutCurveValue(value, *general, error))
                        qCWarning(splineLog, "%s", qUtf8Printable(error));
                })
            .property(
                "insideCurvesValue",
                [](const KRVSpline& spline) {
                    const std::shared_ptr<KRVGeneralManager> general = splineGeneralOf(spline);
                    return general ? spline.insideCurvesValueWithGeneral(*general) : QVariant();
                },
                [](KRVSpline& spline, const QVariant& value) {
                    const std::shared_ptr<KRVGeneralManager> general = splineGeneralOf(spline);
                    QString error;
                    if (!general)
                        qCWarning(splineLog, "A spline outside a document reads no holes");
                    else if (!spline.setInsideCurvesValue(value, *general, error))
                        qCWarning(splineLog, "%s", qUtf8Printable(error));
                })
            .readOnly("isLine", &KRVSpline::isLine)
            .readOnly("hasInside", &KRVSpline::hasInside)
            .readOnly("areaOfShape", &KRVSpline::areaOfShape)
            .readOnly("lengthOfShape", &KRVSpline::lengthOfShape);
    return table;
}

void KRVSpline::checkUsedDashAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const
{
    for (const auto& line : allCurves())
        general.checkUsedDash(line->dashItem().get(), dictionary);
}

void KRVSpline::checkUsedLineWidthAtGeneral(KRVGeneralManager& general,
                                            QVariantMap& dictionary) const
{
    for (const auto& line : allCurves())
        general.checkUsedLineWidth(line->lineWidthItem().get(), dictionary);
}

void KRVSpline::checkUsedStrokeColorAtGeneral(KRVGeneralManager& general,
                                              QVariantMap& dictionary) const
{
    for (const auto& line : allCurves())
        general.checkUsedColor(line->strokeColor().value_or(pf::Color::blackColor()), dictionary);
}

void KRVSpline::setCompositeCurveAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary)
{
    setCompositeCurvesAtGeneral(general, dictionary, m_insideCurves ? m_insideCurves->size() : 0);
}
