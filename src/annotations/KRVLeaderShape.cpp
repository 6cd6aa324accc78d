#include "annotations/KRVLeaderShape.h"

#include "annotations/KRVSingleArrowStyle.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVSnapReceiver.h"

KRVLeaderShape::KRVLeaderShape() : m_vertexes(std::make_shared<KRVVertexes>()) {}

KRVLeaderShape::~KRVLeaderShape() = default;

void KRVLeaderShape::link(const std::shared_ptr<KRVVertexes>& list) const
{
    if (list)
        list->setShape(std::const_pointer_cast<KRVShape>(sharedShape()));
}

// A shape made with std::make_shared links its list on first use: the constructor has no
// owning pointer to give it yet.
const std::shared_ptr<KRVVertexes>& KRVLeaderShape::vertexes() const
{
    if (!m_vertexes->shape())
        link(m_vertexes);
    return m_vertexes;
}

void KRVLeaderShape::refreshGeometry()
{
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

void KRVLeaderShape::setVertexes(const std::shared_ptr<KRVVertexes>& list)
{
    if (!list || list == m_vertexes)
        return;
    registerUndo([old = m_vertexes](KRVShape& shape) {
        static_cast<KRVLeaderShape&>(shape).setVertexes(old);
    });
    m_vertexes->setShape(nullptr);
    link(list);
    m_vertexes = list;
    refreshGeometry();
}

void KRVLeaderShape::setVertexesCopy(const std::shared_ptr<KRVVertexes>& list)
{
    if (list)
        setVertexes(list->copy());
}

QVariantList KRVLeaderShape::vertexesValueWithGeneral(const KRVGeneralManager& general) const
{
    return vertexes()->vertexesValueWithGeneral(general);
}

bool KRVLeaderShape::setVertexesValue(const QVariantList& value, const KRVGeneralManager& general,
                                      QString& error)
{
    return vertexes()->setVertexesValue(value, general, error);
}

QVariant KRVLeaderShape::vertexesValue() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    return general ? QVariant(vertexesValueWithGeneral(*general)) : QVariant();
}

void KRVLeaderShape::setVertexesValue(const QVariant& value)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    QString error;
    if (general)
        setVertexesValue(value.toList(), *general, error);
}

unsigned long KRVLeaderShape::vertexCount() const
{
    return m_vertexes->count();
}

KRVPoint KRVLeaderShape::vertexAt(unsigned long index) const
{
    return m_vertexes->pointAtIndex(index);
}

KRVPoint KRVLeaderShape::lastSegmentStart() const
{
    const unsigned long n = vertexCount();
    return n < 2 ? KRVNoPoint : vertexAt(n - 2);
}

KRVPoint KRVLeaderShape::lastSegmentEnd() const
{
    const unsigned long n = vertexCount();
    return n == 0 ? KRVNoPoint : vertexAt(n - 1);
}

std::shared_ptr<KRVSingleArrowStyle> KRVLeaderShape::leaderStyle() const
{
    return styleAs<KRVSingleArrowStyle>();
}

std::optional<pf::BezierPath> KRVLeaderShape::arrow1pathWithCode(int& code, double scaleFactor)
{
    const std::shared_ptr<KRVSingleArrowStyle> style = leaderStyle();
    if (shapeCondition() != KRVShapeConditionNormal || !style) {
        code = 0;
        return std::nullopt;
    }
    KRVSingleArrowStyle::arrowFillDrawStyle(code, style->arrow1StyleCode());
    return style->arrow1BezierPathFromPoints(m_vertexes.get(), scaleFactor);
}

void KRVLeaderShape::clearCacheValue()
{
    clearCacheStringRect();
    KRVDimension::clearCacheValue();
}

bool KRVLeaderShape::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (!(snapMask & 0x2) || ignoreSnap())
        return false;
    const KRVPoint vertex = m_vertexes->vertexSnapInRect(rect);
    if (KRVEqualPoints(vertex, KRVNoPoint))
        return false;
    mark.setSnappedPoint(vertex, 1);
    return true;
}

void KRVLeaderShape::moveBySize(KRVSize delta)
{
    registerUndo(geometryRestore());
    // A free origin not set yet stays the far point.
    if (KRVIsFoundPoint(numOrigin())) {
        KRVPoint origin = numOrigin();
        origin.x += delta.width;
        origin.y += delta.height;
        const pf::UndoRegistrationPause pause(undoManager());
        setNumOrigin(origin);
    }
    m_vertexes->offsetByX(delta.width, delta.height);
    refreshGeometry();
}

void KRVLeaderShape::moveLeaderElements(const std::vector<unsigned long>& indexes, bool movesOrigin,
                                        KRVSize delta)
{
    registerUndo(
        [indexes, movesOrigin, back = KRVSize{-delta.width, -delta.height}](KRVShape& shape) {
            static_cast<KRVLeaderShape&>(shape).moveLeaderElements(indexes, movesOrigin, back);
        });
    std::vector<KRVPoint>& points = m_vertexes->vertexes();
    for (const unsigned long index : indexes) {
        points[index].x += delta.width;
        points[index].y += delta.height;
    }
    if (movesOrigin) {
        KRVPoint origin = numOrigin();
        origin.x += delta.width;
        origin.y += delta.height;
        const pf::UndoRegistrationPause pause(undoManager());
        setNumOrigin(origin);
    }
    clearCacheValue();
    refreshGeometry();
}

// Registered only when something moved, and undone by moving back exactly what moved: an
// inverse over the shifted rect would catch vertexes the user never touched.
long KRVLeaderShape::moveElementBySize(KRVSize delta, KRVRect rect)
{
    if (KRVContainsRect(rect, realBounds())) {
        moveBySize(delta);
        return KRVMoveElementWhole;
    }
    std::vector<unsigned long> indexes;
    const std::vector<KRVPoint>& points = m_vertexes->vertexes();
    for (unsigned long i = 0; i < points.size(); ++i)
        if (KRVPointInRect(points[i], rect))
            indexes.push_back(i);
    bool movesOrigin = false;
    if (!isFollowingLine() && hasStringPlace()) {
        const KRVRect text = currentStringRect();
        movesOrigin = !KRVEqualRects(text, KRVRect{}) &&
                      KRVCornersOfTransformedRectInRect(currentStringTransform(), rect, text) == 2;
    }
    if (indexes.empty() && !movesOrigin)
        return KRVMoveElementNone;
    moveLeaderElements(indexes, movesOrigin, delta);
    if (!points.empty() && indexes.size() == points.size())
        return KRVMoveElementWhole;
    return KRVMoveElementPart;
}

KRVLeaderShape::LeaderState KRVLeaderShape::leaderState() const
{
    const std::shared_ptr<KRVSingleArrowStyle> style = leaderStyle();
    return {m_vertexes->vertexes(),
            fontSize(),
            stringAngle(),
            numOrigin(),
            style ? style->arrow1Scale() : 0.0f,
            leaderRadius()};
}

KRVShape::GeometryRestore KRVLeaderShape::geometryRestore() const
{
    return [state = leaderState()](KRVShape& shape) {
        static_cast<KRVLeaderShape&>(shape).restoreLeaderState(state);
    };
}

void KRVLeaderShape::restoreLeaderState(const LeaderState& state)
{
    registerGeometryRestore();
    m_vertexes->vertexes() = state.points;
    storeFontSize(state.fontSize);
    storeStringAngle(state.stringAngle);
    {
        const pf::UndoRegistrationPause pause(undoManager());
        setNumOrigin(state.numOrigin);
    }
    if (const std::shared_ptr<KRVSingleArrowStyle> style = leaderStyle())
        style->storeArrow1Scale(state.arrow1Scale);
    storeLeaderRadius(state.radius);
    clearCacheValue();
    clearCacheStringSize();
    refreshGeometry();
}

std::shared_ptr<KRVShape> KRVLeaderShape::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVDimension::copy();
    if (const auto made = std::dynamic_pointer_cast<KRVLeaderShape>(shape)) {
        const pf::UndoRegistrationPause pause(made->undoManager());
        made->applyProperties(copyKeys(), *this);
    }
    return shape;
}

void KRVLeaderShape::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVDimension::encodeWithCoder(coder);
    coder.encodeObject(m_vertexes, vertexesCodingKey());
}

void KRVLeaderShape::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVDimension::initWithCoder(coder);
    const QString key = vertexesCodingKey();
    KRVDecodeNeededKeys(coder, *this, {key});
    std::shared_ptr<KRVVertexes> list = coder.decodeObjectOfClass<KRVVertexes>(key);
    if (!list) {
        if (coder.containsValueForKey(key))
            coder.failWithError(
                QStringLiteral("the leader of a %1 is no vertex list").arg(classNameForCoder()));
        list = std::make_shared<KRVVertexes>();
    }
    m_vertexes = std::move(list);
    link(m_vertexes);
    makeRealBounds();
}

const pf::PropertyTable& KRVLeaderShape::staticPropertyTable()
{
    using L = KRVLeaderShape;
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<L>(KRVDimension::staticPropertyTable()))
            .property("vertexes", &L::vertexes, &L::setVertexes)
            .property("vertexesCopy", &L::vertexesCopy, &L::setVertexesCopy)
            .property(
                "vertexesValue", [](const L& shape) { return shape.vertexesValue(); },
                [](L& shape, const QVariant& value) { shape.setVertexesValue(value); });
    return table;
}
