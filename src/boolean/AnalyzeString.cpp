/*
 * Turns the text into two parallel lists of elements, x and y, which are later paired into points.
 * newAnalyzed walks the groups and hands each subpath to newSubAnalyzedInArray; both move the one
 * index mIndex, so where one leaves it matters to the other. layoutsMatch runs last, and the
 * counts and types, read from x alone, rely on it. The accessors and createBezierPath have nothing
 * to give until newAnalyzed has returned true or the lists were set.
 */
#include "boolean/AnalyzeString.h"

#include "platform/BezierPath.h"

#include <algorithm>

namespace {

bool isAnswerBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

const DValues* analyzedElementAt(const AnalyzeString::PathList& list, unsigned long path,
                                 unsigned long point)
{
    if (path >= list.size() || point >= list[path].size())
        return nullptr;
    return &list[path][point];
}

} // namespace

// The view does not own its characters, so the string behind it must outlive this object. A
// location outside the text is moved to the nearer end; at the far end nothing is left to read and
// newAnalyzed fails.
AnalyzeString::AnalyzeString(QStringView text, qsizetype location)
    : m_text(text), mIndex(std::clamp<qsizetype>(location, 0, text.size()))
{
}

bool AnalyzeString::fail(const QString& reason)
{
    // Both lists are emptied so that no half-read part can be taken for a result; the false answer
    // lets callers return this call directly.
    m_error = reason;
    m_xPathList.clear();
    m_yPathList.clear();
    return false;
}

bool AnalyzeString::newAnalyzed()
{
    m_xPathList.clear();
    m_yPathList.clear();
    m_error.clear();
    PathList current;
    int groups = 0;
    // Only "{", "," and ";" count here; other characters, such as "}" and the blank between the
    // groups, are stepped over. newSubAnalyzedInArray leaves mIndex on the closing ")", and the
    // loop's own step moves past it.
    for (; mIndex < m_text.size(); ++mIndex) {
        const QChar c = m_text[mIndex];
        if (c == u'{') {
            if (++groups > 2)
                return fail(QStringLiteral("more than two groups"));
            // The second "{" ends the x group, so what was gathered so far is x. current is
            // assigned afresh below because a moved-from vector has no promised content.
            if (groups == 2)
                m_xPathList = std::move(current);
            current = PathList();
            if (!newSubAnalyzedInArray(current))
                return false;
        } else if (c == u',') {
            if (groups == 0)
                continue;
            if (!newSubAnalyzedInArray(current))
                return false;
        } else if (c == u';') {
            if (groups != 2)
                return fail(QStringLiteral("a part without both groups"));
            m_yPathList = std::move(current);
            ++mIndex;
            if (!layoutsMatch())
                return fail(QStringLiteral("the x and y groups differ in layout"));
            return true;
        }
    }
    return fail(QStringLiteral("the text ends before its \";\""));
}

// Entered with mIndex on the "{" or "," before the subpath, hence the step before the first read.
// For "(1,2,[3,4,5])" the list gains one subpath: m 1, l 2, c 3 4 5.
bool AnalyzeString::newSubAnalyzedInArray(PathList& list)
{
    Subpath subpath;
    QString number;
    long counter = 0;
    const auto addElement = [&](const QString& type) {
        DValues element(type);
        if (!element.addString(number))
            return fail(QStringLiteral("a value that is not finite"));
        subpath.push_back(element);
        return true;
    };
    for (++mIndex; mIndex < m_text.size(); ++mIndex) {
        const QChar c = m_text[mIndex];
        // Blanks are dropped inside a number too: "1 2" reads as 12.
        if (isAnswerBlank(c))
            continue;
        if (c == u'(') {
            number.clear();
            counter = 0;
        } else if (c == u',') {
            if (!addElement(counter == 0 ? QStringLiteral("m") : QStringLiteral("l")))
                return false;
            number.clear();
            ++counter;
        } else if (c == u')') {
            // When a curve came last, number is empty and no extra line is added.
            if (!number.isEmpty() && !addElement(QStringLiteral("l")))
                return false;
            list.push_back(std::move(subpath));
            return true;
        } else if (c == u'[') {
            DValues curve(QStringLiteral("c"));
            QString value;
            bool closed = false;
            for (++mIndex; mIndex < m_text.size() && !closed; ++mIndex) {
                const QChar v = m_text[mIndex];
                if (isAnswerBlank(v))
                    continue;
                if (v == u',' || v == u']') {
                    // Tested before addString, which answers false both for a full element and for
                    // a value that is not finite, so that each gets its own reason.
                    if (curve.count() >= DValues::maxValues)
                        return fail(QStringLiteral("an element of more than six values"));
                    if (!curve.addString(value))
                        return fail(QStringLiteral("a value that is not finite"));
                    value.clear();
                    closed = v == u']';
                } else {
                    value.append(v);
                }
            }
            if (!closed)
                break;
            if (curve.count() < 3)
                return fail(QStringLiteral("a curve of fewer than three values"));
            subpath.push_back(curve);
            // The "," after the bracket belongs to it; otherwise the character after the
            // bracket is read as usual.
            if (mIndex < m_text.size() && m_text[mIndex] == u',')
                continue;
            --mIndex;
        } else {
            number.append(c);
        }
    }
    return fail(QStringLiteral("the text ends inside a subpath"));
}

bool AnalyzeString::layoutsMatch() const
{
    if (m_xPathList.size() != m_yPathList.size())
        return false;
    for (std::size_t i = 0; i < m_xPathList.size(); ++i) {
        const Subpath &x = m_xPathList[i], &y = m_yPathList[i];
        if (x.size() != y.size())
            return false;
        for (std::size_t j = 0; j < x.size(); ++j) {
            // With x "(0,10)" and y "(0,[1,2,3])" the second elements are l and c, so the part is
            // refused.
            if (x[j].type() != y[j].type() || x[j].count() != y[j].count())
                return false;
        }
    }
    return true;
}

unsigned long AnalyzeString::countOfPath() const
{
    return m_xPathList.size();
}

unsigned long AnalyzeString::countOfPointAt(unsigned long path) const
{
    return path < m_xPathList.size() ? m_xPathList[path].size() : 0;
}

QString AnalyzeString::typeAt(unsigned long path, unsigned long point) const
{
    const DValues* element = analyzedElementAt(m_xPathList, path, point);
    return element ? element->type() : QString();
}

double AnalyzeString::valueXAt(unsigned long path, unsigned long point, unsigned long value) const
{
    const DValues* element = analyzedElementAt(m_xPathList, path, point);
    return element ? element->getValueAtIndex(value) : 0.0;
}

double AnalyzeString::valueYAt(unsigned long path, unsigned long point, unsigned long value) const
{
    const DValues* element = analyzedElementAt(m_yPathList, path, point);
    return element ? element->getValueAtIndex(value) : 0.0;
}

pf::BezierPath AnalyzeString::createBezierPath() const
{
    pf::BezierPath path;
    for (unsigned long i = 0; i < countOfPath(); ++i) {
        bool started = false;
        for (unsigned long j = 0; j < countOfPointAt(i); ++j) {
            const QString type = typeAt(i, j);
            const auto point = [&](unsigned long k) {
                return QPointF(valueXAt(i, j, k), valueYAt(i, j, k));
            };
            if (type == u"m") {
                if (started)
                    path.closePath();
                path.moveToPoint(point(0));
                started = true;
            } else if (!started) {
                continue;
            } else if (type == u"l") {
                path.lineToPoint(point(0));
            } else if (type == u"c") {
                // The text gives the end point last, the call takes it first: x [1,2,3] with y
                // [4,5,6] gives the end (3,6) and the controls (1,4) and (2,5).
                path.curveToPoint(point(2), point(0), point(1));
            }
        }
        if (started)
            path.closePath();
    }
    return path;
}
