#include "annotations/KRVSingleArrowStyle.h"

#include "annotations/KRVArrow.h"
#include "annotations/KRVDimension.h"
#include "annotations/KRVSetNilValueInDimension.h"
#include "curves/KRVModelEnvironment.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"

#include <cmath>

KRVSingleArrowStyle::KRVSingleArrowStyle(QString name, float arrowScale)
    : m_styleName(std::move(name)), m_arrow1Scale(arrowScale)
{
}

KRVSingleArrowStyle::~KRVSingleArrowStyle() = default;

std::shared_ptr<KRVAnnotationStyle> KRVSingleArrowStyle::copyStyle() const
{
    std::shared_ptr<KRVSingleArrowStyle> made = makeStyleOfSameClass();
    const std::shared_ptr<KRVDimension> owner = dimension();
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    for (const QString& key : keysForCopyProperties())
        made->setValueForKey(valueForKey(key), key);
    return made;
}

template <class F> void KRVSingleArrowStyle::registerUndo(F action)
{
    const std::shared_ptr<KRVDimension> owner = dimension();
    if (pf::UndoManager* manager = owner ? owner->undoManager() : nullptr)
        manager->registerUndo(*this, std::move(action));
}

void KRVSingleArrowStyle::refreshDimensionIfReplaying()
{
    const std::shared_ptr<KRVDimension> owner = dimension();
    const pf::UndoManager* manager = owner ? owner->undoManager() : nullptr;
    if (!manager || !(manager->isUndoing() || manager->isRedoing()))
        return;
    owner->makeRealBounds();
    owner->didChangeBounds();
}

void KRVSingleArrowStyle::setArrow1Scale(float scale)
{
    const float old = m_arrow1Scale;
    if (!(std::abs(double(old) - double(scale)) <= double(old) * 0x1p-23))
        registerUndo([old](KRVSingleArrowStyle& style) { style.setArrow1Scale(old); });
    m_arrow1Scale = scale;
    refreshDimensionIfReplaying();
}

void KRVSingleArrowStyle::setArrow1StyleCode(int code)
{
    if (code != m_arrow1StyleCode)
        registerUndo([old = m_arrow1StyleCode](KRVSingleArrowStyle& style) {
            style.setArrow1StyleCode(old);
        });
    m_arrow1StyleCode = code;
    refreshDimensionIfReplaying();
}

void KRVSingleArrowStyle::setArrow1Position(int position)
{
    if (position != m_arrow1Position)
        registerUndo(
            [old = m_arrow1Position](KRVSingleArrowStyle& style) { style.setArrow1Position(old); });
    m_arrow1Position = position;
    refreshDimensionIfReplaying();
}

void KRVSingleArrowStyle::clearCachePath()
{
    setDimePath(std::nullopt);
    setArrow1Path(std::nullopt);
}

KRVArrow& KRVSingleArrowStyle::arrow()
{
    return KRVModelEnvironment::shared().arrow();
}

void KRVSingleArrowStyle::arrowFillDrawStyle(int& style, int code)
{
    style = KRVArrow::arrowFillDrawStyle(code);
}

// An empty cache stands both for "not built" and for "no arrowhead", so a missing arrowhead is
// worked out again on each call; that costs no more than the two checks above.
std::optional<pf::BezierPath>
KRVSingleArrowStyle::arrow1BezierPathFromPoints(const KRVVertexes* vertexes, double scaleFactor)
{
    if (!vertexes || vertexes->count() < 2)
        return std::nullopt;
    if (m_arrow1Path)
        return m_arrow1Path;
    if (m_arrow1Position == 0) {
        setArrow1Path(std::nullopt);
        return std::nullopt;
    }
    const KRVPoint tip = vertexes->pointAtIndex(0);
    double direction = KRVAngleOfLine(tip, vertexes->pointAtIndex(1));
    if (m_arrow1Position != 1)
        direction = KRVNormalizeAngle(direction + 180);
    setArrow1Path(arrow().bezierPathFromOrigin(
        QPointF(tip.x, tip.y), direction, double(m_arrow1Scale) * scaleFactor, m_arrow1StyleCode));
    return m_arrow1Path;
}

void KRVSingleArrowStyle::transformateWithScale(double scale, unsigned long)
{
    if (std::isnan(scale))
        return;
    m_arrow1Scale = static_cast<float>(double(m_arrow1Scale) * scale);
}

void KRVSingleArrowStyle::setNilValueForKey(const QString& key)
{
    KRVRestoreClearedDimensionField(key, &KRVSetNilValueInDimension::setNilValueInStyleForKey);
}

QStringList KRVSingleArrowStyle::keysForStoreProperties()
{
    return {QStringLiteral("styleName"), QStringLiteral("arrow1Scale"),
            QStringLiteral("arrow1StyleCode"), QStringLiteral("arrow1Position")};
}

QStringList KRVSingleArrowStyle::keysForCopyProperties()
{
    return {QStringLiteral("styleName"), QStringLiteral("arrow1Scale"),
            QStringLiteral("arrow1StyleCode"), QStringLiteral("arrow1Position")};
}

QStringList KRVSingleArrowStyle::keysForEditProperties()
{
    return {QStringLiteral("arrow1Scale"), QStringLiteral("arrow1StyleCode"),
            QStringLiteral("arrow1Position")};
}

void KRVSingleArrowStyle::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    const QString prefix = codingKeyPrefix();
    if (!m_styleName.isNull())
        coder.encodeObject(m_styleName, prefix + QStringLiteral("_name"));
    coder.encodeFloat(m_arrow1Scale, prefix + QStringLiteral("_arrow_1_scale"));
    coder.encodeInt32(m_arrow1StyleCode, prefix + QStringLiteral("_arrow_1_code"));
    coder.encodeInt32(m_arrow1Position, prefix + QStringLiteral("_arrow_1_position"));
}

void KRVSingleArrowStyle::initWithCoder(pf::KeyedUnarchiver& coder)
{
    const QString prefix = codingKeyPrefix();
    KRVDecodeNeededKeys(coder, *this,
                        {prefix + QStringLiteral("_arrow_1_scale"),
                         prefix + QStringLiteral("_arrow_1_code"),
                         prefix + QStringLiteral("_arrow_1_position")});
    m_styleName = KRVDecodeString(coder, prefix + QStringLiteral("_name"),
                                  QStringLiteral("the name of a leader style"))
                      .value_or(QString());
    m_arrow1Scale = coder.decodeFloat(prefix + QStringLiteral("_arrow_1_scale"));
    if (!std::isfinite(m_arrow1Scale)) {
        coder.failWithError(
            QStringLiteral("the arrow scale of a leader style is no finite number"));
        m_arrow1Scale = 0;
    }
    m_arrow1StyleCode = coder.decodeInt32(prefix + QStringLiteral("_arrow_1_code"));
    m_arrow1Position = coder.decodeInt32(prefix + QStringLiteral("_arrow_1_position"));
    m_dimension.reset();
    clearCachePath();
}

const pf::PropertyTable& KRVSingleArrowStyle::staticPropertyTable()
{
    using S = KRVSingleArrowStyle;
    static const pf::PropertyTable table =
        pf::PropertyTableOf<S>(pf::Coding::staticPropertyTable())
            .property("styleName", &S::styleName, &S::setStyleName)
            .property("arrow1Scale", &S::arrow1Scale, &S::setArrow1Scale)
            .property("arrow1StyleCode", &S::arrow1StyleCode, &S::setArrow1StyleCode)
            .property("arrow1Position", &S::arrow1Position, &S::setArrow1Position)
            .readOnly("arrow2Position", &S::arrow2Position);
    return table;
}
