#pragma once

#include "curves/KRVVertexes.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "view/KRVSelectManager.h"

#include <QRegularExpression>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace menutest {

// A view that selects, with the editing shape and rubber-band timer the test sets; it shows no
// section.
class SelectingView : public KRVDrawingView {
public:
    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return nullptr; }
    double zoomFactor() const override { return 1.0; }
    KRVSelectManager* selectManager() const override { return &m_selection; }
    std::shared_ptr<KRVShape> editingShape() const override { return editing; }
    bool isTimerDoing() const override { return timerDoing; }

    void select(KRVSelectManager::ShapeList shapes)
    {
        m_selection.setSelectedShapes(std::move(shapes));
    }

    std::shared_ptr<KRVShape> editing;
    bool timerDoing = false;

private:
    mutable KRVSelectManager m_selection{this};
};

inline std::shared_ptr<KRVPolygon> polygon(std::vector<KRVPoint> points, bool closed)
{
    auto line = std::make_shared<KRVVertexes>();
    line->vertexes() = std::move(points);
    line->setIsPathClosed(closed);
    auto shape = std::make_shared<KRVPolygon>();
    shape->setOutLine(line);
    return shape;
}
inline std::shared_ptr<KRVPolygon> area()
{
    return polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
}
inline std::shared_ptr<KRVPolygon> openPolyline()
{
    return polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
}
inline std::shared_ptr<KRVPolygon> segment()
{
    return polygon({{0, 0, 0}, {10, 0, 0}}, false);
}

// Registry entries of plain tools with the tags.
inline QVariantList registryOfTags(std::initializer_list<std::pair<const char*, long>> tools)
{
    QVariantList entries;
    for (const auto& [name, tag] : tools)
        entries.append(QVariantMap{{"className", "KRVCommand"},
                                   {"commandName", QString::fromLatin1(name)},
                                   {"tag", qint64(tag)}});
    return entries;
}

// Whether a title or tip a user reads is English words rather than an internal key: not empty,
// not starting in lower case ("delete"), no lower-case letter running into a capital
// ("LineColor", "showPredicatePalette"), no class prefix and no key of a string table.
inline bool readsAsWords(const QString& text)
{
    static const QRegularExpression internal(QStringLiteral("[a-z][A-Z]|KRV|shortCutKey"));
    return !text.isEmpty() && !text.front().isLower() && !internal.match(text).hasMatch();
}

} // namespace menutest
