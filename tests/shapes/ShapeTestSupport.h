#pragma once

#include "shapes/KRVShape.h"

#include <QRectF>

#include <memory>
#include <vector>

namespace shapetest {

// A shape whose outline is the rectangle spanned by points 0 and 2.
class BoxShape : public KRVShape {
public:
    static std::shared_ptr<BoxShape> make(const QRectF& rect = {})
    {
        auto shape = std::make_shared<BoxShape>();
        shape->setPAt0(KRVMakePoint(rect.left(), rect.top()));
        shape->setPAt2(KRVMakePoint(rect.right(), rect.bottom()));
        return shape;
    }

    QString classNameForCoder() const override { return QStringLiteral("BoxShape"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

    std::optional<pf::BezierPath> bezierPathWithRatio(float) override
    {
        if (pAt0() == pAt2())
            return std::nullopt;
        return pf::BezierPath::bezierPathWithRect(
            QRectF(QPointF(pAt0().x, pAt0().y), QPointF(pAt2().x, pAt2().y)).normalized());
    }

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<BoxShape>();
    }
};

// A shape that owns member shapes, as a group does: the members point back at it.
class Holder : public BoxShape {
public:
    void add(const std::shared_ptr<KRVShape>& child)
    {
        child->setParents(std::static_pointer_cast<KRVShape>(shared_from_this()));
        child->setIsChild(true);
        children.push_back(child);
    }

    std::vector<std::shared_ptr<KRVShape>> children;
};

} // namespace shapetest
