/*
 * Gives view tests a shape whose drawing can be observed without real geometry. make() hands one
 * rect to the fill, the path and the real bounds, and each drawInView call then raises a counter,
 * logs itself and paints. Its coder methods are empty, so nothing of it survives archiving.
 */
#pragma once

#include "platform/GraphicsContext.h"
#include "resources/KRVLayerItem.h"
#include "shapes/KRVShape.h"

#include <QTransform>

#include <memory>
#include <vector>

// A shape that fills its rect in its colour (black unless set) and counts its drawings and its
// handle drawings; it notes itself and the transform it was drawn through in the log when given
// one.
class CountingShape : public KRVShape {
public:
    struct Drawing {
        const CountingShape* shape;
        QTransform transform;
    };

    // The shape keeps the log as a bare pointer, so the vector must outlive every drawing of the
    // shape.
    static std::shared_ptr<CountingShape> make(KRVRect rect,
                                               const std::shared_ptr<KRVLayerItem>& layer,
                                               std::vector<Drawing>* log = nullptr)
    {
        auto shape = std::make_shared<CountingShape>();
        shape->m_rect = rect;
        shape->m_log = log;
        shape->setLayerItem(layer);
        shape->setRealBounds(rect);
        return shape;
    }

    QString classNameForCoder() const override { return QStringLiteral("CountingShape"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}
    std::optional<pf::BezierPath> bezierPathWithRatio(float) override
    {
        return pf::BezierPath::bezierPathWithRect(
            {m_rect.origin.x, m_rect.origin.y, m_rect.size.width, m_rect.size.height});
    }
    // Counts before looking for a context, so a call without one still shows in draws but leaves
    // no log entry and no pixels.
    void drawInView(const KRVDrawingOptions&, float) override
    {
        ++draws;
        pf::GraphicsContext* context = pf::GraphicsContext::current();
        if (!context)
            return;
        if (m_log)
            m_log->push_back({this, context->painter().transform()});
        context->painter().fillRect(
            QRectF(m_rect.origin.x, m_rect.origin.y, m_rect.size.width, m_rect.size.height), color);
    }
    void drawHandlesWithReal(double) override { ++handleDraws; }

    QColor color = Qt::black;
    int draws = 0;
    int handleDraws = 0;

protected:
    // The new shape starts with no log, so its drawings are not noted.
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<CountingShape>();
    }

private:
    KRVRect m_rect;
    std::vector<Drawing>* m_log = nullptr;
};
