/*
 * Keeps a polygon as one outline and optional holes, each a point list that links back to the
 * polygon. Colour, line width, dash and stroke switch live in the lists: getters ask the outline,
 * setters write to the outline and the holes alike. Replacing the outline or the set of holes
 * registers an undo step, moves the links from the old lists to the new and refreshes the bounds,
 * while the drawing path is built on demand and cached. The same lists are also read and written
 * as archive objects, as copies, and as property list values, which need the general manager found
 * through the section.
 */
#include "shapes/KRVPolygon.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyListValues.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const QString polygonOutLineCodingKey = QStringLiteral("outsideLine");
const QString polygonInsideLinesCodingKey = QStringLiteral("insideLines");

// Two holes arrays are the same when they hold the same lists in the same order; none is only
// the same as none.
bool polygonSameInsideLines(const std::optional<KRVVertexesArray>& a,
                            const std::optional<KRVVertexesArray>& b)
{
    // Lists compare by pointer, so two lists with equal points are still different holes. An empty
    // array is not the same as no array.
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

} // namespace

// The outline exists from the start, and the methods below use m_outLine without a null check. It
// cannot be linked yet, since no shared pointer owns the polygon during construction; outLine()
// does that later.
KRVPolygon::KRVPolygon() : m_outLine(std::make_shared<KRVVertexes>())
{
    setFlag(editableFlag, true);
    setFlag(canDrawFillFlag, true);
}

KRVPolygon::~KRVPolygon() = default;

// Answers a non-const pointer from a const method, because link() needs one to give to a list and
// is itself called from const getters.
std::shared_ptr<KRVPolygon> KRVPolygon::sharedPolygon() const
{
    return std::static_pointer_cast<KRVPolygon>(
        std::const_pointer_cast<KRVShape>(KRVShape::sharedShape()));
}

void KRVPolygon::link(const std::shared_ptr<KRVVertexes>& line) const
{
    if (line)
        line->setShape(sharedPolygon());
}

const std::shared_ptr<KRVVertexes>& KRVPolygon::outLine() const
{
    // Links an outline that has no shape yet, such as the one made by the constructor. Code that
    // is about to change the points goes through here rather than through m_outLine, so that the
    // list knows its polygon by then.
    if (!m_outLine->shape())
        link(m_outLine);
    return m_outLine;
}

KRVVertexesArray KRVPolygon::allLines() const
{
    // The outline comes first, then the holes in order. The array is a new one, but it shares the
    // lists themselves, so the setters that loop over it change the polygon.
    KRVVertexesArray lines{outLine()};
    if (m_insideLines)
        lines.insert(lines.end(), m_insideLines->begin(), m_insideLines->end());
    return lines;
}

void KRVPolygon::setOutLine(const std::shared_ptr<KRVVertexes>& newOutLine)
{
    if (!newOutLine || newOutLine == m_outLine)
        return;
    // Undoing calls this setter again with the old list, which registers the opposite step in
    // turn. The closure also keeps the old list alive.
    registerUndo(
        [old = m_outLine](KRVShape& shape) { static_cast<KRVPolygon&>(shape).setOutLine(old); });
    // The replaced list lives on in the undo step, so it must stop naming this polygon as its
    // shape.
    m_outLine->setShape(nullptr);
    link(newOutLine);
    m_outLine = newOutLine;
    refreshGeometry();
}

void KRVPolygon::setInsideLinesWithProcedure(std::optional<KRVVertexesArray> insideLines)
{
    if (polygonSameInsideLines(insideLines, m_insideLines))
        return;
    registerUndo([old = m_insideLines](KRVShape& shape) {
        static_cast<KRVPolygon&>(shape).setInsideLinesWithProcedure(old);
    });
    // The old holes are unlinked before the new ones are linked. A hole that is in both arrays
    // would otherwise end up without its shape.
    if (m_insideLines) {
        for (const std::shared_ptr<KRVVertexes>& hole : *m_insideLines)
            hole->setShape(nullptr);
    }
    if (insideLines) {
        for (const std::shared_ptr<KRVVertexes>& hole : *insideLines)
            link(hole);
    }
    m_insideLines = std::move(insideLines);
    refreshGeometry();
}

void KRVPolygon::addInsideLine(const std::shared_ptr<KRVVertexes>& insideLine)
{
    if (!insideLine)
        return;
    // The step names the list itself and not its index, so it still finds the right hole after
    // others have come or gone.
    registerUndo([insideLine](KRVShape& shape) {
        static_cast<KRVPolygon&>(shape).removeInsideLine(insideLine);
    });
    if (!m_insideLines)
        m_insideLines.emplace();
    link(insideLine);
    m_insideLines->push_back(insideLine);
}

void KRVPolygon::removeInsideLine(const std::shared_ptr<KRVVertexes>& insideLine)
{
    if (!m_insideLines)
        return;
    const auto found = std::find(m_insideLines->begin(), m_insideLines->end(), insideLine);
    // A list that is not a hole here returns before registerUndo, so no undo step without effect
    // is left behind.
    if (found == m_insideLines->end())
        return;
    registerUndo([insideLine](KRVShape& shape) {
        static_cast<KRVPolygon&>(shape).addInsideLine(insideLine);
    });
    // Removing the last hole leaves an empty array rather than none; hasInside() answers false for
    // both.
    m_insideLines->erase(found);
}

bool KRVPolygon::isLine() const
{
    return m_outLine->count() == 2;
}

bool KRVPolygon::isArea() const
{
    // Three points are not enough by themselves: an open outline of three points can be filled and
    // hatched below, but is no area.
    return m_outLine->count() >= 3 && m_outLine->isPathClosed();
}

bool KRVPolygon::drawsHatch() const
{
    return m_outLine->count() > 2;
}

bool KRVPolygon::canDrawFill() const
{
    // Only a count of exactly two rules out a fill, so an outline with no points or one point
    // answers true as well.
    return !isLine();
}

bool KRVPolygon::hasInside() const
{
    return m_insideLines && !m_insideLines->empty();
}

// A hole may have been given a colour of its own; the document's colour table must hold it
// for the hole's stored form to refer to it.
void KRVPolygon::checkUsedColorAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const
{
    KRVShape::checkUsedColorAtGeneral(general, dictionary);
    if (m_insideLines) {
        for (const std::shared_ptr<KRVVertexes>& hole : *m_insideLines)
            general.checkUsedColor(hole->strokeColor(), dictionary);
    }
}

std::optional<pf::Color> KRVPolygon::strokeColor() const
{
    // The outline speaks for the whole polygon; a hole with a colour of its own does not show
    // here.
    return m_outLine->strokeColor();
}

void KRVPolygon::setStrokeColor(std::optional<pf::Color> color)
{
    // Overwrites any colour a hole was given separately, as the setters for width, dash and stroke
    // do with their values.
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        line->setStrokeColor(color);
}

std::shared_ptr<KRVLineWidthItem> KRVPolygon::lineWidthItem() const
{
    return m_outLine->lineWidthItem();
}

void KRVPolygon::setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item)
{
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        line->setLineWidthItem(item);
}

std::shared_ptr<KRVDashItem> KRVPolygon::dashItem() const
{
    return m_outLine->dashItem();
}

void KRVPolygon::setDashItem(std::shared_ptr<KRVDashItem> item)
{
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        line->setDashItem(item);
}

bool KRVPolygon::canDrawStroke() const
{
    return m_outLine->canDrawStroke();
}

void KRVPolygon::setCanDrawStroke(bool on)
{
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        line->setCanDrawStroke(on);
}

bool KRVPolygon::isContainsPoint(KRVPoint p) const
{
    if (!m_outLine->isContainsPoint(p))
        return false;
    if (m_insideLines) {
        // A point in any hole is outside the shape, and whether a hole's edge counts as inside is
        // left to the hole's own test.
        for (const std::shared_ptr<KRVVertexes>& hole : *m_insideLines) {
            if (hole->isContainsPoint(p))
                return false;
        }
    }
    return true;
}

bool KRVPolygon::isLeftSidePoint(KRVPoint p) const
{
    return m_outLine->isLeftSideThePoint(p);
}

double KRVPolygon::areaOfShape() const
{
    if (isLine())
        return 0;
    // Each hole is subtracted in full: an outline of 100 with holes of 10 and 5 gives 85. The
    // result is the filled area as long as the holes lie inside the outline and do not overlap.
    double area = m_outLine->areaOfVertexes();
    if (m_insideLines) {
        for (const std::shared_ptr<KRVVertexes>& hole : *m_insideLines)
            area -= hole->areaOfVertexes();
    }
    return area;
}

double KRVPolygon::lengthOfShape() const
{
    double length = 0;
    // The edges of the holes count too, so this is the length of all drawn lines and not just of
    // the outer edge.
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        length += line->lengthOfVertexes();
    return length;
}

void KRVPolygon::makeRealBounds()
{
    clearCacheValue();
    // The outline alone sets the bounds; a hole that reached beyond it would not widen them.
    setRealBounds(m_outLine->KRVBounds());
}

std::optional<KRVRect> KRVPolygon::outlineExtent() const
{
    const std::vector<KRVPoint>& points = m_outLine->vertexes();
    if (points.empty())
        return std::nullopt;
    // One point still has a place, so it answers a rectangle of no size there, while an outline
    // without points answers nothing.
    if (points.size() == 1)
        return KRVRect{{points[0].x, points[0].y, 0}, {}};
    return m_outLine->KRVBounds();
}

void KRVPolygon::refreshGeometry()
{
    // The bounds are renewed before the change is announced, so whatever reacts to it finds the
    // new ones.
    makeRealBounds();
    didChangeBounds();
}

std::optional<pf::BezierPath> KRVPolygon::bezierPathWithRatio(float)
{
    // The ratio plays no part in the path, so one cached path serves every ratio.
    if (const std::optional<pf::BezierPath>& cached = drawPath())
        return cached;
    std::optional<pf::BezierPath> path = m_outLine->bezierPath();
    if (!path)
        return std::nullopt;
    if (m_insideLines) {
        for (const std::shared_ptr<KRVVertexes>& hole : *m_insideLines) {
            if (const std::optional<pf::BezierPath> holePath = hole->bezierPath())
                path->appendBezierPath(*holePath);
        }
    }
    // With even-odd filling a hole stays empty whichever way its points run. Under the non-zero
    // rule a hole running the same way as the outline would be filled.
    path->setWindingRule(pf::BezierPath::WindingRule::EvenOdd);
    setDrawPath(path);
    return path;
}

void KRVPolygon::drawInView(const KRVDrawingOptions& options, float ratio)
{
    // The shape is drawn first so that the handles lie on top of it.
    KRVShape::drawInView(options, ratio);
    if (shapeCondition() == KRVShapeConditionEditing)
        drawEditHandlesInView(nullptr);
}

void KRVPolygon::drawEditHandlesInView(const KRVDrawingView* view) const
{
    if (!visible())
        return;
    for (const std::shared_ptr<KRVVertexes>& line : allLines())
        line->drawEditHandlesInView(view, this);
}

double KRVPolygon::angleAtLine() const
{
    // Measured from the first point to the second, whatever the number of points, so it describes
    // the whole shape only when isLine() is true.
    return KRVAngleOfLine(m_outLine->pointAtIndex(0), m_outLine->pointAtIndex(1));
}

void KRVPolygon::setAngleAtLine(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    const KRVPoint start = m_outLine->pointAtIndex(0);
    // The first point stays and the second moves. The length is read from the old points before
    // the replacement, so turning the line keeps it.
    outLine()->replacePointAtIndex(
        1, KRVPointAtDistanceAndAngle(lengthAtLine(), KRVNormalizeAngle(degrees), start));
}

double KRVPolygon::lengthAtLine() const
{
    return KRVDistanceBetweenPoints(m_outLine->pointAtIndex(0), m_outLine->pointAtIndex(1));
}

void KRVPolygon::setLengthAtLine(double length)
{
    if (!std::isfinite(length))
        return;
    const KRVPoint start = m_outLine->pointAtIndex(0);
    // The counterpart of setAngleAtLine: the direction is taken from the old points and only the
    // distance changes.
    outLine()->replacePointAtIndex(1, KRVPointAtDistanceAndAngle(length, angleAtLine(), start));
}

void KRVPolygon::setOutLineCopy(const std::shared_ptr<KRVVertexes>& newOutLine)
{
    if (newOutLine)
        setOutLine(newOutLine->copy());
}

// Hands out the hole objects themselves; the copying happens in setInsideLinesCopy. No array
// answers an invalid value, which that setter ignores, so a copy of a polygon without holes gets
// none.
QVariant KRVPolygon::insideLinesCopy() const
{
    if (!m_insideLines)
        return {};
    QVariantList holes;
    for (const std::shared_ptr<KRVVertexes>& hole : *m_insideLines)
        holes.append(pf::objectVariant(hole));
    return holes;
}

void KRVPolygon::setInsideLinesCopy(const QVariant& insideLines)
{
    if (!insideLines.isValid() || insideLines.isNull())
        return;
    KRVVertexesArray copies;
    for (const QVariant& element : insideLines.toList()) {
        // Elements that are not point lists are passed over, so the result may hold fewer holes
        // than the value.
        if (const std::shared_ptr<KRVVertexes> hole = pf::objectFromVariant<KRVVertexes>(element))
            copies.push_back(hole->copy());
    }
    setInsideLinesWithProcedure(std::move(copies));
}

QVariantList KRVPolygon::outLineValueWithGeneral(const KRVGeneralManager& general) const
{
    return m_outLine->vertexesValueWithGeneral(general);
}

QVariant KRVPolygon::insideLinesValueWithGeneral(const KRVGeneralManager& general) const
{
    if (!hasInside())
        return {};
    QVariantList values;
    // The explicit QVariant keeps each hole as one element. Appending the bare list would join its
    // points to the outer list and lose the borders between holes.
    for (const std::shared_ptr<KRVVertexes>& hole : *m_insideLines)
        values.append(QVariant(hole->vertexesValueWithGeneral(general)));
    return values;
}

bool KRVPolygon::setOutLineValue(const QVariant& value, const KRVGeneralManager& general,
                                 QString& error)
{
    error.clear();
    // A missing value is no error and leaves the outline as it is.
    if (!value.isValid() || value.isNull())
        return true;
    if (pf::plistValueKind(value) != pf::PlistValueKind::Array) {
        error = QStringLiteral("the outline of a polygon's stored form is no array");
        return false;
    }
    // Reads into the present outline instead of putting a new list in its place, unlike
    // setOutLine.
    return outLine()->setVertexesValue(pf::plistArray(value), general, error);
}

bool KRVPolygon::setInsideLinesValue(const QVariant& value, const KRVGeneralManager& general,
                                     QString& error)
{
    error.clear();
    if (!value.isValid() || value.isNull())
        return true;
    if (pf::plistValueKind(value) != pf::PlistValueKind::Array) {
        error = QStringLiteral("the holes of a polygon's stored form are no array");
        return false;
    }
    // The holes are gathered here and handed over only when each of them has been read, so an
    // error part of the way leaves the present holes in place.
    KRVVertexesArray holes;
    for (const QVariant& element : pf::plistArray(value)) {
        if (pf::plistValueKind(element) != pf::PlistValueKind::Array) {
            error = QStringLiteral("a hole of a polygon's stored form is no array");
            return false;
        }
        auto hole = std::make_shared<KRVVertexes>();
        link(hole);
        if (!hole->setVertexesValue(pf::plistArray(element), general, error))
            return false;
        holes.push_back(std::move(hole));
    }
    setInsideLines(std::move(holes));
    return true;
}

QVariant KRVPolygon::outLineValue() const
{
    // The general manager is reached through the section. A polygon that is in no section has none
    // and answers an invalid value.
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    return general ? QVariant(outLineValueWithGeneral(*general)) : QVariant();
}

void KRVPolygon::setOutLineValue(const QVariant& value)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    QString error;
    // Without a general manager the value is not applied.
    if (general)
        setOutLineValue(value, *general, error);
}

QVariant KRVPolygon::insideLinesValue() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    return general ? insideLinesValueWithGeneral(*general) : QVariant();
}

void KRVPolygon::setInsideLinesValue(const QVariant& value)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    QString error;
    if (general)
        setInsideLinesValue(value, *general, error);
}

QStringList KRVPolygon::keysForStoreProperties()
{
    // These names, like those in the two lists below, must match entries of staticPropertyTable(),
    // through which the values are read and set.
    return {QStringLiteral("outLineValue"), QStringLiteral("insideLinesValue")};
}

QStringList KRVPolygon::keysForCopyProperties()
{
    return {QStringLiteral("outLineCopy"), QStringLiteral("insideLinesCopy")};
}

QStringList KRVPolygon::keysForEditProperties()
{
    return {QStringLiteral("angleAtLine"), QStringLiteral("lengthAtLine")};
}

std::shared_ptr<KRVShape> KRVPolygon::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVShape::copy();
    auto* polygon = dynamic_cast<KRVPolygon*>(shape.get());
    // A base copy that is not a polygon has no lists to fill and is answered as it came.
    if (!polygon)
        return shape;
    // Reads outLineCopy and insideLinesCopy from this polygon and sets them on the new one, whose
    // setters do the copying of the lists.
    polygon->applyProperties(keysForCopyProperties(), *this);
    polygon->makeRealBounds();
    return shape;
}

std::shared_ptr<KRVShape> KRVPolygon::makeShapeOfSameClass() const
{
    return std::make_shared<KRVPolygon>();
}

void KRVPolygon::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVShape::encodeWithCoder(coder);
    coder.encodeObject(m_outLine, polygonOutLineCodingKey);
    // An empty array is not written, so it reads back as no array at all.
    if (hasInside())
        coder.encodeObject(*m_insideLines, polygonInsideLinesCodingKey);
}

// An archive without an outline reads as an empty one, as a new polygon has; one whose
// outline or hole is of another class, or that holds one list twice (every edit would move
// its points twice), fails with an error.
void KRVPolygon::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVShape::initWithCoder(coder);
    // An archive without the flag word says nothing about these flags, so they get the values a
    // new polygon has.
    if (!archiveHoldsFlagWord(coder)) {
        setFlag(editableFlag, true);
        setFlag(canDrawFillFlag, true);
    }
    if (!KRVDecodeNeededKeys(coder, *this, {polygonOutLineCodingKey}))
        return;

    std::shared_ptr<KRVVertexes> outline =
        coder.decodeObjectOfClass<KRVVertexes>(polygonOutLineCodingKey);
    // Checked before the null test, because a failed read must not pass for a missing outline and
    // be replaced by an empty one.
    if (coder.hasError())
        return;
    if (!outline)
        outline = std::make_shared<KRVVertexes>();

    std::optional<KRVVertexesArray> holes;
    if (coder.containsValueForKey(polygonInsideLinesCodingKey)) {
        holes = coder.decodeArrayOfObjectsOfClass<KRVVertexes>(polygonInsideLinesCodingKey);
        if (coder.hasError())
            return;
        // Starting with the outline in the set also catches a hole that is the outline itself.
        // With holes B and B, the second insert reports no insertion and the read fails.
        std::set<const KRVVertexes*> seen{outline.get()};
        for (const std::shared_ptr<KRVVertexes>& hole : *holes) {
            if (!seen.insert(hole.get()).second) {
                coder.failWithError(QStringLiteral("a polygon holds one point list twice"));
                return;
            }
        }
    }

    // The members change only after all checks have passed. They are assigned directly, not
    // through the setters, so that reading an archive registers no undo steps.
    m_outLine = std::move(outline);
    link(m_outLine);
    m_insideLines = std::move(holes);
    if (m_insideLines) {
        for (const std::shared_ptr<KRVVertexes>& hole : *m_insideLines)
            link(hole);
    }
    // Unlike refreshGeometry(), this sets the bounds without calling didChangeBounds().
    makeRealBounds();
}

const pf::PropertyTable& KRVPolygon::staticPropertyTable()
{
    // Built once, at the first call, on top of the base class's table. The value setters are
    // overloaded, so lambdas pick the versions that take only the value.
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<KRVPolygon>(KRVShape::staticPropertyTable()))
            .readOnly("outLine", &KRVPolygon::outLineCopy)
            .readOnly("insideLines", &KRVPolygon::insideLinesCopy)
            .property("outLineCopy", &KRVPolygon::outLineCopy, &KRVPolygon::setOutLineCopy)
            .property("insideLinesCopy", &KRVPolygon::insideLinesCopy,
                      &KRVPolygon::setInsideLinesCopy)
            .property(
                "outLineValue", [](const KRVPolygon& p) { return p.outLineValue(); },
                [](KRVPolygon& p, const QVariant& value) { p.setOutLineValue(value); })
            .property(
                "insideLinesValue", [](const KRVPolygon& p) { return p.insideLinesValue(); },
                [](KRVPolygon& p, const QVariant& value) { p.setInsideLinesValue(value); })
            .property("angleAtLine", &KRVPolygon::angleAtLine, &KRVPolygon::setAngleAtLine)
            .property("lengthAtLine", &KRVPolygon::lengthAtLine, &KRVPolygon::setLengthAtLine)
            .readOnly("isLine", &KRVPolygon::isLine)
            .readOnly("hasInside", &KRVPolygon::hasInside)
            .readOnly("areaOfShape", &KRVPolygon::areaOfShape)
            .readOnly("lengthOfShape", &KRVPolygon::lengthOfShape);
    return table;
}

void KRVPolygon::checkUsedDashAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const
{
    for (const auto& line : allLines())
        general.checkUsedDash(line->dashItem().get(), dictionary);
}

void KRVPolygon::checkUsedLineWidthAtGeneral(KRVGeneralManager& general,
                                             QVariantMap& dictionary) const
{
    for (const auto& line : allLines())
        general.checkUsedLineWidth(line->lineWidthItem().get(), dictionary);
}

void KRVPolygon::checkUsedStrokeColorAtGeneral(KRVGeneralManager& general,
                                               QVariantMap& dictionary) const
{
    // A list without a colour is entered as black, so the colour table receives a real colour for
    // each line.
    for (const auto& line : allLines())
        general.checkUsedColor(line->strokeColor().value_or(pf::Color::blackColor()), dictionary);
}

void KRVPolygon::setCompositeCurveAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary)
{
    // Passes the number of holes, with 0 standing for both no array and an empty one.
    setCompositeCurvesAtGeneral(general, dictionary, m_insideLines ? m_insideLines->size() : 0);
}
