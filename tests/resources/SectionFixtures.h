#pragma once

#include "app/KRVDocument.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVShape.h"

#include <QStringList>

#include <memory>
#include <vector>

// A shape whose outline is the rect it is given, kept once made as the program's shapes keep
// theirs.
class RectShape : public KRVShape {
public:
    static std::shared_ptr<RectShape> make(KRVRect rect,
                                           const std::shared_ptr<KRVLayerItem>& layer = nullptr)
    {
        auto shape = std::make_shared<RectShape>();
        shape->m_rect = rect;
        shape->setLayerItem(layer);
        shape->setRealBounds(rect);
        return shape;
    }

    // Stored as the plain shape the readers make from the base record alone: a drawing read
    // back holds a shape wherever it held one of these.
    QString classNameForCoder() const override { return QStringLiteral("KRVShape"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

    std::optional<pf::BezierPath> bezierPathWithRatio(float) override
    {
        if (const std::optional<pf::BezierPath>& cached = drawPath())
            return cached;
        setDrawPath(pf::BezierPath::bezierPathWithRect(
            {m_rect.origin.x, m_rect.origin.y, m_rect.size.width, m_rect.size.height}));
        return drawPath();
    }

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<RectShape>();
    }

private:
    KRVRect m_rect;
};

// A shape whose outline is given once, as the concrete shapes build theirs from their points.
class OutlineShape : public KRVShape {
public:
    explicit OutlineShape(pf::BezierPath outline) : m_outline(std::move(outline)) {}
    // With real bounds around the outline's points, on the layer.
    static std::shared_ptr<OutlineShape> make(pf::BezierPath outline,
                                              const std::shared_ptr<KRVLayerItem>& layer)
    {
        const QRectF b = outline.controlPointBounds();
        auto shape = std::make_shared<OutlineShape>(std::move(outline));
        shape->setLayerItem(layer);
        shape->setRealBounds({{b.x(), b.y(), 0}, {b.width(), b.height()}});
        return shape;
    }

    QString classNameForCoder() const override { return QStringLiteral("OutlineShape"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}
    std::optional<pf::BezierPath> bezierPathWithRatio(float) override { return m_outline; }

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<OutlineShape>(m_outline);
    }

private:
    pf::BezierPath m_outline;
};

// A document with a general manager, a section manager and one new section in it. No event
// loop runs in the tests: close an undo step with undo().endEventGroup().
struct SectionDocument {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    std::shared_ptr<KRVSectionManager> sections = std::make_shared<KRVSectionManager>();
    std::shared_ptr<KRVSectionItem> section;

    SectionDocument()
    {
        document->setGeneralManager(general);
        general->setDocument(document);
        sections->setGeneral(general);
        general->setManager(sections);
        section = KRVSectionItem::makeWithSectionManager(sections);
        sections->addSectionItem(section);
    }

    pf::UndoManager& undo() { return *document->undoManager(); }

    // Layers of the document, in list order; the section gets a shape list for each.
    std::vector<std::shared_ptr<KRVLayerItem>> addLayers(const QStringList& names)
    {
        auto layers = general->layerManager();
        if (!layers) {
            layers = KRVLayerManager::make();
            layers->setGeneral(general);
            general->setManager(layers);
        }
        std::vector<std::shared_ptr<KRVLayerItem>> added;
        for (const QString& name : names) {
            added.push_back(KRVLayerItem::makeWithName(name, layers));
            layers->addLayerItem(added.back());
        }
        section->shapeManager()->setUpWithSectionManager(sections);
        return added;
    }
};
